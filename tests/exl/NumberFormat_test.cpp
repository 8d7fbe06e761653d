/*
 * Checks the text FormatCellValue gives for a cell value and a format code, mostly from tables of
 * value, code and expected text. Separators come from the process-wide FormatSettings, so the
 * fixture puts fixed ones in before a test and restores the old ones after it. Numbers, dates,
 * texts, booleans and errors go through the same call. The last tests cover IsDateFormat and the
 * conversion between serial days and date-times, which depends on the 1900 or 1904 day count.
 */
#include "exl/NumberFormat.h"

#include <gtest/gtest.h>

#include "rtl/FormatSettings.h"

namespace {

// Excel takes separators and names from the user's locale; these tests
// pin the Russian ones and put the process-wide settings back.
class NumberFormatTest : public testing::Test {
protected:
  void SetUp() override {
    // The copy has to be taken before the reset below, or TearDown would put the test's own
    // settings back instead of the process's.
    Saved = FormatSettings;
    FormatSettings = TFormatSettings();
    FormatSettings.DecimalSeparator = ',';
    FormatSettings.ThousandSeparator = ' ';
  }
  void TearDown() override { FormatSettings = Saved; }

  TFormatSettings Saved;
};

struct TCase {
  double Value;
  const char* Code;
  const char* Shown;
};

}  // namespace

TEST_F(NumberFormatTest, FormatsNumbers) {
  for (const TCase& C : {
           TCase{0, "General", "0"},
           {1.5, "General", "1,5"},
           {-12, "General", "-12"},
           {2.0 / 3, "General", "0,666666667"},
           {1234.56789012, "General", "1234,56789"},
           {123456789012.0, "General", "1,23457E+11"},
           {0.00001, "General", "1E-05"},
           {1234.5, "0", "1235"},
           {1234.5, "0.00", "1234,50"},
           {1234567.891, "#,##0.00", "1 234 567,89"},
           {-1234.5, "#,##0", "-1 235"},
           {0.5, "#.##", ",5"},
           {7, "000", "007"},
           {0.256, "0%", "26%"},
           {0.256, "0.0%", "25,6%"},
           {12345, "0.00E+00", "1,23E+04"},
           {0.000123, "0.0E+0", "1,2E-4"},
           {1500000, "#,##0,", "1 500"},
           {5, "0\" шт.\"", "5 шт."},
           {-5, "0;(0)", "(5)"},
           {0, "0;-0;\"нет\"", "нет"},
           {3.5, "[Red]0.0_)", "3,5 "},
           {42, "[$руб.-419] #,##0", "руб. 42"},
           {1.25, "# ?/?", "1,25"},
       }) {
    EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(C.Value), C.Code), C.Shown) << C.Code << " " << C.Value;
  }
}

TEST_F(NumberFormatTest, FormatsDatesAndTimes) {
  // 45366.5 is 15 March 2024, noon.
  for (const TCase& C : {
           // 3723 seconds are 1 h 2 min 3 s, so "mm" beside hours or seconds means minutes, not
           // the month. 45366.9999999 lies less than a hundredth of a second before midnight and
           // rounds up, which must carry into the date as well: the 16th, not the 15th. Under
           // "[h]" 1.5 days count as 36 hours.
           TCase{45366.5, "dd.mm.yyyy", "15.03.2024"},
           {45366.5, "d.m.yy", "15.3.24"},
           {45366.5, "dd.mm.yyyy hh:mm", "15.03.2024 12:00"},
           {45366.75, "h:mm AM/PM", "6:00 PM"},
           {45366.0 + 3723.0 / 86400, "hh:mm:ss", "01:02:03"},
           {45366.0 + 3723.5 / 86400, "mm:ss.0", "02:03,5"},
           {45366.9999999, "dd.mm.yyyy hh:mm:ss", "16.03.2024 00:00:00"},
           {1.5, "[h]:mm", "36:00"},
           {45366, "d mmmm yyyy", "15 Март 2024"},
           {45366, "ddd, d mmm", "Пт, 15 мар"},
           {60, "dd.mm.yyyy", "29.02.1900"},
           {61, "dd.mm.yyyy", "01.03.1900"},
           {1, "dd.mm.yyyy", "01.01.1900"},
           {2958465, "dd.mm.yyyy", "31.12.9999"},
           {2958466, "dd.mm.yyyy", "2958466"},  // no day: shown as a number
           {1e300, "dd.mm.yyyy", "1E+300"},
       }) {
    EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(C.Value), C.Code), C.Shown) << C.Code << " " << C.Value;
  }
  // The 1904 count starts at serial 0 and runs 1462 days behind the 1900 one, so its last day is
  // 2958465 - 1462 = 2957003 and the next serial is shown as a number.
  EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(0), "dd.mm.yyyy", true), "01.01.1904");
  EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(2957003), "dd.mm.yyyy", true), "31.12.9999");
  EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(2957004), "dd.mm.yyyy", true), "2957004");
}

TEST_F(NumberFormatTest, ShowsTextsBooleansAndErrors) {
  EXPECT_EQ(FormatCellValue(TCellValue::OfText("abc"), "0.00"), "abc");
  EXPECT_EQ(FormatCellValue(TCellValue::OfText("abc"), "0;-0;0;\"<\"@\">\""), "<abc>");
  EXPECT_EQ(FormatCellValue(TCellValue::OfText("abc"), "0;-0;0;\"none\""), "none");
  EXPECT_EQ(FormatCellValue(TCellValue::OfText("abc"), "\"[\"@\"]\""), "[abc]");
  EXPECT_EQ(FormatCellValue(TCellValue::OfText("abc"), "@"), "abc");
  EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(12), "@"), "12");
  EXPECT_EQ(FormatCellValue(TCellValue::OfBoolean(true), "General"), "TRUE");
  EXPECT_EQ(FormatCellValue(TCellValue::OfError(TCellError::Div0), "0.00"), "#DIV/0!");
  EXPECT_EQ(FormatCellValue(TCellValue(), "0.00"), "");
}

TEST_F(NumberFormatTest, CodesBeyondTheUsualStillFormat) {
  // Every place a code asks for is filled, and a scale past a double's range shows #NUM!.
  const String Places = FormatCellValue(TCellValue::OfNumber(0.5), "0." + String(500, '0'));
  EXPECT_EQ(Places.size(), 502u);
  EXPECT_TRUE(Places.starts_with("0,500000000000000")) << Places;
  // A percent sign multiplies by 100, so ten of them ask for 1e300 * 1e20 = 1e320, above the
  // largest double, about 1.8e308.
  EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(1e300), "0" + String(10, '%')), "#NUM!");
  EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(1), String(400, '0') + "E+0"), "#NUM!");
  // "_", "*" and "\\" take a whole character, however many bytes it has.
  EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(5), "0_€"), "5 ");
  EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(5), "*€0"), "5");
  EXPECT_EQ(FormatCellValue(TCellValue::OfNumber(5), "0\\€"), "5€");
}

TEST_F(NumberFormatTest, TellsDateFormats) {
  for (const char* Date : {"dd.mm.yyyy", "h:mm", "[h]:mm:ss", "mmm-yy", "yyyy"}) EXPECT_TRUE(IsDateFormat(Date)) << Date;
  // Letters in quotes or after a backslash are literal text, so the d and y here do not make a
  // date format.
  for (const char* Other : {"General", "0.00", "#,##0", "\"day\" 0", "0\\d", "@"})
    EXPECT_FALSE(IsDateFormat(Other)) << Other;
}

TEST_F(NumberFormatTest, ConvertsSerialDays) {
  EXPECT_DOUBLE_EQ(SerialToDateTime(45366.5, false), 45366.5);
  // Excel counts a 29 February 1900 that the calendar lacks, so serials below 60 are one less than
  // the date-time: 59 becomes 60, while 61 stays 61. Serial 60 has no calendar day of its own and
  // is not in the round trip below.
  EXPECT_DOUBLE_EQ(SerialToDateTime(1, false), 2);  // 1900-01-01
  EXPECT_DOUBLE_EQ(SerialToDateTime(0, true), 1462);
  for (double Serial : {1.0, 59.0, 61.0, 45366.25})
    EXPECT_DOUBLE_EQ(DateTimeToSerial(SerialToDateTime(Serial, false), false), Serial);
}
