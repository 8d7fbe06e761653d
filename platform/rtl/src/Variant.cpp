#include "rtl/Variant.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

namespace {

// varArray is a flag combined with an element type, so array types must be tested with this mask
// rather than by equality.
bool IsArrayType(TVarType Type) { return Type & varArray; }
bool IsText(TVarType Type) { return Type == varString || Type == varOleStr; }
bool IsFloat(TVarType Type) { return Type == varSingle || Type == varDouble || Type == varDate; }

// Types whose value is the plain integer FValue.Int (Booleans as -1 or 0).
bool IsInteger(TVarType Type) {
  switch (Type) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return true;
    default: return false;
  }
}

// Currency is kept out of IsInteger because its FValue.Int counts ten-thousandths: 1.5 is stored
// as 15000, and code treating it as a plain integer would be off by that factor.
bool IsNumber(TVarType Type) { return IsInteger(Type) || IsFloat(Type) || Type == varCurrency; }

String TypeName(TVarType Type) {
  // The recursive call passes only the element type, so an array of variants reads as "Array
  // Variant".
  if (IsArrayType(Type)) return "Array " + TypeName(Type & varTypeMask);
  switch (Type) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varBoolean: return "Boolean";
    case varVariant: return "Variant";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varString: return "String";
    default: return "Unknown";
  }
}

// Being noreturn, it can end a value-returning method without a return statement after it.
[[noreturn]] void RaiseCast(TVarType From, TVarType To) {
  throw EVariantTypeCastError("Could not convert variant of type (" + TypeName(From) +
                              ") into type (" + TypeName(To) + ")");
}

[[noreturn]] void RaiseNotArray() { throw EVariantError("Variant is not an array"); }

[[noreturn]] void RaiseBounds() {
  throw EVariantIndexError("Variant or safe array index out of bounds");
}

// Currency units rounded half to even, as the class library rounds.
Int64 RoundCurrency(Int64 Scaled) {
  // Division truncates toward zero and Rest is made positive, so one test serves both signs. The
  // step's direction comes from Scaled because Units may be 0. 25000 stays 2 since 2 is even,
  // 35000 becomes 4, -35000 becomes -4 and -5001 becomes -1.
  Int64 Units = Scaled / 10000, Rest = std::llabs(Scaled % 10000);
  if (Rest > 5000 || (Rest == 5000 && Units % 2 != 0)) Units += Scaled < 0 ? -1 : 1;
  return Units;
}

void AppendLittleEndian(std::vector<Byte>& Bytes, std::uint64_t Value, int Size) {
  // Shifting makes the byte order independent of the host. Higher bytes are dropped, so -2 written
  // with Size 2 gives FE FF.
  for (int K = 0; K < Size; ++K) Bytes.push_back(static_cast<Byte>(Value >> (8 * K)));
}

void CheckArrayDim(const Variant& V, Integer Dim) {
  if (!(V.Type() & varArray)) RaiseNotArray();
  // Arrays here have one dimension, numbered from 1; another Dim counts as a bounds error.
  if (Dim != 1) RaiseBounds();
}

template <typename T>
std::uint64_t BitsOf(T Value) {
  // The integer has to match T's width, because memcpy copies sizeof Bits bytes out of Value.
  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t> Bits;
  std::memcpy(&Bits, &Value, sizeof Bits);
  return Bits;
}

}  // namespace

// Items[K] is the element with index Low + K. The upper bound is not stored but derived from the
// size, so the two cannot disagree.
struct Variant::TArrayPayload {
  Integer Low;
  std::vector<Variant> Items;
};

Variant::Variant(bool Value) noexcept : FType(varBoolean), FValue{Value ? -1 : 0} {}
Variant::Variant(char Value) : Variant(varString, std::string_view(&Value, 1)) {}
Variant::Variant(TVarType Type, Int64 Value) noexcept : FType(Type), FValue{Value} {}
Variant::Variant(float Value) noexcept : FType(varSingle) { FValue.Float = Value; }
Variant::Variant(double Value) noexcept : FType(varDouble) { FValue.Float = Value; }
Variant::Variant(const String& Value) : Variant(varString, std::string_view(Value)) {}
Variant::Variant(String&& Value) : Variant(varString, std::string_view(Value)) {}
Variant::Variant(const char* Value) : Variant(varString, std::string_view(Value ? Value : "")) {}
Variant::Variant(std::string_view Text) : Variant(varString, Text) {}

Variant::Variant(TVarType Type, std::string_view Text) : FType(Type) {
  if (Text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("Variant text too long");
  FLength = static_cast<std::uint32_t>(Text.size());
  char* Chars = FLength <= InlineText ? FValue.Inline : (FValue.Chars = new char[FLength]);
  if (FLength) std::memcpy(Chars, Text.data(), FLength);
}

static_assert(sizeof(Variant) == 16, "variants stay small: large sets of values hold them by the million");

Variant Variant::OverText(std::string_view Text) {
  if (Text.size() <= InlineText || Text.size() > std::numeric_limits<std::uint32_t>::max()) return Variant(Text);
  Variant Result(varString, std::string_view());
  Result.FLength = static_cast<std::uint32_t>(Text.size());
  Result.FValue.Chars = const_cast<char*>(Text.data());  // never written through
  Result.FOverText = true;
  return Result;
}

void Variant::CopyPayload() {
  if (IsArrayType(FType)) {
    FValue.Array = new TArrayPayload(*FValue.Array);
    return;
  }
  const char* Source = FValue.Chars;
  FValue.Chars = new char[FLength];
  FOverText = false;
  std::memcpy(FValue.Chars, Source, FLength);
}

Variant& Variant::operator=(const Variant& Other) {
  // Copy first: Other may be an element of this variant's array.
  if (this != &Other) *this = Variant(Other);
  return *this;
}

void Variant::FreePayload() noexcept {
  if (IsText(FType)) delete[] FValue.Chars;
  else delete FValue.Array;
}

bool Variant::AsBoolean() const {
  if (FType == varEmpty) return false;
  // Currency needs no scaling here, as 0.0001 is stored as 1 and is already nonzero.
  if (IsInteger(FType) || FType == varCurrency) return FValue.Int != 0;
  if (IsFloat(FType)) return FValue.Float != 0;
  bool Value;
  if (IsText(FType) && TryStrToBool(String(Text()), Value)) return Value;
  // Null, arrays and text that does not read as a Boolean end up here.
  RaiseCast(FType, varBoolean);
}

Int64 Variant::AsInt64() const { return ToInteger(varInt64); }

// Shared by the integer conversions; Target serves only to name the wanted type in the cast error.
// The result is any Int64, so callers wanting a narrower type check the range themselves. Empty
// gives 0, while Null and arrays raise.
Int64 Variant::ToInteger(TVarType Target) const {
  if (FType == varEmpty) return 0;
  if (IsInteger(FType)) return FValue.Int;
  if (FType == varCurrency) return RoundCurrency(FValue.Int);
  double Value;
  if (IsFloat(FType)) {
    Value = FValue.Float;
  } else if (IsText(FType)) {
    Int64 Whole;
    // Whole numbers are tried first because a double holds only 53 bits of precision and would
    // change long Int64 values. Text such as "2.5" falls through to the float path and gives 2,
    // while "3.5" gives 4.
    if (TryStrToInt64(String(Text()), Whole)) return Whole;
    if (!TryStrToFloat(String(Text()), Value)) RaiseCast(FType, Target);
  } else {
    RaiseCast(FType, Target);
  }
  // Rounds half to even in the default rounding mode.
  Value = std::nearbyint(Value);
  // The limit lies just below 2^63, about 9.223e18, so the cast below cannot overflow. Writing the
  // test as a negated "less than" also rejects NaN, for which every such comparison is false.
  if (!(std::fabs(Value) < 9.2e18)) RaiseCast(FType, Target);
  return static_cast<Int64>(Value);
}

Integer Variant::AsInteger() const {
  Int64 Value = ToInteger(varInteger);
  if (Value < std::numeric_limits<Integer>::min() || Value > std::numeric_limits<Integer>::max())
    RaiseCast(FType, varInteger);
  return static_cast<Integer>(Value);
}

double Variant::AsDouble() const {
  if (FType == varEmpty) return 0;
  if (IsInteger(FType)) return static_cast<double>(FValue.Int);
  if (FType == varCurrency) return static_cast<double>(FValue.Int) / 10000;
  if (IsFloat(FType)) return FValue.Float;
  double Value;
  if (IsText(FType) && TryStrToFloat(String(Text()), Value)) return Value;
  RaiseCast(FType, varDouble);
}

String Variant::AsString() const {
  switch (FType) {
    case varEmpty: return String();
    case varBoolean: return BoolToStr(FValue.Int != 0, true);
    case varCurrency: return FloatToStr(AsDouble());
    // Seven significant digits suit a Single; more would show the noise of widening, such as
    // 0.100000001 for 0.1.
    case varSingle: return FloatToStrF(FValue.Float, ffGeneral, 7, 0);
    case varDouble: return FloatToStr(FValue.Float);
    case varDate: return DateTimeToStr(FValue.Float);
    default: break;
  }
  if (IsText(FType)) return String(Text());
  if (IsInteger(FType)) return IntToStr(FValue.Int);
  RaiseCast(FType, varString);
}

TDateTime Variant::AsDateTime() const {
  if (FType == varDate) return FValue.Float;
  if (IsText(FType)) {
    TDateTime Value;
    if (!TryStrToDateTime(String(Text()), Value)) RaiseCast(FType, varDate);
    return Value;
  }
  // Numbers are taken directly as the date's numeric value, and Empty gives 0.
  if (FType == varEmpty || IsNumber(FType)) return AsDouble();
  RaiseCast(FType, varDate);
}

const Variant& Variant::Element(Integer Index) const {
  if (!IsArrayType(FType)) RaiseNotArray();
  // Subtracting in 64 bits keeps distant bounds from overflowing: Index 2000000000 with Low
  // -2000000000 gives 4000000000, which the range check then handles. With Low 1, index 3 is
  // offset 2.
  Int64 Offset = static_cast<Int64>(Index) - FValue.Array->Low;
  const std::vector<Variant>& Items = FValue.Array->Items;
  if (Offset < 0 || Offset >= static_cast<Int64>(Items.size())) RaiseBounds();
  return Items[static_cast<size_t>(Offset)];
}

const Variant& Variant::operator[](Integer Index) const { return Element(Index); }
// The cast removes only the const that Element added, as this object is not const here. The
// reference lasts until the variant is assigned or destroyed.
Variant& Variant::operator[](Integer Index) { return const_cast<Variant&>(Element(Index)); }

bool operator==(const Variant& A, const Variant& B) {
  // Arrays are equal when their low bounds match and their items are pairwise equal, which calls
  // this operator again for each pair. An array never equals a non-array.
  if (IsArrayType(A.FType) || IsArrayType(B.FType))
    return IsArrayType(A.FType) && IsArrayType(B.FType) && A.FValue.Array->Low == B.FValue.Array->Low &&
           A.FValue.Array->Items == B.FValue.Array->Items;
  // Empty equals only Empty and Null only Null. Settling this first keeps Null away from the
  // conversions below, which would raise.
  if (A.FType == varEmpty || A.FType == varNull || B.FType == varEmpty || B.FType == varNull)
    return A.FType == B.FType;
  if (IsText(A.FType) && IsText(B.FType)) return A.Text() == B.Text();
  if (IsText(A.FType) || IsText(B.FType)) {
    // Text against a number or a Boolean compares when the text reads as one.
    const Variant& Text = IsText(A.FType) ? A : B;
    const Variant& Other = IsText(A.FType) ? B : A;
    if (Other.FType == varBoolean) {
      bool Value;
      // Text that cannot be read as a Boolean makes the comparison false instead of raising a cast
      // error.
      return TryStrToBool(String(Text.Text()), Value) && Value == (Other.FValue.Int != 0);
    }
    double Value;
    return IsNumber(Other.FType) && TryStrToFloat(String(Text.Text()), Value) && Value == Other.AsDouble();
  }
  // Integers are compared as Int64, since as doubles 9007199254740992 and 9007199254740993 would
  // look equal.
  if (IsInteger(A.FType) && IsInteger(B.FType)) return A.FValue.Int == B.FValue.Int;
  if (IsNumber(A.FType) && IsNumber(B.FType)) return A.AsDouble() == B.AsDouble();
  return false;
}

Variant Null() {
  Variant Result;
  Result.FType = varNull;
  return Result;
}

Variant Unassigned() { return Variant(); }

Variant VarFromDateTime(TDateTime Value) {
  Variant Result(Value);
  // Changing the tag is enough, because doubles and dates share FValue.Float.
  Result.FType = varDate;
  return Result;
}

Variant VarAsType(const Variant& V, TVarType Type) {
  // Converts with ToInteger and then checks the target's limits, so 255.4 becomes Byte 255 while
  // 256 or -1 raises a cast error instead of wrapping.
  auto Ranged = [&](Int64 Low, Int64 High) {
    Int64 Value = V.ToInteger(Type);
    if (Value < Low || Value > High) RaiseCast(V.FType, Type);
    return Variant(Type, Value);
  };
  switch (Type) {
    case varEmpty: return Variant();
    case varNull: return Null();
    case varVariant: return V;
    case varSmallint: return Ranged(INT16_MIN, INT16_MAX);
    case varInteger: return Ranged(INT32_MIN, INT32_MAX);
    case varShortInt: return Ranged(INT8_MIN, INT8_MAX);
    case varByte: return Ranged(0, UINT8_MAX);
    case varWord: return Ranged(0, UINT16_MAX);
    case varLongWord: return Ranged(0, UINT32_MAX);
    case varInt64: return Variant(varInt64, V.AsInt64());
    case varBoolean: return Variant(V.AsBoolean());
    case varSingle: return Variant(static_cast<float>(V.AsDouble()));
    case varDouble: return Variant(V.AsDouble());
    case varDate: return VarFromDateTime(V.AsDateTime());
    case varString: return Variant(V.AsString());
    case varOleStr: {
      Variant Result(V.AsString());
      Result.FType = varOleStr;
      return Result;
    }
    case varCurrency: {
      if (V.FType == varCurrency) return V;
      // Integers below 922337203685477 in magnitude are scaled exactly in integer arithmetic.
      // Larger ones would overflow when multiplied, so they go on to the double path, where the
      // limit check rejects them.
      if (IsInteger(V.FType) && std::llabs(V.FValue.Int) < INT64_MAX / 10000)
        return Variant(varCurrency, V.FValue.Int * 10000);
      // Keeps four decimals: 1.23456 scales to 12345.6 and is stored as 12346, that is 1.2346.
      double Scaled = std::nearbyint(V.AsDouble() * 10000);
      if (!(std::fabs(Scaled) < 9.2e18)) RaiseCast(V.FType, Type);
      return Variant(varCurrency, static_cast<Int64>(Scaled));
    }
    default: RaiseCast(V.FType, Type);
  }
}

bool VarIsEmpty(const Variant& V) { return V.Type() == varEmpty; }
bool VarIsNull(const Variant& V) { return V.Type() == varNull; }
bool VarIsArray(const Variant& V) { return IsArrayType(V.Type()); }
bool VarIsStr(const Variant& V) { return IsText(V.Type()); }

// Null gives empty text here, whereas AsString raises for it.
String VarToStr(const Variant& V) { return VarIsNull(V) ? String() : V.AsString(); }
TDateTime VarToDateTime(const Variant& V) { return V.AsDateTime(); }

Variant VarArrayCreate(Integer Low, Integer High) {
  // Counted in 64 bits so that wide bounds cannot overflow. High may be Low - 1, which gives an
  // empty array; anything lower raises.
  Int64 Count = static_cast<Int64>(High) - Low + 1;
  if (Count < 0) throw EVariantError("Error creating variant or safe array");
  Variant Result;
  Result.FValue.Array = new Variant::TArrayPayload{Low, std::vector<Variant>(static_cast<size_t>(Count))};
  // The tag is set after the allocation, so if that throws, Result is not yet marked as owning an
  // array.
  Result.FType = varArray | varVariant;
  return Result;
}

Variant VarArrayOf(std::initializer_list<Variant> Values) {
  // An empty list asks for bounds 0 to -1, which VarArrayCreate accepts as an array without items.
  Variant Result = VarArrayCreate(0, static_cast<Integer>(Values.size()) - 1);
  Integer Index = 0;
  for (const Variant& Value : Values) Result[Index++] = Value;
  return Result;
}

Integer VarArrayLowBound(const Variant& V, Integer Dim) {
  CheckArrayDim(V, Dim);
  return V.FValue.Array->Low;
}

Integer VarArrayHighBound(const Variant& V, Integer Dim) {
  CheckArrayDim(V, Dim);
  // An empty array reports Low - 1, so a loop from the low to the high bound runs zero times.
  return V.FValue.Array->Low + static_cast<Integer>(V.FValue.Array->Items.size()) - 1;
}

size_t VarNumberBytes(const Variant& V, Byte (&Bytes)[8]) {
  std::uint64_t Value = static_cast<std::uint64_t>(V.FValue.Int);
  size_t Size = 0;
  switch (V.FType) {
    case varShortInt:
    case varByte: Size = 1; break;
    case varSmallint:
    case varBoolean:
    case varWord: Size = 2; break;
    case varInteger:
    case varLongWord: Size = 4; break;
    case varCurrency:
    case varInt64: Size = 8; break;
    case varSingle: Value = BitsOf(static_cast<float>(V.FValue.Float)); Size = 4; break;
    case varDouble:
    case varDate: Value = BitsOf(V.FValue.Float); Size = 8; break;
    default: break;
  }
  for (size_t K = 0; K < Size; ++K) Bytes[K] = static_cast<Byte>(Value >> (8 * K));
  return Size;
}

std::vector<Byte> VarRawBytes(const Variant& V) {
  Byte Number[8];
  if (const size_t Size = VarNumberBytes(V, Number)) return {Number, Number + Size};
  std::vector<Byte> Bytes;
  switch (V.FType) {
    case varString: Bytes.assign(V.Text().begin(), V.Text().end()); break;
    case varOleStr: {
      // Two bytes per character: the leading UTF-16 units of the text.
      std::u32string Chars = Utf8ToCodePoints(String(V.Text()));
      for (char32_t C : Chars) {
        if (C > 0xFFFF) {
          AppendLittleEndian(Bytes, 0xD800 + ((C - 0x10000) >> 10), 2);
          AppendLittleEndian(Bytes, 0xDC00 + ((C - 0x10000) & 0x3FF), 2);
        } else {
          AppendLittleEndian(Bytes, C, 2);
        }
      }
      Bytes.resize(2 * Chars.size());
      break;
    }
    default: break;
  }
  return Bytes;
}
