#pragma once
// The console's own settings, "Console.ini" in its folder: the version it
// reports to service modules and the database it opens for them.
#include "rtl/Types.h"

struct TConsoleSettings {
  String FileVersion;
  String ProductVersion;
  String DatabaseFile;  // absolute, or relative to the console's folder
  String Schema;

  // Missing file or keys give the defaults.
  static TConsoleSettings Read(const String& ConsoleFolder);
};
