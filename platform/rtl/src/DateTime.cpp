/*
 * Converts between TDateTime, calendar fields and text. A TDateTime is a double counting days from
 * 1899-12-30, with the time of day as its fraction. Decoding goes through ToTimeStamp, which
 * rounds to the millisecond before splitting, so date and time agree around midnight.
 * TDateFormatter decodes a value once and then walks a pattern, while TDateScanner moves one
 * position through the input as its parts are read. Both take separators, names and patterns from
 * the global FormatSettings, so its current contents decide what is written and accepted. The Try
 * functions report failure by their result, and their throwing partners raise EConvertError.
 */
#include "rtl/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"

namespace {

// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr Int64 DateDelta = 693594;

// The first index is IsLeapYear's result, 0 or 1, and the second is the month less one.
constexpr Word MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Days of the year before each month's first, as the table above sums them.
constexpr Word DaysBeforeMonth[2][12] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
                                         {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};

// A value split into whole days and milliseconds of the day, rounded to
// the millisecond; before 1899-12-30 the time still counts forward.
struct TTimeStamp {
  // Negative for days before 1899-12-30, while MSecs stays between 0 and one day less a
  // millisecond.
  Int64 Days;
  Integer MSecs;
};

TTimeStamp ToTimeStamp(TDateTime Value) {
  // Rounding comes before the split, so a value a hair below midnight becomes the next day at 0:00
  // and not hour 24. For -1.25 the total is -108000000, which splits into day -1 and 21600000 ms,
  // or 06:00 on 1899-12-29.
  Int64 Total = std::llround(Value * MSecsPerDay);
  return {Total / MSecsPerDay, static_cast<Integer>(std::llabs(Total % MSecsPerDay))};
}

// Date + Time, with the time counted away from zero for negative dates.
TDateTime Combine(TDateTime Date, TDateTime Time) { return Date >= 0 ? Date + Time : Date - Time; }

[[noreturn]] void RaiseConvert(const char* What, const String& S) {
  throw EConvertError("'" + S + "' is not a valid " + What);
}

// Pads with zeros up to Count but does not cut longer numbers: 7 with Count 2 gives "07", and 123
// with Count 1 stays "123".
String Number(Integer Value, Integer Count) {
  String Text = IntToStr(Value);
  return static_cast<Integer>(Text.size()) < Count ? String(Count - Text.size(), '0') + Text : Text;
}

bool StartsWithNoCase(const String& S, size_t I, const char* Word) {
  size_t Size = std::char_traits<char>::length(Word);
  return S.size() - I >= Size && SameText(S.substr(I, Size), Word);
}

// Renders one pattern; patterns named inside it (c, t, ddddd, ...) nest two
// levels deep at most, so a pattern that names itself ends.
class TDateFormatter {
public:
  explicit TDateFormatter(TDateTime Value) : FValue(Value) {
    DecodeDate(Value, FYear, FMonth, FDay);
    DecodeTime(Value, FHour, FMin, FSec, FMSec);
  }

  String Run(const String& Pattern) {
    // An empty pattern is treated as "c", the short date plus the time if there is one.
    Append(Pattern.empty() ? String("c") : Pattern, 0);
    return FResult;
  }

private:
  void Append(const String& Pattern, int Level) {
    // The caller's pattern is level 0 and a format it names is level 1. A "ddddd" inside
    // ShortDateFormat would be level 2 and writes nothing, which stops endless recursion.
    if (Level >= 2) return;
    char LastToken = ' ';
    for (size_t I = 0; I < Pattern.size();) {
      char Starter = Pattern[I];
      char Token = Starter >= 'a' && Starter <= 'z' ? static_cast<char>(Starter - 32) : Starter;
      if (Token >= 'A' && Token <= 'Z') {
        // An M run whose previous letter token was H means minutes. Separators do not touch
        // LastToken, so "hh:mm" works. The token is then remembered as N, so in "h:mm d/mm" the
        // second mm is the month again.
        if (Token == 'M' && LastToken == 'H') Token = 'N';
        LastToken = Token;
      }
      size_t Count = 1;
      // A run repeats the same character in the same case, so "Mm" counts as two runs of one.
      auto CountRun = [&] {
        while (I + Count < Pattern.size() && Pattern[I + Count] == Starter) ++Count;
      };
      switch (Token) {
        case 'Y':
          CountRun();
          // One or two letters give the year within its century, 2024 as "24"; three or more give
          // four digits.
          FResult += Count <= 2 ? Number(FYear % 100, 2) : Number(FYear, 4);
          break;
        case 'M':
          CountRun();
          if (Count <= 2) FResult += Number(FMonth, static_cast<Integer>(Count));
          else if (Count == 3) FResult += FormatSettings.ShortMonthNames[FMonth - 1];
          else FResult += FormatSettings.LongMonthNames[FMonth - 1];
          break;
        case 'D':
          CountRun();
          if (Count <= 2) FResult += Number(FDay, static_cast<Integer>(Count));
          else if (Count == 3) FResult += FormatSettings.ShortDayNames[DayOfWeek(FValue) - 1];
          else if (Count == 4) FResult += FormatSettings.LongDayNames[DayOfWeek(FValue) - 1];
          else if (Count == 5) Append(FormatSettings.ShortDateFormat, Level + 1);
          else Append(FormatSettings.LongDateFormat, Level + 1);
          break;
        case 'H':
          CountRun();
          // The search for a marker starts after this run, so each hour in the pattern is judged
          // by what follows it.
          FResult += Number(TwelveHourClockAhead(Pattern, I + Count) ? TwelveHour() : FHour,
                            static_cast<Integer>(std::min<size_t>(Count, 2)));
          break;
        case 'N':
          CountRun();
          FResult += Number(FMin, static_cast<Integer>(std::min<size_t>(Count, 2)));
          break;
        case 'S':
          CountRun();
          FResult += Number(FSec, static_cast<Integer>(std::min<size_t>(Count, 2)));
          break;
        case 'Z':
          CountRun();
          FResult += Number(FMSec, Count == 1 ? 1 : 3);
          break;
        case 'T':
          CountRun();
          Append(Count == 1 ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat, Level + 1);
          break;
        case 'C':
          CountRun();
          Append(FormatSettings.ShortDateFormat, Level + 1);
          // At exactly midnight the time is left out, and "c" gives the date alone.
          if (FHour || FMin || FSec || FMSec) {
            FResult += ' ';
            Append(FormatSettings.LongTimeFormat, Level + 1);
          }
          break;
        case 'A':
          // Markers mix different letters, so Marker answers the length to skip and no run is
          // counted.
          Count = Marker(Pattern, I);
          break;
        case '/':
          FResult += FormatSettings.DateSeparator;
          break;
        case ':':
          FResult += FormatSettings.TimeSeparator;
          break;
        case '\'':
        case '"': {
          size_t Close = Pattern.find(Starter, I + 1);
          if (Close == String::npos) Close = Pattern.size();
          FResult.append(Pattern, I + 1, Close - I - 1);
          // Covers both quotes: for 'at' at position 0, Close is 3, two characters are copied and
          // four skipped. Without a closing quote this reaches one past the end, which the clamp
          // below brings back.
          Count = Close - I + 1;
          break;
        }
        default:
          FResult += Starter;
          break;
      }
      I = std::min(I + Count, Pattern.size());
    }
  }

  // The hour is on the 12-hour clock when an am/pm marker follows it before
  // the next hour, outside quoted text; the first other "a" ends the search.
  static bool TwelveHourClockAhead(const String& Pattern, size_t I) {
    // Text in quotes is skipped, so the a in a quoted word such as 'at' neither sets the 12-hour
    // clock nor ends the search.
    char Quote = 0;
    for (; I < Pattern.size(); ++I) {
      char C = Pattern[I];
      if (Quote) {
        if (C == Quote) Quote = 0;
      } else if (C == '\'' || C == '"') {
        Quote = C;
      } else if (C == 'a' || C == 'A') {
        return StartsWithNoCase(Pattern, I, "am/pm") || StartsWithNoCase(Pattern, I, "a/p") ||
               StartsWithNoCase(Pattern, I, "ampm");
      } else if (C == 'h' || C == 'H') {
        return false;
      }
    }
    return false;
  }

  // Midnight and noon both show as 12; 13 becomes 1.
  Word TwelveHour() const { return FHour == 0 ? 12 : FHour > 12 ? FHour - 12 : FHour; }

  // Writes the am/pm marker at Pattern[I] and answers its length; the
  // "am/pm" and "a/p" markers keep the letter case they are written in.
  size_t Marker(const String& Pattern, size_t I) {
    bool Pm = FHour >= 12;
    if (StartsWithNoCase(Pattern, I, "am/pm")) {
      // Copies from the pattern itself, two characters from offset 3 for pm, which preserves its
      // letter case. The length returned covers the whole marker, not just the half that was
      // written.
      FResult.append(Pattern, I + (Pm ? 3 : 0), 2);
      return 5;
    }
    if (StartsWithNoCase(Pattern, I, "a/p")) {
      FResult += Pattern[I + (Pm ? 2 : 0)];
      return 3;
    }
    if (StartsWithNoCase(Pattern, I, "ampm")) {
      FResult += Pm ? FormatSettings.TimePMString : FormatSettings.TimeAMString;
      return 4;
    }
    // An "a" that starts no marker is ordinary text and is copied as it stands.
    FResult += Pattern[I];
    return 1;
  }

  // Kept beside the decoded fields because the day names need DayOfWeek of the value itself.
  TDateTime FValue;
  Word FYear, FMonth, FDay, FHour, FMin, FSec, FMSec;
  String FResult;
};

// Reads dates and times from S at FPos.
class TDateScanner {
public:
  explicit TDateScanner(const String& S) : FText(S) {}

  // Trailing spaces are accepted. Callers use this after a successful read to refuse leftover
  // text.
  bool AtEnd() {
    SkipBlanks();
    return FPos >= FText.size();
  }

  // Up to three numbers separated by DateSeparator, in the order of
  // ShortDateFormat.
  bool Date(TDateTime& Value) {
    Integer N1, N2, N3 = 0, L1, L2, L3 = 0;
    if (!Number(N1, L1) || !Separator(FormatSettings.DateSeparator) || !Number(N2, L2)) return false;
    bool HasThird = Separator(FormatSettings.DateSeparator);
    // A second separator promises a third number, so "1/2/" fails while "1/2" takes the current
    // year.
    if (HasThird && !Number(N3, L3)) return false;
    Word CurrentYear, CurrentMonth, CurrentDay;
    // The :: is needed because the member function Date hides the global one.
    DecodeDate(::Date(), CurrentYear, CurrentMonth, CurrentDay);
    Integer Year = CurrentYear, Month, Day, YearDigits = 4;
    switch (Order()) {
      case 'Y':
        if (HasThird) Year = N1, YearDigits = L1, Month = N2, Day = N3;
        else Month = N1, Day = N2;
        break;
      case 'M':
        Month = N1, Day = N2;
        if (HasThird) Year = N3, YearDigits = L3;
        break;
      default:
        Day = N1, Month = N2;
        if (HasThird) Year = N3, YearDigits = L3;
        break;
    }
    // Years written with one or two digits go into a 100-year window. With current year 2024 and a
    // window of 50, Start is 1974: 80 becomes 1980, while 30 first becomes 1930 and then 2030.
    // With a window of 0 the current century is used. The digit count matters, since "0030" means
    // year 30.
    if (Year <= 99 && YearDigits <= 2) {
      Integer Start = CurrentYear - FormatSettings.TwoDigitYearCenturyWindow;
      Year += Start / 100 * 100;
      if (FormatSettings.TwoDigitYearCenturyWindow > 0 && Year < Start) Year += 100;
    }
    // Number can return up to 99999, so the limits are tested before the casts; otherwise 65537
    // would wrap to 1 and pass as a valid month.
    return Year <= 0xFFFF && Month <= 0xFFFF && Day <= 0xFFFF &&
           TryEncodeDate(static_cast<Word>(Year), static_cast<Word>(Month), static_cast<Word>(Day),
                         Value);
  }

  // Hour [: minutes [: seconds [DecimalSeparator milliseconds]]], with an
  // AM/PM marker before or after it.
  bool Time(TDateTime& Value) {
    Integer BaseHour = Meridiem();
    Integer Hour, Min = 0, Sec = 0, MSec = 0, Digits;
    if (!Number(Hour, Digits)) return false;
    if (Separator(FormatSettings.TimeSeparator)) {
      if (!Number(Min, Digits)) return false;
      if (Separator(FormatSettings.TimeSeparator)) {
        if (!Number(Sec, Digits)) return false;
        // The milliseconds are read as a whole number and not as a decimal fraction, so ".5" means
        // 5 ms.
        if (Separator(FormatSettings.DecimalSeparator) && !Number(MSec, Digits)) return false;
      }
    }
    // A marker after the time is looked for only when none stood in front of it.
    if (BaseHour < 0) BaseHour = Meridiem();
    if (BaseHour >= 0) {
      if (Hour == 0 || Hour > 12) return false;
      // The remainder turns 12 into 0 before the base is added: 12 AM gives 0, 12 PM gives 12 and
      // 7 PM gives 19.
      Hour = Hour % 12 + BaseHour;
    }
    return Hour < 24 && Min < 60 && Sec < 60 && MSec < 1000 &&
           TryEncodeTime(static_cast<Word>(Hour), static_cast<Word>(Min), static_cast<Word>(Sec),
                         static_cast<Word>(MSec), Value);
  }

private:
  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
  }

  bool Number(Integer& Value, Integer& Digits) {
    SkipBlanks();
    Value = 0;
    Digits = 0;
    // Five digits at most keep Value far from overflow. A sixth digit stays unread, and the
    // separator or end expected next then fails.
    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9' && Digits < 5) {
      Value = Value * 10 + (FText[FPos++] - '0');
      ++Digits;
    }
    return Digits > 0;
  }

  // Moves past the separator only on a match, though spaces in front of it are consumed either
  // way.
  bool Separator(char C) {
    SkipBlanks();
    if (FPos < FText.size() && FText[FPos] == C) {
      ++FPos;
      return true;
    }
    return false;
  }

  // 0 after an AM marker, 12 after a PM marker, -1 when there is none.
  Integer Meridiem() {
    SkipBlanks();
    const std::pair<String, Integer> Markers[] = {{FormatSettings.TimeAMString, 0},
                                                  {FormatSettings.TimePMString, 12},
                                                  {"AM", 0},
                                                  {"PM", 12}};
    for (const auto& [Text, Base] : Markers) {
      // An empty setting would match at any position, so it is passed over. The plain AM and PM
      // entries come last and work whatever the settings hold.
      if (!Text.empty() && FText.size() - FPos >= Text.size() &&
          AnsiSameText(FText.substr(FPos, Text.size()), Text)) {
        FPos += Text.size();
        return Base;
      }
    }
    return -1;
  }

  // The first of D, M or Y in the short date format; day first by default.
  static char Order() {
    for (char C : FormatSettings.ShortDateFormat) {
      // Clearing bit 0x20 turns ASCII lower-case letters into upper case, so "yyyy-mm-dd" and
      // "YYYY-MM-DD" both answer Y.
      char Upper = static_cast<char>(C & ~0x20);
      if (Upper == 'D' || Upper == 'M' || Upper == 'Y') return Upper;
    }
    return 'D';
  }

  // A reference and not a copy, so the string must outlive the scanner.
  const String& FText;
  size_t FPos = 0;
};

}  // namespace

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool IsLeapYear(Word Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

// Month must be 1 to 12, as nothing is checked here.
Word DaysInAMonth(Word Year, Word Month) { return MonthDays[IsLeapYear(Year)][Month - 1]; }

Word DaysInMonth(TDateTime Date) {
  Word Year, Month, Day;
  DecodeDate(Date, Year, Month, Day);
  return DaysInAMonth(Year, Month);
}

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
  // The month is tested before the day because DaysInAMonth indexes a table with it. Date is left
  // untouched on failure.
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInAMonth(Year, Month))
    return false;
  Int64 Days = Day + DaysBeforeMonth[IsLeapYear(Year)][Month - 1];
  Int64 Y = Year - 1;
  // Y full years precede the date, with one leap day for every fourth, less the centuries, plus
  // every 400th. For 1899-12-30, Y is 1898: 692770 + 474 - 18 + 4 + 364 = 693594, and taking off
  // DateDelta gives 0.
  Date = static_cast<TDateTime>(Y * 365 + Y / 4 - Y / 100 + Y / 400 + Days - DateDelta);
  return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
  TDateTime Date;
  if (!TryEncodeDate(Year, Month, Day, Date)) throw EConvertError("Invalid argument to date encode");
  return Date;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
  if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000) return false;
  // The milliseconds of the day over those of a full day: 06:00 is 21600000 / 86400000 = 0.25.
  Time = (((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / static_cast<double>(MSecsPerDay);
  return true;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime Time;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, Time)) throw EConvertError("Invalid argument to time encode");
  return Time;
}

void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
  constexpr Int64 D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
  Int64 T = ToTimeStamp(Date).Days + DateDelta;
  // 3652059 is the day number of 9999-12-31. Values outside years 1 to 9999 give three zeros and
  // raise nothing.
  if (T <= 0 || T > 3652059) {
    Year = Month = Day = 0;
    return;
  }
  // Counting from zero makes the divisions below give whole cycles completed.
  --T;
  Int64 Y = 1;
  Y += T / D400 * 400, T %= D400;
  Int64 I = T / D100, D = T % D100;
  if (I == 4) --I, D += D100;
  Y += I * 100;
  Y += D / D4 * 4, D %= D4;
  I = D / D1, D %= D1;
  // The same happens on the last day of a four-year cycle: day 1460 gives I = 4 and D = 0,
  // corrected to year 3 and day 365, which is December 31 of the leap year.
  if (I == 4) --I, D += D1;
  Y += I;
  Year = static_cast<Word>(Y);
  Month = 1;
  // D is now the zero-based day of the year. Whole months are taken off it until the remainder
  // falls inside one.
  for (Word Days; D >= (Days = DaysInAMonth(Year, Month)); ++Month) D -= Days;
  Day = static_cast<Word>(D + 1);
}

void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
  Integer MSecs = ToTimeStamp(Time).MSecs;
  Hour = static_cast<Word>(MSecs / 3600000);
  Min = static_cast<Word>(MSecs / 60000 % 60);
  Sec = static_cast<Word>(MSecs / 1000 % 60);
  MSec = static_cast<Word>(MSecs % 1000);
}

Word DayOfWeek(TDateTime Date) {
  Int64 Days = ToTimeStamp(Date).Days + DateDelta;
  // Sunday is 1 and Saturday is 7: for 1899-12-30, 693594 % 7 is 6, giving 7. Adding 7 and
  // reducing again keeps the result in range for negative day numbers.
  return static_cast<Word>((Days % 7 + 7) % 7 + 1);
}

TDateTime Now() {
  using namespace std::chrono;
  auto Clock = system_clock::now();
  std::time_t Seconds = system_clock::to_time_t(Clock);
  std::tm Local{};
  localtime_r(&Seconds, &Local);
  // Taken from the same clock reading as the seconds, so the two parts cannot come from different
  // moments.
  auto MSec = duration_cast<milliseconds>(Clock.time_since_epoch()).count() % 1000;
  // tm_year counts from 1900 and tm_mon from 0. tm_sec may be 60 in a leap second, which
  // EncodeTime would reject, hence the limit of 59.
  return EncodeDate(static_cast<Word>(Local.tm_year + 1900), static_cast<Word>(Local.tm_mon + 1),
                    static_cast<Word>(Local.tm_mday)) +
         EncodeTime(static_cast<Word>(Local.tm_hour), static_cast<Word>(Local.tm_min),
                    static_cast<Word>(std::min(Local.tm_sec, 59)), static_cast<Word>(MSec));
}

TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }
TDateTime DateOf(TDateTime Value) { return std::trunc(Value); }
// The sign is kept: -1.25 splits into -1 and -0.25, which is why IncMonth takes the absolute
// value.
TDateTime TimeOf(TDateTime Value) { return Value - std::trunc(Value); }

TDateTime IncMonth(TDateTime Date, Integer NumberOfMonths) {
  Word Year, Month, Day;
  DecodeDate(Date, Year, Month, Day);
  // Counting months from year 0 lets the division carry across years in both directions: January
  // 2024 less one is 24287, which is December 2023.
  Integer Months = Year * 12 + (Month - 1) + NumberOfMonths;
  Word NewYear = static_cast<Word>(Months / 12), NewMonth = static_cast<Word>(Months % 12 + 1);
  // A day the new month lacks becomes its last day, so January 31, 2024 plus one month is February
  // 29.
  Word NewDay = std::min(Day, DaysInAMonth(NewYear, NewMonth));
  return Combine(EncodeDate(NewYear, NewMonth, NewDay), std::fabs(TimeOf(Date)));
}

TDateTime StartOfTheMonth(TDateTime Value) {
  Word Year, Month, Day;
  DecodeDate(Value, Year, Month, Day);
  return EncodeDate(Year, Month, 1);
}

TDateTime EndOfTheMonth(TDateTime Value) {
  Word Year, Month, Day;
  DecodeDate(Value, Year, Month, Day);
  // The last millisecond of the month. Combine is needed because a plain sum would move a date
  // before 1899-12-30 to the wrong day.
  return Combine(EncodeDate(Year, Month, DaysInAMonth(Year, Month)), EncodeTime(23, 59, 59, 999));
}

String FormatDateTime(const String& Format, TDateTime DateTime) {
  return TDateFormatter(DateTime).Run(Format);
}

String DateTimeToStr(TDateTime DateTime) { return FormatDateTime("c", DateTime); }
String DateToStr(TDateTime Date) { return FormatDateTime(FormatSettings.ShortDateFormat, Date); }
String TimeToStr(TDateTime Time) { return FormatDateTime(FormatSettings.LongTimeFormat, Time); }

bool TryStrToDate(const String& S, TDateTime& Value) {
  TDateScanner Scanner(S);
  // Value may already be written when trailing text makes the result false, so it should be read
  // only on true.
  return Scanner.Date(Value) && Scanner.AtEnd();
}

bool TryStrToTime(const String& S, TDateTime& Value) {
  TDateScanner Scanner(S);
  return Scanner.Time(Value) && Scanner.AtEnd();
}

bool TryStrToDateTime(const String& S, TDateTime& Value) {
  TDateScanner Scanner(S);
  TDateTime Date, Time = 0;
  // The date must come first, and the time may be missing, which leaves it at midnight. Locals
  // hold both parts until the whole text has been accepted.
  if (Scanner.Date(Date) && (Scanner.AtEnd() || (Scanner.Time(Time) && Scanner.AtEnd()))) {
    Value = Combine(Date, Time);
    return true;
  }
  // Text that is no date is tried again from its start as a time alone, so "12:30" gives a value
  // with day 0.
  return TryStrToTime(S, Value);
}

TDateTime StrToDate(const String& S) {
  TDateTime Value;
  if (!TryStrToDate(S, Value)) RaiseConvert("date", S);
  return Value;
}

TDateTime StrToTime(const String& S) {
  TDateTime Value;
  if (!TryStrToTime(S, Value)) RaiseConvert("time", S);
  return Value;
}

TDateTime StrToDateTime(const String& S) {
  TDateTime Value;
  if (!TryStrToDateTime(S, Value)) RaiseConvert("date and time", S);
  return Value;
}
