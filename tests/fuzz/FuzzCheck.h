#pragma once
// What a fuzz target states about the readers: a statement that does not
// hold prints what was expected and aborts, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rtl/Types.h"

inline void FuzzCheck(bool Holds, const char* What, const std::string& Detail = std::string()) {
  if (Holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n%s\n", What, Detail.c_str());
  std::abort();
}

// Well-formed UTF-8: the texts the system holds and writes to files.
inline bool IsUtf8(const String& S) {
  size_t I = 0;
  while (I < S.size()) {
    const unsigned char C = static_cast<unsigned char>(S[I]);
    const size_t Length = C < 0x80 ? 1 : (C >> 5) == 0x6 ? 2 : (C >> 4) == 0xE ? 3 : (C >> 3) == 0x1E ? 4 : 0;
    if (Length == 0 || I + Length > S.size()) return false;
    char32_t Code = Length == 1 ? C : C & (0x7F >> Length);
    for (size_t K = 1; K < Length; ++K) {
      const unsigned char Next = static_cast<unsigned char>(S[I + K]);
      if ((Next & 0xC0) != 0x80) return false;
      Code = (Code << 6) | (Next & 0x3F);
    }
    static const char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (Code < Least[Length] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return false;
    I += Length;
  }
  return true;
}
