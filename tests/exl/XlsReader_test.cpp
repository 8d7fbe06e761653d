/*
 * Tests reading .xls workbooks from several sources: the project's own writer, LibreOffice,
 * Gnumeric, damaged or foreign bytes, and a stream put together record by record. Most tests save
 * SampleWorkbook to a scratch folder, let another program convert it where needed, load the result
 * and compare it with what went in. Two helpers do the comparing, a strict one for the project's
 * own round trip and a looser one for files rewritten by Gnumeric. Unreadable input must end in an
 * EWorkbookError that names the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "BiffRecords.h"
#include "SampleWorkbook.h"
#include "XlsReader.h"
#include "WorkbookDump.h"
#include "exl/NumberFormat.h"
#include "exl/WorkbookError.h"
#include "exl/WorkbookFiles.h"

using testing::AllOf;
using testing::HasSubstr;

namespace {

std::vector<Byte> FileBytes(const String& File) {
  std::ifstream In(File, std::ios::binary);
  return std::vector<Byte>(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The strict comparison, covering styles, sizes and the order of merged areas. An ASSERT that
// fails leaves this helper alone and the calling test goes on; it stops here because the code
// after it would ask Read for sheets it may not have.
void ExpectSameSheets(const TWorkbook& Read, const TWorkbook& Written) {
  ASSERT_EQ(Read.SheetCount(), Written.SheetCount());
  EXPECT_EQ(Read.ActiveSheet(), Written.ActiveSheet());
  for (Integer I = 0; I < Written.SheetCount(); ++I) {
    const TWorksheet& R = Read.Sheet(I);
    const TWorksheet& W = Written.Sheet(I);
    EXPECT_EQ(R.Name(), W.Name());
    EXPECT_EQ(R.MergedAreas(), W.MergedAreas());
    EXPECT_EQ(R.DefaultRowHeight(), W.DefaultRowHeight());
    // The loops below run over the written extent, so a cell that Read holds beyond it would go
    // unnoticed without these two checks.
    ASSERT_EQ(R.LastRow(), W.LastRow()) << W.Name();
    ASSERT_EQ(R.LastColumn(), W.LastColumn()) << W.Name();
    for (Integer Row = 1; Row <= W.LastRow(); ++Row) {
      EXPECT_EQ(R.RowHeight(Row), W.RowHeight(Row)) << W.Name() << " row " << Row;
      for (Integer Col = 1; Col <= W.LastColumn(); ++Col) {
        String Cell = W.Name() + "!" + CellName(Row, Col);
        EXPECT_EQ(R.Value(Row, Col), W.Value(Row, Col)) << Cell;
        EXPECT_EQ(R.Formula(Row, Col), W.Formula(Row, Col)) << Cell;
        EXPECT_TRUE(R.Style(Row, Col) == W.Style(Row, Col)) << Cell;
      }
    }
    for (Integer Col = 1; Col <= W.LastColumn(); ++Col) EXPECT_EQ(R.ColumnWidth(Col), W.ColumnWidth(Col));
  }
}

// The cells another program kept: values, formulas and merged areas.
void ExpectSameCells(const TWorkbook& Read, const TWorkbook& Written) {
  ASSERT_EQ(Read.SheetCount(), Written.SheetCount());
  for (Integer I = 0; I < Written.SheetCount(); ++I) {
    const TWorksheet& R = Read.Sheet(I);
    const TWorksheet& W = Written.Sheet(I);
    EXPECT_EQ(R.Name(), W.Name());
    // Another program may store merged areas in an order of its own, so just the set of them has
    // to match.
    EXPECT_THAT(R.MergedAreas(), testing::UnorderedElementsAreArray(W.MergedAreas())) << W.Name();
    // The larger extent of the two is walked, so a cell missing on either side shows up as a
    // difference even when the other program keeps a different extent.
    const Integer Rows = std::max(R.LastRow(), W.LastRow()), Columns = std::max(R.LastColumn(), W.LastColumn());
    for (Integer Row = 1; Row <= Rows; ++Row)
      for (Integer Col = 1; Col <= Columns; ++Col) {
        String Cell = W.Name() + "!" + CellName(Row, Col);
        EXPECT_EQ(R.Value(Row, Col), W.Value(Row, Col)) << Cell;
        EXPECT_EQ(R.Formula(Row, Col), W.Formula(Row, Col)) << Cell;
      }
  }
}

}  // namespace

TEST(XlsReader, ReadsBackWhatTheWriterWrote) {
  std::unique_ptr<TWorkbook> Book = SampleWorkbook();
  // This cell adds what the sample lacks: a font colour of its own, a double underline, alignment,
  // a coloured border and a number format with quoted text. Cells in .xls refer to colours by
  // palette index, so an unusual colour needs a palette entry to come back unchanged.
  TCellStyle Colored;
  Colored.Font.Color = 0x123456;  // not in the standard palette
  Colored.Font.Underline = TUnderline::Double;
  Colored.HorizontalAlignment = THorizontalAlignment::Center;
  Colored.VerticalAlignment = TVerticalAlignment::Top;
  Colored.Borders.Left = {TBorderLine::Medium, 0xFF0000};
  Colored.NumberFormat = "#,##0.00\" руб.\"";
  Book->Sheet(1).SetNumber(2, 2, 1234.5);
  Book->Sheet(1).SetStyle(2, 2, Colored);
  Book->Sheet(1).SetFormula(2, 3, "IF(B2>1000,ROUND(B2/3,2),\"мало\")", TCellValue::OfNumber(411.5));
  Book->Sheet(1).SetFormula(2, 4, "ISERROR(1/0)", TCellValue::OfBoolean(true));
  // The flag changes how serial days are understood, not the numbers in the cells.
  // ExpectSameSheets does not compare it, so it is checked by itself after loading.
  Book->SetDate1904(true);

  TScratchFolder Folder;
  String File = Folder.File("roundtrip.xls");
  SaveWorkbook(*Book, File);
  std::unique_ptr<TWorkbook> Read = LoadWorkbook(File);
  EXPECT_TRUE(Read->Date1904());
  ExpectSameSheets(*Read, *Book);
}

TEST(XlsReader, ReadsWhatLibreOfficeWrites) {
  if (!std::filesystem::exists("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  TScratchFolder Folder;
  String Source = Folder.File("sample.xlsx");
  SaveWorkbook(*SampleWorkbook(), Source);
  // HOME and the profile point into the scratch folder, so the run neither depends on nor changes
  // the user's LibreOffice settings, and the profile goes away with the folder. The source is
  // .xlsx, so the test also needs LibreOffice to understand what the Open XML writer made.
  CommandLines("HOME='" + Folder.Path().string() + "' /usr/bin/soffice --headless -env:UserInstallation=file://" +
               Folder.File("profile") + " --convert-to xls --outdir '" + Folder.File("out") + "' '" + Source + "'");
  std::unique_ptr<TWorkbook> Book = LoadWorkbook(Folder.File("out/sample.xls"));

  ASSERT_EQ(Book->SheetCount(), 2);
  const TWorksheet& Clients = Book->Sheet(0);
  EXPECT_EQ(Clients.Name(), "Клиенты");
  EXPECT_EQ(Book->Sheet(1).Name(), "Second");
  EXPECT_EQ(Clients.Value(1, 1).Text, "Талоны клиентов");
  EXPECT_TRUE(Clients.Style(1, 1).Font.Bold);
  EXPECT_EQ(Clients.Style(1, 1).Font.Name, "Times New Roman");
  EXPECT_EQ(Clients.Style(1, 1).Font.Size, 14);
  EXPECT_EQ(Clients.Value(2, 2).Text, "[42] ООО «Ромашка»");
  EXPECT_TRUE(Clients.Style(2, 2).WrapText);
  EXPECT_TRUE(Clients.Style(2, 2).Font.Italic);
  EXPECT_EQ(Clients.Style(2, 2).Fill, std::optional<TRgb>(0xFFCC00));
  EXPECT_EQ(Clients.MergedAreaAt(1, 3), (TCellArea{1, 1, 1, 4}));
  EXPECT_EQ(Clients.MergedAreaAt(3, 3), (TCellArea{2, 2, 3, 3}));
  EXPECT_EQ(Clients.Value(4, 1), TCellValue::OfNumber(45366));
  // The converter may spell the format code differently, so the test asks just whether it still
  // denotes a date.
  EXPECT_TRUE(IsDateFormat(Clients.Style(4, 1).NumberFormat)) << Clients.Style(4, 1).NumberFormat;
  EXPECT_EQ(Clients.Value(4, 3), TCellValue::OfNumber(-123456789.25));
  EXPECT_EQ(Clients.Value(4, 4), TCellValue::OfBoolean(true));
  EXPECT_EQ(Clients.Value(4, 5), TCellValue::OfError(TCellError::Div0));
  EXPECT_EQ(Clients.Formula(5, 2), "SUM(B4:C4)*2");
  EXPECT_EQ(Clients.Value(5, 2), TCellValue::OfNumber(-246913575.5));
  EXPECT_EQ(Clients.Value(5, 3).Text, "xТалоны клиентов");
  // Conversion between the programs' own units of width and height can round, hence the small
  // tolerance in place of equality.
  EXPECT_NEAR(*Clients.ColumnWidth(2), 30.7109375, 0.05);
  EXPECT_NEAR(*Clients.RowHeight(1), 30, 0.05);
  EXPECT_NEAR(*Book->Sheet(1).RowHeight(3), 6.75, 0.05);
  EXPECT_EQ(Book->Sheet(1).Value(1, 1).Text, "  spaced  ");

  // What came in goes out again.
  EXPECT_NO_THROW(SaveWorkbook(*Book, Folder.File("again.xls")));
}

// Gnumeric reads every kind of workbook written here and writes it again as
// .xls with its own writer; both ways the cells stay as they were.
TEST(XlsReader, ReadsWhatGnumericMakesOfEveryKindWritten) {
  std::unique_ptr<TWorkbook> Sample = SampleWorkbook();
  TScratchFolder Folder;
  for (const char* Extension : {".xls", ".xlsx", ".xlsm"}) {
    SCOPED_TRACE(Extension);
    String Written = Folder.File(String("sample") + Extension);
    SaveWorkbook(*Sample, Written);
    // The name keeps the first extension, as in sample.xlsx.gnumeric.xls, so the three conversions
    // do not overwrite one another.
    String Converted = Written + ".gnumeric.xls";
    ConvertWithSsconvert(Written, Converted);
    // The comparison is with the workbook in memory, not with a reloaded copy of Written, so a
    // value lost by the writer shows up as well as one lost by the reader.
    ExpectSameCells(*LoadWorkbook(Converted), *Sample);
  }
}

TEST(XlsReader, RefusesWhatIsNoWorkbook) {
  TScratchFolder Folder;
  String Valid = Folder.File("valid.xls");
  SaveWorkbook(*SampleWorkbook(), Valid);
  std::vector<Byte> Bytes = FileBytes(Valid);
  struct TCase {
    const char* Name;
    std::vector<Byte> Data;
  };
  // The names all end in .xls, so it is the content that must be refused. A compound file header
  // takes 512 bytes; the 600-byte case therefore keeps the header whole and cuts the file off
  // inside what follows it.
  std::vector<TCase> Cases = {
      {"empty.xls", {}},
      {"text.xls", {'h', 'e', 'l', 'l', 'o'}},
      {"zip.xls", {'P', 'K', 3, 4, 0, 0, 0, 0}},
      {"half.xls", std::vector<Byte>(Bytes.begin(), Bytes.begin() + Bytes.size() / 2)},
      {"header.xls", std::vector<Byte>(Bytes.begin(), Bytes.begin() + 600)},
  };
  for (const TCase& C : Cases) {
    String File = Folder.File(C.Name);
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before LoadWorkbook opens it.
    std::ofstream(File, std::ios::binary).write(reinterpret_cast<const char*>(C.Data.data()), C.Data.size());
    try {
      LoadWorkbook(File);
      ADD_FAILURE() << C.Name << " was read";
    } catch (const EWorkbookError& E) {
      EXPECT_THAT(E.Message(), AllOf(HasSubstr("Cannot read workbook"), HasSubstr(C.Name))) << E.Message();
    }
  }
}

// Damage anywhere in a file gives a workbook or the layer's error, never a crash.
TEST(XlsReader, SurvivesDamagedFiles) {
  TScratchFolder Folder;
  String Valid = Folder.File("valid.xls");
  SaveWorkbook(*SampleWorkbook(), Valid);
  std::vector<Byte> Bytes = FileBytes(Valid);
  // A fixed seed repeats the same damage on every run, so a failing trial can be reproduced.
  std::mt19937 Random(20240315);
  Integer Read = 0, Refused = 0;
  for (Integer Trial = 0; Trial < 2000; ++Trial) {
    std::vector<Byte> Damaged = Bytes;
    // A trial overwrites one to eight bytes at random places. A place can be hit twice or receive
    // the value it already had, so some trials may change less than Hits suggests.
    for (Integer Hit = 0, Hits = 1 + Random() % 8; Hit < Hits; ++Hit)
      Damaged[Random() % Damaged.size()] = static_cast<Byte>(Random());
    try {
      // The name serves the error message here, as the bytes come from memory. An exception of
      // another type is not caught below and fails the test.
      LoadWorkbookFromMemory(Damaged, "damaged.xls");
      ++Read;
    } catch (const EWorkbookError& E) {
      EXPECT_THAT(E.Message(), HasSubstr("damaged.xls"));
      ++Refused;
    }
  }
  // Both outcomes have to occur. If the reader refused every damaged file, the trials would say
  // little about the code behind its first checks; if it accepted every one, the error path would
  // go untested.
  EXPECT_GT(Read, 0);
  EXPECT_GT(Refused, 0);
}

// Formulas filled down are stored once and shared; a text result comes in
// a record of its own.
TEST(XlsReader, ReadsSharedFormulasAndTextResults) {
  using namespace Biff;
  auto Bof = [](Word Type) {
    TRecordData D;
    D.U16(0x0600);
    D.U16(Type);
    D.U32(0);
    D.U32(0);
    D.U32(0);
    return D;
  };
  // Row and Col count from 0 in the record, so 1, 1 is B2, which the worksheet calls (2, 2).
  // Result has to be exactly eight bytes, the size of a double, or the fields after it would
  // shift.
  auto FormulaRecord = [](Word Row, Word Col, const std::vector<Byte>& Result, const std::vector<Byte>& Tokens) {
    TRecordData D;
    D.U16(Row);
    D.U16(Col);
    D.U16(0);
    D.Bytes(Result);
    D.U16(0);
    D.U32(0);
    D.U16(static_cast<Word>(Tokens.size()));
    D.Bytes(Tokens);
    return D;
  };
  auto Number = [](double V) {
    TRecordData D;
    D.F64(V);
    return D.Data();
  };
  // The tokens carry no formula, just the row and column, both 1, of the cell where the shared one
  // is kept. B2 and B3 therefore store identical bytes.
  const std::vector<Byte> Shared = {0x01, 1, 0, 1, 0};  // the shared formula of B2

  TStreamWriter Out;
  Out.Record(Biff::Bof, Bof(0x0005));
  TRecordData Sheet;
  Sheet.U32(0);
  Sheet.U8(0);
  Sheet.U8(0);
  Sheet.UnicodeString("S", true);
  // The sheet record begins with the position of the sheet's own records, still unknown at this
  // point. Offset is taken before the record is written and skips its four-byte header, so it
  // points at the zero that stands in for the position.
  size_t Offset = Out.Position() + 4;
  Out.Record(BoundSheet, Sheet);
  Out.Record(Eof, TRecordData());
  // This must run just before the sheet's Bof goes out, while Position is still the place where
  // the sheet starts.
  Out.PatchU32(Offset, static_cast<std::uint32_t>(Out.Position()));
  Out.Record(Biff::Bof, Bof(0x0010));
  Out.Record(Biff::Formula, FormulaRecord(1, 1, Number(10), Shared));
  TRecordData Range;
  // Rows 1 to 2 and column 1, counted from 0, make the range B2:B3 that shares the formula.
  Range.U16(1);
  Range.U16(2);
  Range.U8(1);
  Range.U8(1);
  Range.U8(0);
  Range.U8(2);
  const std::vector<Byte> AboveTimesTen = {0x4C, 0xFF, 0xFF, 0x00, 0xC0, 0x1E, 10, 0, 0x05};
  Range.U16(static_cast<Word>(AboveTimesTen.size()));
  Range.Bytes(AboveTimesTen);
  // The shared formula follows the first cell that uses it, so the reader meets the reference in
  // B2 before it knows the formula and must still give B2 its text.
  Out.Record(ShrFmla, Range);
  Out.Record(Biff::Formula, FormulaRecord(2, 1, Number(100), Shared));
  // The two 0xFF bytes at the end mark the field as something other than a number, and the zero in
  // the first byte says that the text follows in a string record. That record must come after its
  // formula, as "ok" does below.
  const std::vector<Byte> TextResult = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  const std::vector<Byte> Concat = {0x17, 1, 0, 'o', 0x17, 1, 0, 'k', 0x08};
  Out.Record(Biff::Formula, FormulaRecord(1, 2, TextResult, Concat));
  TRecordData Text;
  Text.UnicodeString("ok");
  Out.Record(FormulaString, Text);
  Out.Record(Eof, TRecordData());

  // The reader takes the bare record stream here, so the test needs no compound file around it.
  std::unique_ptr<TWorkbook> Book = ReadXlsStream(Out.Stream());
  const TWorksheet& S = Book->Sheet(0);
  // The reference in the shared formula is relative to the cell using it: the one above. The same
  // tokens thus read B1*10 in B2 and B2*10 in B3.
  EXPECT_EQ(S.Formula(2, 2), "B1*10");
  EXPECT_EQ(S.Formula(3, 2), "B2*10");
  EXPECT_EQ(S.Value(3, 2), TCellValue::OfNumber(100));
  EXPECT_EQ(S.Formula(2, 3), "\"o\"&\"k\"");
  EXPECT_EQ(S.Value(2, 3), TCellValue::OfText("ok"));
}
