/*
 * Reads the format settings on each call, so a later change to them shows.
 */
#include "Lumbrick/LocaleFormats.h"

#include "rtl/FormatSettings.h"

String GetLocaleDateFormat() { return FormatSettings.ShortDateFormat; }

String GetLocaleTimeFormat() { return FormatSettings.LongTimeFormat; }

String GetLocaleDateTimeFormat() { return GetLocaleDateFormat() + " " + GetLocaleTimeFormat(); }
