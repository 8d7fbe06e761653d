#include "uEXLTesmoraRealiz.h"

#include "CouponReportTest.h"

namespace {

// A client's coupons redeemed in the period, by redemption date and time.
const char* const RedeemedSql =
    "SELECT k.KW_ID, k.KW_NUMBER_VIEW, k.KW_GROUP_ID, k.SERVICE_ID, s.NAME,"
    "       SUBSTR(k.DATE_CREATE, 1, 19), SUBSTR(k.DATE_SERVICE, 1, 19)"
    " FROM KMR.COUPONS k, KMR.SERVICES s"
    " WHERE s.ID = k.SERVICE_ID AND k.KW_STATE_ID = 4 AND k.ID_CLIENT = %d"
    "   AND k.DATE_SERVICE >= '%s' AND k.DATE_SERVICE < '%s'"
    " ORDER BY k.DATE_SERVICE, k.KW_ID";

using TEXLTesmoraRealizTest = CouponReportTest;

TEST_F(TEXLTesmoraRealizTest, RedemptionsPerClientKeepTheirTime) {
  TCouponRun Run = RunOf(1, {103, 105, 109});
  Run.From = Run.To - 45;
  TSheetRows Sheet = Build(Run);
  ASSERT_GE(Sheet.size(), 2u);
  EXPECT_EQ(Sheet[1], (std::vector<std::string>{"2", "", "Реализация талонов по дате погашения (по клиентам)"}));
  ExpectRowsPerClient(Sheet, Run, RedeemedSql);
  // Redemptions happen at all hours: the times are not all midnight.
  size_t WithTime = 0;
  for (const auto& [Client, Rows] : RowsByClient(Sheet))
    for (const auto& Row : Rows) WithTime += Row.back().substr(11) != "00:00:00";
  EXPECT_GT(WithTime, 0u);
}

}  // namespace
