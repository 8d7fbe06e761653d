/*
 * Converts between cell addresses as text and row and column numbers counted from 1. Parsing goes
 * through ReadCorner once or twice, and TryParseArea then decides whether the corners fit
 * together. Dollar signs are accepted but not kept, and 0 stands for a missing row or column
 * throughout.
 */
#include "exl/CellAddress.h"

#include <algorithm>

#include "exl/WorkbookError.h"

namespace {

bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// One side of an address: [$]letters[$]digits, either part optional.
// Values are 0 where the part is missing; false when nothing was read or a
// part is out of range.
bool ReadCorner(const String& S, size_t& I, Integer& Row, Integer& Col) {
  size_t Start = I;
  if (I < S.size() && S[I] == '$') ++I;
  size_t Letters = I;
  while (I < S.size() && IsLetter(S[I])) ++I;
  Col = 0;
  if (I > Letters) {
    if (I - Letters > 3) return false;
    Col = ColumnNumber(S.substr(Letters, I - Letters));
    if (Col == 0) return false;
  }
  if (I < S.size() && S[I] == '$') {
    if (Col == 0 && I > Start) return false;  // "$$1"
    ++I;
  }
  size_t Digits = I;
  Int64 Value = 0;
  while (I < S.size() && IsDigit(S[I])) {
    Value = Value * 10 + (S[I] - '0');
    // Checked at each digit, so a long run of digits stops before Value can overflow.
    if (Value > MaxRows) return false;
    ++I;
  }
  Row = static_cast<Integer>(Value);
  // Digits that amount to 0, as in "A0", are an error and not a missing row.
  if (I > Digits && Row == 0) return false;
  return Row != 0 || Col != 0;
}

}  // namespace

String ColumnName(Integer Col) {
  String Name;
  // Letters run from 1 to 26 with no zero, hence the Col - 1. For 28, 27 % 26 = 1 gives "B" and 27
  // / 26 = 1 gives "A", so "AB". Zero or less gives an empty name.
  for (; Col > 0; Col = (Col - 1) / 26) Name.insert(Name.begin(), static_cast<char>('A' + (Col - 1) % 26));
  return Name;
}

Integer ColumnNumber(const String& Letters) {
  if (Letters.empty() || Letters.size() > 3) return 0;
  Integer Col = 0;
  for (char C : Letters) {
    if (!IsLetter(C)) return 0;
    // Setting bit 0x20 turns an ASCII capital into its small letter. "AB" is 1 * 26 + 2 = 28.
    Col = Col * 26 + ((C | 0x20) - 'a' + 1);
  }
  return Col <= MaxColumns ? Col : 0;
}

String CellName(Integer Row, Integer Col) { return ColumnName(Col) + std::to_string(Row); }

// Whole columns and rows get no short form; they are written with both corner cells.
String AreaName(const TCellArea& Area) {
  String First = CellName(Area.Top, Area.Left);
  if (Area.Top == Area.Bottom && Area.Left == Area.Right) return First;
  return First + ":" + CellName(Area.Bottom, Area.Right);
}

// Area is assigned on success only. A single address must name a cell, so "A" fails while "A:A" is
// a whole column.
bool TryParseArea(const String& Address, TCellArea& Area) {
  size_t I = 0;
  Integer Row1, Col1, Row2, Col2;
  if (!ReadCorner(Address, I, Row1, Col1)) return false;
  if (I == Address.size()) {
    if (Row1 == 0 || Col1 == 0) return false;
    Area = TCellArea::Cell(Row1, Col1);
    return true;
  }
  if (Address[I] != ':') return false;
  ++I;
  if (!ReadCorner(Address, I, Row2, Col2) || I != Address.size()) return false;
  // Both corners must be of one kind: cells, whole columns or whole rows.
  bool Cells = Row1 && Col1 && Row2 && Col2;
  bool Columns = !Row1 && !Row2 && Col1 && Col2;
  bool Rows = Row1 && Row2 && !Col1 && !Col2;
  if (Columns) Row1 = 1, Row2 = MaxRows;
  else if (Rows) Col1 = 1, Col2 = MaxColumns;
  else if (!Cells) return false;
  // Corners may come in either order: "C3:A1" gives the same area as "A1:C3".
  Area = {std::min(Row1, Row2), std::min(Col1, Col2), std::max(Row1, Row2), std::max(Col1, Col2)};
  return true;
}

TCellArea ParseArea(const String& Address) {
  TCellArea Area;
  if (!TryParseArea(Address, Area)) throw EWorkbookError("Invalid cell address \"" + Address + "\"");
  return Area;
}
