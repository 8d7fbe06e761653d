#pragma once
// The user's locale patterns for date, time and date-time selectors, as the
// runtime's format settings hold them. A 12-hour marker "tt" stays in the
// pattern; callers that format with it decide what it becomes.
#include "rtl/Types.h"

// The short date format.
String GetLocaleDateFormat();
// The long time format.
String GetLocaleTimeFormat();
// The date format, a blank, then the time format.
String GetLocaleDateTimeFormat();
