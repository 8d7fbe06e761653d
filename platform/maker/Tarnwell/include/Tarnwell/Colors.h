#pragma once
// The package's colours beside the standard ones of the class library.
#include "vcl/Graphics.h"

// The package's own colours, process-wide; read them when they are used.
extern TColor clDisabled;        // background of a disabled edit
extern TColor clNotRecord;       // cell of a data set without records
extern TColor clHotCaption;      // emphasised caption text
extern TColor clPaleBackground;  // background of headers and strips
extern TColor clMainBackground;  // background of check cells
