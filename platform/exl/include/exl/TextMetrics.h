#pragma once
// How wide text is and how tall its lines are in a font, in pixels at
// 96 dpi, as Excel lays out cells on screen.
#include <array>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

#include "exl/CellStyle.h"

struct TFontMetrics {
  // The height of one line with the cell's padding, as a row of one line
  // has it (17 for Arial 10).
  Integer LineHeight = 17;
  // The width of the widest digit: the unit of column widths (7 for Arial 10).
  Integer DigitWidth = 7;
};

class TTextMeasurer {
public:
  virtual ~TTextMeasurer() = default;
  virtual TFontMetrics Metrics(const TCellFont& Font) = 0;
  // The advance width of a UTF-8 text on one line.
  virtual double TextWidth(const TCellFont& Font, std::string_view Text) = 0;
};

// An estimate from the font size alone, for when no font file is found.
class TEstimatedTextMeasurer : public TTextMeasurer {
public:
  TFontMetrics Metrics(const TCellFont& Font) override;
  double TextWidth(const TCellFont& Font, std::string_view Text) override;
};

// Measures with the font file fontconfig finds for the font's name, weight
// and slant; fontconfig's substitutions give a metric-compatible font for
// a missing one (Liberation Sans for Arial) or else its default font.
// Falls back to the estimate when no file can be loaded. Faces and glyph
// advances are cached for the measurer's life.
class TFontFileMeasurer : public TTextMeasurer {
public:
  TFontFileMeasurer();
  ~TFontFileMeasurer() override;
  TFontFileMeasurer(const TFontFileMeasurer&) = delete;
  TFontFileMeasurer& operator=(const TFontFileMeasurer&) = delete;

  TFontMetrics Metrics(const TCellFont& Font) override;
  double TextWidth(const TCellFont& Font, std::string_view Text) override;
  // The file that measures Font, "" when there is none.
  String FontFile(const TCellFont& Font);

private:
  struct TFace;
  struct TSizeAdvances;
  // A font measured lately with its face, the advances of its size and its
  // metrics once known: a row fit measures word after word in one font
  // between widths of the default font, and finding the face and size
  // again for each word costs more than the word.
  struct TRecentFont {
    String Name;
    bool Bold = false;
    bool Italic = false;
    double Size = 0;
    TFace* Face = nullptr;  // nullptr in an unused entry
    TSizeAdvances* Advances = nullptr;  // nullptr until text is measured
    std::optional<TFontMetrics> Metrics;
    bool Is(const TCellFont& Font) const {
      return Face && Font.Size == Size && Font.Bold == Bold && Font.Italic == Italic && Font.Name == Name;
    }
  };
  TFace* FaceFor(const TCellFont& Font);
  TRecentFont& Recent(const TCellFont& Font);
  TFontMetrics MeasureMetrics(TFace& Face, const TCellFont& Font);

  struct TLibrary;
  std::unique_ptr<TLibrary> FLibrary;
  using TFaces = std::map<std::tuple<String, bool, bool>, std::unique_ptr<TFace>, std::less<>>;
  TFaces FFaces;
  std::array<TRecentFont, 2> FRecent;
  size_t FNewest = 0;  // the entry of FRecent used last
  TEstimatedTextMeasurer FEstimate;
};
