/*
 * Gives SQLite the Oracle functions TRUNC, TO_DATE and TO_CHAR, and converts values between SQLite
 * and Variant. Dates travel through SQL as text in the form "YYYY-MM-DD HH:MI:SS", so a date
 * argument is a text that TryOraTextToDateTime accepts. TO_DATE and TO_CHAR share ParseFormat,
 * which splits a format into elements and literals for ToDate to read by and ToChar to write by.
 * Errors are thrown as exceptions, and Guarded turns them into SQL errors so that they do not pass
 * through SQLite's C code.
 */
#include "OraSqlFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "oda/OraError.h"
#include "oda/OraTokenizer.h"
#include "oda/OraTypes.h"

namespace {

// Valid until the value changes: the argument's own bytes. Read as a blob,
// the same bytes, since text read as text is copied to add a terminator.
std::string_view TextView(sqlite3_value* Value) {
  const void* Bytes = sqlite3_value_blob(Value);
  // The size is asked for after the pointer, since fetching the bytes may convert the value, a
  // number to its text for instance, and the size must be that of the result.
  return Bytes ? std::string_view(static_cast<const char*>(Bytes), size_t(sqlite3_value_bytes(Value)))
               : std::string_view();
}

}  // namespace

Variant OraValueFromSql(sqlite3_value* Value) {
  switch (sqlite3_value_type(Value)) {
    case SQLITE_INTEGER: {
      Int64 Number = sqlite3_value_int64(Value);
      // Numbers that fit 32 bits come out as Integer, larger ones as Int64: 2147483647 is still an
      // Integer, 2147483648 is not.
      if (Number >= INT32_MIN && Number <= INT32_MAX) return Integer(Number);
      return Number;
    }
    case SQLITE_FLOAT:
      return sqlite3_value_double(Value);
    case SQLITE_NULL:
      return Null();
    default: {
      String Text(TextView(Value));
      // As in Oracle, an empty text is null; OraResultToSql keeps the same rule on the way back.
      return Text.empty() ? Null() : Variant(Text);
    }
  }
}

namespace {

void ResultDateTime(sqlite3_context* Context, const TOraDateTimeChars& Date) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, as the characters are gone once the caller
  // returns.
  sqlite3_result_text(Context, Date.Text, int(Date.View().size()), SQLITE_TRANSIENT);
}

}  // namespace

void OraResultToSql(sqlite3_context* Context, const Variant& Value) {
  switch (Value.Type()) {
    case varEmpty:
    case varNull:
      sqlite3_result_null(Context);
      return;
    case varSingle:
    case varDouble:
    case varCurrency:
      sqlite3_result_double(Context, Value.AsDouble());
      return;
    case varBoolean:
      sqlite3_result_int(Context, Value.AsBoolean() ? 1 : 0);
      return;
    case varDate:
      ResultDateTime(Context, OraDateTimeChars(Value.AsDateTime()));
      return;
    case varString:
    case varOleStr: {
      String Text = Value.AsString();
      if (Text.empty()) sqlite3_result_null(Context);
      else sqlite3_result_text(Context, Text.c_str(), int(Text.size()), SQLITE_TRANSIENT);
      return;
    }
    default:
      // The types not listed above go out as 64-bit integers.
      sqlite3_result_int64(Context, Value.AsInt64());
  }
}

namespace {

enum class TElement { Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second, Literal };

struct TFormatPart {
  TElement Kind;
  String Text;  // of a literal
};

// Elements that a format leaves out keep these values, so TO_DATE with "YYYY" alone gives 1
// January of that year at midnight.
struct TDateParts {
  int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

std::vector<TFormatPart> ParseFormat(const String& Format, const char* Function) {
  // The first match wins, so a longer name must stand before its own beginning. With YY ahead of
  // YYYY a four-digit year would be read as two short ones, and with HH ahead of HH24 the "24"
  // left over would be refused.
  static const std::pair<const char*, TElement> Elements[] = {
      {"YYYY", TElement::Year4}, {"HH24", TElement::Hour24}, {"HH12", TElement::Hour12},
      {"YY", TElement::Year2},   {"MM", TElement::Month},    {"DD", TElement::Day},
      {"HH", TElement::Hour12},  {"MI", TElement::Minute},   {"SS", TElement::Second}};
  std::vector<TFormatPart> Parts;
  // Elements are matched in any case, but literals are cut from Format to keep their own.
  // Positions in Upper serve for both, so the two strings must stay equally long.
  String Upper = SqlUpperName(Format);
  size_t I = 0;
  while (I < Upper.size()) {
    bool Found = false;
    for (auto [Name, Kind] : Elements) {
      if (Upper.compare(I, std::char_traits<char>::length(Name), Name) == 0) {
        Parts.push_back({Kind, String()});
        I += std::char_traits<char>::length(Name);
        Found = true;
        break;
      }
    }
    if (Found) continue;
    if (Upper[I] == '"') {
      size_t End = Format.find('"', I + 1);
      if (End == String::npos) End = Format.size();
      Parts.push_back({TElement::Literal, Format.substr(I + 1, End - I - 1)});
      I = End + 1;
    } else if (IsLetter(Upper[I]) || (Upper[I] >= '0' && Upper[I] <= '9')) {
      // The whole run of letters and digits goes into the message: "DD MON" complains of MON, not
      // of its first letter.
      size_t End = I;
      while (End < Upper.size() && (IsLetter(Upper[End]) || (Upper[End] >= '0' && Upper[End] <= '9'))) ++End;
      throw EOraError(String(Function) + ": the format element " + Format.substr(I, End - I) +
                      " is not supported");
    } else {
      Parts.push_back({TElement::Literal, String(1, Format[I])});
      ++I;
    }
  }
  return Parts;
}

TDateParts DecodeParts(TDateTime Value) {
  const TOraDateTimeParts Shown = OraDateTimeParts(Value);
  return {Shown.Year, Shown.Month, Shown.Day, Shown.Hour, Shown.Minute, Shown.Second};
}

String EncodeParts(const TDateParts& Parts, const String& Source) {
  TDateTime Date, Time;
  // Reading checks digits only, so impossible dates are caught here: "31.02.2024" fits its format
  // and fails at this point.
  if (!TryEncodeDate(Word(Parts.Year), Word(Parts.Month), Word(Parts.Day), Date) ||
      !TryEncodeTime(Word(Parts.Hour), Word(Parts.Minute), Word(Parts.Second), 0, Time))
    throw EOraError("TO_DATE: \"" + Source + "\" is not a valid date");
  return OraDateTimeText(Date + Time);
}

String ToDate(const String& Text, const String& Format) {
  TDateParts Parts;
  size_t Pos = 0;
  auto Mismatch = [&]() {
    return EOraError("TO_DATE: \"" + Text + "\" does not match the format \"" + Format + "\"");
  };
  // Text is read from left to right, each element taking up to its width in digits. "5.3.2024" by
  // "DD.MM.YYYY" gives day 5, since the point stops the digits, then month 3 and year 2024.
  for (const TFormatPart& Part : ParseFormat(Format, "TO_DATE")) {
    if (Part.Kind == TElement::Literal) {
      for (size_t K = 0; K < Part.Text.size(); ++K) {
        // A literal character accepts any character other than a letter or digit, so "05/03/2024"
        // fits "DD.MM.YYYY" too.
        if (Pos >= Text.size() || IsLetter(Text[Pos]) || (Text[Pos] >= '0' && Text[Pos] <= '9'))
          throw Mismatch();
        ++Pos;
      }
      continue;
    }
    size_t Width = Part.Kind == TElement::Year4 ? 4 : 2;
    int Number = 0;
    size_t Digits = 0;
    while (Digits < Width && Pos < Text.size() && Text[Pos] >= '0' && Text[Pos] <= '9') {
      Number = Number * 10 + (Text[Pos++] - '0');
      ++Digits;
    }
    // Fewer digits than the width will do, but at least one is required.
    if (Digits == 0) throw Mismatch();
    switch (Part.Kind) {
      case TElement::Year4: Parts.Year = Number; break;
      // A two-digit year always falls in this century's hundred: 24 is 2024 and 99 is 2099.
      case TElement::Year2: Parts.Year = 2000 + Number; break;
      case TElement::Month: Parts.Month = Number; break;
      case TElement::Day: Parts.Day = Number; break;
      case TElement::Hour24:
      case TElement::Hour12: Parts.Hour = Number; break;
      case TElement::Minute: Parts.Minute = Number; break;
      case TElement::Second: Parts.Second = Number; break;
      case TElement::Literal: break;
    }
  }
  // Text left over after the last element is a mismatch, not ignored.
  if (Pos != Text.size()) throw Mismatch();
  return EncodeParts(Parts, Text);
}

String ToChar(TDateTime Value, const String& Format) {
  TDateParts Date = DecodeParts(Value);
  String Out;
  char Buffer[16];
  for (const TFormatPart& Part : ParseFormat(Format, "TO_CHAR")) {
    int Number = 0, Width = 2;
    switch (Part.Kind) {
      case TElement::Literal: Out += Part.Text; continue;
      case TElement::Year4: Number = Date.Year; Width = 4; break;
      case TElement::Year2: Number = Date.Year % 100; break;
      case TElement::Month: Number = Date.Month; break;
      case TElement::Day: Number = Date.Day; break;
      case TElement::Hour24: Number = Date.Hour; break;
      // A twelve-hour clock has no 0: hours 0 and 12 both show as 12, and 13 shows as 1.
      case TElement::Hour12: Number = Date.Hour % 12 == 0 ? 12 : Date.Hour % 12; break;
      case TElement::Minute: Number = Date.Minute; break;
      case TElement::Second: Number = Date.Second; break;
    }
    // Numbers are padded with zeros to the element's width: month 3 gives "03", year 987 gives
    // "0987".
    std::snprintf(Buffer, sizeof Buffer, "%0*d", Width, Number);
    Out += Buffer;
  }
  return Out;
}

String Text(sqlite3_value* Value) { return String(TextView(Value)); }

// The text a date argument is stored as; empty for a value of another type.
std::string_view DateText(sqlite3_value* Value) {
  return sqlite3_value_type(Value) == SQLITE_TEXT ? TextView(Value) : std::string_view();
}

bool DateArgument(sqlite3_value* Value, TDateTime& Date) { return TryOraTextToDateTime(DateText(Value), Date); }

// Runs Body, turning an exception into the function's error.
template <typename TBody>
void Guarded(sqlite3_context* Context, TBody Body) {
  try {
    Body();
  } catch (const std::exception& E) {
    sqlite3_result_error(Context, E.what(), -1);
  }
}

// How much of a stored date "YYYY-MM-DD HH:MI:SS" truncating to Unit (upper
// case) keeps; none for a unit not supported.
std::optional<size_t> KeptByDateUnit(std::string_view Unit) {
  // The counts are lengths of the text kept. Of "2024-05-17 13:45:10", 10 keeps "2024-05-17", 8
  // keeps "2024-05-" and 5 keeps "2024-".
  if (Unit == "DD" || Unit == "DDD" || Unit == "J") return 10;
  if (Unit == "MM" || Unit == "MON" || Unit == "MONTH") return 8;
  if (Unit == "YYYY" || Unit == "YEAR" || Unit == "YY" || Unit == "Y") return 5;
  return std::nullopt;
}

void Trunc(sqlite3_context* Context, int Count, sqlite3_value** Values) {
  Guarded(Context, [&] {
    if (sqlite3_value_type(Values[0]) == SQLITE_NULL) return sqlite3_result_null(Context);
    TDateTime Date;
    std::string_view Source = DateText(Values[0]);
    // Dates are tried before numbers, because the second argument means a unit for a date and a
    // count of digits for a number.
    if (TryOraTextToDateTime(Source, Date)) {
      // A valid stored date keeps its text up to the unit; the rest is of
      // the unit's first moment.
      String Unit = Count > 1 ? SqlUpperName(TextView(Values[1])) : "DD";
      std::optional<size_t> Kept = KeptByDateUnit(Unit);
      if (!Kept) throw EOraError("TRUNC: the date unit " + Unit + " is not supported");
      // The kept characters overwrite the start of this text. For "MM", "2024-05-" replaces the
      // first 8 and "01 00:00:00" remains, giving "2024-05-01 00:00:00".
      TOraDateTimeChars Result = {"0000-01-01 00:00:00"};
      Source.copy(Result.Text, *Kept);
      return ResultDateTime(Context, Result);
    }
    // The numeric type is asked for, so a text that reads as a number, such as "12.5", is
    // truncated like one.
    if (sqlite3_value_numeric_type(Values[0]) == SQLITE_TEXT)
      throw EOraError("TRUNC: \"" + Text(Values[0]) + "\" is neither a date nor a number");
    int Digits = Count > 1 ? sqlite3_value_int(Values[1]) : 0;
    // An integer has no decimals to cut and is returned directly; a detour through double would
    // lose digits of large values.
    if (sqlite3_value_numeric_type(Values[0]) == SQLITE_INTEGER && Digits >= 0)
      return sqlite3_result_int64(Context, sqlite3_value_int64(Values[0]));
    // For 12.789 and 1 digit, 127.89 is cut to 127 and divided back to 12.7. The cut goes towards
    // zero, so -12.789 gives -12.7.
    double Scale = std::pow(10.0, Digits);
    double Result = std::trunc(sqlite3_value_double(Values[0]) * Scale) / Scale;
    // Whole results go out as integers while they are below 9e15, a range in which a double still
    // holds every whole number exactly.
    if (Digits <= 0 && std::fabs(Result) < 9e15) return sqlite3_result_int64(Context, Int64(Result));
    sqlite3_result_double(Context, Result);
  });
}

void ToDateFunction(sqlite3_context* Context, int Count, sqlite3_value** Values) {
  Guarded(Context, [&] {
    if (sqlite3_value_type(Values[0]) == SQLITE_NULL) return sqlite3_result_null(Context);
    String Source = Text(Values[0]);
    String Result;
    TDateTime Date;
    // Without a format, the stored form is tried first and the day-first form next. "17.05.2024"
    // has 10 characters, so anything longer is expected to carry a time.
    if (Count > 1) Result = ToDate(Source, Text(Values[1]));
    else if (TryOraTextToDateTime(Source, Date)) Result = OraDateTimeText(Date);
    else Result = ToDate(Source, Source.size() > 10 ? "DD.MM.YYYY HH24:MI:SS" : "DD.MM.YYYY");
    sqlite3_result_text(Context, Result.c_str(), -1, SQLITE_TRANSIENT);
  });
}

void ToCharFunction(sqlite3_context* Context, int Count, sqlite3_value** Values) {
  Guarded(Context, [&] {
    if (sqlite3_value_type(Values[0]) == SQLITE_NULL) return sqlite3_result_null(Context);
    TDateTime Date;
    if (Count > 1) {
      if (!DateArgument(Values[0], Date))
        throw EOraError("TO_CHAR: only dates can be formatted, not \"" + Text(Values[0]) + "\"");
      String Result = ToChar(Date, Text(Values[1]));
      return sqlite3_result_text(Context, Result.c_str(), -1, SQLITE_TRANSIENT);
    }
    if (sqlite3_value_type(Values[0]) == SQLITE_FLOAT) {
      // Numbers print with a point and without trailing zeros.
      char Buffer[40];
      // Fifteen significant digits hide the binary remainder of a double: 0.1 + 0.2 prints as 0.3.
      std::snprintf(Buffer, sizeof Buffer, "%.15g", sqlite3_value_double(Values[0]));
      return sqlite3_result_text(Context, Buffer, -1, SQLITE_TRANSIENT);
    }
    // Integers and texts, stored dates among them, are returned as their own text.
    String Result = Text(Values[0]);
    sqlite3_result_text(Context, Result.c_str(), -1, SQLITE_TRANSIENT);
  });
}

}  // namespace

void RegisterOraSqlFunctions(sqlite3* Db) {
  // SQLITE_DETERMINISTIC lets SQLite reuse a result for equal arguments, so these functions must
  // depend on nothing but their arguments, neither the clock nor the session.
  const int Flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  // SQLite itself refuses other argument counts, so the functions read Values[0] unchecked and
  // only test Count before Values[1].
  for (int Count : {1, 2}) {
    sqlite3_create_function_v2(Db, "TRUNC", Count, Flags, nullptr, Trunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(Db, "TO_DATE", Count, Flags, nullptr, ToDateFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(Db, "TO_CHAR", Count, Flags, nullptr, ToCharFunction, nullptr, nullptr, nullptr);
  }
}
