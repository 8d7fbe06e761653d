/*
 * Checks the conversion between cell addresses as text and row and column numbers, both counted
 * from 1. Names are turned into numbers and back, areas are parsed into their corners, and
 * malformed or outlying addresses must be refused.
 */
#include "exl/CellAddress.h"

#include <gtest/gtest.h>

#include "exl/WorkbookError.h"

TEST(CellAddress, ColumnNamesRoundTripAtLetterBoundaries) {
  struct TCase {
    Integer Col;
    const char* Name;
  };
  // Letters count in base 26 without a zero: ZZ is 26 * 26 + 26 = 702, and AAA follows as 703.
  for (TCase C : {TCase{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {234, "HZ"}, {702, "ZZ"},
                  {703, "AAA"}, {MaxColumns, "XFD"}}) {
    EXPECT_EQ(ColumnName(C.Col), C.Name);
    EXPECT_EQ(ColumnNumber(C.Name), C.Col);
  }
  EXPECT_EQ(ColumnNumber("hz"), 234);
  // Zero can stand for failure because columns start at 1.
  for (const char* Bad : {"", "XFE", "AAAA", "A1", "$A"}) EXPECT_EQ(ColumnNumber(Bad), 0) << Bad;
}

TEST(CellAddress, ParsesCellsAreasWholeColumnsAndRows) {
  struct TCase {
    const char* Address;
    TCellArea Area;
  };
  // An area lists first row, first column, last row, last column; corners given backwards are put
  // in order.
  for (const TCase& C : {
           TCase{"A1", {1, 1, 1, 1}},
           {"$B$3", {3, 2, 3, 2}},
           {"b$3", {3, 2, 3, 2}},
           {"B2:D4", {2, 2, 4, 4}},
           {"D4:B2", {2, 2, 4, 4}},
           {"$A$1:$C$3", {1, 1, 3, 3}},
           {"A:C", {1, 1, MaxRows, 3}},
           {"$HZ:$HZ", {1, 234, MaxRows, 234}},
           {"3:5", {3, 1, 5, MaxColumns}},
           {"XFD1048576", {MaxRows, MaxColumns, MaxRows, MaxColumns}},
       }) {
    TCellArea Area;
    ASSERT_TRUE(TryParseArea(C.Address, Area)) << C.Address;
    EXPECT_EQ(Area, C.Area) << C.Address;
  }
}

TEST(CellAddress, RefusesWhatIsNoAddress) {
  for (const char* Bad : {"", "A", "1", "A0", "XFE1", "A1048577", "1A", "A1:", ":A1", "A1:B",
                          "A:1", "$$A1", "A1B2", "A1 ", "A-1", "Sheet1!A1"}) {
    TCellArea Area;
    EXPECT_FALSE(TryParseArea(Bad, Area)) << Bad;
  }
  EXPECT_THROW(ParseArea("A0"), EWorkbookError);
}

TEST(CellAddress, NamesCellsAndAreas) {
  // The row comes first here, although the name starts with the column: 28 is 26 + 2, so AB.
  EXPECT_EQ(CellName(12, 28), "AB12");
  EXPECT_EQ(AreaName({2, 2, 2, 2}), "B2");
  EXPECT_EQ(AreaName({2, 2, 4, 8}), "B2:H4");
}
