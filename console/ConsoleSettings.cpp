/*
 * Builds the settings in one pass over Console.ini, resolving a relative database path against the
 * console's folder.
 */
#include "ConsoleSettings.h"

#include "rtl/Files.h"
#include "rtl/IniFiles.h"

TConsoleSettings TConsoleSettings::Read(const String& ConsoleFolder) {
  TIniFile Ini(IncludeTrailingPathDelimiter(ConsoleFolder) + "Console.ini");
  TConsoleSettings Settings;
  Settings.FileVersion = Ini.ReadString("VERSION", "FileVersion", "4.0.1.0");
  // Must follow FileVersion, which is its default: with only FileVersion=5.1 in the file, both
  // become 5.1.
  Settings.ProductVersion = Ini.ReadString("VERSION", "ProductVersion", Settings.FileVersion);
  String Database = Ini.ReadString("DATABASE", "File", "Kelvarin.db");
  Settings.DatabaseFile = Database.starts_with(PathDelim)
                              ? Database
                              : IncludeTrailingPathDelimiter(ConsoleFolder) + Database;
  Settings.Schema = Ini.ReadString("DATABASE", "Schema", "KMR");
  return Settings;
}
