/*
 * Maps Oracle type declarations to TOraDataType values and converts variants to those types. Dates
 * travel as text in the form YYYY-MM-DD HH:MM:SS: OraDateTimeText writes it through
 * OraDateTimeChars and OraDateTimeParts, and TryOraTextToDateTime reads it back. OraConvertValue
 * ties the pieces together for a given TOraTypeInfo, such as OraTypeFromDeclaration returns. There
 * a null or empty variant gives null, and a failed variant conversion surfaces as EOraError.
 */
#include "oda/OraTypes.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "oda/OraError.h"
#include "oda/OraTokenizer.h"

namespace {

bool StartsWith(std::string_view Text, std::string_view Prefix) {
  return Text.substr(0, Prefix.size()) == Prefix;
}

// The numbers in brackets after the type name: "(40)", "(9,0)".
std::vector<Integer> Precision(std::string_view Declared) {
  std::vector<Integer> Numbers;
  size_t Open = Declared.find('(');
  if (Open == std::string_view::npos) return Numbers;
  // -1 means no digit seen yet, so (*,2) gives -1 and 2 and keeps the scale in second place. Other
  // characters are skipped: (40 CHAR) gives 40.
  Integer Current = -1;
  for (size_t I = Open + 1; I < Declared.size() && Declared[I] != ')'; ++I) {
    char C = Declared[I];
    if (C >= '0' && C <= '9') {
      Current = (Current < 0 ? 0 : Current * 10) + (C - '0');
    } else if (C == ',') {
      Numbers.push_back(Current);
      Current = -1;
    }
  }
  if (Current >= 0) Numbers.push_back(Current);
  return Numbers;
}

bool IsFloatType(TVarType Type) { return Type == varSingle || Type == varDouble || Type == varCurrency; }

// Numbers in SQL texts always have a point, whatever the format settings say.
bool TryPointNumber(const String& Text, double& Value) {
  const char* End = Text.data() + Text.size();
  // The whole text must be the number: 12abc and an empty text fail, and OraConvertValue then
  // falls back to the variant's own conversion.
  auto [Stop, Error] = std::from_chars(Text.data(), End, Value);
  return Error == std::errc() && Stop == End;
}

String PointNumberText(double Value) {
  char Buffer[40];
  // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3.
  std::snprintf(Buffer, sizeof Buffer, "%.15g", Value);
  return Buffer;
}

}  // namespace

TOraTypeInfo OraTypeFromDeclaration(std::string_view Declared) {
  String Text = SqlUpperName(Declared);
  while (!Text.empty() && Text.front() == ' ') Text.erase(0, 1);
  std::vector<Integer> Numbers = Precision(Text);
  Integer First = Numbers.empty() ? 0 : Numbers[0];
  if (StartsWith(Text, "VARCHAR") || StartsWith(Text, "NVARCHAR"))
    return {TOraDataType::String, First};
  if (StartsWith(Text, "CHAR") || StartsWith(Text, "NCHAR")) return {TOraDataType::FixedChar, First};
  if (StartsWith(Text, "CLOB") || StartsWith(Text, "NCLOB") || StartsWith(Text, "LONG") ||
      StartsWith(Text, "TEXT"))
    return {TOraDataType::Memo, 0};
  if (StartsWith(Text, "DATE") || StartsWith(Text, "TIMESTAMP")) return {TOraDataType::DateTime, 0};
  if (StartsWith(Text, "REF CURSOR") || StartsWith(Text, "SYS_REFCURSOR"))
    return {TOraDataType::Cursor, 0};
  if (StartsWith(Text, "INTEGER") || StartsWith(Text, "INT") || StartsWith(Text, "SMALLINT"))
    return {TOraDataType::Integer, 0};
  if (StartsWith(Text, "NUMBER")) {
    // Nine digits surely fit 32 bits, as 999999999 is below 2147483647, while ten may not.
    // NUMBER(9,0) is therefore Integer, but NUMBER(10), NUMBER(9,2), plain NUMBER and NUMBER(*,0),
    // whose First is -1, are Float.
    bool Whole = Numbers.size() == 1 || (Numbers.size() == 2 && Numbers[1] == 0);
    if (Whole && First > 0 && First <= 9) return {TOraDataType::Integer, 0};
    return {TOraDataType::Float, 0};
  }
  if (StartsWith(Text, "FLOAT") || StartsWith(Text, "REAL") || StartsWith(Text, "DOUBLE") ||
      StartsWith(Text, "BINARY_DOUBLE"))
    return {TOraDataType::Float, 0};
  return {};
}

TOraDateTimeParts OraDateTimeParts(TDateTime Value) {
  // Round to the second first, so 23:59:59.9996 does not show as :60.
  double Seconds = std::round(Value * SecsPerDay);
  // Going back to days lets the rounding carry into the date: 23:59:59.9996 on day 45000 becomes
  // midnight of day 45001.
  TDateTime Rounded = Seconds / SecsPerDay;
  TOraDateTimeParts Parts;
  Word MSec;
  DecodeDate(Rounded, Parts.Year, Parts.Month, Parts.Day);
  DecodeTime(Rounded, Parts.Hour, Parts.Minute, Parts.Second, MSec);
  return Parts;
}

TOraDateTimeChars OraDateTimeChars(TDateTime Value) {
  const TOraDateTimeParts Parts = OraDateTimeParts(Value);
  TOraDateTimeChars Chars = {"0000-00-00 00:00:00"};
  char* Text = Chars.Text;
  auto Put = [Text](size_t End, unsigned Number) {
    // Digits are written from the right over the zeros of the template, so missing ones stay as
    // padding: month 3 ends before index 7 and leaves 03. Each number must fit its field.
    for (size_t I = End; Number; Number /= 10) Text[--I] = char('0' + Number % 10);
  };
  Put(4, Parts.Year);
  Put(7, Parts.Month);
  Put(10, Parts.Day);
  Put(13, Parts.Hour);
  Put(16, Parts.Minute);
  Put(19, Parts.Second);
  return Chars;
}

String OraDateTimeText(TDateTime Value) { return String(OraDateTimeChars(Value).View()); }

bool TryOraTextToDateTime(std::string_view Text, TDateTime& Value) {
  auto Number = [&](size_t From, size_t Count, Word& Out) {
    if (From + Count > Text.size()) return false;
    Out = 0;
    for (size_t I = From; I < From + Count; ++I) {
      if (Text[I] < '0' || Text[I] > '9') return false;
      Out = Word(Out * 10 + (Text[I] - '0'));
    }
    return true;
  };
  Word Year, Month, Day, Hour = 0, Min = 0, Sec = 0;
  // The length picks the form: 10 characters for a date, 19 with a time. It also guarantees that
  // the fixed positions read below exist.
  if (Text.size() != 10 && Text.size() != 19) return false;
  if (!Number(0, 4, Year) || Text[4] != '-' || !Number(5, 2, Month) || Text[7] != '-' ||
      !Number(8, 2, Day))
    return false;
  if (Text.size() == 19 && (Text[10] != ' ' || !Number(11, 2, Hour) || Text[13] != ':' ||
                            !Number(14, 2, Min) || Text[16] != ':' || !Number(17, 2, Sec)))
    return false;
  TDateTime Date, Time;
  // Digits in the right places are not yet a date: 2024-02-30 is turned down here.
  if (!TryEncodeDate(Year, Month, Day, Date) || !TryEncodeTime(Hour, Min, Sec, 0, Time)) return false;
  // Before day 0, 1899-12-30, a TDateTime counts its time away from zero: 1899-12-29 06:00:00 is
  // -1 - 0.25 = -1.25.
  Value = Date + (Date < 0 ? -Time : Time);
  return true;
}

Variant OraConvertValue(const Variant& Value, TOraTypeInfo Type) {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return Null();
  try {
    switch (Type.DataType) {
      case TOraDataType::String:
      case TOraDataType::FixedChar:
      case TOraDataType::Memo:
        if (Value.Type() == varDate) return OraDateTimeText(Value.AsDateTime());
        if (IsFloatType(Value.Type())) return PointNumberText(Value.AsDouble());
        return Value.AsString();
      case TOraDataType::Integer:
      case TOraDataType::Float: {
        double Number;
        bool Text = VarIsStr(Value) && TryPointNumber(Value.AsString(), Number);
        if (Type.DataType == TOraDataType::Float) return Text ? Number : Value.AsDouble();
        // llround rounds halves away from zero, so the text 2.5 gives 3 and -2.5 gives -3.
        Int64 Whole = Text ? Int64(std::llround(Number)) : Value.AsInt64();
        if (Whole >= INT32_MIN && Whole <= INT32_MAX) return Integer(Whole);
        return Whole;
      }
      case TOraDataType::DateTime: {
        TDateTime Date;
        if (VarIsStr(Value) && TryOraTextToDateTime(Value.TextView(), Date))
          return VarFromDateTime(Date);
        return VarFromDateTime(Value.AsDateTime());
      }
      default:
        return Value;
    }
  } catch (const EVariantError&) {
    throw EOraError("the value \"" + VarToStr(Value) + "\" does not convert to the declared type");
  }
}
