#pragma once
// Workstation-wide settings: "Settings.ini" in the console's folder, read on
// every call (nothing is cached) so an edit is seen at the next read. The
// folder readers create the folder they answer, so it exists when a report is
// saved there.
#include "rtl/IniFiles.h"
#include "rtl/Types.h"

// The 19 auto-save sections of the settings file; this module reads entry 0 only.
extern const char* const AutoSaveSections[19];

TIniFile* GetSettingsIni();

// The console's folder (the host program's folder), without a trailing delimiter.
String ConsoleFolder();
// A settings object on FileName in the console's folder; nil when it cannot be made.
TIniFile* OpenConsoleIni(const String& FileName);
// Creates Folder with all missing parents; False instead of any error.
bool SafeForceDirectories(const String& Folder);

String GetDefaultReportsDir();
String GetAutoSavePath(Byte Index);
String GetAutoSaveFolder();
// A configured folder as written; the default when absent or empty.
String GetRepTempFldr();
// 0 previous month, 1 current month; any other value counts as 0.
Integer GetDefRepPeriod();
bool GetCurrDay();
bool GetDbgApply();
bool GetDbgLastPeriod();
bool GetDbgCAN();
bool GetRecyClear();
bool GetToPack();
String GetSendRepFldr();
Integer GetExportType();

// Module load and unload.
void InitializeINIConfig();
void FinalizeINIConfig();
