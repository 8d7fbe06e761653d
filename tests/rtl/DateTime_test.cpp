/*
 * Checks encoding and decoding, calendar arithmetic, formatting and parsing of TDateTime, a number
 * whose whole part counts days and whose fraction is the time of day. Most tests walk a table of
 * inputs and expected results, with At building the values. Formatting and parsing both read the
 * global FormatSettings, so the tests run in a fixture that restores it after each one.
 */
#include "rtl/DateTime.h"

#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace {

// Tests that change the process-wide settings get them back afterwards.
class DateTimeTest : public ::testing::Test {
protected:
  void TearDown() override { FormatSettings = FSaved; }

private:
  // Copied when the fixture is constructed, before the test body runs. The framework builds a new
  // fixture for each test, so each starts from the settings it found.
  TFormatSettings FSaved = FormatSettings;
};

// Adding the fraction is right only from 30 December 1899 on; for earlier, negative days the
// fraction would have to be subtracted.
TDateTime At(Word Year, Word Month, Word Day, Word Hour = 0, Word Min = 0, Word Sec = 0,
             Word MSec = 0) {
  return EncodeDate(Year, Month, Day) + EncodeTime(Hour, Min, Sec, MSec);
}

TEST_F(DateTimeTest, DatesCountDaysFrom30December1899) {
  struct TCase {
    Word Year, Month, Day;
    double Serial;
  };
  // 1900 has no 29 February: 1 January is day 2, and 31 plus 28 days later 1 March is day 61.
  const TCase Cases[] = {
      {1899, 12, 30, 0},     {1899, 12, 29, -1},   {1900, 1, 1, 2},        {1900, 3, 1, 61},
      {2000, 2, 29, 36585},  {2024, 3, 5, 45356},  {1, 1, 1, -693593},     {9999, 12, 31, 2958465},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(EncodeDate(C.Year, C.Month, C.Day), C.Serial) << C.Year << "-" << C.Month << "-" << C.Day;
    Word Year, Month, Day;
    DecodeDate(C.Serial, Year, Month, Day);
    // Joins year, month and day into one number, so 5 March 2024 compares as 20240305.
    EXPECT_EQ(Year * 10000 + Month * 100 + Day, C.Year * 10000 + C.Month * 100 + C.Day) << C.Serial;
  }
}

TEST_F(DateTimeTest, InvalidDatesAndTimesAreRefused) {
  TDateTime Value = 123;
  const Word BadDates[][3] = {{2023, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1},
                              {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& D : BadDates) {
    EXPECT_FALSE(TryEncodeDate(D[0], D[1], D[2], Value)) << D[0] << "-" << D[1] << "-" << D[2];
    EXPECT_THROW(EncodeDate(D[0], D[1], D[2]), EConvertError);
  }
  // A refused date leaves the output as it was, so the starting value of 123 is still there.
  EXPECT_EQ(Value, 123);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST_F(DateTimeTest, TimesKeepMilliseconds) {
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  Word Hour, Min, Sec, MSec;
  DecodeTime(At(2024, 1, 31, 23, 59, 59, 999), Hour, Min, Sec, MSec);
  EXPECT_EQ((std::vector<Word>{Hour, Min, Sec, MSec}), (std::vector<Word>{23, 59, 59, 999}));
  // 300 ms and 1 s offsets land on the exact millisecond.
  DecodeTime(At(2024, 1, 31, 10, 0, 0, 0) + 300 * OneMillisecond + OneSecond, Hour, Min, Sec, MSec);
  EXPECT_EQ((std::vector<Word>{Hour, Min, Sec, MSec}), (std::vector<Word>{10, 0, 1, 300}));
  // Before the epoch the fraction is still the time of day.
  Word Year, Month, Day;
  // The sign belongs to the day only: -1 is 29 December 1899, and the fraction 0.25 is counted
  // forward as 6 o'clock.
  DecodeDate(-1.25, Year, Month, Day);
  DecodeTime(-1.25, Hour, Min, Sec, MSec);
  EXPECT_EQ((std::vector<Word>{Year, Month, Day, Hour}), (std::vector<Word>{1899, 12, 29, 6}));
}

TEST_F(DateTimeTest, CalendarHelpers) {
  // A century year is a leap year only when divisible by 400, hence 2000 but not 1900.
  for (auto [Year, Leap] : {std::pair{1900, false}, {2000, true}, {2023, false}, {2024, true}})
    EXPECT_EQ(IsLeapYear(static_cast<Word>(Year)), Leap) << Year;
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 10)), 28);
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 3)), 1);  // a Sunday
  EXPECT_EQ(DayOfWeek(0), 7);                       // 1899-12-30 was a Saturday
  EXPECT_EQ(DateOf(At(2024, 3, 5, 14, 7)), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(TimeOf(At(2024, 3, 5, 18)), 0.75);
  EXPECT_EQ(StartOfTheMonth(At(2024, 2, 10, 8)), EncodeDate(2024, 2, 1));
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", EndOfTheMonth(EncodeDate(2024, 2, 10))),
            "29.02.2024 23:59:59.999");
}

TEST_F(DateTimeTest, IncMonthClampsTheDayAndKeepsTheTime) {
  struct TCase {
    TDateTime From;
    Integer Months;
    TDateTime Expected;
  };
  // The day is cut to the length of the target month. Thirteen months back from 31 March 2024 is
  // February 2023, so 31 becomes 28.
  const TCase Cases[] = {
      {At(2024, 1, 31), 1, At(2024, 2, 29)},
      {At(2023, 1, 31), 1, At(2023, 2, 28)},
      {At(2024, 1, 15), -1, At(2023, 12, 15)},
      {At(2024, 3, 31), -13, At(2023, 2, 28)},
      {At(2023, 12, 1, 9, 30), 1, At(2024, 1, 1, 9, 30)},
      {At(2024, 5, 20), 0, At(2024, 5, 20)},
  };
  for (const TCase& C : Cases)
    EXPECT_DOUBLE_EQ(IncMonth(C.From, C.Months), C.Expected) << DateTimeToStr(C.From) << " " << C.Months;
}

TEST_F(DateTimeTest, FormatDateTimePatterns) {
  const TDateTime Afternoon = At(2024, 3, 5, 14, 7, 9, 45);
  const TDateTime Midnight = At(2024, 3, 5);
  struct TCase {
    const char* Pattern;
    TDateTime Value;
    const char* Expected;
  };
  // mm means minutes when the field before it is the hour, otherwise the month: "hh 'h' mm" ends
  // in 07, but in "hh dd mm" the day comes between and it gives 03. An am/pm marker anywhere in
  // the pattern switches the hour to 12-hour form, so 14 prints as 2 and midnight as 12, and the
  // marker keeps the letter case of the pattern. A quoted marker or a lone a is plain text and
  // leaves the hour at 14. An empty pattern works like c, which drops the time at midnight.
  const TCase Cases[] = {
      {"dd.mm.yyyy", Afternoon, "05.03.2024"},
      {"DD.MM.YYYY", Afternoon, "05.03.2024"},
      {"YYYY-MM-DD", Afternoon, "2024-03-05"},
      {"d/m/yy", Afternoon, "5.3.24"},
      {"hh:mm", Afternoon, "14:07"},
      {"h:m", Afternoon, "14:7"},
      {"hh 'h' mm", Afternoon, "14 h 07"},
      {"hh dd mm", Afternoon, "14 05 03"},
      {"mm hh", Afternoon, "03 14"},
      {"hh:nn:ss.zzz", Afternoon, "14:07:09.045"},
      {"s.z", Afternoon, "9.45"},
      {"dd.MM.yyyy h:mm AM/PM", Afternoon, "05.03.2024 2:07 PM"},
      {"hh:mm am/pm", Afternoon, "02:07 pm"},
      {"h:mm Am/pM", Midnight, "12:00 Am"},
      {"h a/p", Afternoon, "2 p"},
      {"h ampm", Afternoon, "2 PM"},
      {"h 'am/pm'", Afternoon, "14 am/pm"},
      {"h a", Afternoon, "14 a"},
      {"mmm mmmm", Afternoon, "мар Март"},
      {"ddd dddd", Afternoon, "Вт вторник"},
      {"'dd' \"mm\" yyyy", Afternoon, "dd mm 2024"},
      {"ddddd", Afternoon, "05.03.2024"},
      {"dddddd", Afternoon, "5 Март 2024 г."},
      {"t|tt", Afternoon, "14:07|14:07:09"},
      {"c", Afternoon, "05.03.2024 14:07:09"},
      {"c", Midnight, "05.03.2024"},
      {"", Afternoon, "05.03.2024 14:07:09"},
      {"yy!", At(2007, 1, 1), "07!"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(FormatDateTime(C.Pattern, C.Value), C.Expected) << C.Pattern;
}

TEST_F(DateTimeTest, FormatsFollowTheSettings) {
  FormatSettings.DateSeparator = '/';
  FormatSettings.TimeSeparator = '-';
  FormatSettings.ShortDateFormat = "m/d/yyyy";
  const TDateTime Value = At(2024, 3, 5, 14, 7, 9);
  // The slash and colon in a pattern stand for the configured separators, so the colon prints as a
  // dash.
  EXPECT_EQ(FormatDateTime("dd/mm hh:nn", Value), "05/03 14-07");
  EXPECT_EQ(DateToStr(Value), "3/5/2024");
  EXPECT_EQ(DateTimeToStr(Value), "3/5/2024 14-07-09");
  // A format that names itself is expanded once, then ends.
  FormatSettings.ShortDateFormat = "dd ddddd";
  EXPECT_EQ(FormatDateTime("ddddd", Value), "05 ");
}

TEST_F(DateTimeTest, StandardTexts) {
  EXPECT_EQ(DateTimeToStr(At(2024, 3, 5, 14, 7, 9)), "05.03.2024 14:07:09");
  EXPECT_EQ(DateTimeToStr(At(2024, 3, 5)), "05.03.2024");
  // Day 0 is still printed as a date, because the value has a time part.
  EXPECT_EQ(DateTimeToStr(0.5), "30.12.1899 12:00:00");
  EXPECT_EQ(DateToStr(At(2024, 3, 5, 14)), "05.03.2024");
  EXPECT_EQ(TimeToStr(At(2024, 3, 5, 4, 5, 6)), "04:05:06");
}

TEST_F(DateTimeTest, ParsingDatesInTheShortDateOrder) {
  Word ThisYear, Month, Day;
  // A text without a year takes the current one, so the expected values are built from the clock.
  DecodeDate(Date(), ThisYear, Month, Day);
  struct TCase {
    const char* Format;
    char Separator;
    const char* Text;
    TDateTime Expected;  // 0: refused
  };
  const TCase Cases[] = {
      {"dd.mm.yyyy", '.', "05.03.2024", At(2024, 3, 5)},
      {"dd.mm.yyyy", '.', " 5 . 3 . 2024 ", At(2024, 3, 5)},
      {"dd.mm.yyyy", '.', "05.03", At(ThisYear, 3, 5)},
      {"dd.mm.yyyy", '.', "31.02.2024", 0},
      {"dd.mm.yyyy", '.', "05/03/2024", 0},
      {"dd.mm.yyyy", '.', "05.03.2024 10:00", 0},
      {"dd.mm.yyyy", '.', "", 0},
      {"dd.mm.yyyy", '.', "5.3.x", 0},
      {"m/d/yyyy", '/', "3/5/2024", At(2024, 3, 5)},
      {"yyyy-mm-dd", '-', "2024-03-05", At(2024, 3, 5)},
      {"yyyy-mm-dd", '-', "03-05", At(ThisYear, 3, 5)},
  };
  for (const TCase& C : Cases) {
    FormatSettings.ShortDateFormat = C.Format;
    FormatSettings.DateSeparator = C.Separator;
    // Starts at a value that no case expects, so a success that stores nothing would be noticed.
    TDateTime Value = -1;
    bool Valid = C.Expected != 0;
    EXPECT_EQ(TryStrToDate(C.Text, Value), Valid) << C.Text;
    if (Valid) {
      EXPECT_EQ(Value, C.Expected) << C.Text;
    } else {
      EXPECT_THROW(StrToDate(C.Text), EConvertError) << C.Text;
    }
  }
}

TEST_F(DateTimeTest, TwoDigitYearsFallInTheCenturyWindow) {
  Word ThisYear, Month, Day;
  DecodeDate(Date(), ThisYear, Month, Day);
  auto YearOf = [](const String& Text) {
    Word Year, Month, Day;
    DecodeDate(StrToDate(Text), Year, Month, Day);
    return Year;
  };
  Word Recent = ThisYear % 100, Window = FormatSettings.TwoDigitYearCenturyWindow;
  EXPECT_EQ(YearOf("1.1." + std::to_string(Recent)), ThisYear);
  // The oldest year the window allows, and the one before it.
  Word Oldest = ThisYear - Window;
  EXPECT_EQ(YearOf("1.1." + std::to_string(Oldest % 100)), Oldest);
  EXPECT_EQ(YearOf("1.1." + std::to_string((Oldest - 1) % 100)), Oldest - 1 + 100);
  EXPECT_EQ(YearOf("1.1.0080"), 80);  // four digits are taken as written
}

TEST_F(DateTimeTest, ParsingDateTimesAndTimes) {
  struct TCase {
    const char* Text;
    bool Valid;
    TDateTime Expected;
  };
  // A time alone is read as that time on day 0. With an am/pm marker the hour must fit the 12-hour
  // clock, so 13:00 PM is refused while 12:30 am means half past midnight. Digits after the comma
  // are a fraction of a second, here 250 milliseconds.
  const TCase Cases[] = {
      {"05.03.2024 14:07:09", true, At(2024, 3, 5, 14, 7, 9)},
      {"05.03.2024 14:07", true, At(2024, 3, 5, 14, 7)},
      {"05.03.2024", true, At(2024, 3, 5)},
      {"05.03.2024 2:07 PM", true, At(2024, 3, 5, 14, 7)},
      {"05.03.2024 12:30 am", true, At(2024, 3, 5, 0, 30)},
      {"05.03.2024 14:07:09,250", true, At(2024, 3, 5, 14, 7, 9, 250)},
      {"14:07", true, EncodeTime(14, 7, 0, 0)},
      {"05.03.2024 25:00", false, 0},
      {"05.03.2024 14:60", false, 0},
      {"05.03.2024 13:00 PM", false, 0},
      {"05.03.2024 x", false, 0},
      {"05.03.2024 14:", false, 0},
      {"", false, 0},
  };
  for (const TCase& C : Cases) {
    TDateTime Value = -1;
    EXPECT_EQ(TryStrToDateTime(C.Text, Value), C.Valid) << C.Text;
    if (C.Valid) {
      // The values are sums of fractions, so the comparison allows a few units in the last binary
      // place.
      EXPECT_DOUBLE_EQ(Value, C.Expected) << C.Text;
    } else {
      EXPECT_THROW(StrToDateTime(C.Text), EConvertError) << C.Text;
    }
  }
  EXPECT_DOUBLE_EQ(StrToTime("2:07:09 PM"), EncodeTime(14, 7, 9, 0));
  EXPECT_THROW(StrToTime("05.03.2024"), EConvertError);
}

TEST_F(DateTimeTest, TextRoundTrips) {
  const TDateTime Value = At(1987, 11, 23, 8, 15, 42);
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(Value)), Value);
  // The slashes are printed as the separator, here a dash. Reading has to apply the same year,
  // month, day order and the same separator for the text to come back as the same value.
  FormatSettings.ShortDateFormat = "yyyy/mm/dd";
  FormatSettings.DateSeparator = '-';
  EXPECT_EQ(DateTimeToStr(Value), "1987-11-23 08:15:42");
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(Value)), Value);
}

TEST_F(DateTimeTest, ClockReadsTheLocalDate) {
  TDateTime Current = Now();
  EXPECT_GT(Current, EncodeDate(2020, 1, 1));
  EXPECT_GE(TimeOf(Current), 0);
  EXPECT_LT(TimeOf(Current), 1);
  EXPECT_LE(Date(), Now());
  // Date() has no time part, so the difference is the time of day, which stays below one whole
  // day.
  EXPECT_LT(Now() - Date(), 1);
}

}  // namespace
