/*
 * Prepares an Excel report whose cells are filled from a caption dictionary, adding a configurable
 * templates folder and a legend. InitReport registers the legend fields and hooks, LoadData later
 * fills those fields from SummarySymbols, and AfterBuild works on the finished sheet. The
 * overrides shown run the inherited step as well, except DefaultQueryClass, which replaces it, and
 * GetTemplatesDir, which falls back on it.
 */
#include "EXLBasePLComReport_OC.h"

#include "Tarnwell/Ucomrepresources.h"
#include "exl/CellAddress.h"
#include "rtl/Strings.h"
#include "uParamDMInt.h"

namespace {

// Shared by InitReport and SetSummaryLine, so a line is written only to a field that was
// registered.
constexpr Integer SummaryLineCount = 12;
const char* const SummaryFieldPrefix = "SummaryDataInfo";

// Text points to the resource string, so its content is read when the legend is written. The order
// of table rows, not the Element number, sets the order of lines: 19 and 17 come before 4.
struct TLegendLine {
  int Element;
  const String* Text;
  const char* Suffix;
};

// After the note line and the signs of values.
constexpr TLegendLine NoteLines[] = {
    {18, &rrstrOnlineNotConfirmedInfo, ""},
    {1, &rrstr_smb_DscntAsOperationPart, ""},
    {2, &rrstr_smb_TotalDatasOfPOSInGroup, ";"},
    {13, &rrstr_smb_CardDatasOfReportDate, ";"},
};

// After the symbols header; any of these elements brings the header.
constexpr TLegendLine SymbolLines[] = {
    {3, &rrstr_smb_Emitent, ";"},
    {19, &rrstr_smb_ClientGroup, ";"},
    {17, &rrstr_smb_ImportIDClientIDName, ";"},
    {4, &rrstr_smb_FilialOfEmitent, ";"},
    {5, &rrstr_smb_POSGroup, ";"},
    {6, &rrstr_smb_POS, ";"},
    {7, &rrstr_smb_long_Client, ""},
    {8, &rrstr_smb_Client, ";"},
    {9, &rrstr_smb_Worker, ";"},
    {10, &rrstr_smb_EmitentGroup, ";"},
    {11, &rrstr_smb_POSOfTerminal, ";"},
    {15, &rrstr_smb_DiscountTarif, ";"},
    {14, &rrstr_smb_CardGroup, ";"},
    {12, &rrstr_smb_POSOfEmitent, ";"},
};

}  // namespace

TEXLBasePLComReport_OCDM::TEXLBasePLComReport_OCDM(TComponent* AOwner, TOraSession* ASession, const String& AShema,
                                                   TDataSet* ADataSet)
    : TEXLBasePetrolReport(AOwner, ASession, AShema, ADataSet) {
  SetOnCreate(MakeEvent<&TEXLBasePLComReport_OCDM::DataModuleCreate>(this));
}

void TEXLBasePLComReport_OCDM::DataModuleCreate(TObject* Sender) {
  GetIntParamDM(FParamDM, Session(), Shema());
  try {
    if (FParamDM)
      if (TMyParams* Params = FParamDM->GetParams()) RepTmpltFldr = Params->FindParam("COM_SETTINGS&RepTmpltFldr");
  } catch (const Exception&) {
    // A failed lookup leaves the pointer nil, so GetTemplatesDir falls back to the inherited
    // folder and creation goes on. GetIntParamDM stands outside the try, so its exceptions do pass
    // through.
    RepTmpltFldr = nullptr;
  }
  TEXLBasePetrolReport::DataModuleCreate(Sender);
  SetCountData(MakeEvent<&TEXLBasePLComReportDM::RunCountData>(this));
}

String TEXLBasePLComReport_OCDM::GetTemplatesDir() {
  // An empty parameter means the default folder.
  if (RepTmpltFldr) {
    String Folder = RepTmpltFldr->GetAsString();
    if (!Folder.empty()) return Folder;
  }
  return TEXLBasePetrolReport::GetTemplatesDir();
}

void TEXLBasePLComReport_OCDM::InitReport() {
  TEXLBasePetrolReport::InitReport();
  for (Integer N = 1; N <= SummaryLineCount; ++N) EXLReport->Dictionary().Add(SummaryFieldPrefix + IntToStr(N));
  OnSetItemParams = MakeEvent<&TEXLBasePLComReport_OCDM::DoSetItemParams>(this);
  OnLoadItem = MakeEvent<&TEXLBasePLComReport_OCDM::DoProcessItemResult>(this);
}

// Line advances even when nothing is written: at 13 the text is dropped and Line becomes 14, so
// callers need no limit check of their own.
void TEXLBasePLComReport_OCDM::SetSummaryLine(Integer& Line, const String& Text) {
  if (Line <= SummaryLineCount) SetDictField(SummaryFieldPrefix + IntToStr(Line), Text);
  ++Line;
}

void TEXLBasePLComReport_OCDM::LoadData() {
  TEXLBasePetrolReport::LoadData();
  const TSummarySymbols& Symbols = SummarySymbols;
  Integer Line = 1;
  auto WriteLines = [&](const auto& Lines) {
    for (const TLegendLine& L : Lines)
      if (Symbols.Contains(L.Element)) SetSummaryLine(Line, *L.Text + L.Suffix);
  };
  if (!Symbols.Empty()) SetSummaryLine(Line, rrstrNote);
  if (Symbols.Contains(0))
    SetSummaryLine(Line, (Mark != 0 ? rrstr_smb_SignsOfValues1 : rrstr_smb_SignsOfValues2) + ";");
  WriteLines(NoteLines);
  bool AnySymbol = false;
  for (const TLegendLine& L : SymbolLines) AnySymbol = AnySymbol || Symbols.Contains(L.Element);
  if (AnySymbol) {
    if (Line == 2) Line = 1;  // the header replaces a lone note line
    SetSummaryLine(Line, rrstrSymbols + ":");
  }
  WriteLines(SymbolLines);
  if (Symbols.Contains(16))
    if (std::unique_ptr<TStringList> Extra = GetExtraSummaryLines())
      for (Integer I = 0; I < Extra->Count(); ++I) SetSummaryLine(Line, Extra->Strings(I) + ";");
}

std::unique_ptr<TStringList> TEXLBasePLComReport_OCDM::GetExtraSummaryLines() {
  return std::make_unique<TStringList>();
}

void TEXLBasePLComReport_OCDM::SetCountData(TCountDataProc Value) {
  Assert(static_cast<bool>(Value), "TEXLBasePLComReport_OCDM.SetCountData: Value = nil");
  CountData = Value;
}

void TEXLBasePLComReport_OCDM::AfterBuild(TObject* Sender, ExcelWorksheet Sheet, Integer Rows, Integer Records) {
  TEXLBasePetrolReport::AfterBuild(Sender, Sheet, Rows, Records);
  // Letters plus row 1 make a cell address, "C" giving "C1", from which the whole column is
  // reached.
  if (AutoFitEnabled) Sheet.Range(AutoFitColumn + "1").EntireColumn().AutoFit();
}

const TClassInfo* TEXLBasePLComReport_OCDM::DefaultQueryClass() { return TOraStoredProc::StaticClass(); }

TOraStoredProc* TEXLBasePLComReport_OCDM::GetspProc() {
  // The test is for the exact class, so a descendant that makes DefaultQueryClass answer anything
  // else, even a subclass, fails here.
  Assert(DefaultQueryClass() == TOraStoredProc::StaticClass(),
         "TEXLBasePLComReportDM.GetspProc: FDefaultQuery: TCustomOraQuery not is TOraStoredProc\r\n"
         "Reload the function GetWorkQuery(or GetspProc) (GetWorkQuery - is new function)");
  TCustomOraQuery* Query = GetWorkQuery();
  auto* Proc = dynamic_cast<TOraStoredProc*>(Query);
  // The cast gives nil both for a missing query and for one of another class. Only the second
  // raises; a missing query is answered as nil.
  if (Query && !Proc) throw EInvalidCast("Invalid class typecast");
  return Proc;
}

// The events are bound to these plain forwarders, which call the virtual methods, so a descendant
// overrides SetItemParams or ProcessItemResult without rebinding anything.
void TEXLBasePLComReport_OCDM::DoSetItemParams(TDBItem* Item, TCustomOraQuery* Query) { SetItemParams(Item, Query); }

void TEXLBasePLComReport_OCDM::DoProcessItemResult(TDBItem* Item, TCustomOraQuery* Query) {
  ProcessItemResult(Item, Query);
}

// The auto-fit settings are read only after BeforePrepare and the inherited Prepare, so an
// override of BeforePrepare can still change them.
void TEXLBasePLComReport_OCDM::Prepare() {
  BeforePrepare();
  TEXLBasePetrolReport::Prepare();
  // Rows go to the file while the sheet is built; the column AfterBuild
  // fits has its texts measured on the way.
  if (AutoFitEnabled && ColumnNumber(AutoFitColumn) > 0)
    EXLReport->AutoFitColumns().push_back(ColumnNumber(AutoFitColumn));
}
