#pragma once
// The workbook model: sheets in order, cells with values and shared styles,
// merged areas, column widths and row heights.
//
// Units are Excel's: a row height is in points; a column width is in
// characters of the widest digit of the default font, including the cell
// padding, as files store it (Excel shows it without the padding, see
// SheetGeometry.h). The workbook owns its sheets; a sheet knows its workbook.
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "exl/CellAddress.h"
#include "exl/CellStyle.h"
#include "exl/TextTable.h"
#include "rtl/Types.h"

enum class TCellKind : Byte { Empty, Text, Number, Boolean, Error, Formula };

// Error values, numbered as .xls files number them.
enum class TCellError : Byte {
  Null = 0x00, Div0 = 0x07, Value = 0x0F, Ref = 0x17, Name = 0x1D, Num = 0x24, NA = 0x2A
};
// "#DIV/0!", "#N/A", ...
String CellErrorText(TCellError Error);
bool TryParseCellError(const String& Text, TCellError& Error);

// A value as a cell holds it; for a formula, its cached result. A date is a
// number whose cell has a date format. Kind is never Formula.
struct TCellValue {
  TCellKind Kind = TCellKind::Empty;
  double Number = 0;
  String Text;
  bool Boolean = false;
  TCellError Error = TCellError::NA;

  static TCellValue OfText(String Text);
  static TCellValue OfNumber(double Number);
  static TCellValue OfBoolean(bool Boolean);
  static TCellValue OfError(TCellError Error);
  friend bool operator==(const TCellValue&, const TCellValue&) = default;
};

// A formula without its leading "=" ("SUM(A1:A3)") and its cached result.
struct TFormulaCell {
  String Text;
  TCellValue Cached;
};

// One stored cell, 12 bytes: its kind and style share a word, its value
// takes two more; texts and formulas live in the workbook, which resolves
// the ids (TWorkbook::CellText, TWorkbook::CellFormula).
class TCell {
public:
  TCellKind Kind() const { return static_cast<TCellKind>(FKindStyle & 0xFF); }
  Integer Style() const { return static_cast<Integer>(FKindStyle >> 8); }
  double Number() const {
    double Value;
    std::memcpy(&Value, FValue, sizeof Value);
    return Value;
  }
  bool Boolean() const { return FValue[0] != 0; }
  TCellError Error() const { return static_cast<TCellError>(FValue[0]); }
  std::uint32_t TextId() const { return FValue[0]; }
  std::uint32_t FormulaId() const { return FValue[0]; }
  // Neither a value nor a style: a file needs no record for it.
  bool IsBlank() const { return FKindStyle == 0; }

private:
  friend class TWorksheet;
  void SetKind(TCellKind Kind) { FKindStyle = (FKindStyle & ~0xFFu) | static_cast<Byte>(Kind); }
  void SetStyle(std::uint32_t Style) { FKindStyle = (Style << 8) | (FKindStyle & 0xFF); }
  void SetNumber(double Value) { std::memcpy(FValue, &Value, sizeof Value); }
  void SetWord(std::uint32_t Value) {
    FValue[0] = Value;
    FValue[1] = 0;
  }
  std::uint32_t FKindStyle = 0;  // the kind in the low byte (Empty is 0), the style above
  std::uint32_t FValue[2] = {0, 0};
};
static_assert(sizeof(TCell) == 12);

class TWorkbook;

class TWorksheet {
public:
  TWorksheet(const TWorksheet&) = delete;
  TWorksheet& operator=(const TWorksheet&) = delete;

  TWorkbook& Workbook() const { return FWorkbook; }
  const String& Name() const { return FName; }
  // Raises EWorkbookError for a name Excel refuses (empty, longer than 31
  // characters, any of : \ / ? * [ ], an apostrophe first or last, control
  // characters) or one another sheet has (compared case-insensitively).
  void SetName(const String& Name);

  // Contents. Addresses outside MaxRows x MaxColumns raise EWorkbookError.
  TCellKind Kind(Integer Row, Integer Col) const;
  // The cell's value; for a formula its cached result.
  TCellValue Value(Integer Row, Integer Col) const;
  // The formula of a formula cell, "" for any other cell.
  String Formula(Integer Row, Integer Col) const;
  // An Empty value clears the contents and keeps the style.
  void SetValue(Integer Row, Integer Col, const TCellValue& Value);
  void SetText(Integer Row, Integer Col, std::string_view Text);
  void SetNumber(Integer Row, Integer Col, double Number);
  void SetBoolean(Integer Row, Integer Col, bool Boolean);
  // Formula is kept as given, without its leading "=".
  void SetFormula(Integer Row, Integer Col, const String& Formula,
                  const TCellValue& Cached = TCellValue());
  void ClearContents(Integer Row, Integer Col);

  // Formatting; style indexes are the workbook's.
  Integer StyleIndex(Integer Row, Integer Col) const;
  void SetStyleIndex(Integer Row, Integer Col, Integer Style);
  const TCellStyle& Style(Integer Row, Integer Col) const;
  void SetStyle(Integer Row, Integer Col, const TCellStyle& Style);

  // Rows and columns. An unset height or width is the sheet's default.
  double DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(double Points);
  // The default column width in characters without padding (8 in a new sheet).
  Integer BaseColumnWidth() const { return FBaseColumnWidth; }
  void SetBaseColumnWidth(Integer Characters);
  std::optional<double> RowHeight(Integer Row) const;
  void SetRowHeight(Integer Row, std::optional<double> Points);
  std::optional<double> ColumnWidth(Integer Col) const;
  void SetColumnWidth(Integer Col, std::optional<double> Width);

  // Merged areas, by top row and left column. Merge raises EWorkbookError
  // for an area that overlaps a merged one; a single cell is not merged.
  std::vector<TCellArea> MergedAreas() const;
  void Merge(const TCellArea& Area);
  // Removes every merged area that intersects Area.
  void Unmerge(const TCellArea& Area);
  std::optional<TCellArea> MergedAreaAt(Integer Row, Integer Col) const;
  // The merged areas that intersect Area, by top row and left column.
  std::vector<TCellArea> MergesIntersecting(const TCellArea& Area) const;

  // The selected cells; the first cell is the active one.
  const TCellArea& Selection() const { return FSelection; }
  void SetSelection(const TCellArea& Area);

  // The last row (column) with a stored cell, a height (a width) or a
  // merged area, written rows included; 0 when there is none.
  Integer LastRow() const;
  Integer LastColumn() const;
  // The stored cells of Row from column 1 on, blank ones included; for the
  // file layers.
  std::span<const TCell> RowCells(Integer Row) const;

  // Rows 1..WrittenRows() have gone to the file being written
  // (TWorkbookWriter) and left the sheet: reading or changing their cells,
  // heights or merges raises EWorkbookError. Merged areas, widths and the
  // extent stay known.
  Integer WrittenRows() const { return FWrittenRows; }
  // The widest text (in pixels) that written rows showed in Col, for
  // fitting the column later; noted by whoever writes the rows out.
  std::optional<double> WrittenTextWidth(Integer Col) const;
  void NoteWrittenTextWidth(Integer Col, double Pixels);

  // Makes rows DestRow... copies of rows FirstRow..LastRow of Source, a
  // sheet of the same workbook (this one too, overlapping or not): values,
  // styles, heights, formulas with their relative references moved along,
  // and the merged areas lying wholly within the rows. Destination rows are
  // replaced, merged areas crossing them removed.
  void CopyRows(const TWorksheet& Source, Integer FirstRow, Integer LastRow, Integer DestRow);

private:
  friend class TWorkbook;
  friend class TWorkbookWriter;
  struct TRowData {
    std::vector<TCell> Cells;
    std::optional<double> Height;
  };

  TWorksheet(TWorkbook& Workbook, String Name);
  // Raises EWorkbookError for a row already written out.
  void CheckHeld(Integer Row) const;
  // The row's data, nullptr when nothing of it is stored.
  const TRowData* HeldRow(Integer Row) const;
  TRowData& MaterializeRow(Integer Row);
  const TCell* Find(Integer Row, Integer Col) const;
  TCell& Materialize(Integer Row, Integer Col);
  // Forgets rows up to Through, which the file holds now.
  void ForgetRows(Integer Through);
  void StoreValue(TCell& Cell, const TCellValue& Value);
  void RemoveMergesIntersecting(const TCellArea& Area);
  using TMerges = std::map<std::pair<Integer, Integer>, TCellArea>;
  // The merged areas that can intersect Area, by where they start.
  std::pair<TMerges::const_iterator, TMerges::const_iterator> MergeCandidates(const TCellArea& Area) const;
  void AddMerge(const TCellArea& Area);
  void EraseMerge(const TCellArea& Area);

  TWorkbook& FWorkbook;
  String FName;
  // Rows FWrittenRows + 1 on; those before are in the file.
  std::vector<TRowData> FRows;
  Integer FWrittenRows = 0;
  // The extent of the written rows: last row with a cell or a height, last column with a cell.
  Integer FWrittenLastRow = 0;
  Integer FWrittenLastColumn = 0;
  std::vector<double> FWrittenTextWidths;  // per column; < 0 when none
  std::vector<std::optional<double>> FColumnWidths;
  // Keyed by (top, left); FTallestMerge bounds the rows a lookup scans.
  TMerges FMerges;
  Integer FTallestMerge = 1;
  // How many merged areas end in each row (column), for the sheet's extent.
  std::map<Integer, Integer> FMergeBottoms, FMergeRights;
  double FDefaultRowHeight = 12.75;
  Integer FBaseColumnWidth = 8;
  TCellArea FSelection;
};

class TWorkbook {
public:
  // What a cell's style number holds.
  static constexpr Integer MaxStyleCount = 1 << 24;

  // No sheets; style 0, the style of unformatted cells, is TCellStyle().
  TWorkbook();
  ~TWorkbook();
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  // Sheets count from 0. A bad index raises EWorkbookError.
  Integer SheetCount() const { return static_cast<Integer>(FSheets.size()); }
  TWorksheet& Sheet(Integer Index) const;
  // The sheet of that name (case-insensitive), nullptr when none.
  TWorksheet* FindSheet(const String& Name) const;
  Integer IndexOf(const TWorksheet& Sheet) const;
  TWorksheet& AddSheet(const String& Name);
  TWorksheet& InsertSheet(Integer Index, const String& Name);
  // Frees the sheet; references to it become invalid.
  void DeleteSheet(Integer Index);
  void MoveSheet(Integer From, Integer To);
  // The sheet the workbook opens at.
  Integer ActiveSheet() const { return FActiveSheet; }
  void SetActiveSheet(Integer Index);

  // Dates count from 1904-01-01 instead of 1900-01-01.
  bool Date1904() const { return FDate1904; }
  void SetDate1904(bool Value) { FDate1904 = Value; }

  Integer StyleCount() const { return static_cast<Integer>(FStyles.size()); }
  const TCellStyle& Style(Integer Index) const;
  // The index of the style equal to Style, added when there is none; past
  // MaxStyleCount styles raises EWorkbookError.
  Integer AddStyle(const TCellStyle& Style);
  // Replaces style 0.
  void SetDefaultStyle(const TCellStyle& Style);
  const TCellFont& DefaultFont() const { return FStyles.front().Font; }

  // Texts and formulas of stored cells, by the ids TCell holds; ids of
  // texts count from 0 to TextCount() - 1.
  String CellText(std::uint32_t Id) const { return FTexts.Text(Id); }
  Integer TextCount() const { return static_cast<Integer>(FTexts.Count()); }
  // Room for Count more distinct texts, for a caller that knows how many come.
  void ReserveTexts(Integer Count) { FTexts.Reserve(FTexts.Count() + static_cast<std::uint32_t>(Count)); }
  // Frees the lookup of texts while none is added, as while the file is
  // written: a text added later makes it again.
  void DropTextIndex() { FTexts.DropIndex(); }
  const TFormulaCell& CellFormula(std::uint32_t Id) const { return FFormulas[Id]; }

private:
  friend class TWorksheet;
  void CheckSheetName(const String& Name, const TWorksheet* Renamed) const;
  std::uint32_t InternText(std::string_view Text);
  std::uint32_t AddFormula(TFormulaCell Formula);

  std::vector<std::unique_ptr<TWorksheet>> FSheets;
  Integer FActiveSheet = 0;
  bool FDate1904 = false;
  std::vector<TCellStyle> FStyles;
  // Hashes every field of a style: setters look a style up for the cells
  // they change, and comparing whole styles down a tree cost most of that.
  struct TStyleHash {
    size_t operator()(const TCellStyle& Style) const;
  };
  std::unordered_map<TCellStyle, Integer, TStyleHash> FStyleIndex;
  TTextTable FTexts;
  std::deque<TFormulaCell> FFormulas;
};
