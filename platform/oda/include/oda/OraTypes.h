#pragma once
// Data types of columns, parameters and package variables, as the server
// declares them, and how values are kept in the embedded database: numbers
// as numbers, texts as UTF-8, dates as ISO texts "YYYY-MM-DD HH:MM:SS".
#include <string_view>

#include "rtl/DateTime.h"
#include "rtl/Types.h"
#include "rtl/Variant.h"

enum class TOraDataType { Unknown, String, FixedChar, Integer, Float, DateTime, Memo, Cursor };

struct TOraTypeInfo {
  TOraDataType DataType = TOraDataType::Unknown;
  Integer Size = 0;  // characters of a string type; 0 when not declared

  // A string, fixed string or memo: its values are texts as stored.
  bool IsText() const {
    return DataType == TOraDataType::String || DataType == TOraDataType::FixedChar || DataType == TOraDataType::Memo;
  }
};

// Oracle declarations: VARCHAR2(40) and VARCHAR(n) are strings, CHAR(1) fixed
// strings, NUMBER(p) and NUMBER(p,0) with p <= 9 and INTEGER integers, other
// NUMBER, FLOAT and REAL floats, DATE and TIMESTAMP date-times, CLOB memos,
// REF CURSOR and SYS_REFCURSOR cursors. Anything else is Unknown.
TOraTypeInfo OraTypeFromDeclaration(std::string_view Declared);

struct TOraColumn {
  String Name;
  TOraTypeInfo Type;
};

// A date-time to the second, as its stored form shows it.
struct TOraDateTimeParts {
  Word Year, Month, Day, Hour, Minute, Second;
};
TOraDateTimeParts OraDateTimeParts(TDateTime Value);
// The stored form of a date-time, to the second: "YYYY-MM-DD HH:MM:SS".
String OraDateTimeText(TDateTime Value);
// The same text in a buffer of its own, for a value passed on at once.
struct TOraDateTimeChars {
  char Text[20];
  std::string_view View() const { return {Text, sizeof Text - 1}; }
};
TOraDateTimeChars OraDateTimeChars(TDateTime Value);
// Reads "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS".
bool TryOraTextToDateTime(std::string_view Text, TDateTime& Value);

// Value converted to the declared type (Null stays Null); raises
// EOraError naming the value when it does not convert.
Variant OraConvertValue(const Variant& Value, TOraTypeInfo Type);
