/*
 * Saves workbooks as .xlsx and .xlsm and searches the dumped lines for what the file should hold.
 * The same sample as in the .xls test is used, but here formulas are seen as formulas, and the
 * file name's ending decides the content type. Further tests cover texts that need escaping in XML
 * and cells beyond the .xls limits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SampleWorkbook.h"
#include "WorkbookDump.h"
#include "exl/WorkbookFiles.h"

using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;

TEST(XlsxWriter, WritesWhatAnIndependentReaderReads) {
  TScratchFolder Folder;
  String File = Folder.File("sample.xlsx");
  SaveWorkbook(*SampleWorkbook(), File);
  EXPECT_THAT(DumpWorkbook(File),
              IsSupersetOf<std::vector<std::string>>({
                  "content workbook",
                  "active 1",
                  "sheet Клиенты",
                  "cell A1 s Талоны клиентов",
                  "style A1 font=Times New Roman size=14 bold=1 italic=0 wrap=0 format=General",
                  "cell B2 s [42] ООО «Ромашка»",
                  "style B2 font=Arial size=10 bold=0 italic=1 wrap=1 format=General",
                  "cell A4 d 2024-03-15 00:00:00",
                  "style A4 font=Arial size=10 bold=0 italic=0 wrap=0 format=dd.mm.yyyy",
                  "cell B4 n 1.5",
                  "cell C4 n -123456789.25",
                  "cell D4 b True",
                  "cell E4 e #DIV/0!",
                  "cell B5 f =SUM(B4:C4)*2",
                  "cell C5 f =\"x\"&A1",
                  "merge A1:D1",
                  "merge B2:C3",
                  "width A 12.7109",
                  "width B 30.7109",
                  "height 1 30",
                  "sheet Second",
                  "cell A1 s   spaced  ",
                  "height 3 6.75",
              }));
}

TEST(XlsxWriter, MarksMacroEnabledWorkbooks) {
  TScratchFolder Folder;
  String File = Folder.File("sample.xlsm");
  // The same workbook is saved as in the test above, so only the .xlsm ending can account for the
  // macro-enabled content type.
  SaveWorkbook(*SampleWorkbook(), File);
  std::vector<std::string> Lines = DumpWorkbook(File);
  EXPECT_THAT(Lines, Contains("content macro-enabled"));
  EXPECT_THAT(Lines, Contains("cell A1 s Талоны клиентов"));
}

TEST(XlsxWriter, KeepsTextsXmlCannotHold) {
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("Texts");
  // The space after \x07 ends the hex escape; a hex digit directly behind it would become part of
  // the character code.
  Sheet.SetText(1, 1, "bell\x07 and <tag> & \"quotes\"");
  // In this format _x0041_ is the escape for the letter A, so the writer must escape the leading
  // underscore to keep the text literal.
  Sheet.SetText(2, 1, "literally _x0041_");
  Sheet.SetText(3, 1, "two\nlines");
  TScratchFolder Folder;
  String File = Folder.File("texts.xlsx");
  SaveWorkbook(Book, File);
  std::vector<std::string> Lines = DumpWorkbook(File);
  // The control character travels escaped, which the reader may leave as it is.
  EXPECT_THAT(Lines, Contains(testing::StartsWith("cell A1 s bell")));
  EXPECT_THAT(Lines, Contains(testing::EndsWith(" and <tag> & \"quotes\"")));
  EXPECT_THAT(Lines, Contains("cell A2 s literally _x0041_"));
  // The dump is split at line breaks, so one cell text yields two entries.
  EXPECT_THAT(Lines, Contains("cell A3 s two"));
  EXPECT_THAT(Lines, Contains("lines"));
  EXPECT_THAT(Lines, Not(Contains(testing::HasSubstr("_x005F_"))));
}

TEST(XlsxWriter, HoldsMoreRowsThanXls) {
  TWorkbook Book;
  Book.AddSheet("Long").SetNumber(70000, 1, 7);
  // Column 300 is KN: K is 11 and N is 14, and 11 * 26 + 14 = 300.
  Book.AddSheet("Wide").SetNumber(1, 300, 8);
  TScratchFolder Folder;
  String File = Folder.File("big.xlsx");
  SaveWorkbook(Book, File);
  EXPECT_THAT(DumpWorkbook(File), IsSupersetOf<std::vector<std::string>>({"cell A70000 n 7", "cell KN1 n 8"}));
}
