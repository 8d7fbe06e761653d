/*
 * Builds workbooks with TEXLReport from a small template and checks the text lines that
 * DumpWorkbook reads back from the saved file. The fixture's SetUp writes the template, then hands
 * the report its sheet, data set, dictionary and bands. A test changes some of that, calls Build
 * and matches the lines. Small probe and fitter classes put themselves on the report's events to
 * watch or alter the sheet while it is built. They are bound by pointer, so they must live until
 * Show returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "exl/EXLReport.h"

#include <fstream>
#include <functional>

#include "../db/DbTestSupport.h"
#include "WorkbookDump.h"
#include "exl/WorkbookError.h"
#include "exl/WorkbookFiles.h"
#include "vcl/UIHost.h"

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

// A reader's line for a cell of any kind.
testing::Matcher<std::string> CellIs(const std::string& Address, const std::string& Value) {
  // Checks the two ends of the line and leaves out the middle, so text and number cells match
  // alike. The blank after the address keeps "A1" from matching a line for A10.
  return AllOf(testing::StartsWith("cell " + Address + " "), testing::EndsWith(" " + Value));
}

// Sheet "Coupons": a title merged over A1:C1, a group header, a detail row
// and a summary; a second sheet the output must not keep.
void WriteTemplate(const std::string& File) {
  TWorkbook Book;
  // Stands before Coupons, so a report without a sheet name builds from this one, as
  // SettingTheTemplateResetsTheSheet expects.
  Book.AddSheet("Other").SetText(1, 1, "other");
  TWorksheet& S = Book.AddSheet("Coupons");
  S.SetText(1, 1, "{#Title}");
  S.Merge({1, 1, 1, 3});
  S.SetText(2, 1, "From {#DT1} by {#UserName}");
  S.SetText(3, 1, "{=GRP}");
  S.SetText(3, 2, "{=NAME}");
  S.Merge({3, 2, 3, 3});
  TCellStyle Wrapped;
  Wrapped.WrapText = true;
  S.SetStyle(3, 2, Wrapped);
  S.SetText(4, 1, "{=ID}");
  S.SetText(4, 2, "No. {=ID}: {#Kind}");
  S.SetText(4, 3, "{=DATE}");
  S.SetText(5, 1, "Total");
  S.SetColumnWidth(2, 12);
  SaveWorkbook(Book, File);
}

class EXLReportTest : public testing::Test {
protected:
  void SetUp() override {
    WriteTemplate(Template);
    // The template goes in before the sheet name, because SetTemplate clears the name.
    Report.SetTemplate(Template);
    Report.SetSheetName("Coupons");
    Report.SetDataSet(Data.get());
    Report.Dictionary().Add("Title")->SetValue("Coupons of clients");
    Report.Dictionary().Add("DT1")->SetValue("01.02.2024");
    Report.Dictionary().Add("UserName")->SetValue("admin");
    Report.Dictionary().Add("Kind")->SetValue("first");
    // A second field of the same name: the lookup takes the first, so B4 reads "No. 10: first".
    Report.Dictionary().Add("Kind")->SetValue("second");
    // The order counts: tests reach the group header as Items(1) and the detail as Items(2).
    Report.Bands().Add(btHeader, "Header", "A1:C2");
    Report.Bands().AddGroupHeader("GroupHeader1", "A3:C3", "GRP", 1);
    Report.Bands().Add(btDetail, "Detail", "A4:C4");
    Report.Bands().Add(btSummary, "Summary", "A5:C5");
  }

  std::vector<std::string> Build(const std::string& Name) {
    Report.Show(Folder.File(Name));
    return DumpWorkbook(Folder.File(Name));
  }

public:
  // Public because the case lambdas in BadInputNamesTheFileOrRange reach these through an
  // EXLReportTest reference. The order matters too: Template is built from Folder, and Report is
  // destroyed before the data set it points to.
  TScratchFolder Folder;
  std::string Template = Folder.File("template.xls");
  std::unique_ptr<TClientDataSet> Data =
      MakeTable("DS", {{"ID", ftInteger}, {"GRP", ftString, 20}, {"NAME", ftString, 80}, {"DATE", ftDateTime}},
                {{10, "North", "Ivanov", Variant()},
                 {11, "North", "Petrov", VarFromDateTime(45000)},
                 {12, "South", "Sidorov", VarFromDateTime(45001)}});
  TEXLReport Report{nullptr};
};

TEST_F(EXLReportTest, WritesBandsWithFieldsPerGroupAndRecord) {
  for (const char* Name : {"out.xls", "out.xlsm"}) {
    SCOPED_TRACE(Name);
    auto Lines = Build(Name);
    // The rows add up as two of header, North with records 10 and 11 in rows 3 to 5, South with 12
    // in rows 6 and 7, and the total in row 8.
    for (auto [Address, Value] : std::vector<std::pair<const char*, const char*>>{
             {"A1", "Coupons of clients"}, {"A2", "From 01.02.2024 by admin"}, {"A3", "North"}, {"B3", "Ivanov"},
             {"A4", "10"}, {"B4", "No. 10: first"}, {"A5", "11"}, {"A6", "South"}, {"A7", "12"}, {"A8", "Total"}})
      EXPECT_THAT(Lines, Contains(CellIs(Address, Value)));
    // A date may be dumped as its serial number or as text; 45001 is 2023-03-16 either way.
    EXPECT_THAT(Lines, Contains(testing::AnyOf(CellIs("C7", "45001"), CellIs("C7", "2023-03-16 00:00:00"))));
    // The template sets no number format on C4, so the build must supply the date format itself.
    EXPECT_THAT(Lines, Contains(HasSubstr("style C7 font=Arial size=10 bold=0 italic=0 wrap=0 format=dd.mm.yyyy")));
    for (const char* Merge : {"merge A1:C1", "merge B3:C3", "merge B6:C6"}) EXPECT_THAT(Lines, Contains(Merge));
    EXPECT_THAT(Lines, Contains("sheet Coupons"));
    EXPECT_THAT(Lines, Not(Contains("sheet Other")));
    EXPECT_THAT(Lines, Not(Contains(HasSubstr("cell C4"))));  // a Null date leaves the cell empty
    EXPECT_THAT(Lines, Contains(HasSubstr("width B")));
  }
}

TEST_F(EXLReportTest, DeletedGroupBandIsNotWritten) {
  Report.Bands().Delete(Report.Bands().Items(1)->Index());
  auto Lines = Build("out.xls");
  EXPECT_THAT(Lines, Contains(CellIs("A3", "10")));
  EXPECT_THAT(Lines, Contains(CellIs("A6", "Total")));
  EXPECT_THAT(Lines, Not(Contains(HasSubstr("North"))));
}

TEST_F(EXLReportTest, BandsKeepLinksOnlyToBandsThatExist) {
  TEXLBand* Footer = Report.Bands().Add(btSummary, "Footer", "A5:C5");
  auto* Group = dynamic_cast<TEXLGroupHeaderBand*>(Report.Bands().Items(1));
  ASSERT_NE(Group, nullptr);
  Group->SetLinkedBand(Footer);
  EXPECT_EQ(dynamic_cast<TEXLGroupHeaderBand*>(Report.Bands().Items(2)), nullptr);
  // Footer is the fifth band, at index 4. Deleting it must clear the link in the group band, which
  // would otherwise point to a band that is gone.
  Report.Bands().Delete(Footer->Index());
  EXPECT_EQ(Group->LinkedBand(), nullptr);
  EXPECT_EQ(Report.Bands().Count(), 4);
  EXPECT_THROW(Report.Bands().Delete(4), EListError);
  EXPECT_THROW(Report.Bands().Add(5, "Odd", "A1:A1"), EEXLReportError);
}

TEST(EXLDictionary, FindsTheFirstFieldOfAnExactName) {
  TEXLDictionary Dict;
  TEXLDictField* Upper = Dict.Add("SmlCard");
  TEXLDictField* Lower = Dict.Add("smlCard");
  TEXLDictField* Again = Dict.Add("SmlCard");
  EXPECT_EQ(Dict.FieldByName("SmlCard"), Upper);
  EXPECT_EQ(Dict.FieldByName("smlCard"), Lower);
  EXPECT_EQ(Dict.FieldByName("SMLCARD"), nullptr);
  // With the first of the two equal names gone, the lookup falls to the later one, and Lower moves
  // to index 0.
  Dict.Delete(Upper);
  EXPECT_EQ(Dict.FieldByName("SmlCard"), Again);
  EXPECT_EQ(Dict.Count(), 2);
  EXPECT_EQ(Dict.Items(0), Lower);
  EXPECT_THROW(Dict.Items(2), EListError);
}

class TEventProbe {
public:
  explicit TEventProbe(TEXLReport& Report) : FReport(Report) {
    Report.OnGetFieldValue = MakeEvent<&TEventProbe::FieldValue>(this);
    Report.OnFormatCell = MakeEvent<&TEventProbe::FormatCell>(this);
    Report.OnAfterBuild = MakeEvent<&TEventProbe::AfterBuild>(this);
  }
  std::vector<String> Fields;
  std::vector<std::array<Integer, 3>> Cells;
  std::vector<std::array<Integer, 2>> Builds;

private:
  void FieldValue(TObject*, const String& Name, Variant& Value) {
    Fields.push_back(Name + "@" + FReport.DataSet()->FieldByName("ID")->AsString());
    // Sets a value for Kind alone, which then wins over the dictionary's "first".
    if (Name == "Kind") Value = "K" + FReport.DataSet()->FieldByName("ID")->AsString();
  }
  void FormatCell(ExcelWorksheet Sheet, Integer Col, Integer Row, Integer TemplateRow) {
    Cells.push_back({Col, Row, TemplateRow});
  }
  void AfterBuild(TObject* Sender, ExcelWorksheet Sheet, Integer Rows, Integer Records) {
    EXPECT_EQ(Sender, &FReport);
    EXPECT_EQ(Sheet.Name(), "Report");
    Builds.push_back({Rows, Records});
  }
  TEXLReport& FReport;
};

TEST_F(EXLReportTest, FiresEventsWithTheRecordBeingWritten) {
  TEventProbe Probe(Report);
  auto Lines = Build("out.xls");
  // The header's three fields come once, with the data set on the first record, and Kind once per
  // detail row. Fields written as {=ID} do not raise the event.
  EXPECT_THAT(Probe.Fields, testing::ElementsAre("Title@10", "DT1@10", "UserName@10", "Kind@10", "Kind@11",
                                                 "Kind@12"));
  EXPECT_THAT(Lines, Contains(CellIs("B7", "No. 12: K12")));
  // Eight rows of three columns, blank and merged cells included. Index 7 is 2 * 3 + 1, the second
  // column of row 3; the last cell is C8, from template row 5.
  ASSERT_EQ(Probe.Cells.size(), 8u * 3u);
  EXPECT_EQ(Probe.Cells[0], (std::array<Integer, 3>{1, 1, 1}));
  EXPECT_EQ(Probe.Cells[7], (std::array<Integer, 3>{2, 3, 3}));
  EXPECT_EQ(Probe.Cells.back(), (std::array<Integer, 3>{3, 8, 5}));
  EXPECT_THAT(Probe.Builds, testing::ElementsAre(std::array<Integer, 2>{8, 3}));
}

// Fits a row to the wrapped text of its merged cell through a scratch
// column, as report modules do.
class TMergedRowFitter {
public:
  explicit TMergedRowFitter(TEXLReport& Report) { Report.OnFormatCell = MakeEvent<&TMergedRowFitter::Fit>(this); }

private:
  void Fit(ExcelWorksheet Sheet, Integer Col, Integer Row, Integer TemplateRow) {
    // Row moves with the output while TemplateRow tells the bands apart: template row 3 is the
    // group header, written to rows 3 and 6.
    if (TemplateRow != 3 || Col != 2) return;
    ExcelRange Cell = Sheet.Cells(Row, 2);
    double Width = 0;
    for (Integer I = 1; I <= Cell.MergeArea().Columns().Count(); ++I)
      Width += Cell.MergeArea().Item(1, I).ColumnWidth() + 2.0 / 3;
    // The scratch cell shares the row but lies outside the template's columns. It needs the
    // wrapping, the text and the merged width before AutoFit, and its text may go only after the
    // height is taken.
    ExcelRange Scratch = Sheet.Range("HZ" + std::to_string(Row));
    Scratch.SetWrapText(true);
    Scratch.SetValue(Cell.Text());
    Scratch.SetColumnWidth(Width);
    Scratch.EntireRow().AutoFit();
    Cell.SetRowHeight(Scratch.EntireRow().RowHeight() + 8);
    Scratch.SetValue(Variant());
  }
};

TEST_F(EXLReportTest, CellFormatHandlerGrowsRowsOfWrappedMergedText) {
  // The group header takes NAME from the first record of its group, so this lengthens row 3 and
  // leaves row 6 as the short one.
  Data->First();
  Data->Edit();
  Data->FieldByName("NAME")->SetAsString("A client whose name is far too long for two narrow columns");
  Data->Post();
  TMergedRowFitter Fitter(Report);
  auto Lines = Build("out.xls");
  double Long = 0, Short = 0;
  for (const std::string& Line : Lines) {
    // Dumped heights are in twentieths of a point, and 9 is the length of the prefix. A missing
    // line leaves 0, which fails the checks below.
    if (Line.rfind("height 3 ", 0) == 0) Long = std::stod(Line.substr(9)) / 20;
    if (Line.rfind("height 6 ", 0) == 0) Short = std::stod(Line.substr(9)) / 20;
  }
  EXPECT_GT(Long, 2 * 12.75 + 8 - 0.5);
  EXPECT_NEAR(Short, 12.75 + 8, 1.5);
}

TEST_F(EXLReportTest, ShowWithoutNameHandsTheWorkbookToTheViewer) {
  TRecordingUIHost Host;
  SetUIHost(&Host);
  Report.SetTitle("Coupons");
  Report.Show("");
  Report.Options().Exclude(xoViewWorkbook);
  Report.Show("");
  // Taken off before the checks, since a failing ASSERT returns at once and would leave a pointer
  // to the local Host.
  SetUIHost(nullptr);
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Kind, TRecordingUIHost::ckViewWorkbook);
  EXPECT_EQ(Host.Calls()[0].Caption, "Coupons");
  EXPECT_THAT(DumpWorkbook(Host.Calls()[0].Text), Contains(CellIs("A1", "Coupons of clients")));
  // The workbook still exists after Show for the viewer to open, so the test has to remove it.
  std::filesystem::remove(Host.Calls()[0].Text);
}

TEST_F(EXLReportTest, SettingTheTemplateResetsTheSheet) {
  Report.SetTemplate(Template);
  EXPECT_EQ(Report.SheetName(), "");
  Report.Bands().Delete(1);
  Report.Bands().Delete(1);
  auto Lines = Build("first.xls");
  EXPECT_THAT(Lines, Contains("sheet Other"));
}

TEST_F(EXLReportTest, BadInputNamesTheFileOrRange) {
  std::ofstream(Folder.File("corrupt.xls")) << "not a workbook";
  struct TCase {
    const char* Setting;
    std::function<void(EXLReportTest&)> Apply;
    std::string Expected;
  };
  const std::vector<TCase> Cases = {
      {"missing template", [](EXLReportTest& T) { T.Report.SetTemplate(T.Folder.File("none.xls")); }, "none.xls"},
      {"corrupt template", [](EXLReportTest& T) { T.Report.SetTemplate(T.Folder.File("corrupt.xls")); },
       "corrupt.xls"},
      {"missing sheet", [](EXLReportTest& T) { T.Report.SetSheetName("Absent"); }, "no sheet \"Absent\""},
      {"range outside", [](EXLReportTest& T) { T.Report.Bands().Items(2)->SetRange("A4:IW4"); }, "A4:IW4"},
      {"bad range", [](EXLReportTest& T) { T.Report.Bands().Items(2)->SetRange("4A"); }, "\"4A\""},
      {"unknown field",
       [](EXLReportTest& T) {
         dynamic_cast<TEXLGroupHeaderBand*>(T.Report.Bands().Items(1))->SetGroupField("NOPE");
       },
       "no field \"NOPE\""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Setting);
    while (Report.Bands().Count()) Report.Bands().Delete(0);
    // The bands were emptied first because SetUp adds its four again. Fields added twice to the
    // dictionary do no harm, as the first is the one found.
    SetUp();
    // Runs outside the try, so the setters must accept the bad value and leave the error to Show.
    Case.Apply(*this);
    try {
      Report.Show(Folder.File("out.xls"));
      ADD_FAILURE() << "built";
    } catch (const Exception& E) {
      EXPECT_THAT(E.Message(), HasSubstr(Case.Expected));
    }
  }
}

TEST_F(EXLReportTest, UnwritableTargetNamesIt) {
  try {
    Report.Show(Folder.File("absent/out.xls"));
    ADD_FAILURE() << "built";
  } catch (const EWorkbookError& E) {
    EXPECT_THAT(E.Message(), HasSubstr("absent/out.xls"));
  }
}

// Fits column B once the sheet is built, as report modules may.
class TColumnFitter {
public:
  explicit TColumnFitter(TEXLReport& Report) { Report.OnAfterBuild = MakeEvent<&TColumnFitter::Fit>(this); }

private:
  void Fit(TObject*, ExcelWorksheet Sheet, Integer, Integer) { Sheet.Range("B1").EntireColumn().AutoFit(); }
};

// Thousands of records: the first rows are in the file long before the
// sheet is complete, yet the fit after the build still sees their texts.
TEST_F(EXLReportTest, AFitAfterTheBuildCoversRowsAlreadyWritten) {
  Data->First();
  Data->Edit();
  // Ten digits make B4 the widest text of column B; merged B1 and B3 do not count in a column fit.
  Data->FieldByName("ID")->SetAsInteger(2147483647);
  Data->Post();
  TColumnFitter Fitter(Report);
  auto WidthOfB = [this](const std::string& Name) {
    for (const std::string& Line : Build(Name))
      if (Line.rfind("width B ", 0) == 0) return std::stod(Line.substr(8));
    return 0.0;
  };
  double Fitted = WidthOfB("three.xlsm");  // the widest text is the first record's
  for (Integer I = 0; I < 6000; ++I) {
    Data->Append();
    // IDs of 0 to 99 stay shorter than the first record's, and South continues the last group, so
    // no new group header appears.
    Data->FieldByName("ID")->SetAsInteger(I % 100);
    Data->FieldByName("GRP")->SetAsString("South");
    Data->Post();
  }
  // Noting the column before the build lets the later fit count rows already written; without it
  // the last check gets a narrower width.
  Report.AutoFitColumns().push_back(2);
  EXPECT_DOUBLE_EQ(WidthOfB("noted.xlsm"), Fitted);
  EXPECT_NEAR(WidthOfB("noted.xls") / 256, Fitted, 1e-4) << ".xls files store 1/256 of a character";
  Report.AutoFitColumns().clear();
  EXPECT_LT(WidthOfB("unnoted.xlsm"), Fitted) << "the long text is in a row written early";
}

TEST_F(EXLReportTest, OutgrowingAnXlsSheetStopsAndKeepsTheTarget) {
  // 3 records of a 22,000-row detail band need 66,000 rows.
  Report.Bands().Items(2)->SetRange("A4:C22003");
  // Puts a file in the target's place to show that a failed build leaves its content alone.
  std::ofstream(Folder.File("kept.xls")) << "old";
  try {
    Report.Show(Folder.File("kept.xls"));
    ADD_FAILURE() << "built";
  } catch (const EEXLReportError& E) {
    EXPECT_THAT(E.Message(), AllOf(HasSubstr("65536 rows"), HasSubstr(".xls")));
  }
  std::ifstream In(Folder.File("kept.xls"));
  std::string Kept;
  In >> Kept;
  EXPECT_EQ(Kept, "old");
}

}  // namespace
