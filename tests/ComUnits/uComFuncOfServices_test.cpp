/*
 * Checks how a service GUID is obtained from a module and how the bounds of a report period are
 * chosen. The GUID tests load real libraries and compare the answer with the one given inside the
 * test program. The period tests write INI files into the test folder, set the clock and compare
 * both bounds, so the result depends on nothing but the files and that clock.
 */
#include "uComFuncOfServices.h"

#include "ConsoleFolder.h"
#include "rtl/Exceptions.h"
#include "uClock.h"
#include "uComFormKTW.h"
#include "uINIConfig.h"

namespace {

TEST(GetServiceGUID, TheModuleAnswersItsFirstServiceAndTheHostProgramNothing) {
  EXPECT_EQ(LoadServiceGUID(String(KELVARIN_CONSOLE_DIR) + "/Kelvarin.dll"),
            "A65BE366-01C4-4882-87AF-A68BB7F89F77");
  // Same path, other answer: here the call runs in the test executable, which offers no service of
  // its own, so the result is empty.
  EXPECT_EQ(GetServiceGUID(String(KELVARIN_CONSOLE_DIR) + "/Kelvarin.dll"), "");
  EXPECT_EQ(GetOwnModuleName(), HostExecutableName());
}

TEST(GetServiceGUID, AModuleWithoutAServiceListFailsTheAssertion) {
  try {
    LoadServiceGUID(DBG_LIBRARY);
    // FAIL records the failure and returns instead of throwing, so the handler below cannot
    // swallow it.
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(), "GetServiceGUID: @GetServiceList = nil!!!");
  }
}

class ReportPeriodTest : public ConsoleFolderTest {
protected:
  void SetUp() override {
    ConsoleFolderTest::SetUp();
    // Started in this order and finished in reverse, so the settings are available for as long as
    // the form unit is in use.
    InitializeINIConfig();
    InitializeComFormKTW();
  }
  void TearDown() override {
    // Tests leave the clock at the time they set, so it is put back to 0 before the next one runs.
    SetClockNow(0);
    FinalizeComFormKTW();
    FinalizeINIConfig();
    ConsoleFolderTest::TearDown();
  }
};

TDateTime At(Word Year, Word Month, Word Day, Word Hour = 0, Word Min = 0, Word Sec = 0,
             Word MSec = 0) {
  // A TDateTime counts days with the time as a fraction, so the two parts can simply be added.
  return EncodeDate(Year, Month, Day) + EncodeTime(Hour, Min, Sec, MSec);
}

TEST_F(ReportPeriodTest, TheDefaultPeriodIsThePreviousOrTheCurrentMonth) {
  // The month is stepped, not the day: 31 March 2024 gives 1 to 29 February, and 10 January gives
  // December of the year before. Only "1" selects the current month; "7" behaves like "0". The end
  // is the last millisecond of the month.
  struct Case {
    const char* DefRepPeriod;
    TDateTime Now, Begin, End;
  } Cases[] = {
      {"0", At(2023, 3, 15, 10), At(2023, 2, 1), At(2023, 2, 28, 23, 59, 59, 999)},
      {"0", At(2024, 3, 31, 10), At(2024, 2, 1), At(2024, 2, 29, 23, 59, 59, 999)},
      {"0", At(2024, 1, 10), At(2023, 12, 1), At(2023, 12, 31, 23, 59, 59, 999)},
      {"1", At(2024, 3, 15, 10), At(2024, 3, 1), At(2024, 3, 31, 23, 59, 59, 999)},
      {"1", At(2024, 2, 1), At(2024, 2, 1), At(2024, 2, 29, 23, 59, 59, 999)},
      {"7", At(2024, 3, 15), At(2024, 2, 1), At(2024, 2, 29, 23, 59, 59, 999)},
  };
  for (const Case& C : Cases) {
    WriteFile("Settings.ini", std::string("[COM_SETTINGS]\nDefRepPeriod=") + C.DefRepPeriod + "\n");
    SetClockNow(C.Now);
    TDateTime Begin = 0, End = 0;
    GetDefaultPeriod(Begin, End);
    EXPECT_EQ(Begin, C.Begin) << C.DefRepPeriod << " " << DateTimeToStr(C.Now);
    EXPECT_DOUBLE_EQ(End, C.End) << C.DefRepPeriod << " " << DateTimeToStr(C.Now);
  }
}

TEST_F(ReportPeriodTest, TheSavedPeriodIsUsedOnTheSameDayOrWhenTheDebugSettingsAskForIt) {
  const TDateTime Saved[2] = {At(2024, 3, 5, 8), At(2024, 3, 10, 18, 30)};
  const TDateTime Default[2] = {At(2024, 2, 1), At(2024, 2, 29, 23, 59, 59, 999)};
  const std::string Period = "[SHOP/console/Period]\nSTARTING=05.03.2024 08:00:00\n"
                             "ENDING=10.03.2024 18:30:00\n";
  // A saved period needs both bounds. CurrDay=1 also asks for CLOSING to be the clock's day. Once
  // CAN and Apply are both 1, LastPeriod decides alone: 1 accepts a period closed yesterday, 0
  // refuses even one closed today.
  struct Case {
    const char* Name;
    const char* Settings;
    std::string Period;
    bool UsesSaved;
  } Cases[] = {
      {"CurrDay, closed today", "[COM_SETTINGS]\nCurrDay=1\n", Period + "CLOSING=15.03.2024\n", true},
      {"CurrDay, closed yesterday", "[COM_SETTINGS]\nCurrDay=1\n", Period + "CLOSING=14.03.2024\n",
       false},
      {"CurrDay off, closed today", "[COM_SETTINGS]\nCurrDay=0\n", Period + "CLOSING=15.03.2024\n",
       false},
      {"CurrDay, closed today, no start", "[COM_SETTINGS]\nCurrDay=1\n",
       "[SHOP/console/Period]\nENDING=10.03.2024 18:30:00\nCLOSING=15.03.2024\n", false},
      {"last period, closed yesterday", "[DBG_SETTINGS]\nCAN=1\nApply=1\nLastPeriod=1\n",
       Period + "CLOSING=14.03.2024\n", true},
      {"last period, no end", "[DBG_SETTINGS]\nCAN=1\nApply=1\nLastPeriod=1\n",
       "[SHOP/console/Period]\nSTARTING=05.03.2024 08:00:00\n", false},
      {"debug without last period wins over CurrDay",
       "[COM_SETTINGS]\nCurrDay=1\n[DBG_SETTINGS]\nCAN=1\nApply=1\nLastPeriod=0\n",
       Period + "CLOSING=15.03.2024\n", false},
      {"debug not applied", "[DBG_SETTINGS]\nCAN=1\nApply=0\nLastPeriod=1\n",
       Period + "CLOSING=14.03.2024\n", false},
      {"debug not allowed", "[DBG_SETTINGS]\nCAN=0\nApply=1\nLastPeriod=1\n",
       Period + "CLOSING=14.03.2024\n", false},
  };
  // Makes 15.03.2024 "today" for the CLOSING values above and February 2024 the default month.
  SetClockNow(At(2024, 3, 15, 9));
  for (const Case& C : Cases) {
    WriteFile("Settings.ini", C.Settings);
    WriteFile("ComFormKTW.INI", C.Period);
    TDateTime Begin = 0, End = 0;
    // The name is passed in lower case while the section is written as SHOP, so the lookup must
    // not depend on case.
    GetReportPeriod(Begin, End, "shop");
    const TDateTime* Expected = C.UsesSaved ? Saved : Default;
    EXPECT_EQ(Begin, Expected[0]) << C.Name;
    EXPECT_DOUBLE_EQ(End, Expected[1]) << C.Name;
  }
}

}  // namespace
