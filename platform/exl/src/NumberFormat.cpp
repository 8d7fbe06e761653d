/*
 * Shows a cell's value as text under an Excel number format code, and converts between Excel's day
 * serials and TDateTime. The code is first split into sections of tokens; the value's kind and
 * sign then select a section. That section is filled in as General, as a date or as a number, each
 * with its own routine. Separators, month and day names and the AM/PM texts come from the global
 * FormatSettings, so the same value can look different once those settings change.
 */
#include "exl/NumberFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"

namespace {

constexpr double MSecsPerDayF = 86400000.0;

// Changes ASCII letters only, so the bytes of UTF-8 characters pass through untouched.
char Lower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C; }

// ---------------------------------------------------------------- sections

struct TToken {
  // The tokenizer first marks each run of "m" as Month; a last pass turns some of them into
  // Minute.
  enum TKind {
    Literal, Digit, Point, Comma, Percent, Exponent, Text, General,
    Year, Month, Minute, Day, Hour, Second, SecondFraction, AmPm, Elapsed
  };
  TKind Kind;
  String Value;   // literal text; digit placeholder; exponent sign; am/pm text
  Integer Size;   // letters of a date code, digits of a fraction
  char Unit;      // of an elapsed code: 'h', 'm' or 's'

  TToken(TKind Kind, String Value = String(), Integer Size = 0, char Unit = 0)
      : Kind(Kind), Value(std::move(Value)), Size(Size), Unit(Unit) {}
};

using TSection = std::vector<TToken>;

bool StartsWithText(const String& S, size_t I, std::string_view Text) {
  if (S.size() - I < Text.size()) return false;
  for (size_t K = 0; K < Text.size(); ++K)
    if (Lower(S[I + K]) != Lower(Text[K])) return false;
  return true;
}

// The bytes of the character after the one at At: a code's "\\", "_" and
// "*" take a whole character, which in UTF-8 may be several bytes.
size_t NextCharLength(const String& Code, size_t At) {
  if (At + 1 >= Code.size()) return 0;
  size_t Len = 1;
  while (At + 1 + Len < Code.size() && (Code[At + 1 + Len] & 0xC0) == 0x80) ++Len;
  return Len;
}

// Splits the code into sections of tokens. Date letters keep their run
// length; "m" is resolved to month or minute afterwards.
std::vector<TSection> Tokenize(const String& Code) {
  // There is at least one section from the start, even for an empty code, so back() here and
  // front() in IsDateFormat are valid.
  std::vector<TSection> Sections(1);
  auto Add = [&](TToken T) { Sections.back().push_back(std::move(T)); };
  auto AddLiteral = [&](const String& Text) {
    TSection& S = Sections.back();
    // Neighbouring literals are merged into one token.
    if (!S.empty() && S.back().Kind == TToken::Literal) S.back().Value += Text;
    else S.push_back({TToken::Literal, Text});
  };
  size_t I = 0;
  while (I < Code.size()) {
    char C = Code[I];
    char L = Lower(C);
    if (C == ';') {
      Sections.emplace_back();
      ++I;
    } else if (C == '"') {
      size_t End = Code.find('"', I + 1);
      if (End == String::npos) End = Code.size();
      AddLiteral(Code.substr(I + 1, End - I - 1));
      I = End + 1;
    } else if (C == '\\') {
      const size_t Len = NextCharLength(Code, I);
      // A backslash at the very end has nothing to escape and is dropped.
      if (Len > 0) AddLiteral(Code.substr(I + 1, Len));
      I += 1 + Len;
    } else if (C == '_') {
      // The code asks for a gap as wide as the next character; plain text gets one blank instead,
      // and that character is skipped.
      AddLiteral(" ");
      I += 1 + NextCharLength(Code, I);
    } else if (C == '*') {
      // fill characters repeat to the cell's width; nothing to repeat here
      I += 1 + NextCharLength(Code, I);
    } else if (C == '[') {
      size_t End = Code.find(']', I);
      if (End == String::npos) End = Code.size();
      String Inside = Code.substr(I + 1, End - I - 1);
      String LowerInside = LowerCase(Inside);
      // A currency or locale block shows only what stands between "$" and the dash: "[$€-407]"
      // gives "€" and "[$-409]" gives an empty literal.
      if (!Inside.empty() && Inside[0] == '$') {
        size_t Dash = Inside.find('-');
        AddLiteral(Inside.substr(1, Dash == String::npos ? String::npos : Dash - 1));
      } else if (!LowerInside.empty() &&
                 LowerInside.find_first_not_of(LowerInside[0]) == String::npos &&
                 (LowerInside[0] == 'h' || LowerInside[0] == 'm' || LowerInside[0] == 's')) {
        // A bracket holding one repeated letter h, m or s asks for elapsed time, and the run
        // length becomes the least number of digits. Other brackets, such as [Red], add no token.
        Add({TToken::Elapsed, "", static_cast<Integer>(Inside.size()), LowerInside[0]});
      }
      I = End + 1;
    } else if (StartsWithText(Code, I, "general")) {
      Add({TToken::General});
      I += 7;
    } else if (StartsWithText(Code, I, "am/pm")) {
      // Has to be tried before the date letters, or the "m" in it would be read as a month.
      Add({TToken::AmPm, "AM/PM"});
      I += 5;
    } else if (StartsWithText(Code, I, "a/p")) {
      Add({TToken::AmPm, "A/P"});
      I += 3;
    } else if (C == '0' || C == '#' || C == '?') {
      // One token per placeholder, so that literals standing between digits, as in "000-00", keep
      // their place.
      Add({TToken::Digit, String(1, C)});
      ++I;
    } else if (C == '.') {
      // After seconds, ".0" to ".000" are fractions of a second.
      const TSection& S = Sections.back();
      // The nearest token that is not a literal decides: a point in "ss.00" starts a fraction of a
      // second, while in "0.00" it is the decimal point.
      bool AfterSeconds = false;
      for (auto It = S.rbegin(); It != S.rend(); ++It) {
        if (It->Kind == TToken::Literal) continue;
        AfterSeconds = It->Kind == TToken::Second || (It->Kind == TToken::Elapsed && It->Unit == 's');
        break;
      }
      if (AfterSeconds && I + 1 < Code.size() && Code[I + 1] == '0') {
        Integer Digits = 0;
        for (++I; I < Code.size() && Code[I] == '0'; ++I) ++Digits;
        // All the zeros are consumed, but at most three count, since times are split no finer than
        // a millisecond.
        Add({TToken::SecondFraction, "", std::min(Digits, 3)});
      } else {
        Add({TToken::Point});
        ++I;
      }
    } else if (C == ',') {
      Add({TToken::Comma});
      ++I;
    } else if (C == '%') {
      Add({TToken::Percent});
      ++I;
    } else if (L == 'e' && I + 1 < Code.size() && (Code[I + 1] == '+' || Code[I + 1] == '-')) {
      // The "e" is an exponent only with a sign right after it; elsewhere it is a plain literal.
      Add({TToken::Exponent, String(1, Code[I + 1])});
      I += 2;
    } else if (C == '@') {
      Add({TToken::Text});
      ++I;
    } else if (L == 'y' || L == 'm' || L == 'd' || L == 'h' || L == 's') {
      size_t Start = I;
      while (I < Code.size() && Lower(Code[I]) == L) ++I;
      TToken::TKind Kind = L == 'y' ? TToken::Year : L == 'm' ? TToken::Month
                          : L == 'd' ? TToken::Day : L == 'h' ? TToken::Hour : TToken::Second;
      Add({Kind, "", static_cast<Integer>(I - Start)});
    } else {
      // Anything else stands for itself. The whole UTF-8 character is taken so that it isn't cut
      // apart.
      size_t Len = 1;
      while (I + Len < Code.size() && (Code[I + Len] & 0xC0) == 0x80) ++Len;
      AddLiteral(Code.substr(I, Len));
      I += Len;
    }
  }
  // "m" right after an hour or right before a second is a minute.
  for (TSection& S : Sections) {
    for (size_t K = 0; K < S.size(); ++K) {
      // Three or more letters can only be a month name. For shorter runs the nearest tokens on
      // both sides count, with literals such as ":" skipped: in "d/m h:m" the first "m" follows a
      // day and stays a month, the second follows the hour and becomes a minute.
      if (S[K].Kind != TToken::Month || S[K].Size > 2) continue;
      auto Neighbour = [&](Integer Step) -> const TToken* {
        for (Integer J = static_cast<Integer>(K) + Step; J >= 0 && J < static_cast<Integer>(S.size()); J += Step)
          if (S[J].Kind != TToken::Literal) return &S[J];
        return nullptr;
      };
      const TToken* Before = Neighbour(-1);
      const TToken* After = Neighbour(1);
      if ((Before && (Before->Kind == TToken::Hour || (Before->Kind == TToken::Elapsed && Before->Unit == 'h'))) ||
          (After && (After->Kind == TToken::Second || (After->Kind == TToken::Elapsed && After->Unit == 's'))))
        S[K].Kind = TToken::Minute;
    }
  }
  return Sections;
}

// SecondFraction isn't listed because the tokenizer adds it only after a seconds token, which
// already makes this a date.
bool IsDateSection(const TSection& S) {
  for (const TToken& T : S)
    switch (T.Kind) {
      case TToken::Year: case TToken::Month: case TToken::Minute: case TToken::Day:
      case TToken::Hour: case TToken::Second: case TToken::AmPm: case TToken::Elapsed:
        return true;
      default: break;
    }
  return false;
}

bool HasKind(const TSection& S, TToken::TKind Kind) {
  for (const TToken& T : S)
    if (T.Kind == Kind) return true;
  return false;
}

// ------------------------------------------------------------------ numbers

// What a token shows where no number goes into it.
String LiteralText(const TToken& T) {
  switch (T.Kind) {
    case TToken::Literal: return T.Value;
    case TToken::Percent: return "%";
    default: return String();
  }
}

// Rounded half away from zero, as Excel rounds what it shows: the nudge
// lifts halves that binary fractions keep just below (2.675 is 2.67499...).
String Decimal(double Value, Integer Decimals) {
  // Every digit the format asks for: a code may hold hundreds of places.
  const double Nudged = Value * (1 + 4 * DBL_EPSILON);
  // The first call only measures the length; the second writes the digits, its terminator landing
  // on the string's own.
  String Text(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", Decimals, Nudged)), '\0');
  std::snprintf(Text.data(), Text.size() + 1, "%.*f", Decimals, Nudged);
  return Text;
}

// Expects bare digits without sign or point. A separator goes wherever a multiple of three digits
// is still to come: "1234567" has them before the 2 and the 5.
String Grouped(const String& Digits) {
  String Out;
  Integer Count = static_cast<Integer>(Digits.size());
  for (Integer K = 0; K < Count; ++K) {
    if (K > 0 && (Count - K) % 3 == 0) Out += FormatSettings.ThousandSeparator;
    Out += Digits[K];
  }
  return Out;
}

// Excel's General: as many digits as eleven characters hold, scientific
// for more integer digits or below 0.0001.
String FormatGeneral(double Value) {
  // Zero has no logarithm, so it must leave before log10.
  if (Value == 0) return "0";
  double Abs = std::fabs(Value);
  Integer Exponent = static_cast<Integer>(std::floor(std::log10(Abs)));
  String Text;
  if (Exponent >= 11 || Exponent < -4) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.5E", Value);
    Text = Buffer;
    // "1.23450E+011" -> "1.2345E+11"
    size_t E = Text.find('E');
    // Cuts the zeros at the end of the mantissa, then a point left bare: "1.00000E+20" becomes
    // "1E+20".
    size_t Last = Text.find_last_not_of('0', E - 1);
    if (Text[Last] == '.') --Last;
    Integer Power = std::stoi(Text.substr(E + 1));
    char Exp[16];
    std::snprintf(Exp, sizeof Exp, "E%c%02d", Power < 0 ? '-' : '+', std::abs(Power));
    Text = Text.substr(0, Last + 1) + Exp;
  } else {
    // Integer digits use up the room for decimals. 1234.5 has four, leaves six places, prints as
    // "1234.500000" and is trimmed to "1234.5"; one third gets nine places, "0.333333333".
    Integer Decimals = std::max(0, 10 - std::max(1, Exponent + 1));
    Text = Decimal(Value, Decimals);
    // Zeros are trimmed only behind a point; otherwise 100 would turn into 1.
    if (Text.find('.') != String::npos) {
      Text.erase(Text.find_last_not_of('0') + 1);
      if (Text.back() == '.') Text.pop_back();
    }
  }
  // The separator is replaced last because the steps above search for ".".
  for (char& C : Text)
    if (C == '.') C = FormatSettings.DecimalSeparator;
  return Text == "-0" ? "0" : Text;
}

// Fills digit placeholders with Digits from the right; extra digits go
// with the first placeholder.
String FillInteger(const TSection& S, size_t From, size_t To, const String& Digits, bool Grouping) {
  std::vector<size_t> Places;
  for (size_t K = From; K < To; ++K)
    if (S[K].Kind == TToken::Digit) Places.push_back(K);
  std::vector<String> Fill(Places.size());
  // Signed, so that an empty Digits starts at -1 and every place is treated as unfilled.
  Integer D = static_cast<Integer>(Digits.size()) - 1;
  for (Integer P = static_cast<Integer>(Places.size()) - 1; P >= 0; --P) {
    char Place = S[Places[P]].Value[0];
    // Digits run out from the left: "7" in "000" gives "007". An unfilled "0" shows a zero, "?" a
    // blank and "#" nothing.
    if (D >= 0) Fill[P] = Digits[D--];
    else if (Place != '#') Fill[P] = Place == '0' ? '0' : ' ';
  }
  // More digits than places are kept, not cut: "1234" in "00" fills 3 and 4, and the remaining
  // "12" is put in front of the 3.
  if (D >= 0 && !Fill.empty()) Fill[0] = Digits.substr(0, D + 1) + Fill[0];
  String Out;
  if (Grouping) {
    // The grouped digits take the place of the first placeholder; literals
    // between grouped placeholders have no place of their own.
    String All;
    for (const String& F : Fill) All += F;
    // Blanks from "?" are kept out of the grouping, or they would be counted as digits. If there
    // is nothing but blanks the search finds no position, and min turns that into the full length.
    size_t Lead = std::min(All.find_first_not_of(' '), All.size());
    String Block = All.substr(0, Lead) + Grouped(All.substr(Lead));
    bool Placed = false;
    for (size_t K = From; K < To; ++K) {
      if (S[K].Kind == TToken::Digit || S[K].Kind == TToken::Comma) {
        if (!Placed) Out += Block;
        Placed = true;
      } else {
        Out += LiteralText(S[K]);
      }
    }
    return Out;
  }
  size_t P = 0;
  for (size_t K = From; K < To; ++K) {
    if (S[K].Kind == TToken::Digit) Out += Fill[P++];
    else Out += LiteralText(S[K]);
  }
  return Out;
}

// Digits must hold one digit for each placeholder in the range; FormatNumberSection ensures this
// by rounding to exactly that many places.
String FillFraction(const TSection& S, size_t From, size_t To, const String& Digits) {
  std::vector<size_t> Places;
  for (size_t K = From; K < To; ++K)
    if (S[K].Kind == TToken::Digit) Places.push_back(K);
  std::vector<String> Fill(Places.size());
  bool Trailing = true;  // trailing zeros may be dropped for # and ?
  for (Integer P = static_cast<Integer>(Places.size()) - 1; P >= 0; --P) {
    char Place = S[Places[P]].Value[0];
    char Digit = Digits[P];
    if (Trailing && Digit == '0' && Place != '0') {
      if (Place == '?') Fill[P] = ' ';
    } else {
      Fill[P] = Digit;
      Trailing = false;
    }
  }
  String Out;
  size_t P = 0;
  for (size_t K = From; K < To; ++K) {
    if (S[K].Kind == TToken::Digit) Out += Fill[P++];
    else Out += LiteralText(S[K]);
  }
  return Out;
}

// Value is not negative: sections carry their own signs.
String FormatNumberSection(const TSection& S, double Value) {
  // An index equal to S.size() means the section has no such token. Only a point before the
  // exponent counts as the decimal point.
  size_t Point = S.size(), Exponent = S.size(), FirstDigit = S.size();
  for (size_t K = 0; K < S.size(); ++K) {
    if (S[K].Kind == TToken::Exponent && Exponent == S.size()) Exponent = K;
    if (S[K].Kind == TToken::Point && Point == S.size() && Exponent == S.size()) Point = K;
    if (S[K].Kind == TToken::Digit) FirstDigit = std::min(FirstDigit, K);
  }
  for (size_t K = FirstDigit; K < S.size(); ++K)
    if (S[K].Kind == TToken::Literal && S[K].Value.find('/') != String::npos) return FormatGeneral(Value);  // a fraction
  if (FirstDigit == S.size()) {  // no placeholders: the literals alone
    String Out;
    for (const TToken& T : S) Out += LiteralText(T);
    return Out;
  }
  size_t MantissaEnd = Exponent;
  size_t IntEnd = std::min(Point, MantissaEnd);
  size_t LastIntDigit = FirstDigit;
  for (size_t K = FirstDigit; K < IntEnd; ++K)
    if (S[K].Kind == TToken::Digit) LastIntDigit = K;
  // A comma between integer placeholders groups thousands; one after the
  // last of them divides by a thousand.
  bool Grouping = false;
  // In "#,##0," the first comma groups and the last one scales: 1234567 becomes 1234.567, is
  // rounded to 1235 and shows as "1,235".
  Integer Scale = 0;
  for (size_t K = 0; K < IntEnd; ++K) {
    if (S[K].Kind != TToken::Comma) continue;
    if (K > FirstDigit && K < LastIntDigit) Grouping = true;
    else if (K > LastIntDigit) ++Scale;
  }
  // Every percent sign multiplies by 100, so 0.5 in "0%" shows as "50%"; the sign itself is
  // written later as a literal.
  for (const TToken& T : S)
    if (T.Kind == TToken::Percent) Value *= 100;
  Value /= std::pow(1000.0, Scale);
  // Percent signs can scale a large number past what a double holds.
  if (!std::isfinite(Value)) return "#NUM!";

  Integer Decimals = 0;
  for (size_t K = Point; K < MantissaEnd; ++K)
    if (S[K].Kind == TToken::Digit) ++Decimals;

  String ExponentText;
  if (Exponent < S.size()) {
    Integer IntPlaces = 0;
    for (size_t K = 0; K < IntEnd; ++K)
      if (S[K].Kind == TToken::Digit) ++IntPlaces;
    IntPlaces = std::max(IntPlaces, 1);
    Integer Power = 0;
    // Zero keeps the exponent 0, as it has no logarithm.
    if (Value != 0) {
      Integer Magnitude = static_cast<Integer>(std::floor(std::log10(Value)));
      bool Engineering = IntPlaces > 1 && S[FirstDigit].Value[0] == '#';
      // The usual form fills all integer places: 12345 in "0.00E+00" has Power 4 and shows
      // "1.23E+04". When several places start with "#", Power is rounded down to a multiple of
      // their number: "##0.0E+0" gives Power 3 and "12.3E+3". Using floor keeps this right for
      // negative magnitudes: 0.5 becomes "500.0E-3".
      Power = Engineering ? static_cast<Integer>(std::floor(static_cast<double>(Magnitude) / IntPlaces)) * IntPlaces
                          : Magnitude - (IntPlaces - 1);
      Value /= std::pow(10.0, Power);
      // Rounding may carry into another digit: 9.99 -> 10.0
      if (std::stod(Decimal(Value, Decimals)) >= std::pow(10.0, IntPlaces) && !Engineering) {
        Value /= 10;
        ++Power;
      }
    }
    Integer ExpDigits = 0;
    for (size_t K = Exponent + 1; K < S.size(); ++K)
      if (S[K].Kind == TToken::Digit) ++ExpDigits;
    String Digits = std::to_string(std::abs(Power));
    while (static_cast<Integer>(Digits.size()) < ExpDigits) Digits.insert(Digits.begin(), '0');
    ExponentText.assign(1, 'E');
    // A minus is always written, a plus only where the code says "E+".
    if (Power < 0) ExponentText += '-';
    else if (S[Exponent].Value == "+") ExponentText += '+';
    ExponentText += Digits;
    for (size_t K = Exponent + 1; K < S.size(); ++K)
      ExponentText += LiteralText(S[K]);
  }

  // So can the power of ten of a mantissa with hundreds of places.
  if (!std::isfinite(Value)) return "#NUM!";
  String Fixed = Decimal(Value, Decimals);
  size_t Dot = Fixed.find('.');
  String IntDigits = Fixed.substr(0, Dot);
  String FracDigits = Dot == String::npos ? String() : Fixed.substr(Dot + 1);
  // Lets the placeholders decide about a zero integer part: 0.5 shows as ".50" in "#.00" and as
  // "0.50" in "0.00".
  if (IntDigits == "0") IntDigits.clear();

  String Out = FillInteger(S, 0, IntEnd, IntDigits, Grouping);
  if (Point < S.size() && Point < MantissaEnd) {
    Out += FormatSettings.DecimalSeparator;
    Out += FillFraction(S, Point + 1, MantissaEnd, FracDigits);
  }
  return Out + ExponentText;
}

// -------------------------------------------------------------------- dates

struct TDateParts {
  Integer Year, Month, Day, WeekDay;  // WeekDay 0 is Sunday
  Int64 TotalMSecs;                   // since day 0, for elapsed times
  Integer Hour, Minute, Second, MSec;
};

// Serial must not be negative, since division and remainder would then give negative parts;
// FormatWithSection turns such values away first.
TDateParts SplitSerial(double Serial, bool Date1904, Integer FractionDigits) {
  Int64 Unit = FractionDigits >= 3 ? 1 : FractionDigits == 2 ? 10 : FractionDigits == 1 ? 100 : 1000;
  // Rounds to the smallest unit shown before splitting, so that a carry reaches every field:
  // 1.999999 without fractions becomes day 2 at 0:00:00, not day 1 at 23:59:60.
  Int64 MSecs = std::llround(Serial * MSecsPerDayF / Unit) * Unit;
  TDateParts P{};
  P.TotalMSecs = MSecs;
  Int64 Days = MSecs / 86400000;
  Int64 Rest = MSecs % 86400000;
  P.Hour = static_cast<Integer>(Rest / 3600000);
  P.Minute = static_cast<Integer>(Rest / 60000 % 60);
  P.Second = static_cast<Integer>(Rest / 1000 % 60);
  P.MSec = static_cast<Integer>(Rest % 1000);
  // Excel counts a 29 February 1900 that the calendar never had, so no TDateTime stands for it and
  // its parts are set by hand.
  if (!Date1904 && Days == 60) {
    P.Year = 1900, P.Month = 2, P.Day = 29, P.WeekDay = 3;
  } else if (!Date1904 && Days == 0) {
    // Day 0, where a pure time of day lies, shows as 0 January 1900, a Saturday.
    P.Year = 1900, P.Month = 1, P.Day = 0, P.WeekDay = 6;
  } else {
    TDateTime Date = SerialToDateTime(static_cast<double>(Days), Date1904);
    Word Y, M, D;
    DecodeDate(Date, Y, M, D);
    P.Year = Y, P.Month = M, P.Day = D;
    // DayOfWeek counts from 1 for Sunday, the day name arrays from 0.
    P.WeekDay = DayOfWeek(Date) - 1;
  }
  return P;
}

// Value must not be negative; one of more than two digits is returned whole.
String TwoDigits(Int64 Value) {
  String Text = std::to_string(Value);
  if (Value < 10) Text.insert(Text.begin(), '0');
  return Text;
}

String FirstLetter(const String& S) {
  if (S.empty()) return S;
  size_t Len = 1;
  while (Len < S.size() && (S[Len] & 0xC0) == 0x80) ++Len;
  return S.substr(0, Len);
}

String FormatDateSection(const TSection& S, double Serial, bool Date1904) {
  // These must be known before anything is written: an AM/PM mark usually comes after the hour it
  // changes, and the number of fraction digits decides how the serial is rounded.
  Integer FractionDigits = 0;
  bool Twelve = false;
  for (const TToken& T : S) {
    if (T.Kind == TToken::SecondFraction) FractionDigits = std::max(FractionDigits, T.Size);
    if (T.Kind == TToken::AmPm) Twelve = true;
  }
  TDateParts P = SplitSerial(Serial, Date1904, FractionDigits);
  String Out;
  for (const TToken& T : S) {
    switch (T.Kind) {
      case TToken::Literal: Out += T.Value; break;
      case TToken::Point: Out += '.'; break;  // a separator like any other in a date
      case TToken::Comma: Out += ','; break;
      case TToken::Percent: Out += '%'; break;
      case TToken::Year:
        // One or two letters give the last two digits of the year, more give all of it.
        Out += T.Size <= 2 ? TwoDigits(P.Year % 100) : std::to_string(P.Year);
        break;
      case TToken::Month:
        // One or two letters show the number, three the short name, five only the first letter of
        // the name, and any other length the full name.
        if (T.Size == 1) Out += std::to_string(P.Month);
        else if (T.Size == 2) Out += TwoDigits(P.Month);
        else if (T.Size == 3) Out += FormatSettings.ShortMonthNames[P.Month - 1];
        else if (T.Size == 5) Out += FirstLetter(FormatSettings.LongMonthNames[P.Month - 1]);
        else Out += FormatSettings.LongMonthNames[P.Month - 1];
        break;
      case TToken::Day:
        if (T.Size == 1) Out += std::to_string(P.Day);
        else if (T.Size == 2) Out += TwoDigits(P.Day);
        else if (T.Size == 3) Out += FormatSettings.ShortDayNames[P.WeekDay];
        else Out += FormatSettings.LongDayNames[P.WeekDay];
        break;
      case TToken::Hour: {
        // On a twelve-hour clock hours 0 and 12 both show as 12, and 13 as 1.
        Integer Hour = Twelve ? (P.Hour % 12 == 0 ? 12 : P.Hour % 12) : P.Hour;
        Out += T.Size == 1 ? std::to_string(Hour) : TwoDigits(Hour);
        break;
      }
      case TToken::Minute: Out += T.Size == 1 ? std::to_string(P.Minute) : TwoDigits(P.Minute); break;
      case TToken::Second: Out += T.Size == 1 ? std::to_string(P.Second) : TwoDigits(P.Second); break;
      case TToken::SecondFraction: {
        // Adding 1000 keeps the leading zeros: 50 ms becomes "1050", and two digits after the 1
        // give "05". Cutting digits off loses nothing, as SplitSerial has already rounded to the
        // unit shown.
        String Digits = std::to_string(1000 + P.MSec).substr(1, T.Size);
        Out += FormatSettings.DecimalSeparator + Digits;
        break;
      }
      case TToken::AmPm: {
        bool Pm = P.Hour >= 12;
        if (T.Value == "A/P") Out += Pm ? "P" : "A";
        else Out += Pm ? FormatSettings.TimePMString : FormatSettings.TimeAMString;
        break;
      }
      case TToken::Elapsed: {
        // Counts from day 0 without wrapping at midnight, so 1.5 shows as "36" under "[h]".
        Int64 Seconds = P.TotalMSecs / 1000;
        Int64 Amount = T.Unit == 'h' ? Seconds / 3600 : T.Unit == 'm' ? Seconds / 60 : Seconds;
        String Digits = std::to_string(Amount);
        while (static_cast<Integer>(Digits.size()) < T.Size) Digits.insert(Digits.begin(), '0');
        Out += Digits;
        break;
      }
      default: break;
    }
  }
  return Out;
}

// ---------------------------------------------------------------- sections

String FormatWithSection(const TSection& S, double Value, bool Date1904) {
  if (HasKind(S, TToken::General)) {
    String Out;
    for (const TToken& T : S)
      Out += T.Kind == TToken::General ? FormatGeneral(Value) : T.Kind == TToken::Literal ? T.Value : "";
    return Out;
  }
  // Both limits mean the same day: 2958466 - 1462 = 2957004, where 1462 is the distance between
  // the two date systems. The check also keeps negative serials away from SplitSerial.
  if (IsDateSection(S)) {
    // Excel shows "####" for a day before its first or after 31.12.9999.
    if (Value < 0 || Value >= (Date1904 ? 2957004 : 2958466)) return FormatGeneral(Value);
    return FormatDateSection(S, Value, Date1904);
  }
  return FormatNumberSection(S, Value);
}

String FormatNumber(double Value, const std::vector<TSection>& Sections, bool Date1904) {
  std::vector<const TSection*> Numeric;
  // Sections with an "@" are for texts and don't count when the sections for signs are picked.
  for (const TSection& S : Sections)
    if (!HasKind(S, TToken::Text)) Numeric.push_back(&S);
  if (Numeric.empty() || (Numeric.size() == 1 && Numeric[0]->empty())) return FormatGeneral(Value);
  // The second section gets the value without its sign and must show that itself: -5 in "0;(0)"
  // becomes "(5)".
  if (Value < 0 && Numeric.size() >= 2) return FormatWithSection(*Numeric[1], -Value, Date1904);
  if (Value == 0 && Numeric.size() >= 3) return FormatWithSection(*Numeric[2], 0, Date1904);
  const TSection& First = *Numeric[0];
  // With a single section the minus is put in front, so -5 in "0.00" gives "-5.00". A date section
  // is left out so that it sees the negative value and falls back to General.
  if (Value < 0 && !IsDateSection(First)) return String(1, '-').append(FormatWithSection(First, -Value, Date1904));
  return FormatWithSection(First, Value, Date1904);
}

String FormatText(const String& Text, const std::vector<TSection>& Sections) {
  const TSection* TextSection = nullptr;
  // A fourth section is used for texts even without an "@", in which case only its literals show.
  // Failing that, the first section with an "@" is taken, and without one the text is returned as
  // it is.
  if (Sections.size() >= 4) TextSection = &Sections[3];
  for (const TSection& S : Sections)
    if (!TextSection && HasKind(S, TToken::Text)) TextSection = &S;
  if (!TextSection) return Text;
  String Out;
  for (const TToken& T : *TextSection)
    if (T.Kind == TToken::Text) Out += Text;
    else if (T.Kind == TToken::Literal) Out += T.Value;
  return Out;
}

}  // namespace

// Value is taken by value so that its text can be moved out. Kinds other than Text and Number
// ignore the format code.
String FormatCellValue(TCellValue Value, const String& FormatCode, bool Date1904) {
  switch (Value.Kind) {
    case TCellKind::Empty:
    case TCellKind::Formula: return String();
    case TCellKind::Boolean: return Value.Boolean ? "TRUE" : "FALSE";
    case TCellKind::Error: return CellErrorText(Value.Error);
    case TCellKind::Text:
      // A format without an @ or a fourth section shows a text as it is,
      // as most cells' formats do: those are not read.
      if (std::none_of(FormatCode.begin(), FormatCode.end(), [](char C) { return C == '@' || C == ';'; }))
        return std::move(Value.Text);
      return FormatText(Value.Text, Tokenize(FormatCode));
    case TCellKind::Number:
      // The number routines take logarithms and convert to integers, so infinities and NaN must
      // stop here.
      if (!std::isfinite(Value.Number)) return "#NUM!";
      return FormatNumber(Value.Number, Tokenize(FormatCode), Date1904);
  }
  return String();
}

// Only the first section decides, whatever the later ones hold.
bool IsDateFormat(const String& FormatCode) {
  std::vector<TSection> Sections = Tokenize(FormatCode);
  return IsDateSection(Sections.front());
}

// TDateTime counts from 30 December 1899. Serial 1 is 1 January 1900, which is TDateTime 2, hence
// the added day; from 61, 1 March 1900, both counts agree. Serial 60 lands on 61 as well, which is
// why SplitSerial handles that day itself. In the 1904 system serial 0 is 1 January 1904,
// TDateTime 1462.
TDateTime SerialToDateTime(double Serial, bool Date1904) {
  if (Date1904) return Serial + 1462;
  return Serial < 61 ? Serial + 1 : Serial;
}

double DateTimeToSerial(TDateTime Value, bool Date1904) {
  if (Date1904) return Value - 1462;
  // Reverses SerialToDateTime: 60, 28 February 1900, gives 59 and 61 stays 61, so serial 60 is
  // never produced.
  return Value < 61 ? Value - 1 : Value;
}
