#pragma once
// Text routines. Strings hold UTF-8; positions and lengths count characters
// (code points) from 1, as the class library's single-byte strings did.
// A blank is a character with code <= 32.
#include "rtl/Types.h"

// The line break of message texts.
inline constexpr const char* CRLF = "\r\n";

// Characters (code points) of S.
Integer Length(std::string_view S);
// Count characters from the 1-based character Index; out-of-range parts are cut.
String Copy(const String& S, Integer Index, Integer Count);
// 1-based character position of Sub in S, 0 when absent.
Integer Pos(const String& Sub, const String& S);
void Delete(String& S, Integer Index, Integer Count);
void Insert(const String& Source, String& S, Integer Index);
// 1-based character position of the last character of S that is in Delimiters, 0 when none.
Integer LastDelimiter(const String& Delimiters, const String& S);

String Trim(const String& S);
String TrimLeft(const String& S);
String TrimRight(const String& S);

namespace rtl_detail {
bool SameTextOfOneSize(const String& S1, const String& S2);
bool AnsiSameTextOfOneSize(const String& S1, const String& S2);
}  // namespace rtl_detail

// Both case mappings keep the byte length of every character: texts of
// different lengths are never the same, which name lookups see at once.

// Latin letters only.
String UpperCase(const String& S);
String LowerCase(const String& S);
Integer CompareStr(const String& S1, const String& S2);
Integer CompareText(const String& S1, const String& S2);
inline bool SameText(const String& S1, const String& S2) {
  return S1.size() == S2.size() && rtl_detail::SameTextOfOneSize(S1, S2);
}

// Locale-aware: Latin and Cyrillic letters (with Ё/ё).
String AnsiUpperCase(const String& S);
String AnsiLowerCase(const String& S);
Integer AnsiCompareStr(const String& S1, const String& S2);
Integer AnsiCompareText(const String& S1, const String& S2);
inline bool AnsiSameText(const String& S1, const String& S2) {
  return S1.size() == S2.size() && rtl_detail::AnsiSameTextOfOneSize(S1, S2);
}
bool AnsiSameStr(const String& S1, const String& S2);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern,
                     unsigned Flags);
String QuotedStr(const String& S);
String StringOfChar(char C, Integer Count);

String IntToStr(Int64 Value);
String IntToHex(Int64 Value, Integer Digits);
// Decimal or "$"/"0x" hexadecimal, optional sign and surrounding blanks; raise EConvertError.
Integer StrToInt(const String& S);
Int64 StrToInt64(const String& S);
Integer StrToIntDef(const String& S, Integer Default);
Int64 StrToInt64Def(const String& S, Int64 Default);
bool TryStrToInt(const String& S, Integer& Value);
bool TryStrToInt64(const String& S, Int64& Value);

// Floats use the process-wide decimal separator (FormatSettings.h).
double StrToFloat(const String& S);
bool TryStrToFloat(const String& S, double& Value);
// General format: 1.5 -> "1.5", 12 -> "12", up to 15 significant digits.
String FloatToStr(double Value);

// A number is False when 0 and True otherwise; "True"/"False" in any case;
// anything else raises EConvertError.
bool StrToBool(const String& S);
bool TryStrToBool(const String& S, bool& Value);
String BoolToStr(bool Value, bool UseBoolStrs = false);

// UTF-8 helpers.
std::u32string Utf8ToCodePoints(const String& S);
String CodePointsToUtf8(const std::u32string& S);
// Appends the UTF-8 bytes of the code point C.
void AppendUtf8(String& Out, char32_t C);
