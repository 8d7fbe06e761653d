/*
 * Converts column widths between the stored form, which includes the cell padding and is cut to
 * 1/256 character, the shown form without padding, and whole pixels. Each conversion depends on
 * the digit width of the default font, which must not be zero. The effective sizes put the sheet's
 * defaults where a row or column has none of its own.
 */
#include "exl/SheetGeometry.h"

#include <cmath>

// With 7-pixel digits, 9.140625 is 2340 units; 18 more make 2358, and 2358 / 256 * 7 = 64.5 is cut
// to 64 pixels.
Integer ColumnPixels(double StoredWidth, Integer DigitWidth) {
  double Units = std::trunc(StoredWidth * 256);
  return static_cast<Integer>(std::trunc((Units + std::trunc(128.0 / DigitWidth)) / 256 * DigitWidth));
}

double ShownColumnWidth(double StoredWidth, Integer DigitWidth) {
  Integer Pixels = ColumnPixels(StoredWidth, DigitWidth) - CellPadding;
  if (Pixels <= 0) return 0;
  return std::trunc(static_cast<double>(Pixels) / DigitWidth * 100 + 0.5) / 100;
}

double StoredColumnWidth(double ShownWidth, Integer DigitWidth) {
  if (ShownWidth <= 0) return 0;
  return std::trunc((ShownWidth * DigitWidth + CellPadding) / DigitWidth * 256) / 256;
}

// Adding 7 before the integer division rounds up to a multiple of 8: 61 pixels become 64, which at
// 7 pixels a digit is stored as 9.140625.
double DefaultColumnWidth(Integer BaseWidth, Integer DigitWidth) {
  Integer Pixels = (BaseWidth * DigitWidth + CellPadding + 7) / 8 * 8;
  return std::trunc(static_cast<double>(Pixels) / DigitWidth * 256) / 256;
}

Integer DigitWidthOf(const TWorkbook& Workbook, TTextMeasurer& Measurer) {
  return Measurer.Metrics(Workbook.DefaultFont()).DigitWidth;
}

// A set width of 0 counts as a width; only a missing one takes the default.
double EffectiveColumnWidth(const TWorksheet& Sheet, Integer Col, Integer DigitWidth) {
  std::optional<double> Width = Sheet.ColumnWidth(Col);
  return Width ? *Width : DefaultColumnWidth(Sheet.BaseColumnWidth(), DigitWidth);
}

double EffectiveRowHeight(const TWorksheet& Sheet, Integer Row) {
  return Sheet.RowHeight(Row).value_or(Sheet.DefaultRowHeight());
}

// Each column is cut to whole pixels before adding, so the sum equals the columns taken one by
// one.
Integer AreaPixelWidth(const TWorksheet& Sheet, const TCellArea& Area, Integer DigitWidth) {
  Integer Pixels = 0;
  for (Integer Col = Area.Left; Col <= Area.Right; ++Col)
    Pixels += ColumnPixels(EffectiveColumnWidth(Sheet, Col, DigitWidth), DigitWidth);
  return Pixels;
}
