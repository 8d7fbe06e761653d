/*
 * Keeps the colour table of an .xls workbook and translates between its indexes and RGB values. An
 * index is First plus the position in the table. Assign should run before IndexOf, so that the
 * colours in use have a place in the table; IndexOf gives the nearest entry for one that found
 * none.
 */
#include "XlsPalette.h"

#include <vector>

namespace {

constexpr std::array<TRgb, TXlsPalette::Count> DefaultColors = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// The squared distance is enough for comparing: 0xFF0000 and 0x993366 differ by 102, 51 and 102,
// which gives 23409.
long Distance(TRgb A, TRgb B) {
  long Dr = static_cast<long>(A >> 16) - static_cast<long>(B >> 16);
  long Dg = static_cast<long>((A >> 8) & 0xFF) - static_cast<long>((B >> 8) & 0xFF);
  long Db = static_cast<long>(A & 0xFF) - static_cast<long>(B & 0xFF);
  return Dr * Dr + Dg * Dg + Db * Db;
}

}  // namespace

TXlsPalette::TXlsPalette() : FColors(DefaultColors) {}

std::optional<TRgb> TXlsPalette::Color(Word Index) const {
  // Indexes below First read the start of the table as well, so 2 gives the same colour as First +
  // 2.
  if (Index < First) return FColors[Index];
  if (Index >= First + Count) return std::nullopt;
  return FColors[Index - First];
}

void TXlsPalette::SetColor(Integer Index, TRgb Color) {
  // Indexes outside the table are ignored.
  if (Index >= First && Index < First + Count) FColors[Index - First] = Color;
}

bool TXlsPalette::IsDefault() const { return FColors == DefaultColors; }

// All colours are looked up before any entry is replaced, so that no entry a later colour needs is
// overwritten.
void TXlsPalette::Assign(const std::set<TRgb>& Colors) {
  std::array<bool, Count> Used{};
  std::vector<TRgb> Missing;
  for (TRgb Color : Colors) {
    bool Found = false;
    // Stops at the first match, so the second of two equal entries, such as 0x993366, stays free
    // for replacement.
    for (Integer I = 0; I < Count && !Found; ++I)
      if (FColors[I] == Color) Found = Used[I] = true;
    if (!Found) Missing.push_back(Color);
  }
  // Replace from the end: the first entries are the colours people pick.
  Integer Free = Count - 1;
  for (TRgb Color : Missing) {
    while (Free >= 0 && Used[Free]) --Free;
    if (Free < 0) return;  // the rest take the nearest colours
    FColors[Free] = Color;
    Used[Free] = true;
  }
}

Word TXlsPalette::IndexOf(TRgb Color) const {
  Integer Best = 0;
  for (Integer I = 0; I < Count; ++I) {
    if (FColors[I] == Color) return static_cast<Word>(First + I);
    // On equal distance the earlier entry stays, as only a smaller one replaces it.
    if (Distance(FColors[I], Color) < Distance(FColors[Best], Color)) Best = I;
  }
  return static_cast<Word>(First + Best);
}
