#include "uEXLTesmoraClient.h"

#include "CouponReportTest.h"
#include "Tarnwell/Ucomrepresources.h"

namespace {

// A client's coupons created in the period, as the sheet shows them: the
// expiration date without its time, none in state 6.
const char* const ClientCouponsSql =
    "SELECT k.KW_ID, k.KW_NUMBER_VIEW, k.KW_GROUP_ID, k.SERVICE_ID, s.NAME, st.DESCRIPTION,"
    "       SUBSTR(k.DATE_CREATE, 1, 19),"
    "       CASE WHEN k.KW_STATE_ID = 6 THEN NULL ELSE SUBSTR(k.DATE_EXPIRATION, 1, 10) || ' 00:00:00' END"
    " FROM KMR.COUPONS k, KMR.SERVICES s, KMR.COUPON_STATES st"
    " WHERE s.ID = k.SERVICE_ID AND st.ID = k.KW_STATE_ID AND k.ID_CLIENT = %d"
    "   AND k.DATE_CREATE >= '%s' AND k.DATE_CREATE < '%s'"
    " ORDER BY k.DATE_CREATE, k.SERVICE_ID, k.KW_ID";

using TEXLTesmoraClientTest = CouponReportTest;

// 109 has no coupons; the export type decides the format.
TEST_F(TEXLTesmoraClientTest, RowsPerClientMatchTheDatabaseInEitherFormat) {
  for (int Type : {0, 1}) {
    SetExportType(Type);
    TCouponRun Run = RunOf(0, {102, 106, 109});
    TSheetRows Sheet = Build(Run, "client" + std::to_string(Type));
    EXPECT_EQ(ExtractFileExt(Saved), Type ? ".xlsm" : ".xls");
    ExpectRowsPerClient(Sheet, Run, ClientCouponsSql);
  }
}

// The headers in sheet order: "G <group>" and "C <client id>", then the legend.
std::vector<std::string> Outline(const TSheetRows& Sheet) {
  std::vector<std::string> Lines;
  bool Legend = false;
  for (const auto& Row : Sheet) {
    if (Row.size() == 2 && Row[1] == rrstrSymbols + ":") Legend = true;
    if (Legend && Row.size() > 1) Lines.push_back(Row[1]);
    else if (IsGroupHeader(Row)) Lines.push_back("G " + Row[2]);
    else if (IsClientHeader(Row)) Lines.push_back("C " + Row[2]);
  }
  return Lines;
}

TEST_F(TEXLTesmoraClientTest, ModeDecidesTitleGroupBandOrderAndLegend) {
  struct TCase {
    bool GroupMode;
    std::vector<Int64> Ids;
    const char* Title;
    std::vector<std::string> Outline;
  } Cases[] = {
      {false, {108, 102, 106}, "Талоны клиентов (по клиентам)",
       {"C 102", "C 106", "C 108", rrstrSymbols + ":", rrstr_smb_Client + ";"}},
      // Members come group by group; the sheet keeps them under their group.
      {true, {13, 12}, "Талоны клиентов (по группам клиентов)",
       {"G [12] Транспортные компании", "C 102", "C 103", "C 108", "C 111", "G [13] Бюджетные организации", "C 106",
        "C 112", rrstrSymbols + ":", rrstr_smb_ClientGroup + ";", rrstr_smb_Client + ";"}},
  };
  for (const TCase& Case : Cases) {
    TSheetRows Sheet = Build(RunOf(0, Case.Ids, Case.GroupMode));
    ASSERT_GE(Sheet.size(), 2u);
    EXPECT_EQ(Sheet[1], (std::vector<std::string>{"2", "", Case.Title}));
    EXPECT_EQ(Outline(Sheet), Case.Outline) << Case.Title;
  }
}

// A name for reports of 300 characters: cut to the field's 255 characters
// (not bytes) and wrapped over three lines of a row fitted to it plus 8
// points, where a one-line name gets one line plus 8.
TEST_F(TEXLTesmoraClientTest, LongNamesAreCutAndGetTallerRows) {
  String Long;
  for (int I = 0; I < 30; ++I) Long += "Автоколонна ";
  Db.Exec("UPDATE KMR.CLIENTS SET NAME_FOR_REPORT = '" + Long.substr(0, Long.size() - 1) + "' WHERE ID = 102");
  TSheetRows Sheet = Build(RunOf(0, {102, 106}));
  std::map<std::string, std::pair<int, std::string>> Headers;
  for (const auto& Row : Sheet)
    if (IsClientHeader(Row)) Headers[Row[2]] = {std::stoi(Row[0]), Row[3]};
  ASSERT_EQ(Headers.size(), 2u);
  EXPECT_EQ(Length(Headers["102"].second), 255);
  EXPECT_EQ(Headers["102"].second.rfind("[102] Автоколонна", 0), 0u);
  double Short = Heights[Headers["106"].first], Tall = Heights[Headers["102"].first];
  EXPECT_GE(Short, 12.75 + 8);
  EXPECT_LT(Short, 2 * 12.75 + 8);
  EXPECT_GE(Tall, Short + 2 * 12);
}

}  // namespace
