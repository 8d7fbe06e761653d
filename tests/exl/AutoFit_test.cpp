#include "exl/AutoFit.h"

#include <gtest/gtest.h>

#include "FixedMeasurer.h"
#include "exl/SheetGeometry.h"

TEST(AutoFit, CountsWrappedLines) {
  TFixedMeasurer Measurer;
  TCellFont Font;
  struct TCase {
    const char* Text;
    double Width;
    Integer Lines;
  };
  // Characters are 7 pixels wide, a blank too.
  for (const TCase& C : {
           TCase{"", 50, 1},
           {"abc", 50, 1},
           {"abc def", 49, 1},      // 7 characters exactly fill 49 pixels
           {"abc def", 48, 2},
           {"abc def ghi", 56, 2},
           {"  abc  ", 21, 1},      // blanks around do not make lines
           {"abcdefghij", 35, 2},   // a long word breaks between characters
           {"abcdefghijk x", 35, 3},
           {"one\ntwo", 100, 2},
           {"one\r\n\ntwo", 100, 3},
       }) {
    EXPECT_EQ(WrappedLineCount(Measurer, Font, C.Text, C.Width), C.Lines) << C.Text << " in " << C.Width;
  }
}

class AutoFitTest : public testing::Test {
protected:
  AutoFitTest() : Sheet(Book.AddSheet("S")) {
    Wrapped.WrapText = true;
    // Ten characters of 7 pixels plus 5 of padding make 75, which leaves 70 for text.
    for (Integer Col = 1; Col <= 4; ++Col) Sheet.SetColumnWidth(Col, StoredColumnWidth(10, 7));  // 75 pixels
  }
  // Book stands before Sheet because members are initialised in this order and Sheet refers into
  // Book.
  TWorkbook Book;
  TWorksheet& Sheet;
  TCellStyle Wrapped;
  TFixedMeasurer Measurer;
};

TEST_F(AutoFitTest, GrowsARowByTheLinesOfItsWrappedCells) {
  Sheet.SetText(1, 1, String(20, 'x'));  // 140 pixels: two lines in 70
  Sheet.SetStyle(1, 1, Wrapped);
  EXPECT_DOUBLE_EQ(FittedRowHeight(Sheet, 1, Measurer), 2 * 17 * 0.75);
  // If it wrapped, its 210 pixels would take three lines and outgrow the two of the first cell.
  Sheet.SetText(1, 2, String(30, 'x'));  // not wrapped: one line
  EXPECT_DOUBLE_EQ(FittedRowHeight(Sheet, 1, Measurer), 2 * 17 * 0.75);
}

TEST_F(AutoFitTest, AMergedRowWrapsInTheWidthOfAllItsColumns) {
  Sheet.SetText(1, 1, String(40, 'x'));  // 280 pixels
  Sheet.SetStyle(1, 1, Wrapped);
  EXPECT_DOUBLE_EQ(FittedRowHeight(Sheet, 1, Measurer), 4 * 17 * 0.75);
  Sheet.Merge({1, 1, 1, 4});  // 300 pixels, 295 for text
  EXPECT_DOUBLE_EQ(FittedRowHeight(Sheet, 1, Measurer), 17 * 0.75);
  // Naming one cell of the merged area is enough to undo the merge.
  Sheet.Unmerge({1, 1, 1, 1});
  Sheet.Merge({1, 1, 2, 4});  // several rows share the height: left out
  EXPECT_DOUBLE_EQ(FittedRowHeight(Sheet, 1, Measurer), Sheet.DefaultRowHeight());
}

TEST_F(AutoFitTest, CellsShowingOneTextWrapItEachInTheirOwnWidthAndFont) {
  // A merged header and a copy of it in a cell of its own, as a header's fit makes.
  const String Text = "aaaa bbbb cccc dddd";  // words of 28 pixels, 32 in bold
  Sheet.Merge({1, 1, 1, 4});  // 295 pixels for text: one line
  Sheet.SetColumnWidth(5, StoredColumnWidth(10, 7));  // 70: two lines, four in bold
  for (Integer Col : {1, 5}) {
    Sheet.SetText(1, Col, Text);
    Sheet.SetStyle(1, Col, Wrapped);
  }
  EXPECT_DOUBLE_EQ(FittedRowHeight(Sheet, 1, Measurer), 2 * 17 * 0.75);
  TCellStyle Bold = Wrapped;
  Bold.Font.Bold = true;
  Sheet.SetStyle(1, 5, Bold);
  EXPECT_DOUBLE_EQ(FittedRowHeight(Sheet, 1, Measurer), 4 * 17 * 0.75);
}

TEST_F(AutoFitTest, TakesTheTallestFontAndClearsEmptyRows) {
  TCellStyle Large;
  Large.Font.Size = 20;
  Sheet.SetNumber(3, 1, 1);
  Sheet.SetStyle(3, 1, Large);
  AutoFitRow(Sheet, 3, Measurer);
  // Size 20 doubles the 17-pixel line to 34 pixels, which is 25.5 points.
  EXPECT_EQ(Sheet.RowHeight(3), 34 * 0.75);
  Sheet.SetRowHeight(4, 50);
  AutoFitRow(Sheet, 4, Measurer);
  EXPECT_FALSE(Sheet.RowHeight(4)) << "an empty row goes back to the default height";
}

TEST_F(AutoFitTest, FitsAColumnToItsWidestShownText) {
  TCellStyle Dated;
  Dated.NumberFormat = "dd.mm.yyyy";
  Sheet.SetNumber(1, 2, 45366);  // shown as 10 characters
  Sheet.SetStyle(1, 2, Dated);
  Sheet.SetText(2, 2, "abc\nabcdefgh");
  // Its 350 pixels would win over the 70 of the date if merged cells counted.
  Sheet.SetText(3, 2, String(50, 'x'));
  Sheet.Merge({3, 2, 3, 3});  // merged cells are left out
  AutoFitColumn(Sheet, 2, Measurer);
  ASSERT_TRUE(Sheet.ColumnWidth(2));
  // The range leaves one pixel for rounding in the stored width.
  EXPECT_GE(ColumnPixels(*Sheet.ColumnWidth(2), 7), 70 + CellPadding);
  EXPECT_LE(ColumnPixels(*Sheet.ColumnWidth(2), 7), 71 + CellPadding);
  std::optional<double> Before = Sheet.ColumnWidth(4);
  AutoFitColumn(Sheet, 4, Measurer);
  EXPECT_EQ(Sheet.ColumnWidth(4), Before) << "nothing to show: the width stays";
}
