#pragma once
// The process-wide format settings every conversion between numbers, dates
// and text reads. The defaults are those of a Russian locale. One
// user-interface thread uses them; nothing is locked.
#include <array>

#include "rtl/Types.h"

struct TFormatSettings {
  char DecimalSeparator = ',';
  char ThousandSeparator = ' ';
  char DateSeparator = '.';
  char TimeSeparator = ':';
  char ListSeparator = ';';
  String ShortDateFormat = "dd.mm.yyyy";
  String LongDateFormat = "d mmmm yyyy 'г.'";
  String ShortTimeFormat = "hh:nn";
  String LongTimeFormat = "hh:nn:ss";
  String TimeAMString = "AM";
  String TimePMString = "PM";
  String CurrencyString = "р.";
  // Placement of the currency text, numbered as the locale numbers them:
  // 3 is "1 р.", 8 is "-1 р.".
  Byte CurrencyFormat = 3;
  Byte NegCurrFormat = 8;
  Byte CurrencyDecimals = 2;
  // Two-digit years fall into the hundred years ending this many years
  // after the current one.
  Word TwoDigitYearCenturyWindow = 50;
  // Index 0 is January.
  std::array<String, 12> ShortMonthNames = {"янв", "фев", "мар", "апр", "май", "июн",
                                            "июл", "авг", "сен", "окт", "ноя", "дек"};
  std::array<String, 12> LongMonthNames = {"Январь", "Февраль", "Март",     "Апрель",
                                           "Май",    "Июнь",    "Июль",     "Август",
                                           "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  // Index 0 is Sunday.
  std::array<String, 7> ShortDayNames = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
  std::array<String, 7> LongDayNames = {"воскресенье", "понедельник", "вторник", "среда",
                                        "четверг",     "пятница",     "суббота"};
};

extern TFormatSettings FormatSettings;

// Switches the process-wide decimal separator for its lifetime and puts the
// previous one back when it ends, also when an exception passes.
class TDecimalSeparatorGuard {
public:
  explicit TDecimalSeparatorGuard(char Separator);
  ~TDecimalSeparatorGuard();
  TDecimalSeparatorGuard(const TDecimalSeparatorGuard&) = delete;
  TDecimalSeparatorGuard& operator=(const TDecimalSeparatorGuard&) = delete;

private:
  char FSaved;
};
