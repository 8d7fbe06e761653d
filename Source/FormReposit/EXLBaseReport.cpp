#include "EXLBaseReport.h"

#include <unistd.h>

#include <system_error>

#include "Lumbrick/LocaleFormats.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"
#include "db/Fields.h"
#include "exl/WorkbookError.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/ReplacingFile.h"
#include "rtl/Strings.h"
#include "uComFunctions.h"
#include "uINIConfig.h"
#include "uLongPathFiles.h"
#include "vcl/Printers.h"
#include "vcl/Windows.h"

// ------------------------------------------------------------ dictionary

void AddFieldToDict(TEXLReport* Report, const String& FieldName, const String& Value) {
  Assert(Report, "TEXLBaseReportDM.AddFieldToDict: exlRep = nil\r\n");
  Assert(!FieldName.empty(), "TEXLBaseReportDM.AddFieldToDict: FieldName is not defined\r\n");
  // Looked up before adding, so a second call for the same name replaces the text instead of
  // making a duplicate field.
  TEXLDictField* Field = Report->Dictionary().FieldByName(FieldName);
  if (!Field) Field = Report->Dictionary().Add(FieldName);
  Field->SetValue(Value);
}

void DelFieldToDict(TEXLReport* Report, const String& FieldName) {
  Assert(Report, "TEXLBaseReportDM.DelFieldToDict: exlRep = nil\r\n");
  Assert(!FieldName.empty(), "TEXLBaseReportDM.DelFieldToDict: FieldName is not defined\r\n");
  if (TEXLDictField* Field = Report->Dictionary().FieldByName(FieldName)) Report->Dictionary().Delete(Field);
}

TEXLBaseReportDM::TEXLBaseReportDM(TComponent* AOwner) : TQRVBaseDM(AOwner) { SetOldCreateOrder(true); }

void TEXLBaseReportDM::InitReport() {
  TQRVBaseDM::InitReport();
  AllowEmpty = false;
  if (CaptionPrefix.empty()) CaptionPrefix = "res";
  FormatPrefix = "fmt";
  FPrepared = false;
  FPrintOnOutput = false;
  FCopies = 1;
  FPrinterIndex = -1;
  // In Delphi format strings "tt" means the long time, not the day half, so "h:nn tt" has to
  // become "h:nn AM/PM".
  FDateTimeFormat = StringReplace(GetLocaleDateTimeFormat(), "tt", "AM/PM", rfReplaceAll | rfIgnoreCase);
  Assert(EXLReport, "TEXLBaseReportDM: EXLReport = nil\r\nSet in OnCreate\r\n");
  EXLReport->PrintSettings().Collate = true;
  // The earlier handler is kept for AfterBuild to call. InitReport must run once per report
  // object: a second run would store AfterBuild as its own predecessor, and it would call itself
  // without end.
  FOldAfterBuild = EXLReport->OnAfterBuild;
  EXLReport->OnAfterBuild = MakeEvent<&TEXLBaseReportDM::AfterBuild>(this);
  FFormatFields.clear();
  FFormatItems.clear();
  InitTemplatesDir();
  // Created empty here because FillDictionary uses the results of FieldByName for these names
  // without a nil check.
  for (const char* Field : {"Title", "DT1", "DT2", "DTReport", "DateCaption"}) AddFieldToDict(EXLReport, Field, "");
}

void TEXLBaseReportDM::DoneReport() {
  FFormatFields.clear();
  FFormatItems.clear();
  TQRVBaseDM::DoneReport();
}

void TEXLBaseReportDM::SetPeriod(TDateTime ABegin, TDateTime AEnd) {
  if (ABegin > AEnd)
    throw Exception(Format(TranslateAplText(rstr_fmtmsg_ErrPeriod), {DateTimeToStr(ABegin), DateTimeToStr(AEnd)}));
  TQRVBaseDM::SetPeriod(ABegin, AEnd);
}

void TEXLBaseReportDM::SetTitle(const String& Value) {
  // The dictionary field "Title" takes this value only in FillDictionary, so a title set after
  // preparing reaches the report object but not that field.
  FReportTitle = Value;
  EXLReport->SetTitle(Value);
}

String TEXLBaseReportDM::GetDateCaption() {
  return Format(rrstr_fmt_Period,
                {FormatDateTime(FDateTimeFormat, DateFrom()), FormatDateTime(FDateTimeFormat, DateTo())});
}

void TEXLBaseReportDM::SetTemplateName(const String& Value) {
  FTemplateName = Value;
  ApplyTemplate();
}

String TEXLBaseReportDM::GetTemplatesDir() { return FTemplatesDir; }

void TEXLBaseReportDM::InitTemplatesDir() {
  FTemplatesDir = IncludeTrailingPathDelimiter(ConsoleFolder() + PathDelim + "ReportTemplates");
  SetTemplateName(ExtractFileName(EXLReport->Template()));
}

void TEXLBaseReportDM::ApplyTemplate() {
  // Read before and put back after the template is set, so the sheet choice survives whatever
  // SetTemplate does to it.
  String Sheet = EXLReport->SheetName();
  String Folder = TrimLeft(IncludeTrailingPathDelimiter(LongExpandUNCFileName(GetTemplatesDir())));
  EXLReport->SetTemplate(Folder + FTemplateName);
  EXLReport->SetSheetName(Sheet);
}

void TEXLBaseReportDM::SetDictField(const String& FieldName, const String& Value) {
  AddFieldToDict(EXLReport, FieldName, Value);
}

void TEXLBaseReportDM::DelDictField(const String& FieldName) { DelFieldToDict(EXLReport, FieldName); }

void TEXLBaseReportDM::AddCaption(const String& Name, const String& Caption) {
  SetDictField(CaptionPrefix + Name, Caption);
}

void TEXLBaseReportDM::DelCaption(const String& Name) { DelDictField(CaptionPrefix + Name); }

// The current time until the first build ends, then the time AfterBuild recorded.
TDateTime TEXLBaseReportDM::GetReportTime() const { return FReportTimeSet ? FReportTime : Now(); }

void TEXLBaseReportDM::Prepare() {
  // Data comes first, because filling the dictionary may bind captions to fields of the report's
  // data set.
  LoadData();
  FillDictionary();
}

void TEXLBaseReportDM::FillDictionary() {
  BeforeFillDictionary();
  TEXLDictionary& Dict = EXLReport->Dictionary();
  Dict.FieldByName("Title")->SetValue(FReportTitle);
  Dict.FieldByName("DT1")->SetValue(FormatDateTime(FDateTimeFormat, DateFrom()));
  Dict.FieldByName("DT2")->SetValue(FormatDateTime(FDateTimeFormat, DateTo()));
  Dict.FieldByName("DTReport")->SetValue(FormatDateTime(FDateTimeFormat, GetReportTime()));
  Dict.FieldByName("DateCaption")->SetValue(GetDateCaption());
  PrepareFormatFields();
  // Set only after the fields are filled, so an exception above leaves the report unprepared and
  // the next Show or Save fills it again.
  FPrepared = true;
  if (Silent()) {
    EXLReport->Options().Exclude(static_cast<TEXLReportOption>(0));
    EXLReport->Options().Exclude(static_cast<TEXLReportOption>(2));
  }
}

void TEXLBaseReportDM::PrepareFormatFields() {
  FillCaptions();
  if (!EXLReport) return;
  const String Prefix = CaptionPrefix + FormatPrefix;
  TEXLDictionary& Dict = EXLReport->Dictionary();
  for (Integer I = 0; I < Dict.Count(); ++I) {
    TEXLDictField* Item = Dict.Items(I);
    // Both tests must pass: "resfmtTank" with the text "Tank %s" is taken, while "resTank" or a
    // text without "%" is left as a plain caption.
    if (Item->Name().compare(0, Prefix.size(), Prefix) != 0 || Item->Value().find('%') == String::npos) continue;
    TField* Field = nullptr;
    ResolveFormatField(Item, Field);
    if (Field) {
      FFormatItems.push_back(Item);
      FFormatFields.push_back(Field);
    }
    // Hooked once however often the dictionary is filled; a second time would save DoGetFieldValue
    // as the old handler and make it call itself.
    if (!FFieldValueHooked) {
      FFieldValueHooked = true;
      FOldGetFieldValue = EXLReport->OnGetFieldValue;
      EXLReport->OnGetFieldValue = MakeEvent<&TEXLBaseReportDM::DoGetFieldValue>(this);
    }
  }
}

void TEXLBaseReportDM::ResolveFormatField(TEXLDictField*, TField*& Field) { Field = nullptr; }

void TEXLBaseReportDM::FormatFieldValue(TEXLDictField* Item, TField* Field, Variant& Value) {
  Variant FieldValue = Field->Value();
  Value = Format(Item->Value(), {FieldValue});
}

// The two lists share one index, and the first entry with the name decides. Value is left
// untouched when the answer is false.
bool TEXLBaseReportDM::FormatFieldByName(const String& FieldName, Variant& Value) {
  for (size_t I = 0; I < FFormatItems.size(); ++I) {
    if (FFormatItems[I]->Name() != FieldName) continue;
    if (!FFormatFields[I]) return false;
    FormatFieldValue(FFormatItems[I], FFormatFields[I], Value);
    return true;
  }
  return false;
}

void TEXLBaseReportDM::DoGetFieldValue(TObject* Sender, const String& FieldName, Variant& Value) {
  FormatFieldByName(FieldName, Value);
  // Called last, so the earlier handler sees the formatted value and can still replace it.
  if (FOldGetFieldValue) FOldGetFieldValue(Sender, FieldName, Value);
}

// The :: is needed, as the bare name would find this method and recurse.
bool TEXLBaseReportDM::IsUserBreak(const Exception& E) const { return ::IsUserBreak(E); }

// ---------------------------------------------------------------- output

void TEXLBaseReportDM::Show() {
  try {
    ApplyPrintSettings();
    // This fills the dictionary only. LoadData runs in Prepare, so a caller that skips Prepare
    // must have the data set ready.
    if (!FPrepared) FillDictionary();
    BeforeShow();
    if (IsEmpty())
      ShowNoData();
    else
      EXLReport->Show("");
    AfterShow();
  } catch (const Exception& E) {
    // Errors end here, and a cancel by the user passes without a message. BuildToFile, in
    // contrast, raises them again for its caller.
    if (!IsUserBreak(E)) ShowMessageKind(E.Message(), 1);
  }
}

bool TEXLBaseReportDM::ShowInSequence(Integer, Integer) {
  Show();
  return true;
}

void TEXLBaseReportDM::ShowNoData() {
  MessageBeep(MB_ICONEXCLAMATION);
  const String& Title = GetTitle();
  if (!Title.empty())
    ShowMessageBox(TranslateAplText(rstrNoDataOnReps), Title, 2);
  else
    ShowMessageKind(TranslateAplText(rstrNoDataOnReps), 2);
}

bool TEXLBaseReportDM::IsEmpty() const {
  TDataSet* DataSet = EXLReport->DataSet();
  // AllowEmpty excuses a data set without rows, but not a missing data set.
  return !DataSet || (DataSet->IsEmpty() && !AllowEmpty);
}

bool TEXLBaseReportDM::Save(const String& FileName) {
  String Name = MakeValidFileName(FileName);
  String Base = ExtractFileName(Name);
  // A leading dot means an extension without a name, such as ".xls". Base.empty() has to be tested
  // before Base[0] is read.
  if (Name.empty() || Base.empty() || Base[0] == '.')
    throw Exception(Format("%s.Save: \"%s\" file is not define", {GetName(), FileName}));
  FTargetFileName = Name;
  // An exception leaves Save here, before the deletion below. False can mean a missing folder as
  // well as no data, which is why IsEmpty is asked again.
  bool Built = BuildToFile();
  // The old file goes only once it is known that this report has nothing to put in its place.
  if (!Built && !FKeepExistingFile && IsEmpty()) LongDeleteFile(Name);
  return Built;
}

bool TEXLBaseReportDM::BuildToFile() {
  String Folder = ExtractFileDir(FTargetFileName);
  if (!LongDirectoryExists(Folder)) {
    ShowMessageKind(Format(TranslateAplText(rstr_fmtmsg_FldrNotExsts), {Folder}), 2);
    return false;
  }
  ApplyPrintSettings();
  try {
    if (!FPrepared) FillDictionary();
    if (IsEmpty()) {
      ShowNoData();
      FSavedFileName.clear();
      return false;
    }
    try {
      SaveReportToFile(*EXLReport, FTargetFileName, GetRepTempFldr());
    } catch (const EReportNotSaved&) {
      FSavedFileName.clear();
      throw;
    }
    FSavedFileName = FTargetFileName;
    return true;
  } catch (const Exception& E) {
    if (!IsUserBreak(E)) ShowMessageKind(E.Message(), 1);
    throw;
  }
}

void TEXLBaseReportDM::SetPrint(Integer ACopies, Integer APrinterIndex) {
  // A count below 1 leaves the earlier print settings in force. A count above 32767 is not capped
  // but becomes 1, so 40000 prints one copy.
  if (ACopies < 1) return;
  FPrintOnOutput = true;
  FCopies = ACopies > 32767 ? 1 : ACopies;
  FPrinterIndex = APrinterIndex;
}

void TEXLBaseReportDM::ApplyPrintSettings() {
  TEXLPrintSettings& Print = EXLReport->PrintSettings();
  Print.Print = FPrintOnOutput;
  Print.Copies = FCopies;
  // Index -1 leaves the printer name blank; any other value must be a valid position in the
  // printer list.
  Print.PrinterName = FPrinterIndex == -1 ? String() : Printer().Printers().Strings(FPrinterIndex);
}

void TEXLBaseReportDM::AfterBuild(TObject* Sender, ExcelWorksheet Sheet, Integer A, Integer B) {
  if (FOldAfterBuild) FOldAfterBuild(Sender, Sheet, A, B);
  ClearCutCopyMode(EXLReport->Application());
  Sheet.Range("A1").Select();
  // From here on GetReportTime returns this moment. The "DTReport" text of the build just finished
  // was set earlier, when the dictionary was filled.
  FReportTimeSet = true;
  FReportTime = Now();
}

TEXLBand* TEXLBaseReportDM::FindBand(const String& Name) const {
  TEXLBands& Bands = EXLReport->Bands();
  for (Integer I = 0; I < Bands.Count(); ++I)
    if (Bands.Items(I)->Name() == Name) return Bands.Items(I);
  return nullptr;
}

void TEXLBaseReportDM::DeleteGroup(const String& Name) {
  TEXLBand* Band = FindBand(Name);
  Assert(Band, "TEXLBaseReportDM.DeleteGroup: \"" + Name + "\" is not exists");
  auto* Header = dynamic_cast<TEXLGroupHeaderBand*>(Band);
  if (!Header) throw EInvalidCast("Invalid class typecast");
  // Fetched before the deletion, after which Header must not be used.
  TEXLBand* Linked = Header->LinkedBand();
  TEXLBands& Bands = EXLReport->Bands();
  Bands.Delete(Header->Index());
  // The index is asked for only now because the first deletion moves later bands up: with the
  // header at 2 and the linked band at 6, the linked band is now at 5.
  if (Linked) Bands.Delete(Linked->Index());
}

// ------------------------------------------------------- file and Excel helpers

TWrittenFiles ListWrittenFiles(const String& Name) {
  namespace fs = std::filesystem;
  TWrittenFiles Files;
  const String Stem = ExtractFileName(ChangeFileExt(Name, ""));
  std::error_code Error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const fs::directory_entry& Entry : fs::directory_iterator(ExtractFileDir(Name), Error)) {
    if (Entry.is_directory(Error) || Entry.path().stem().string() != Stem) continue;
    Files[Entry.path().string()] = Entry.last_write_time(Error);
  }
  return Files;
}

// Finds what a build wrote by comparing with the listing taken before it: files with an unchanged
// time are skipped, the exact name wins, and otherwise the last changed file with the same stem is
// returned. A request for "aB3xYz.xls" that was stored as "aB3xYz.xlsx" is found this way. Empty
// when nothing changed.
String FindWrittenFile(const String& Name, const TWrittenFiles& Before) {
  String Found;
  for (const auto& [File, Time] : ListWrittenFiles(Name)) {
    auto Old = Before.find(File);
    if (Old != Before.end() && Old->second == Time) continue;
    if (File == Name) return File;
    Found = File;
  }
  return Found;
}

void SaveReportToFile(TEXLReport& Report, const String& FileName, const String& TempFolder) {
  String Temp = IncludeTrailingPathDelimiter(TempFolder) + "XXXXXX";
  int Handle = ::mkstemp(Temp.data());
  if (Handle < 0) RaiseLastOSError(IncludeTrailingPathDelimiter(TempFolder));
  ::close(Handle);
  DeleteFile(Temp);
  // The workbook is stored in the format the target names (the export type's),
  // as Excel set to that format stores it; a target without one takes the template's.
  String Extension = ExtractFileExt(FileName);
  Temp = ChangeFileExt(Temp, Extension.empty() ? ExtractFileExt(Report.Template()) : Extension);
  TWrittenFiles Before = ListWrittenFiles(Temp);
  Report.Show(Temp);
  String Written = FindWrittenFile(Temp, Before);
  if (Written.empty()) throw EReportNotSaved(Format("The report was not written to \"%s\"", {Temp}));
  // LongMoveFile's move, raising, so that the box tells why it failed.
  try {
    MoveFileReplacing(Written, FileName);
  } catch (const EOSError& E) {
    LongDeleteFile(Written);
    throw EReportNotSaved(
        Format("The report could not be moved from \"%s\" to \"%s\"", {Written, FileName}) + ":" + CRLF + E.Message());
  }
}

void ClearCutCopyMode(ExcelApplication& App) {
  if (App.CutCopyMode() != 0) App.SetCutCopyMode(0);
}

// Excel's AutoFit ignores merged cells, so the text is copied with its font into a single cell in
// column HZ, made as wide as the merged area, and that row is fitted instead. HZ must be unused on
// the sheet: its cell is overwritten and emptied, and the column keeps the new width.
void FitMergedRowHeight(ExcelWorksheet Sheet, const String& Column, const String& Row) {
  ExcelRange Cell = Sheet.Range(Column + Row);
  ExcelRange Merged = Cell.MergeArea();
  double Width = 0;
  // Each column adds 2/3 of a character for the padding that ColumnWidth leaves out: three columns
  // of width 10 give 32. Excel accepts at most 255 as a column width.
  for (Integer I = 1; I <= Merged.Columns().Count(); ++I) Width += Merged.Item(1, I).ColumnWidth() + 2.0 / 3.0;
  ExcelRange Scratch = Sheet.Range("HZ" + Row);
  Scratch.SetWrapText(true);
  ExcelFont From = Cell.Font();
  ExcelFont To = Scratch.Font();
  To.SetSize(From.Size());
  To.SetName(From.Name());
  To.SetItalic(From.Italic());
  To.SetBold(From.Bold());
  Scratch.SetValue(Cell.Text());
  Scratch.SetColumnWidth(Width);
  Scratch.SetWrapText(true);
  Scratch.EntireRow().AutoFit();
  // Setting the height explicitly keeps it when the scratch cell is emptied below.
  Cell.SetRowHeight(Scratch.EntireRow().RowHeight());
  Scratch.SetValue(Variant());
}
