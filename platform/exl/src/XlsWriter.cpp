/*
 * Writes a workbook as an Excel 97-2003 (.xls) stream of BIFF8 records. Rows come in portions
 * through WriteRows or are picked up by Finish; both lead to WriteRow, which turns cells into
 * records and numbers styles and strings as it meets them. These records wait in a temporary file
 * for each sheet. Finish then draws fonts, formats and colours from the styles in use, builds the
 * head and tail of each sheet and the globals, and joins the pieces. CollectStyles has to run
 * before any style record is made, as it hands out the numbers these contain.
 */
#include <cmath>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>

#include "BiffFormula.h"
#include "BiffRecords.h"
#include "BuiltinFormats.h"
#include "CompoundFile.h"
#include "FormatWriter.h"
#include "Gsf.h"
#include "TempFile.h"
#include "TextNumbers.h"
#include "Unicode.h"
#include "XlsPalette.h"
#include "exl/PagedArray.h"
#include "exl/WorkbookError.h"
#include "rtl/Format.h"

namespace {

using namespace Biff;

constexpr Integer XlsRows = 65536, XlsColumns = 256;
constexpr Integer MaxStyles = 4000;
constexpr size_t MaxTextLength = 32767, MaxFormulaSize = 1800;
// Style records come first; cell styles follow them.
constexpr Integer StyleXfs = 15;
constexpr size_t RowsPerBlock = 32;
// A full record has 2 + 1026 * 8 = 8210 bytes of data, within the 8224 that BIFF8 allows.
constexpr size_t MergesPerRecord = 1026;

TRecordData Bof(Word Type) {
  TRecordData D;
  D.U16(0x0600);
  D.U16(Type);
  D.U16(0x0DBB);  // build and year of the format's first writer
  D.U16(0x07CC);
  D.U32(0);
  D.U32(0x00000006);
  return D;
}

// A twip is a twentieth of a point, so 12.75 points become 255.
Word Twips(double Points) { return static_cast<Word>(std::lround(Points * 20)); }

// The smaller form of a number, when it holds the number exactly.
std::optional<std::uint32_t> RkOf(double V) {
  double RkValue;
  // Bit 1 tells a 30-bit integer from the upper 30 bits of a double, and bit 0 marks a value to be
  // divided by 100. Decoding each candidate and comparing it with V is what shows that nothing was
  // lost.
  auto Decode = [&RkValue](std::uint32_t Rk) {
    if (Rk & 0x02) {
      RkValue = static_cast<double>(static_cast<std::int32_t>(Rk) >> 2);
    } else {
      std::uint64_t Bits = static_cast<std::uint64_t>(Rk & 0xFFFFFFFC) << 32;
      std::memcpy(&RkValue, &Bits, sizeof RkValue);
    }
    if (Rk & 0x01) RkValue /= 100;
    return RkValue;
  };
  // V itself is tried first, then V times 100. 0.5 fits as the upper half of a double, 0x3FE00000.
  // 0.01 does not, but times 100 it is the integer 1, giving (1 << 2) | 2 | 1 = 7, which decodes
  // to 1 / 100.
  for (bool Hundredths : {false, true}) {
    double Scaled = Hundredths ? V * 100 : V;
    if (Scaled == std::floor(Scaled) && std::fabs(Scaled) < (1 << 29)) {
      auto Rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(Scaled)) << 2) | 0x02 | (Hundredths ? 1 : 0);
      if (Decode(Rk) == V) return Rk;
    }
    std::uint64_t Bits;
    std::memcpy(&Bits, &Scaled, sizeof Bits);
    auto Rk = static_cast<std::uint32_t>(Bits >> 32) & 0xFFFFFFFC;
    if (Hundredths) Rk |= 1;
    if (Decode(Rk) == V) return Rk;
  }
  return std::nullopt;
}

// The rows of one sheet as records: whole blocks of 32 rows (their ROW
// records, then their cells) wait in a temporary file, the block being
// filled in memory; and the extent of the cells written.
struct TSheetRows {
  explicit TSheetRows(const TWorksheet& Sheet) : Body("the rows of sheet " + Sheet.Name()) {}
  TTempFile Body;
  TStreamWriter RowRecords, Cells;
  size_t BlockRows = 0;
  // Rows and columns count from 1 here; 0 in FirstRow or FirstCol means that no cell has been
  // written yet.
  Integer FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
};

class TXlsWriter : public TFormatWriter {
public:
  // Style 0 takes the first cell XF, used or not. Its number is 15, which the row and column
  // records name as their default.
  explicit TXlsWriter(const TWorkbook& Book) : FBook(Book) { FXfStyles.push_back(0); }

  // From must follow on from the rows written before, since records are appended to the sheet's
  // blocks in the order they come.
  void WriteRows(const TWorksheet& Sheet, Integer From, Integer To) override {
    TSheetRows& Rows = RowsOf(Sheet);
    for (Integer Row = From; Row <= To; ++Row) WriteRow(Sheet, Rows, Row);
  }

  // The globals go first, so they are written last: the string table and
  // the styles are complete only once every row is.
  void Finish(GsfOutput* Sink) override {
    CheckLimits();
    for (Integer I = 0; I < FBook.SheetCount(); ++I) {
      const TWorksheet& Sheet = FBook.Sheet(I);
      TSheetRows& Rows = RowsOf(Sheet);
      // Takes the rows still in memory: all of them for SaveWorkbook, those left after WriteRows
      // for a TWorkbookWriter.
      for (Integer Row = Sheet.WrittenRows() + 1, Last = Sheet.LastRow(); Row <= Last; ++Row)
        WriteRow(Sheet, Rows, Row);
      // The last block may have fewer than 32 rows and would otherwise not reach Body.
      EndBlock(Rows);
    }
    CollectStyles();
    // Heads and tails are made before anything goes to the sink, because their sizes are needed to
    // work out where each sheet starts.
    std::vector<TStreamWriter> Heads(FBook.SheetCount()), Tails(FBook.SheetCount());
    for (Integer I = 0; I < FBook.SheetCount(); ++I) {
      const TWorksheet& Sheet = FBook.Sheet(I);
      WriteSheetHead(Heads[I], Sheet, RowsOf(Sheet));
      WriteSheetTail(Tails[I], Sheet, I == FBook.ActiveSheet());
    }
    std::vector<size_t> SheetOffsets = WriteGlobals();
    size_t Position = FOut.Position();
    for (Integer I = 0; I < FBook.SheetCount(); ++I) {
      // Each sheet starts where the globals and the sheets before it end. With 1000 bytes of
      // globals and a first sheet of 500, the positions are 1000 and 1500.
      FOut.PatchU32(SheetOffsets[I], static_cast<std::uint32_t>(Position));
      auto Body = static_cast<size_t>(RowsOf(FBook.Sheet(I)).Body.Size());
      Position += Heads[I].Position() + Body + Tails[I].Position();
    }
    // The order here must match the sum above: globals, then head, body and tail of each sheet.
    WriteWorkbookStream(Sink, [&](GsfOutput* Stream) {
      WriteAll(Stream, FOut.Stream());
      for (Integer I = 0; I < FBook.SheetCount(); ++I) {
        WriteAll(Stream, Heads[I].Stream());
        RowsOf(FBook.Sheet(I)).Body.ReadBack([Stream](std::span<const Byte> Chunk) { WriteAll(Stream, Chunk); });
        WriteAll(Stream, Tails[I].Stream());
      }
    });
  }

private:
  // Made at the first call for a sheet and found again by its address, so the sheet must live
  // until Finish is done. TWorkbook::DeleteSheet helps by refusing a sheet with written rows.
  TSheetRows& RowsOf(const TWorksheet& Sheet) {
    auto Found = FSheetRows.find(&Sheet);
    if (Found == FSheetRows.end()) Found = FSheetRows.emplace(&Sheet, std::make_unique<TSheetRows>(Sheet)).first;
    return *Found->second;
  }

  void CheckLimits() {
    for (Integer I = 0; I < FBook.SheetCount(); ++I) {
      const TWorksheet& Sheet = FBook.Sheet(I);
      CheckRows(Sheet, Sheet.LastRow());
      if (Integer Cols = Sheet.LastColumn(); Cols > XlsColumns)
        throw EWorkbookError(::Format("sheet \"%s\" has %d columns; a .xls sheet holds at most 256 columns",
                                    {Sheet.Name(), Cols}));
    }
  }

  static void CheckRows(const TWorksheet& Sheet, Integer Rows) {
    if (Rows > XlsRows)
      throw EWorkbookError(::Format("sheet \"%s\" has %d rows; a .xls sheet holds at most 65,536 rows",
                                  {Sheet.Name(), Rows}));
  }

  // -------------------------------------------------------------- styles

  // Cell XFs are numbered in the order the rows use their styles.
  Word XfOf(Integer Style) {
    // Styles can be added between calls, so the table grows to the present style count when an
    // index lies past its end.
    if (static_cast<size_t>(Style) >= FXfOf.size()) FXfOf.resize(FBook.StyleCount(), -1);
    // Matches the entry the constructor made: style 0 is 15, and the next style used gets 15 + 1 =
    // 16.
    if (FXfOf[0] < 0) FXfOf[0] = StyleXfs;
    if (FXfOf[Style] < 0) {
      FXfOf[Style] = StyleXfs + static_cast<Integer>(FXfStyles.size());
      FXfStyles.push_back(Style);
    }
    return static_cast<Word>(FXfOf[Style]);
  }

  // Walks the styles in use and numbers each distinct font and each number format the file has to
  // define; built-in formats need no entry. Colours are gathered from all these styles before
  // Assign, because the palette has to make room for the whole set at once.
  void CollectStyles() {
    if (static_cast<Integer>(FXfStyles.size()) > MaxStyles)
      throw EWorkbookError(::Format("the workbook has %d cell styles; a .xls workbook holds at most 4,000",
                                  {static_cast<Integer>(FXfStyles.size())}));
    std::set<TRgb> Colors;
    for (Integer Index : FXfStyles) {
      const TCellStyle& S = FBook.Style(Index);
      if (!FFontIndex.contains(S.Font)) {
        FFontIndex.emplace(S.Font, static_cast<Integer>(FFonts.size()));
        FFonts.push_back(S.Font);
      }
      if (BuiltinFormatId(S.NumberFormat) < 0 && !FFormatIds.contains(S.NumberFormat)) {
        FFormatIds.emplace(S.NumberFormat, FirstCustomFormatId + static_cast<Integer>(FCustomFormats.size()));
        FCustomFormats.push_back(S.NumberFormat);
      }
      for (const std::optional<TRgb>& C :
           {S.Font.Color, S.Fill, S.Borders.Left.Color, S.Borders.Right.Color, S.Borders.Top.Color,
            S.Borders.Bottom.Color})
        if (C) Colors.insert(*C);
    }
    FPalette.Assign(Colors);
  }
  Word ColorIndex(const std::optional<TRgb>& Color, Word Automatic) const {
    return Color ? FPalette.IndexOf(*Color) : Automatic;
  }

  // Font numbers skip 4.
  Word FontIndex(const TCellFont& Font) const {
    Integer I = FFontIndex.at(Font);
    // The fourth font, I = 3, keeps its number; the fifth, I = 4, becomes 5.
    return static_cast<Word>(I < 4 ? I : I + 1);
  }

  Word FormatId(const String& Code) const {
    // The lookup with at() throws for a code that CollectStyles has not seen, so this may run only
    // after it; FontIndex has the same need.
    Integer Id = BuiltinFormatId(Code);
    return static_cast<Word>(Id >= 0 ? Id : FFormatIds.at(Code));
  }

  TRecordData FontRecord(const TCellFont& Font) const {
    TRecordData D;
    D.U16(Twips(Font.Size));
    D.U16((Font.Bold ? 0x0001 : 0) | (Font.Italic ? 0x0002 : 0));  // bold is in the weight too
    D.U16(ColorIndex(Font.Color, TXlsPalette::AutomaticFont));
    D.U16(Font.Bold ? 700 : 400);
    D.U16(0);
    D.U8(Font.Underline == TUnderline::Single ? 0x01 : Font.Underline == TUnderline::Double ? 0x02 : 0x00);
    D.U8(0);     // family
    D.U8(0x01);  // character set: the system's
    D.U8(0);
    D.UnicodeString(Font.Name, true);
    return D;
  }

  TRecordData XfRecord(const TCellStyle& S, bool IsStyle) const {
    TRecordData D;
    D.U16(FontIndex(S.Font));
    D.U16(FormatId(S.NumberFormat));
    // Locked; a style record has no parent, a cell's parent is style 0.
    D.U16(IsStyle ? 0xFFF5 : 0x0001);
    D.U8(static_cast<Byte>(static_cast<Byte>(S.HorizontalAlignment) | (S.WrapText ? 0x08 : 0) |
                           (static_cast<Byte>(S.VerticalAlignment) << 4)));
    D.U8(0);  // rotation
    D.U8(0);  // indent
    D.U8(IsStyle ? 0x00 : 0xFC);  // a cell's own attributes, all of them
    auto Line = [](const TBorderEdge& E) { return static_cast<std::uint32_t>(E.Line); };
    auto LineColor = [this](const TBorderEdge& E) -> std::uint32_t {
      // An edge without a line gets colour 0, whatever colour the style names for it.
      return E.Line == TBorderLine::None ? 0 : ColorIndex(E.Color, TXlsPalette::AutomaticText);
    };
    const TCellBorders& B = S.Borders;
    // Four bits for each line, then seven for each colour: the left line in bits 0 to 3, the left
    // colour from bit 16, the right one from bit 23. Palette indexes end at 63 and the automatic
    // one is 0x40, so seven bits are enough.
    D.U32(Line(B.Left) | (Line(B.Right) << 4) | (Line(B.Top) << 8) | (Line(B.Bottom) << 12) |
          (LineColor(B.Left) << 16) | (LineColor(B.Right) << 23));
    // Pattern 1 is a solid fill, which shows in the foreground colour; this is why the fill colour
    // goes into Fore.
    std::uint32_t Pattern = S.Fill ? 1 : 0;
    D.U32(LineColor(B.Top) | (LineColor(B.Bottom) << 7) | (Pattern << 26));
    Word Fore = S.Fill ? FPalette.IndexOf(*S.Fill) : TXlsPalette::AutomaticText;
    D.U16(static_cast<Word>(Fore | (TXlsPalette::AutomaticBackground << 7)));
    return D;
  }

  // ------------------------------------------------------------- strings

  // The string table: texts of cells, then results of formulas this
  // format cannot hold, which are written as texts; in the order the rows
  // show them.
  std::uint32_t SstIndexOf(std::uint32_t TextId, const TWorksheet& Sheet, Integer Row) {
    // Counts each use, also of a string that is in the table already; the table's head gives uses
    // and entries as separate numbers.
    ++FSstTotal;
    std::uint32_t Index = FSstIndex.Find(TextId);
    if (Index == TTextNumbers::None) {
      Index = AddString(TextId, FBook.CellText(TextId), Sheet, Row);
      FSstIndex.Add(TextId, Index);
    }
    return Index;
  }

  std::uint32_t ResultIndexOf(const String& Text, const TWorksheet& Sheet, Integer Row) {
    ++FSstTotal;
    auto Found = FResultIndex.find(Text);
    if (Found != FResultIndex.end()) return Found->second;
    // The top bit marks a result and the rest is its place in FResults: the first is 0x80000000,
    // the second 0x80000001. SstText undoes this.
    auto Source = static_cast<std::uint32_t>(ResultSource | FResults.size());
    Found = FResultIndex.emplace(Text, AddString(Source, Text, Sheet, Row)).first;
    // Points to the key in the map, which a std::map never moves while it holds the entry.
    FResults.push_back(&Found->first);
    return Found->second;
  }

  static void CheckLength(std::string_view Text, const TWorksheet& Sheet, Integer Row) {
    // UTF-16 never needs more units than UTF-8 needs bytes, so a text within the limit in bytes is
    // passed without converting it.
    if (Text.size() > MaxTextLength && Utf8ToUtf16(Text).size() > MaxTextLength)
      throw EWorkbookError(::Format("sheet \"%s\" holds a text of more than 32,767 characters in row %d",
                                    {Sheet.Name(), Row}));
  }

  std::uint32_t AddString(std::uint32_t Source, std::string_view Text, const TWorksheet& Sheet, Integer Row) {
    CheckLength(Text, Sheet, Row);
    FSstSources.push_back(Source);
    return static_cast<std::uint32_t>(FSstSources.size() - 1);
  }

  String SstText(std::uint32_t Source) const {
    return Source & ResultSource ? *FResults[Source & ~ResultSource] : FBook.CellText(Source);
  }

  void WriteSst() {
    // Keeps the index to at most 128 entries: 2000 strings give (2000 + 127) / 128 = 16 strings to
    // a bucket, thus 125 entries. Up to 1024 strings the minimum of 8 applies.
    size_t Bucket = std::max<size_t>(8, (FSstSources.size() + 127) / 128);
    std::vector<std::pair<size_t, Word>> Places;
    {
      TContinuedWriter Sst(FOut, Biff::Sst);
      Sst.U32(FSstTotal);
      Sst.U32(static_cast<std::uint32_t>(FSstSources.size()));
      for (size_t I = 0; I < FSstSources.size(); ++I) {
        auto Place = Sst.UnicodeString(SstText(FSstSources[I]));
        if (I % Bucket == 0) Places.push_back(Place);
      }
      Sst.Finish();
    }
    TRecordData Ext;
    Ext.U16(static_cast<Word>(Bucket));
    for (auto [Position, Offset] : Places) {
      Ext.U32(static_cast<std::uint32_t>(Position));
      Ext.U16(Offset);
      Ext.U16(0);
    }
    FOut.Record(ExtSst, Ext);
  }

  std::vector<size_t> WriteGlobals() {
    FOut.Record(Biff::Bof, Bof(0x0005));
    TRecordData D;
    D.U16(1200);  // UTF-16
    FOut.Record(CodePage, D);

    D = TRecordData();
    D.U16(0);
    D.U16(0);
    D.U16(0x4000);
    D.U16(0x2000);
    D.U16(0x0038);  // horizontal and vertical scroll bars, sheet tabs
    D.U16(static_cast<Word>(FBook.ActiveSheet()));
    D.U16(0);
    D.U16(1);
    D.U16(600);
    FOut.Record(Window1, D);

    D = TRecordData();
    D.U16(FBook.Date1904() ? 1 : 0);
    FOut.Record(DateMode, D);

    // Filled up with copies of the first font to at least four, so that the number FontIndex skips
    // comes after them.
    std::vector<TCellFont> Fonts = FFonts;
    while (Fonts.size() < 4) Fonts.push_back(Fonts.front());
    for (const TCellFont& Font : Fonts) FOut.Record(Biff::Font, FontRecord(Font));
    for (size_t I = 0; I < FCustomFormats.size(); ++I) {
      D = TRecordData();
      D.U16(static_cast<Word>(FirstCustomFormatId + I));
      D.UnicodeString(FCustomFormats[I]);
      FOut.Record(Biff::Format, D);
    }
    // Fifteen equal style records come first, so that the cell XFs begin at StyleXfs, the number
    // XfOf counts from.
    TRecordData DefaultStyle = XfRecord(FBook.Style(0), true);
    for (Integer I = 0; I < StyleXfs; ++I) FOut.Record(Xf, DefaultStyle);
    // Must keep the order of FXfStyles, as the cells already written name these records by
    // position.
    for (Integer Index : FXfStyles) FOut.Record(Xf, XfRecord(FBook.Style(Index), false));

    D = TRecordData();
    D.U16(0x8000);  // built-in style of style record 0: "Normal"
    D.U8(0);
    D.U8(0xFF);
    FOut.Record(Style, D);

    if (!FPalette.IsDefault()) {
      D = TRecordData();
      D.U16(TXlsPalette::Count);
      // Swaps red and blue: 0x112233 becomes 0x332211, whose bytes, the low one first, are 0x11,
      // 0x22 and 0x33.
      for (TRgb C : FPalette.Colors()) D.U32(((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF));
      FOut.Record(Palette, D);
    }

    std::vector<size_t> Offsets;
    for (Integer I = 0; I < FBook.SheetCount(); ++I) {
      // Four bytes of record header, id and size, come before the data, so this is where the
      // position will stand for Finish to patch.
      Offsets.push_back(FOut.Position() + 4);
      D = TRecordData();
      D.U32(0);  // the sheet's position, known once it is written
      D.U8(0);   // visible
      D.U8(0);   // worksheet
      D.UnicodeString(FBook.Sheet(I).Name(), true);
      FOut.Record(BoundSheet, D);
    }
    WriteSst();
    FOut.Record(Eof, TRecordData());
    return Offsets;
  }

  // -------------------------------------------------------------- sheets

  void WriteSheetHead(TStreamWriter& Out, const TWorksheet& Sheet, const TSheetRows& Rows) {
    Out.Record(Biff::Bof, Bof(0x0010));
    TRecordData D;
    D.U16(0);
    D.U16(Twips(Sheet.DefaultRowHeight()));
    Out.Record(DefaultRowHeight, D);
    D = TRecordData();
    D.U16(static_cast<Word>(Sheet.BaseColumnWidth()));
    Out.Record(DefColWidth, D);
    WriteColumns(Out, Sheet);
    D = TRecordData();
    // The first row and column count from 0, and the last ones are one past the end, which equals
    // the number counted from 1. Cells in rows 3 to 7 give 2 and 7; a sheet without cells gives
    // zeros.
    D.U32(Rows.FirstRow ? Rows.FirstRow - 1 : 0);
    D.U32(Rows.LastRow);
    D.U16(static_cast<Word>(Rows.FirstCol ? Rows.FirstCol - 1 : 0));
    D.U16(static_cast<Word>(Rows.LastCol));
    D.U16(0);
    Out.Record(Dimensions, D);
  }

  void WriteSheetTail(TStreamWriter& Out, const TWorksheet& Sheet, bool Active) {
    WriteWindow(Out, Sheet, Active);
    WriteMerges(Out, Sheet);
    Out.Record(Eof, TRecordData());
  }

  void WriteColumns(TStreamWriter& Out, const TWorksheet& Sheet) {
    Integer Last = Sheet.LastColumn();
    // Neighbouring columns of equal width share one record: with width 10 on columns 2 to 4, Col
    // is 2, End becomes 4 and the next turn starts at 5. Columns without a width are grouped too,
    // but write nothing.
    for (Integer Col = 1; Col <= Last;) {
      std::optional<double> Width = Sheet.ColumnWidth(Col);
      Integer End = Col;
      while (End < Last && Sheet.ColumnWidth(End + 1) == Width) ++End;
      if (Width) {
        TRecordData D;
        D.U16(static_cast<Word>(Col - 1));
        D.U16(static_cast<Word>(End - 1));
        D.U16(static_cast<Word>(std::lround(*Width * 256)));
        D.U16(StyleXfs);
        D.U16(*Width == 0 ? 0x0001 : 0x0000);  // hidden
        D.U16(0);
        Out.Record(ColInfo, D);
      }
      Col = End + 1;
    }
  }

  // A row with a height or a cell goes into the block being filled: its
  // ROW record to one part, its cells to the other.
  void WriteRow(const TWorksheet& Sheet, TSheetRows& Rows, Integer Row) {
    std::span<const TCell> Cells = Sheet.RowCells(Row);
    std::optional<double> Height = Sheet.RowHeight(Row);
    Integer First = 0, Last = 0;
    for (Integer Col = 1; Col <= static_cast<Integer>(Cells.size()); ++Col)
      if (!Cells[Col - 1].IsBlank()) {
        if (First == 0) First = Col;
        Last = Col;
      }
    if (!Height && First == 0) return;
    CheckRows(Sheet, Row);
    // A row that has only a height does not extend the area of cells.
    if (First) {
      if (Rows.FirstRow == 0) Rows.FirstRow = Row;
      Rows.LastRow = Row;
      if (Rows.FirstCol == 0 || First < Rows.FirstCol) Rows.FirstCol = First;
      Rows.LastCol = std::max(Rows.LastCol, Last);
    }
    TRecordData D;
    D.U16(static_cast<Word>(Row - 1));
    D.U16(static_cast<Word>(First ? First - 1 : 0));
    D.U16(static_cast<Word>(Last));
    D.U16(Twips(Height.value_or(Sheet.DefaultRowHeight())));
    D.U16(0);
    D.U16(0);
    Word Flags = 0x0100;
    if (Height) Flags |= *Height == 0 ? 0x0060 : 0x0040;  // hidden; height of its own
    D.U16(Flags);
    D.U16(StyleXfs);
    Rows.RowRecords.Record(Biff::Row, D);
    for (Integer Col = 1; Col <= static_cast<Integer>(Cells.size()); ++Col) {
      const TCell& Cell = Cells[Col - 1];
      if (Cell.IsBlank()) continue;
      // Tested for each cell as well, since rows passed to WriteRows are written before
      // CheckLimits looks at the sheet.
      if (Col > XlsColumns)
        throw EWorkbookError(::Format("sheet \"%s\" has %d columns; a .xls sheet holds at most 256 columns",
                                    {Sheet.Name(), Col}));
      if (Cell.Kind() == TCellKind::Text) WriteLabel(Rows.Cells, Row, Col, Cell, SstIndexOf(Cell.TextId(), Sheet, Row));
      else if (Cell.Kind() == TCellKind::Formula) WriteFormula(Rows.Cells, Sheet, Row, Col, Cell);
      else WriteValue(Rows.Cells, Row, Col, Cell, Sheet.Value(Row, Col));
    }
    if (++Rows.BlockRows == RowsPerBlock) EndBlock(Rows);
  }

  // The ROW records of a block must precede its cells, which is why the two are gathered apart.
  // Both writers are emptied afterwards to begin the next block.
  static void EndBlock(TSheetRows& Rows) {
    Rows.Body.Write(Rows.RowRecords.Stream());
    Rows.Body.Write(Rows.Cells.Stream());
    Rows.RowRecords.Clear();
    Rows.Cells.Clear();
    Rows.BlockRows = 0;
  }

  void CellHeader(TRecordData& D, Integer Row, Integer Col, const TCell& Cell) {
    D.U16(static_cast<Word>(Row - 1));
    D.U16(static_cast<Word>(Col - 1));
    D.U16(XfOf(Cell.Style()));
  }

  void WriteValue(TStreamWriter& Out, Integer Row, Integer Col, const TCell& Cell, const TCellValue& Value) {
    TRecordData D;
    CellHeader(D, Row, Col, Cell);
    switch (Value.Kind) {
      case TCellKind::Number:
        if (std::optional<std::uint32_t> Rk = RkOf(Value.Number)) {
          D.U32(*Rk);
          Out.Record(Biff::Rk, D);
        } else {
          D.F64(Value.Number);
          Out.Record(Biff::Number, D);
        }
        return;
      case TCellKind::Boolean:
      case TCellKind::Error:
        D.U8(Value.Kind == TCellKind::Boolean ? (Value.Boolean ? 1 : 0) : static_cast<Byte>(Value.Error));
        // Tells an error from a Boolean, as both use the byte before it.
        D.U8(Value.Kind == TCellKind::Error ? 1 : 0);
        Out.Record(BoolErr, D);
        return;
      case TCellKind::Empty:  // a formula without a result, or a cell with a format only
        Out.Record(Blank, D);
        return;
      case TCellKind::Text:     // texts go through the string table
      case TCellKind::Formula:  // a result is never a formula
        return;
    }
  }

  void WriteLabel(TStreamWriter& Out, Integer Row, Integer Col, const TCell& Cell, std::uint32_t Index) {
    TRecordData D;
    CellHeader(D, Row, Col, Cell);
    D.U32(Index);
    Out.Record(LabelSst, D);
  }

  // A formula outside what the format's tokens hold is written as its result.
  void WriteFormula(TStreamWriter& Out, const TWorksheet& Sheet, Integer Row, Integer Col, const TCell& Cell) {
    const TFormulaCell& Formula = FBook.CellFormula(Cell.FormulaId());
    const TCellValue& Cached = Formula.Cached;
    std::vector<TFormulaToken> Tokens;
    std::vector<Byte> Data;
    // The tests run from left to right, so only parsed tokens are encoded and only a finished
    // encoding is measured. If one fails, the file gets the cached result without the formula.
    if (!TryParseFormula(Formula.Text, Tokens) || !EncodeBiffFormula(Tokens, Data) || Data.size() > MaxFormulaSize) {
      if (Cached.Kind == TCellKind::Text) WriteLabel(Out, Row, Col, Cell, ResultIndexOf(Cached.Text, Sheet, Row));
      else WriteValue(Out, Row, Col, Cell, Cached);
      return;
    }
    if (Cached.Kind == TCellKind::Text) CheckLength(Cached.Text, Sheet, Row);
    TRecordData D;
    CellHeader(D, Row, Col, Cell);
    // An empty text gets no string record after the formula; type 3 below says so in its place.
    bool TextFollows = Cached.Kind == TCellKind::Text && !Cached.Text.empty();
    if (Cached.Kind == TCellKind::Number) {
      D.F64(Cached.Number);
    } else {
      // Not a number: the type, the value of a Boolean or an error, and a
      // marker no number has.
      Byte Type = TextFollows ? 0 : Cached.Kind == TCellKind::Boolean ? 1 : Cached.Kind == TCellKind::Error ? 2 : 3;
      Byte Value = Cached.Kind == TCellKind::Boolean ? (Cached.Boolean ? 1 : 0)
                   : Cached.Kind == TCellKind::Error ? static_cast<Byte>(Cached.Error) : 0;
      for (Byte B : {Type, Byte(0), Value, Byte(0), Byte(0), Byte(0), Byte(0xFF), Byte(0xFF)}) D.U8(B);
    }
    D.U16(0);  // flags
    D.U32(0);  // calculation chain
    D.U16(static_cast<Word>(Data.size()));
    D.Bytes(Data);
    Out.Record(Biff::Formula, D);
    // The string record has to follow its formula record directly, so nothing may be written in
    // between.
    if (TextFollows) {
      TContinuedWriter String(Out, FormulaString);
      String.UnicodeString(Cached.Text);
      String.Finish();
    }
  }
  void WriteWindow(TStreamWriter& Out, const TWorksheet& Sheet, bool Active) {
    TRecordData D;
    // Grid lines, headers, zeros, default header colour, outline symbols;
    // the active sheet is selected and shown.
    D.U16(Active ? 0x06B6 : 0x00B6);
    D.U16(0);
    D.U16(0);
    D.U16(TXlsPalette::AutomaticText);
    D.U16(0);
    D.U16(0);
    D.U16(0);
    D.U32(0);
    Out.Record(Window2, D);

    const TCellArea& S = Sheet.Selection();
    // A selection may reach past what .xls holds, as CheckLimits does not look at it, so it is cut
    // to the last row or column: row 100000 becomes 65536, written as 65535.
    auto Row = [](Integer R) { return static_cast<Word>(std::min(R, XlsRows) - 1); };
    auto Col = [](Integer C) { return static_cast<Byte>(std::min(C, XlsColumns) - 1); };
    D = TRecordData();
    D.U8(3);  // the only pane
    D.U16(Row(S.Top));
    D.U16(Col(S.Left));
    D.U16(0);
    D.U16(1);
    D.U16(Row(S.Top));
    D.U16(Row(S.Bottom));
    D.U8(Col(S.Left));
    D.U8(Col(S.Right));
    Out.Record(Selection, D);
  }

  void WriteMerges(TStreamWriter& Out, const TWorksheet& Sheet) {
    std::vector<TCellArea> Merges = Sheet.MergedAreas();
    // Areas are split over as many records as they need: 2000 of them give one of 1026 and one of
    // 974. Without areas no record is written.
    for (size_t First = 0; First < Merges.size(); First += MergesPerRecord) {
      size_t End = std::min(Merges.size(), First + MergesPerRecord);
      TRecordData D;
      D.U16(static_cast<Word>(End - First));
      for (size_t I = First; I < End; ++I) {
        D.U16(static_cast<Word>(Merges[I].Top - 1));
        D.U16(static_cast<Word>(Merges[I].Bottom - 1));
        D.U16(static_cast<Word>(Merges[I].Left - 1));
        D.U16(static_cast<Word>(Merges[I].Right - 1));
      }
      Out.Record(MergedCells, D);
    }
  }

  const TWorkbook& FBook;
  TStreamWriter FOut;  // the globals
  std::map<const TWorksheet*, std::unique_ptr<TSheetRows>> FSheetRows;
  std::vector<Integer> FXfOf;       // style -> XF number, -1 when unused
  std::vector<Integer> FXfStyles;   // cell XFs in order: their styles
  std::vector<TCellFont> FFonts;
  std::map<TCellFont, Integer> FFontIndex;
  std::vector<String> FCustomFormats;
  std::map<String, Integer> FFormatIds;
  TXlsPalette FPalette;
  // Where each string of the table comes from: a text id, or ResultSource
  // and a number in FResults. Text ids stay below it, as 4 GB of distinct
  // texts are fewer than 2^31 of them.
  static constexpr std::uint32_t ResultSource = 0x80000000;
  TPagedArray<std::uint32_t> FSstSources;
  TTextNumbers FSstIndex;     // text id -> string table index
  std::map<String, std::uint32_t> FResultIndex;  // texts of unwritable formulas
  std::vector<const String*> FResults;           // its keys, in the order added
  std::uint32_t FSstTotal = 0;
};

}  // namespace

// The writer keeps a reference to Workbook, so the workbook must outlive it.
std::unique_ptr<TFormatWriter> NewXlsWriter(const TWorkbook& Workbook) {
  return std::make_unique<TXlsWriter>(Workbook);
}
