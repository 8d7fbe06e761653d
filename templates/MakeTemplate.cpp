// Builds a template workbook from its text source. One statement a line;
// "#" starts a comment line:
//   sheet <name>                     a new sheet; later lines apply to it
//   style <name> <key>=<value> ...   bold, italic, wrap=1; size=<points>,
//                                    font=<name>, align=left|center|right,
//                                    valign=top|center|bottom, fill=RRGGBB,
//                                    border=thin|medium, format=<code>
//                                    (quoted when it holds blanks)
//   width <column> <characters>      as Excel shows it
//   height <row> <points>
//   cell <A1> <style or -> <text>    the text is the rest of the line
//   merge <A1:B2>
// Usage: MakeTemplate <source.txt> <target.xls>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "exl/Excel.h"
#include "exl/WorkbookError.h"
#include "exl/WorkbookFiles.h"

namespace {

// The exception ends up in main's std::exception handler. Where is "file:line", so the message
// leads straight to the faulty statement.
[[noreturn]] void Fail(const std::string& Where, const std::string& What) {
  throw std::runtime_error(Where + ": " + What);
}

// Applies one key to a style and leaves its other properties alone. Bold, italic and wrap are
// switched on by the key itself, whatever its value. An unlisted align value means left and an
// unlisted valign value means bottom, while an unknown key stops the build. Fill is read as
// hexadecimal: FF8000 becomes 16744448.
void SetStyleKey(TCellStyle& Style, const std::string& Key, const std::string& Value, const std::string& Where) {
  if (Key == "bold") Style.Font.Bold = true;
  else if (Key == "italic") Style.Font.Italic = true;
  else if (Key == "wrap") Style.WrapText = true;
  else if (Key == "size") Style.Font.Size = std::stod(Value);
  else if (Key == "font") Style.Font.Name = Value;
  else if (Key == "fill") Style.Fill = static_cast<TRgb>(std::stoul(Value, nullptr, 16));
  else if (Key == "format") Style.NumberFormat = Value;
  else if (Key == "align")
    Style.HorizontalAlignment = Value == "center" ? THorizontalAlignment::Center
                                : Value == "right" ? THorizontalAlignment::Right
                                                   : THorizontalAlignment::Left;
  else if (Key == "valign")
    Style.VerticalAlignment = Value == "center" ? TVerticalAlignment::Center
                              : Value == "top"  ? TVerticalAlignment::Top
                                                : TVerticalAlignment::Bottom;
  else if (Key == "border") {
    // Any value but "medium" gives a thin line, and all four sides get the same edge.
    TBorderEdge Edge{Value == "medium" ? TBorderLine::Medium : TBorderLine::Thin, std::nullopt};
    Style.Borders = {Edge, Edge, Edge, Edge};
  } else
    Fail(Where, "unknown style key \"" + Key + "\"");
}

// Reads the source once from top to bottom, so a sheet or style must stand above the lines that
// use it. Styles belong to the whole workbook and stay known when a new sheet begins. Number
// counts blank and comment lines too, which keeps Where equal to the line an editor shows.
void Build(std::istream& Source, const std::string& SourceName, TWorkbook& Book, ExcelApplication& App) {
  std::map<std::string, TCellStyle> Styles;
  TWorksheet* Sheet = nullptr;
  std::string Line;
  for (int Number = 1; std::getline(Source, Line); ++Number) {
    std::string Where = SourceName + ":" + std::to_string(Number);
    std::istringstream In(Line);
    std::string Word;
    // A blank line yields no word and is skipped like a comment.
    if (!(In >> Word) || Word[0] == '#') continue;
    if (Word == "sheet") {
      std::string Name;
      In >> Name;
      // Only the newest sheet is remembered, so later lines can't return to an earlier one.
      Sheet = &Book.AddSheet(Name);
      continue;
    }
    if (Word == "style") {
      std::string Name, Pair;
      In >> Name;
      // A second "style" line with the same name adds to the first instead of starting afresh.
      TCellStyle& Style = Styles[Name];
      while (In >> Pair) {
        // A quoted value may hold blanks: format="dd.mm.yyyy hh:mm".
        for (std::string More; Pair.find("=\"") != std::string::npos && Pair.back() != '"' && In >> More;)
          Pair += " " + More;
        // Drops the two quotes: in format="a b" the =" is found at 6 and the size is 12, so
        // "format=" is joined with the 3 characters from position 8, giving format=a b.
        if (size_t Quote = Pair.find("=\""); Quote != std::string::npos && Pair.back() == '"')
          Pair = Pair.substr(0, Quote + 1) + Pair.substr(Quote + 2, Pair.size() - Quote - 3);
        // The split is at the first "=", so a value may contain more of them. A bare word such as
        // bold becomes a key with an empty value.
        size_t Eq = Pair.find('=');
        SetStyleKey(Style, Pair.substr(0, Eq), Eq == std::string::npos ? "" : Pair.substr(Eq + 1), Where);
      }
      continue;
    }
    // Everything below uses Sheet, so this check must come first; even an unknown word is reported
    // this way before the first sheet.
    if (!Sheet) Fail(Where, "\"" + Word + "\" before the first sheet");
    ExcelWorksheet Ws = App.Worksheet(*Sheet);
    std::string Arg;
    In >> Arg;
    if (Word == "width") {
      double Width;
      In >> Width;
      // A whole column is addressed as a range: C becomes "C:C".
      Ws.Range(Arg + ":" + Arg).SetColumnWidth(Width);
    } else if (Word == "height") {
      double Points;
      In >> Points;
      Sheet->SetRowHeight(std::stoi(Arg), Points);
    } else if (Word == "merge") {
      Sheet->Merge(ParseArea(Arg));
    } else if (Word == "cell") {
      std::string StyleName, Text;
      In >> StyleName;
      // Blanks before the text are skipped and those inside it are kept. Without text the string
      // stays empty, and the cell gets only its style.
      std::getline(In >> std::ws, Text);
      TCellArea At = ParseArea(Arg);
      if (StyleName != "-") {
        auto Found = Styles.find(StyleName);
        if (Found == Styles.end()) Fail(Where, "unknown style \"" + StyleName + "\"");
        Sheet->SetStyle(At.Top, At.Left, Found->second);
      }
      if (!Text.empty()) Sheet->SetText(At.Top, At.Left, Text);
    } else {
      Fail(Where, "unknown statement \"" + Word + "\"");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: MakeTemplate <source.txt> <target.xls>\n";
    return 2;
  }
  try {
    std::ifstream Source(argv[1]);
    // Opening an ifstream doesn't throw by default, so failure has to be tested here.
    if (!Source) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    TWorkbook Book;
    ExcelApplication App;
    Build(Source, argv[1], Book, App);
    // Saving waits until the whole source has been built, so a faulty statement leaves the target
    // unwritten.
    SaveWorkbook(Book, argv[2]);
  } catch (const Exception& E) {
    // The source name is added here, while messages from Fail in the next handler already begin
    // with it.
    std::cerr << argv[1] << ": " << E.Message() << "\n";
    return 1;
  } catch (const std::exception& E) {
    std::cerr << E.what() << "\n";
    return 1;
  }
  return 0;
}
