#pragma once
// Excel's number format codes: the text a value shows in a cell.
// Sections (positive;negative;zero;text), digit placeholders 0 # ?, the
// decimal point, thousands separators and scaling commas, "%", E+/E-
// exponents, literal text ("..." and \c), _x spaces, "General", "@" and the
// date and time codes (y m d h s, AM/PM, [h] [m] [s] elapsed, fractions of a
// second). Colours, conditions and locale tags in brackets are skipped;
// "[$text-419]" shows its text. The decimal and thousands separators and
// the month and day names are the process-wide FormatSettings ones, as
// Excel takes them from the user's locale. Fractions (# ?/?) show as decimals.
#include "exl/Workbook.h"
#include "rtl/DateTime.h"

// Takes Value by value: a text shown as it is moves out of it.
String FormatCellValue(TCellValue Value, const String& FormatCode, bool Date1904 = false);
// The format shows a date or a time.
bool IsDateFormat(const String& FormatCode);

// Excel's day numbers: 1 is 1900-01-01 (1904-01-02 with Date1904), and the
// 1900 system counts a 29 February 1900 as day 60.
TDateTime SerialToDateTime(double Serial, bool Date1904);
double DateTimeToSerial(TDateTime Value, bool Date1904);
