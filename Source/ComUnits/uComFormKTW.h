#pragma once
// Per-workstation form settings: "ComFormKTW.INI" in the console's folder.
// Sections are keyed by the schema and by the module's file name, so several
// service modules and schemas share one file without clashing. Nothing is
// cached: every call reads or writes the file on disk.
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/IniFiles.h"
#include "rtl/Types.h"
#include "rtl/Variant.h"

enum TSettingValueType : Byte {
  svString,
  svBoolean,
  svInteger,
  svInt64,
  svFloat,
  svDateTime,
  svDate,
  svTime,
};

// Nil before the module's load and after its unload.
TIniFile* GetFormSettingsIni();

// Upper-cased Schema + "/" + Module + "/" + Category; an empty Module is this
// module's own file name.
String GetSectionName(const String& Schema, const String& Category, const String& Module);
String GetOrderBySection(const String& Schema);
String GetPeriodSection(const String& Schema);
String GetSettingsSection(const String& Schema, const String& Module = String());
String GetReportSettingsSection(const String& Schema);

// The key a query's sort order is saved under: "Owner." (when it has an
// owner), "Query." and the checksum of its SQL text as four or more
// upper-case hexadecimal digits. Another SQL text gives another key, so an
// order saved for an older text is not applied to a changed query.
String GetOrderByKey(const String& OwnerName, const String& QueryName, const TStrings& SQL);
// Xor of position + character code over the text, positions from 1; a
// position whose character and the next one are both NUL is skipped.
Cardinal SQLCheckSum(const String& Text);

// False only when the schema's "_ORDERBY" section says SAVE=0.
bool IsSaveOrderBy(const String& Schema);
// The design-time order, kept while the form is open.
void WriteDefOrderBy(const String& Schema, const String& Key, const String& Value);
bool ReadDefOrderBy(const String& Schema, const String& Key, String& Value);
void DeleteDefOrderBy(const String& Schema, const String& Key);
// The operator's order. Read answers False (and an empty Value) when the
// key is absent; a present empty value answers True.
void WriteOrderBy(const String& Schema, const String& Key, const String& Value);
bool ReadOrderBy(const String& Schema, const String& Key, String& Value);
void DeleteOrderBy(const String& Schema, const String& Key);

// The last report period; a missing or unreadable value reads as 0.
void WriteStartingDate(const String& Schema, TDateTime Value);
TDateTime ReadStartingDate(const String& Schema);
void WriteEndingDate(const String& Schema, TDateTime Value);
TDateTime ReadEndingDate(const String& Schema);
// The day the period was saved (date only).
void WriteClosingDate(const String& Schema, TDateTime Value);
TDateTime ReadClosingDate(const String& Schema);
bool IsClosingToday(const String& Schema);

// The e-mail choices of the report-settings panel. The panel copies its
// state in before saving and takes it back after loading.
struct TReportSettingsState {
  TStrings& EMails;
  Integer EMailIndex;
  bool ShortStyle;
  bool AtCurrentAddress;
};
// An empty address list removes the list and the index; switches that are
// off remove their keys.
void SaveReportSettings(const String& Schema, const TReportSettingsState& Settings);
// What is not saved keeps the state's current value, except the index (-1).
void LoadReportSettings(const String& Schema, TReportSettingsState& Settings);

// Writes Value under Form + "/" + Key (Key alone without a form): texts as
// they are, dates as date and time, Booleans as 1 or 0, other numbers as
// floats with "." as separator. Any other variant type writes nothing and
// shows an error box.
void SetSetting(const String& Schema, const String& Form, const String& Key, const Variant& Value,
                const String& Module = String());
// Reads the key as ValueType; an absent or empty value converts Default
// instead. A value that does not convert raises Exception naming the
// section, the key and the value: callers that must go on (the forms'
// own reads) use GetSettingOrDefault.
Variant GetSetting(const String& Schema, const String& Form, const String& Key,
                   const Variant& Default, TSettingValueType ValueType,
                   const String& Module = String());
// GetSetting, but a stored value that does not convert gives Default as
// ValueType, so one bad entry in the file cannot stop a form from opening.
Variant GetSettingOrDefault(const String& Schema, const String& Form, const String& Key,
                            const Variant& Default, TSettingValueType ValueType,
                            const String& Module = String());

// Module load and unload; errors are swallowed.
void InitializeComFormKTW();
void FinalizeComFormKTW();
