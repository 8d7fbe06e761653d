/*
 * Saves small and sample workbooks to disk and checks the files by their first bytes, through
 * LoadWorkbook, with an independent reader or against one another. The tests cover the choice of
 * format by extension, failed writes that must leave the target and its folder untouched, and
 * error messages that name the file. The last one hands rows to a TWorkbookWriter early and
 * expects the same result as a single SaveWorkbook. A test works in a scratch folder of its own,
 * so the folder's listing can be compared exactly.
 */
#include "exl/WorkbookFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "SampleWorkbook.h"
#include "WorkbookDump.h"
#include "exl/WorkbookError.h"

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;

namespace {

// A file shorter than Count gives just the bytes it has, and one that cannot be opened gives an
// empty string, because the result is cut to what was really read.
std::string Head(const std::string& File, size_t Count) {
  std::ifstream In(File, std::ios::binary);
  std::string Bytes(Count, '\0');
  In.read(Bytes.data(), Count);
  Bytes.resize(In.gcount());
  return Bytes;
}

// The caller owns the book. Where a test dereferences the result inside a call, the temporary
// lives until that whole statement ends, so the reference passed to SaveWorkbook stays valid.
std::unique_ptr<TWorkbook> SmallWorkbook(const String& Text) {
  auto Book = std::make_unique<TWorkbook>();
  Book->AddSheet("S").SetText(1, 1, Text);
  return Book;
}

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// Subfolders are listed by name and not entered.
std::vector<std::string> FolderEntries(const TScratchFolder& Folder) {
  std::vector<std::string> Names;
  for (const auto& Entry : std::filesystem::directory_iterator(Folder.Path()))
    Names.push_back(Entry.path().filename().string());
  std::sort(Names.begin(), Names.end());
  return Names;
}

// Each part of a zip archive with a digest of its content, in archive order.
std::vector<std::string> ArchiveParts(const std::string& File) {
  // Zip entries carry details such as timestamps, so two archives with equal content can differ as
  // bytes; names, order and digests are compared instead. Python's error output lands in the lines
  // too, and a non-zero exit fails the test inside CommandLines.
  return CommandLines("/usr/bin/python3 -c \"import hashlib, sys, zipfile\n"
                      "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                      "    print(i.filename, hashlib.sha1(zipfile.ZipFile(sys.argv[1]).read(i)).hexdigest())\" '" +
                      File + "'");
}

std::string FileBytes(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(WorkbookFiles, ChoosesTheFormatByTheExtension) {
  TScratchFolder Folder;
  // The signature that opens an OLE compound file, the container of .xls workbooks.
  const std::string CompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  SaveWorkbook(*SmallWorkbook("x"), Folder.File("a.XLS"));
  EXPECT_EQ(Head(Folder.File("a.XLS"), 8), CompoundFile);
  SaveWorkbook(*SmallWorkbook("x"), Folder.File("b.xlsx"));
  EXPECT_EQ(Head(Folder.File("b.xlsx"), 2), "PK");
  SaveWorkbook(*SmallWorkbook("x"), Folder.File("c.Xlsm"));
  EXPECT_THAT(DumpWorkbook(Folder.File("c.Xlsm")), Contains("content macro-enabled"));

  // The last name shows that just the final extension counts: ".bak" decides, not the ".xls"
  // before it.
  for (const char* Name : {"d.txt", "e", "f.xls.bak"}) {
    try {
      SaveWorkbook(*SmallWorkbook("x"), Folder.File(Name));
      ADD_FAILURE() << Name << " was written";
    } catch (const EWorkbookError& E) {
      EXPECT_THAT(E.Message(), AllOf(HasSubstr(Name), HasSubstr("names no workbook format")));
    }
  }
  EXPECT_EQ(FolderEntries(Folder), (std::vector<std::string>{"a.XLS", "b.xlsx", "c.Xlsm"}));
}

TEST(WorkbookFiles, AFailedWriteLeavesTheTargetAsItWas) {
  TScratchFolder Folder;
  String Target = Folder.File("report.xls");
  SaveWorkbook(*SmallWorkbook("old"), Target);
  chmod(Target.c_str(), 0640);

  TWorkbook TooLong;
  // An .xls sheet ends at row 65536. The workbook in memory accepts row 70000, so the error comes
  // up during the save, when a good file already stands at Target.
  TooLong.AddSheet("S").SetNumber(70000, 1, 1);
  EXPECT_THROW(SaveWorkbook(TooLong, Target), EWorkbookError);
  EXPECT_EQ(LoadWorkbook(Target)->Sheet(0).Value(1, 1).Text, "old");

  SaveWorkbook(*SmallWorkbook("new"), Target);
  EXPECT_EQ(LoadWorkbook(Target)->Sheet(0).Value(1, 1).Text, "new");
  struct stat Info;
  // Info is filled in by a successful stat alone, so a failure must end the test before the mode
  // is read.
  ASSERT_EQ(stat(Target.c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
  EXPECT_EQ(FolderEntries(Folder), std::vector<std::string>{"report.xls"}) << "no temporary file is left";

  // A folder in the target's place cannot be replaced: an error, no litter.
  std::filesystem::create_directory(Folder.File("taken.xlsx"));
  EXPECT_THROW(SaveWorkbook(*SmallWorkbook("x"), Folder.File("taken.xlsx")), EWorkbookError);
  EXPECT_EQ(FolderEntries(Folder), (std::vector<std::string>{"report.xls", "taken.xlsx"}));
  EXPECT_THROW(SaveWorkbook(*SmallWorkbook("x"), Folder.File("missing/report.xls")), EWorkbookError);
}

TEST(WorkbookFiles, NamesTheFileThatCannotBeRead) {
  TScratchFolder Folder;
  for (const std::string& File : {Folder.File("absent.xls"), Folder.Path().string()}) {
    try {
      LoadWorkbook(File);
      ADD_FAILURE() << File << " was read";
    } catch (const EWorkbookError& E) {
      EXPECT_THAT(E.Message(), HasSubstr("Cannot read workbook \"" + File + "\""));
    }
  }
  SaveWorkbook(*SmallWorkbook("x"), Folder.File("new.xlsx"));
  EXPECT_THROW(LoadWorkbook(Folder.File("new.xlsx")), EWorkbookError) << "Open XML files are written, not read";
}

// Rows handed over early give the file SaveWorkbook writes; they leave the
// sheet, which keeps its extent and refuses to touch them.
TEST(WorkbookFiles, RowsWrittenAheadMakeTheSameFile) {
  TScratchFolder Folder;
  for (const char* Extension : {".xlsm", ".xls"}) {
    SCOPED_TRACE(Extension);
    String Whole = Folder.File(std::string("whole") + Extension);
    String Ahead = Folder.File(std::string("ahead") + Extension);
    // The sample, and rows enough for several blocks of .xls rows.
    auto Sample = [] {
      std::unique_ptr<TWorkbook> Book = SampleWorkbook();
      TWorksheet& Sheet = Book->Sheet(0);
      TCellStyle Wrapped;
      Wrapped.WrapText = true;
      // A row divisible by 7 is followed by a jump of three, so row 14 leads to 17 and rows 15 and
      // 16 stay blank. Row % 13 below makes texts repeat, so equal strings turn up both in rows
      // handed over early and in later ones.
      for (Integer Row = 10; Row <= 120; Row += Row % 7 ? 1 : 3) {
        Sheet.SetText(Row, 1, "row " + std::to_string(Row % 13));
        Sheet.SetNumber(Row, 2, Row * 1.25);
        if (Row % 5 == 0) Sheet.SetFormula(Row, 3, "B" + std::to_string(Row) + "*2", TCellValue::OfNumber(Row * 2.5));
        if (Row % 11 == 0) Sheet.SetFormula(Row, 4, "NOSUCH(1)", TCellValue::OfText("kept " + std::to_string(Row % 3)));
        // Cells past blank ones, and a styled blank cell far to the right.
        if (Row % 4 == 0) Sheet.SetText(Row, 7, "after a gap");
        if (Row % 9 == 0) Sheet.SetStyle(Row, 234, Wrapped);
      }
      return Book;
    };
    SaveWorkbook(*Sample(), Whole);

    // A second, equal book is needed because rows handed to the writer can no longer be read from
    // their sheet.
    std::unique_ptr<TWorkbook> Book = Sample();
    TWorksheet& Sheet = Book->Sheet(0);
    Integer LastRow = Sheet.LastRow(), LastColumn = Sheet.LastColumn();
    TWorkbookWriter Writer(*Book, Ahead);
    // The number is the last row to hand over, counted from the top of the sheet. Asking for row 1
    // after row 2 changes nothing, and asking for 4 goes on with rows 3 and 4, so WrittenRows ends
    // at 4.
    Writer.WriteRows(Sheet, 2);
    Writer.WriteRows(Sheet, 1);
    Writer.WriteRows(Sheet, 4);
    EXPECT_EQ(Sheet.WrittenRows(), 4);
    EXPECT_EQ(Sheet.LastRow(), LastRow);
    EXPECT_EQ(Sheet.LastColumn(), LastColumn);
    EXPECT_THROW(Sheet.Value(2, 2), EWorkbookError);
    EXPECT_THROW(Sheet.SetText(4, 1, "late"), EWorkbookError);
    EXPECT_THROW(Sheet.Unmerge({2, 2, 2, 2}), EWorkbookError);
    EXPECT_THROW(Book->DeleteSheet(0), EWorkbookError);
    EXPECT_TRUE(Sheet.MergedAreaAt(3, 3)) << "merged areas stay known";
    Writer.WriteRows(Sheet, 45);
    Writer.WriteRows(Sheet, 100);
    EXPECT_FALSE(std::filesystem::exists(Ahead)) << "nothing appears before Commit";
    // Rows after 100 and the whole second sheet were not handed over, so Commit has to write them
    // itself for the two files to match.
    Writer.Commit();
    if (std::string(Extension) == ".xls") EXPECT_EQ(FileBytes(Ahead), FileBytes(Whole));
    else EXPECT_EQ(ArchiveParts(Ahead), ArchiveParts(Whole));
  }
}
