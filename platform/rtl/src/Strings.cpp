#include "rtl/Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"

namespace {

bool IsContinuation(unsigned char C) { return (C & 0xC0) == 0x80; }

// Texts of one size. Names mostly come back as they were written: equal
// bytes settle a comparison at once.
bool SameBytes(const String& S1, const String& S2) {
  return std::char_traits<char>::compare(S1.data(), S2.data(), S1.size()) == 0;
}

// Bytes of the character starting at S[I]: a well-formed UTF-8 sequence, or
// a single byte for anything else, so that every byte belongs to exactly one
// character. 0xC0 and 0xC1 lead only overlong forms of ASCII characters.
size_t CharSize(std::string_view S, size_t I) {
  unsigned char Lead = static_cast<unsigned char>(S[I]);
  size_t Size = Lead < 0x80 ? 1 : (Lead >> 5) == 0x6 ? (Lead >= 0xC2 ? 2 : 1) : (Lead >> 4) == 0xE ? 3 : (Lead >> 3) == 0x1E ? 4 : 1;
  if (I + Size > S.size()) return 1;
  for (size_t K = 1; K < Size; ++K)
    if (!IsContinuation(static_cast<unsigned char>(S[I + K]))) return 1;
  return Size;
}

char32_t DecodeChar(std::string_view S, size_t I, size_t Size) {
  unsigned char Lead = static_cast<unsigned char>(S[I]);
  // A lone byte of 0x80 or more is not a character of its own and decodes to U+FFFD, the
  // replacement character.
  if (Size == 1) return Lead < 0x80 ? Lead : 0xFFFD;
  // The shift leaves the payload bits of the lead byte, 0x1F for two bytes and 0x0F for three: D0
  // 90 gives 0x10, then (0x10 << 6) | 0x10 = U+0410.
  char32_t C = Lead & (0x7F >> Size);
  for (size_t K = 1; K < Size; ++K) C = (C << 6) | (static_cast<unsigned char>(S[I + K]) & 0x3F);
  return C;
}

// Byte offset reached by stepping Count characters from byte From.
size_t Advance(std::string_view S, size_t From, Integer Count) {
  while (Count-- > 0 && From < S.size()) From += CharSize(S, From);
  // Steps beyond the end stop at S.size(), and a count of zero or less stays at From, so callers
  // need no range check of their own.
  return From;
}

// Bytes must lie on a character boundary and not exceed the size of S.
Integer CharsBefore(std::string_view S, size_t Bytes) {
  Integer Chars = 0;
  for (size_t I = 0; I < Bytes; I += CharSize(S, I)) ++Chars;
  return Chars;
}

int Sign(int Value) { return (Value > 0) - (Value < 0); }

// Control characters count as blanks too. Without the cast, bytes from 0x80 up would be negative
// where char is signed and would be trimmed as blanks.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= 32; }

char LatinUpper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 32) : C; }
char LatinLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + 32) : C; }

// Cyrillic upper and lower case letters differ by a fixed offset within
// each block; every one of them is two bytes in UTF-8, so case mapping
// keeps byte offsets.
char32_t CyrillicUpper(char32_t C) {
  if (C >= 0x430 && C <= 0x44F) return C - 0x20;
  // The second block is 0x50 away, not 0x20: U+0451 becomes U+0401. The pair U+0490 and U+0491
  // lies outside both blocks and is handled by itself.
  if (C >= 0x450 && C <= 0x45F) return C - 0x50;
  if (C == 0x491) return 0x490;
  return C;
}

char32_t CyrillicLower(char32_t C) {
  if (C >= 0x410 && C <= 0x42F) return C + 0x20;
  if (C >= 0x400 && C <= 0x40F) return C + 0x50;
  if (C == 0x490) return 0x491;
  return C;
}

template <typename TLatin, typename TCyrillic>
String MapCase(const String& S, TLatin Latin, TCyrillic Cyrillic) {
  String Result;
  Result.reserve(S.size());
  for (size_t I = 0; I < S.size();) {
    size_t Size = CharSize(S, I);
    if (Size == 1) {
      // Malformed bytes come through here as well and stay unchanged, since Latin maps ASCII
      // letters only.
      Result += Latin(S[I]);
    } else if (Size == 2) {
      // Two-byte characters that are not Cyrillic pass through the mapping unchanged; longer ones
      // are copied below without decoding.
      AppendUtf8(Result, Cyrillic(DecodeChar(S, I, Size)));
    } else {
      Result.append(S, I, Size);
    }
    I += Size;
  }
  return Result;
}

// Working byte by byte does not harm UTF-8, because the bytes of multi-byte characters are all
// above the ASCII letters.
String AsciiMap(const String& S, char (*Map)(char)) {
  String Result(S);
  std::transform(Result.begin(), Result.end(), Result.begin(), Map);
  return Result;
}

// Bytes compare as unsigned, which for UTF-8 is code point order.
int CompareBytes(std::string_view A, std::string_view B) { return Sign(A.compare(B)); }

// Last never drops below First, so a string of blanks alone gives an empty result.
String TrimBlanks(const String& S, bool Left, bool Right) {
  size_t First = 0, Last = S.size();
  if (Left)
    while (First < Last && IsBlank(S[First])) ++First;
  if (Right)
    while (Last > First && IsBlank(S[Last - 1])) --Last;
  return S.substr(First, Last - First);
}

// Decimal or "$"/"0x" hexadecimal with an optional sign and surrounding
// blanks. Hexadecimal takes the whole unsigned range of the type (wrapping
// into negatives, "$FFFFFFFF" is -1 for Integer); decimal must fit.
template <typename T>
bool ParseInteger(const String& Text, T& Value) {
  using TUnsigned = std::make_unsigned_t<T>;
  String S = Trim(Text);
  std::string_view V(S);
  bool Negative = false;
  // The sign comes before the base prefix, so "-$10" is -16.
  if (!V.empty() && (V[0] == '-' || V[0] == '+')) {
    Negative = V[0] == '-';
    V.remove_prefix(1);
  }
  int Base = 10;
  if (!V.empty() && V[0] == '$') {
    Base = 16;
    V.remove_prefix(1);
  } else if (V.size() > 1 && V[0] == '0' && (V[1] == 'x' || V[1] == 'X')) {
    Base = 16;
    V.remove_prefix(2);
  }
  TUnsigned Magnitude = 0;
  auto [End, Error] = std::from_chars(V.data(), V.data() + V.size(), Magnitude, Base);
  // The whole text must be used up, which refuses "12a", an empty string and a bare "$". A sign
  // was already taken off above, so a second one as in "--5" is refused.
  if (V.empty() || Error != std::errc() || End != V.data() + V.size() || V[0] == '-' ||
      V[0] == '+')
    return false;
  if (Base == 10) {
    // Negative numbers reach one further than positive ones: for Integer the limits are 2147483647
    // and, with a minus, 2147483648.
    TUnsigned Limit = static_cast<TUnsigned>(std::numeric_limits<T>::max()) + (Negative ? 1 : 0);
    if (Magnitude > Limit) return false;
  }
  // Negating in unsigned arithmetic avoids signed overflow for the lowest value. Value is assigned
  // only on success, so a failed parse leaves it as it was.
  Value = static_cast<T>(Negative ? TUnsigned(0) - Magnitude : Magnitude);
  return true;
}

[[noreturn]] void RaiseInvalidInteger(const String& S) {
  throw EConvertError("'" + S + "' is not a valid integer value");
}

}  // namespace

Integer Length(std::string_view S) { return CharsBefore(S, S.size()); }

// An Index below 1 counts as 1, and a range beyond the end is cut: characters 2 to 11 of "abc" are
// "bc".
String Copy(const String& S, Integer Index, Integer Count) {
  if (Count <= 0) return String();
  size_t First = Advance(S, 0, std::max(Index, 1) - 1);
  size_t Last = Advance(S, First, Count);
  return S.substr(First, Last - First);
}

// The search runs on bytes and the hit is then counted in characters: a match at byte 4 behind two
// two-byte letters is position 3. Zero means not found, also for an empty Sub.
Integer Pos(const String& Sub, const String& S) {
  if (Sub.empty()) return 0;
  size_t Found = S.find(Sub);
  return Found == String::npos ? 0 : CharsBefore(S, Found) + 1;
}

// Unlike Copy, an Index below 1 does nothing here.
void Delete(String& S, Integer Index, Integer Count) {
  if (Index < 1 || Count <= 0) return;
  size_t First = Advance(S, 0, Index - 1);
  S.erase(First, Advance(S, First, Count) - First);
}

// An Index below 1 inserts at the front, one beyond the end appends.
void Insert(const String& Source, String& S, Integer Index) {
  S.insert(Advance(S, 0, std::max(Index, 1) - 1), Source);
}

// Compares decoded characters, so a multi-byte delimiter matches as a whole and not by one of its
// bytes. The result is 0 when none occurs.
Integer LastDelimiter(const String& Delimiters, const String& S) {
  std::u32string Set = Utf8ToCodePoints(Delimiters);
  Integer Position = 0, Last = 0;
  for (size_t I = 0; I < S.size();) {
    size_t Size = CharSize(S, I);
    ++Position;
    if (Set.find(DecodeChar(S, I, Size)) != std::u32string::npos) Last = Position;
    I += Size;
  }
  return Last;
}

String Trim(const String& S) { return TrimBlanks(S, true, true); }
String TrimLeft(const String& S) { return TrimBlanks(S, true, false); }
String TrimRight(const String& S) { return TrimBlanks(S, false, true); }

String UpperCase(const String& S) { return AsciiMap(S, LatinUpper); }
String LowerCase(const String& S) { return AsciiMap(S, LatinLower); }
Integer CompareStr(const String& S1, const String& S2) { return CompareBytes(S1, S2); }
Integer CompareText(const String& S1, const String& S2) {
  return CompareBytes(UpperCase(S1), UpperCase(S2));
}
bool rtl_detail::SameTextOfOneSize(const String& S1, const String& S2) {
  if (SameBytes(S1, S2)) return true;
  return std::equal(S1.begin(), S1.end(), S2.begin(), [](char A, char B) { return LatinUpper(A) == LatinUpper(B); });
}

String AnsiUpperCase(const String& S) { return MapCase(S, LatinUpper, CyrillicUpper); }
String AnsiLowerCase(const String& S) { return MapCase(S, LatinLower, CyrillicLower); }
Integer AnsiCompareStr(const String& S1, const String& S2) { return CompareBytes(S1, S2); }
Integer AnsiCompareText(const String& S1, const String& S2) {
  return CompareBytes(AnsiUpperCase(S1), AnsiUpperCase(S2));
}
// In place, with no upper-cased copies: texts that are the same split into
// characters at the same offsets.
bool rtl_detail::AnsiSameTextOfOneSize(const String& S1, const String& S2) {
  if (SameBytes(S1, S2)) return true;
  for (size_t I = 0; I < S1.size();) {
    const size_t Size = CharSize(S1, I);
    if (CharSize(S2, I) != Size) return false;
    if (Size == 1) {
      if (LatinUpper(S1[I]) != LatinUpper(S2[I])) return false;
    } else if (Size == 2) {
      if (CyrillicUpper(DecodeChar(S1, I, Size)) != CyrillicUpper(DecodeChar(S2, I, Size))) return false;
    } else if (S1.compare(I, Size, S2, I, Size) != 0) {
      return false;
    }
    I += Size;
  }
  return true;
}
bool AnsiSameStr(const String& S1, const String& S2) { return S1 == S2; }

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern,
                     unsigned Flags) {
  // An empty pattern would match everywhere without moving on, and the loop would not end under
  // rfReplaceAll.
  if (OldPattern.empty()) return S;
  // Case mapping keeps byte offsets, so matches found in the upper-cased
  // copies are at the same offsets in the original.
  bool IgnoreCase = Flags & rfIgnoreCase;
  String Haystack = IgnoreCase ? AnsiUpperCase(S) : S;
  String Needle = IgnoreCase ? AnsiUpperCase(OldPattern) : OldPattern;
  String Result;
  size_t From = 0;
  for (size_t Found; (Found = Haystack.find(Needle, From)) != String::npos;) {
    // Copied from S and not from Haystack, so text between matches keeps its own case.
    Result.append(S, From, Found - From);
    Result += NewPattern;
    // The search goes on behind the match in the source, so inserted text is never searched again
    // and replacing "a" with "aa" ends.
    From = Found + Needle.size();
    if (!(Flags & rfReplaceAll)) break;
  }
  Result.append(S, From, String::npos);
  return Result;
}

String QuotedStr(const String& S) { return "'" + StringReplace(S, "'", "''", rfReplaceAll) + "'"; }

String StringOfChar(char C, Integer Count) { return String(std::max(Count, 0), C); }

String IntToStr(Int64 Value) { return std::to_string(Value); }

// Digits is a minimum, never a cut. Negative values show all 64 bits, so -1 gives sixteen F digits
// whatever Digits says.
String IntToHex(Int64 Value, Integer Digits) {
  char Buffer[17];
  auto End = std::to_chars(Buffer, Buffer + sizeof Buffer, static_cast<std::uint64_t>(Value), 16).ptr;
  String Hex = UpperCase(String(Buffer, End));
  return Hex.size() < static_cast<size_t>(std::max(Digits, 0)) ? String(Digits - Hex.size(), '0') + Hex
                                                               : Hex;
}

Integer StrToInt(const String& S) {
  Integer Value;
  if (!TryStrToInt(S, Value)) RaiseInvalidInteger(S);
  return Value;
}

Int64 StrToInt64(const String& S) {
  Int64 Value;
  if (!TryStrToInt64(S, Value)) RaiseInvalidInteger(S);
  return Value;
}

// Text that is malformed or out of range gives Default; nothing is raised.
Integer StrToIntDef(const String& S, Integer Default) {
  Integer Value;
  return TryStrToInt(S, Value) ? Value : Default;
}

Int64 StrToInt64Def(const String& S, Int64 Default) {
  Int64 Value;
  return TryStrToInt64(S, Value) ? Value : Default;
}

bool TryStrToInt(const String& S, Integer& Value) { return ParseInteger(S, Value); }
bool TryStrToInt64(const String& S, Int64& Value) { return ParseInteger(S, Value); }

double StrToFloat(const String& S) {
  double Value;
  if (!TryStrToFloat(S, Value)) throw EConvertError("'" + S + "' is not a valid floating point value");
  return Value;
}

// Accepted characters are copied to Plain with '.' for the separator, because from_chars knows no
// other: with ',' set, "1,5" becomes "1.5". Checking the form first also refuses "inf" and "nan",
// which from_chars would take.
bool TryStrToFloat(const String& S, double& Value) {
  // [sign] digits [separator digits] [E [sign] digits], at least one digit
  // in the mantissa; only the current decimal separator is accepted.
  String Text = Trim(S), Plain;
  size_t I = 0;
  // Appends a run of digits to Plain and answers how many there were, so callers can tell an empty
  // run.
  auto Digits = [&] {
    size_t Start = I;
    while (I < Text.size() && Text[I] >= '0' && Text[I] <= '9') Plain += Text[I++];
    return I - Start;
  };
  if (I < Text.size() && (Text[I] == '-' || Text[I] == '+')) Plain += Text[I++];
  size_t Mantissa = Digits();
  if (I < Text.size() && Text[I] == FormatSettings.DecimalSeparator) {
    ++I;
    Plain += '.';
    Mantissa += Digits();
  }
  // Digits on either side of the separator are enough, so "5." and ".5" pass when '.' is set,
  // while a separator alone does not.
  if (Mantissa == 0) return false;
  if (I < Text.size() && (Text[I] == 'E' || Text[I] == 'e')) {
    Plain += Text[I++];
    if (I < Text.size() && (Text[I] == '-' || Text[I] == '+')) Plain += Text[I++];
    if (Digits() == 0) return false;
  }
  if (I != Text.size()) return false;
  // from_chars refuses a leading '+' but takes a '-'. Plain holds at least one digit here, so its
  // first character exists.
  const char* First = Plain.data() + (Plain[0] == '+' ? 1 : 0);
  auto [End, Error] = std::from_chars(First, Plain.data() + Plain.size(), Value);
  // A number too large for double, such as 1E999, is reported as an error by from_chars and gives
  // false.
  return Error == std::errc() && End == Plain.data() + Plain.size();
}

String FloatToStr(double Value) {
  // Whole numbers of up to 15 digits, ids read from number columns above
  // all, look the same in the general format: no rounding is needed.
  if (Value != 0 && std::fabs(Value) < 1e15 && std::trunc(Value) == Value) return IntToStr(static_cast<Int64>(Value));
  return FloatToStrF(Value, ffGeneral, 15, 0);
}

bool StrToBool(const String& S) {
  bool Value;
  if (!TryStrToBool(S, Value)) throw EConvertError("'" + S + "' is not a valid boolean value");
  return Value;
}

// A number is tried first and is true unless zero, so both "-1" and "1" are true; otherwise only
// the two words count, in any case.
bool TryStrToBool(const String& S, bool& Value) {
  double Number;
  if (TryStrToFloat(S, Number)) {
    Value = Number != 0;
    return true;
  }
  if (SameText(S, "True") || SameText(S, "False")) {
    Value = SameText(S, "True");
    return true;
  }
  return false;
}

String BoolToStr(bool Value, bool UseBoolStrs) {
  if (UseBoolStrs) return Value ? "True" : "False";
  return Value ? "-1" : "0";
}

// Each malformed byte becomes a U+FFFD of its own, so converting back does not restore such input.
std::u32string Utf8ToCodePoints(const String& S) {
  std::u32string Result;
  for (size_t I = 0; I < S.size();) {
    size_t Size = CharSize(S, I);
    Result += DecodeChar(S, I, Size);
    I += Size;
  }
  return Result;
}

// The code point's range picks the length, and each byte after the first carries six bits: U+0410
// falls in the two-byte range and gives D0 90.
void AppendUtf8(String& Out, char32_t C) {
  if (C < 0x80) {
    Out += static_cast<char>(C);
  } else if (C < 0x800) {
    Out += static_cast<char>(0xC0 | (C >> 6));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Out += static_cast<char>(0xE0 | (C >> 12));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (C >> 18));
    Out += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (C & 0x3F));
  }
}

String CodePointsToUtf8(const std::u32string& S) {
  String Result;
  for (char32_t C : S) AppendUtf8(Result, C);
  return Result;
}
