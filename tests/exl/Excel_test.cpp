/*
 * Checks the Excel-like objects laid over a workbook: an application hands out worksheets, these
 * give ranges, and ranges read and change the cells, sizes and fonts of the sheet below. Most
 * tests write through a range and then look at the result through another range or the sheet
 * itself. The fixture measures text with fixed widths; the last test uses real fonts and therefore
 * checks bounds and whole lines more than exact sizes.
 */
#include "exl/Excel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FixedMeasurer.h"
#include "exl/WorkbookError.h"
#include "rtl/FormatSettings.h"

namespace {

class ExcelTest : public testing::Test {
protected:
  ExcelTest() : App(std::make_unique<TFixedMeasurer>()), Sheet(App.Worksheet(Book.AddSheet("Лист"))) {}
  // The order of these members matters: Sheet is made from both App and Book, which have to exist
  // first.
  TWorkbook Book;
  ExcelApplication App;
  ExcelWorksheet Sheet;
};

}  // namespace

TEST_F(ExcelTest, RangesCountAndItemiseCellsColumnsAndRows) {
  ExcelRange Range = Sheet.Range("B2:D5");
  EXPECT_EQ(Range.Count(), 12);
  EXPECT_EQ(Range.Columns().Count(), 3);
  EXPECT_EQ(Range.Rows().Count(), 4);
  // Item counts from the top left cell of the range, starting at 1: row 2 and column 3 of B2:D5
  // are D3.
  EXPECT_EQ(Range.Item(2, 3).Address(), "D3");
  // With three cells to a row, the fifth is the second cell of the second row.
  EXPECT_EQ(Range.Item(5).Address(), "C3") << "cells count row by row";
  EXPECT_EQ(Range.Columns().Item(2).Address(), "C2:C5");
  EXPECT_EQ(Range.Rows().Item(4).Address(), "B5:D5");
  EXPECT_EQ(Sheet.Cells(3, 2).EntireRow().Area(), (TCellArea{3, 1, 3, MaxColumns}));
  EXPECT_EQ(Sheet.Range("HZ7").EntireColumn().Area(), (TCellArea{1, 234, MaxRows, 234}));
  EXPECT_THROW(Sheet.Range("B2:"), EWorkbookError);
}

TEST_F(ExcelTest, MergeAreaIsTheMergedAreaOrTheCell) {
  Sheet.Sheet().Merge({7, 2, 7, 8});
  // A cell in the middle of the merge gives the whole area, not only its first cell.
  EXPECT_EQ(Sheet.Range("D7").MergeArea().Address(), "B7:H7");
  EXPECT_EQ(Sheet.Range("B7").MergeArea().Columns().Count(), 7);
  EXPECT_EQ(Sheet.Range("B7").MergeArea().Item(1, 3).Address(), "D7");
  EXPECT_EQ(Sheet.Range("C8").MergeArea().Address(), "C8");
}

TEST_F(ExcelTest, ColumnWidthsAreShownWithoutPadding) {
  EXPECT_DOUBLE_EQ(Sheet.Range("A1").ColumnWidth(), 8.43);
  Sheet.Range("B1:C1").SetColumnWidth(20);
  EXPECT_DOUBLE_EQ(Sheet.Range("C5").ColumnWidth(), 20);
  // 20 characters of 7 pixels and 5 of padding are 145 pixels; 145 / 7 cut down to 1/256 of a
  // character is 20.7109375.
  EXPECT_DOUBLE_EQ(*Sheet.Sheet().ColumnWidth(2), 20.7109375) << "stored with the padding";
  Sheet.Range("A3").SetRowHeight(33);
  // The height belongs to the row, so setting it through A3 shows in B3 as well.
  EXPECT_DOUBLE_EQ(Sheet.Range("B3").EntireRow().RowHeight(), 33);
  EXPECT_DOUBLE_EQ(Sheet.Range("B4").RowHeight(), 12.75);
  EXPECT_THROW(Sheet.Range("A1").SetColumnWidth(300), EWorkbookError);
}

TEST_F(ExcelTest, FontAndWrappingChangeEveryCellAndNothingElse) {
  // B2 gets a border beforehand to show that changing the font and wrapping keeps the rest of a
  // style.
  TCellStyle Framed;
  Framed.Borders.Bottom.Line = TBorderLine::Thin;
  Sheet.Sheet().SetStyle(2, 2, Framed);
  ExcelRange Range = Sheet.Range("A1:B2");
  Range.Font().SetBold(true);
  Range.Font().SetName("Times New Roman");
  Range.Font().SetSize(14);
  Range.Font().SetItalic(true);
  Range.SetWrapText(true);
  for (const char* Cell : {"A1", "B1", "A2", "B2"}) {
    ExcelFont Font = Sheet.Range(Cell).Font();
    EXPECT_TRUE(Font.Bold() && Font.Italic()) << Cell;
    EXPECT_EQ(Font.Name(), "Times New Roman");
    EXPECT_EQ(Font.Size(), 14);
    EXPECT_TRUE(Sheet.Range(Cell).WrapText());
  }
  EXPECT_EQ(Sheet.Sheet().Style(2, 2).Borders.Bottom.Line, TBorderLine::Thin);
  EXPECT_FALSE(Sheet.Range("C1").Font().Bold());
  EXPECT_THROW(Range.Font().SetSize(0), EWorkbookError);
}

TEST_F(ExcelTest, ValuesAndShownText) {
  // FormatSettings is global, so it is saved here and put back at the end for the other tests.
  TFormatSettings Saved = FormatSettings;
  FormatSettings.DecimalSeparator = ',';
  ExcelRange Cell = Sheet.Range("C3");
  Cell.SetValue(Variant(1234.5));
  EXPECT_EQ(Cell.Text(), "1234,5");
  EXPECT_EQ(VarType(Cell.Value()), varDouble);

  Cell.SetValue(VarFromDateTime(EncodeDate(2024, 3, 15)));
  EXPECT_EQ(Cell.Text(), "15.03.2024") << "a date gets a date format";
  EXPECT_EQ(VarType(Cell.Value()), varDate);
  EXPECT_DOUBLE_EQ(Cell.Value().AsDateTime(), EncodeDate(2024, 3, 15));
  // The sheet stores a date as a plain day number; the date format of the cell is what makes Value
  // return a date.
  EXPECT_DOUBLE_EQ(Sheet.Sheet().Value(3, 3).Number, 45366);

  Cell.SetValue(Variant("12"));
  EXPECT_EQ(Sheet.Sheet().Kind(3, 3), TCellKind::Text) << "text stays text";
  Cell.SetValue(Variant(true));
  EXPECT_EQ(Cell.Text(), "TRUE");
  // An empty Variant clears the cell instead of storing an empty text.
  Cell.SetValue(Variant());
  EXPECT_EQ(Sheet.Sheet().Kind(3, 3), TCellKind::Empty);
  EXPECT_EQ(VarType(Cell.Value()), varEmpty);
  EXPECT_EQ(Cell.Text(), "");
  FormatSettings = Saved;
}

TEST_F(ExcelTest, AutoFitTakesWholeRowsOrColumns) {
  TCellStyle Wrapped;
  Wrapped.WrapText = true;
  Sheet.Sheet().SetText(2, 1, String(20, 'x'));
  Sheet.Sheet().SetStyle(2, 1, Wrapped);
  // A single cell is refused, because it does not say whether the row or the column is to be
  // fitted.
  EXPECT_THROW(Sheet.Range("A2").AutoFit(), EWorkbookError);
  Sheet.Range("A2").EntireRow().AutoFit();
  // A default column has room for 8 whole characters of 7 pixels in its 59, so 20 characters need
  // three lines.
  EXPECT_DOUBLE_EQ(Sheet.Range("A2").RowHeight(), 3 * 12.75) << "140 pixels of text in 59";
  Sheet.Range("A1").EntireColumn().AutoFit();
  // Fitting the column ignores the wrapping and makes room for all 20 characters on one line.
  EXPECT_GT(Sheet.Range("A1").ColumnWidth(), 19.9);
}

TEST_F(ExcelTest, SelectMovesTheSelectionAndActivatesTheSheet) {
  ExcelWorksheet Other = App.Worksheet(Book.AddSheet("Другой"));
  Other.Range("C5").Select();
  EXPECT_EQ(Book.ActiveSheet(), 1);
  Sheet.Range("A1").Select();
  EXPECT_EQ(Book.ActiveSheet(), 0);
  EXPECT_EQ(Sheet.Sheet().Selection(), (TCellArea{1, 1, 1, 1}));
  // Each sheet keeps its own selection, so selecting A1 on the first leaves C5 selected here.
  EXPECT_EQ(Other.Sheet().Selection(), (TCellArea{5, 3, 5, 3}));
}

TEST_F(ExcelTest, CutCopyModeIsTheApplications) {
  EXPECT_EQ(App.CutCopyMode(), 0);
  App.SetCutCopyMode(xlCopy);
  EXPECT_EQ(App.CutCopyMode(), xlCopy);
  App.SetCutCopyMode(0);
  EXPECT_EQ(App.CutCopyMode(), 0);
}

namespace {

// How a report fits a merged header row: the text is measured in a scratch
// cell of column HZ as wide as the merged area, then cleared.
void FitMergedRow(ExcelWorksheet Sheet, const String& Column, const String& Row) {
  ExcelRange Cell = Sheet.Range(Column + Row);
  // The widths of the merged columns are added up, each with about two thirds of a character for
  // the padding that ColumnWidth leaves out.
  double Width = 0;
  for (Integer I = 1; I <= Cell.MergeArea().Columns().Count(); ++I)
    Width += Cell.MergeArea().Item(1, I).ColumnWidth() + 2.0 / 3;
  ExcelRange Scratch = Sheet.Range("HZ" + Row);
  Scratch.SetWrapText(true);
  // The scratch cell needs the same font as the original, or its lines would break elsewhere and
  // have another height.
  Scratch.Font().SetSize(Cell.Font().Size());
  Scratch.Font().SetName(Cell.Font().Name());
  Scratch.Font().SetItalic(Cell.Font().Italic());
  Scratch.Font().SetBold(Cell.Font().Bold());
  Scratch.SetValue(Variant(Cell.Text()));
  Scratch.SetColumnWidth(Width);
  Scratch.SetWrapText(true);
  // Text, font, width and wrapping must all be set before this call, which computes the height
  // from them.
  Scratch.EntireRow().AutoFit();
  Cell.SetRowHeight(Scratch.EntireRow().RowHeight());
  // Only the text is cleared; the font, the wrapping and the width of column HZ stay.
  Scratch.SetValue(Variant());
}

}  // namespace

TEST(ExcelFonts, AWrappedMergedHeaderRowGrowsToItsLines) {
  ExcelApplication App;  // the fonts of this machine
  TWorkbook Book;
  ExcelWorksheet Sheet = App.Worksheet(Book.AddSheet("KestramClient"));
  Sheet.Sheet().Merge({7, 2, 7, 8});
  TCellStyle Header;
  Header.Font.Bold = true;
  Header.WrapText = true;
  Sheet.Sheet().SetStyle(7, 2, Header);
  ExcelRange Name = Sheet.Range("B7");

  Name.SetValue(Variant("[42] ООО Ромашка"));
  FitMergedRow(Sheet, "B", "7");
  EXPECT_DOUBLE_EQ(Name.RowHeight(), 12.75) << "a short name keeps one line";
  EXPECT_EQ(Sheet.Sheet().Kind(7, 234), TCellKind::Empty) << "the scratch cell is cleared";

  String Long = "[42] Общество с ограниченной ответственностью «Ромашка и партнёры», "
                "филиал по обслуживанию топливных карт юридических лиц Северо-Западного округа";
  Name.SetValue(Variant(Long));
  FitMergedRow(Sheet, "B", "7");
  double Height = Name.RowHeight();
  // The result depends on the installed fonts, so three to four lines are accepted.
  EXPECT_GE(Height, 3 * 12.75);
  EXPECT_LE(Height, 4 * 12.75);
  EXPECT_DOUBLE_EQ(std::fmod(Height, 12.75), 0) << "whole lines of Arial 10";
  // Seven columns of 8.43 + 2/3 make about 63.7 characters, more than the bare sum of 59.
  EXPECT_GT(Sheet.Range("HZ7").ColumnWidth(), 7 * 8.43) << "column HZ keeps the merged width";

  // Seven columns of 8.43 hold some 80 characters a line; make them narrow.
  Sheet.Range("B7:H7").SetColumnWidth(4);
  // The merged width falls to 7 * (4 + 2/3), about 32.7 characters, so the same text needs more
  // lines.
  FitMergedRow(Sheet, "B", "7");
  EXPECT_GT(Name.RowHeight(), Height);
}
