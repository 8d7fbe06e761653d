/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. NextCodePoint holds all the
 * checks on UTF-8 input, while Utf16ToUtf8 joins the surrogate pairs itself and leaves the
 * encoding to AppendUtf8.
 */
#include "Unicode.h"

namespace {
constexpr char32_t Replacement = 0xFFFD;
}

char32_t NextCodePoint(std::string_view S, size_t& I) {
  auto Byte0 = static_cast<unsigned char>(S[I++]);
  if (Byte0 < 0x80) return Byte0;
  size_t Extra = Byte0 >= 0xF0 && Byte0 < 0xF8 ? 3 : Byte0 >= 0xE0 ? 2 : Byte0 >= 0xC2 ? 1 : 0;
  if (Extra == 0 || Byte0 >= 0xF8) return Replacement;
  // The mask keeps the lead byte's payload: E2 82 AC starts with 2 and ends as U+20AC.
  char32_t C = Byte0 & (0x3F >> Extra);
  for (size_t K = 0; K < Extra; ++K) {
    // The offending byte is not consumed; the next call decodes it afresh.
    if (I >= S.size() || (static_cast<unsigned char>(S[I]) & 0xC0) != 0x80) return Replacement;
    C = (C << 6) | (static_cast<unsigned char>(S[I++]) & 0x3F);
  }
  // Refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes need.
  static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
  if (C < Least[Extra] || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) return Replacement;
  return C;
}

std::u16string Utf8ToUtf16(std::string_view S) {
  std::u16string Out;
  Out.reserve(S.size());
  for (size_t I = 0; I < S.size();) {
    char32_t C = NextCodePoint(S, I);
    if (C < 0x10000) {
      Out += static_cast<char16_t>(C);
    } else {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      C -= 0x10000;
      Out += static_cast<char16_t>(0xD800 + (C >> 10));
      Out += static_cast<char16_t>(0xDC00 + (C & 0x3FF));
    }
  }
  return Out;
}

String Utf16ToUtf8(std::u16string_view S) {
  String Out;
  Out.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    char32_t C = S[I];
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (S[I + 1] - 0xDC00);
      ++I;
    } else if (C >= 0xD800 && C <= 0xDFFF) {
      C = Replacement;
    }
    AppendUtf8(Out, C);
  }
  return Out;
}
