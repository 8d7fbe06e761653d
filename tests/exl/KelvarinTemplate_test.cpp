// The shipped report workbook: its sheets, and a build of each sheet with
// the bands the coupon reports use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../db/DbTestSupport.h"
#include "WorkbookDump.h"
#include "exl/EXLReport.h"
#include "exl/WorkbookFiles.h"

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

// The directory is a macro that must be defined when compiling, as a string; the tests read the
// workbook in place there.
std::string TemplatePath() {
  return std::string(KELVARIN_CONSOLE_DIR) + "/ReportTemplates/Kelvarin.xls";
}

// Describes where one sheet's bands lie and which names its fields use, so that the same build can
// run over the sheets in a loop.
struct TSheetLayout {
  const char* Sheet;
  const char* Last;  // last column
  const char* Header;
  const char* ClientGroup;
  const char* Client;
  const char* Detail;
  const char* Summary;
  const char* ServiceField;
  // Caption fields ("res" + key) of the sheet's headings and labels.
  std::vector<std::string> Captions;
};

// These ranges repeat the layout of the workbook, so moving rows there means changing them here.
// Rows between bands belong to none: in KestramClient these are 6 and 9. The header of
// KestramRealiz is one row deeper, which puts its bands from the client group on one row lower.
const TSheetLayout Layouts[] = {
    {"KestramClient", "H", "A1:H5", "A7:H7", "A8:H8", "A10:H10", "A11:H18", "ID_SERVICE",
     {"Formed", "Service", "State", "DateOfIssue", "Client"}},
    {"KestramRealiz", "G", "A1:G6", "A8:G8", "A9:G9", "A11:G11", "A12:G20", "ID_SREVICE",
     {"Formed", "PeriodOfSrv", "FromPeriod", "ToPeriod", "Service", "DateOfIssue", "DateRealized", "Client"}},
    {"KestramUnrealiz", "H", "A1:H5", "A7:H7", "A8:H8", "A10:H10", "A11:H18", "ID_SERVICE",
     {"Formed", "Service", "State", "DateOfIssue", "Client"}},
};

TEST(KelvarinTemplate, HasTheThreeReportSheets) {
  auto Lines = DumpWorkbook(TemplatePath());
  for (const TSheetLayout& L : Layouts) EXPECT_THAT(Lines, Contains(std::string("sheet ") + L.Sheet));
}

TEST(KelvarinTemplate, EverySheetBuildsWithTheReportBands) {
  for (const TSheetLayout& L : Layouts) {
    SCOPED_TRACE(L.Sheet);
    // A single record is enough to write both group headers and the detail once. The service
    // column takes its name from the layout, since it differs between sheets.
    auto DS = MakeTable("DS",
                        {{"ID", ftInteger}, {"WHO", ftInteger}, {"NAME", ftString, 255}, {"ID_KW", ftString, 32},
                         {"ID_GROUP", ftString, 32}, {"KW_NUMBER", ftString, 22}, {L.ServiceField, ftInteger},
                         {"SERVICE", ftString, 40}, {"ID_STATE", ftInteger}, {"STATE", ftString, 100},
                         {"DATE_CREATE", ftDateTime}, {"DATE_EXPIRATION", ftDateTime}, {"DATE_SERVICE", ftDateTime},
                         {"CLIENT_GROUP_ID", ftInteger}, {"CLIENT_GROUP_NAME", ftString, 255}},
                        {{7, 1, "[7] ООО Ромашка", "501", "3", "7700000501", 2, "АИ-95", 1, "Выдан",
                          VarFromDateTime(45000.5), VarFromDateTime(45100), VarFromDateTime(45050.25), 4,
                          "Транспортные компании"}});
    TEXLReport Report(nullptr);
    Report.SetTemplate(TemplatePath());
    Report.SetSheetName(L.Sheet);
    Report.SetDataSet(DS.get());
    // The angle brackets mark values that came through the dictionary, so the checks below cannot
    // mistake fixed text of the template for them.
    for (const char* Name : {"Title", "DateCaption", "Emitent", "UserName", "SummaryDataInfo1"})
      Report.Dictionary().Add(Name)->SetValue(std::string("<") + Name + ">");
    for (const std::string& Key : L.Captions) Report.Dictionary().Add("res" + Key)->SetValue("<" + Key + ">");
    Report.Bands().Add(btHeader, "Header", L.Header);
    // The client group comes before the client, in the order in which their rows stand on the
    // sheet.
    Report.Bands().AddGroupHeader("GroupHeader1", L.ClientGroup, "CLIENT_GROUP_ID", 1);
    Report.Bands().AddGroupHeader("GroupHeader2", L.Client, "ID", 2);
    Report.Bands().Add(btDetail, "Detail", L.Detail);
    Report.Bands().Add(btSummary, "Summary", L.Summary);
    TScratchFolder Folder;
    Report.Show(Folder.File("out.xls"));
    auto Lines = DumpWorkbook(Folder.File("out.xls"));
    for (const char* Text : {"<Title>", "<DateCaption>", "<Emitent>", "<SummaryDataInfo1>", "Транспортные компании",
                             "[7] ООО Ромашка", "7700000501", "АИ-95"})
      EXPECT_THAT(Lines, Contains(HasSubstr(Text)));
    for (const std::string& Key : L.Captions) EXPECT_THAT(Lines, Contains(HasSubstr("<" + Key + ">"))) << Key;
    // The title merge must survive the build up to the sheet's last column, for example B2:H2 for
    // KestramClient.
    EXPECT_THAT(Lines, Contains(std::string("merge B2:") + L.Last + "2"));
    // A brace left in the dump would be a field that was not filled in. The test data must
    // therefore hold no braces of its own.
    EXPECT_THAT(Lines, Not(Contains(HasSubstr("{"))));
  }
}

}  // namespace
