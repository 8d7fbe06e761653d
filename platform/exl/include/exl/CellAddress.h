#pragma once
// A1-style addressing. Rows and columns count from 1, as Excel counts them.
#include "rtl/Types.h"

inline constexpr Integer MaxRows = 1048576;
inline constexpr Integer MaxColumns = 16384;

// A rectangle of cells, corners included.
struct TCellArea {
  Integer Top = 1;
  Integer Left = 1;
  Integer Bottom = 1;
  Integer Right = 1;

  static TCellArea Cell(Integer Row, Integer Col) { return {Row, Col, Row, Col}; }
  Integer RowCount() const { return Bottom - Top + 1; }
  Integer ColumnCount() const { return Right - Left + 1; }
  bool Contains(Integer Row, Integer Col) const {
    return Row >= Top && Row <= Bottom && Col >= Left && Col <= Right;
  }
  bool Intersects(const TCellArea& Other) const {
    return Top <= Other.Bottom && Other.Top <= Bottom && Left <= Other.Right &&
           Other.Left <= Right;
  }
  bool IsWholeRows() const { return Left == 1 && Right == MaxColumns; }
  bool IsWholeColumns() const { return Top == 1 && Bottom == MaxRows; }
  friend bool operator==(const TCellArea&, const TCellArea&) = default;
};

// 1 -> "A", 26 -> "Z", 27 -> "AA".
String ColumnName(Integer Col);
// "A" -> 1, "hz" -> 234; 0 when Letters is not a column name within MaxColumns.
Integer ColumnNumber(const String& Letters);
// "B3".
String CellName(Integer Row, Integer Col);
// "A1:C3", or "A1" for a single cell.
String AreaName(const TCellArea& Area);

// Reads "A1", "$A$1", "B2:D4" (corners in any order), whole columns "A:C"
// and whole rows "3:5"; "$" marks are allowed everywhere and ignored.
bool TryParseArea(const String& Address, TCellArea& Area);
// As TryParseArea; raises EWorkbookError naming the address.
TCellArea ParseArea(const String& Address);
