/*
 * Keeps a workbook in memory as sheets of rows and cells, with texts, formulas and styles held by
 * the workbook and named in the cells by number. Reads go through Find and HeldRow, which leave
 * the sheet as it is; writes go through Materialize and MaterializeRow, which grow the vectors as
 * far as needed. A sheet can be written to a file while it is still being filled: ForgetRows drops
 * the rows already written, and from then on CheckHeld refuses access to them. Rows and columns
 * count from 1, while sheets, styles and the vectors count from 0.
 */
#include "exl/Workbook.h"

#include <algorithm>
#include <array>
#include <bit>

#include "exl/Formula.h"
#include "exl/WorkbookError.h"
#include "rtl/Strings.h"

namespace {

struct TErrorName {
  TCellError Error;
  const char* Text;
};
constexpr std::array<TErrorName, 7> ErrorNames = {{{TCellError::Null, "#NULL!"},
                                                   {TCellError::Div0, "#DIV/0!"},
                                                   {TCellError::Value, "#VALUE!"},
                                                   {TCellError::Ref, "#REF!"},
                                                   {TCellError::Name, "#NAME?"},
                                                   {TCellError::Num, "#NUM!"},
                                                   {TCellError::NA, "#N/A"}}};

// Row and column both start at 1 and may equal their maximum. Find and Materialize rely on this
// before they subtract 1 to index a vector.
void CheckCell(Integer Row, Integer Col) {
  if (Row < 1 || Row > MaxRows || Col < 1 || Col > MaxColumns)
    throw EWorkbookError("Cell (" + std::to_string(Row) + ", " + std::to_string(Col) +
                         ") lies outside the sheet");
}

void CheckRow(Integer Row) { CheckCell(Row, 1); }
void CheckColumn(Integer Col) { CheckCell(1, Col); }

void CheckArea(const TCellArea& Area) {
  CheckCell(Area.Top, Area.Left);
  CheckCell(Area.Bottom, Area.Right);
  if (Area.Top > Area.Bottom || Area.Left > Area.Right)
    throw EWorkbookError("Invalid cell area " + AreaName(Area));
}

void CheckSize(double Value, double Max, const char* What) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // as well.
  if (!(Value >= 0 && Value <= Max))
    throw EWorkbookError(String("Invalid ") + What + " " + FloatToStr(Value));
}

}  // namespace

String CellErrorText(TCellError Error) {
  for (const TErrorName& Name : ErrorNames)
    if (Name.Error == Error) return Name.Text;
  return "#N/A";
}

bool TryParseCellError(const String& Text, TCellError& Error) {
  for (const TErrorName& Name : ErrorNames)
    if (SameText(Text, Name.Text)) {
      Error = Name.Error;
      return true;
    }
  return false;
}

TCellValue TCellValue::OfText(String Text) {
  TCellValue V;
  V.Kind = TCellKind::Text;
  V.Text = std::move(Text);
  return V;
}

TCellValue TCellValue::OfNumber(double Number) {
  TCellValue V;
  V.Kind = TCellKind::Number;
  V.Number = Number;
  return V;
}

TCellValue TCellValue::OfBoolean(bool Boolean) {
  TCellValue V;
  V.Kind = TCellKind::Boolean;
  V.Boolean = Boolean;
  return V;
}

TCellValue TCellValue::OfError(TCellError Error) {
  TCellValue V;
  V.Kind = TCellKind::Error;
  V.Error = Error;
  return V;
}

// ---------------------------------------------------------------- TWorksheet

TWorksheet::TWorksheet(TWorkbook& Workbook, String Name)
    : FWorkbook(Workbook), FName(std::move(Name)) {}

// Passes itself as the sheet being renamed, so that its present name does not count as a clash.
void TWorksheet::SetName(const String& Name) {
  FWorkbook.CheckSheetName(Name, this);
  FName = Name;
}

void TWorksheet::CheckHeld(Integer Row) const {
  if (Row <= FWrittenRows)
    throw EWorkbookError("Row " + std::to_string(Row) + " of sheet \"" + FName +
                         "\" has been written to the file already");
}

// Returns null for a row past the end of FRows, and throws for one outside the sheet or already
// written. FRows[0] is the first row after the written ones: with 100 rows written, row 101 has
// index 0.
const TWorksheet::TRowData* TWorksheet::HeldRow(Integer Row) const {
  CheckRow(Row);
  CheckHeld(Row);
  size_t Index = static_cast<size_t>(Row - FWrittenRows - 1);
  return Index < FRows.size() ? &FRows[Index] : nullptr;
}

// Grows FRows through the asked row, so rows in between come into being empty. The reference holds
// only until FRows grows again or ForgetRows erases rows.
TWorksheet::TRowData& TWorksheet::MaterializeRow(Integer Row) {
  CheckRow(Row);
  CheckHeld(Row);
  size_t Index = static_cast<size_t>(Row - FWrittenRows - 1);
  if (FRows.size() <= Index) FRows.resize(Index + 1);
  return FRows[Index];
}

// Null means that the row or the cell was never made; callers read that as an empty cell with
// style 0. An address outside the sheet or in a written row throws instead.
const TCell* TWorksheet::Find(Integer Row, Integer Col) const {
  CheckCell(Row, Col);
  const TRowData* Data = HeldRow(Row);
  if (!Data) return nullptr;
  return static_cast<size_t>(Col) <= Data->Cells.size() ? &Data->Cells[Col - 1] : nullptr;
}

// Makes the row and its cells up to Col when they are missing. Use the reference at once, since a
// later call that lengthens this row or FRows can move the cell.
TCell& TWorksheet::Materialize(Integer Row, Integer Col) {
  CheckCell(Row, Col);
  std::vector<TCell>& Cells = MaterializeRow(Row).Cells;
  if (Cells.size() < static_cast<size_t>(Col)) Cells.resize(Col);
  return Cells[Col - 1];
}

TCellKind TWorksheet::Kind(Integer Row, Integer Col) const {
  const TCell* Cell = Find(Row, Col);
  return Cell ? Cell->Kind() : TCellKind::Empty;
}

// Text and formula cells hold just a number, which is looked up in the workbook here. For a
// formula the stored result is returned; its text comes from Formula.
TCellValue TWorksheet::Value(Integer Row, Integer Col) const {
  const TCell* Cell = Find(Row, Col);
  if (!Cell) return TCellValue();
  switch (Cell->Kind()) {
    case TCellKind::Empty: return TCellValue();
    case TCellKind::Text: return TCellValue::OfText(FWorkbook.CellText(Cell->TextId()));
    case TCellKind::Number: return TCellValue::OfNumber(Cell->Number());
    case TCellKind::Boolean: return TCellValue::OfBoolean(Cell->Boolean());
    case TCellKind::Error: return TCellValue::OfError(Cell->Error());
    case TCellKind::Formula: return FWorkbook.CellFormula(Cell->FormulaId()).Cached;
  }
  return TCellValue();
}

String TWorksheet::Formula(Integer Row, Integer Col) const {
  const TCell* Cell = Find(Row, Col);
  if (!Cell || Cell->Kind() != TCellKind::Formula) return String();
  return FWorkbook.CellFormula(Cell->FormulaId()).Text;
}

void TWorksheet::StoreValue(TCell& Cell, const TCellValue& Value) {
  Cell.SetKind(Value.Kind);
  Cell.SetWord(0);
  switch (Value.Kind) {
    case TCellKind::Text: Cell.SetWord(FWorkbook.InternText(Value.Text)); break;
    case TCellKind::Number: Cell.SetNumber(Value.Number); break;
    case TCellKind::Boolean: Cell.SetWord(Value.Boolean); break;
    case TCellKind::Error: Cell.SetWord(static_cast<std::uint32_t>(Value.Error)); break;
    case TCellKind::Empty: break;
    case TCellKind::Formula: throw EWorkbookError("A formula result cannot be a formula");
  }
}

void TWorksheet::SetValue(Integer Row, Integer Col, const TCellValue& Value) {
  // Clearing instead of storing an empty value keeps SetValue from making cells that were never
  // there.
  if (Value.Kind == TCellKind::Empty) {
    ClearContents(Row, Col);
    return;
  }
  StoreValue(Materialize(Row, Col), Value);
}

void TWorksheet::SetText(Integer Row, Integer Col, std::string_view Text) {
  TCell& Cell = Materialize(Row, Col);
  Cell.SetKind(TCellKind::Text);
  Cell.SetWord(FWorkbook.InternText(Text));
}

void TWorksheet::SetNumber(Integer Row, Integer Col, double Number) {
  SetValue(Row, Col, TCellValue::OfNumber(Number));
}

void TWorksheet::SetBoolean(Integer Row, Integer Col, bool Boolean) {
  SetValue(Row, Col, TCellValue::OfBoolean(Boolean));
}

void TWorksheet::SetFormula(Integer Row, Integer Col, const String& Formula,
                            const TCellValue& Cached) {
  // Checked before Materialize so that a refused call changes nothing in the sheet. Value relies
  // on this rule, as it hands out the cached result as the cell's value.
  if (Cached.Kind == TCellKind::Formula) throw EWorkbookError("A formula result cannot be a formula");
  TCell& Cell = Materialize(Row, Col);
  Cell.SetKind(TCellKind::Formula);
  Cell.SetWord(FWorkbook.AddFormula({Formula, Cached}));
}

void TWorksheet::ClearContents(Integer Row, Integer Col) {
  // Find both checks the address and shows whether there is anything to clear, so clearing blank
  // parts of a sheet makes no cells.
  if (!Find(Row, Col)) return;
  TCell& Cell = Materialize(Row, Col);
  Cell.SetKind(TCellKind::Empty);
  Cell.SetWord(0);
}

Integer TWorksheet::StyleIndex(Integer Row, Integer Col) const {
  const TCell* Cell = Find(Row, Col);
  return Cell ? Cell->Style() : 0;
}

void TWorksheet::SetStyleIndex(Integer Row, Integer Col, Integer Style) {
  FWorkbook.Style(Style);  // checks the index
  // A cell that does not exist already counts as style 0, so nothing need be made for it.
  if (Style == 0 && !Find(Row, Col)) return;
  Materialize(Row, Col).SetStyle(static_cast<std::uint32_t>(Style));
}

const TCellStyle& TWorksheet::Style(Integer Row, Integer Col) const {
  return FWorkbook.Style(StyleIndex(Row, Col));
}

void TWorksheet::SetStyle(Integer Row, Integer Col, const TCellStyle& Style) {
  SetStyleIndex(Row, Col, FWorkbook.AddStyle(Style));
}

void TWorksheet::SetDefaultRowHeight(double Points) {
  CheckSize(Points, 409.5, "row height");
  FDefaultRowHeight = Points;
}

void TWorksheet::SetBaseColumnWidth(Integer Characters) {
  CheckSize(Characters, 255, "column width");
  FBaseColumnWidth = Characters;
}

std::optional<double> TWorksheet::RowHeight(Integer Row) const {
  const TRowData* Data = HeldRow(Row);
  return Data ? Data->Height : std::nullopt;
}

void TWorksheet::SetRowHeight(Integer Row, std::optional<double> Points) {
  if (Points) CheckSize(*Points, 409.5, "row height");
  if (!Points && !HeldRow(Row)) return;
  MaterializeRow(Row).Height = Points;
}

std::optional<double> TWorksheet::ColumnWidth(Integer Col) const {
  CheckColumn(Col);
  return static_cast<size_t>(Col) <= FColumnWidths.size() ? FColumnWidths[Col - 1] : std::nullopt;
}

void TWorksheet::SetColumnWidth(Integer Col, std::optional<double> Width) {
  CheckColumn(Col);
  if (Width) CheckSize(*Width, 255, "column width");
  // Without this, taking away a width that was never set would lengthen the vector for nothing.
  if (!Width && static_cast<size_t>(Col) > FColumnWidths.size()) return;
  if (FColumnWidths.size() < static_cast<size_t>(Col)) FColumnWidths.resize(Col);
  FColumnWidths[Col - 1] = Width;
}

std::vector<TCellArea> TWorksheet::MergedAreas() const {
  std::vector<TCellArea> Areas;
  Areas.reserve(FMerges.size());
  for (const auto& [Key, Area] : FMerges) Areas.push_back(Area);
  return Areas;
}

// Gives the range of merged areas that start where they could reach Area; callers still have to
// test each with Intersects. A merged area can start above the asked one by at most FTallestMerge
// - 1 rows: with a tallest of 3 and Area starting at row 10, one over rows 8 to 10 reaches it and
// one from row 7 cannot, so the range begins at row 8. Column 0 sorts before each real column.
std::pair<TWorksheet::TMerges::const_iterator, TWorksheet::TMerges::const_iterator> TWorksheet::MergeCandidates(
    const TCellArea& Area) const {
  const std::pair From{Area.Top - FTallestMerge + 1, 0}, Through{Area.Bottom, Area.Right};
  // Rows are mostly written at the end of the sheet, where a few steps back
  // from the last merged area find the candidates without a search.
  auto First = FMerges.end(), Last = First;
  // Walks back at most eight areas. First moves to the earliest candidate seen, and Last follows
  // it while the areas still start after Area's bottom right corner, which keeps them out of the
  // half-open range.
  for (Integer Steps = 0; Steps < 8; ++Steps) {
    if (First == FMerges.begin()) return {First, Last};
    auto Before = std::prev(First);
    if (Before->first < From) return {First, Last};
    First = Before;
    if (Before->first > Through) Last = Before;
  }
  return {FMerges.lower_bound(From), FMerges.upper_bound(Through)};
}

std::vector<TCellArea> TWorksheet::MergesIntersecting(const TCellArea& Area) const {
  std::vector<TCellArea> Found;
  for (auto [It, To] = MergeCandidates(Area); It != To; ++It)
    if (It->second.Intersects(Area)) Found.push_back(It->second);
  return Found;
}

// The caller must have made sure that no area overlaps this one: an equal key would leave the map
// as it is while the counts below still rise.
void TWorksheet::AddMerge(const TCellArea& Area) {
  // Areas are mostly added below the others, where a hint at the end
  // places them without a search of the tree.
  FMerges.emplace_hint(FMerges.end(), std::make_pair(Area.Top, Area.Left), Area);
  // EraseMerge does not lower this again; too large a value only widens the search in
  // MergeCandidates.
  FTallestMerge = std::max(FTallestMerge, Area.RowCount());
  // Each map counts how many areas end on a line, so that LastRow and LastColumn can read the
  // furthest one from the last key. Two areas ending in row 5 give it a count of 2, and the entry
  // stays until both are gone.
  for (auto [Ends, Line] : {std::pair{&FMergeBottoms, Area.Bottom}, {&FMergeRights, Area.Right}}) {
    if (!Ends->empty() && Ends->rbegin()->first == Line) ++Ends->rbegin()->second;
    else ++Ends->try_emplace(Ends->end(), Line, 0)->second;
  }
}

void TWorksheet::EraseMerge(const TCellArea& Area) {
  FMerges.erase({Area.Top, Area.Left});
  // The area must be one that AddMerge put in, or its lines would not be found here.
  for (auto [Ends, Line] : {std::pair{&FMergeBottoms, Area.Bottom}, {&FMergeRights, Area.Right}})
    if (auto It = Ends->find(Line); --It->second == 0) Ends->erase(It);
}

void TWorksheet::Merge(const TCellArea& Area) {
  CheckArea(Area);
  // The top row decides, since a merged area that begins in held rows lies wholly in them.
  CheckHeld(Area.Top);
  // A single cell is no merge and is passed over without an error, even inside a merged area.
  if (Area.RowCount() == 1 && Area.ColumnCount() == 1) return;
  std::vector<TCellArea> Overlapping = MergesIntersecting(Area);
  if (!Overlapping.empty())
    throw EWorkbookError("Cannot merge " + AreaName(Area) + ": it overlaps the merged area " +
                         AreaName(Overlapping.front()));
  AddMerge(Area);
}

void TWorksheet::RemoveMergesIntersecting(const TCellArea& Area) {
  std::vector<TCellArea> Found = MergesIntersecting(Area);
  // All are checked before the first is erased, so a refusal leaves the merged areas whole. Found
  // is a list of copies, because erasing while walking the map would invalidate the iterators.
  for (const TCellArea& Merged : Found) CheckHeld(Merged.Top);
  for (const TCellArea& Merged : Found) EraseMerge(Merged);
}

void TWorksheet::Unmerge(const TCellArea& Area) {
  CheckArea(Area);
  RemoveMergesIntersecting(Area);
}

std::optional<TCellArea> TWorksheet::MergedAreaAt(Integer Row, Integer Col) const {
  CheckCell(Row, Col);
  // Asked for every cell a row fit looks at: no list is made of what is found.
  TCellArea Cell = TCellArea::Cell(Row, Col);
  for (auto [It, To] = MergeCandidates(Cell); It != To; ++It)
    if (It->second.Intersects(Cell)) return It->second;
  return std::nullopt;
}

void TWorksheet::SetSelection(const TCellArea& Area) {
  CheckArea(Area);
  FSelection = Area;
}

// A row counts when it has a height or a cell that is not blank, so empty rows made at the end do
// not show. FWrittenLastRow stands in for rows no longer held, and a merged area can reach lower
// than either.
Integer TWorksheet::LastRow() const {
  Integer Last = FWrittenLastRow;
  for (size_t I = FRows.size(); I > 0; --I) {
    const TRowData& Row = FRows[I - 1];
    if (Row.Height || std::any_of(Row.Cells.begin(), Row.Cells.end(),
                                  [](const TCell& C) { return !C.IsBlank(); })) {
      Last = FWrittenRows + static_cast<Integer>(I);
      break;
    }
  }
  return FMergeBottoms.empty() ? Last : std::max(Last, FMergeBottoms.rbegin()->first);
}

Integer TWorksheet::LastColumn() const {
  Integer Last = FWrittenLastColumn;
  // Looks only to the right of the furthest column found so far, where a new maximum could be; the
  // loop over the rows does the same.
  for (size_t I = FColumnWidths.size(); I > static_cast<size_t>(Last); --I)
    if (FColumnWidths[I - 1]) {
      Last = static_cast<Integer>(I);
      break;
    }
  for (const TRowData& Row : FRows)
    for (size_t I = Row.Cells.size(); I > static_cast<size_t>(Last); --I)
      if (!Row.Cells[I - 1].IsBlank()) {
        Last = static_cast<Integer>(I);
        break;
      }
  return FMergeRights.empty() ? Last : std::max(Last, FMergeRights.rbegin()->first);
}

std::span<const TCell> TWorksheet::RowCells(Integer Row) const {
  const TRowData* Data = HeldRow(Row);
  if (!Data) return {};
  return Data->Cells;
}

std::optional<double> TWorksheet::WrittenTextWidth(Integer Col) const {
  CheckColumn(Col);
  if (static_cast<size_t>(Col) > FWrittenTextWidths.size() || FWrittenTextWidths[Col - 1] < 0) return std::nullopt;
  return FWrittenTextWidths[Col - 1];
}

// Keeps the widest text of the column; -1 marks columns for which nothing was noted, which
// WrittenTextWidth reports as no value.
void TWorksheet::NoteWrittenTextWidth(Integer Col, double Pixels) {
  CheckColumn(Col);
  if (FWrittenTextWidths.size() < static_cast<size_t>(Col)) FWrittenTextWidths.resize(Col, -1);
  FWrittenTextWidths[Col - 1] = std::max(FWrittenTextWidths[Col - 1], Pixels);
}

// Before the rows go, their last used row and column are kept for LastRow and LastColumn. Through
// may lie past the rows in memory: with 100 written, 30 held and Through at 150, Count is 30 and
// FWrittenRows still becomes 150.
void TWorksheet::ForgetRows(Integer Through) {
  Integer Count = std::min<Integer>(Through - FWrittenRows, static_cast<Integer>(FRows.size()));
  for (Integer I = 0; I < Count; ++I) {
    const TRowData& Row = FRows[I];
    bool HasCells = false;
    for (size_t Col = Row.Cells.size(); Col > 0; --Col)
      if (!Row.Cells[Col - 1].IsBlank()) {
        FWrittenLastColumn = std::max(FWrittenLastColumn, static_cast<Integer>(Col));
        HasCells = true;
        break;
      }
    if (HasCells || Row.Height) FWrittenLastRow = FWrittenRows + I + 1;
  }
  // Count is negative when Through lies before the written rows; nothing is erased then, and
  // FWrittenRows keeps its value.
  FRows.erase(FRows.begin(), FRows.begin() + std::max<Integer>(Count, 0));
  FWrittenRows = std::max(FWrittenRows, Through);
}

// Copies cells, heights and merged areas, replacing what the destination rows held. Styles and
// texts need only their numbers copied, which hold within one workbook; that is why a sheet of
// another one is refused.
void TWorksheet::CopyRows(const TWorksheet& Source, Integer FirstRow, Integer LastRow,
                          Integer DestRow) {
  if (&Source.FWorkbook != &FWorkbook)
    throw EWorkbookError("Rows can only be copied between sheets of one workbook");
  CheckRow(FirstRow);
  CheckRow(LastRow);
  if (LastRow < FirstRow) throw EWorkbookError("Invalid row range to copy");
  Integer Count = LastRow - FirstRow + 1;
  CheckRow(DestRow);
  CheckRow(DestRow + Count - 1);
  Integer Offset = DestRow - FirstRow;

  // Taken first: the source and the destination may overlap.
  std::vector<TRowData> Rows(Count);
  for (Integer I = 0; I < Count; ++I)
    if (const TRowData* Row = Source.HeldRow(FirstRow + I)) Rows[I] = *Row;
  std::vector<TCellArea> Merges = Source.MergesIntersecting({FirstRow, 1, LastRow, MaxColumns});
  // An area reaching outside the copied rows cannot be copied whole, so it is left behind.
  std::erase_if(Merges, [&](const TCellArea& Area) { return Area.Top < FirstRow || Area.Bottom > LastRow; });

  // Each copied formula gets an entry of its own, with its text shifted by Offset rows, while the
  // source cells keep theirs. Copying row 2 to row 5 gives an Offset of 3.
  for (TRowData& Row : Rows)
    for (TCell& Cell : Row.Cells)
      if (Cell.Kind() == TCellKind::Formula) {
        TFormulaCell Formula = FWorkbook.CellFormula(Cell.FormulaId());
        Formula.Text = ShiftFormula(Formula.Text, Offset, 0);
        Cell.SetWord(FWorkbook.AddFormula(std::move(Formula)));
      }

  CheckHeld(DestRow);
  // This can throw for an area whose top row is already written, so it comes before the
  // destination rows change.
  RemoveMergesIntersecting({DestRow, 1, DestRow + Count - 1, MaxColumns});
  // Making the last row makes all rows before it, so that the move below has room for Count rows.
  MaterializeRow(DestRow + Count - 1);
  std::move(Rows.begin(), Rows.end(), FRows.begin() + (DestRow - FWrittenRows - 1));
  for (TCellArea Area : Merges) {
    Area.Top += Offset;
    Area.Bottom += Offset;
    AddMerge(Area);
  }
}

// ----------------------------------------------------------------- TWorkbook

TWorkbook::TWorkbook() { AddStyle(TCellStyle()); }

TWorkbook::~TWorkbook() = default;

TWorksheet& TWorkbook::Sheet(Integer Index) const {
  if (Index < 0 || Index >= SheetCount())
    throw EWorkbookError("Sheet index out of bounds (" + std::to_string(Index) + ")");
  return *FSheets[Index];
}

TWorksheet* TWorkbook::FindSheet(const String& Name) const {
  for (const auto& Sheet : FSheets)
    if (AnsiSameText(Sheet->Name(), Name)) return Sheet.get();
  return nullptr;
}

Integer TWorkbook::IndexOf(const TWorksheet& Sheet) const {
  for (Integer I = 0; I < SheetCount(); ++I)
    if (FSheets[I].get() == &Sheet) return I;
  return -1;
}

// Renamed is the sheet that may already bear the name, or null for a new sheet. Refuse throws, so
// each test may rely on those before it: Name.front() is reached only when the name is not empty.
void TWorkbook::CheckSheetName(const String& Name, const TWorksheet* Renamed) const {
  auto Refuse = [&](const String& Why) {
    throw EWorkbookError("Invalid sheet name \"" + Name + "\": " + Why);
  };
  Integer Chars = Length(Name);
  if (Chars == 0) Refuse("it is empty");
  if (Chars > 31) Refuse("it is longer than 31 characters");
  if (Name.find_first_of(":\\/?*[]") != String::npos) Refuse("it holds one of : \\ / ? * [ ]");
  // The cast matters where char is signed: bytes of UTF-8 letters, 0x80 and up, would be negative
  // and count as control characters.
  if (std::any_of(Name.begin(), Name.end(), [](char C) { return static_cast<unsigned char>(C) < 32; }))
    Refuse("it holds control characters");
  if (Name.front() == '\'' || Name.back() == '\'') Refuse("it begins or ends with an apostrophe");
  TWorksheet* Same = FindSheet(Name);
  if (Same && Same != Renamed) Refuse("another sheet has that name");
}

TWorksheet& TWorkbook::AddSheet(const String& Name) { return InsertSheet(SheetCount(), Name); }

TWorksheet& TWorkbook::InsertSheet(Integer Index, const String& Name) {
  if (Index < 0 || Index > SheetCount())
    throw EWorkbookError("Sheet index out of bounds (" + std::to_string(Index) + ")");
  CheckSheetName(Name, nullptr);
  FSheets.insert(FSheets.begin() + Index, std::unique_ptr<TWorksheet>(new TWorksheet(*this, Name)));
  // Keeps the same sheet active when one goes in at or before it. The very first sheet is left
  // out, as none was active before it and its index must stay 0.
  if (SheetCount() > 1 && Index <= FActiveSheet) ++FActiveSheet;
  return *FSheets[Index];
}

void TWorkbook::DeleteSheet(Integer Index) {
  if (Sheet(Index).WrittenRows() > 0)
    throw EWorkbookError("Sheet \"" + Sheet(Index).Name() + "\" is being written to a file");
  FSheets.erase(FSheets.begin() + Index);
  // When an earlier sheet goes, the active one moves down by one; if the active sheet was the
  // last, the one before it takes over. The lower bound of 0 covers deleting the only sheet.
  if (FActiveSheet > Index || FActiveSheet >= SheetCount()) FActiveSheet = std::max(0, FActiveSheet - 1);
}

void TWorkbook::MoveSheet(Integer From, Integer To) {
  Sheet(From);
  Sheet(To);
  // The active sheet is remembered by address, as its index can change with the move. To is the
  // place the moved sheet has in the finished list.
  TWorksheet* Active = FSheets[FActiveSheet].get();
  auto Moved = std::move(FSheets[From]);
  FSheets.erase(FSheets.begin() + From);
  FSheets.insert(FSheets.begin() + To, std::move(Moved));
  FActiveSheet = IndexOf(*Active);
}

void TWorkbook::SetActiveSheet(Integer Index) {
  Sheet(Index);
  FActiveSheet = Index;
}

const TCellStyle& TWorkbook::Style(Integer Index) const {
  if (Index < 0 || Index >= StyleCount())
    throw EWorkbookError("Style index out of bounds (" + std::to_string(Index) + ")");
  return FStyles[Index];
}

size_t TWorkbook::TStyleHash::operator()(const TCellStyle& Style) const {
  size_t Hash = std::hash<std::string_view>()(Style.NumberFormat);
  auto Mix = [&Hash](std::uint64_t Part) { Hash = (Hash ^ Part) * 0x100000001B3; };
  // An automatic colour is one no RGB value can be.
  auto ColorOf = [](const std::optional<TRgb>& Color) { return Color ? std::uint64_t{*Color} : 1u << 24; };
  const TCellFont& Font = Style.Font;
  Mix(std::hash<std::string_view>()(Font.Name));
  Mix(std::bit_cast<std::uint64_t>(Font.Size + 0.0));  // -0 and 0 are one size
  Mix(ColorOf(Font.Color) << 32 | ColorOf(Style.Fill));
  Mix(std::uint64_t{Font.Bold} | std::uint64_t{Font.Italic} << 1 | std::uint64_t{Style.WrapText} << 2 |
      static_cast<std::uint64_t>(Font.Underline) << 3 | static_cast<std::uint64_t>(Style.HorizontalAlignment) << 5 |
      static_cast<std::uint64_t>(Style.VerticalAlignment) << 8);
  for (const TBorderEdge& Edge : {Style.Borders.Left, Style.Borders.Right, Style.Borders.Top, Style.Borders.Bottom})
    Mix(static_cast<std::uint64_t>(Edge.Line) << 32 | ColorOf(Edge.Color));
  return Hash;
}

// An equal style gets the index it already has. The emplace has to come before push_back, while
// StyleCount() is still the index of the new style.
Integer TWorkbook::AddStyle(const TCellStyle& Style) {
  auto Found = FStyleIndex.find(Style);
  if (Found != FStyleIndex.end()) return Found->second;
  if (StyleCount() == MaxStyleCount) throw EWorkbookError("The workbook holds too many cell styles");
  FStyleIndex.emplace(Style, StyleCount());
  FStyles.push_back(Style);
  return StyleCount() - 1;
}

// Cells with style 0 take on the new look, as they name it by index. The old style leaves the
// lookup only if it stands there for 0, since an equal one may be registered under another index.
void TWorkbook::SetDefaultStyle(const TCellStyle& Style) {
  auto Old = FStyleIndex.find(FStyles.front());
  if (Old != FStyleIndex.end() && Old->second == 0) FStyleIndex.erase(Old);
  FStyles.front() = Style;
  // Does nothing if the new style has an index already; AddStyle then goes on giving that one.
  FStyleIndex.emplace(Style, 0);
}

std::uint32_t TWorkbook::InternText(std::string_view Text) { return FTexts.Intern(Text); }

// The id is the position in FFormulas; entries are appended, so ids given out earlier stay right.
std::uint32_t TWorkbook::AddFormula(TFormulaCell Formula) {
  FFormulas.push_back(std::move(Formula));
  return static_cast<std::uint32_t>(FFormulas.size() - 1);
}
