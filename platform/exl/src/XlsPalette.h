#pragma once
// The colour palette of .xls files: colours are indexes 8 to 63 into it
// (0 to 7 repeat the first eight); a file may replace the defaults.
#include <array>
#include <optional>
#include <set>

#include "exl/CellStyle.h"

class TXlsPalette {
public:
  static constexpr Integer First = 8;
  static constexpr Integer Count = 56;
  // Indexes files use for "automatic": the window text and background.
  static constexpr Word AutomaticText = 0x40;
  static constexpr Word AutomaticBackground = 0x41;
  static constexpr Word AutomaticFont = 0x7FFF;

  TXlsPalette();
  // The colour at Index; automatic (empty) for the system indexes and
  // indexes out of range.
  std::optional<TRgb> Color(Word Index) const;
  void SetColor(Integer Index, TRgb Color);
  bool IsDefault() const;
  const std::array<TRgb, Count>& Colors() const { return FColors; }

  // Makes room for the colours of a workbook: each keeps an equal entry
  // where the palette has one, else takes over an entry no colour uses.
  void Assign(const std::set<TRgb>& Colors);
  // The equal entry, else the nearest.
  Word IndexOf(TRgb Color) const;

private:
  std::array<TRgb, Count> FColors;
};
