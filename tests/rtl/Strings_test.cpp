/*
 * Checks the string, number and conversion functions on UTF-8 text. Positions start at 1 and count
 * characters, while plain case functions stop at Latin letters and the Ansi ones cover Cyrillic
 * too. The float functions read the decimal separator from the global FormatSettings, which
 * TDecimalSeparatorGuard switches for a scope and then puts back, so the tests stay independent of
 * each other. Parsers are tested in their forms that return a flag, raise EConvertError or take a
 * default.
 */
#include "rtl/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace {

TEST(StringsTest, PositionsCountCharactersNotBytes) {
  const String S = "Привет, мир";
  EXPECT_EQ(Length(S), 11);
  // The six letters of the first word, the comma and the blank come before it, hence 9; counted in
  // bytes it would be 15.
  EXPECT_EQ(Pos("мир", S), 9);
  EXPECT_EQ(Pos("", S), 0);
  EXPECT_EQ(Pos("нет", S), 0);
  EXPECT_EQ(Copy(S, 2, 3), "рив");
  EXPECT_EQ(Copy(S, 0, 2), "Пр");  // an index before the start counts from 1
  EXPECT_EQ(Copy(S, 9, 100), "мир");
  EXPECT_EQ(Copy(S, 20, 1), "");
  EXPECT_EQ(Copy(S, 1, -1), "");
  // Gives the last position of any of the listed characters: the colon is at 2, the slashes at 3
  // and 10.
  EXPECT_EQ(LastDelimiter("/:", "C:/Отчёты/Файл.xls"), 10);
  EXPECT_EQ(LastDelimiter("/", "Файл"), 0);

  String Edited = S;
  // Characters 7 to 11 go, which are the comma, the blank and the last word.
  Delete(Edited, 7, 5);
  EXPECT_EQ(Edited, "Привет");
  Delete(Edited, 0, 3);  // out of range: unchanged
  EXPECT_EQ(Edited, "Привет");
  // Position 7 is one past the six letters, so the text is appended. A position far beyond the
  // end, such as 100 below, appends too.
  Insert(", мир", Edited, 7);
  EXPECT_EQ(Edited, S);
  Insert("<", Edited, 1);
  Insert(">", Edited, 100);
  EXPECT_EQ(Edited, "<Привет, мир>");
}

TEST(StringsTest, TrimCutsEveryControlCharacterAndSpace) {
  // Control characters such as 0x01 and 0x1F are cut like blanks, not just tabs and line breaks.
  EXPECT_EQ(Trim("\t\r\n Отчёт \x01\x1f"), "Отчёт");
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(Trim(" \t "), "");
}

TEST(StringsTest, PlainCaseMappingFoldsLatinOnly) {
  EXPECT_EQ(UpperCase("order by Имя"), "ORDER BY Имя");
  EXPECT_EQ(LowerCase("DESC Имя"), "desc Имя");
  EXPECT_TRUE(SameText("RCheck", "rcheck"));
  EXPECT_FALSE(SameText("Фирмы", "ФИРМЫ"));
}

TEST(StringsTest, AnsiCaseMappingCoversCyrillic) {
  // The letter Ё lies outside the run from А to Я in Unicode, so it needs its own mapping and its
  // own test.
  EXPECT_EQ(AnsiUpperCase("ёлка, Жук и zebra"), "ЁЛКА, ЖУК И ZEBRA");
  EXPECT_EQ(AnsiLowerCase("ЁЛКА, ЖУК И ZEBRA"), "ёлка, жук и zebra");
  // Covers the whole run, because the first UTF-8 byte of the small letters changes between п and
  // р, where byte arithmetic goes wrong easily.
  EXPECT_EQ(AnsiUpperCase("абвгдежзийклмнопрстуфхцчшщъыьэюя"), "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  EXPECT_EQ(AnsiUpperCase("x€✓"), "X€✓");  // other characters pass through
  EXPECT_TRUE(AnsiSameText("User Break", "user break"));
  EXPECT_TRUE(AnsiSameText("Фирмы", "фИРМЫ"));
  EXPECT_FALSE(AnsiSameText("Фирмы", "Фирма"));
  EXPECT_FALSE(AnsiSameStr("Фирмы", "фирмы"));
}

// Comparing in place must agree with comparing upper-cased copies, which
// keep the byte length, malformed bytes included ("\xC1\x81" is an overlong
// "A", two characters of its own).
TEST(StringsTest, AnsiSameTextAgreesWithTheUpperCasedTexts) {
  // Besides ordinary texts the list holds "@" and "[", the neighbours of the range A to Z, and
  // stray, cut off and overlong byte sequences.
  std::vector<String> Texts = {"", "a", "A", "z", "@", "[", "\x80", "\xD0", "\xC1\x81", "\xC1\x81x", "Ax", "€", "✓",
                               "\xF0\x9F\x98\x80", "\xD0\xD0", "\xD0x"};
  // Runs over the 96 characters from U+0400 to U+045F, which hold the Cyrillic capitals and small
  // letters; the next line adds a few from further up.
  for (char32_t C = 0x400; C <= 0x45F; ++C) Texts.push_back(CodePointsToUtf8(std::u32string(1, C)));
  for (char32_t C : {0x490, 0x491, 0x4D0}) Texts.push_back(CodePointsToUtf8(std::u32string(1, C)));
  for (const String& A : Texts) {
    EXPECT_EQ(AnsiUpperCase(A).size(), A.size()) << A;
    EXPECT_EQ(AnsiLowerCase(A).size(), A.size()) << A;
    for (const String& B : Texts) {
      EXPECT_EQ(AnsiSameText(A, B), AnsiUpperCase(A) == AnsiUpperCase(B)) << A << " / " << B;
      // Puts a letter of two bytes right after a text that may end in half a character, so a
      // comparison that loses step there would disagree with the upper-cased copies.
      EXPECT_EQ(AnsiSameText(A + "Ё" + B, B + "ё" + A), AnsiUpperCase(A + "Ё" + B) == AnsiUpperCase(B + "ё" + A))
          << A << " / " << B;
    }
  }
}

TEST(StringsTest, AnsiCompareTextSortsCaseInsensitively) {
  std::vector<String> Names = {"яблоко", "Груша", "абрикос", "Zebra", "apple", "Банан"};
  std::sort(Names.begin(), Names.end(),
            [](const String& A, const String& B) { return AnsiCompareText(A, B) < 0; });
  // Case doesn't affect the order, so "apple" stands before "Zebra", and Latin comes before
  // Cyrillic.
  EXPECT_EQ(Names, (std::vector<String>{"apple", "Zebra", "абрикос", "Банан", "Груша", "яблоко"}));
  EXPECT_EQ(AnsiCompareText("ПРИВЕТ", "привет"), 0);
  EXPECT_LT(AnsiCompareText("при", "привет"), 0);
  // The comparison that minds case goes by the character codes, where small а (U+0430) lies after
  // capital А (U+0410).
  EXPECT_GT(AnsiCompareStr("а", "А"), 0);
  EXPECT_LT(CompareText("abc", "ABD"), 0);
}

TEST(StringsTest, StringReplace) {
  struct TCase {
    String S, Old, New;
    unsigned Flags;
    String Expected;
  };
  // The search goes on behind a replacement and doesn't look at it again: in "aaa" the first "aa"
  // becomes "a", one "a" is left, and the result is "aa". An empty search text leaves the string
  // as it is. Without rfReplaceAll just the first match is replaced.
  const TCase Cases[] = {
      {"Kelvarin.DLL", "dll", "dpr", rfReplaceAll | rfIgnoreCase, "Kelvarin.dpr"},
      {"dd.MM.yyyy h:mm tt", "tt", "AM/PM", rfReplaceAll | rfIgnoreCase, "dd.MM.yyyy h:mm AM/PM"},
      {"a-a-a", "a", "b", 0, "b-a-a"},
      {"a-a-a", "a", "b", rfReplaceAll, "b-b-b"},
      {"A-a", "a", "b", rfReplaceAll, "A-b"},
      {"Фирмы и ФИРМЫ", "фирмы", "Все", rfReplaceAll | rfIgnoreCase, "Все и Все"},
      {"aaa", "aa", "a", rfReplaceAll, "aa"},
      {"abc", "", "x", rfReplaceAll, "abc"},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(StringReplace(C.S, C.Old, C.New, C.Flags), C.Expected) << C.S << " / " << C.Old;
}

TEST(StringsTest, SmallBuilders) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(StringOfChar('.', 3), "...");
  EXPECT_EQ(StringOfChar('-', -1), "");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  // The second argument is the least number of digits: a longer value is not cut.
  EXPECT_EQ(IntToHex(0x12345, 2), "12345");
  // The value is widened to 64 bits with its sign, so -1 gives 16 digits.
  EXPECT_EQ(IntToHex(-1, 4), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_EQ(BoolToStr(false, true), "False");
}

TEST(StringsTest, IntegerParsing) {
  struct TCase {
    String Text;
    bool Valid;
    Integer Value;
  };
  // Hex digits are taken as a 32-bit pattern, so $FFFFFFFF is -1, while $100000000 needs a 33rd
  // bit and is refused. Decimal numbers must lie in the signed range: 2147483647 passes and
  // 2147483648 doesn't. Blanks around the number are allowed, blanks inside it are not.
  const TCase Cases[] = {
      {"12", true, 12},           {" -7 ", true, -7},         {"+5", true, 5},
      {"$FF", true, 255},         {"0x1f", true, 31},         {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},    {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},   {"$100000000", false, 0},   {"", false, 0},
      {"12a", false, 0},          {"1 2", false, 0},          {"--1", false, 0},
      {"$", false, 0},            {"1.0", false, 0},          {"True", false, 0},
  };
  for (const TCase& C : Cases) {
    Integer Value = 0;
    EXPECT_EQ(TryStrToInt(C.Text, Value), C.Valid) << C.Text;
    if (C.Valid) {
      EXPECT_EQ(Value, C.Value) << C.Text;
      EXPECT_EQ(StrToInt(C.Text), C.Value);
    } else {
      // The three forms must agree on what is invalid: the flag is false, StrToInt raises and
      // StrToIntDef returns its default.
      EXPECT_THROW(StrToInt(C.Text), EConvertError) << C.Text;
      EXPECT_EQ(StrToIntDef(C.Text, -99), -99) << C.Text;
    }
  }
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  // One more than the largest 64-bit value, so the overflow gives the default 3 and not a wrapped
  // number.
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
  EXPECT_EQ(StrToInt64("3000000000"), 3000000000LL);
}

TEST(StringsTest, InvalidNumberMessageQuotesTheText) {
  try {
    StrToInt("12x");
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'12x' is not a valid integer value");
  }
}

TEST(StringsTest, FloatParsingUsesTheCurrentDecimalSeparator) {
  double Value = 0;
  // The checks below rest on the comma being the starting value, which also shows that earlier
  // tests have put it back.
  ASSERT_EQ(FormatSettings.DecimalSeparator, ',');
  EXPECT_TRUE(TryStrToFloat(" -1,5 ", Value));
  EXPECT_EQ(Value, -1.5);
  EXPECT_FALSE(TryStrToFloat("1.5", Value));

  // In force until the end of the test, so from here "1,5" is the invalid spelling and "1.5" the
  // valid one.
  TDecimalSeparatorGuard Point('.');
  const std::pair<String, double> Valid[] = {{"1.5", 1.5},       {"-2.5E3", -2500},  {"+.5", 0.5},
                                             {"7.", 7},          {"1e-2", 0.01},     {"0012", 12}};
  for (const auto& [Text, Expected] : Valid) {
    EXPECT_TRUE(TryStrToFloat(Text, Value)) << Text;
    EXPECT_DOUBLE_EQ(Value, Expected) << Text;
  }
  // The texts "inf" and "nan" are refused although the C functions would read them, and "1e999"
  // because it doesn't fit a double.
  for (const String Text : {"", ".", "1,5", "1e", "e5", "abc", "1.5x", "inf", "nan", "1e999"}) {
    EXPECT_FALSE(TryStrToFloat(Text, Value)) << Text;
    EXPECT_THROW(StrToFloat(Text), EConvertError) << Text;
  }
}

TEST(StringsTest, FloatToStrGivesTheGeneralFormat) {
  // At most 15 significant digits are shown, so 0.1 + 0.2, stored as 0.30000000000000004, gives
  // 0.3. The exponent form starts where 15 digits no longer hold the whole part, at 1E15, and
  // below 0.0001 on the small side.
  const std::pair<double, String> Cases[] = {
      {1.5, "1.5"},
      {12, "12"},
      {7, "7"},
      {0, "0"},
      {-2.25, "-2.25"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {-123456789012345.0, "-123456789012345"},
      {1e15, "1E15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {-1.5e-7, "-1.5E-7"},
      {1234567.891234567891, "1234567.89123457"},
      {0.1234567890123456789, "0.123456789012346"},
  };
  TDecimalSeparatorGuard Point('.');
  for (const auto& [Value, Expected] : Cases) EXPECT_EQ(FloatToStr(Value), Expected) << Value;
}

TEST(StringsTest, FloatToStrFollowsTheSwitchedSeparator) {
  EXPECT_EQ(FloatToStr(1.5), "1,5");
  {
    TDecimalSeparatorGuard Point('.');
    EXPECT_EQ(FloatToStr(1.5), "1.5");
    // Reading back works as long as both calls run under the same separator.
    EXPECT_EQ(StrToFloat(FloatToStr(2.75)), 2.75);
  }
  EXPECT_EQ(FloatToStr(1.5), "1,5");
}

TEST(StringsTest, BooleanParsing) {
  // A number is true unless it is zero, so -3 is true; the words are taken in any case but not
  // shortened to "T".
  const std::pair<String, bool> Valid[] = {{"0", false},    {"1", true},     {"-3", true},
                                           {"true", true},  {"FALSE", false}, {"True", true}};
  for (const auto& [Text, Expected] : Valid) EXPECT_EQ(StrToBool(Text), Expected) << Text;
  for (const String Text : {"yes", "", "T"}) EXPECT_THROW(StrToBool(Text), EConvertError) << Text;
}

TEST(StringsTest, CodePointConversionRoundTrips) {
  // One character each of one, two, three and four bytes in UTF-8.
  const String S = "Aя€😀";
  std::u32string Points = Utf8ToCodePoints(S);
  EXPECT_EQ(Points, (std::u32string{U'A', U'я', U'€', U'😀'}));
  EXPECT_EQ(CodePointsToUtf8(Points), S);
  // A stray byte is one character of its own.
  EXPECT_EQ(Length("a\xff" "b"), 3);
  // The literal is written in two parts because "b" would otherwise be read as another digit of
  // the hex escape. The stray byte holds position 2, so "b" is at 3.
  EXPECT_EQ(Copy("a\xff" "b", 3, 1), "b");
}

}  // namespace
