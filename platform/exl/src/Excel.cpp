/*
 * Offers worksheets through range and font objects in the manner of Excel's own object model. The
 * objects are light handles that point to a sheet and an application, both of which must outlive
 * them. Reading a property answers for the top left cell of the range, while writing reaches the
 * cells ForEachCell visits. Cells refer to styles by index, so a change of format goes through
 * EditStyles, which finds or adds the changed style and gives the cell its index.
 */
#include "exl/Excel.h"

#include <cmath>
#include <unordered_map>

#include "exl/AutoFit.h"
#include "exl/NumberFormat.h"
#include "exl/SheetGeometry.h"
#include "exl/WorkbookError.h"

namespace {

constexpr const char* DateFormat = "dd.mm.yyyy";
constexpr const char* DateTimeFormat = "dd.mm.yyyy h:mm";

// The style Old with the field Of gives set to To. Setting what a style has
// already, as a row fit does for its scratch cell, copies no style and
// searches none.
template <class Field, class TValue>
Integer StyleWith(TWorkbook& Book, Integer Old, Field Of, const TValue& To) {
  if (Of(Book.Style(Old)) == To) return Old;
  // Other cells may use the old style, so a copy is changed and the original stays as it is.
  TCellStyle Style = Book.Style(Old);
  Of(Style) = To;
  return Book.AddStyle(Style);
}

// The ExcelRange constructor checks this for each range, so the methods can take a non-empty area
// within the sheet for granted.
bool InSheet(const TCellArea& Area) {
  return Area.Top >= 1 && Area.Left >= 1 && Area.Bottom <= MaxRows && Area.Right <= MaxColumns &&
         Area.Top <= Area.Bottom && Area.Left <= Area.Right;
}

}  // namespace

// ---------------------------------------------------------- ExcelApplication

ExcelApplication::ExcelApplication(std::unique_ptr<TTextMeasurer> Measurer)
    : FMeasurer(std::move(Measurer)) {}

ExcelApplication::~ExcelApplication() = default;

ExcelWorksheet ExcelApplication::Worksheet(TWorksheet& Sheet) { return ExcelWorksheet(*this, Sheet); }

TTextMeasurer& ExcelApplication::Measurer() {
  // Loading the font configuration takes a while; only fitting needs it.
  if (!FMeasurer) FMeasurer = std::make_unique<TFontFileMeasurer>();
  return *FMeasurer;
}

Integer ExcelApplication::DigitWidth(const TWorkbook& Book) {
  // The width depends on the workbook's default font, so it is measured again only when that font
  // differs from the last one measured. Two workbooks with the same default font share the result.
  if (FDigitFont != Book.DefaultFont()) {
    FDigitWidth = DigitWidthOf(Book, Measurer());
    FDigitFont = Book.DefaultFont();
  }
  return FDigitWidth;
}

// ------------------------------------------------------------ ExcelWorksheet

ExcelRange ExcelWorksheet::Range(const String& Address) const {
  return ExcelRange(*FApplication, *FSheet, ParseArea(Address));
}

ExcelRange ExcelWorksheet::Cells(Integer Row, Integer Col) const {
  return ExcelRange(*FApplication, *FSheet, TCellArea::Cell(Row, Col));
}

// ---------------------------------------------------------------- ExcelRange

ExcelRange::ExcelRange(ExcelApplication& Application, TWorksheet& Sheet, const TCellArea& Area,
                       TItems Items)
    : FApplication(&Application), FSheet(&Sheet), FArea(Area), FItems(Items) {
  if (!InSheet(Area))
    throw EWorkbookError("The range (" + std::to_string(Area.Top) + ", " + std::to_string(Area.Left) +
                         ") - (" + std::to_string(Area.Bottom) + ", " + std::to_string(Area.Right) +
                         ") lies outside the sheet");
}

ExcelRange ExcelRange::MergeArea() const {
  // Only the top left cell is looked up. When it is not merged, the range itself comes back, even
  // if it has several cells.
  std::optional<TCellArea> Merged = FSheet->MergedAreaAt(FArea.Top, FArea.Left);
  return ExcelRange(*FApplication, *FSheet, Merged ? *Merged : FArea);
}

// The area stays the same; what changes is the unit that Count and Item(Index) work in. B2:D5
// counts 12 cells, 3 columns or 4 rows.
ExcelRange ExcelRange::Columns() const { return ExcelRange(*FApplication, *FSheet, FArea, TItems::Columns); }

ExcelRange ExcelRange::Rows() const { return ExcelRange(*FApplication, *FSheet, FArea, TItems::Rows); }

ExcelRange ExcelRange::EntireRow() const {
  return ExcelRange(*FApplication, *FSheet, {FArea.Top, 1, FArea.Bottom, MaxColumns});
}

ExcelRange ExcelRange::EntireColumn() const {
  return ExcelRange(*FApplication, *FSheet, {1, FArea.Left, MaxRows, FArea.Right});
}

Integer ExcelRange::Count() const {
  switch (FItems) {
    case TItems::Columns: return FArea.ColumnCount();
    case TItems::Rows: return FArea.RowCount();
    case TItems::Cells: break;
  }
  // Multiplied in 64 bits: 1,000,000 rows by 3,000 columns make 3,000,000,000 cells, more than an
  // Integer holds, and raise an error instead of wrapping round.
  Int64 Cells = static_cast<Int64>(FArea.RowCount()) * FArea.ColumnCount();
  if (Cells > INT32_MAX) throw EWorkbookError("The range " + Address() + " has too many cells to count");
  return static_cast<Integer>(Cells);
}

ExcelRange ExcelRange::Item(Integer Row, Integer Col) const {
  // Row and Col count from 1 at the top left cell and may lead out of the range, though not out of
  // the sheet: Item(3, 1) of B2:C3 is B4.
  return ExcelRange(*FApplication, *FSheet, TCellArea::Cell(FArea.Top + Row - 1, FArea.Left + Col - 1));
}

ExcelRange ExcelRange::Item(Integer Index) const {
  if (Index < 1) throw EWorkbookError("Invalid item index " + std::to_string(Index));
  switch (FItems) {
    case TItems::Columns: {
      Integer Col = FArea.Left + Index - 1;
      return ExcelRange(*FApplication, *FSheet, {FArea.Top, Col, FArea.Bottom, Col});
    }
    case TItems::Rows: {
      Integer Row = FArea.Top + Index - 1;
      return ExcelRange(*FApplication, *FSheet, {Row, FArea.Left, Row, FArea.Right});
    }
    case TItems::Cells: break;
  }
  // Cells are numbered row by row. In B2:D5, three columns wide, Item(5) gives row 4 / 3 + 1 = 2
  // and column 4 % 3 + 1 = 2, which is C3.
  Integer Columns = FArea.ColumnCount();
  return Item((Index - 1) / Columns + 1, (Index - 1) % Columns + 1);
}

Integer ExcelRange::DigitWidth() const { return FApplication->DigitWidth(FSheet->Workbook()); }

double ExcelRange::ColumnWidth() const {
  Integer Digit = DigitWidth();
  // The sheet keeps widths in another measure than the one shown to callers; both directions
  // convert with the digit width of the default font.
  return ShownColumnWidth(EffectiveColumnWidth(*FSheet, FArea.Left, Digit), Digit);
}

void ExcelRange::SetColumnWidth(double Characters) {
  // Written as a negated test so that NaN, which fails each comparison, is refused too. Row
  // heights and font sizes are checked the same way.
  if (!(Characters >= 0 && Characters <= 255))
    throw EWorkbookError("Invalid column width " + std::to_string(Characters));
  double Stored = StoredColumnWidth(Characters, DigitWidth());
  for (Integer Col = FArea.Left; Col <= FArea.Right; ++Col) FSheet->SetColumnWidth(Col, Stored);
}

double ExcelRange::RowHeight() const { return EffectiveRowHeight(*FSheet, FArea.Top); }

void ExcelRange::SetRowHeight(double Points) {
  if (!(Points >= 0 && Points <= 409.5)) throw EWorkbookError("Invalid row height " + std::to_string(Points));
  if (FArea.IsWholeColumns()) {
    // Every row of the sheet: that is the default height.
    FSheet->SetDefaultRowHeight(Points);
    // Heights of their own would override the new default, so the rows in use lose theirs.
    for (Integer Row = 1, Last = FSheet->LastRow(); Row <= Last; ++Row) FSheet->SetRowHeight(Row, std::nullopt);
    return;
  }
  for (Integer Row = FArea.Top; Row <= FArea.Bottom; ++Row) FSheet->SetRowHeight(Row, Points);
}

// Whole rows and columns are visited only as far as the sheet has rows and cells, which keeps an
// edit of a full column from running over every row there is. Other ranges are visited in full,
// cells not yet in use included.
template <class Visit>
void ExcelRange::ForEachCell(Visit Action) const {
  if (FArea.IsWholeRows() || FArea.IsWholeColumns()) {
    Integer Bottom = std::min(FArea.Bottom, FSheet->LastRow());
    for (Integer Row = FArea.Top; Row <= Bottom; ++Row) {
      // Rows differ in length, so the right edge is worked out for each one.
      Integer Right = std::min(FArea.Right, static_cast<Integer>(FSheet->RowCells(Row).size()));
      for (Integer Col = FArea.Left; Col <= Right; ++Col) Action(Row, Col);
    }
    return;
  }
  for (Integer Row = FArea.Top; Row <= FArea.Bottom; ++Row)
    for (Integer Col = FArea.Left; Col <= FArea.Right; ++Col) Action(Row, Col);
}

// StyleFor takes a style index and answers the one to use instead. It must depend on that index
// alone, because it runs once for each distinct style: 1,000 cells in 3 styles take 3 calls.
template <class Restyle>
void ExcelRange::EditStyles(Restyle StyleFor) const {
  // A single cell, the common case, needs no table of the styles edited.
  if (FArea == TCellArea::Cell(FArea.Top, FArea.Left)) {
    Integer Old = FSheet->StyleIndex(FArea.Top, FArea.Left);
    if (Integer New = StyleFor(Old); New != Old) FSheet->SetStyleIndex(FArea.Top, FArea.Left, New);
    return;
  }
  std::unordered_map<Integer, Integer> EditedOf;  // old style -> new style
  ForEachCell([&](Integer Row, Integer Col) {
    Integer Old = FSheet->StyleIndex(Row, Col);
    // The 0 only holds the place until StyleFor has answered; a style met before reuses its entry.
    auto [It, Added] = EditedOf.try_emplace(Old, 0);
    if (Added) It->second = StyleFor(Old);
    if (It->second != Old) FSheet->SetStyleIndex(Row, Col, It->second);
  });
}

// Of picks the field from a style. StyleWith calls it on a constant style to compare and on a copy
// to assign, which is why the callers pass generic lambdas that return auto&.
template <class Field, class TValue>
void ExcelRange::SetStyleField(Field Of, const TValue& To) const {
  EditStyles([&](Integer Old) { return StyleWith(FSheet->Workbook(), Old, Of, To); });
}

bool ExcelRange::WrapText() const { return FSheet->Style(FArea.Top, FArea.Left).WrapText; }

void ExcelRange::SetWrapText(bool Value) {
  SetStyleField([](auto& Style) -> auto& { return Style.WrapText; }, Value);
}

ExcelFont ExcelRange::Font() const { return ExcelFont(*this); }

String ExcelRange::Text() const {
  // The text as the cell's number format shows it; the workbook's date system decides which day a
  // date serial stands for.
  return FormatCellValue(FSheet->Value(FArea.Top, FArea.Left),
                         FSheet->Style(FArea.Top, FArea.Left).NumberFormat, FSheet->Workbook().Date1904());
}

Variant ExcelRange::Value() const {
  TCellValue Value = FSheet->Value(FArea.Top, FArea.Left);
  switch (Value.Kind) {
    case TCellKind::Text: return Variant(Value.Text);
    case TCellKind::Boolean: return Variant(Value.Boolean);
    case TCellKind::Error: return Variant(CellErrorText(Value.Error));
    case TCellKind::Number:
      // The sheet stores dates as plain numbers, so only the number format tells them apart: the
      // same number comes back as a date under a date format and as a double under any other.
      if (IsDateFormat(FSheet->Style(FArea.Top, FArea.Left).NumberFormat))
        return VarFromDateTime(SerialToDateTime(Value.Number, FSheet->Workbook().Date1904()));
      return Variant(Value.Number);
    // Both kinds answer an empty variant, so a caller cannot tell them apart here.
    case TCellKind::Empty:
    case TCellKind::Formula: break;
  }
  return Variant();
}

// Writes one value to all the cells visited. Null and empty clear the contents, strings are stored
// as text without being read as numbers, and what is neither boolean nor date is converted to a
// double.
void ExcelRange::SetValue(const Variant& Value) {
  if (VarIsArray(Value)) throw EWorkbookError("Arrays cannot be written to the range " + Address());
  TVarType Type = VarType(Value);
  if (Type == varEmpty || Type == varNull) {
    ForEachCell([this](Integer Row, Integer Col) { FSheet->ClearContents(Row, Col); });
    return;
  }
  if (VarIsStr(Value)) {
    // Straight from the variant's text: a report writes a great many.
    ForEachCell([&](Integer Row, Integer Col) { FSheet->SetText(Row, Col, Value.TextView()); });
    return;
  }
  TCellValue Cell;
  if (Type == varBoolean) {
    Cell = TCellValue::OfBoolean(Value.AsBoolean());
  } else if (Type == varDate) {
    TDateTime Date = Value.AsDateTime();
    Cell = TCellValue::OfNumber(DateTimeToSerial(Date, FSheet->Workbook().Date1904()));
    // A whole number of days has no time of day and gets the format without one: 45000 shows a
    // date only, 45000.25 also shows 6:00.
    const char* Format = Date == std::floor(Date) ? DateFormat : DateTimeFormat;
    // Most date cells of a report have their format already; those leave
    // the styles alone.
    bool Unformatted = false;
    ForEachCell([&](Integer Row, Integer Col) {
      Unformatted = Unformatted || FSheet->Style(Row, Col).NumberFormat == GeneralFormat;
    });
    if (Unformatted) {
      TWorkbook& Book = FSheet->Workbook();
      EditStyles([&](Integer Old) {
        // One unformatted cell is enough to start this pass, so cells that already have a format
        // are passed over here and keep it.
        if (Book.Style(Old).NumberFormat != GeneralFormat) return Old;
        return StyleWith(Book, Old, [](auto& Style) -> auto& { return Style.NumberFormat; }, String(Format));
      });
    }
  } else {
    Cell = TCellValue::OfNumber(Value.AsDouble());
  }
  ForEachCell([&](Integer Row, Integer Col) { FSheet->SetValue(Row, Col, Cell); });
}

void ExcelRange::AutoFit() {
  TTextMeasurer& Measurer = FApplication->Measurer();
  // Tested before whole rows, so a range over the entire sheet fits its columns.
  if (FArea.IsWholeColumns()) {
    for (Integer Col = FArea.Left; Col <= FArea.Right; ++Col) AutoFitColumn(*FSheet, Col, Measurer);
  } else if (FArea.IsWholeRows()) {
    // Rows below the last one in use hold nothing to fit.
    for (Integer Row = FArea.Top, Last = std::min(FArea.Bottom, FSheet->LastRow()); Row <= Last; ++Row)
      AutoFitRow(*FSheet, Row, Measurer);
  } else {
    throw EWorkbookError("AutoFit needs whole rows or columns, not " + Address());
  }
}

void ExcelRange::Select() {
  FSheet->SetSelection(FArea);
  // Selecting also brings the range's sheet to the front, as the selection belongs to the sheet
  // and the active sheet to the workbook.
  FSheet->Workbook().SetActiveSheet(FSheet->Workbook().IndexOf(*FSheet));
}

// ----------------------------------------------------------------- ExcelFont

const TCellFont& ExcelFont::Font() const {
  // The getters answer from this one cell, even when the range mixes fonts.
  return FRange.Sheet().Style(FRange.Area().Top, FRange.Area().Left).Font;
}

double ExcelFont::Size() const { return Font().Size; }

void ExcelFont::SetSize(double Points) {
  if (!(Points >= 1 && Points <= 409)) throw EWorkbookError("Invalid font size " + std::to_string(Points));
  FRange.SetStyleField([](auto& Style) -> auto& { return Style.Font.Size; }, Points);
}

String ExcelFont::Name() const { return Font().Name; }

void ExcelFont::SetName(const String& Name) {
  // Refused before any cell is touched, so a failed call leaves the range as it was.
  if (Name.empty()) throw EWorkbookError("A font needs a name");
  FRange.SetStyleField([](auto& Style) -> auto& { return Style.Font.Name; }, Name);
}

bool ExcelFont::Bold() const { return Font().Bold; }

// Changes this one property in each style found in the range, so cells with different font names
// or sizes keep them. SetItalic works alike.
void ExcelFont::SetBold(bool Value) {
  FRange.SetStyleField([](auto& Style) -> auto& { return Style.Font.Bold; }, Value);
}

bool ExcelFont::Italic() const { return Font().Italic; }

void ExcelFont::SetItalic(bool Value) {
  FRange.SetStyleField([](auto& Style) -> auto& { return Style.Font.Italic; }, Value);
}
