#pragma once
// Dates and times as the class library keeps them: days since 1899-12-30,
// the fraction being the time of day, to the millisecond. 0 is "no value".
// Text conversions follow FormatSettings.
#include "rtl/Types.h"

using TDateTime = double;

inline constexpr Integer HoursPerDay = 24;
inline constexpr Integer MinsPerDay = HoursPerDay * 60;
inline constexpr Integer SecsPerDay = MinsPerDay * 60;
inline constexpr Integer MSecsPerDay = SecsPerDay * 1000;
inline constexpr TDateTime OneHour = 1.0 / HoursPerDay;
inline constexpr TDateTime OneMinute = 1.0 / MinsPerDay;
inline constexpr TDateTime OneSecond = 1.0 / SecsPerDay;
inline constexpr TDateTime OneMillisecond = 1.0 / MSecsPerDay;

bool IsLeapYear(Word Year);
Word DaysInAMonth(Word Year, Word Month);
Word DaysInMonth(TDateTime Date);

// Year 1..9999, Month 1..12, Day within the month; otherwise EConvertError.
TDateTime EncodeDate(Word Year, Word Month, Word Day);
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
// Hour 0..23, Min and Sec 0..59, MSec 0..999; otherwise EConvertError.
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day);
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec);
// 1 is Sunday, 7 is Saturday.
Word DayOfWeek(TDateTime Date);

// The local date and time of the system clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();
TDateTime DateOf(TDateTime Value);
TDateTime TimeOf(TDateTime Value);

// Moves by whole months, keeping the time; a day past the end of the
// target month becomes its last day (31 January + 1 month = 28/29 February).
TDateTime IncMonth(TDateTime Date, Integer NumberOfMonths = 1);
// 00:00:00.000 of the first day, and 23:59:59.999 of the last day.
TDateTime StartOfTheMonth(TDateTime Value);
TDateTime EndOfTheMonth(TDateTime Value);

// The class library's pattern language:
//   d dd ddd dddd  day, two digits, short and long day name
//   ddddd dddddd   ShortDateFormat, LongDateFormat
//   m mm mmm mmmm  month, two digits, short and long month name; after h or hh
//                  (letters between them excepted) m and mm are minutes
//   yy yyyy        two- and four-digit year
//   h hh n nn s ss hour, minutes, seconds; z zzz milliseconds
//   t tt           ShortTimeFormat, LongTimeFormat
//   c              ShortDateFormat, then LongTimeFormat unless the time is 00:00:00
//   am/pm a/p      12-hour clock for the preceding h, marker in the case written
//   ampm           12-hour clock, TimeAMString or TimePMString
//   / :            DateSeparator, TimeSeparator
//   '...' "..."    literal text
// Letters are case-insensitive; other characters are copied. An empty
// pattern means "c".
String FormatDateTime(const String& Format, TDateTime DateTime);
String DateTimeToStr(TDateTime DateTime);
String DateToStr(TDateTime Date);
String TimeToStr(TDateTime Time);

// Reads a date in the order of ShortDateFormat (day, month, year) with
// DateSeparator between the parts; a missing year is the current one, a
// two-digit year follows TwoDigitYearCenturyWindow. A time reads as
// h:n[:s[.z]] with TimeSeparator and an optional AM/PM marker. Bad input
// raises EConvertError.
TDateTime StrToDate(const String& S);
TDateTime StrToTime(const String& S);
// A date with an optional time after it, or a time alone.
TDateTime StrToDateTime(const String& S);
bool TryStrToDate(const String& S, TDateTime& Value);
bool TryStrToTime(const String& S, TDateTime& Value);
bool TryStrToDateTime(const String& S, TDateTime& Value);
