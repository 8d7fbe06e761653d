#include "uINIConfig.h"

#include "rtl/Files.h"

const char* const AutoSaveSections[19] = {
    "FACT_AUTOSAVE",         "CARDS_AUTOSAVE",       "CLIENTS_AUTOSAVE",   "POS_AUTOSAVE",
    "TERMINALS_AUTOSAVE",    "SERVICES_AUTOSAVE",    "LIMITS_AUTOSAVE",    "BONUS_AUTOSAVE",
    "ACCOUNTS_AUTOSAVE",     "INVOICES_AUTOSAVE",    "EMITENTS_AUTOSAVE",  "BLACKLIST_AUTOSAVE",
    "RECOVERY_AUTOSAVE",     "TRANSACTIONS_AUTOSAVE", "PRICES_AUTOSAVE",   "DISCOUNTS_AUTOSAVE",
    "INDEBTEDNESS_AUTOSAVE", "FUEL_AUTOSAVE",        "COUPONS_AUTOSAVE",
};

namespace {

// Plain pointers: the module's unload frees them, not the C++ run-time's exit.
TIniFile* SettingsIni = nullptr;
// Opened beside the settings file and never read: other modules keep it there.
TIniFile* SiblingIni = nullptr;

String ReadSetting(const char* Section, const char* Key, const String& Default) {
  return SettingsIni ? SettingsIni->ReadString(Section, Key, Default) : Default;
}

bool ReadFlag(const char* Section, const char* Key, bool Default) {
  return SettingsIni ? SettingsIni->ReadBool(Section, Key, Default) : Default;
}

Integer ReadNumber(const char* Section, const char* Key, Integer Default) {
  return SettingsIni ? SettingsIni->ReadInteger(Section, Key, Default) : Default;
}

String Created(const String& Folder) {
  // The result is dropped on purpose of the signature: the caller gets the folder's name even when
  // creation failed.
  SafeForceDirectories(Folder);
  return Folder;
}

}  // namespace

TIniFile* GetSettingsIni() { return SettingsIni; }

String ConsoleFolder() { return ExcludeTrailingPathDelimiter(ExtractFilePath(HostExecutableName())); }

TIniFile* OpenConsoleIni(const String& FileName) {
  try {
    return new TIniFile(ConsoleFolder() + PathDelim + FileName);
  } catch (...) {
    return nullptr;  // readers fall back to their defaults
  }
}

bool SafeForceDirectories(const String& Folder) {
  try {
    return ForceDirectories(Folder);
  } catch (...) {
    return false;
  }
}

String GetDefaultReportsDir() {
  String Folder = ConsoleFolder();
  // With an empty console folder the "." keeps the result relative; a bare delimiter in front
  // would point to the root.
  return (Folder.empty() ? String(".") : Folder) + PathDelim + "Reports";
}

String GetAutoSavePath(Byte Index) {
  // Index must lie in 0 to 18. The delimiter is added to a configured path and to the default
  // alike.
  String Folder = IncludeTrailingPathDelimiter(
      ReadSetting(AutoSaveSections[Index], "Path", GetDefaultReportsDir()));
  return Created(Folder);
}

String GetAutoSaveFolder() {
  // The default is an argument, so GetAutoSavePath(0) runs and creates its folder even when
  // AutoSaveFolder is set. The order of choice is AutoSaveFolder, then Path of the first auto-save
  // section, then the default reports folder.
  return Created(ReadSetting("COM_SETTINGS", "AutoSaveFolder", GetAutoSavePath(0)));
}

String GetRepTempFldr() {
  String Default = IncludeTrailingPathDelimiter(ConsoleFolder()) + "ReportTemp" + PathDelim;
  // An empty value would put the temporary files in the root folder.
  String Folder = ReadSetting("COM_SETTINGS", "RepTempFldr", Default);
  return Created(Folder.empty() ? Default : Folder);
}

Integer GetDefRepPeriod() {
  Integer Kind = ReadNumber("COM_SETTINGS", "DefRepPeriod", 0);
  return Kind == 0 || Kind == 1 ? Kind : 0;
}

bool GetCurrDay() { return ReadFlag("COM_SETTINGS", "CurrDay", false); }
bool GetDbgApply() { return ReadFlag("DBG_SETTINGS", "Apply", false); }
bool GetDbgLastPeriod() { return ReadFlag("DBG_SETTINGS", "LastPeriod", false); }
bool GetDbgCAN() { return ReadFlag("DBG_SETTINGS", "CAN", false); }
bool GetRecyClear() { return ReadFlag("E-MAIL", "RecyClear", true); }
bool GetToPack() { return ReadFlag("E-MAIL", "ToPack", true); }

String GetSendRepFldr() {
  // The default hangs on the process's current directory, not on the console's folder, so it moves
  // when that directory changes.
  String Default = GetCurrentDir() + PathDelim + "Out";
  return Created(IncludeTrailingPathDelimiter(ReadSetting("E-MAIL", "SendRepFldr", Default)));
}

Integer GetExportType() { return ReadNumber("EXPORT_SETTINGS", "Export_Type", 0); }

void InitializeINIConfig() {
  SettingsIni = OpenConsoleIni("Settings.ini");
  SiblingIni = OpenConsoleIni("kmr.ini");
}

void FinalizeINIConfig() {
  delete SettingsIni;
  // Clearing the pointer sends later reads to their defaults and makes a second finalization
  // harmless, since deleting nil does nothing.
  SettingsIni = nullptr;
  delete SiblingIni;
  SiblingIni = nullptr;
}
