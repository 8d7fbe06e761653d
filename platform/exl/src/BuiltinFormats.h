#pragma once
// The number formats both file formats know by number alone.
#include "rtl/Types.h"

// The first number a file may give a format of its own.
inline constexpr Integer FirstCustomFormatId = 164;

// The code of a built-in format; "General" for an unknown number. The
// locale's date formats (14, 22) read as the Russian locale shows them.
String BuiltinFormatCode(Integer Id);
// The number under which files may store Code without spelling it out:
// only formats that look the same in every locale. -1 when there is none.
Integer BuiltinFormatId(const String& Code);
