/*
 * Builds a workbook from a template by copying bands, which are ranges of the template sheet, one
 * below the other onto a new sheet while the data set is walked. Marks in the text cells of a band
 * are replaced by dictionary values or field values. Build hands the work to a TReportBuilder,
 * which plans the bands once, so that a bad range or an unknown field is reported before the first
 * row is written. Finished rows leave for the file in batches during the walk, and the commit
 * comes last.
 */
#include "exl/EXLReport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <unistd.h>

#include "exl/AutoFit.h"
#include "exl/WorkbookError.h"
#include "exl/WorkbookFiles.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "vcl/UIHost.h"

// ------------------------------------------------------------ dictionary

TEXLDictField* TEXLDictionary::Add(const String& Name) {
  FItems.push_back(std::make_unique<TEXLDictField>(Name));
  return FItems.back().get();
}

// Names are compared exactly, case included. When two fields share a name, the one added first is
// found.
TEXLDictField* TEXLDictionary::FieldByName(const String& Name) const {
  for (const auto& Item : FItems)
    if (Item->Name() == Name) return Item.get();
  return nullptr;
}

void TEXLDictionary::Delete(TEXLDictField* Field) {
  // The dictionary owns its fields, so the pointer is dead after this. A field that is not in the
  // list changes nothing.
  std::erase_if(FItems, [Field](const auto& Item) { return Item.get() == Field; });
}

TEXLDictField* TEXLDictionary::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("Dictionary index out of bounds (%d)", {Index}));
  return FItems[Index].get();
}

// ----------------------------------------------------------------- bands

Integer TEXLBand::Index() const { return FOwner.IndexOf(this); }

TEXLBand* TEXLBands::Add(Integer BandType, const String& Name, const String& Range) {
  // Group headers are refused here because they need a group field and a number; AddGroupHeader
  // makes them.
  if (BandType != btHeader && BandType != btDetail && BandType != btSummary)
    throw EEXLReportError(Format("band \"%s\": unknown band type %d", {Name, BandType}));
  struct TPlainBand : TEXLBand {
    TPlainBand(TEXLBands& Owner, Integer Type) : TEXLBand(Owner, Type) {}
  };
  auto& Band = FItems.emplace_back(std::make_unique<TPlainBand>(*this, BandType));
  Band->SetName(Name);
  Band->SetRange(Range);
  return Band.get();
}

TEXLGroupHeaderBand* TEXLBands::AddGroupHeader(const String& Name, const String& Range, const String& GroupField,
                                               Integer GroupNumber, TEXLBand* LinkedBand) {
  auto* Band = new TEXLGroupHeaderBand(*this);
  FItems.emplace_back(Band);
  Band->SetName(Name);
  Band->SetRange(Range);
  Band->SetGroupField(GroupField);
  Band->SetGroupNumber(GroupNumber);
  Band->SetLinkedBand(LinkedBand);
  return Band;
}

TEXLBand* TEXLBands::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("Band index out of bounds (%d)", {Index}));
  return FItems[Index].get();
}

Integer TEXLBands::IndexOf(const TEXLBand* Band) const {
  for (Integer I = 0; I < Count(); ++I)
    if (FItems[I].get() == Band) return I;
  return -1;
}

void TEXLBands::Delete(Integer Index) {
  TEXLBand* Gone = Items(Index);
  // Group headers hold a plain pointer to their linked band, so the links to this band are cleared
  // before the erase destroys it. Items has checked the index by then.
  for (const auto& Item : FItems)
    if (auto* Group = dynamic_cast<TEXLGroupHeaderBand*>(Item.get()); Group && Group->FLinkedBand == Gone)
      Group->FLinkedBand = nullptr;
  FItems.erase(FItems.begin() + Index);
}

// ----------------------------------------------------------------- build

namespace {

// Limits the band ranges in the template whatever its format, but the length of the report only
// when the target is an .xls file.
constexpr Integer XlsRows = 65536;

// One piece of a template cell's text: literal text or a mark.
struct TPiece {
  enum TKind : Byte { Literal, DictField, DataField } Kind;
  String Text;               // the literal, or the field's name
  TField* Field = nullptr;   // of a DataField
};

// A cell of a band that holds marks. The row counts from the top of the band, as the band lands on
// a different row each time; the column is that of the sheet, because bands are not moved
// sideways.
struct TCellPlan {
  Integer RowOffset;
  Integer Col;
  std::vector<TPiece> Pieces;
};

// Splits a text into literals and marks: "No {#Num}!" gives the literal "No ", the dictionary
// field "Num" and the literal "!". A mark with = in place of # names a data field.
std::vector<TPiece> ParseMarks(const String& Text) {
  std::vector<TPiece> Pieces;
  size_t Pos = 0;
  while (Pos < Text.size()) {
    size_t Open = Text.find('{', Pos);
    size_t Close = Open == String::npos ? String::npos : Text.find('}', Open);
    // The name needs at least one character: in "{#}" the closing brace stands just two places
    // after the opening one, so the text stays literal.
    bool IsMark = Close != String::npos && Close > Open + 2 && (Text[Open + 1] == '#' || Text[Open + 1] == '=');
    if (!IsMark) {
      // Only the text up to and including this brace is taken as literal, since a mark may begin
      // right after it: "{{#A}" gives the literal "{" and then the mark A.
      size_t End = Open == String::npos ? Text.size() : Open + 1;
      // Neighbouring literals are joined, so a text with braces but no marks, such as "a{b}c",
      // ends up as one literal piece. PlanCells relies on this to skip such cells.
      if (!Pieces.empty() && Pieces.back().Kind == TPiece::Literal) Pieces.back().Text += Text.substr(Pos, End - Pos);
      else Pieces.push_back({TPiece::Literal, Text.substr(Pos, End - Pos)});
      Pos = End;
      continue;
    }
    if (Open > Pos) Pieces.push_back({TPiece::Literal, Text.substr(Pos, Open - Pos)});
    Pieces.push_back({Text[Open + 1] == '#' ? TPiece::DictField : TPiece::DataField,
                      Text.substr(Open + 2, Close - Open - 2)});
    Pos = Close + 1;
  }
  return Pieces;
}

struct TBandPlan {
  const TEXLBand* Band;
  TCellArea Area;
  std::vector<TCellPlan> Cells;
  // Group header bands only.
  TField* GroupField = nullptr;
};

// Finished rows go to the file in batches of this many: few enough that
// little waits in memory, enough to spread what a batch costs.
constexpr Integer RowsPerWrite = 512;

// Carries out one build. It keeps the workbook, the plans and the output position, so each build
// takes a new object.
class TReportBuilder {
public:
  TReportBuilder(TEXLReport& Report, const String& FileName, Integer RowLimit, const String& RowLimitFormat)
      : FReport(Report), FFileName(FileName), FRowLimit(RowLimit), FRowLimitFormat(RowLimitFormat) {}

  // The order matters: planning reads the cells of the template sheet, and the new sheet's name
  // must avoid the names already in the book. An exception on the way leaves Commit uncalled.
  void Run() {
    FBook = LoadTemplate();
    FWriter = std::make_unique<TWorkbookWriter>(*FBook, FFileName);
    FTemplate = FindTemplateSheet();
    PlanBands();
    FOut = &FBook->AddSheet(UniqueSheetName());
    CopySheetLayout();
    WriteBands();
    FinishWorkbook();
    FWriter->Commit();
  }

private:
  std::unique_ptr<TWorkbook> LoadTemplate() {
    const String& Path = FReport.Template();
    if (Path.empty()) throw EEXLReportError("the report has no template");
    if (!FileExists(Path)) throw EEXLReportError(Format("template \"%s\" does not exist", {Path}));
    return LoadWorkbook(Path);
  }

  TWorksheet* FindTemplateSheet() {
    if (FReport.SheetName().empty()) {
      if (FBook->SheetCount() == 0) throw EEXLReportError(Format("template \"%s\" has no sheet", {FReport.Template()}));
      return &FBook->Sheet(0);
    }
    TWorksheet* Sheet = FBook->FindSheet(FReport.SheetName());
    if (!Sheet)
      throw EEXLReportError(
          Format("template \"%s\" has no sheet \"%s\"", {FReport.Template(), FReport.SheetName()}));
    return Sheet;
  }

  void PlanBands() {
    for (Integer I = 0; I < FReport.Bands().Count(); ++I) {
      const TEXLBand* Band = FReport.Bands().Items(I);
      TCellArea Area;
      if (!TryParseArea(Band->Range(), Area) || Area.Bottom > XlsRows || Area.Right > 256)
        throw EEXLReportError(Format("band \"%s\": range \"%s\" lies outside sheet \"%s\" of \"%s\"",
                                     {Band->Name(), Band->Range(), FTemplate->Name(), FReport.Template()}));
      // Fields are looked up now and kept as pointers, so the walk over the records searches no
      // names.
      TBandPlan Plan{Band, Area, PlanCells(Band, Area)};
      if (auto* Group = dynamic_cast<const TEXLGroupHeaderBand*>(Band))
        Plan.GroupField = DataField(Group->GroupField(), Band, Area.Top, Area.Left);
      (Band->BandType() == btGroupHeader ? FGroups : FPlans).push_back(std::move(Plan));
    }
    // Lower group numbers come first and so act as the outer groups in WriteBands. Groups with
    // equal numbers keep the order of the band list.
    std::stable_sort(FGroups.begin(), FGroups.end(), [](const TBandPlan& A, const TBandPlan& B) {
      return static_cast<const TEXLGroupHeaderBand*>(A.Band)->GroupNumber() <
             static_cast<const TEXLGroupHeaderBand*>(B.Band)->GroupNumber();
    });
  }

  std::vector<TCellPlan> PlanCells(const TEXLBand* Band, const TCellArea& Area) {
    std::vector<TCellPlan> Cells;
    for (Integer Row = Area.Top; Row <= Area.Bottom; ++Row)
      for (Integer Col = Area.Left; Col <= Area.Right; ++Col) {
        // Cells without marks need no plan, because CopyRows brings them over as they are.
        if (FTemplate->Kind(Row, Col) != TCellKind::Text) continue;
        const String Text = FTemplate->Value(Row, Col).Text;
        if (Text.find('{') == String::npos) continue;
        std::vector<TPiece> Pieces = ParseMarks(Text);
        if (Pieces.size() == 1 && Pieces[0].Kind == TPiece::Literal) continue;
        for (TPiece& Piece : Pieces)
          if (Piece.Kind == TPiece::DataField) Piece.Field = DataField(Piece.Text, Band, Row, Col);
        Cells.push_back({Row - Area.Top, Col, std::move(Pieces)});
      }
    return Cells;
  }

  // Answers a field or raises, never null. A report without a data set fails here too, as soon as
  // a data mark or a group header asks for a field.
  TField* DataField(const String& Name, const TEXLBand* Band, Integer Row, Integer Col) const {
    TDataSet* DS = FReport.DataSet();
    TField* Field = DS ? DS->FindField(Name) : nullptr;
    if (!Field)
      throw EEXLReportError(Format("band \"%s\", cell %s of sheet \"%s\": %s has no field \"%s\"",
                                   {Band->Name(), CellName(Row, Col), FTemplate->Name(),
                                    DS ? Format("data set \"%s\"", {DS->Name()}) : String("the report's data set"),
                                    Name}));
    return Field;
  }

  // A name for the time of the build only, tried as Report, Report2, Report3 and so on. The
  // template sheet still holds the final name, which FinishWorkbook passes on.
  String UniqueSheetName() const {
    String Name = "Report";
    for (Integer N = 2; FBook->FindSheet(Name); ++N) Name = Format("Report%d", {N});
    return Name;
  }

  void CopySheetLayout() {
    FOut->SetDefaultRowHeight(FTemplate->DefaultRowHeight());
    FOut->SetBaseColumnWidth(FTemplate->BaseColumnWidth());
    for (Integer Col = 1; Col <= FTemplate->LastColumn(); ++Col) FOut->SetColumnWidth(Col, FTemplate->ColumnWidth(Col));
  }

  void WriteBands() {
    TDataSet* DS = FReport.DataSet();
    bool HasRecords = DS && DS->Active() && !DS->IsEmpty();
    TBookmark Mark;
    if (HasRecords) {
      // The walk moves the data set, so its place is noted here and restored after the summary
      // bands. Header bands are written after First and show values of the first record.
      Mark = DS->GetBookmark();
      DS->First();
    }
    WriteBandsOfType(btHeader);
    std::vector<Variant> GroupValues(FGroups.size());
    if (HasRecords) {
      // A record mostly brings a new text or more (a number of its own).
      FBook->ReserveTexts(DS->RecordCount());
      for (bool First = true; !DS->Eof(); DS->Next(), First = false) {
        // The first record opens every group, even if its value equals the empty variants the list
        // starts with.
        bool Changed = First;
        for (size_t G = 0; G < FGroups.size(); ++G) {
          Variant Value = FGroups[G].GroupField->Value();
          // Once a group changes, Changed stays set for the groups inside it. With region outside
          // and city inside, going from North, A to South, A writes both headers although the city
          // is the same; going from North, A to North, B writes only the city's. Null against a
          // value counts as a change whatever the comparison says.
          Changed = Changed || !(Value == GroupValues[G]) || VarIsNull(Value) != VarIsNull(GroupValues[G]);
          GroupValues[G] = std::move(Value);
          if (Changed) WriteBand(FGroups[G]);
        }
        WriteBandsOfType(btDetail);
        ++FRecords;
        // Counts the rows made but not yet handed over: with 700 rows made and 180 written, 520
        // wait and a batch goes out. The test comes after a whole record, so a batch may be larger
        // than the constant.
        if (FNextRow - 1 - FOut->WrittenRows() >= RowsPerWrite) WriteFinishedRows();
      }
      // The loop ends past the last record; stepping back onto it gives field marks in the summary
      // bands its values.
      DS->Last();
    }
    WriteBandsOfType(btSummary);
    if (HasRecords && DS->BookmarkValid(Mark)) DS->GotoBookmark(Mark);
  }

  // The rows written so far are done with: they go to the file, measured
  // first for the columns a handler fits once the sheet is complete.
  void WriteFinishedRows() {
    // Takes all rows not handed over yet. Column fits are noted before WriteRows, while the cells
    // are still there to be measured.
    Integer From = FOut->WrittenRows() + 1, To = FNextRow - 1;
    for (Integer Col : FReport.AutoFitColumns())
      NoteColumnFit(*FOut, Col, From, To, FReport.Application().Measurer());
    FWriter->WriteRows(*FOut, To);
  }

  void WriteBandsOfType(Integer Type) {
    for (const TBandPlan& Plan : FPlans)
      if (Plan.Band->BandType() == Type) WriteBand(Plan);
  }

  void WriteBand(const TBandPlan& Plan) {
    Integer Rows = Plan.Area.RowCount();
    // Tested before anything is copied. With a limit of 65536 and the next row 65535, a band of
    // two rows still fits and one of three raises.
    if (FNextRow + Rows - 1 > FRowLimit)
      throw EEXLReportError(Format("the report needs more than %d rows, the most a %s sheet holds",
                                   {FRowLimit, FRowLimitFormat}));
    // The copy brings layout and fixed texts, then the marked cells are overwritten, and the
    // format handler runs last so that it sees the final values. It is given both the output row
    // and the template row.
    FOut->CopyRows(*FTemplate, Plan.Area.Top, Plan.Area.Bottom, FNextRow);
    ExcelWorksheet Sheet = FReport.Application().Worksheet(*FOut);
    for (const TCellPlan& Cell : Plan.Cells) WriteCell(Sheet, Cell, FNextRow + Cell.RowOffset);
    if (FReport.OnFormatCell)
      for (Integer R = 0; R < Rows; ++R)
        for (Integer Col = Plan.Area.Left; Col <= Plan.Area.Right; ++Col)
          FReport.OnFormatCell(Sheet, Col, FNextRow + R, Plan.Area.Top + R);
    FNextRow += Rows;
  }

  void WriteCell(ExcelWorksheet& Sheet, const TCellPlan& Cell, Integer Row) {
    // A cell that is one mark and nothing else keeps the type of its value, so numbers and dates
    // stay such. As soon as other text or a second mark joins in, the cell becomes text.
    if (Cell.Pieces.size() == 1) {
      Sheet.Cells(Row, Cell.Col).SetValue(PieceValue(Cell.Pieces[0]));
      return;
    }
    String Text;
    for (const TPiece& Piece : Cell.Pieces)
      Text += Piece.Kind == TPiece::Literal ? Piece.Text : PieceValue(Piece).AsString();
    FOut->SetText(Row, Cell.Col, Text);
  }

  Variant PieceValue(const TPiece& Piece) {
    Variant Value;
    if (Piece.Kind == TPiece::DataField) {
      Value = Piece.Field->Value();
    } else {
      const TEXLDictField* Field = FReport.Dictionary().FieldByName(Piece.Text);
      // An unknown dictionary name is no error: it starts as an empty string, which the handler
      // may replace. The handler is asked for known names as well.
      Value = Field ? Field->Value() : String();
      if (FReport.OnGetFieldValue) FReport.OnGetFieldValue(&FReport, Piece.Text, Value);
    }
    // Returned by name, not through a conditional, which would copy it.
    if (VarIsNull(Value)) return Variant();
    return Value;
  }

  void FinishWorkbook() {
    // The handler runs while the template's sheets are still in the book, and is given the last
    // row filled and the number of records.
    if (FReport.OnAfterBuild)
      FReport.OnAfterBuild(&FReport, FReport.Application().Worksheet(*FOut), FNextRow - 1, FRecords);
    // The name is copied because the loop deletes the sheet it belongs to, and it is set only
    // afterwards, when no other sheet bears it. The loop spares the output sheet wherever it
    // stands.
    String Name = FTemplate->Name();
    while (FBook->SheetCount() > 1) FBook->DeleteSheet(&FBook->Sheet(0) == FOut ? 1 : 0);
    FOut->SetName(Name);
    FBook->SetActiveSheet(0);
  }

  TEXLReport& FReport;
  String FFileName;
  Integer FRowLimit;
  String FRowLimitFormat;
  std::unique_ptr<TWorkbook> FBook;
  // Declared after the workbook it refers to, so it is destroyed before it.
  std::unique_ptr<TWorkbookWriter> FWriter;
  TWorksheet* FTemplate = nullptr;
  TWorksheet* FOut = nullptr;
  std::vector<TBandPlan> FPlans;
  std::vector<TBandPlan> FGroups;
  // The first free row of the output sheet, from 1; the last row filled is one less.
  Integer FNextRow = 1;
  Integer FRecords = 0;
};

// Where Show("") puts the workbook it hands to the viewer.
String ViewFileName(const String& Extension) {
  // The process number keeps running programs apart, the counter the reports of one program, as in
  // report-4120-1.xls and report-4120-2.xls.
  static std::atomic<unsigned> Counter{0};
  auto Folder = std::filesystem::temp_directory_path() / "Kelvarin-workbooks";
  std::filesystem::create_directories(Folder);
  return (Folder / Format("report-%d-%d%s", {Integer(getpid()), Integer(++Counter), Extension})).string();
}

}  // namespace

// ------------------------------------------------------------- component

TEXLReport::TEXLReport(TComponent* AOwner)
    : TComponent(AOwner), FApplication(std::make_unique<ExcelApplication>()) {}

// Takes the report off the data set's notification list, so that the data set does not later
// notify a destroyed object.
TEXLReport::~TEXLReport() { SetDataSet(nullptr); }

void TEXLReport::SetTemplate(const String& Path) {
  FTemplate = Path;
  // A sheet name belongs to its template, so it must be set after the template, not before.
  FSheetName.clear();
}

void TEXLReport::SetDataSet(TDataSet* DataSet) {
  // The same data set again keeps its one registration.
  if (DataSet == FDataSet) return;
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = DataSet;
  if (FDataSet) FDataSet->FreeNotification(this);
}

void TEXLReport::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The data set is being destroyed, so the pointer is only dropped.
  if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

void TEXLReport::Build(const String& FileName) {
  // The target's extension alone picks the row limit, in any case of letters; the template's
  // format has no say.
  bool Xls = LowerCase(ExtractFileExt(FileName)) == ".xls";
  TReportBuilder(*this, FileName, Xls ? XlsRows : MaxRows, Xls ? ".xls" : ExtractFileExt(FileName)).Run();
}

void TEXLReport::Show(const String& FileName) {
  // Without a name the report goes to a temporary file with the template's extension, and only
  // then may the viewer open. A report with a name given is built but not shown.
  String Target = FileName.empty() ? ViewFileName(ExtractFileExt(FTemplate)) : FileName;
  Build(Target);
  if (FOptions.Contains(xoBeepWhenBuilt)) GetUIHost().Beep(MB_OK);
  if (FileName.empty() && FOptions.Contains(xoViewWorkbook)) GetUIHost().ViewWorkbook(Target, FTitle);
}
