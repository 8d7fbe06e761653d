#pragma once
// The one exception class of the workbook layer: bad addresses, invalid
// sheet names, files that cannot be read or written, format limits.
#include "rtl/Exceptions.h"

RTL_DECLARE_EXCEPTION(EWorkbookError, Exception);
