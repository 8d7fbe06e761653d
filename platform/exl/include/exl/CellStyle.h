#pragma once
// The shared formatting of cells. A workbook keeps each distinct style once
// and cells refer to it by index (TWorkbook::AddStyle).
#include <compare>
#include <cstdint>
#include <optional>

#include "rtl/Types.h"

// 0xRRGGBB. An empty std::optional<TRgb> is the automatic colour.
using TRgb = std::uint32_t;

enum class TUnderline : Byte { None, Single, Double };

struct TCellFont {
  String Name = "Arial";
  double Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  TUnderline Underline = TUnderline::None;
  std::optional<TRgb> Color;
  auto operator<=>(const TCellFont&) const = default;
};

enum class THorizontalAlignment : Byte {
  General, Left, Center, Right, Fill, Justify, CenterAcrossSelection
};
enum class TVerticalAlignment : Byte { Top, Center, Bottom, Justify };

// The line styles files know, in the order of their codes in .xls files.
enum class TBorderLine : Byte {
  None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair, MediumDashed, DashDot,
  MediumDashDot, DashDotDot, MediumDashDotDot, SlantDashDot
};

struct TBorderEdge {
  TBorderLine Line = TBorderLine::None;
  std::optional<TRgb> Color;
  auto operator<=>(const TBorderEdge&) const = default;
};

struct TCellBorders {
  TBorderEdge Left, Right, Top, Bottom;
  auto operator<=>(const TCellBorders&) const = default;
};

inline constexpr const char* GeneralFormat = "General";

struct TCellStyle {
  TCellFont Font;
  std::optional<TRgb> Fill;  // solid background; none when empty
  TCellBorders Borders;
  String NumberFormat = GeneralFormat;  // Excel's format code
  THorizontalAlignment HorizontalAlignment = THorizontalAlignment::General;
  TVerticalAlignment VerticalAlignment = TVerticalAlignment::Bottom;
  bool WrapText = false;
  auto operator<=>(const TCellStyle&) const = default;
};
