/*
 * Stores form settings, sort orders, the last report period and the report e-mail choices in one
 * INI file and reads them back. The functions build a section name, mostly from schema, module and
 * category, and reach the file through Ini(), so they work only between InitializeComFormKTW and
 * FinalizeComFormKTW. Typed settings are written according to the variant's own type but read
 * according to the type the caller names, so both sides must agree on it. Numbers are written and
 * read with "." as decimal separator, whatever the regional settings say.
 */
#include "uComFormKTW.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"
#include "uClock.h"
#include "uComFuncOfServices.h"
#include "uComFunctions.h"
#include "uINIConfig.h"

namespace {

// A plain pointer: the module's unload frees it, not the C++ run-time's exit.
TIniFile* FormSettingsIni = nullptr;

TIniFile& Ini() {
  // FinalizeComFormKTW resets the pointer, so a call after unload fails here instead of reaching a
  // deleted object.
  Assert(FormSettingsIni != nullptr, "uComFormKTW: the settings file is not open");
  return *FormSettingsIni;
}

String SaveOrderBySection(const String& Schema) { return UpperCase(Schema) + "_ORDERBY"; }

// Design-time and operator orders share one section; the suffix keeps them apart, so "Q.1A2F" is
// the operator's entry and "Q.1A2F_def" the design-time one.
String DefKey(const String& Key) { return Key + "_def"; }

String SettingKey(const String& Form, const String& Key) {
  return Form.empty() ? Key : Form + "/" + Key;
}

bool ReadExisting(const String& Section, const String& Key, String& Value) {
  // Existence is asked separately, because ReadString with an empty default cannot tell an absent
  // key from an empty value.
  bool Exists = Ini().ValueExists(Section, Key);
  Value = Exists ? Ini().ReadString(Section, Key, String()) : String();
  return Exists;
}

bool IsNumberType(TVarType Type) {
  switch (Type) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency:
    case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
      return true;
    default:
      return false;
  }
}

// Text as ValueType; the caller has set "." as the decimal separator.
Variant ConvertSetting(const String& Text, TSettingValueType ValueType) {
  switch (ValueType) {
    case svString: return Text;
    case svBoolean: return StrToBool(Text);
    case svInteger: return StrToInt(Text);
    case svInt64: return StrToInt64(Text);
    case svFloat: return StrToFloat(Text);
    case svDateTime: return VarFromDateTime(StrToDateTime(Text));
    // SetSetting stores dates together with their time; DateOf here and TimeOf below keep only the
    // wanted half.
    case svDate: return VarFromDateTime(DateOf(StrToDateTime(Text)));
    case svTime: return VarFromDateTime(TimeOf(StrToDateTime(Text)));
  }
  // Reached only with a ValueType outside the enumeration.
  return Unassigned();
}

Variant ConvertDefault(const Variant& Default, TSettingValueType ValueType) {
  // A Boolean is taken directly, so its spelling as text does not matter.
  if (ValueType == svBoolean) return Default.AsBoolean();
  // The default takes the same route as a stored text, so one that does not fit ValueType raises
  // as well.
  return ConvertSetting(VarToStr(Default), ValueType);
}

}  // namespace

TIniFile* GetFormSettingsIni() { return FormSettingsIni; }

String GetSectionName(const String& Schema, const String& Category, const String& Module) {
  // The extension stays part of the name: schema "prod", module "Rep.dll" and category "Settings"
  // give "PROD/Rep.dll/Settings". Only the schema is upper-cased.
  String Name = Module.empty() ? ExtractFileName(GetOwnModuleName()) : Module;
  return AnsiUpperCase(Schema) + "/" + Name + "/" + Category;
}

String GetOrderBySection(const String& Schema) { return GetSectionName(Schema, "OrderBy", String()); }
String GetPeriodSection(const String& Schema) { return GetSectionName(Schema, "Period", String()); }
String GetSettingsSection(const String& Schema, const String& Module) {
  return GetSectionName(Schema, "Settings", Module);
}
String GetReportSettingsSection(const String& Schema) {
  return GetSectionName(Schema, "ReportSettings", String());
}

Cardinal SQLCheckSum(const String& Text) {
  std::u32string Chars = Utf8ToCodePoints(Text);
  Cardinal Sum = 0;
  for (size_t I = 0; I < Chars.size(); ++I) {
    if (Chars[I] == 0 && I + 1 < Chars.size() && Chars[I + 1] == 0) continue;
    // Adding the position makes the order of characters count: "AB" gives 66 xor 68 = 6, while
    // "BA" gives 67 xor 67 = 0. Characters are code points, so a multi-byte character takes one
    // position.
    Sum ^= static_cast<Cardinal>(I + 1) + static_cast<Cardinal>(Chars[I]);
  }
  return Sum;
}

String GetOrderByKey(const String& OwnerName, const String& QueryName, const TStrings& SQL) {
  String Owner = OwnerName.empty() ? String() : OwnerName + ".";
  return Owner + QueryName + "." + IntToHex(SQLCheckSum(SQL.Text()), 4);
}

bool IsSaveOrderBy(const String& Schema) {
  // This section carries no module name, so the switch holds for all modules using the schema; a
  // missing key means that orders are saved.
  return Ini().ReadBool(SaveOrderBySection(Schema), "SAVE", true);
}

void WriteDefOrderBy(const String& Schema, const String& Key, const String& Value) {
  Ini().WriteString(GetOrderBySection(Schema), DefKey(Key), Value);
}
bool ReadDefOrderBy(const String& Schema, const String& Key, String& Value) {
  return ReadExisting(GetOrderBySection(Schema), DefKey(Key), Value);
}
void DeleteDefOrderBy(const String& Schema, const String& Key) {
  Ini().DeleteKey(GetOrderBySection(Schema), DefKey(Key));
}

void WriteOrderBy(const String& Schema, const String& Key, const String& Value) {
  Ini().WriteString(GetOrderBySection(Schema), Key, Value);
}
bool ReadOrderBy(const String& Schema, const String& Key, String& Value) {
  return ReadExisting(GetOrderBySection(Schema), Key, Value);
}
void DeleteOrderBy(const String& Schema, const String& Key) {
  Ini().DeleteKey(GetOrderBySection(Schema), Key);
}

void WriteStartingDate(const String& Schema, TDateTime Value) {
  Ini().WriteDateTime(GetPeriodSection(Schema), "STARTING", Value);
}
TDateTime ReadStartingDate(const String& Schema) {
  // 0 stands for "nothing saved"; GetSavedPeriod tests both bounds for it.
  return Ini().ReadDateTime(GetPeriodSection(Schema), "STARTING", 0);
}
void WriteEndingDate(const String& Schema, TDateTime Value) {
  Ini().WriteDateTime(GetPeriodSection(Schema), "ENDING", Value);
}
TDateTime ReadEndingDate(const String& Schema) {
  return Ini().ReadDateTime(GetPeriodSection(Schema), "ENDING", 0);
}
void WriteClosingDate(const String& Schema, TDateTime Value) {
  Ini().WriteDate(GetPeriodSection(Schema), "CLOSING", Value);
}
TDateTime ReadClosingDate(const String& Schema) {
  return Ini().ReadDate(GetPeriodSection(Schema), "CLOSING", 0);
}
bool IsClosingToday(const String& Schema) {
  // A missing closing date reads as 0, which does not match a present-day date. ClockDate makes
  // the comparison follow a moment fixed by SetClockNow.
  return DateOf(ReadClosingDate(Schema)) == ClockDate();
}

void SaveReportSettings(const String& Schema, const TReportSettingsState& Settings) {
  String Section = GetReportSettingsSection(Schema);
  TIniFile& File = Ini();
  if (Settings.EMails.Count() > 0) {
    // Quoted, because reading drops the quotes around a value.
    File.WriteString(Section, "ELst", "\"" + Settings.EMails.DelimitedText() + "\"");
    File.WriteInteger(Section, "EInd", Settings.EMailIndex);
  } else {
    // List and index go together, so no index is left pointing into a list that is gone.
    File.DeleteKey(Section, "ELst");
    File.DeleteKey(Section, "EInd");
  }
  auto WriteSwitch = [&](const char* Key, bool On) {
    if (On) File.WriteInteger(Section, Key, 1);
    else File.DeleteKey(Section, Key);
  };
  WriteSwitch("Shrt", Settings.ShortStyle);
  WriteSwitch("AtAdr", Settings.AtCurrentAddress);
}

void LoadReportSettings(const String& Schema, TReportSettingsState& Settings) {
  String Section = GetReportSettingsSection(Schema);
  TIniFile& File = Ini();
  Settings.EMails.SetDelimitedText(
      File.ReadString(Section, "ELst", Settings.EMails.DelimitedText()));
  // The index falls back to -1 rather than to the state's value, which may belong to a different
  // list.
  Settings.EMailIndex = File.ReadInteger(Section, "EInd", -1);
  // Only a stored 1 counts as on; another number reads as off.
  Settings.ShortStyle = File.ReadInteger(Section, "Shrt", Settings.ShortStyle ? 1 : 0) == 1;
  Settings.AtCurrentAddress =
      File.ReadInteger(Section, "AtAdr", Settings.AtCurrentAddress ? 1 : 0) == 1;
}

void SetSetting(const String& Schema, const String& Form, const String& Key, const Variant& Value,
                const String& Module) {
  String Section = GetSettingsSection(Schema, Module);
  String Name = SettingKey(Form, Key);
  TVarType Type = VarType(Value);
  if (VarIsStr(Value)) {
    Ini().WriteString(Section, Name, Value.AsString());
  } else if (Type == varDate) {
    Ini().WriteDateTime(Section, Name, VarToDateTime(Value));
  } else if (Type == varBoolean) {
    Ini().WriteBool(Section, Name, Value.AsBoolean());
  } else if (IsNumberType(Type)) {
    // The guard covers both VarToStr and StrToFloat, so the text made by one is understood by the
    // other under a comma locale too.
    TDecimalSeparatorGuard Point('.');
    Ini().WriteFloat(Section, Name, StrToFloat(VarToStr(Value)));
  } else {
    ShowMessageBox("uComFormKTW.SetSetting:\r\nSection: " + Section + "\r\nKey: " + Name +
                       "\r\nIncorrect type of written value",
                   "Error", 1);
  }
}

Variant GetSetting(const String& Schema, const String& Form, const String& Key,
                   const Variant& Default, TSettingValueType ValueType, const String& Module) {
  String Section = GetSettingsSection(Schema, Module);
  String Name = SettingKey(Form, Key);
  // The empty default makes an absent key and an empty value look alike; both lead to Default
  // below.
  String Text = Ini().ReadString(Section, Name, String());
  TDecimalSeparatorGuard Point('.');
  try {
    // Default is converted inside the try too; when it is the one that fails, the message shows an
    // empty <>, because Text is empty then.
    return Text.empty() ? ConvertDefault(Default, ValueType) : ConvertSetting(Text, ValueType);
  } catch (const Exception& E) {
    throw Exception("uComFormKTW.GetSetting\nсекция: " + Section + "\nключ: " + Name +
                    "\nНеверный тип считываемого значения: <" + Text + ">\nОшибка:" +
                    Trim(E.Message()));
  }
}

Variant GetSettingOrDefault(const String& Schema, const String& Form, const String& Key,
                            const Variant& Default, TSettingValueType ValueType,
                            const String& Module) {
  try {
    return GetSetting(Schema, Form, Key, Default, ValueType, Module);
  } catch (const Exception&) {
    // GetSetting's own guard ended when the exception left it, so the separator is set again for
    // the default. A Default that does not convert still raises from here.
    TDecimalSeparatorGuard Point('.');
    return ConvertDefault(Default, ValueType);
  }
}

void InitializeComFormKTW() { FormSettingsIni = OpenConsoleIni("ComFormKTW.INI"); }

void FinalizeComFormKTW() {
  delete FormSettingsIni;
  // GetFormSettingsIni answers nil again, and a repeated call deletes nothing.
  FormSettingsIni = nullptr;
}
