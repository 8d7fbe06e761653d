/*
 * Builds the sheet of unredeemed coupons for private clients and checks its title and rows against
 * a direct query of the same tables. The query's placeholders take a client id and the two ends of
 * the period, the end excluded.
 */
#include "uEXLTesmoraUnrealiz.h"

#include "CouponReportTest.h"

namespace {

// A client's coupons created in the period and not redeemed.
const char* const UnredeemedSql =
    "SELECT k.KW_ID, k.KW_NUMBER_VIEW, k.KW_GROUP_ID, k.SERVICE_ID, s.NAME, st.DESCRIPTION,"
    "       SUBSTR(k.DATE_CREATE, 1, 19),"
    "       CASE WHEN k.KW_STATE_ID = 6 THEN NULL ELSE SUBSTR(k.DATE_EXPIRATION, 1, 10) || ' 00:00:00' END"
    " FROM KMR.COUPONS k, KMR.SERVICES s, KMR.COUPON_STATES st"
    " WHERE s.ID = k.SERVICE_ID AND st.ID = k.KW_STATE_ID AND k.DATE_SERVICE IS NULL AND k.ID_CLIENT = %d"
    "   AND k.DATE_CREATE >= '%s' AND k.DATE_CREATE < '%s'"
    " ORDER BY k.DATE_CREATE, k.SERVICE_ID, k.KW_ID";

using TEXLTesmoraUnrealizTest = CouponReportTest;

// Private persons, in the macro-enabled format.
TEST_F(TEXLTesmoraUnrealizTest, UnredeemedPerPrivateClientMatchTheDatabase) {
  // Type 1 gives the .xlsm format, and it has to be chosen before Build writes the sheet.
  SetExportType(1);
  TCouponRun Run = RunOf(2, {201, 203, 204}, false, 0);
  TSheetRows Sheet = Build(Run);
  ASSERT_GE(Sheet.size(), 2u);
  // A row starts with its sheet row number, so the title stands in row 2.
  EXPECT_EQ(Sheet[1], (std::vector<std::string>{"2", "", "Неотоваренные талоны (по клиентам)"}));
  ExpectRowsPerClient(Sheet, Run, UnredeemedSql);
}

}  // namespace
