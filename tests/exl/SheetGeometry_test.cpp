/*
 * Checks the conversions between stored widths, pixels and shown widths, and the defaults used
 * when a sheet sets no width or height. Results depend on the digit width, passed as a number or
 * taken from TFixedMeasurer.
 */
#include "exl/SheetGeometry.h"

#include <gtest/gtest.h>

#include "FixedMeasurer.h"

TEST(SheetGeometry, ConvertsStoredAndShownWidthsAsExcelDoes) {
  struct TCase {
    double Stored;
    Integer DigitWidth;
    Integer Pixels;
    double Shown;
  };
  // Excel's own pairs: 9.140625 stored is the 8.43 of a default Arial 10 column.
  for (const TCase& C : {TCase{9.140625, 7, 64, 8.43}, {10.7109375, 7, 75, 10}, {0, 7, 0, 0},
                         {13.5703125, 8, 109, 13}, {1.7109375, 7, 12, 1}}) {
    EXPECT_EQ(ColumnPixels(C.Stored, C.DigitWidth), C.Pixels) << C.Stored;
    EXPECT_DOUBLE_EQ(ShownColumnWidth(C.Stored, C.DigitWidth), C.Shown) << C.Stored;
  }
  for (double Shown : {0.0, 1.0, 8.43, 10.0, 25.5, 100.0})
    EXPECT_NEAR(ShownColumnWidth(StoredColumnWidth(Shown, 7), 7), Shown, 1.0 / 7) << Shown;  // whole pixels
  // 64 pixels / 7 is 9.142857, cut down to 1/256 steps: 9.140625.
  EXPECT_DOUBLE_EQ(DefaultColumnWidth(8, 7), 9.140625);
}

TEST(SheetGeometry, TakesDefaultsForUnsetColumnsAndRows) {
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("S");
  Sheet.SetColumnWidth(2, 20);
  Sheet.SetRowHeight(3, 30);
  EXPECT_DOUBLE_EQ(EffectiveColumnWidth(Sheet, 1, 7), 9.140625);
  EXPECT_DOUBLE_EQ(EffectiveColumnWidth(Sheet, 2, 7), 20);
  EXPECT_DOUBLE_EQ(EffectiveRowHeight(Sheet, 3), 30);
  EXPECT_DOUBLE_EQ(EffectiveRowHeight(Sheet, 4), 12.75);
  EXPECT_EQ(AreaPixelWidth(Sheet, {1, 1, 1, 2}, 7), 64 + ColumnPixels(20, 7));
  TFixedMeasurer Measurer;
  EXPECT_EQ(DigitWidthOf(Book, Measurer), 7);
}
