// TRUNC, TO_DATE and TO_CHAR as the connection provides them to SQL.
#include <gtest/gtest.h>

#include "OdaTestDatabase.h"
#include "oda/OraError.h"

namespace {

class OraSqlFunctionsTest : public testing::Test {
protected:
  OraSqlFunctionsTest() : Db(TOdaTempFile("functions")) {}

  // Prepares, opens and fetches in one go, so an error from any of these steps reaches the caller
  // as an exception; at() also throws if no row comes back.
  Variant Value(const String& Expression) {
    auto Rows = OdaFetchAll(*Db.Connection().Prepare("SELECT " + Expression + " FROM DUAL")->Open({}));
    return Rows.at(0).at(0);
  }

  TOdaTestDatabase Db;
};

TEST_F(OraSqlFunctionsTest, DatesConvertAndTruncateAsInOracle) {
  // Results are compared as VarToStr writes them, with NULL as an empty string. Some rules the
  // cases fix: YY turns 24 into 2024, TO_DATE without a format reads day.month.year with a time,
  // and TRUNC cuts toward zero, so -7.9 gives -7 where rounding down would give -8.
  struct TCase {
    const char* Expression;
    const char* Result;
  } Cases[] = {
      {"TO_DATE('31.01.2024', 'DD.MM.YYYY')", "2024-01-31 00:00:00"},
      {"TO_DATE('2024-01-31 13:45:07', 'YYYY-MM-DD HH24:MI:SS')", "2024-01-31 13:45:07"},
      {"TO_DATE('31/01/24 1:05', 'DD/MM/YY HH24:MI')", "2024-01-31 01:05:00"},
      {"TO_DATE('31.01.2024 13:45:07')", "2024-01-31 13:45:07"},
      {"TO_DATE(NULL, 'DD.MM.YYYY')", ""},
      {"TO_CHAR(TO_DATE('2024-03-09 07:08:09', 'YYYY-MM-DD HH24:MI:SS'), 'DD.MM.YYYY HH24:MI:SS')",
       "09.03.2024 07:08:09"},
      {"TO_CHAR(DATE '2024-03-09', 'YY\"г.\" MM')", "24г. 03"},
      {"TO_CHAR(2.5)", "2.5"},
      {"TRUNC(TIMESTAMP '2024-03-09 17:30:00')", "2024-03-09 00:00:00"},
      {"TRUNC(TIMESTAMP '2024-03-09 17:30:00', 'MM')", "2024-03-01 00:00:00"},
      {"TRUNC(TIMESTAMP '2024-03-09 17:30:00', 'YYYY')", "2024-01-01 00:00:00"},
      {"TRUNC(DATE '0987-12-31', 'mon')", "0987-12-01 00:00:00"},
      {"TRUNC(-7.9)", "-7"},
      {"TRUNC('7.9')", "7"},
      {"TO_CHAR(TRUNC(3.14159, 2))", "3.14"},
  };
  for (const TCase& Case : Cases) EXPECT_EQ(VarToStr(Value(Case.Expression)), Case.Result) << Case.Expression;
}

TEST_F(OraSqlFunctionsTest, SysdateIsTodayToTheSecond) {
  String Now = VarToStr(Value("SYSDATE"));
  // Ten characters of date, a space and eight of time make 19, which leaves no room for fractions
  // of a second.
  EXPECT_EQ(Now.size(), 19u);
  EXPECT_EQ(VarToStr(Value("TRUNC(SYSDATE)")), Now.substr(0, 10) + " 00:00:00");
}

TEST_F(OraSqlFunctionsTest, BadDatesAndFormatsAreErrorsThatSayWhy) {
  // Named is a fragment the message must contain, often the refused format element itself. Formats
  // differ by function: TRUNC accepts 'mon' in the test above, while TO_DATE refuses MON here.
  struct TError {
    const char* Expression;
    const char* Named;
  } Cases[] = {
      {"TO_DATE('31.02.2024', 'DD.MM.YYYY')", "not a valid date"},
      {"TO_DATE('2024/01/31', 'DD.MM.YYYY')", "does not match"},
      {"TO_DATE('31.01.2024', 'DD.MON.YYYY')", "MON"},
      {"TO_CHAR(DATE '2024-01-31', 'Day')", "Day"},
      {"TO_CHAR('abc', 'DD.MM.YYYY')", "only dates"},
      {"TRUNC(DATE '2024-01-31', 'Q')", "Q"},
      {"TRUNC('abc')", "neither a date nor a number"},
  };
  for (const TError& Case : Cases) {
    try {
      Value(Case.Expression);
      ADD_FAILURE() << "no error for " << Case.Expression;
    } catch (const EOraError& E) {
      EXPECT_NE(E.Message().find(Case.Named), String::npos) << Case.Expression << "\n  " << E.Message();
    }
  }
}

}  // namespace
