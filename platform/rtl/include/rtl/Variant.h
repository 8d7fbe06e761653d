#pragma once
// A value of one of the class library's variant types, with its type codes,
// its conversions and one-dimensional arrays of variants. Copying a variant
// copies its text or array; moving one leaves Empty behind. Failed conversions raise EVariantTypeCastError, indexes
// out of range EVariantIndexError, array operations on a non-array
// EVariantError.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Types.h"

using TVarType = Word;

inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;

class Variant {
public:
  Variant() noexcept {}
  // The C++ type picks the variant type: int is Integer, std::int16_t
  // Smallint, std::int8_t ShortInt, Byte, Word, Cardinal LongWord, 64-bit
  // integers Int64, float Single, double Double, text String.
  Variant(bool Value) noexcept;  // NOLINT: values convert implicitly, as variants do
  Variant(char Value);           // NOLINT: a one-character String
  template <std::integral T>
  Variant(T Value) noexcept : Variant(IntegerTypeOf<T>(), static_cast<Int64>(Value)) {}  // NOLINT
  Variant(float Value) noexcept;             // NOLINT
  Variant(double Value) noexcept;            // NOLINT
  Variant(const String& Value);              // NOLINT
  Variant(String&& Value);                   // NOLINT
  Variant(const char* Value);                // NOLINT
  // A String of Text's bytes, made without an intermediate copy.
  explicit Variant(std::string_view Text);
  // A String over Text's bytes where they lie, for stores of many values
  // (the rows of a data set) that keep the bytes alive and unchanged for as
  // long as the variant, or one moved from it, lives. Copies own their bytes.
  static Variant OverText(std::string_view Text);
  // Texts of up to this many bytes lie inside the variant, whatever made it.
  static constexpr std::uint32_t InlineText = sizeof(Int64);

  // Inline: rows of data sets copy, move and drop variants by the million.
  Variant(const Variant& Other)
      : FType(Other.FType), FOverText(Other.FOverText), FLength(Other.FLength), FValue(Other.FValue) {
    if (HasPayload() || FOverText) CopyPayload();
  }
  Variant(Variant&& Other) noexcept { Steal(Other); }
  Variant& operator=(const Variant& Other);
  Variant& operator=(Variant&& Other) noexcept {
    if (this == &Other) return *this;
    // Take Other out before releasing: it may be an element of this
    // variant's array.
    Variant Taken;
    Taken.Steal(Other);
    Release();
    Steal(Taken);
    return *this;
  }
  ~Variant() { Release(); }

  TVarType Type() const noexcept { return FType; }

  // Conversions by the variant rules: Empty gives False, 0 or ""; Null
  // raises; text is read as a number, a Boolean or a date where asked;
  // floats round to integers; True is -1 as a number.
  bool AsBoolean() const;
  Integer AsInteger() const;
  Int64 AsInt64() const;
  double AsDouble() const;
  String AsString() const;
  TDateTime AsDateTime() const;
  // The bytes of a String or OleStr value, without copying (empty for the
  // other types); valid while the variant holds that value.
  std::string_view TextView() const noexcept {
    return FType == varString || FType == varOleStr ? Text() : std::string_view();
  }

  // Array elements by index between the bounds.
  const Variant& operator[](Integer Index) const;
  Variant& operator[](Integer Index);

  // Numbers by value whatever their types (1 == 1.0), texts by value,
  // Booleans by value, arrays element by element with the same bounds;
  // Empty equals only Empty and Null only Null.
  friend bool operator==(const Variant& A, const Variant& B);

private:
  template <std::integral T>
  static constexpr TVarType IntegerTypeOf() {
    if constexpr (sizeof(T) == 8) return varInt64;
    else if constexpr (std::signed_integral<T>)
      return sizeof(T) == 1 ? varShortInt : sizeof(T) == 2 ? varSmallint : varInteger;
    else
      return sizeof(T) == 1 ? varByte : sizeof(T) == 2 ? varWord : varLongWord;
  }
  Variant(TVarType Type, Int64 Value) noexcept;
  const Variant& Element(Integer Index) const;
  // The value as a whole number; failures name Target.
  Int64 ToInteger(TVarType Target) const;

  friend Variant Null();
  friend Variant VarAsType(const Variant& V, TVarType Type);
  friend Variant VarArrayCreate(Integer Low, Integer High);
  friend Variant VarFromDateTime(TDateTime Value);
  friend Integer VarArrayLowBound(const Variant& V, Integer Dim);
  friend Integer VarArrayHighBound(const Variant& V, Integer Dim);
  friend std::vector<Byte> VarRawBytes(const Variant& V);
  friend size_t VarNumberBytes(const Variant& V, Byte (&Bytes)[8]);

  struct TArrayPayload;

  Variant(TVarType Type, std::string_view Text);
  std::string_view Text() const noexcept { return {FLength <= InlineText ? FValue.Inline : FValue.Chars, FLength}; }
  // Text or an array behind the pointer, owned.
  bool HasPayload() const noexcept {
    return ((FType == varString || FType == varOleStr) && FLength > InlineText && !FOverText) || (FType & varArray);
  }
  // This holds another variant's pointer, or text it does not own: it gets
  // a copy of its own.
  void CopyPayload();
  void FreePayload() noexcept;
  void Release() noexcept {
    if (HasPayload()) FreePayload();
    FType = varEmpty;
    FOverText = false;
    FLength = 0;
    FValue.Int = 0;
  }
  // Takes Other's value; this must hold nothing that needs releasing.
  void Steal(Variant& Other) noexcept {
    FType = std::exchange(Other.FType, varEmpty);
    FOverText = std::exchange(Other.FOverText, false);
    FLength = std::exchange(Other.FLength, 0);
    FValue = std::exchange(Other.FValue, TValue{0});
  }

  // Sixteen bytes: numbers, Booleans, dates, currency and texts of up to
  // eight bytes inline, longer texts and arrays behind one pointer, so that
  // large sets of values stay small and most short texts cost no allocation.
  TVarType FType = varEmpty;
  bool FOverText = false;     // Chars are not the variant's own (OverText)
  std::uint32_t FLength = 0;  // text length in bytes
  // Integers, Booleans (-1 or 0) and Currency (scaled by 10000) are in Int;
  // Single, Double and Date in Float; String and OleStr (FLength bytes, no
  // terminator) in Inline up to InlineText bytes, else in Chars; arrays in
  // Array.
  union TValue {
    Int64 Int;
    double Float;
    char* Chars;
    char Inline[sizeof(Int64)];
    TArrayPayload* Array;
  } FValue{0};
};

Variant Null();
Variant Unassigned();
Variant VarFromDateTime(TDateTime Value);
// V converted to Type (a simple type, not an array) by the conversion
// rules, integer types range-checked: VarAsType(1.5, varCurrency) is a
// Currency value, VarAsType(V, varOleStr) the text as an OleStr.
Variant VarAsType(const Variant& V, TVarType Type);

inline TVarType VarType(const Variant& V) { return V.Type(); }
bool VarIsEmpty(const Variant& V);
bool VarIsNull(const Variant& V);
bool VarIsArray(const Variant& V);
// A String or an OleStr value.
bool VarIsStr(const Variant& V);

// Text of V; Null and Empty give "".
String VarToStr(const Variant& V);
TDateTime VarToDateTime(const Variant& V);

// A one-dimensional array of Empty variants with the given bounds.
Variant VarArrayCreate(Integer Low, Integer High);
// An array with low bound 0 holding Values.
Variant VarArrayOf(std::initializer_list<Variant> Values);
// Bounds of dimension Dim (1 is the only one).
Integer VarArrayLowBound(const Variant& V, Integer Dim);
Integer VarArrayHighBound(const Variant& V, Integer Dim);

// The value's bytes as it lies in memory, little-endian: Smallint, Boolean
// (0 or 0xFFFF) and Word 2 bytes; Integer, Single and LongWord 4; Double,
// Currency, Date and Int64 8; ShortInt and Byte 1; OleStr 2 per character
// (UTF-16); String the bytes of its text; other types none.
std::vector<Byte> VarRawBytes(const Variant& V);
// The bytes VarRawBytes answers for a number type, written to Bytes; answers
// their count, 0 for the other types.
size_t VarNumberBytes(const Variant& V, Byte (&Bytes)[8]);
// Hands Sink(const Byte* Data, size_t Size) the bytes VarRawBytes answers,
// building no vector for numbers and String values.
template <typename TSink>
void VarVisitRawBytes(const Variant& V, TSink&& Sink) {
  Byte Number[8];
  if (const size_t Size = VarNumberBytes(V, Number)) {
    Sink(Number, Size);
  } else if (V.Type() == varOleStr) {
    const std::vector<Byte> Bytes = VarRawBytes(V);
    Sink(Bytes.data(), Bytes.size());
  } else {
    const std::string_view Text = V.TextView();
    Sink(reinterpret_cast<const Byte*>(Text.data()), Text.size());
  }
}
