/*
 * Saves workbooks in the binary .xls format and checks what arrives in the file. DumpWorkbook
 * turns a saved file into text lines to search, while LoadWorkbook brings one back into the object
 * model. The tests use a shared sample, texts too long for one record, and cells just beyond and
 * just inside the format's limits, with a scratch folder for the files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SampleWorkbook.h"
#include "WorkbookDump.h"
#include "exl/WorkbookError.h"
#include "exl/WorkbookFiles.h"

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;

TEST(XlsWriter, WritesWhatAnIndependentReaderReads) {
  TScratchFolder Folder;
  String File = Folder.File("sample.xls");
  SaveWorkbook(*SampleWorkbook(), File);
  // IsSupersetOf allows further lines and ignores order, so only these facts are fixed. Formulas
  // appear by their results here: B5 is (1.5 - 123456789.25) * 2 = -246913575.5.
  EXPECT_THAT(DumpWorkbook(File),
              IsSupersetOf<std::vector<std::string>>({
                  "sheet Клиенты",
                  "cell A1 text Талоны клиентов",
                  "style A1 font=Times New Roman size=14 bold=1 italic=0 wrap=0 format=General",
                  "cell B2 text [42] ООО «Ромашка»",
                  "style B2 font=Arial size=10 bold=0 italic=1 wrap=1 format=General",
                  "cell A4 xldate 45366",
                  "style A4 font=Arial size=10 bold=0 italic=0 wrap=0 format=dd.mm.yyyy",
                  "cell B4 number 1.5",
                  "cell C4 number -123456789.25",
                  "cell D4 bool 1",
                  "cell E4 error #DIV/0!",
                  "cell B5 number -246913575.5",
                  "cell C5 text xТалоны клиентов",
                  "merge A1:D1",
                  "merge B2:C3",
                  "width A 3254",  // 12.7109375 * 256
                  "width B 7862",
                  "height 1 600",  // twips
                  "sheet Second",
                  "cell A1 text   spaced  ",
                  "height 3 135",
              }));
}

TEST(XlsWriter, ContinuesLongStringTablesAcrossRecords) {
  // Thousands of texts and one longer than a record make the string table
  // break into continuation records, some inside a text.
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("Texts");
  for (Integer Row = 1; Row <= 3000; ++Row) Sheet.SetText(Row, 1, "Строка номер " + std::to_string(Row));
  String Long;
  for (Integer I = 0; I < 3000; ++I) Long += "Ёж" + std::to_string(I % 10);
  Sheet.SetText(1, 2, Long);
  // 9000 Latin letters exceed the 8224 bytes an .xls record can hold even at one byte each, so
  // this text has to be split within itself.
  Sheet.SetText(2, 2, String(9000, 'L'));
  TScratchFolder Folder;
  String File = Folder.File("texts.xls");
  SaveWorkbook(Book, File);

  std::vector<std::string> Lines = DumpWorkbook(File);
  EXPECT_THAT(Lines, Contains("cell A1 text Строка номер 1"));
  EXPECT_THAT(Lines, Contains("cell A3000 text Строка номер 3000"));
  EXPECT_THAT(Lines, Contains("cell B1 text " + Long));
  EXPECT_THAT(Lines, Contains("cell B2 text " + String(9000, 'L')));

  std::unique_ptr<TWorkbook> Read = LoadWorkbook(File);
  EXPECT_EQ(Read->Sheet(0).Value(1, 2).Text, Long);
  EXPECT_EQ(Read->Sheet(0).Value(1777, 1).Text, "Строка номер 1777");
}

TEST(XlsWriter, StopsAtTheLimitsOfTheFormat) {
  struct TCase {
    Integer Row, Col;
    const char* Limit;
  };
  for (TCase C : {TCase{65537, 1, "at most 65,536 rows"}, {1, 257, "at most 256 columns"}}) {
    TWorkbook Book;
    TWorksheet& Sheet = Book.AddSheet("Big");
    Sheet.SetNumber(C.Row, C.Col, 1);
    TScratchFolder Folder;
    try {
      SaveWorkbook(Book, Folder.File("big.xls"));
      ADD_FAILURE() << "no error for " << C.Limit;
    } catch (const EWorkbookError& E) {
      EXPECT_THAT(E.Message(), AllOf(HasSubstr("big.xls"), HasSubstr("Big"), HasSubstr(C.Limit)));
    }
    // A refused save must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(Folder.File("big.xls")));
    // Steps back to the limit: row 65537 becomes 65536 and column 257 becomes 256, while a 1 stays
    // 1. The cell cleared next must no longer count towards the sheet's extent, or this save would
    // be refused too.
    Sheet.SetNumber(C.Row - (C.Row > 1), C.Col - (C.Col > 1), 2);
    Sheet.ClearContents(C.Row, C.Col);
    EXPECT_NO_THROW(SaveWorkbook(Book, Folder.File("fits.xls"))) << "the last row and column still fit";
  }
}
