#pragma once
// Excel's AutoFit of rows and columns, with text measured in the cells' fonts.
#include <optional>
#include <string_view>

#include "exl/TextMetrics.h"
#include "exl/Workbook.h"

// The lines Text takes in a cell Width pixels wide (padding excluded):
// broken at blanks, words wider than a line broken between characters,
// line breaks kept. An empty text is one line.
Integer WrappedLineCount(TTextMeasurer& Measurer, const TCellFont& Font, std::string_view Text,
                         double Width);

// The height in points that Row needs: the tallest of its non-empty cells,
// a cell that wraps its text by the lines its column width allows (a merged
// area of one row counts the width of all its columns), others one line of
// their font; the sheet's default height for a row with nothing in it.
// Cells of merged areas of several rows are left out.
double FittedRowHeight(const TWorksheet& Sheet, Integer Row, TTextMeasurer& Measurer);
void AutoFitRow(TWorksheet& Sheet, Integer Row, TTextMeasurer& Measurer);

// The stored width Col needs for the widest shown text of its cells
// (merged cells left out; a wrapped text by its widest line); nothing when
// the column has no text to show. Of rows written out it knows what
// NoteColumnFit noted.
std::optional<double> FittedColumnWidth(const TWorksheet& Sheet, Integer Col, TTextMeasurer& Measurer);
// Notes the widest text of Col in rows FromRow..ToRow, before they are written out.
void NoteColumnFit(TWorksheet& Sheet, Integer Col, Integer FromRow, Integer ToRow, TTextMeasurer& Measurer);
// Leaves a column with nothing to show as it is.
void AutoFitColumn(TWorksheet& Sheet, Integer Col, TTextMeasurer& Measurer);
