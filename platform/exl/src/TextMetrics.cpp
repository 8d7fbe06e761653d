/*
 * Measures line height, digit width and text width in pixels at 96 dpi, either by fixed ratios of
 * the font size or from the font file that fontconfig picks and FreeType loads. The file measurer
 * gets its face through Recent and FaceFor and keeps results per face and size. When a face can't
 * be loaded or sized, the estimate answers instead. Measuring changes the caches and the face's
 * current size, so calls on one measurer must not overlap.
 */
#include "exl/TextMetrics.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "Unicode.h"

namespace {

constexpr double Dpi = 96;

// A point is 1/72 inch: 11 points give 11 * 96 / 72 = 14.67 pixels.
double PixelSize(const TCellFont& Font) { return Font.Size * Dpi / 72; }

// The padding Excel adds to a line: a row of one line is this much taller
// than the font's ascent and descent.
constexpr Integer LinePadding = 2;

// Code points below this (Latin, Greek, Cyrillic) keep their advances in an
// array: every word of a row fit is measured character by character.
constexpr char32_t CommonCodePoints = 0x500;

}  // namespace

// ------------------------------------------------------------------ estimate

TFontMetrics TEstimatedTextMeasurer::Metrics(const TCellFont& Font) {
  double Px = PixelSize(Font);
  // At 11 points the height is 16.43, rounded to 16, plus 2, so 18; the digit width is 8.07,
  // rounded to 8.
  return {static_cast<Integer>(std::lround(Px * 1.12)) + LinePadding,
          std::max(1, static_cast<Integer>(std::lround(Px * 0.55)))};
}

double TEstimatedTextMeasurer::TextWidth(const TCellFont& Font, std::string_view Text) {
  size_t Chars = 0;
  for (size_t I = 0; I < Text.size(); ++Chars) NextCodePoint(Text, I);
  return static_cast<double>(Chars) * PixelSize(Font) * (Font.Bold ? 0.6 : 0.55);
}

// ---------------------------------------------------------------- font files

struct TFontFileMeasurer::TLibrary {
  // Either handle may stay null; FaceFor then yields a face without a font, and the estimate is
  // used.
  FT_Library Ft = nullptr;
  FcConfig* Config = nullptr;

  TLibrary() {
    if (FT_Init_FreeType(&Ft) != 0) Ft = nullptr;
    Config = FcInitLoadConfigAndFonts();
  }
  ~TLibrary() {
    if (Config) FcConfigDestroy(Config);
    if (Ft) FT_Done_FreeType(Ft);
  }
};

// The advances of one size in pixels, -1 until measured.
struct TFontFileMeasurer::TSizeAdvances {
  std::vector<double> Common = std::vector<double>(CommonCodePoints, -1);
  std::unordered_map<char32_t, double> Rare;
};

struct TFontFileMeasurer::TFace {
  String File;
  FT_Face Face = nullptr;
  // Keyed by size in 1/64 point.
  std::map<long, TSizeAdvances> Advances;
  std::map<long, TFontMetrics> Metrics;

  ~TFace() {
    if (Face) FT_Done_Face(Face);
  }
};

TFontFileMeasurer::TFontFileMeasurer() : FLibrary(std::make_unique<TLibrary>()) {}

TFontFileMeasurer::~TFontFileMeasurer() {
  FFaces.clear();  // before the library that made them
}

// One face serves all sizes of a name, bold and italic. A failed search is kept as well, with a
// null Face, so it isn't repeated for each text.
TFontFileMeasurer::TFace* TFontFileMeasurer::FaceFor(const TCellFont& Font) {
  auto Found = FFaces.find(std::tie(Font.Name, Font.Bold, Font.Italic));
  if (Found != FFaces.end()) return Found->second.get();

  auto Face = std::make_unique<TFace>();
  if (FLibrary->Ft && FLibrary->Config) {
    FcPattern* Pattern = FcPatternCreate();
    FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Font.Name.c_str()));
    FcPatternAddInteger(Pattern, FC_WEIGHT, Font.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(Pattern, FC_SLANT, Font.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions have to be made before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(FLibrary->Config, Pattern, FcMatchPattern);
    FcDefaultSubstitute(Pattern);
    FcResult Result;
    FcPattern* Match = FcFontMatch(FLibrary->Config, Pattern, &Result);
    FcChar8* File = nullptr;
    int Index = 0;
    // File points into Match, so it is used and copied before Match is destroyed.
    if (Match && FcPatternGetString(Match, FC_FILE, 0, &File) == FcResultMatch) {
      FcPatternGetInteger(Match, FC_INDEX, 0, &Index);
      if (FT_New_Face(FLibrary->Ft, reinterpret_cast<const char*>(File), Index, &Face->Face) == 0)
        Face->File = reinterpret_cast<const char*>(File);
      else
        Face->Face = nullptr;
    }
    if (Match) FcPatternDestroy(Match);
    FcPatternDestroy(Pattern);
  }
  return FFaces.emplace(std::make_tuple(Font.Name, Font.Bold, Font.Italic), std::move(Face)).first->second.get();
}

String TFontFileMeasurer::FontFile(const TCellFont& Font) { return FaceFor(Font)->File; }

namespace {

// FreeType takes sizes in 1/64 point, so the cache key is also the size to set: 10.5 points give
// 672.
long SizeKey(const TCellFont& Font) { return std::lround(Font.Size * 64); }

// The size stays set on a face that other sizes share, so it has to be set anew before measuring.
bool SetSize(FT_Face Face, const TCellFont& Font) {
  return FT_Set_Char_Size(Face, 0, SizeKey(Font), static_cast<FT_UInt>(Dpi), static_cast<FT_UInt>(Dpi)) == 0;
}

// The hinted advance of one character in pixels, as the screen shows it.
double Advance(FT_Face Face, char32_t C) {
  // A character the font lacks gets glyph 0, and the width of that glyph counts.
  FT_UInt Glyph = FT_Get_Char_Index(Face, C);
  if (FT_Load_Glyph(Face, Glyph, FT_LOAD_DEFAULT) != 0) return 0;
  return static_cast<double>(Face->glyph->advance.x) / 64;
}

}  // namespace

// Keeps the last two fonts, so text switching between them skips the map. With A newest and B the
// other, asking for C replaces B. The reference holds its font only until a later call reuses the
// entry.
TFontFileMeasurer::TRecentFont& TFontFileMeasurer::Recent(const TCellFont& Font) {
  if (!FRecent[FNewest].Is(Font)) {
    // The other entry, or else the one used longer ago makes room.
    FNewest = 1 - FNewest;
    if (!FRecent[FNewest].Is(Font))
      FRecent[FNewest] = {Font.Name, Font.Bold, Font.Italic, Font.Size, FaceFor(Font), nullptr, std::nullopt};
  }
  return FRecent[FNewest];
}

TFontMetrics TFontFileMeasurer::Metrics(const TCellFont& Font) {
  TRecentFont& Sized = Recent(Font);
  if (!Sized.Metrics) Sized.Metrics = MeasureMetrics(*Sized.Face, Font);
  return *Sized.Metrics;
}

TFontMetrics TFontFileMeasurer::MeasureMetrics(TFace& Face, const TCellFont& Font) {
  if (!Face.Face) return FEstimate.Metrics(Font);
  auto Found = Face.Metrics.find(SizeKey(Font));
  if (Found != Face.Metrics.end()) return Found->second;
  if (!SetSize(Face.Face, Font)) return FEstimate.Metrics(Font);

  FT_Face F = Face.Face;
  // FreeType gives the descender as negative below the baseline, hence the sign change.
  double Ascent = F->ascender, Descent = -F->descender;
  // Excel's line height follows the Windows ascent and descent.
  if (auto* Os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(F, FT_SFNT_OS2)); Os2 && Os2->usWinAscent)
    Ascent = Os2->usWinAscent, Descent = Os2->usWinDescent;
  double Units = F->units_per_EM ? F->units_per_EM : 2048;
  TFontMetrics Metrics;
  // An ascent and descent of 2400 units in all, at 2048 per em and 16 pixels, give 18.75, rounded
  // to 19, plus 2, so 21.
  Metrics.LineHeight =
      static_cast<Integer>(std::lround((Ascent + Descent) * PixelSize(Font) / Units)) + LinePadding;
  double Widest = 0;
  for (char32_t Digit = U'0'; Digit <= U'9'; ++Digit) Widest = std::max(Widest, Advance(F, Digit));
  Metrics.DigitWidth = std::max(1, static_cast<Integer>(std::lround(Widest)));
  Face.Metrics.emplace(SizeKey(Font), Metrics);
  return Metrics;
}

double TFontFileMeasurer::TextWidth(const TCellFont& Font, std::string_view Text) {
  TRecentFont& Sized = Recent(Font);
  FT_Face Face = Sized.Face->Face;
  if (!Face) return FEstimate.TextWidth(Font, Text);
  // Map entries stay in place when other sizes are added, so this pointer can be kept.
  if (!Sized.Advances) Sized.Advances = &Sized.Face->Advances[SizeKey(Font)];
  TSizeAdvances& Advances = *Sized.Advances;
  bool SizeSet = false;
  double Width = 0;
  for (size_t I = 0; I < Text.size();) {
    char32_t C = NextCodePoint(Text, I);
    // Known refers to the cache entry itself, so an advance stored below serves later texts too.
    double& Known = C < CommonCodePoints ? Advances.Common[C] : Advances.Rare.try_emplace(C, -1.0).first->second;
    if (Known < 0) {
      // The size is set at most once per call, and only if a character is new. If that fails, the
      // sum so far is dropped and the whole text estimated.
      if (!SizeSet && !SetSize(Face, Font)) return FEstimate.TextWidth(Font, Text);
      SizeSet = true;
      Known = Advance(Face, C);
    }
    Width += Known;
  }
  return Width;
}
