#include "XlsxWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "BuiltinFormats.h"
#include "Gsf.h"
#include "Unicode.h"
#include "exl/WorkbookError.h"

namespace {

constexpr const char* MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* RelationsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* PackageRelationsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* RelationType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* ContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

constexpr Integer ReservedFills = 2;

constexpr const char* BorderLineNames[] = {
    "none", "thin", "medium", "dashed", "dotted", "thick", "double", "hair", "mediumDashed",
    "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"};
constexpr const char* HorizontalNames[] = {"general", "left", "center", "right", "fill", "justify",
                                           "centerContinuous"};
constexpr const char* VerticalNames[] = {"top", "center", "bottom", "justify"};

String NumberText(double Value) {
  char Buffer[32];
  auto [End, Ec] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  return String(Buffer, End);
}

String ColorText(TRgb Color) {
  char Buffer[16];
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
      Out += "_x005F_";
    } else {
      AppendUtf8(Out, C);
    }
  }
  return Out;
}

// Formulas and format codes: characters XML cannot hold are dropped.
String XmlSafe(const String& Text) {
  String Out;
  for (size_t I = 0; I < Text.size();) {
    char32_t C = NextCodePoint(Text, I);
    if (XmlAllowed(C)) AppendUtf8(Out, C);
  }
  return Out;
}

bool NeedsPreserve(const String& Text) {
  return !Text.empty() && (Text.front() == ' ' || Text.back() == ' ' || Text.find_first_of("\n\t\r") != String::npos);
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
    for (auto It = FFolders.rbegin(); It != FFolders.rend(); ++It) g_object_unref(It->second);
    if (FRoot) g_object_unref(FRoot);
  }
  TArchive(const TArchive&) = delete;
  TArchive& operator=(const TArchive&) = delete;

  GsfOutput* NewPart(const String& Path) {
    GsfOutfile* Folder = FRoot;
    size_t Start = 0;
    for (size_t Slash; (Slash = Path.find('/', Start)) != String::npos; Start = Slash + 1) {
      String Name = Path.substr(0, Slash);
      auto Found = FFolders.find(Name);
      if (Found == FFolders.end()) {
        GsfOutput* Made = gsf_outfile_new_child(Folder, Path.substr(Start, Slash - Start).c_str(), TRUE);
        Found = FFolders.emplace(Name, GSF_OUTFILE(Made)).first;
        FOrder.push_back(Name);
      }
      Folder = Found->second;
    }
    GsfOutput* Part = gsf_outfile_new_child_full(Folder, Path.substr(Start).c_str(), FALSE,
                                                 "compression-level", GSF_ZIP_DEFLATED, nullptr);
    if (!Part) throw EWorkbookError("cannot add " + Path + " to the archive");
    return Part;
  }

  void Finish() {
    for (auto It = FOrder.rbegin(); It != FOrder.rend(); ++It) CloseOutput(GSF_OUTPUT(FFolders.at(*It)));
    CloseOutput(GSF_OUTPUT(FRoot));
  }

private:
  GsfOutfile* FRoot = nullptr;
  std::map<String, GsfOutfile*> FFolders;
  std::vector<String> FOrder;
};

// One XML part being written.
class TXmlPart {
public:
  TXmlPart(TArchive& Archive, const String& Path)
      : FOutput(Archive.NewPart(Path)), FXml(gsf_xml_out_new(FOutput.get())) {
    gsf_xml_out_set_pretty_print(FXml.get(), FALSE);
  }
  GsfXMLOut* operator->() const { return FXml.get(); }
  GsfXMLOut* get() const { return FXml.get(); }

  void Start(const char* Name) { gsf_xml_out_start_element(FXml.get(), Name); }
  void End() { gsf_xml_out_end_element(FXml.get()); }
  // Attributes: Raw for values known to need no escaping.
  void Raw(const char* Name, const String& Value) { gsf_xml_out_add_cstr_unchecked(FXml.get(), Name, Value.c_str()); }
  void Raw(const char* Name, Integer Value) { gsf_xml_out_add_int(FXml.get(), Name, Value); }
  void Attr(const char* Name, const String& Value) { gsf_xml_out_add_cstr(FXml.get(), Name, Value.c_str()); }
  void Text(const String& Value) { gsf_xml_out_add_cstr(FXml.get(), nullptr, Value.c_str()); }
  void Empty(const char* Name) {
    Start(Name);
    End();
  }
  void Element(const char* Name, const String& Content) {
    gsf_xml_out_simple_element(FXml.get(), Name, Content.c_str());
  }
  void Close() { CloseOutput(FOutput.get()); }

private:
  TGsfRef<GsfOutput> FOutput;
  TGsfRef<GsfXMLOut> FXml;
};

// The parts of styles.xml, each distinct item once.
template <class T>
class TTable {
public:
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

class TXlsxWriter {
public:
  TXlsxWriter(const TWorkbook& Book, GsfOutput* Sink, bool MacroEnabled)
      : FBook(Book), FArchive(Sink), FMacroEnabled(MacroEnabled) {}

  void Write() {
    CollectStyles();
    CollectStrings();
    WriteContentTypes();
    WritePackageRelations();
    WriteWorkbook();
    WriteWorkbookRelations();
    WriteStyles();
    WriteSharedStrings();
    for (Integer I = 0; I < FBook.SheetCount(); ++I) WriteSheet(FBook.Sheet(I), I);
    FArchive.Finish();
  }

private:
  void CollectStyles() {
    for (Integer I = 0; I < FBook.StyleCount(); ++I) {
      const TCellStyle& S = FBook.Style(I);
      FFonts.Add(S.Font);
      FBorders.Add(S.Borders);
      if (S.Fill) FFills.Add(*S.Fill);
      if (BuiltinFormatId(S.NumberFormat) < 0 && !FFormatIds.contains(S.NumberFormat)) {
        Integer Id = FirstCustomFormatId + static_cast<Integer>(FFormatIds.size());
        FFormatIds.emplace(S.NumberFormat, Id);
        FCustomFormats.emplace_back(Id, S.NumberFormat);
      }
    }
  }

  Integer FormatId(const String& Code) const {
    Integer Id = BuiltinFormatId(Code);
    return Id >= 0 ? Id : FFormatIds.at(Code);
  }

  void CollectStrings() {
    FStringIndex.assign(FBook.TextCount(), UINT32_MAX);
    for (Integer I = 0; I < FBook.SheetCount(); ++I) {
      const TWorksheet& Sheet = FBook.Sheet(I);
      for (Integer Row = 1, Last = Sheet.LastRow(); Row <= Last; ++Row)
        for (const TCell& Cell : Sheet.RowCells(Row)) {
          if (Cell.Kind() != TCellKind::Text) continue;
          ++FStringTotal;
          std::uint32_t& Index = FStringIndex[Cell.TextId()];
          if (Index != UINT32_MAX) continue;
          Index = static_cast<std::uint32_t>(FStrings.size());
          FStrings.push_back(Cell.TextId());
        }
    }
  }

  void WriteContentTypes() {
    TXmlPart X(FArchive, "[Content_Types].xml");
    X.Start("Types");
    X.Raw("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    auto Default = [&X](const char* Extension, const char* Type) {
      X.Start("Default");
      X.Raw("Extension", Extension);
      X.Raw("ContentType", Type);
      X.End();
    };
    auto Override = [&X](const String& Part, const String& Type) {
      X.Start("Override");
      X.Raw("PartName", Part);
      X.Raw("ContentType", Type);
      X.End();
    };
    Default("rels", "application/vnd.openxmlformats-package.relationships+xml");
    Default("xml", "application/xml");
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
    X.Raw("Id", Id);
    X.Raw("Type", String(RelationType) + Type);
    X.Raw("Target", Target);
    X.End();
  }

  void WritePackageRelations() {
    TXmlPart X(FArchive, "_rels/.rels");
    X.Start("Relationships");
    X.Raw("xmlns", PackageRelationsNs);
    Relation(X, "rId1", "officeDocument", "xl/workbook.xml");
    X.End();
    X.Close();
  }

  void WriteWorkbook() {
    TXmlPart X(FArchive, "xl/workbook.xml");
    X.Start("workbook");
    X.Raw("xmlns", MainNs);
    X.Raw("xmlns:r", RelationsNs);
    X.Start("workbookPr");
    if (FBook.Date1904()) X.Raw("date1904", "1");
    X.End();
    X.Start("bookViews");
    X.Start("workbookView");
    X.Raw("activeTab", FBook.ActiveSheet());
    X.End();
    X.End();
    X.Start("sheets");
    for (Integer I = 0; I < FBook.SheetCount(); ++I) {
      X.Start("sheet");
      X.Attr("name", FBook.Sheet(I).Name());
      X.Raw("sheetId", I + 1);
      X.Raw("r:id", "rId" + std::to_string(I + 1));
      X.End();
    }
    X.End();
    X.End();
    X.Close();
  }

  void WriteWorkbookRelations() {
    TXmlPart X(FArchive, "xl/_rels/workbook.xml.rels");
    X.Start("Relationships");
    X.Raw("xmlns", PackageRelationsNs);
    Integer Count = FBook.SheetCount();
    for (Integer I = 1; I <= Count; ++I)
      Relation(X, "rId" + std::to_string(I), "worksheet", "worksheets/sheet" + std::to_string(I) + ".xml");
    Relation(X, "rId" + std::to_string(Count + 1), "styles", "styles.xml");
    Relation(X, "rId" + std::to_string(Count + 2), "sharedStrings", "sharedStrings.xml");
    X.End();
    X.Close();
  }

  static void Color(TXmlPart& X, const char* Element, const std::optional<TRgb>& Value) {
    if (!Value) return;
    X.Start(Element);
    X.Raw("rgb", ColorText(*Value));
    X.End();
  }

  void WriteStyles() {
    TXmlPart X(FArchive, "xl/styles.xml");
    X.Start("styleSheet");
    X.Raw("xmlns", MainNs);
    if (!FCustomFormats.empty()) {
      X.Start("numFmts");
      X.Raw("count", static_cast<Integer>(FCustomFormats.size()));
      for (const auto& [Id, Code] : FCustomFormats) {
        X.Start("numFmt");
        X.Raw("numFmtId", Id);
        X.Attr("formatCode", XmlSafe(Code));
        X.End();
      }
      X.End();
    }
    X.Start("fonts");
    X.Raw("count", static_cast<Integer>(FFonts.Items().size()));
    for (const TCellFont& F : FFonts.Items()) {
      X.Start("font");
      if (F.Bold) X.Empty("b");
      if (F.Italic) X.Empty("i");
      if (F.Underline != TUnderline::None) {
        X.Start("u");
        if (F.Underline == TUnderline::Double) X.Raw("val", "double");
        X.End();
      }
      X.Start("sz");
      X.Raw("val", NumberText(F.Size));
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
    X.Raw("count", static_cast<Integer>(FFills.Items().size()) + ReservedFills);
    for (const char* Pattern : {"none", "gray125"}) {
      X.Start("fill");
      X.Start("patternFill");
      X.Raw("patternType", Pattern);
      X.End();
      X.End();
    }
    for (TRgb Fill : FFills.Items()) {
      X.Start("fill");
      X.Start("patternFill");
      X.Raw("patternType", "solid");
      Color(X, "fgColor", Fill);
      X.End();
      X.End();
    }
    X.End();
    X.Start("borders");
    X.Raw("count", static_cast<Integer>(FBorders.Items().size()));
    for (const TCellBorders& B : FBorders.Items()) {
      X.Start("border");
      for (auto [Name, Edge] : {std::pair{"left", &B.Left}, {"right", &B.Right}, {"top", &B.Top}, {"bottom", &B.Bottom}}) {
        X.Start(Name);
        if (Edge->Line != TBorderLine::None) {
          X.Raw("style", BorderLineNames[static_cast<Byte>(Edge->Line)]);
          Color(X, "color", Edge->Color);
        }
        X.End();
      }
      X.Empty("diagonal");
      X.End();
    }
    X.End();
    X.Start("cellStyleXfs");
    X.Raw("count", 1);
    WriteXf(X, FBook.Style(0), false);
    X.End();
    X.Start("cellXfs");
    X.Raw("count", FBook.StyleCount());
    for (Integer I = 0; I < FBook.StyleCount(); ++I) WriteXf(X, FBook.Style(I), true);
    X.End();
    X.Start("cellStyles");
    X.Raw("count", 1);
    X.Start("cellStyle");
    X.Raw("name", "Normal");
    X.Raw("xfId", 0);
    X.Raw("builtinId", 0);
    X.End();
    X.End();
    X.End();
    X.Close();
  }

  void WriteXf(TXmlPart& X, const TCellStyle& S, bool OfCell) {
    X.Start("xf");
    X.Raw("numFmtId", FormatId(S.NumberFormat));
    X.Raw("fontId", FFonts.Add(S.Font));
    X.Raw("fillId", S.Fill ? ReservedFills + FFills.Add(*S.Fill) : 0);
    X.Raw("borderId", FBorders.Add(S.Borders));
    if (OfCell) {
      X.Raw("xfId", 0);
      for (const char* Applied : {"applyNumberFormat", "applyFont", "applyFill", "applyBorder", "applyAlignment"})
        X.Raw(Applied, "1");
    }
    bool Horizontal = S.HorizontalAlignment != THorizontalAlignment::General;
    bool Vertical = S.VerticalAlignment != TVerticalAlignment::Bottom;
    if (Horizontal || Vertical || S.WrapText) {
      X.Start("alignment");
      if (Horizontal) X.Raw("horizontal", HorizontalNames[static_cast<Byte>(S.HorizontalAlignment)]);
      if (Vertical) X.Raw("vertical", VerticalNames[static_cast<Byte>(S.VerticalAlignment)]);
      if (S.WrapText) X.Raw("wrapText", "1");
      X.End();
    }
    X.End();
  }

  void WriteSharedStrings() {
    TXmlPart X(FArchive, "xl/sharedStrings.xml");
    X.Start("sst");
    X.Raw("xmlns", MainNs);
    X.Raw("count", static_cast<Integer>(FStringTotal));
    X.Raw("uniqueCount", static_cast<Integer>(FStrings.size()));
    for (std::uint32_t Id : FStrings) {
      X.Start("si");
      TextElement(X, FBook.CellText(Id));
      X.End();
    }
    X.End();
    X.Close();
  }

  static void TextElement(TXmlPart& X, const String& Text) {
    X.Start("t");
    if (NeedsPreserve(Text)) X.Raw("xml:space", "preserve");
    X.Text(EscapedText(Text));
    X.End();
  }

  void WriteSheet(const TWorksheet& Sheet, Integer Index) {
    TXmlPart X(FArchive, "xl/worksheets/sheet" + std::to_string(Index + 1) + ".xml");
    X.Start("worksheet");
    X.Raw("xmlns", MainNs);
    X.Raw("xmlns:r", RelationsNs);
    Integer LastRow = Sheet.LastRow(), LastCol = Sheet.LastColumn();
    X.Start("dimension");
    X.Raw("ref", LastRow && LastCol ? AreaName({1, 1, LastRow, LastCol}) : String("A1"));
    X.End();
    X.Start("sheetViews");
    X.Start("sheetView");
    if (Index == FBook.ActiveSheet()) X.Raw("tabSelected", "1");
    X.Raw("workbookViewId", 0);
    X.Start("selection");
    X.Raw("activeCell", CellName(Sheet.Selection().Top, Sheet.Selection().Left));
    X.Raw("sqref", AreaName(Sheet.Selection()));
    X.End();
    X.End();
    X.End();
    X.Start("sheetFormatPr");
    X.Raw("baseColWidth", Sheet.BaseColumnWidth());
    X.Raw("defaultRowHeight", NumberText(Sheet.DefaultRowHeight()));
    X.End();
    WriteColumns(X, Sheet);
    X.Start("sheetData");
    for (Integer Row = 1; Row <= LastRow; ++Row) WriteRow(X, Sheet, Row);
    X.End();
    std::vector<TCellArea> Merges = Sheet.MergedAreas();
    if (!Merges.empty()) {
      X.Start("mergeCells");
      X.Raw("count", static_cast<Integer>(Merges.size()));
      for (const TCellArea& Area : Merges) {
        X.Start("mergeCell");
        X.Raw("ref", AreaName(Area));
        X.End();
      }
      X.End();
    }
    X.End();
    X.Close();
  }

  void WriteColumns(TXmlPart& X, const TWorksheet& Sheet) {
    Integer Last = Sheet.LastColumn();
    bool Open = false;
    for (Integer Col = 1; Col <= Last;) {
      std::optional<double> Width = Sheet.ColumnWidth(Col);
      Integer End = Col;
      while (End < Last && Sheet.ColumnWidth(End + 1) == Width) ++End;
      if (Width) {
        if (!Open) X.Start("cols");
        Open = true;
        X.Start("col");
        X.Raw("min", Col);
        X.Raw("max", End);
        X.Raw("width", NumberText(*Width));
        if (*Width == 0) X.Raw("hidden", "1");
        X.Raw("customWidth", "1");
        X.End();
      }
      Col = End + 1;
    }
    if (Open) X.End();
  }

  void WriteRow(TXmlPart& X, const TWorksheet& Sheet, Integer Row) {
    std::span<const TCell> Cells = Sheet.RowCells(Row);
    std::optional<double> Height = Sheet.RowHeight(Row);
    bool HasCells = std::any_of(Cells.begin(), Cells.end(), [](const TCell& C) { return !C.IsBlank(); });
    if (!HasCells && !Height) return;
    X.Start("row");
    X.Raw("r", Row);
    if (Height) {
      X.Raw("ht", NumberText(*Height));
      if (*Height == 0) X.Raw("hidden", "1");
      X.Raw("customHeight", "1");
    }
    for (Integer Col = 1; Col <= static_cast<Integer>(Cells.size()); ++Col)
      if (!Cells[Col - 1].IsBlank()) WriteCell(X, Row, Col, Cells[Col - 1]);
    X.End();
  }

  static void ValueElement(TXmlPart& X, const TCellValue& Value) {
    switch (Value.Kind) {
      case TCellKind::Number: X.Element("v", NumberText(Value.Number)); break;
      case TCellKind::Boolean: X.Element("v", Value.Boolean ? "1" : "0"); break;
      case TCellKind::Error: X.Element("v", CellErrorText(Value.Error)); break;
      case TCellKind::Text: X.Element("v", EscapedText(Value.Text)); break;
      case TCellKind::Empty:
      case TCellKind::Formula: break;
    }
  }

  static const char* TypeOf(const TCellValue& Value, bool Formula) {
    switch (Value.Kind) {
      case TCellKind::Text: return Formula ? "str" : "s";
      case TCellKind::Boolean: return "b";
      case TCellKind::Error: return "e";
      default: return nullptr;
    }
  }

  void WriteCell(TXmlPart& X, Integer Row, Integer Col, const TCell& Cell) {
    X.Start("c");
    X.Raw("r", CellName(Row, Col));
    if (Cell.Style() != 0) X.Raw("s", Cell.Style());
    switch (Cell.Kind()) {
      case TCellKind::Empty: break;
      case TCellKind::Text:
        X.Raw("t", "s");
        X.Element("v", std::to_string(FStringIndex[Cell.TextId()]));
        break;
      case TCellKind::Number:
        if (std::isfinite(Cell.Number())) {
          X.Element("v", NumberText(Cell.Number()));
        } else {
          X.Raw("t", "e");
          X.Element("v", CellErrorText(TCellError::Num));
        }
        break;
      case TCellKind::Boolean:
      case TCellKind::Error: {
        TCellValue Value = Cell.Kind() == TCellKind::Boolean ? TCellValue::OfBoolean(Cell.Boolean())
                                                             : TCellValue::OfError(Cell.Error());
        X.Raw("t", TypeOf(Value, false));
        ValueElement(X, Value);
        break;
      }
      case TCellKind::Formula: {
        const TFormulaCell& Formula = FBook.CellFormula(Cell.FormulaId());
        if (const char* Type = TypeOf(Formula.Cached, true)) X.Raw("t", Type);
        X.Element("f", XmlSafe(Formula.Text));
        ValueElement(X, Formula.Cached);
        break;
      }
    }
    X.End();
  }

  const TWorkbook& FBook;
  TArchive FArchive;
  bool FMacroEnabled;
  TTable<TCellFont> FFonts;
  TTable<TRgb> FFills;
  TTable<TCellBorders> FBorders;
  std::map<String, Integer> FFormatIds;
  std::vector<std::pair<Integer, String>> FCustomFormats;
  std::vector<std::uint32_t> FStringIndex;  // text id -> shared string index
  std::vector<std::uint32_t> FStrings;      // shared strings: text ids
  Int64 FStringTotal = 0;
};

}  // namespace

void WriteXlsx(const TWorkbook& Workbook, GsfOutput* Sink, bool MacroEnabled) {
  InitGsf();
  TXlsxWriter(Workbook, Sink, MacroEnabled).Write();
}
