#pragma once
// Column widths and row heights as the screen shows them, in pixels at
// 96 dpi, from the widest digit of the workbook's default font. A stored
// width (TWorksheet::ColumnWidth) includes the cell padding; Excel's
// ColumnWidth, the width it shows, does not.
#include "exl/TextMetrics.h"
#include "exl/Workbook.h"

// Left and right cell padding together, in pixels.
inline constexpr Integer CellPadding = 5;

Integer ColumnPixels(double StoredWidth, Integer DigitWidth);
// 9.140625 stored is 8.43 shown for a 7-pixel digit; to two decimals.
double ShownColumnWidth(double StoredWidth, Integer DigitWidth);
double StoredColumnWidth(double ShownWidth, Integer DigitWidth);
// The stored width of a column without its own: the base width in digits
// plus padding, rounded up to a multiple of 8 pixels.
double DefaultColumnWidth(Integer BaseWidth, Integer DigitWidth);

// The digit width of the workbook's default font.
Integer DigitWidthOf(const TWorkbook& Workbook, TTextMeasurer& Measurer);
// The column's own stored width or the sheet's default.
double EffectiveColumnWidth(const TWorksheet& Sheet, Integer Col, Integer DigitWidth);
// The row's own height or the sheet's default, in points.
double EffectiveRowHeight(const TWorksheet& Sheet, Integer Row);
// The pixels the columns of Area span.
Integer AreaPixelWidth(const TWorksheet& Sheet, const TCellArea& Area, Integer DigitWidth);
