/*
 * Pins down the text that Format and FloatToStrF produce and the exceptions Format raises. The
 * cases are mainly tables of actual and expected strings that go through ExpectAll. The float rows
 * rely on the global format settings, with a comma as decimal separator, until a guard switches it
 * to a point. Bad patterns and unsuitable arguments must raise EConvertError, while a Variant
 * holding text under "%d" raises a type of its own.
 */
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/Variant.h"

namespace {

struct TCase {
  String Actual;
  String Expected;
};

// The strings are formatted while the caller builds the list, so an unexpected exception from
// Format ends the test before a single row is compared.
void ExpectAll(std::initializer_list<TCase> Cases) {
  int Row = 0;
  for (const TCase& C : Cases) EXPECT_EQ(C.Actual, C.Expected) << "row " << Row++;
}

TEST(FormatTest, Integers) {
  // Precision is a minimum number of digits: 255 with "%.4x" gains zeros, 0x12345 keeps its five
  // digits. The length of a negative hex value follows the argument's type, 8 digits for a 32-bit
  // -1 and 16 for Int64.
  ExpectAll({
      {Format("%.4x", {255}), "00FF"},
      {Format("%.4x", {0x12345}), "12345"},
      {Format("$%.4x", {0x0111}), "$0111"},
      {Format("%x", {-1}), "FFFFFFFF"},
      {Format("%x", {Int64(-1)}), "FFFFFFFFFFFFFFFF"},
      {Format("%X", {0xabc}), "ABC"},
      {Format("%.4d", {7}), "0007"},
      {Format("%.4d", {12345}), "12345"},
      {Format("%.4d", {-7}), "-0007"},
      {Format("%d", {Int64(-9223372036854775807LL - 1)}), "-9223372036854775808"},
      {Format("%u", {-1}), "4294967295"},
      {Format("%u", {Cardinal(4000000000u)}), "4000000000"},
      {Format("%d", {Word(65535)}), "65535"},
      {Format("_Release: RefCount=%d result=%d", {0, -1}), "_Release: RefCount=0 result=-1"},
  });
}

TEST(FormatTest, TextWidthAndPrecision) {
  const String Path = "C:/Отчёты";
  // Width pads but does not cut, whereas precision on text does cut, counted in characters: "%.2s"
  // leaves "Пр", which is four bytes in UTF-8.
  ExpectAll({
      {Format("[%d] %s", {3, "Фирмы"}), "[3] Фирмы"},
      {Format("[%s] %s", {String("A"), Path}), "[A] C:/Отчёты"},
      {Format("%s.Save: \"%s\" file is not define", {"TReport", ""}),
       "TReport.Save: \"\" file is not define"},
      {Format("|%5s|%-5s|", {"ab", "cd"}), "|   ab|cd   |"},
      {Format("|%4s|", {"жжж"}), "| жжж|"},  // width counts characters
      {Format("|%2s|", {"abcd"}), "|abcd|"},
      {Format("%.2s", {"Привет"}), "Пр"},
      {Format("%6.3d|%-6d|", {7, 42}), "   007|42    |"},
      {Format("%s%s", {'x', true}), "xTrue"},
      {Format("100%% %s", {"done"}), "100% done"},
      {Format("plain", {}), "plain"},
      {Format("%s", {static_cast<const char*>(nullptr)}), ""},
  });
}

TEST(FormatTest, IndexesAndStars) {
  // An explicit index also moves the position for what follows: after "%0:s" a plain "%s" takes
  // argument 1. A star uses up an argument before the value, so {6, 3, 5} means width 6, precision
  // 3, value 5.
  ExpectAll({
      {Format("%1:s %0:s %s", {"a", "b"}), "b a b"},
      {Format("%0:s-%0:s", {"x"}), "x-x"},
      {Format("%*d|%-*d|", {5, 42, 4, 1}), "   42|1   |"},
      {Format("%.*f", {1, 2.25}), "2,3"},
      {Format("%*.*d", {6, 3, 5}), "   005"},
  });
}

TEST(FormatTest, Floats) {
  // Halves round away from zero, so 2.5 gives 3 and 0.125 gives 0,13. A negative value that rounds
  // to zero loses its sign. For "%e" and "%g" the precision counts significant digits, not
  // decimals: 123456 with "%.3g" is 1,23E005.
  ExpectAll({
      {Format("%f", {1.5}), "1,50"},
      {Format("%.3f", {-2.0005}), "-2,001"},
      {Format("%.0f", {2.5}), "3"},
      {Format("%.2f", {0.125}), "0,13"},
      {Format("%.2f", {-0.001}), "0,00"},
      {Format("%.1f", {9.96}), "10,0"},
      {Format("%e", {1234.5}), "1,23450000000000E+003"},
      {Format("%.3e", {-0.00012345}), "-1,23E-004"},
      {Format("%g", {1.5}), "1,5"},
      {Format("%g", {1e20}), "1E020"},
      {Format("%.3g", {123456.0}), "1,23E005"},
      {Format("%n", {1234567.891}), "1 234 567,89"},
      {Format("%.0n", {-999.5}), "-1 000"},
      {Format("%m", {1234.5}), "1 234,50 р."},
      {Format("%m", {-5.0}), "-5,00 р."},
      {Format("%8.1f|", {3.14159}), "     3,1|"},
  });
  TDecimalSeparatorGuard Point('.');
  EXPECT_EQ(Format("%.2f", {1.005}), "1.00");  // 1.005 is slightly below in binary
  EXPECT_EQ(Format("%g", {12.0}), "12");
}

TEST(FormatTest, VariantArguments) {
  const Variant Number = 12, Real = 1.5, Text = "id", Missing = Null();
  // A Variant is converted to suit the specifier, so a number is accepted by "%s", which refuses a
  // plain integer.
  ExpectAll({
      {Format("%d", {Number}), "12"},
      {Format("%s", {Number}), "12"},
      {Format("%.2f", {Real}), "1,50"},
      {Format("%s=%s", {Text, Missing}), "id="},
      {Format("%.4x", {Number}), "000C"},
      {Format("%x", {Variant(-1)}), "FFFFFFFF"},
  });
  EXPECT_THROW(Format("%d", {Text}), EVariantTypeCastError);
}

TEST(FormatTest, ResultUsedAgainAsPattern) {
  // Inserted text is not scanned for specifiers; its "%d" marks take effect when the result serves
  // as a pattern.
  String Pattern = Format("Выбрано: %s", {"%d (%d)"});
  EXPECT_EQ(Format(Pattern, {3, 10}), "Выбрано: 3 (10)");
}

TEST(FormatTest, PointerIsPointerWideHex) {
  int Target = 0;
  String Text = Format("%p", {static_cast<const void*>(&Target)});
  EXPECT_EQ(Text.size(), 2 * sizeof(void*));
  EXPECT_EQ(std::stoull(Text, nullptr, 16), reinterpret_cast<std::uintptr_t>(&Target));
}

TEST(FormatTest, BadPatternsAndArgumentsRaise) {
  // The lambdas delay each call until it is inside EXPECT_THROW; calling Format here would throw
  // while the table is built.
  const std::pair<const char*, std::function<String()>> Cases[] = {
      {"%d of text", [] { return Format("%d", {"x"}); }},
      {"%d of float", [] { return Format("%d", {1.5}); }},
      {"%f of integer", [] { return Format("%f", {1}); }},
      {"%s of integer", [] { return Format("%s", {1}); }},
      {"%p of integer", [] { return Format("%p", {1}); }},
      {"unknown type", [] { return Format("%q", {1}); }},
      {"pattern ends", [] { return Format("abc %", {1}); }},
      {"pattern ends after width", [] { return Format("%5", {1}); }},
      {"star of text", [] { return Format("%*d", {"5", 1}); }},
      {"missing argument", [] { return Format("%d %d", {1}); }},
      {"index past the end", [] { return Format("%2:d", {1, 2}); }},
  };
  for (const auto& [Name, Call] : Cases) EXPECT_THROW(Call(), EConvertError) << Name;
}

TEST(FormatTest, ErrorsNameThePattern) {
  try {
    Format("[%d]", {"x"});
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Format '[%d]' invalid or incompatible with argument");
  }
  try {
    Format("%s %s", {"x"});
    FAIL() << "no exception";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "No argument for format '%s %s'");
  }
}

TEST(FormatTest, FloatToStrF) {
  const double Infinity = std::numeric_limits<double>::infinity();
  // With ffFixed, 1e20 needs 21 digits before the separator, more than the 15 allowed, so the
  // exponent form is used. 0.1f widened to double is off by about 1.5e-9, which seven digits hide.
  ExpectAll({
      {FloatToStrF(2.5, ffFixed, 15, 0), "3"},
      {FloatToStrF(1e20, ffFixed, 15, 2), "1E20"},
      {FloatToStrF(1234.5678, ffNumber, 15, 1), "1 234,6"},
      {FloatToStrF(0, ffExponent, 4, 2), "0,000E+00"},
      {FloatToStrF(0.1f, ffGeneral, 7, 0), "0,1"},
      {FloatToStrF(Infinity, ffGeneral, 15, 0), "INF"},
      {FloatToStrF(-Infinity, ffFixed, 15, 2), "-INF"},
      {FloatToStrF(std::numeric_limits<double>::quiet_NaN(), ffGeneral, 15, 0), "NAN"},
  });
}

}  // namespace
