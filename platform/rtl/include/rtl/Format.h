#pragma once
// Format with the class library's pattern language, and the float-to-text
// conversions it shares with FloatToStr.
//
//   "%" [index ":"] ["-"] [width] ["." precision] type
//
// type is one of d u x e f g n m p s (any case); index, width and precision
// may be "*" to take them from the next argument; "%%" is a percent sign.
// A pattern that cannot be read, a missing argument or an argument of the
// wrong kind raises EConvertError.
#include <concepts>
#include <initializer_list>
#include <string_view>

#include "rtl/Types.h"

class Variant;

// One argument of Format. It refers to the value it was made from, so it
// lives only for the call it is passed to.
class TVarRec {
public:
  enum TKind { vtInteger, vtInt64, vtExtended, vtString, vtChar, vtBoolean, vtPointer, vtVariant };

  TVarRec(bool Value) : FKind(vtBoolean), FInt(Value) {}  // NOLINT: arguments convert implicitly
  TVarRec(char Value) : FKind(vtChar), FChar(Value) {}    // NOLINT
  // Integers narrower than 32 bits and signed 32-bit ones are Integer
  // arguments; the rest are Int64 arguments.
  template <std::integral T>
  TVarRec(T Value)  // NOLINT
      : FKind(sizeof(T) < 4 || (std::signed_integral<T> && sizeof(T) == 4) ? vtInteger : vtInt64),
        FInt(static_cast<Int64>(Value)) {}
  TVarRec(double Value) : FKind(vtExtended), FFloat(Value) {}  // NOLINT
  TVarRec(const String& Value) : FKind(vtString), FText(Value) {}  // NOLINT
  TVarRec(const char* Value) : FKind(vtString), FText(Value ? Value : "") {}  // NOLINT
  TVarRec(const void* Value) : FKind(vtPointer), FPointer(Value) {}  // NOLINT
  TVarRec(const Variant& Value) : FKind(vtVariant), FVariant(&Value) {}  // NOLINT

  TKind Kind() const { return FKind; }
  Int64 AsInt() const { return FInt; }
  double AsFloat() const { return FFloat; }
  // The text of a string or a character argument.
  std::string_view AsText() const { return FKind == vtChar ? std::string_view(&FChar, 1) : FText; }
  const void* AsPointer() const { return FPointer; }
  const Variant& AsVariant() const { return *FVariant; }

private:
  TKind FKind;
  union {
    Int64 FInt = 0;
    double FFloat;
    const void* FPointer;
    const Variant* FVariant;
  };
  std::string_view FText;
  char FChar = 0;
};

String Format(const String& Pattern, std::initializer_list<TVarRec> Args);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Precision counts significant digits (ffGeneral, ffExponent); Digits is the
// least number of exponent digits (ffGeneral, ffExponent) or the number of
// digits after the decimal separator (ffFixed, ffNumber, ffCurrency).
// Separators and the currency text come from FormatSettings.
String FloatToStrF(double Value, TFloatFormat Format, Integer Precision, Integer Digits);
