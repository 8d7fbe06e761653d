/*
 * Writes a workbook as an .xlsx file, a zip archive of XML parts, using libgsf for the archive and
 * libxml2 for the markup. Rows that are done with come in early through WriteRows, which numbers
 * their texts and keeps their cells in a temporary file per sheet; Finish then collects the styles
 * and the texts of the remaining rows and writes the parts one after another. That order matters,
 * because cells name their texts and styles by index, so the indexes must exist before a sheet is
 * written. The workbook is held by reference and read again in Finish, so it must outlive the
 * writer and still hold the texts and formulas that stored cells name by id.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include <libxml/xmlwriter.h>

#include "BuiltinFormats.h"
#include "FormatWriter.h"
#include "Gsf.h"
#include "TempFile.h"
#include "TextNumbers.h"
#include "Unicode.h"
#include "exl/WorkbookError.h"

namespace {

constexpr const char* MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* RelationsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* PackageRelationsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// A prefix: Relation appends the last word, such as "worksheet" or "styles", to form the whole
// relationship type.
constexpr const char* RelationType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* ContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// Number of fills written ahead of the workbook's own. The first fill collected has index 0 in
// FFills and so gets fillId 2.
constexpr Integer ReservedFills = 2;
// zlib's level for the parts, chosen for speed. The parts of a report of
// 200,000 coupon rows (79 MB of XML) deflate in:
//   level 1: 0.22 s, 11.7 MB    level 4: 0.30 s, 9.3 MB
//   level 2: 0.23 s, 10.5 MB    level 5: 0.44 s, 8.9 MB
//   level 3: 0.36 s, 10.0 MB    level 6 (zlib's default): 0.90 s, 8.7 MB
// Level 2 takes a quarter of the default's time for a file a fifth larger.
constexpr int DeflateLevel = 2;

// Indexed by the numeric value of TBorderLine, so the order here must follow the order of that
// enumeration. The two alignment tables below depend on their enumerations in the same way.
constexpr const char* BorderLineNames[] = {
    "none", "thin", "medium", "dashed", "dotted", "thick", "double", "hair", "mediumDashed",
    "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"};
constexpr const char* HorizontalNames[] = {"general", "left", "center", "right", "fill", "justify",
                                           "centerContinuous"};
constexpr const char* VerticalNames[] = {"top", "center", "bottom", "justify"};

// to_chars gives the shortest text that reads back as the same double, with "." as the decimal
// point whatever the locale: 0.1 becomes "0.1". The longest such text has 24 characters, so the
// buffer suffices. Infinity and NaN come out as words, which is why AppendCell tests for them
// first.
void AppendNumber(String& Out, double Value) {
  char Buffer[32];
  auto [End, Ec] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  Out.append(Buffer, End);
}

// The longest 64-bit value, with its sign, takes 20 characters, so the buffer cannot overflow and
// Ec needs no test.
void AppendInteger(String& Out, long long Value) {
  char Buffer[24];
  auto [End, Ec] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  Out.append(Buffer, End);
}

String NumberText(double Value) {
  String Text;
  AppendNumber(Text, Value);
  return Text;
}

String ColorText(TRgb Color) {
  char Buffer[16];
  // The leading FF is the alpha byte, fully opaque. The mask drops anything above 24 bits, which
  // keeps the result at eight digits: 0x1F4E78 gives "FF1F4E78".
  std::snprintf(Buffer, sizeof Buffer, "FF%06X", Color & 0xFFFFFF);
  return Buffer;
}

bool XmlAllowed(char32_t C) {
  return C == 0x09 || C == 0x0A || C == 0x0D || (C >= 0x20 && C != 0xFFFE && C != 0xFFFF);
}

bool IsHex(char C) { return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f'); }

// Cell text for XML: characters XML cannot hold become "_xHHHH_", and a
// text that reads like such an escape has its "_" escaped.
String EscapedText(const String& Text) {
  String Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size();) {
    size_t Start = I;
    char32_t C = NextCodePoint(Text, I);
    if (!XmlAllowed(C)) {
      char Buffer[16];
      std::snprintf(Buffer, sizeof Buffer, "_x%04X_", static_cast<unsigned>(C));
      Out += Buffer;
    } else if (C == '_' && Text.size() - Start >= 7 && Text[Start + 1] == 'x' && IsHex(Text[Start + 2]) &&
               IsHex(Text[Start + 3]) && IsHex(Text[Start + 4]) && IsHex(Text[Start + 5]) &&
               Text[Start + 6] == '_') {
      // Only the underscore is replaced; the rest of the look-alike is copied as ordinary text on
      // the next turns. The seven characters "_x0041_" become "_x005F_x0041_", which a reader
      // turns back into "_x0041_" instead of "A".
      Out += "_x005F_";
    } else {
      AppendUtf8(Out, C);
    }
  }
  return Out;
}

// Formulas and format codes: characters XML cannot hold are dropped.
String XmlSafe(const String& Text) {
  // The "_xHHHH_" form is a convention for cell text. In a formula or a format code it would be
  // taken literally, so nothing stands in for a dropped character.
  String Out;
  for (size_t I = 0; I < Text.size();) {
    char32_t C = NextCodePoint(Text, I);
    if (XmlAllowed(C)) AppendUtf8(Out, C);
  }
  return Out;
}

bool NeedsPreserve(const String& Text) {
  // Without xml:space="preserve" a reader may trim blanks at the ends or alter line breaks and
  // tabs. Blanks inside the text do not call for it.
  return !Text.empty() && (Text.front() == ' ' || Text.back() == ' ' || Text.find_first_of("\n\t\r") != String::npos);
}

// Text content escaped as the XML library escapes it in elements.
void AppendXmlText(String& Out, std::string_view Text) {
  // Working byte by byte is enough for UTF-8, because the bytes of a multi-byte character are all
  // 0x80 or above and match none of the cases.
  for (char C : Text) {
    switch (C) {
      case '<': Out += "&lt;"; break;
      case '>': Out += "&gt;"; break;
      case '&': Out += "&amp;"; break;
      case '"': Out += "&quot;"; break;
      // An XML parser turns a raw carriage return into a line feed, so it has to be written as a
      // character reference to survive.
      case '\r': Out += "&#13;"; break;
      default: Out += C;
    }
  }
}

// A shared string's <si> element, built by hand: the shared strings of a
// large sheet are many, and each through the XML library costs more than
// the rest of its writing.
void AppendStringItem(String& Out, const String& Text) {
  // The test looks at the original text, while the content is escaped twice: first for characters
  // XML cannot hold, then for markup. The second step leaves the "_xHHHH_" forms of the first
  // untouched.
  Out += NeedsPreserve(Text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
  AppendXmlText(Out, EscapedText(Text));
  Out += "</t></si>";
}

// The archive's parts, folders made as the paths need them.
class TArchive {
public:
  explicit TArchive(GsfOutput* Sink) {
    GError* Error = nullptr;
    FRoot = gsf_outfile_zip_new(Sink, &Error);
    if (!FRoot) throw EWorkbookError("cannot start the archive (" + GsfErrorText(Error) + ")");
  }
  ~TArchive() {
    // A folder's path sorts before the paths below it, as "xl" before "xl/worksheets", so going
    // backwards releases inner folders before the ones that contain them, and the root last.
    for (auto It = FFolders.rbegin(); It != FFolders.rend(); ++It) g_object_unref(It->second);
    if (FRoot) g_object_unref(FRoot);
  }
  TArchive(const TArchive&) = delete;
  TArchive& operator=(const TArchive&) = delete;

  // Walks the path one slash at a time, making folders not met before. For
  // "xl/worksheets/sheet1.xml" it looks up "xl" and then "xl/worksheets", and makes the part
  // "sheet1.xml" in the latter. The caller gets the reference to the part and must release it;
  // TXmlPart does so through FOutput.
  GsfOutput* NewPart(const String& Path) {
    GsfOutfile* Folder = FRoot;
    size_t Start = 0;
    for (size_t Slash; (Slash = Path.find('/', Start)) != String::npos; Start = Slash + 1) {
      // The key is the whole path up to this slash, not just the folder's own name, so folders of
      // equal name under different parents stay apart.
      String Name = Path.substr(0, Slash);
      auto Found = FFolders.find(Name);
      if (Found == FFolders.end()) {
        GsfOutput* Made = gsf_outfile_new_child(Folder, Path.substr(Start, Slash - Start).c_str(), TRUE);
        Found = FFolders.emplace(Name, GSF_OUTFILE(Made)).first;
        FOrder.push_back(Name);
      }
      Folder = Found->second;
    }
    GsfOutput* Part = gsf_outfile_new_child_full(Folder, Path.substr(Start).c_str(), FALSE, "compression-level",
                                                 GSF_ZIP_DEFLATED, "deflate-level", DeflateLevel, nullptr);
    if (!Part) throw EWorkbookError("cannot add " + Path + " to the archive");
    return Part;
  }

  // To be called once every part is closed. A folder enters FOrder after its parent, so the
  // reverse order closes children first, and closing the root completes the zip file.
  void Finish() {
    for (auto It = FOrder.rbegin(); It != FOrder.rend(); ++It) CloseOutput(GSF_OUTPUT(FFolders.at(*It)));
    CloseOutput(GSF_OUTPUT(FRoot));
  }

private:
  GsfOutfile* FRoot = nullptr;
  std::map<String, GsfOutfile*> FFolders;
  std::vector<String> FOrder;
};

// One XML part being written. The XML library escapes and buffers; cell
// markup that needs no escaping (references, numbers, style numbers) goes
// in as it is, which keeps large sheets fast.
class TXmlPart {
public:
  TXmlPart(TArchive& Archive, const String& Path) : TXmlPart(Archive.NewPart(Path), Path) {
    // The delegated constructor has finished by now, so the object counts as constructed: if this
    // check throws, the destructor still runs and frees the writer.
    Check(xmlTextWriterStartDocument(FWriter, nullptr, "UTF-8", "yes"));
  }
  // A piece of a part, without the document's declaration, on Output.
  TXmlPart(GsfOutput* Output, const String& Path) : FPath(Path), FOutput(Output) {
    // No close callback is given, so freeing the writer leaves the output open. Close, or the
    // owner of the output, has to close it.
    xmlOutputBufferPtr Buffer = xmlOutputBufferCreateIO(&TXmlPart::WriteChunk, nullptr, FOutput.get(), nullptr);
    FWriter = Buffer ? xmlNewTextWriter(Buffer) : nullptr;
    if (!FWriter) throw EWorkbookError("cannot write " + Path);
  }
  ~TXmlPart() {
    // Freeing the writer can still push buffered text through WriteChunk. That works because
    // members are destroyed after this body, so FOutput is still alive here. After Close the
    // pointer is null and nothing is left to free.
    if (FWriter) xmlFreeTextWriter(FWriter);
  }
  TXmlPart(const TXmlPart&) = delete;
  TXmlPart& operator=(const TXmlPart&) = delete;

  void Start(const char* Name) { Check(xmlTextWriterStartElement(FWriter, Xml(Name))); }
  void End() { Check(xmlTextWriterEndElement(FWriter)); }
  void Attr(const char* Name, const String& Value) {
    Check(xmlTextWriterWriteAttribute(FWriter, Xml(Name), Xml(Value.c_str())));
  }
  void Attr(const char* Name, Integer Value) { Attr(Name, std::to_string(Value)); }
  void Empty(const char* Name) {
    Start(Name);
    End();
  }
  void Element(const char* Name, const String& Content) {
    Check(xmlTextWriterWriteElement(FWriter, Xml(Name), Xml(Content.c_str())));
  }
  // Markup that is well formed and needs no escaping.
  void Markup(std::string_view Text) {
    // An empty text is skipped, which callers rely on: a row without new shared strings passes
    // one. The length goes to the library as an int, so large content is handed over in pieces, by
    // row or by chunk.
    if (!Text.empty())
      Check(xmlTextWriterWriteRawLen(FWriter, reinterpret_cast<const xmlChar*>(Text.data()),
                                     static_cast<int>(Text.size())));
  }
  void Close() {
    // Ends any elements still open before the buffer is flushed. The writer must be freed before
    // the output is closed, since the last bytes travel through it.
    Check(xmlTextWriterEndDocument(FWriter));
    xmlFreeTextWriter(FWriter);  // flushes the buffer
    FWriter = nullptr;
    CloseOutput(FOutput.get());
  }
  // Puts the buffered text through to the output, which stays open.
  void Flush() { Check(xmlTextWriterFlush(FWriter)); }

private:
  static const xmlChar* Xml(const char* Text) { return reinterpret_cast<const xmlChar*>(Text); }
  static int WriteChunk(void* Output, const char* Data, int Size) {
    // The library expects the number of bytes taken, or -1 for a failure. gsf_output_write takes
    // all or reports failure, so there is no partial count to return.
    return gsf_output_write(static_cast<GsfOutput*>(Output), Size, reinterpret_cast<const guint8*>(Data)) ? Size : -1;
  }
  void Check(int Result) const {
    if (Result < 0) throw EWorkbookError("cannot write " + FPath);
  }

  String FPath;
  TGsfRef<GsfOutput> FOutput;
  xmlTextWriterPtr FWriter = nullptr;
};

// The parts of styles.xml, each distinct item once.
template <class T>
class TTable {
public:
  // Returns the index of an equal item added before, or appends the item and returns its new
  // index: adding A, B, A gives 0, 1, 0. This lets WriteXf use Add as a lookup after CollectStyles
  // has run. T needs an ordering for the map.
  Integer Add(const T& Item) {
    auto [It, Added] = FIndex.emplace(Item, static_cast<Integer>(FItems.size()));
    if (Added) FItems.push_back(Item);
    return It->second;
  }
  const std::vector<T>& Items() const { return FItems; }

private:
  std::vector<T> FItems;
  std::map<T, Integer> FIndex;
};

// Markup written ahead of the part it belongs in, in a temporary file, and
// copied into the part at the end: the shared strings.
class TPartBody {
public:
  explicit TPartBody(const String& What)
      : FFile(What), FPart(gsf_output_stdio_new_FILE("body", FFile.Stream(), TRUE), What) {}
  TXmlPart& Part() { return FPart; }
  void CopyTo(TXmlPart& X) {
    // Text still in the XML library's buffer has not reached the file yet, so without this the end
    // of the body would be missing from the copy.
    FPart.Flush();
    FFile.ReadBack([&X](std::span<const Byte> Chunk) {
      X.Markup(std::string_view(reinterpret_cast<const char*>(Chunk.data()), Chunk.size()));
    });
  }

private:
  // Declared before FPart because FPart writes to this file's stream: it is constructed first and
  // destroyed last.
  TTempFile FFile;
  TXmlPart FPart;
};

// Rows a sheet is done with, kept as their cells in a temporary file until
// the sheet's part is written: under half the bytes their markup takes.
// A row keeps only its runs of cells that are not blank, so one styled cell
// far to the right costs no record of the blank ones before it.
class TRowStore {
public:
  using TTake = std::function<void(Integer Row, std::optional<double> Height, std::span<const TCell> Cells)>;

  explicit TRowStore(const String& What) : FFile(What) {}

  void Add(Integer Row, std::optional<double> Height, std::span<const TCell> Cells) {
    // Leaves room for the head, which is filled in last because the size of the runs is not known
    // before. The vector keeps its capacity from row to row.
    FRecord.resize(sizeof(THead));
    for (size_t Col = 0; Col < Cells.size();) {
      if (Cells[Col].IsBlank()) {
        ++Col;
        continue;
      }
      size_t Start = Col;
      while (Col < Cells.size() && !Cells[Col].IsBlank()) ++Col;
      // A run covers neighbouring cells that are not blank. If columns 1, 2 and 5 hold something,
      // the record gets the runs {0, 2} and {4, 1}, each followed by its cells.
      TRun Run{static_cast<std::uint32_t>(Start), static_cast<std::uint32_t>(Col - Start)};
      Append(std::span(reinterpret_cast<const Byte*>(&Run), sizeof Run));
      Append(std::span(reinterpret_cast<const Byte*>(&Cells[Start]), Run.Count * sizeof(TCell)));
    }
    auto Size = static_cast<std::uint32_t>(FRecord.size() - sizeof(THead));
    // An absent height is stored as 0 with the flag clear, so it stays distinct from a height of
    // 0, which hides the row. The flag takes the top bit of the size, leaving 31 bits for the
    // bytes of the runs.
    THead Head{Height.value_or(0), static_cast<std::int32_t>(Row), Size | (Height ? HasHeight : 0)};
    std::memcpy(FRecord.data(), &Head, sizeof Head);
    FFile.Write(FRecord);
    // ForEach sizes its buffer by this, so it has to cover every record written.
    FLongest = std::max(FLongest, FRecord.size());
  }

  // Hands the rows back in the order they were added, each up to its last
  // cell that is not blank.
  void ForEach(const TTake& Take) const {
    // Big enough for any one row, so a row is always whole once read.
    std::vector<Byte> Buffer(std::max(ReadSize, FLongest));
    std::vector<TCell> Cells;
    size_t Held = 0;  // bytes at the start of Buffer not yet handed on
    for (long long Offset = 0, End = FFile.Size(); Offset < End;) {
      // What is held here is at most part of one record, and the buffer can hold the longest
      // record whole. So there is room to read on, and each pass either completes a row or reaches
      // the end of the file.
      size_t Read = static_cast<size_t>(std::min<long long>(Buffer.size() - Held, End - Offset));
      FFile.ReadAt(Offset, std::span(Buffer.data() + Held, Read));
      Offset += static_cast<long long>(Read);
      Held += Read;
      size_t Used = 0;
      while (Held - Used >= sizeof(THead)) {
        THead Head;
        std::memcpy(&Head, Buffer.data() + Used, sizeof Head);
        size_t Size = Head.Size & ~HasHeight;
        // The record is cut off at the end of the buffer. It stays unused, moves to the front
        // below and is completed by the next read.
        if (Held - Used < sizeof Head + Size) break;
        Cells.clear();
        for (const Byte *Next = Buffer.data() + Used + sizeof Head, *Last = Next + Size; Next < Last;) {
          TRun Run;
          // Copied out instead of read through a pointer, because a record may begin at any byte
          // of the buffer and need not be aligned.
          std::memcpy(&Run, Next, sizeof Run);
          Next += sizeof Run;
          // The vector was cleared for this row, so the positions between runs are filled with
          // default-constructed cells. These have to be blank for the row to come back as it was
          // stored.
          Cells.resize(Run.Start + Run.Count);
          std::memcpy(Cells.data() + Run.Start, Next, Run.Count * sizeof(TCell));
          Next += Run.Count * sizeof(TCell);
        }
        // The span points into a vector that the next row reuses, so Take must not keep it after
        // returning.
        Take(Head.Row, Head.Size & HasHeight ? std::optional(Head.Height) : std::nullopt, Cells);
        Used += sizeof Head + Size;
      }
      std::memmove(Buffer.data(), Buffer.data() + Used, Held - Used);
      Held -= Used;
    }
  }

private:
  // Cells go to the file and back as raw bytes, which is valid only for a trivially copyable type.
  // The texts and formulas they name by id stay in the workbook.
  static_assert(std::is_trivially_copyable_v<TCell>);
  static constexpr std::uint32_t HasHeight = 1u << 31;  // in THead::Size
  struct THead {
    double Height;
    std::int32_t Row;
    std::uint32_t Size;  // the bytes of the runs that follow, and HasHeight
  };
  static_assert(sizeof(THead) == 16);
  // Count cells from column Start + 1 on, which follow it.
  struct TRun {
    std::uint32_t Start;
    std::uint32_t Count;
  };
  static constexpr size_t ReadSize = 64 * 1024;

  void Append(std::span<const Byte> Bytes) { FRecord.insert(FRecord.end(), Bytes.begin(), Bytes.end()); }

  TTempFile FFile;
  std::vector<Byte> FRecord;  // the row being added, head first
  size_t FLongest = 0;        // of the rows added, in bytes
};

class TXlsxWriter : public TFormatWriter {
public:
  TXlsxWriter(const TWorkbook& Book, bool MacroEnabled) : FBook(Book), FMacroEnabled(MacroEnabled) {}

  // Takes rows From to To, both included. They need to come in ascending order, because the
  // sheet's part repeats the order in which they were stored. The sheet's address is the key, so
  // it must be the same object that Finish later gets from the workbook.
  void WriteRows(const TWorksheet& Sheet, Integer From, Integer To) override {
    auto Found = FRowStores.find(&Sheet);
    if (Found == FRowStores.end())
      Found = FRowStores.emplace(&Sheet, std::make_unique<TRowStore>("the rows of sheet " + Sheet.Name())).first;
    for (Integer Row = From; Row <= To; ++Row) {
      // Texts are numbered now, while the row is at hand, so Finish has to visit just the rows
      // that did not come through here.
      CollectStrings(Sheet.RowCells(Row));
      Found->second->Add(Row, Sheet.RowHeight(Row), Sheet.RowCells(Row));
    }
  }

  void Finish(GsfOutput* Sink) override {
    // The parts hold on to the archive's outputs, but each is a local of its Write method and is
    // gone before the next step, so every part is closed when FArchive->Finish runs.
    FArchive.emplace(Sink);
    CollectStyles();
    for (Integer I = 0; I < FBook.SheetCount(); ++I) {
      const TWorksheet& Sheet = FBook.Sheet(I);
      // Rows up to WrittenRows came through WriteRows and had their texts counted there; starting
      // after them keeps those from being counted twice. With 1,000 rows written and 1,200 in the
      // sheet, this covers 1,001 to 1,200.
      for (Integer Row = Sheet.WrittenRows() + 1, Last = Sheet.LastRow(); Row <= Last; ++Row)
        CollectStrings(Sheet.RowCells(Row));
    }
    WriteContentTypes();
    WritePackageRelations();
    WriteWorkbook();
    WriteWorkbookRelations();
    WriteStyles();
    WriteSharedStrings();
    for (Integer I = 0; I < FBook.SheetCount(); ++I) WriteSheet(FBook.Sheet(I), I);
    FArchive->Finish();
  }

private:
  void CollectStyles() {
    // Style 0 comes first, so its font and borders get index 0 in their tables.
    for (Integer I = 0; I < FBook.StyleCount(); ++I) {
      const TCellStyle& S = FBook.Style(I);
      FFonts.Add(S.Font);
      FBorders.Add(S.Borders);
      if (S.Fill) FFills.Add(*S.Fill);
      // A negative id means the code is not built in. Each new custom code takes the next free
      // number: the first gets FirstCustomFormatId, the second one more. Repeats of a code keep
      // the number they have.
      if (BuiltinFormatId(S.NumberFormat) < 0 && !FFormatIds.contains(S.NumberFormat)) {
        Integer Id = FirstCustomFormatId + static_cast<Integer>(FFormatIds.size());
        FFormatIds.emplace(S.NumberFormat, Id);
        FCustomFormats.emplace_back(Id, S.NumberFormat);
      }
    }
  }

  Integer FormatId(const String& Code) const {
    Integer Id = BuiltinFormatId(Code);
    // at throws if the code was not collected, so this may be called only after CollectStyles.
    return Id >= 0 ? Id : FFormatIds.at(Code);
  }

  // Shared strings are numbered in the order the rows show them.
  void CollectStrings(std::span<const TCell> Cells) {
    String& Items = FStringItems;
    Items.clear();
    for (const TCell& Cell : Cells) {
      // Only plain text cells use shared strings. A formula's text result is written in its own
      // cell by WriteFormulaCell.
      if (Cell.Kind() != TCellKind::Text) continue;
      // Counts every text cell, repeats included, so it must come before the test for texts
      // already known.
      ++FStringTotal;
      if (FStringNumbers.Find(Cell.TextId()) != TTextNumbers::None) continue;
      // The number is the position of the text's element in FStrings, so each number given out
      // must be matched by exactly one AppendStringItem, in the same order.
      FStringNumbers.Add(Cell.TextId(), FStringCount++);
      AppendStringItem(Items, FBook.CellText(Cell.TextId()));
    }
    FStrings.Part().Markup(Items);
  }

  void WriteContentTypes() {
    TXmlPart X(*FArchive, "[Content_Types].xml");
    X.Start("Types");
    X.Attr("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    auto Default = [&X](const char* Extension, const char* Type) {
      X.Start("Default");
      X.Attr("Extension", Extension);
      X.Attr("ContentType", Type);
      X.End();
    };
    auto Override = [&X](const String& Part, const String& Type) {
      X.Start("Override");
      X.Attr("PartName", Part);
      X.Attr("ContentType", Type);
      X.End();
    };
    // The defaults go by file extension, and an Override for a single part takes precedence. Every
    // XML part that is not plain "application/xml" therefore needs its own entry below.
    Default("rels", "application/vnd.openxmlformats-package.relationships+xml");
    Default("xml", "application/xml");
    // The macro flag affects nothing but this type. The name is written in full because it does
    // not share the prefix of the others.
    Override("/xl/workbook.xml", FMacroEnabled ? "application/vnd.ms-excel.sheet.macroEnabled.main+xml"
                                               : String(ContentType) + "sheet.main+xml");
    for (Integer I = 1; I <= FBook.SheetCount(); ++I)
      Override("/xl/worksheets/sheet" + std::to_string(I) + ".xml", String(ContentType) + "worksheet+xml");
    Override("/xl/styles.xml", String(ContentType) + "styles+xml");
    Override("/xl/sharedStrings.xml", String(ContentType) + "sharedStrings+xml");
    X.End();
    X.Close();
  }

  static void Relation(TXmlPart& X, const String& Id, const String& Type, const String& Target) {
    X.Start("Relationship");
    X.Attr("Id", Id);
    X.Attr("Type", String(RelationType) + Type);
    X.Attr("Target", Target);
    X.End();
  }

  void WritePackageRelations() {
    TXmlPart X(*FArchive, "_rels/.rels");
    X.Start("Relationships");
    X.Attr("xmlns", PackageRelationsNs);
    Relation(X, "rId1", "officeDocument", "xl/workbook.xml");
    X.End();
    X.Close();
  }

  void WriteWorkbook() {
    TXmlPart X(*FArchive, "xl/workbook.xml");
    X.Start("workbook");
    X.Attr("xmlns", MainNs);
    X.Attr("xmlns:r", RelationsNs);
    X.Start("workbookPr");
    if (FBook.Date1904()) X.Attr("date1904", "1");
    X.End();
    X.Start("bookViews");
    X.Start("workbookView");
    // Counted from 0, like the Index that WriteSheet compares with it to mark the selected tab.
    X.Attr("activeTab", FBook.ActiveSheet());
    X.End();
    X.End();
    X.Start("sheets");
    for (Integer I = 0; I < FBook.SheetCount(); ++I) {
      X.Start("sheet");
      X.Attr("name", FBook.Sheet(I).Name());
      X.Attr("sheetId", I + 1);
      // Must match the ids in WriteWorkbookRelations, where sheet I + 1 has "rId" followed by that
      // number. This link, not the sheet's name, leads a reader to the part.
      X.Attr("r:id", "rId" + std::to_string(I + 1));
      X.End();
    }
    X.End();
    X.End();
    X.Close();
  }

  void WriteWorkbookRelations() {
    TXmlPart X(*FArchive, "xl/_rels/workbook.xml.rels");
    X.Start("Relationships");
    X.Attr("xmlns", PackageRelationsNs);
    Integer Count = FBook.SheetCount();
    for (Integer I = 1; I <= Count; ++I)
      Relation(X, "rId" + std::to_string(I), "worksheet", "worksheets/sheet" + std::to_string(I) + ".xml");
    // Styles and shared strings take the two ids after the sheets, so they cannot collide with
    // one: with three sheets they are rId4 and rId5.
    Relation(X, "rId" + std::to_string(Count + 1), "styles", "styles.xml");
    Relation(X, "rId" + std::to_string(Count + 2), "sharedStrings", "sharedStrings.xml");
    X.End();
    X.Close();
  }

  static void Color(TXmlPart& X, const char* Element, const std::optional<TRgb>& Value) {
    if (!Value) return;
    X.Start(Element);
    X.Attr("rgb", ColorText(*Value));
    X.End();
  }

  // Needs the tables filled by CollectStyles, since each count is written ahead of its items. The
  // schema fixes the order of the sections, from number formats to cell styles, so a new one has
  // to go in at its proper place.
  void WriteStyles() {
    TXmlPart X(*FArchive, "xl/styles.xml");
    X.Start("styleSheet");
    X.Attr("xmlns", MainNs);
    // The section is optional and is left out when every format is built in.
    if (!FCustomFormats.empty()) {
      X.Start("numFmts");
      X.Attr("count", static_cast<Integer>(FCustomFormats.size()));
      for (const auto& [Id, Code] : FCustomFormats) {
        X.Start("numFmt");
        X.Attr("numFmtId", Id);
        X.Attr("formatCode", XmlSafe(Code));
        X.End();
      }
      X.End();
    }
    X.Start("fonts");
    X.Attr("count", static_cast<Integer>(FFonts.Items().size()));
    for (const TCellFont& F : FFonts.Items()) {
      X.Start("font");
      if (F.Bold) X.Empty("b");
      if (F.Italic) X.Empty("i");
      if (F.Underline != TUnderline::None) {
        X.Start("u");
        if (F.Underline == TUnderline::Double) X.Attr("val", "double");
        X.End();
      }
      X.Start("sz");
      X.Attr("val", NumberText(F.Size));
      X.End();
      Color(X, "color", F.Color);
      X.Start("name");
      X.Attr("val", F.Name);
      X.End();
      X.End();
    }
    X.End();
    // Fills 0 and 1 are the ones every workbook has: none and a grey pattern.
    X.Start("fills");
    X.Attr("count", static_cast<Integer>(FFills.Items().size()) + ReservedFills);
    for (const char* Pattern : {"none", "gray125"}) {
      X.Start("fill");
      X.Start("patternFill");
      X.Attr("patternType", Pattern);
      X.End();
      X.End();
    }
    for (TRgb Fill : FFills.Items()) {
      X.Start("fill");
      X.Start("patternFill");
      X.Attr("patternType", "solid");
      // In a solid pattern the foreground colour is the one that fills the cell.
      Color(X, "fgColor", Fill);
      X.End();
      X.End();
    }
    X.End();
    X.Start("borders");
    X.Attr("count", static_cast<Integer>(FBorders.Items().size()));
    for (const TCellBorders& B : FBorders.Items()) {
      X.Start("border");
      // The four edges are written even where there is no line, in the order the schema asks for.
      // An edge without a line stays an empty element and its colour is dropped.
      for (auto [Name, Edge] : {std::pair{"left", &B.Left}, {"right", &B.Right}, {"top", &B.Top}, {"bottom", &B.Bottom}}) {
        X.Start(Name);
        if (Edge->Line != TBorderLine::None) {
          X.Attr("style", BorderLineNames[static_cast<Byte>(Edge->Line)]);
          Color(X, "color", Edge->Color);
        }
        X.End();
      }
      X.Empty("diagonal");
      X.End();
    }
    X.End();
    X.Start("cellStyleXfs");
    X.Attr("count", 1);
    // The single base format, which the named style "Normal" and every cell format refer to as
    // xfId 0. It is made from style 0, so the workbook must have at least that one.
    WriteXf(X, FBook.Style(0), false);
    X.End();
    X.Start("cellXfs");
    X.Attr("count", FBook.StyleCount());
    // All styles are written in order, duplicates too, so a style's number in the workbook is also
    // its index here and cells can use it unchanged.
    for (Integer I = 0; I < FBook.StyleCount(); ++I) WriteXf(X, FBook.Style(I), true);
    X.End();
    X.Start("cellStyles");
    X.Attr("count", 1);
    X.Start("cellStyle");
    X.Attr("name", "Normal");
    X.Attr("xfId", 0);
    X.Attr("builtinId", 0);
    X.End();
    X.End();
    X.End();
    X.Close();
  }

  void WriteXf(TXmlPart& X, const TCellStyle& S, bool OfCell) {
    X.Start("xf");
    X.Attr("numFmtId", FormatId(S.NumberFormat));
    // Add serves as a lookup here and below, because CollectStyles has added these items already.
    // A new item at this point would come too late for the table written above.
    X.Attr("fontId", FFonts.Add(S.Font));
    // A style without a fill refers to fill 0, "none". The third distinct fill has index 2 and
    // gets fillId 4.
    X.Attr("fillId", S.Fill ? ReservedFills + FFills.Add(*S.Fill) : 0);
    X.Attr("borderId", FBorders.Add(S.Borders));
    if (OfCell) {
      X.Attr("xfId", 0);
      // Tells the reader to take these settings from the cell's format and not from the base
      // style.
      for (const char* Applied : {"applyNumberFormat", "applyFont", "applyFill", "applyBorder", "applyAlignment"})
        X.Attr(Applied, "1");
    }
    // General and bottom are the format's defaults, so the alignment element is written only when
    // something differs from them.
    bool Horizontal = S.HorizontalAlignment != THorizontalAlignment::General;
    bool Vertical = S.VerticalAlignment != TVerticalAlignment::Bottom;
    if (Horizontal || Vertical || S.WrapText) {
      X.Start("alignment");
      if (Horizontal) X.Attr("horizontal", HorizontalNames[static_cast<Byte>(S.HorizontalAlignment)]);
      if (Vertical) X.Attr("vertical", VerticalNames[static_cast<Byte>(S.VerticalAlignment)]);
      if (S.WrapText) X.Attr("wrapText", "1");
      X.End();
    }
    X.End();
  }

  void WriteSharedStrings() {
    TXmlPart X(*FArchive, "xl/sharedStrings.xml");
    X.Start("sst");
    X.Attr("xmlns", MainNs);
    // The count covers every use and the unique count each text once: cells holding A, B, A give 3
    // and 2. Both are final only after Finish has collected the rows of all sheets.
    X.Attr("count", static_cast<Integer>(FStringTotal));
    X.Attr("uniqueCount", static_cast<Integer>(FStringCount));
    FStrings.CopyTo(X);
    X.End();
    X.Close();
  }


  // The schema fixes the order of the elements: dimension, views, format, columns, rows, merged
  // areas. Because the dimension and columns precede the rows, rows handed over early wait in a
  // TRowStore until the sheet's extent is known.
  void WriteSheet(const TWorksheet& Sheet, Integer Index) {
    TXmlPart X(*FArchive, "xl/worksheets/sheet" + std::to_string(Index + 1) + ".xml");
    X.Start("worksheet");
    X.Attr("xmlns", MainNs);
    X.Attr("xmlns:r", RelationsNs);
    Integer LastRow = Sheet.LastRow(), LastCol = Sheet.LastColumn();
    X.Start("dimension");
    // Either value is 0 in a sheet with no extent, which would make no valid area, so "A1" stands
    // for the empty sheet.
    X.Attr("ref", LastRow && LastCol ? AreaName({1, 1, LastRow, LastCol}) : String("A1"));
    X.End();
    X.Start("sheetViews");
    X.Start("sheetView");
    if (Index == FBook.ActiveSheet()) X.Attr("tabSelected", "1");
    X.Attr("workbookViewId", 0);
    X.Start("selection");
    X.Attr("activeCell", CellName(Sheet.Selection().Top, Sheet.Selection().Left));
    X.Attr("sqref", AreaName(Sheet.Selection()));
    X.End();
    X.End();
    X.End();
    X.Start("sheetFormatPr");
    X.Attr("baseColWidth", Sheet.BaseColumnWidth());
    X.Attr("defaultRowHeight", NumberText(Sheet.DefaultRowHeight()));
    X.End();
    WriteColumns(X, Sheet);
    X.Start("sheetData");
    // Stored rows go first and the ones still in the sheet after them, which keeps row numbers
    // ascending as the format requires. A sheet that had no rows written early has no store.
    if (auto Found = FRowStores.find(&Sheet); Found != FRowStores.end())
      Found->second->ForEach([&](Integer Row, std::optional<double> Height, std::span<const TCell> Cells) {
        WriteRow(X, Row, Height, Cells);
      });
    for (Integer Row = Sheet.WrittenRows() + 1; Row <= LastRow; ++Row)
      WriteRow(X, Row, Sheet.RowHeight(Row), Sheet.RowCells(Row));
    X.End();
    std::vector<TCellArea> Merges = Sheet.MergedAreas();
    if (!Merges.empty()) {
      X.Start("mergeCells");
      X.Attr("count", static_cast<Integer>(Merges.size()));
      for (const TCellArea& Area : Merges) {
        X.Start("mergeCell");
        X.Attr("ref", AreaName(Area));
        X.End();
      }
      X.End();
    }
    X.End();
    X.Close();
  }


  // Names are worked out once and kept, since every cell needs one. Entry 0 is unused because
  // columns count from 1: asking first for column 3 fills entries 1 to 3 with A, B and C. A later
  // call may grow the vector, so the reference is to be used at once.
  const String& ColumnNameOf(Integer Col) {
    if (FColumnNames.size() <= static_cast<size_t>(Col)) {
      size_t From = FColumnNames.size();
      FColumnNames.resize(Col + 1);
      for (size_t C = std::max<size_t>(From, 1); C <= static_cast<size_t>(Col); ++C)
        FColumnNames[C] = ColumnName(static_cast<Integer>(C));
    }
    return FColumnNames[Col];
  }

  void WriteColumns(TXmlPart& X, const TWorksheet& Sheet) {
    Integer Last = Sheet.LastColumn();
    bool Open = false;
    // Neighbouring columns of equal width share one element, and columns without a width form runs
    // that are skipped. Widths 12, 12, none, 8 give one element for columns 1 to 2 and one for
    // column 4.
    for (Integer Col = 1; Col <= Last;) {
      std::optional<double> Width = Sheet.ColumnWidth(Col);
      Integer End = Col;
      while (End < Last && Sheet.ColumnWidth(End + 1) == Width) ++End;
      if (Width) {
        // Opened at the first column that has a width, because the format does not allow an empty
        // list of columns.
        if (!Open) X.Start("cols");
        Open = true;
        X.Start("col");
        X.Attr("min", Col);
        X.Attr("max", End);
        X.Attr("width", NumberText(*Width));
        // A width of 0 means a hidden column. WriteRow treats a height of 0 in the same way.
        if (*Width == 0) X.Attr("hidden", "1");
        X.Attr("customWidth", "1");
        X.End();
      }
      Col = End + 1;
    }
    if (Open) X.End();
  }

  // A row goes in as markup; the texts of formulas and their text results
  // go through the XML writer, which escapes them.
  void WriteRow(TXmlPart& X, Integer Row, std::optional<double> Height, std::span<const TCell> Cells) {
    bool HasCells = std::any_of(Cells.begin(), Cells.end(), [](const TCell& C) { return !C.IsBlank(); });
    // A row with nothing in it is left out, but one with a height of its own is written even
    // without cells, or the height would be lost.
    if (!HasCells && !Height) return;
    String& Markup = FMarkup;
    Markup = "<row r=\"";
    AppendInteger(Markup, Row);
    Markup += '"';
    if (Height) {
      Markup += " ht=\"";
      AppendNumber(Markup, *Height);
      Markup += '"';
      if (*Height == 0) Markup += " hidden=\"1\"";
      Markup += " customHeight=\"1\"";
    }
    Markup += '>';
    for (size_t Col = 1; Col <= Cells.size(); ++Col) {
      const TCell& Cell = Cells[Col - 1];
      if (Cell.IsBlank()) continue;
      if (Cell.Kind() == TCellKind::Formula) {
        // The text gathered so far has to go in before the formula's cell, or the cells would end
        // up out of order. The XML writer does not know of the open row element, so
        // WriteFormulaCell must end whatever it starts.
        X.Markup(Markup);
        Markup.clear();
        WriteFormulaCell(X, ColumnNameOf(static_cast<Integer>(Col)) + std::to_string(Row), Cell);
      } else {
        AppendCell(Markup, static_cast<Integer>(Col), Row, Cell);
      }
    }
    Markup += "</row>";
    X.Markup(Markup);
  }

  // Appends one cell that is not a formula. A text in column 2, row 5 with style 3 and string
  // index 7 gets the reference B5, s 3, type s and the value 7.
  void AppendCell(String& Markup, Integer Col, Integer Row, const TCell& Cell) {
    Markup += "<c r=\"";
    Markup += ColumnNameOf(Col);
    AppendInteger(Markup, Row);
    Markup += '"';
    // Style 0 is what a reader assumes when none is given, so leaving it out saves space.
    if (Cell.Style() != 0) {
      Markup += " s=\"";
      AppendInteger(Markup, Cell.Style());
      Markup += '"';
    }
    // A cell without a value gets here for its style alone, and needs no value element.
    if (Cell.Kind() == TCellKind::Empty) {
      Markup += "/>";
      return;
    }
    auto Type = [&Markup](const char* Name) {
      Markup += " t=\"";
      Markup += Name;
      Markup += '"';
    };
    // The type is an attribute and the value is content, hence two passes over the kind. A finite
    // number has no type, since number is the default.
    switch (Cell.Kind()) {
      case TCellKind::Text: Type("s"); break;
      case TCellKind::Number:
        if (!std::isfinite(Cell.Number())) Type("e");
        break;
      case TCellKind::Boolean: Type("b"); break;
      case TCellKind::Error: Type("e"); break;
      case TCellKind::Empty:
      case TCellKind::Formula: break;
    }
    Markup += "><v>";
    switch (Cell.Kind()) {
      // The text was numbered by CollectStrings before any sheet is written, so the lookup finds
      // it.
      case TCellKind::Text: AppendInteger(Markup, FStringNumbers.Find(Cell.TextId())); break;
      case TCellKind::Number:
        // The format has no text for infinity or NaN, so such a number is written as the Num
        // error. The type chosen above must agree with this test.
        if (std::isfinite(Cell.Number())) AppendNumber(Markup, Cell.Number());
        else Markup += CellErrorText(TCellError::Num);
        break;
      case TCellKind::Boolean: Markup += Cell.Boolean() ? '1' : '0'; break;
      case TCellKind::Error: Markup += CellErrorText(Cell.Error()); break;  // no character to escape
      case TCellKind::Empty:
      case TCellKind::Formula: break;
    }
    Markup += "</v></c>";
  }

  void WriteFormulaCell(TXmlPart& X, const String& Ref, const TCell& Cell) {
    const TFormulaCell& Formula = FBook.CellFormula(Cell.FormulaId());
    const TCellValue& Cached = Formula.Cached;
    X.Start("c");
    X.Attr("r", Ref);
    if (Cell.Style() != 0) X.Attr("s", Cell.Style());
    // The type describes the cached result, not the formula. "str" marks a text written in the
    // cell itself, unlike "s", which is an index into the shared strings.
    const char* Type = Cached.Kind == TCellKind::Text      ? "str"
                       : Cached.Kind == TCellKind::Boolean ? "b"
                       : Cached.Kind == TCellKind::Error   ? "e"
                                                           : nullptr;
    if (Type) X.Attr("t", Type);
    // The formula comes before its value, as the schema demands. With an empty cached result no
    // value follows.
    X.Element("f", XmlSafe(Formula.Text));
    switch (Cached.Kind) {
      case TCellKind::Number: X.Element("v", NumberText(Cached.Number)); break;
      case TCellKind::Boolean: X.Element("v", Cached.Boolean ? "1" : "0"); break;
      case TCellKind::Error: X.Element("v", CellErrorText(Cached.Error)); break;
      case TCellKind::Text: X.Element("v", EscapedText(Cached.Text)); break;
      case TCellKind::Empty:
      case TCellKind::Formula: break;
    }
    X.End();
  }

  const TWorkbook& FBook;
  // Empty until Finish, because the sink to write to is not known earlier.
  std::optional<TArchive> FArchive;
  bool FMacroEnabled;
  std::map<const TWorksheet*, std::unique_ptr<TRowStore>> FRowStores;
  std::vector<String> FColumnNames;  // by column number
  String FMarkup;                    // of the row being written
  TTable<TCellFont> FFonts;
  TTable<TRgb> FFills;
  TTable<TCellBorders> FBorders;
  // This map finds the id of a custom code, while FCustomFormats holds the same pairs in order of
  // id for writing.
  std::map<String, Integer> FFormatIds;
  std::vector<std::pair<Integer, String>> FCustomFormats;
  TTextNumbers FStringNumbers;  // text id -> shared string index
  TPartBody FStrings{"the shared strings"};  // their <si> elements, in order
  String FStringItems;                       // those a row brings
  // Both the number of distinct texts so far and the index the next new one will get.
  std::uint32_t FStringCount = 0;
  Int64 FStringTotal = 0;
};

}  // namespace

std::unique_ptr<TFormatWriter> NewXlsxWriter(const TWorkbook& Workbook, bool MacroEnabled) {
  // Must come first: constructing the writer already creates a libgsf output, for the shared
  // strings in FStrings.
  InitGsf();
  return std::make_unique<TXlsxWriter>(Workbook, MacroEnabled);
}
