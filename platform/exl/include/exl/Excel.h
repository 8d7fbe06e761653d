#pragma once
// The part of Excel's automation model that reports drive, over the
// workbook model: ranges of a worksheet with their merge areas, columns
// and rows, widths, heights, wrapping, fonts, shown text, values, AutoFit
// and selection, and the application's cut-copy mode.
//
// Worksheets, ranges and fonts are small handles: they refer to a sheet
// the caller keeps alive. Getters read the first cell (row, column) of a
// range; setters write every cell of it, except that a range of whole rows
// or columns touches only the cells already stored (the model keeps no row
// or column formats).
#include <memory>
#include <optional>

#include "exl/TextMetrics.h"
#include "exl/Workbook.h"
#include "rtl/Variant.h"

class ExcelFont;
class ExcelRange;
class ExcelWorksheet;

// CutCopyMode values.
inline constexpr Integer xlCopy = 1;
inline constexpr Integer xlCut = 2;

class ExcelApplication {
public:
  // Text is measured with Measurer, or with the fonts of this machine when
  // none is given.
  explicit ExcelApplication(std::unique_ptr<TTextMeasurer> Measurer = nullptr);
  ~ExcelApplication();
  ExcelApplication(const ExcelApplication&) = delete;
  ExcelApplication& operator=(const ExcelApplication&) = delete;

  // 0, or xlCopy / xlCut while a range is marked for copying or cutting.
  Integer CutCopyMode() const { return FCutCopyMode; }
  void SetCutCopyMode(Integer Mode) { FCutCopyMode = Mode; }

  ExcelWorksheet Worksheet(TWorksheet& Sheet);
  TTextMeasurer& Measurer();
  // The width of the widest digit of Book's default font, the unit of its
  // column widths; kept while the default font stays.
  Integer DigitWidth(const TWorkbook& Book);

private:
  std::unique_ptr<TTextMeasurer> FMeasurer;
  std::optional<TCellFont> FDigitFont;  // the font FDigitWidth is of
  Integer FDigitWidth = 0;
  Integer FCutCopyMode = 0;
};

class ExcelWorksheet {
public:
  ExcelWorksheet(ExcelApplication& Application, TWorksheet& Sheet)
      : FApplication(&Application), FSheet(&Sheet) {}

  ExcelApplication& Application() const { return *FApplication; }
  TWorksheet& Sheet() const { return *FSheet; }
  const String& Name() const { return FSheet->Name(); }
  // "A1", "B2:D4", "$A$1", "A:C", "3:5"; a bad address raises EWorkbookError.
  ExcelRange Range(const String& Address) const;
  ExcelRange Cells(Integer Row, Integer Col) const;

private:
  ExcelApplication* FApplication;
  TWorksheet* FSheet;
};

class ExcelRange {
public:
  // What Count and Item(Index) count: cells, or the columns or rows that
  // Columns() and Rows() give.
  enum class TItems : Byte { Cells, Columns, Rows };

  ExcelRange(ExcelApplication& Application, TWorksheet& Sheet, const TCellArea& Area,
             TItems Items = TItems::Cells);

  TWorksheet& Sheet() const { return *FSheet; }
  const TCellArea& Area() const { return FArea; }
  String Address() const { return AreaName(FArea); }

  // The merged area holding the first cell, or that cell alone.
  ExcelRange MergeArea() const;
  ExcelRange Columns() const;
  ExcelRange Rows() const;
  ExcelRange EntireRow() const;
  ExcelRange EntireColumn() const;
  Integer Count() const;
  // Relative to the first cell, from 1; it may lie outside the range.
  ExcelRange Item(Integer Row, Integer Col) const;
  // The Index-th cell (row by row), column or row, from 1.
  ExcelRange Item(Integer Index) const;

  // In characters as Excel shows them (8.43 for a default Arial 10 column).
  double ColumnWidth() const;
  void SetColumnWidth(double Characters);
  // In points; set on whole columns, it is the sheet's default height.
  double RowHeight() const;
  void SetRowHeight(double Points);
  bool WrapText() const;
  void SetWrapText(bool Value);
  ExcelFont Font() const;

  // The first cell's value as its number format shows it.
  String Text() const;
  // Empty, a String, a Double, a Boolean, a Date for a number in a date
  // format, or the error's text; a formula gives its cached result.
  Variant Value() const;
  // Empty or Null clears the contents; a date becomes a number, and a date
  // format where the cell has none; text stays text.
  void SetValue(const Variant& Value);

  // Fits the heights of whole rows or the widths of whole columns;
  // raises EWorkbookError for other ranges, as Excel does.
  void AutoFit();
  // Makes the range the sheet's selection and its sheet the active one.
  void Select();

private:
  friend class ExcelFont;
  // Visits the cells a setter writes.
  template <class Visit>
  void ForEachCell(Visit Action) const;
  // Gives each cell the style StyleFor(its style) returns.
  template <class Restyle>
  void EditStyles(Restyle StyleFor) const;
  // Sets the field that Of gives of a style, in every cell's style.
  template <class Field, class TValue>
  void SetStyleField(Field Of, const TValue& To) const;
  Integer DigitWidth() const;

  ExcelApplication* FApplication;
  TWorksheet* FSheet;
  TCellArea FArea;
  TItems FItems;
};

class ExcelFont {
public:
  explicit ExcelFont(const ExcelRange& Range) : FRange(Range) {}
  double Size() const;
  void SetSize(double Points);
  String Name() const;
  void SetName(const String& Name);
  bool Bold() const;
  void SetBold(bool Value);
  bool Italic() const;
  void SetItalic(bool Value);

private:
  const TCellFont& Font() const;
  ExcelRange FRange;
};
