#pragma once
// UTF-8 and UTF-16 for the file layers. Bytes that are not UTF-8 and lone
// surrogates become U+FFFD.
#include <string>
#include <string_view>

#include "rtl/Strings.h"  // AppendUtf8
#include "rtl/Types.h"

// The code point at S[I], moving I past it.
char32_t NextCodePoint(std::string_view S, size_t& I);
std::u16string Utf8ToUtf16(std::string_view S);
String Utf16ToUtf8(std::u16string_view S);
