/*
 * Exercises the workbook model in memory, without any file: shared styles, cell values, sheet
 * names and order, merged areas, the used extent and the copying of rows. Rows and columns count
 * from 1, while sheet and style indexes count from 0. A TCellArea lists its first row, first
 * column, last row and last column. Broken rules are expected to raise EWorkbookError.
 */
#include "exl/Workbook.h"

#include <gtest/gtest.h>

#include "exl/WorkbookError.h"

namespace {

TCellStyle BoldStyle() {
  TCellStyle Style;
  Style.Font.Bold = true;
  return Style;
}

}  // namespace

TEST(Workbook, KeepsEachStyleOnce) {
  TWorkbook Book;
  // A new workbook already holds its default style at index 0, so the first style added gets 1,
  // and adding an equal one returns the index it already has.
  EXPECT_EQ(Book.StyleCount(), 1);
  Integer Bold = Book.AddStyle(BoldStyle());
  EXPECT_EQ(Bold, 1);
  EXPECT_EQ(Book.AddStyle(BoldStyle()), Bold);
  EXPECT_EQ(Book.AddStyle(TCellStyle()), 0);

  TCellStyle Default;
  Default.Font.Name = "Calibri";
  // The new default takes over index 0 instead of being appended, which is why adding an equal
  // style afterwards finds 0.
  Book.SetDefaultStyle(Default);
  EXPECT_EQ(Book.DefaultFont().Name, "Calibri");
  EXPECT_EQ(Book.AddStyle(Default), 0);
  EXPECT_EQ(Book.AddStyle(TCellStyle()), 2);  // the old default is an ordinary style now
}

TEST(Workbook, StoresValuesAndStylesPerCell) {
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("Data");
  Sheet.SetText(2, 3, "Текст");
  Sheet.SetNumber(2, 4, 1.25);
  Sheet.SetBoolean(2, 5, true);
  Sheet.SetValue(2, 6, TCellValue::OfError(TCellError::NA));
  Sheet.SetFormula(2, 7, "D2*2", TCellValue::OfNumber(2.5));
  Sheet.SetStyle(2, 3, BoldStyle());

  EXPECT_EQ(Sheet.Value(2, 3), TCellValue::OfText("Текст"));
  EXPECT_EQ(Sheet.Value(2, 4), TCellValue::OfNumber(1.25));
  EXPECT_EQ(Sheet.Value(2, 5), TCellValue::OfBoolean(true));
  EXPECT_EQ(Sheet.Value(2, 6), TCellValue::OfError(TCellError::NA));
  // A formula cell reports Formula as its kind, yet Value returns the stored result, 2.5 here. The
  // formula text has no leading equals sign.
  EXPECT_EQ(Sheet.Kind(2, 7), TCellKind::Formula);
  EXPECT_EQ(Sheet.Formula(2, 7), "D2*2");
  EXPECT_EQ(Sheet.Value(2, 7), TCellValue::OfNumber(2.5));
  EXPECT_TRUE(Sheet.Style(2, 3).Font.Bold);
  EXPECT_EQ(Sheet.Value(100, 100).Kind, TCellKind::Empty);

  Sheet.ClearContents(2, 3);
  EXPECT_EQ(Sheet.Kind(2, 3), TCellKind::Empty);
  EXPECT_TRUE(Sheet.Style(2, 3).Font.Bold) << "clearing keeps the format";
  // Reading the empty cell at row 100, column 100 above must not stretch the extent; it still ends
  // at the formula in row 2, column 7.
  EXPECT_EQ(Sheet.LastRow(), 2);
  EXPECT_EQ(Sheet.LastColumn(), 7);
  EXPECT_THROW(Sheet.SetNumber(0, 1, 1), EWorkbookError);
  EXPECT_THROW(Sheet.SetNumber(1, MaxColumns + 1, 1), EWorkbookError);
}

TEST(Workbook, ChecksSheetNamesAsExcelDoes) {
  TWorkbook Book;
  Book.AddSheet("Отчёт");
  // Besides the empty name these hold forbidden characters, an apostrophe at either end, a control
  // character, 32 characters where 31 are allowed, and a name already taken in another case.
  for (const char* Bad : {"", "a:b", "a/b", "a\\b", "a?", "a*", "[a]", "'a", "a'", "a\tb",
                          "1234567890123456789012345678901x", "ОТЧЁТ"})
    EXPECT_THROW(Book.AddSheet(Bad), EWorkbookError) << Bad;
  // The limit counts characters, not bytes: these 31 characters are mostly Cyrillic letters of two
  // bytes in UTF-8.
  EXPECT_NO_THROW(Book.AddSheet("Ровно тридцать один символ ок!!"));
  TWorksheet& Sheet = Book.Sheet(0);
  EXPECT_NO_THROW(Sheet.SetName("отчёт")) << "a sheet may take its own name in another case";
  EXPECT_EQ(Book.FindSheet("ОТЧЁТ"), &Sheet);
}

TEST(Workbook, KeepsSheetOrderAndTheActiveSheet) {
  TWorkbook Book;
  Book.AddSheet("A");
  Book.AddSheet("B");
  Book.AddSheet("C");
  // The active mark follows the sheet, not the index. B is active at 1, the insertion pushes it to
  // 2 and the move takes it to 3, giving First, A, C, B. Deleting B, the last sheet, makes its
  // left neighbour C active.
  Book.SetActiveSheet(1);
  Book.InsertSheet(0, "First");
  EXPECT_EQ(Book.Sheet(Book.ActiveSheet()).Name(), "B");
  Book.MoveSheet(2, 3);
  EXPECT_EQ(Book.Sheet(3).Name(), "B");
  EXPECT_EQ(Book.ActiveSheet(), 3);
  Book.DeleteSheet(3);
  EXPECT_EQ(Book.SheetCount(), 3);
  EXPECT_EQ(Book.Sheet(Book.ActiveSheet()).Name(), "C");
}

TEST(Workbook, RefusesOverlappingMergesAndFindsTallOnes) {
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("S");
  Sheet.Merge({2, 2, 2, 5});
  Sheet.Merge({10, 1, 40, 1});
  // Column 4 of rows 1 to 3 crosses the first area at row 2. The refused merge must leave nothing
  // behind, as the count of two areas further down confirms.
  EXPECT_THROW(Sheet.Merge({1, 4, 3, 4}), EWorkbookError);
  EXPECT_EQ(Sheet.MergedAreaAt(2, 4), (TCellArea{2, 2, 2, 5}));
  EXPECT_EQ(Sheet.MergedAreaAt(35, 1), (TCellArea{10, 1, 40, 1}));
  EXPECT_FALSE(Sheet.MergedAreaAt(2, 6));
  // Row 20 lies well below the area's first row, 10, so a lookup that stopped at areas starting
  // near the row asked for would miss it.
  EXPECT_EQ(Sheet.MergesIntersecting({20, 1, 20, 3}), (std::vector<TCellArea>{{10, 1, 40, 1}}));
  EXPECT_EQ(Sheet.MergesIntersecting({2, 1, 12, 3}), (std::vector<TCellArea>{{2, 2, 2, 5}, {10, 1, 40, 1}}));
  EXPECT_TRUE(Sheet.MergesIntersecting({3, 2, 9, 5}).empty());
  Sheet.Merge({7, 7, 7, 7});
  EXPECT_EQ(Sheet.MergedAreas().size(), 2u) << "a single cell is not merged";
  // One cell inside a merged area is enough to dissolve the whole of it, here rows 10 to 40.
  Sheet.Unmerge({30, 1, 30, 1});
  EXPECT_FALSE(Sheet.MergedAreaAt(10, 1));
}

// Many merged areas: every cell and every row band finds what a scan of
// all of them finds, near the last area and far from it, before and after
// a tall area makes every lookup reach further up.
TEST(Workbook, FindsMergesAmongManyAsAScanDoes) {
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("S");
  // Single-row areas take columns 1 to 3 of the even rows, and two-row areas take columns 5 and 6,
  // the last reaching row 41. Column 4 stays free for the tall area added later, and the checks
  // run to row 42 and column 7 to meet cells outside the areas as well.
  for (Integer Row = 2; Row <= 40; Row += 2) Sheet.Merge({Row, 1, Row, 3});
  for (Integer Row = 5; Row <= 40; Row += 5) Sheet.Merge({Row, 5, Row + 1, 6});
  auto CheckAgainstScan = [&Sheet] {
    // The list is fetched anew on each call, so the second run scans the tall area too.
    const std::vector<TCellArea> All = Sheet.MergedAreas();
    auto Scan = [&All](const TCellArea& Area) {
      std::vector<TCellArea> Found;
      for (const TCellArea& Merged : All)
        if (Merged.Intersects(Area)) Found.push_back(Merged);
      return Found;
    };
    for (Integer Row = 1; Row <= 42; ++Row) {
      for (Integer Col = 1; Col <= 7; ++Col) {
        std::vector<TCellArea> Expected = Scan(TCellArea::Cell(Row, Col));
        std::optional<TCellArea> Found = Sheet.MergedAreaAt(Row, Col);
        EXPECT_EQ(Found.has_value(), !Expected.empty()) << Row << "," << Col;
        // Merged areas cannot overlap, so a single cell has at most one and the front of the list
        // is the full answer.
        if (Found && !Expected.empty()) EXPECT_EQ(*Found, Expected.front()) << Row << "," << Col;
      }
      // The vectors are compared as they stand, so the lookup must return areas in the same order
      // as MergedAreas.
      EXPECT_EQ(Sheet.MergesIntersecting({Row, 1, Row + 2, MaxColumns}), Scan({Row, 1, Row + 2, MaxColumns})) << Row;
    }
  };
  CheckAgainstScan();
  Sheet.Merge({3, 4, 20, 4});
  CheckAgainstScan();
}

// The extent counts cells, heights and merged areas, and shrinks back when
// the area that reached furthest is unmerged.
TEST(Workbook, ExtentFollowsCellsHeightsAndMergedAreas) {
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("S");
  EXPECT_EQ(Sheet.LastRow(), 0);
  EXPECT_EQ(Sheet.LastColumn(), 0);
  Sheet.SetText(3, 2, "x");
  Sheet.SetRowHeight(5, 20);
  Sheet.Merge({4, 3, 9, 6});
  Sheet.Merge({1, 1, 2, 8});
  // Row 9 comes from the first merged area and column 8 from the second. As these go, the extent
  // falls back to the height at row 5 and the text in column 2; once the height is cleared too,
  // the text in row 3 is the last thing left.
  EXPECT_EQ(Sheet.LastRow(), 9);
  EXPECT_EQ(Sheet.LastColumn(), 8);
  Sheet.Unmerge({9, 6, 9, 6});
  EXPECT_EQ(Sheet.LastRow(), 5);
  Sheet.Unmerge({1, 8, 1, 8});
  EXPECT_EQ(Sheet.LastColumn(), 2);
  Sheet.SetRowHeight(5, std::nullopt);
  EXPECT_EQ(Sheet.LastRow(), 3);
}

// A template band of two rows copied below itself, then over itself shifted
// by one row: cells, styles, heights, merges and formulas move along.
TEST(Workbook, CopiesRowsWithTheirFormatting) {
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("Band");
  Sheet.SetText(2, 2, "Header");
  Sheet.SetStyle(2, 2, BoldStyle());
  Sheet.Merge({2, 2, 2, 4});
  Sheet.SetRowHeight(2, 30);
  Sheet.SetFormula(3, 2, "B2&$A$1&C3", TCellValue::OfText("Header"));
  Sheet.SetText(6, 1, "to be replaced");
  Sheet.Merge({6, 1, 7, 2});

  Sheet.CopyRows(Sheet, 2, 3, 6);
  EXPECT_EQ(Sheet.Value(6, 2).Text, "Header");
  EXPECT_TRUE(Sheet.Style(6, 2).Font.Bold);
  EXPECT_EQ(Sheet.RowHeight(6), 30.0);
  EXPECT_EQ(Sheet.MergedAreaAt(6, 3), (TCellArea{6, 2, 6, 4}));
  EXPECT_EQ(Sheet.Kind(6, 1), TCellKind::Empty) << "destination rows are replaced";
  EXPECT_FALSE(Sheet.MergedAreaAt(7, 1)) << "merges crossing the destination go";
  // The copy lies four rows lower, so the relative B2 and C3 become B6 and C7, while the absolute
  // $A$1 stays.
  EXPECT_EQ(Sheet.Formula(7, 2), "B6&$A$1&C7");
  EXPECT_EQ(Sheet.Formula(3, 2), "B2&$A$1&C3") << "the source stays";

  // Rows 6 and 7 go to 7 and 8, so row 7 is both source and destination. Its old formula,
  // "B6&$A$1&C7", must reach row 8 before the header replaces it; a plain top-down copy would put
  // the header in both rows.
  Sheet.CopyRows(Sheet, 6, 7, 7);
  EXPECT_EQ(Sheet.Value(7, 2).Text, "Header");
  EXPECT_EQ(Sheet.Formula(8, 2), "B7&$A$1&C8");
  EXPECT_EQ(Sheet.MergedAreaAt(7, 4), (TCellArea{7, 2, 7, 4}));

  TWorkbook Other;
  // The source sheet belongs to another workbook, which CopyRows refuses; the next test shows that
  // a sheet of the same workbook is accepted.
  EXPECT_THROW(Other.AddSheet("X").CopyRows(Sheet, 1, 1, 1), EWorkbookError);
}

TEST(Workbook, CopiesRowsToAnotherSheet) {
  TWorkbook Book;
  TWorksheet& Template = Book.AddSheet("Template");
  TWorksheet& Output = Book.AddSheet("Output");
  Template.SetNumber(1, 1, 5);
  Template.SetRowHeight(1, 20);
  Output.CopyRows(Template, 1, 1, 100);
  EXPECT_EQ(Output.Value(100, 1), TCellValue::OfNumber(5));
  EXPECT_EQ(Output.RowHeight(100), 20.0);
  EXPECT_EQ(Output.LastRow(), 100);
}
