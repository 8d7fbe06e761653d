#pragma once
// Texts as the library's callers pass them: NUL-terminated, nil for empty.
#include "rtl/Types.h"

inline String TextOf(const char* S) { return S ? String(S) : String(); }
