/*
 * Runs SQL through SQLite under Oracle's conventions, with names in upper case and empty text as
 * NULL. The constructor prepares one statement; parameters are then bound from 1, Step is called
 * until it returns false, and columns, counted from 0, are read between steps. A failed prepare or
 * step ends in Fail, which throws EOraError. What the statement takes and gives is read on first
 * request and kept.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

#include <cctype>

#include "SqliteTransaction.h"
#include "oda/OraError.h"
#include "oda/OraTokenizer.h"

namespace {

// The first word of a statement, past blanks and comments, in upper case.
String FirstWord(std::string_view Sql) {
  size_t At = 0;
  // Each round skips blanks and at most one comment, so a block comment, a line comment and then
  // "create table" give CREATE. A comment that runs to the end of the text sets At to npos, which
  // must return below before substr throws on it.
  for (;;) {
    while (At < Sql.size() && std::isspace(static_cast<unsigned char>(Sql[At]))) ++At;
    if (Sql.substr(At, 2) == "--") {
      At = Sql.find('\n', At);
    } else if (Sql.substr(At, 2) == "/*") {
      size_t Close = Sql.find("*/", At + 2);
      At = Close == Sql.npos ? Close : Close + 2;
    } else {
      break;
    }
    if (At == Sql.npos) return String();
  }
  size_t End = At;
  while (End < Sql.size() && std::isalpha(static_cast<unsigned char>(Sql[End]))) ++End;
  return SqlUpperName(Sql.substr(At, End - At));
}

}  // namespace

TSqliteStatement::TSqliteStatement(sqlite3* Db, std::string_view Sql, std::string_view* Tail)
    : FDb(Db) {
  const char* Rest = nullptr;
  // On an error SQLite leaves the handle null, so nothing leaks although the destructor does not
  // run after a throw here.
  if (sqlite3_prepare_v2(Db, Sql.data(), int(Sql.size()), &FHandle, &Rest) != SQLITE_OK) Fail();
  // Rest points into Sql: for "SELECT 1; SELECT 2" it is 9 bytes in, and Tail gets " SELECT 2".
  if (Tail) *Tail = Sql.substr(size_t(Rest - Sql.data()));
  if (FHandle && !ReadOnly()) {
    String Verb = FirstWord(sqlite3_sql(FHandle));
    FChangesSchema = Verb == "CREATE" || Verb == "DROP" || Verb == "ALTER" || Verb == "ATTACH" || Verb == "DETACH";
  }
}

TSqliteStatement::~TSqliteStatement() { sqlite3_finalize(FHandle); }

void TSqliteStatement::Fail() const {
  // Taken before the calls below, which can replace the connection's last error.
  String Message = DriverErrorMessage(FDb);
  if (DatabaseLocked(FDb)) {
    // The write waited its time: give up the transaction it began, which
    // holds nothing of this connection's own.
    sqlite3_reset(FHandle);
    EndReadOnlyTransaction(FDb);
  }
  throw EOraError(Message);
}

String TSqliteStatement::Sql() const { return FHandle ? String(sqlite3_sql(FHandle)) : String(); }

bool TSqliteStatement::ReadOnly() const { return sqlite3_stmt_readonly(FHandle) != 0; }

Integer TSqliteStatement::ParamCount() const { return sqlite3_bind_parameter_count(FHandle); }

const String& TSqliteStatement::ParamName(Integer Index) const { return Shape().ParamNames.at(size_t(Index - 1)); }

void BindOraValue(sqlite3_stmt* Statement, Integer Index, const Variant& Value) {
  switch (Value.Type()) {
    case varEmpty:
    case varNull:
      sqlite3_bind_null(Statement, Index);
      return;
    case varSingle:
    case varDouble:
    case varCurrency:
      sqlite3_bind_double(Statement, Index, Value.AsDouble());
      return;
    case varDate: {
      TOraDateTimeChars Date = OraDateTimeChars(Value.AsDateTime());
      // Date ends with this block, so the driver must make its own copy of the text.
      sqlite3_bind_text(Statement, Index, Date.Text, int(Date.View().size()), SQLITE_TRANSIENT);
      return;
    }
    case varBoolean:
      sqlite3_bind_int(Statement, Index, Value.AsBoolean() ? 1 : 0);
      return;
    case varString:
    case varOleStr: {
      std::string_view Text = Value.TextView();
      if (Text.empty()) sqlite3_bind_null(Statement, Index);
      else sqlite3_bind_text(Statement, Index, Text.data(), int(Text.size()), SQLITE_TRANSIENT);
      return;
    }
    // Types not named above go as 64-bit integers; one that holds anything else needs its own
    // case.
    default:
      sqlite3_bind_int64(Statement, Index, Value.AsInt64());
  }
}

void TSqliteStatement::Bind(Integer Index, const Variant& Value) { BindOraValue(FHandle, Index, Value); }

bool TSqliteStatement::Step() {
  // Asked before every step, so the call is repeated for a writing statement that returns rows.
  if (!ReadOnly()) BeginWriteTransaction(FDb);
  int Rc = sqlite3_step(FHandle);
  if (Rc == SQLITE_ROW) return true;
  if (Rc == SQLITE_DONE) return false;
  Fail();
}

// Bound values stay, so the statement can run again with them.
void TSqliteStatement::Reset() { sqlite3_reset(FHandle); }

void TSqliteStatement::Clear() {
  // An empty statement has no handle, and sqlite3_clear_bindings needs one.
  if (Empty()) return;
  sqlite3_reset(FHandle);
  sqlite3_clear_bindings(FHandle);
}

Integer TSqliteStatement::ColumnCount() const { return sqlite3_column_count(FHandle); }

const TSqliteStatement::TShape& TSqliteStatement::Shape() const {
  if (FShape) return *FShape;
  TShape Shape;
  for (Integer I = 1; I <= ParamCount(); ++I) {
    const char* Name = sqlite3_bind_parameter_name(FHandle, I);
    // Drops the prefix character: ":id" becomes "ID". A plain "?" has no name and gives an empty
    // string.
    Shape.ParamNames.push_back(Name ? SqlUpperName(Name + 1) : String());
  }
  for (Integer I = 0; I < ColumnCount(); ++I) {
    const char* Declared = sqlite3_column_decltype(FHandle, I);
    Shape.Columns.push_back({SqlUpperName(sqlite3_column_name(FHandle, I)),
                             Declared ? OraTypeFromDeclaration(Declared) : TOraTypeInfo{}});
  }
  // Stored only when complete, so an exception above leaves the next call to start afresh.
  FShape = std::move(Shape);
  return *FShape;
}

const String& TSqliteStatement::ColumnName(Integer Index) const { return Shape().Columns.at(size_t(Index)).Name; }

TOraTypeInfo TSqliteStatement::DeclaredType(Integer Index) const { return Shape().Columns.at(size_t(Index)).Declared; }

TOraTypeInfo TSqliteStatement::StoredType(Integer Index) const {
  switch (sqlite3_column_type(FHandle, Index)) {
    case SQLITE_INTEGER:
      return {TOraDataType::Integer, 0};
    case SQLITE_FLOAT:
      return {TOraDataType::Float, 0};
    // NULL and blob values are reported as String too.
    default:
      return {TOraDataType::String, 0};
  }
}

bool TSqliteStatement::StoredText(Integer Index, std::string_view& Text) const {
  // The type is asked first, since reading a value as text may convert it and leave its type
  // undefined.
  if (sqlite3_column_type(FHandle, Index) != SQLITE_TEXT) return false;
  const char* Chars = reinterpret_cast<const char*>(sqlite3_column_text(FHandle, Index));
  size_t Bytes = size_t(sqlite3_column_bytes(FHandle, Index));
  if (Bytes == 0) return false;
  Text = {Chars, Bytes};
  return true;
}

Variant TSqliteStatement::Column(Integer Index, TOraTypeInfo Type) const {
  Variant Stored;
  switch (sqlite3_column_type(FHandle, Index)) {
    case SQLITE_NULL:
      return Null();
    case SQLITE_INTEGER: {
      Int64 Number = sqlite3_column_int64(FHandle, Index);
      // 2147483647 stays an Integer, while 2147483648 becomes an Int64 and misses the shortcut for
      // integer columns below.
      if (Number >= INT32_MIN && Number <= INT32_MAX) Stored = Integer(Number);
      else Stored = Number;
      break;
    }
    case SQLITE_FLOAT:
      Stored = sqlite3_column_double(FHandle, Index);
      break;
    default: {
      // An empty text is NULL, as in Oracle.
      const char* Text = reinterpret_cast<const char*>(sqlite3_column_text(FHandle, Index));
      size_t Bytes = size_t(sqlite3_column_bytes(FHandle, Index));
      if (Bytes == 0) return Null();
      // A date is read straight from the column's text, without a String between.
      TDateTime Date;
      // Text that does not parse as a date falls through to OraConvertValue at the end.
      if (Type.DataType == TOraDataType::DateTime && TryOraTextToDateTime({Text, Bytes}, Date))
        return VarFromDateTime(Date);
      Stored = Variant(std::string_view(Text, Bytes));
    }
  }
  if (Type.DataType == TOraDataType::Unknown) return Stored;
  if (Type.DataType == TOraDataType::Integer && Stored.Type() == varInteger) return Stored;
  // Text of a text column and a number of a float column need no conversion.
  if (Type.IsText() && Stored.Type() == varString) return Stored;
  // An integer 3 stored in a float column comes back as 3.0.
  if (Type.DataType == TOraDataType::Float && Stored.Type() != varString) return Stored.AsDouble();
  return OraConvertValue(Stored, Type);
}
