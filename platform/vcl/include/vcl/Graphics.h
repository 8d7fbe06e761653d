#pragma once
// Icons loaded from a module's resources (rtl/Resources.h).
#include "rtl/Modules.h"
#include "rtl/Types.h"

// A shared icon: the platform keeps it, callers never destroy it.
using HICON = std::uintptr_t;

struct TIconImage {
  Integer Width;
  Integer Height;
  Integer BitCount;
};

// The icon group Name of Module (the first image of the group). The same
// module and name give the same handle again, read anew from the module at
// every call. 0 when the module has no such icon or its bytes are no icon.
HICON LoadIcon(HMODULE Module, const String& Name);
// The image behind a loaded icon; False for a handle that is no icon.
bool GetIconImage(HICON Icon, TIconImage& Image);
