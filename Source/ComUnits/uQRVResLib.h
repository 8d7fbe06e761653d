#pragma once
// The bitmap library: button glyphs and image-list bitmaps by resource id.
#include "rtl/Modules.h"

// Handle of "Parvidle.dll"; 0 when it could not be loaded (forms keep their own glyphs).
extern HMODULE ResLibHandle;

// Module load: the library is taken from the console's folder only, never
// through a search path. Unload releases it.
void InitializeQRVResLib();
void FinalizeQRVResLib();
