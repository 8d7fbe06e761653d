/*
 * Turns numbers into text and expands "%" patterns. A floating-point value is first reduced to
 * decimal digits and an exponent, rounded on those digits, and only then laid out as general,
 * exponent, fixed, grouped or currency text. The pattern formatter walks the pattern once, copying
 * literal text and, for a specifier, taking an argument, converting it and padding the result; its
 * float specifiers go through the same FloatToStrF that callers can use directly. Separators and
 * currency layout are read from the global FormatSettings during the call, so the output follows
 * its current values.
 */
#include "rtl/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"
#include "rtl/Variant.h"

namespace {

// A rounded decimal value: 0.Digits x 10^Exponent, without trailing zeros
// in Digits; Digits is empty for zero.
struct TDecimal {
  bool Negative = false;
  String Digits;
  int Exponent = 0;

  // Reads '0' on both sides of the stored digits, so layout code can ask for trailing zeros that
  // were stripped and for zeros between the decimal point and the first digit.
  char DigitAt(int Index) const {
    return Index >= 0 && Index < static_cast<int>(Digits.size()) ? Digits[Index] : '0';
  }
};

// |Value| to 18 significant digits, as many as the class library's decimal
// conversion keeps; every later rounding works on these digits.
void DecimalDigits(double Value, TDecimal& Result) {
  // The longest text is 24 characters (18 digits, the point, "e", a sign and three exponent
  // digits), so the conversion cannot run out of room and only its end pointer is used.
  char Buffer[64];
  char* End = std::to_chars(Buffer, Buffer + sizeof Buffer, std::fabs(Value),
                            std::chars_format::scientific, 17)
                  .ptr;
  char* E = std::find(Buffer, End, 'e');
  for (char* P = Buffer; P != E; ++P)
    if (*P != '.') Result.Digits += *P;
  int Exponent = 0;
  // from_chars refuses a leading '+', so that sign is skipped; a '-' is left for it to read.
  std::from_chars(E + (E[1] == '+' ? 2 : 1), End, Exponent);
  // to_chars puts the point after the first digit, TDecimal before it, hence one more: 1234
  // arrives as 1.234e+03 and becomes Digits "1234", Exponent 4.
  Result.Exponent = Exponent + 1;
}

// Keeps the first Keep digits, rounding half away from zero on the decimal
// digits (2.5 -> 3, 0.125 -> 0.13), as the class library rounds.
void RoundDigits(TDecimal& D, int Keep) {
  if (Keep >= static_cast<int>(D.Digits.size())) return;
  // The first digit lies more than one place beyond the last kept one, so the value rounds to
  // zero. Keep 0 is different: 0.005 to two decimals still rounds up to 0.01.
  if (Keep < 0) {
    D.Digits.clear();
    return;
  }
  bool Up = D.Digits[Keep] >= '5';
  D.Digits.resize(Keep);
  if (!Up) return;
  int K = Keep - 1;
  while (K >= 0 && D.Digits[K] == '9') D.Digits[K--] = '0';
  if (K >= 0) {
    ++D.Digits[K];
  } else {
    // Every kept digit was a nine, or none was kept, so the carry makes a new leading digit: 9.99
    // to two digits goes "99", "00", "100", and Exponent rises from 1 to 2.
    D.Digits.insert(0, "1");
    ++D.Exponent;
  }
}

// Value rounded to at most Precision significant digits and, when
// Decimals >= 0, to at most Decimals digits after the decimal point.
TDecimal ToDecimal(double Value, int Precision, int Decimals = -1) {
  TDecimal Result;
  Result.Negative = std::signbit(Value);
  if (Value != 0) {
    DecimalDigits(Value, Result);
    // Exponent + Decimals is the number of digits up to the last wanted decimal: 1234.567 with two
    // decimals keeps 4 + 2 digits, giving 1234.57.
    RoundDigits(Result, Decimals < 0 ? Precision : std::min(Precision, Result.Exponent + Decimals));
  }
  while (!Result.Digits.empty() && Result.Digits.back() == '0') Result.Digits.pop_back();
  // Resetting the whole record also drops the sign, so -0.001 with two decimals prints as 0.00 and
  // not as -0.00.
  if (Result.Digits.empty()) Result = TDecimal();
  return Result;
}

// MinDigits adds leading zeros and never cuts digits off. A negative count, which Convert passes
// when the pattern has no precision, adds nothing.
String PadNumber(std::uint64_t Value, int MinDigits, int Base = 10) {
  char Buffer[24];
  String Text(Buffer, std::to_chars(Buffer, Buffer + sizeof Buffer, Value, Base).ptr);
  if (static_cast<int>(Text.size()) < MinDigits) Text.insert(0, MinDigits - Text.size(), '0');
  return UpperCase(Text);
}

String ExponentText(int Exponent, int MinDigits, bool PlusSign) {
  String Sign = Exponent < 0 ? "-" : PlusSign ? "+" : "";
  return "E" + Sign + PadNumber(std::abs(Exponent), MinDigits);
}

String IntegerPart(const TDecimal& D, bool Thousands) {
  if (D.Exponent <= 0) return "0";
  String Result;
  for (int K = 0; K < D.Exponent; ++K) {
    // A separator goes before a digit when the number of integer digits still to come is a
    // multiple of three: 1234567 has Exponent 7, so before K = 1 and K = 4.
    if (Thousands && K > 0 && (D.Exponent - K) % 3 == 0) Result += FormatSettings.ThousandSeparator;
    Result += D.DigitAt(K);
  }
  return Result;
}

// Count digits after the decimal separator, with the separator; "" for none.
String FractionPart(const TDecimal& D, int Count) {
  if (Count <= 0) return String();
  String Result(1, FormatSettings.DecimalSeparator);
  // The index is negative while the zeros after the point last: 0.05 has Digits "5" and Exponent
  // -1, so J = 0 reads '0' and J = 1 reads '5'.
  for (int J = 0; J < Count; ++J) Result += D.DigitAt(D.Exponent + J);
  return Result;
}

String SignOf(const TDecimal& D) { return D.Negative ? "-" : ""; }

// Fixed layout is used while the integer part fits in Precision and at most three zeros follow the
// point: 0.0001234 (Exponent -3) stays as it is, 0.00001234 becomes 1.234E-5.
String FormatGeneral(const TDecimal& D, int Precision, int ExponentDigits) {
  if (D.Digits.empty()) return "0";
  int Count = static_cast<int>(D.Digits.size());
  if (D.Exponent > Precision || D.Exponent < -3) {
    String Mantissa(1, D.Digits[0]);
    if (Count > 1) Mantissa += FormatSettings.DecimalSeparator + D.Digits.substr(1);
    return SignOf(D) + Mantissa + ExponentText(D.Exponent - 1, ExponentDigits, false);
  }
  // Count - D.Exponent is the number of digits right of the point; for whole numbers it is zero or
  // less and no separator is written.
  return SignOf(D) + IntegerPart(D, false) + FractionPart(D, Count - D.Exponent);
}

// Precision counts all mantissa digits, including the one before the separator. Zero has no stored
// digits, so with Precision 3 and three exponent digits it comes out as 0.00E+000.
String FormatExponent(const TDecimal& D, int Precision, int ExponentDigits) {
  String Mantissa(1, D.DigitAt(0));
  if (Precision > 1) Mantissa += FormatSettings.DecimalSeparator;
  for (int K = 1; K < Precision; ++K) Mantissa += D.DigitAt(K);
  int Exponent = D.Digits.empty() ? 0 : D.Exponent - 1;
  return SignOf(D) + Mantissa + ExponentText(Exponent, ExponentDigits, true);
}

// Placement of the currency text ('$') and the number ('1'), indexed by the
// locale's currency format numbers.
constexpr const char* PositiveCurrency[] = {"$1", "1$", "$ 1", "1 $"};
constexpr const char* NegativeCurrency[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$",
                                            "1-$",  "1$-", "-1 $", "-$ 1", "1 $-", "$ 1-",
                                            "$ -1", "1- $", "($ 1)", "(1 $)"};

String PlaceCurrency(const String& Number, bool Negative) {
  const char* Layout = Negative ? NegativeCurrency[FormatSettings.NegCurrFormat % 16]
                                : PositiveCurrency[FormatSettings.CurrencyFormat % 4];
  String Result;
  for (const char* P = Layout; *P; ++P)
    Result += *P == '$' ? FormatSettings.CurrencyString : *P == '1' ? Number : String(1, *P);
  return Result;
}

// Serves a single Format call. It refers to the caller's pattern and argument list without owning
// them, so it must not outlive that call, and FNext and FResult are not reset for a second Run.
class TFormatter {
public:
  TFormatter(const String& Pattern, std::initializer_list<TVarRec> Args)
      : FPattern(Pattern), FArgs(Args) {}

  String Run() {
    for (size_t I = 0; I < FPattern.size();) {
      size_t Percent = FPattern.find('%', I);
      FResult.append(FPattern, I, Percent == String::npos ? String::npos : Percent - I);
      if (Percent == String::npos) break;
      I = Percent + 1;
      if (I < FPattern.size() && FPattern[I] == '%') {
        // "%%" gives one percent sign and takes no argument.
        FResult += '%';
        ++I;
      } else {
        Specifier(I);
      }
    }
    return FResult;
  }

private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format '" + FPattern + "' invalid or incompatible with argument");
  }

  // Arguments are taken in order from FNext. An index given in the pattern is range-checked here,
  // when the argument is taken, and not when the index is read.
  const TVarRec& NextArg() {
    if (FNext >= FArgs.size()) throw EConvertError("No argument for format '" + FPattern + "'");
    return FArgs.begin()[FNext++];
  }

  bool Consume(size_t& I, char C) const {
    if (I < FPattern.size() && FPattern[I] == C) {
      ++I;
      return true;
    }
    return false;
  }

  // Digits, or "*" for an integer argument; -1 when neither is there.
  int Number(size_t& I) {
    if (Consume(I, '*')) {
      const TVarRec& Arg = NextArg();
      if (Arg.Kind() != TVarRec::vtInteger) Invalid();
      return static_cast<int>(Arg.AsInt());
    }
    if (I >= FPattern.size() || FPattern[I] < '0' || FPattern[I] > '9') return -1;
    int Value = 0;
    // The cap keeps a long run of digits from overflowing int, while the loop still steps over all
    // of them.
    for (; I < FPattern.size() && FPattern[I] >= '0' && FPattern[I] <= '9'; ++I)
      Value = std::min(Value * 10 + (FPattern[I] - '0'), 1 << 20);
    return Value;
  }

  // "%" [index ":"] ["-"] [width] ["." precision] type, I just after "%".
  void Specifier(size_t& I) {
    bool Left = Consume(I, '-');
    // This number may be an index or a width, and only a following colon tells: "%2:8d" reads 2
    // first, then 8 as the width.
    int Width = Number(I);
    if (Consume(I, ':')) {
      // Later specifiers go on from here: "%1:s %s" takes arguments 1 and 2, counted from zero.
      FNext = static_cast<size_t>(std::max(Width, 0));
      Left = Consume(I, '-') || Left;
      Width = Number(I);
    }
    int Precision = -1;
    // A point without digits means precision 0; without the point Precision stays -1 and Convert
    // picks the default for the type.
    if (Consume(I, '.')) Precision = std::max(Number(I), 0);
    if (I >= FPattern.size()) Invalid();
    // Clearing bit 0x20 folds ASCII lower-case letters to upper case, so "%d" and "%D" are the
    // same.
    char Type = static_cast<char>(FPattern[I++] & ~0x20);
    // The value is taken after any "*" arguments, so "%*.*f" expects width, precision, value in
    // that order.
    String Text = Convert(Type, NextArg(), Precision);
    // Length counts characters, not bytes, so columns with UTF-8 text line up.
    int Padding = Width - Length(Text);
    if (Padding <= 0) FResult += Text;
    else if (Left) FResult += Text + String(Padding, ' ');
    else FResult += String(Padding, ' ') + Text;
  }

  Int64 SignedArg(const TVarRec& Arg) const {
    switch (Arg.Kind()) {
      case TVarRec::vtInteger:
      case TVarRec::vtInt64: return Arg.AsInt();
      case TVarRec::vtVariant: return Arg.AsVariant().AsInt64();
      default: Invalid();
    }
  }

  // Integer arguments are 32 bits wide, so -1 is FFFFFFFF.
  std::uint64_t UnsignedArg(const TVarRec& Arg) const {
    Int64 Value = SignedArg(Arg);
    // A Variant is treated as 32 bits wide when its value fits: a Variant of -1 prints as
    // FFFFFFFF, a vtInt64 of -1 as sixteen F digits.
    bool Narrow = Arg.Kind() == TVarRec::vtInteger ||
                  (Arg.Kind() == TVarRec::vtVariant && Value >= INT32_MIN && Value <= INT32_MAX);
    return Narrow ? static_cast<std::uint32_t>(Value) : static_cast<std::uint64_t>(Value);
  }

  // Plain integer arguments are refused, so an integer given to "%f" raises an error instead of
  // being converted.
  double FloatArg(const TVarRec& Arg) const {
    switch (Arg.Kind()) {
      case TVarRec::vtExtended: return Arg.AsFloat();
      case TVarRec::vtVariant: return Arg.AsVariant().AsDouble();
      default: Invalid();
    }
  }

  String TextArg(const TVarRec& Arg) const {
    switch (Arg.Kind()) {
      case TVarRec::vtString:
      case TVarRec::vtChar: return String(Arg.AsText());
      case TVarRec::vtBoolean: return BoolToStr(Arg.AsInt() != 0, true);
      case TVarRec::vtVariant: return VarToStr(Arg.AsVariant());
      default: Invalid();
    }
  }

  String Convert(char Type, const TVarRec& Arg, int Precision) const {
    switch (Type) {
      case 'D': {
        Int64 Value = SignedArg(Arg);
        // Negating in unsigned arithmetic also works for the lowest Int64, whose magnitude does
        // not fit the signed type.
        std::uint64_t Magnitude = Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : Value;
        // Precision is a minimum digit count and the minus stands outside it: -5 with precision 3
        // gives -005.
        return (Value < 0 ? "-" : "") + PadNumber(Magnitude, Precision);
      }
      case 'U': return PadNumber(UnsignedArg(Arg), Precision);
      case 'X': return PadNumber(UnsignedArg(Arg), Precision, 16);
      case 'E': return FloatToStrF(FloatArg(Arg), ffExponent, Precision < 0 ? 15 : Precision, 3);
      case 'G': return FloatToStrF(FloatArg(Arg), ffGeneral, Precision < 0 ? 15 : Precision, 3);
      case 'F': return FloatToStrF(FloatArg(Arg), ffFixed, 18, Precision < 0 ? 2 : Precision);
      case 'N': return FloatToStrF(FloatArg(Arg), ffNumber, 18, Precision < 0 ? 2 : Precision);
      case 'M':
        return FloatToStrF(FloatArg(Arg), ffCurrency, 18,
                           Precision < 0 ? FormatSettings.CurrencyDecimals : Precision);
      case 'P':
        if (Arg.Kind() != TVarRec::vtPointer) Invalid();
        return PadNumber(reinterpret_cast<std::uintptr_t>(Arg.AsPointer()), 2 * sizeof(void*), 16);
      case 'S': {
        String Text = TextArg(Arg);
        // For text, precision is a maximum length in characters, so a cut never splits a UTF-8
        // sequence.
        return Precision < 0 ? Text : Copy(Text, 1, Precision);
      }
      default: Invalid();
    }
  }

  const String& FPattern;
  std::initializer_list<TVarRec> FArgs;
  size_t FNext = 0;
  String FResult;
};

}  // namespace

String Format(const String& Pattern, std::initializer_list<TVarRec> Args) {
  return TFormatter(Pattern, Args).Run();
}

// Digits means the least number of exponent digits for ffGeneral and ffExponent, but the number of
// decimals for the other formats, hence the two upper limits.
String FloatToStrF(double Value, TFloatFormat Format, Integer Precision, Integer Digits) {
  // NaN and infinity must be answered before ToDecimal, which relies on text with digits and an
  // exponent.
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  Precision = std::clamp(Precision, 1, 18);
  Digits = std::clamp(Digits, 0, Format == ffGeneral || Format == ffExponent ? 4 : 18);
  TDecimal Rounded = ToDecimal(Value, Precision);
  switch (Format) {
    case ffGeneral: return FormatGeneral(Rounded, Precision, Digits);
    case ffExponent: return FormatExponent(Rounded, Precision, Digits);
    default: break;
  }
  // Too many digits before the decimal separator for a fixed layout.
  if (Rounded.Exponent > Precision) return FormatGeneral(Rounded, Precision, 0);
  // Starts again from Value, since rounding Rounded further would round twice: 2.449 to three
  // digits is 2.45 and then 2.5 at one decimal, where the direct result is 2.4.
  TDecimal D = ToDecimal(Value, Precision, Digits);
  String Number = IntegerPart(D, Format != ffFixed) + FractionPart(D, Digits);
  if (Format == ffCurrency) return PlaceCurrency(Number, D.Negative);
  return SignOf(D) + Number;
}
