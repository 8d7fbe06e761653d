/*
 * Builds a TWorkbook from the record stream of a workbook, starting with the global records and
 * then visiting each worksheet at the offset they give. The global records are kept raw at first,
 * as fonts, formats, cell formats and colours refer to each other by number; they become styles
 * once the last of them has been read. Sheet records are then handled one by one and write
 * straight into the current sheet. Formulas are the exception: one may wait for a later record
 * with its text, and those sharing tokens wait for the end of the sheet. Broken structure raises
 * EWorkbookError.
 */
#include "XlsReader.h"

#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "BiffFormula.h"
#include "BiffRecords.h"
#include "BuiltinFormats.h"
#include "XlsPalette.h"
#include "exl/WorkbookError.h"

namespace {

using namespace Biff;

constexpr Word Biff8 = 0x0600;
constexpr Word GlobalsSubstream = 0x0005, WorksheetSubstream = 0x0010;
constexpr Integer XlsColumns = 256;

// The colour stays a palette index here, since a palette record may still change what the index
// means; StyleOf looks it up.
struct TRawFont {
  TCellFont Font;
  Word Color = TXlsPalette::AutomaticFont;
};

struct TRawXf {
  Word Font = 0, Format = 0;
  Byte HAlign = 0, VAlign = 2;
  bool Wrap = false;
  Byte Lines[4] = {};        // left, right, top, bottom
  Byte LineColors[4] = {};
  Byte Pattern = 0, Fore = TXlsPalette::AutomaticText;
};

// Tabs that are not worksheets get an entry too, because the active tab is counted over all tabs;
// see WorksheetIndex.
struct TSheetEntry {
  std::uint32_t Offset;
  bool IsWorksheet;
  String Name;
};

// A formula's result that a STRING record may still have to complete.
struct TFormulaRecord {
  // Both count from 1, while the records count from 0.
  Integer Row, Col;
  TCellValue Cached;
  std::vector<Byte> Tokens;
};

struct TSharedFormula {
  TCellArea Area;
  std::vector<Byte> Tokens;
};

// An RK number: a 30-bit integer or the high bits of a double, maybe /100.
double RkValue(std::uint32_t Rk) {
  // Bit 1 chooses the integer form and bit 0 the division by 100. For example 0xC0E7 has both set:
  // shifted right by two it is 12345, and the result is 123.45.
  double Value;
  if (Rk & 0x02) {
    // The cast to signed comes before the shift so that the sign survives: 0xFFFFFFFE gives -1,
    // where an unsigned shift would give 1073741823.
    Value = static_cast<double>(static_cast<std::int32_t>(Rk) >> 2);
  } else {
    // The two flag bits are masked off and the other 30 become the top of the double; its low 34
    // bits are zero.
    std::uint64_t Bits = static_cast<std::uint64_t>(Rk & 0xFFFFFFFC) << 32;
    std::memcpy(&Value, &Bits, sizeof Value);
  }
  return (Rk & 0x01) ? Value / 100 : Value;
}

// A code outside the list becomes NA, so the cast cannot produce a value the enumeration lacks.
TCellError ErrorOf(Byte Code) {
  switch (Code) {
    case 0x00: case 0x07: case 0x0F: case 0x17: case 0x1D: case 0x24: case 0x2A:
      return static_cast<TCellError>(Code);
    default: return TCellError::NA;
  }
}

Word SubstreamType(const TRecord& Bof) {
  TRecordReader In(Bof);
  In.U16();  // version
  return In.U16();
}

// Good for one Read: it moves the book out, and the lists gathered from the global records are not
// cleared.
class TXlsReader {
public:
  explicit TXlsReader(std::span<const Byte> Stream) : FRecords(Stream) {}

  std::unique_ptr<TWorkbook> Read() {
    FBook = std::make_unique<TWorkbook>();
    ReadGlobals();
    BuildStyles();
    for (const TSheetEntry& Entry : FSheets) {
      if (!Entry.IsWorksheet) continue;
      ReadSheet(Entry, FBook->AddSheet(Entry.Name));
    }
    // Reached, for example, when the tabs are all charts, as those were skipped above.
    if (FBook->SheetCount() == 0) throw EWorkbookError("the workbook has no worksheet");
    // A negative index means that the active tab is no worksheet or does not exist; the book then
    // keeps its own choice.
    if (FActiveSheet >= 0) FBook->SetActiveSheet(FActiveSheet);
    return std::move(FBook);
  }

private:
  void ReadGlobals() {
    TRecord R;
    if (!FRecords.Next(R) || R.Id != Bof) throw EWorkbookError("the workbook stream does not begin a workbook");
    if (TRecordReader(R).U16() != Biff8) throw EWorkbookError("the workbook is not in the Excel 97-2003 format");
    if (SubstreamType(R) != GlobalsSubstream) throw EWorkbookError("the workbook stream does not begin a workbook");
    Integer ActiveTab = 0;
    while (FRecords.Next(R)) {
      TRecordReader In(R);
      switch (R.Id) {
        case Eof:
          // Resolved only here, at the end, so that it does not matter whether the window record
          // came before or after the sheet entries.
          FActiveSheet = WorksheetIndex(ActiveTab);
          return;
        // Checked as soon as it is met, since the contents of the records after it are encrypted
        // and would be read as nonsense.
        case FilePass: throw EWorkbookError("the workbook is protected by a password");
        case DateMode: FBook->SetDate1904(In.U16() != 0); break;
        case Window1:
          In.Skip(10);
          ActiveTab = In.U16();
          break;
        case Font: FFonts.push_back(ReadFont(In)); break;
        case Format: {
          Word Id = In.U16();
          FFormats[Id] = In.UnicodeString();
          break;
        }
        case Xf: FXfs.push_back(ReadXf(In)); break;
        case Palette: {
          Word Count = In.U16();
          // A count above 56 is cut off, which keeps the index within the palette.
          for (Integer I = 0; I < Count && I < TXlsPalette::Count; ++I) {
            std::uint32_t C = In.U32();
            // The file has red in the lowest byte, TRgb has it in the highest, so the two swap:
            // 0x0000FF becomes 0xFF0000. The fourth byte is dropped.
            FPalette.SetColor(TXlsPalette::First + I, ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF));
          }
          break;
        }
        case BoundSheet: {
          TSheetEntry Entry;
          Entry.Offset = In.U32();
          In.U8();  // visibility
          Entry.IsWorksheet = In.U8() == 0;
          Entry.Name = In.UnicodeString(true);
          FSheets.push_back(std::move(Entry));
          break;
        }
        case Sst: ReadSst(In); break;
        default: break;
      }
    }
    throw EWorkbookError("the workbook's global records have no end");
  }

  // Turns a position among all tabs into one among the worksheets. With sheet, chart, sheet, tab 2
  // gives 1 and tab 1, the chart, gives -1; so does a tab past the end.
  Integer WorksheetIndex(Integer Tab) const {
    Integer Index = 0;
    for (Integer I = 0; I < static_cast<Integer>(FSheets.size()); ++I) {
      if (I == Tab) return FSheets[I].IsWorksheet ? Index : -1;
      if (FSheets[I].IsWorksheet) ++Index;
    }
    return -1;
  }

  static TRawFont ReadFont(TRecordReader& In) {
    TRawFont F;
    // Heights are in twentieths of a point: 220 is 11 points.
    F.Font.Size = In.U16() / 20.0;
    Word Flags = In.U16();
    F.Font.Italic = Flags & 0x02;
    F.Color = In.U16();
    // The file gives a weight, not a flag: 400 is normal and 700 bold, and 600 is where bold
    // begins here.
    F.Font.Bold = In.U16() >= 600;
    In.U16();  // super- and subscript
    Byte Underline = In.U8();
    // 0x21 and 0x22 are the accounting forms of the underlines; they are folded into the plain
    // ones.
    F.Font.Underline = (Underline == 0x01 || Underline == 0x21) ? TUnderline::Single
                       : (Underline == 0x02 || Underline == 0x22) ? TUnderline::Double
                                                                  : TUnderline::None;
    In.Skip(3);  // family, character set, reserved
    F.Font.Name = In.UnicodeString(true);
    if (F.Font.Size <= 0) F.Font.Size = 10;
    return F;
  }

  static TRawXf ReadXf(TRecordReader& In) {
    TRawXf X;
    X.Font = In.U16();
    X.Format = In.U16();
    In.U16();  // protection, style flag, parent
    Byte Align = In.U8();
    // One byte holds three values: 0x2A gives horizontal 2, wrapping on and vertical 2.
    X.HAlign = Align & 0x07;
    X.Wrap = Align & 0x08;
    X.VAlign = (Align >> 4) & 0x07;
    In.Skip(3);  // rotation, indent, attributes used
    std::uint32_t Border1 = In.U32(), Border2 = In.U32();
    Word Fill = In.U16();
    // The low 16 bits hold four line styles of four bits each, in the order of Lines: 0x1021 is
    // left 1, right 2, top 0 and bottom 1. The colours take seven bits each, left and right in the
    // first word, top and bottom in the second.
    for (Integer I = 0; I < 4; ++I) X.Lines[I] = (Border1 >> (4 * I)) & 0x0F;
    X.LineColors[0] = (Border1 >> 16) & 0x7F;
    X.LineColors[1] = (Border1 >> 23) & 0x7F;
    X.LineColors[2] = Border2 & 0x7F;
    X.LineColors[3] = (Border2 >> 7) & 0x7F;
    X.Pattern = (Border2 >> 26) & 0x3F;
    X.Fore = Fill & 0x7F;
    return X;
  }

  void ReadSst(TRecordReader& In) {
    In.U32();  // strings in cells
    std::uint32_t Unique = In.U32();
    // Stops at the end of the data even if the count promises more strings. A cell that refers to
    // one of the absent strings is then refused in the LabelSst case.
    for (std::uint32_t I = 0; I < Unique && In.Remaining() > 0; ++I) FStrings.push_back(In.UnicodeString());
  }

  TCellStyle StyleOf(const TRawXf& X) const {
    TCellStyle S;
    // Font numbers skip 4.
    size_t FontIndex = X.Font < 4 ? X.Font : X.Font - 1u;
    // Number 5 is therefore entry 4 of FFonts. A number past the list leaves the font of a new
    // TCellStyle.
    if (FontIndex < FFonts.size()) {
      S.Font = FFonts[FontIndex].Font;
      S.Font.Color = FPalette.Color(FFonts[FontIndex].Color);
    }
    // A format from the file wins over the built-in one with the same number.
    auto Custom = FFormats.find(X.Format);
    S.NumberFormat = Custom != FFormats.end() ? Custom->second : BuiltinFormatCode(X.Format);
    // The field has three bits, so 7 is the only value the cast must not see. The vertical field
    // is as wide, but only 0 to 3 are cast.
    S.HorizontalAlignment = X.HAlign <= 6 ? static_cast<THorizontalAlignment>(X.HAlign) : THorizontalAlignment::Justify;
    S.VerticalAlignment = X.VAlign <= 3 ? static_cast<TVerticalAlignment>(X.VAlign) : TVerticalAlignment::Justify;
    S.WrapText = X.Wrap;
    TBorderEdge* Edges[4] = {&S.Borders.Left, &S.Borders.Right, &S.Borders.Top, &S.Borders.Bottom};
    for (Integer I = 0; I < 4; ++I) {
      // Without a line the colour bits mean nothing, so the edge stays as it is in a new style.
      if (X.Lines[I] == 0) continue;
      Edges[I]->Line = X.Lines[I] <= 13 ? static_cast<TBorderLine>(X.Lines[I]) : TBorderLine::Thin;
      Edges[I]->Color = FPalette.Color(X.LineColors[I]);
    }
    // Patterns other than solid keep their foreground as a solid fill.
    if (X.Pattern != 0) S.Fill = FPalette.Color(X.Fore);
    return S;
  }

  void BuildStyles() {
    // The first XF supplies the default style. The loop then adds one entry per XF in file order,
    // so that FXfStyles can be indexed with the numbers found in cells.
    if (!FXfs.empty()) FBook->SetDefaultStyle(StyleOf(FXfs.front()));
    for (const TRawXf& X : FXfs) FXfStyles.push_back(FBook->AddStyle(StyleOf(X)));
  }

  // An XF number past the list falls back to style 0 and does not fail the whole file.
  Integer StyleIndex(Word Xf) const { return Xf < FXfStyles.size() ? FXfStyles[Xf] : 0; }

  // ------------------------------------------------------------- sheets

  void ReadSheet(const TSheetEntry& Entry, TWorksheet& Sheet) {
    if (Entry.Offset >= FRecords.Size()) throw EWorkbookError("sheet \"" + Entry.Name + "\" lies beyond the stream");
    FRecords.Seek(Entry.Offset);
    TRecord R;
    if (!FRecords.Next(R) || R.Id != Bof || SubstreamType(R) != WorksheetSubstream)
      throw EWorkbookError("sheet \"" + Entry.Name + "\" does not begin where the workbook says");
    // The state below belongs to one sheet. Shared areas left from the sheet before would match
    // cells of this one by position.
    FSheet = &Sheet;
    FShared.clear();
    FSharedCells.clear();
    FPending.reset();
    Integer Depth = 0;  // embedded charts bring their own BOF and EOF
    while (FRecords.Next(R)) {
      // Everything between a nested BOF and its EOF is skipped. The inner EOF is used up by the
      // count, so only the sheet's own EOF, met at depth 0, ends the loop.
      if (R.Id == Bof) ++Depth;
      if (Depth > 0) {
        if (R.Id == Eof) --Depth;
        continue;
      }
      // A shared or array formula record may stand between a formula and its text. Any other
      // record shows that no text will come, and the formula gets an empty one. This runs before
      // the EOF test, so a formula still waiting at the end is stored before shared ones are
      // resolved.
      if (FPending && R.Id != FormulaString && R.Id != ShrFmla && R.Id != Array) FinishFormula(String());
      if (R.Id == Eof) {
        ResolveSharedFormulas();
        return;
      }
      TRecordReader In(R);
      ReadSheetRecord(R.Id, In);
    }
    throw EWorkbookError("sheet \"" + Entry.Name + "\" has no end");
  }

  void Put(Integer Row, Integer Col, Word Xf, const TCellValue& Value) {
    FSheet->SetValue(Row, Col, Value);
    FSheet->SetStyleIndex(Row, Col, StyleIndex(Xf));
  }

  void ReadSheetRecord(Word Id, TRecordReader& In) {
    switch (Id) {
      case DefaultRowHeight:
        In.U16();
        // A height of zero is ignored and the default of the sheet stays.
        if (Word Twips = In.U16()) FSheet->SetDefaultRowHeight(std::min(409.5, Twips / 20.0));
        break;
      case DefColWidth: FSheet->SetBaseColumnWidth(std::min<Integer>(255, In.U16())); break;
      case Biff::Row: {
        Integer Row = In.U16() + 1;
        In.Skip(4);
        Word Twips = In.U16() & 0x7FFF;
        In.Skip(4);
        Word Flags = In.U16();
        double Height = std::min(409.5, Twips / 20.0);
        // Hidden rows are stored with height 0, whatever height the record has. Otherwise the
        // height is kept if it is marked as the row's own or differs from the default; comparing
        // in whole twentieths keeps rounding from making a difference.
        if (Flags & 0x20) FSheet->SetRowHeight(Row, 0.0);
        else if ((Flags & 0x40) || std::lround(Height * 20) != std::lround(FSheet->DefaultRowHeight() * 20))
          FSheet->SetRowHeight(Row, Height);
        break;
      }
      case ColInfo: {
        // Writers may let the last range run one column past the sheet.
        Integer First = In.U16() + 1, Last = std::min<Integer>(In.U16() + 1, XlsColumns);
        // Widths are in 1/256 of a character: 2560 is 10.
        double Width = std::min(255.0, In.U16() / 256.0);
        In.U16();
        bool Hidden = In.U16() & 0x01;
        for (Integer Col = First; Col <= Last; ++Col) FSheet->SetColumnWidth(Col, Hidden ? 0.0 : Width);
        break;
      }
      case MergedCells: {
        Word Count = In.U16();
        for (Word I = 0; I < Count; ++I) {
          Integer Top = In.U16() + 1, Bottom = In.U16() + 1, Left = In.U16() + 1, Right = In.U16() + 1;
          // Areas that are inverted or too wide are skipped, and the loop goes on with the next
          // one.
          if (Top > Bottom || Left > Right || Right > MaxColumns) continue;
          try {
            FSheet->Merge({Top, Left, Bottom, Right});
          } catch (const EWorkbookError&) {
            // An area overlapping an earlier one: the earlier one stays.
          }
        }
        break;
      }
      case LabelSst: {
        Integer Row = In.U16() + 1, Col = In.U16() + 1;
        Word Xf = In.U16();
        std::uint32_t Index = In.U32();
        if (Index >= FStrings.size()) throw EWorkbookError("a cell refers to shared string " + std::to_string(Index) + " of " + std::to_string(FStrings.size()));
        Put(Row, Col, Xf, TCellValue::OfText(FStrings[Index]));
        break;
      }
      case Label:
      case RString: {
        Integer Row = In.U16() + 1, Col = In.U16() + 1;
        Word Xf = In.U16();
        Put(Row, Col, Xf, TCellValue::OfText(In.UnicodeString()));
        break;
      }
      case Biff::Number: {
        Integer Row = In.U16() + 1, Col = In.U16() + 1;
        Word Xf = In.U16();
        Put(Row, Col, Xf, TCellValue::OfNumber(In.F64()));
        break;
      }
      case Rk: {
        Integer Row = In.U16() + 1, Col = In.U16() + 1;
        Word Xf = In.U16();
        Put(Row, Col, Xf, TCellValue::OfNumber(RkValue(In.U32())));
        break;
      }
      case MulRk: {
        Integer Row = In.U16() + 1, Col = In.U16() + 1;
        // An entry takes six bytes and the last column number, two bytes, ends the record. Three
        // cells leave 20 bytes, then 14, 8 and 2, where the loop stops; testing for six would do
        // no harm here, but eight states the layout.
        while (In.Remaining() >= 8) {
          Word Xf = In.U16();
          Put(Row, Col++, Xf, TCellValue::OfNumber(RkValue(In.U32())));
        }
        break;
      }
      case BoolErr: {
        Integer Row = In.U16() + 1, Col = In.U16() + 1;
        Word Xf = In.U16();
        // The value byte comes before the flag that tells how to read it, so both are read before
        // choosing.
        Byte Value = In.U8();
        bool IsError = In.U8() != 0;
        Put(Row, Col, Xf, IsError ? TCellValue::OfError(ErrorOf(Value)) : TCellValue::OfBoolean(Value != 0));
        break;
      }
      case Blank: {
        Integer Row = In.U16() + 1, Col = In.U16() + 1;
        FSheet->SetStyleIndex(Row, Col, StyleIndex(In.U16()));
        break;
      }
      case MulBlank: {
        // As in MulRk, the last column number ends the record: two-byte entries are read while at
        // least four bytes remain.
        Integer Row = In.U16() + 1, Col = In.U16() + 1;
        while (In.Remaining() >= 4) FSheet->SetStyleIndex(Row, Col++, StyleIndex(In.U16()));
        break;
      }
      case Biff::Formula: ReadFormula(In); break;
      case FormulaString:
        if (FPending) FinishFormula(In.UnicodeString());
        break;
      // The area has two-byte rows but one-byte columns. The tokens are copied, as they are needed
      // only when the sheet ends.
      case ShrFmla: {
        TSharedFormula Shared;
        Shared.Area.Top = In.U16() + 1;
        Shared.Area.Bottom = In.U16() + 1;
        Shared.Area.Left = In.U8() + 1;
        Shared.Area.Right = In.U8() + 1;
        In.Skip(2);
        Word Size = In.U16();
        auto Tokens = In.Bytes(Size);
        Shared.Tokens.assign(Tokens.begin(), Tokens.end());
        FShared.push_back(std::move(Shared));
        break;
      }
      default: break;
    }
  }

  void ReadFormula(TRecordReader& In) {
    TFormulaRecord F;
    F.Row = In.U16() + 1;
    F.Col = In.U16() + 1;
    Word Xf = In.U16();
    auto Result = In.Bytes(8);
    In.Skip(6);  // flags, calculation chain
    Word Size = In.U16();
    auto Tokens = In.Bytes(Size);
    F.Tokens.assign(Tokens.begin(), Tokens.end());
    // Set here because TFormulaRecord does not carry the XF number to the later steps.
    FSheet->SetStyleIndex(F.Row, F.Col, StyleIndex(Xf));
    // With both top bytes 0xFF the eight bytes would be a NaN, so they can mark a result that is
    // no number; byte 0 then gives its type.
    if (Result[6] == 0xFF && Result[7] == 0xFF) {
      switch (Result[0]) {
        case 0:  // text, in the STRING record that follows
          FPending = std::move(F);
          return;
        case 1: F.Cached = TCellValue::OfBoolean(Result[2] != 0); break;
        case 2: F.Cached = TCellValue::OfError(ErrorOf(Result[2])); break;
        default: F.Cached = TCellValue::OfText(String()); break;
      }
    } else {
      double Value;
      std::memcpy(&Value, Result.data(), sizeof Value);
      F.Cached = TCellValue::OfNumber(Value);
    }
    StoreFormula(F);
  }

  void FinishFormula(const String& Text) {
    FPending->Cached = TCellValue::OfText(Text);
    StoreFormula(*FPending);
    FPending.reset();
  }

  // A formula this layer cannot read keeps its result as a plain value.
  void StoreFormula(const TFormulaRecord& F) {
    // The value goes in first, so the cell has its result even when the formula cannot be decoded
    // or must wait for its shared tokens.
    FSheet->SetValue(F.Row, F.Col, F.Cached);
    Integer MasterRow, MasterCol;
    if (IsSharedFormulaMarker(F.Tokens, MasterRow, MasterCol)) {
      FSharedCells.push_back(F);
      return;
    }
    SetFormulaFromTokens(F, F.Tokens);
  }

  void SetFormulaFromTokens(const TFormulaRecord& F, std::span<const Byte> Tokens) {
    std::vector<TFormulaToken> Parsed;
    String Text;
    // References are decoded relative to the cell, which lets one set of shared tokens give every
    // cell its own formula text.
    if (DecodeBiffFormula(Tokens, F.Row, F.Col, Parsed) && TryFormulaText(Parsed, Text))
      FSheet->SetFormula(F.Row, F.Col, Text, F.Cached);
  }

  // Waits for the end of the sheet because the shared tokens come after the first cell that uses
  // them. The first area containing the cell wins; a cell in no area keeps its plain value.
  void ResolveSharedFormulas() {
    for (const TFormulaRecord& F : FSharedCells)
      for (const TSharedFormula& Shared : FShared)
        if (Shared.Area.Contains(F.Row, F.Col)) {
          SetFormulaFromTokens(F, Shared.Tokens);
          break;
        }
  }

  TStreamReader FRecords;
  std::unique_ptr<TWorkbook> FBook;
  std::vector<TRawFont> FFonts;
  std::map<Word, String> FFormats;
  std::vector<TRawXf> FXfs;
  std::vector<Integer> FXfStyles;
  TXlsPalette FPalette;
  std::vector<TSheetEntry> FSheets;
  std::vector<String> FStrings;
  Integer FActiveSheet = -1;

  // Not owned: it points to the sheet that ReadSheet is filling.
  TWorksheet* FSheet = nullptr;
  std::optional<TFormulaRecord> FPending;
  std::vector<TSharedFormula> FShared;
  std::vector<TFormulaRecord> FSharedCells;
};

}  // namespace

std::unique_ptr<TWorkbook> ReadXlsStream(std::span<const Byte> Stream) { return TXlsReader(Stream).Read(); }
