#pragma once
// UTF-8 and UTF-16 for the file layers. Bytes that are not UTF-8 and lone
// surrogates become U+FFFD.
#include <string>
#include <string_view>

#include "rtl/Strings.h"  // AppendUtf8
#include "rtl/Types.h"

inline constexpr char32_t ReplacementChar = 0xFFFD;

// The code point at S[I], moving I past it. Inline: text is measured a
// character at a time.
inline char32_t NextCodePoint(std::string_view S, size_t& I) {
  auto Byte0 = static_cast<unsigned char>(S[I++]);
  if (Byte0 < 0x80) return Byte0;
  size_t Extra = Byte0 >= 0xF0 && Byte0 < 0xF8 ? 3 : Byte0 >= 0xE0 ? 2 : Byte0 >= 0xC2 ? 1 : 0;
  if (Extra == 0 || Byte0 >= 0xF8) return ReplacementChar;
  char32_t C = Byte0 & (0x3F >> Extra);
  for (size_t K = 0; K < Extra; ++K) {
    if (I >= S.size() || (static_cast<unsigned char>(S[I]) & 0xC0) != 0x80) return ReplacementChar;
    C = (C << 6) | (static_cast<unsigned char>(S[I++]) & 0x3F);
  }
  static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
  if (C < Least[Extra] || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) return ReplacementChar;
  return C;
}
std::u16string Utf8ToUtf16(std::string_view S);
String Utf16ToUtf8(std::u16string_view S);
