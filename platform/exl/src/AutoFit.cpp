#include "exl/AutoFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Unicode.h"
#include "exl/NumberFormat.h"
#include "exl/SheetGeometry.h"

namespace {

constexpr double MaxRowHeight = 409.5;
// 72 points to the inch over 96 pixels.
constexpr double PointsPerPixel = 0.75;

// Calls Visit with every line of Text, without its line break.
template <typename TVisit>
void ForEachLine(std::string_view Text, TVisit&& Visit) {
  for (size_t Start = 0;;) {
    size_t End = std::min(Text.find('\n', Start), Text.size());
    std::string_view Line = Text.substr(Start, End - Start);
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    Visit(Line);
    if (End == Text.size()) return;
    Start = End + 1;
  }
}

// Lines a word wider than Width takes, and the width left on its last line.
Integer BreakWord(TTextMeasurer& Measurer, const TCellFont& Font, std::string_view Word, double Width,
                  double& LastLine) {
  Integer Lines = 1;
  LastLine = 0;
  for (size_t I = 0; I < Word.size();) {
    size_t Start = I;
    NextCodePoint(Word, I);
    double Char = Measurer.TextWidth(Font, Word.substr(Start, I - Start));
    // The test for LastLine > 0 puts at least one character on each line, even one wider than
    // Width. With Width 20 and four 7-pixel characters, the third would reach 21, so the result is
    // two lines with 14 left on the last.
    if (LastLine > 0 && LastLine + Char > Width) {
      ++Lines;
      LastLine = 0;
    }
    LastLine += Char;
  }
  return Lines;
}

// A text's words with their widths in one font, measured once for every
// width it is wrapped in: a row fit wraps the same text in a merged header
// and in the scratch cell that copies it.
class TMeasuredText {
public:
  TMeasuredText(TTextMeasurer& Measurer, const TCellFont& Font, String Text);
  bool Is(const TCellFont& Font, std::string_view Text) const { return Text == FText && Font == FFont; }
  Integer LineCount(TTextMeasurer& Measurer, double Width) const;

private:
  // A word of a line of the text; an entry without text ends the line.
  struct TWord {
    size_t Start = 0;
    size_t Size = 0;
    double Width = 0;
  };
  TCellFont FFont;
  String FText;
  double FSpace;
  std::vector<TWord> FWords;
};

TMeasuredText::TMeasuredText(TTextMeasurer& Measurer, const TCellFont& Font, String Text)
    : FFont(Font), FText(std::move(Text)), FSpace(Measurer.TextWidth(Font, " ")) {
  std::string_view Whole = FText;
  FWords.reserve(16);  // room for the words of most cells' texts at once
  ForEachLine(Whole, [&](std::string_view Line) {
    size_t I = 0;
    while (I < Line.size()) {
      while (I < Line.size() && Line[I] == ' ') ++I;
      if (I == Line.size()) break;
      size_t Start = I;
      I = std::min(Line.find(' ', I), Line.size());
      std::string_view Word = Line.substr(Start, I - Start);
      FWords.push_back({static_cast<size_t>(Word.data() - Whole.data()), Word.size(), Measurer.TextWidth(Font, Word)});
    }
    FWords.push_back({});
  });
}

Integer TMeasuredText::LineCount(TTextMeasurer& Measurer, double Width) const {
  Integer Lines = 0;
  double Line = -1;  // width used on the current line; -1 before its first word
  for (const TWord& Word : FWords) {
    if (Word.Size == 0) {
      ++Lines;
      Line = -1;
    } else if (Line >= 0 && Line + FSpace + Word.Width <= Width) {
      Line += FSpace + Word.Width;
    } else {
      if (Line >= 0) ++Lines;
      if (Word.Width > Width) {
        double Last;
        Lines += BreakWord(Measurer, FFont, std::string_view(FText).substr(Word.Start, Word.Size), Width, Last) - 1;
        Line = Last;
      } else {
        Line = Word.Width;
      }
    }
  }
  return Lines;
}

bool HasContents(const TCell& Cell) { return Cell.Kind() != TCellKind::Empty; }

String ShownText(const TWorksheet& Sheet, Integer Row, Integer Col) {
  return FormatCellValue(Sheet.Value(Row, Col), Sheet.Style(Row, Col).NumberFormat,
                         Sheet.Workbook().Date1904());
}

// The widest shown text of Col in rows FromRow..ToRow, -1 when none.
double WidestText(const TWorksheet& Sheet, Integer Col, Integer FromRow, Integer ToRow, TTextMeasurer& Measurer) {
  double Widest = -1;
  for (Integer Row = FromRow; Row <= ToRow; ++Row) {
    if (Sheet.Kind(Row, Col) == TCellKind::Empty || Sheet.MergedAreaAt(Row, Col)) continue;
    const TCellFont& Font = Sheet.Style(Row, Col).Font;
    String Text = ShownText(Sheet, Row, Col);
    ForEachLine(Text, [&](std::string_view Line) { Widest = std::max(Widest, Measurer.TextWidth(Font, Line)); });
  }
  return Widest;
}

}  // namespace

Integer WrappedLineCount(TTextMeasurer& Measurer, const TCellFont& Font, std::string_view Text,
                         double Width) {
  return TMeasuredText(Measurer, Font, String(Text)).LineCount(Measurer, Width);
}

double FittedRowHeight(const TWorksheet& Sheet, Integer Row, TTextMeasurer& Measurer) {
  Integer DigitWidth = DigitWidthOf(Sheet.Workbook(), Measurer);
  Integer Pixels = 0;
  std::span<const TCell> Cells = Sheet.RowCells(Row);
  std::optional<TMeasuredText> Wrapped;  // the text wrapped last
  // A fit row holds a scratch cell far right: most of its cells are skipped.
  for (auto It = std::find_if(Cells.begin(), Cells.end(), HasContents); It != Cells.end();
       It = std::find_if(It + 1, Cells.end(), HasContents)) {
    Integer Col = static_cast<Integer>(It - Cells.begin()) + 1;
    TCellArea Area = TCellArea::Cell(Row, Col);
    if (std::optional<TCellArea> Merged = Sheet.MergedAreaAt(Row, Col)) {
      if (Merged->RowCount() > 1) continue;
      Area = *Merged;
    }
    const TCellStyle& Style = Sheet.Style(Row, Col);
    Integer Lines = 1;
    if (Style.WrapText) {
      double Width = AreaPixelWidth(Sheet, Area, DigitWidth) - CellPadding;
      String Text = ShownText(Sheet, Row, Col);
      if (!Wrapped || !Wrapped->Is(Style.Font, Text)) Wrapped.emplace(Measurer, Style.Font, std::move(Text));
      Lines = Wrapped->LineCount(Measurer, std::max(Width, 1.0));
    }
    Pixels = std::max(Pixels, Lines * Measurer.Metrics(Style.Font).LineHeight);
  }
  if (Pixels == 0) return Sheet.DefaultRowHeight();
  return std::min(MaxRowHeight, Pixels * PointsPerPixel);
}

void AutoFitRow(TWorksheet& Sheet, Integer Row, TTextMeasurer& Measurer) {
  bool Filled = std::any_of(Sheet.RowCells(Row).begin(), Sheet.RowCells(Row).end(), HasContents);
  Sheet.SetRowHeight(Row, Filled ? std::optional(FittedRowHeight(Sheet, Row, Measurer)) : std::nullopt);
}

void NoteColumnFit(TWorksheet& Sheet, Integer Col, Integer FromRow, Integer ToRow, TTextMeasurer& Measurer) {
  double Widest = WidestText(Sheet, Col, FromRow, ToRow, Measurer);
  if (Widest >= 0) Sheet.NoteWrittenTextWidth(Col, Widest);
}

std::optional<double> FittedColumnWidth(const TWorksheet& Sheet, Integer Col, TTextMeasurer& Measurer) {
  double Widest = std::max(WidestText(Sheet, Col, Sheet.WrittenRows() + 1, Sheet.LastRow(), Measurer),
                           Sheet.WrittenTextWidth(Col).value_or(-1));
  if (Widest < 0) return std::nullopt;
  Integer DigitWidth = DigitWidthOf(Sheet.Workbook(), Measurer);
  double Width = std::ceil((std::ceil(Widest) + CellPadding) / DigitWidth * 256) / 256;
  return std::min(Width, 255.0);
}

// Unlike a row, a column with nothing to measure keeps its width.
void AutoFitColumn(TWorksheet& Sheet, Integer Col, TTextMeasurer& Measurer) {
  if (std::optional<double> Width = FittedColumnWidth(Sheet, Col, Measurer)) Sheet.SetColumnWidth(Col, Width);
}
