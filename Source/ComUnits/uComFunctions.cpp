/*
 * Gives form and report code its shared helpers for messages, names, file lists, navigator glyphs
 * and record positions. The message functions all end in ShowBox; the kind number selects the
 * flags and, in the variants without a caption argument, the caption too. A user break travels as
 * an exception that IsUserBreak recognises by its text. InitializeComFunctions opens the settings
 * file and clears the log hook, so a hook has to be assigned after it.
 */
#include "uComFunctions.h"

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "uINIConfig.h"
#include "uQRVResLib.h"

TDebugLogEvent DebugLogHook;

namespace {

// A plain pointer: the module's unload frees it, not the C++ run-time's exit.
TIniFile* ComSettingsIni = nullptr;

UINT KindFlags(Byte Kind, bool KnowsTopmostInformation) {
  switch (Kind) {
    case 0:
      return MB_ICONWARNING | MB_TASKMODAL;
    case 1:
      return MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST;
    case 2:
      return MB_ICONINFORMATION;
    case 3:
      // ShowMessageBoxWnd passes false, so kind 3 falls through there and gets the plain error
      // icon.
      if (KnowsTopmostInformation) return MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST;
      [[fallthrough]];
    default:
      return MB_ICONERROR;
  }
}

String KindCaption(Byte Kind) {
  switch (Kind) {
    case 0:
    case 3:
      return TranslateAplText(rstrConfirmation);
    case 1:
      return TranslateAplText(rstrError);
    case 2:
      return TranslateAplText(rstrNotification);
    default:
      return String();
  }
}

// A hidden or destroyed window is replaced by the active one; if there is none, the box has no
// owner.
HWND BoxOwner(HWND Wnd) { return IsWindowVisible(Wnd) ? Wnd : GetActiveWindow(); }

void ShowBox(HWND Wnd, const String& Text, const String& Caption, UINT Flags) {
  MessageBox(BoxOwner(Wnd), Text, Caption, Flags | MB_OK);
}

bool IsNameBreaker(char32_t C) {
  switch (C) {
    case U'"': case U'*': case U'/': case U':': case U'<': case U'>':
    case U'?': case U'[': case U'\\': case U']': case U'|':
      return true;
    default:
      return false;
  }
}

// An empty name, or one ending in dots or blanks ("." and ".." among them),
// would name another folder or none: such characters become "_".
void MakeNameSafe(std::u32string& Name, size_t From) {
  // From is the length of the kept prefix, which is not touched. The loop below runs backwards and
  // stops at the first ordinary character, so "a.b. ." becomes "a.b___" and inner dots stay.
  if (Name.size() == From) {
    Name.push_back(U'_');
    return;
  }
  for (size_t I = Name.size(); I > From && (Name[I - 1] == U'.' || Name[I - 1] <= U' '); --I)
    Name[I - 1] = U'_';
}

}  // namespace

void ShowMessageBoxWnd(HWND Wnd, const String& Text, const String& Caption, Byte Kind) {
  ShowBox(Wnd, Text, Caption, KindFlags(Kind, false));
}

void ShowMessageBox(const String& Text, const String& Caption, Byte Kind) {
  ShowMessageBoxWnd(GetActiveWindow(), Text, Caption, Kind);
}

void ShowMessageKindWnd(HWND Wnd, const String& Text, Byte Kind) {
  ShowBox(Wnd, Text, KindCaption(Kind), KindFlags(Kind, true));
}

void ShowMessageKind(const String& Text, Byte Kind) { ShowMessageKindWnd(GetActiveWindow(), Text, Kind); }

void DebugLog(const String& Text) {
  if (DebugLogHook) DebugLogHook(Text);
}

void CheckAssigned(const void* Obj, const String& Msg) {
  if (!Obj) throw Exception(Msg);
}

String MakeValidPath(const String& Path, bool KeepDrive) {
  std::u32string Name = Utf8ToCodePoints(Path);
  // With KeepDrive "C:\a:b" becomes "C:\a_b"; without it the prefix is cleaned too, giving
  // "C__a_b".
  size_t Kept = KeepDrive ? std::min<size_t>(3, Name.size()) : 0;
  for (size_t I = Kept; I < Name.size(); ++I)
    if (IsNameBreaker(Name[I])) Name[I] = U'_';
  // A bare kept prefix such as "C:\" passes unchanged instead of gaining a "_".
  if (!KeepDrive || Name.size() > Kept) MakeNameSafe(Name, Kept);
  return CodePointsToUtf8(Name);
}

String MakeValidFileName(const String& FileName) {
  // Without a separator Split is 0, so the whole text is the name and the folder part is empty.
  Integer Split = LastDelimiter(String(1, PathDelim), FileName);
  std::u32string Name = Utf8ToCodePoints(Copy(FileName, Split + 1, Length(FileName)));
  // Blanks are replaced everywhere here, not just at the end as in MakeValidPath: "a b?.xls"
  // becomes "a_b_.xls".
  for (char32_t& C : Name)
    if (C == U'\r' || C == U' ' || IsNameBreaker(C)) C = U'_';
  return Copy(FileName, 1, Split) + CodePointsToUtf8(Name);
}

void RaiseUserBreak() { throw Exception("user break"); }

bool IsUserBreak(const Exception& E) {
  // The text must stay the same as in RaiseUserBreak. ETerminated is matched by class name, so its
  // type need not be known here.
  return AnsiSameText(E.Message(), "user break") || E.ClassName() == "ETerminated";
}

bool IsHighChar(char32_t C) { return C >= 128; }

bool HasHighChars(const String& S) {
  // In UTF-8 all bytes of a non-ASCII character are 128 or more, so no decoding is needed; the
  // unsigned type matters, as a signed char could not reach 128.
  for (unsigned char C : S)
    if (C >= 128) return true;
  return false;
}

bool IsDebugMode() { return FileExists(ConsoleFolder() + PathDelim + "Debug.ini"); }

void DeleteFileList(TStringList* Files) {
  Assert(Files != nullptr, "pFiles=nil");
  for (Integer I = 0; I < Files->Count(); ++I) DeleteFile(Files->Strings(I));
}

void DeleteFiles(const String& CommaText) {
  std::unique_ptr<TStringList> Files = CommaTextToList(CommaText);
  DeleteFileList(Files.get());
}

std::unique_ptr<TStringList> CommaTextToList(const String& CommaText) {
  auto List = std::make_unique<TStringList>();
  List->SetCommaText(CommaText);
  return List;
}

TAccessFunc TAccessList::GetItems(Integer Index) const {
  Assert(Index >= 0 && Index < Count(),
         "uComFunctions;TAccessList.GetItems: Incorrect index: i = " + IntToStr(Index));
  return FItems[Index];
}

TSDF::TSDF(const String& S) {
  // Duplicates are ignored only in a sorted list, so both properties are set before the first Add.
  FFiles.SetSorted(true);
  FFiles.SetDuplicates(dupIgnore);
  Add(S);
}

void TSDF::Add(const String& S) {
  if (!S.empty()) FFiles.Add(S);
}

String TSDF::GetCommaText() const { return FFiles.CommaText(); }

void LoadNavigatorGlyphs(TDBNavigator* Navigator) {
  // Each button is paired with its resource id explicitly, since the ids do not follow the button
  // order: nbRefresh has 105, between nbLast and nbInsert.
  static const struct {
    TNavigateBtn Button;
    Integer Id;
  } Glyphs[] = {{nbFirst, 101}, {nbPrior, 102}, {nbNext, 103},   {nbLast, 104},   {nbInsert, 106},
                {nbDelete, 108}, {nbEdit, 107}, {nbPost, 109}, {nbCancel, 110}, {nbRefresh, 105}};
  for (const auto& G : Glyphs) {
    TNavButton* Button = Navigator->Buttons(G.Button);
    Button->Glyph()->ReleaseHandle();
    Button->SetNumGlyphs(2);
    Button->Glyph()->LoadFromResourceID(ResLibHandle, G.Id);
  }
}

void RestorePosition(TDataSet* DataSet, const TBookmark& Bookmark) {
  if (Bookmark.empty() || !DataSet->BookmarkValid(Bookmark)) return;
  DataSet->GotoBookmark(Bookmark);
  // The bookmark's third 32-bit word keeps the record number it was taken at.
  if (Bookmark.size() < 12) return;
  std::uint32_t Kept = 0;
  // Joins bytes 8 to 11 with the lowest first: 2C 01 00 00 gives 0x012C, record 300.
  for (int I = 3; I >= 0; --I) Kept = (Kept << 8) | Bookmark[8 + I];
  auto RecNo = static_cast<Integer>(Kept);
  // Nothing moves when GotoBookmark has already landed on that number.
  if (RecNo != DataSet->RecNo() && RecNo < DataSet->RecordCount()) DataSet->SetRecNo(RecNo);
}

String ExportFileName(const String& FileName) {
  return ChangeFileExt(FileName, GetExportType() != 0 ? ".xlsm" : ".xls");
}

TIniFile* GetComSettingsIni() { return ComSettingsIni; }

void InitializeComFunctions() {
  // Drops a hook set earlier, so logging starts switched off.
  DebugLogHook = TDebugLogEvent();
  ComSettingsIni = OpenConsoleIni("Settings.ini");
}

void FinalizeComFunctions() {
  delete ComSettingsIni;
  ComSettingsIni = nullptr;
}
