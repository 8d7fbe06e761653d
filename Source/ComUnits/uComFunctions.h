#pragma once
// Small functions every form and report module uses: message boxes by kind,
// safe folder and file names, the user break, the debug switch, file lists
// and the extension of exported workbooks.
#include <memory>

#include "rtl/Classes.h"
#include "rtl/Events.h"
#include "rtl/Exceptions.h"
#include "rtl/IniFiles.h"
#include "db/DataSet.h"
#include "rtl/Types.h"
#include "vcl/DBCtrls.h"
#include "vcl/Windows.h"

// Message kinds: 0 warning, 1 error on top, 2 information, 3 information on
// top (only the kind-captioned boxes know 3), anything else error.
void ShowMessageBoxWnd(HWND Wnd, const String& Text, const String& Caption, Byte Kind);
void ShowMessageBox(const String& Text, const String& Caption, Byte Kind);
void ShowMessageKindWnd(HWND Wnd, const String& Text, Byte Kind);
void ShowMessageKind(const String& Text, Byte Kind);

using TDebugLogEvent = TEvent<void(const String&)>;
// Nothing in the module assigns it, so logging costs nothing by default.
extern TDebugLogEvent DebugLogHook;
void DebugLog(const String& Text);

void CheckAssigned(const void* Obj, const String& Msg);

// One folder or file name (optionally behind a kept three-character prefix):
// characters that cannot stand in a name become "_", and a name that would
// be empty or end in dots or blanks is made safe the same way.
String MakeValidPath(const String& Path, bool KeepDrive);
// Cleans only the file-name part; the folder part is kept as it is.
String MakeValidFileName(const String& FileName);

[[noreturn]] void RaiseUserBreak();
bool IsUserBreak(const Exception& E);

bool IsHighChar(char32_t C);
bool HasHighChars(const String& S);

// "Debug.ini" exists in the console's folder (it is not read).
bool IsDebugMode();

void DeleteFileList(TStringList* Files);
void DeleteFiles(const String& CommaText);
// A new list filled by the comma-text rules; the caller owns it.
std::unique_ptr<TStringList> CommaTextToList(const String& CommaText);

// Enables or disables one access-controlled function of a form.
using TAccessFunc = TEvent<void(bool)>;

class TAccessList : public TObject {
  RTL_CLASS(TAccessList, TObject)
public:
  TAccessList() = default;
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TAccessFunc GetItems(Integer Index) const;
  // A form adds its functions in the order of the rights string's characters.
  void Add(TAccessFunc Func) { FItems.push_back(Func); }

private:
  std::vector<TAccessFunc> FItems;
};

// A sorted set of file names without duplicates (case-insensitive).
class TSDF : public TObject {
  RTL_CLASS(TSDF, TObject)
public:
  explicit TSDF(const String& S);
  void Add(const String& S);
  String GetCommaText() const;
  TStringList& Files() { return FFiles; }

private:
  TStringList FFiles;
};

// Two-state glyphs of the ten navigator buttons from the bitmap library; a
// missing bitmap raises the resource error.
void LoadNavigatorGlyphs(TDBNavigator* Navigator);

// Back to a bookmarked record after a pass through DataSet and its details;
// an empty or invalid bookmark changes nothing.
void RestorePosition(TDataSet* DataSet, const TBookmark& Bookmark);

// FileName with the extension of the chosen workbook format.
String ExportFileName(const String& FileName);

// Module load and unload.
TIniFile* GetComSettingsIni();
void InitializeComFunctions();
void FinalizeComFunctions();

// The check field, row ticks and filter guards.
#include "uCheckField.h"
