#pragma once
// One prepared statement of the embedded driver, with values passed and read
// as variants. Errors raise EOraError with the driver's message.
#include <string_view>

#include "oda/OraTypes.h"

struct sqlite3;
struct sqlite3_stmt;

class TSqliteStatement {
public:
  // Prepares the first statement of Sql; Tail, when given, gets the text
  // after it. A text of blanks and comments only gives an empty statement.
  TSqliteStatement(sqlite3* Db, std::string_view Sql, std::string_view* Tail = nullptr);
  ~TSqliteStatement();
  TSqliteStatement(const TSqliteStatement&) = delete;
  TSqliteStatement& operator=(const TSqliteStatement&) = delete;

  bool Empty() const { return FHandle == nullptr; }
  bool ReadOnly() const;

  Integer ParamCount() const;
  // The name of parameter Index (1-based) without its colon, upper case.
  String ParamName(Integer Index) const;
  void Bind(Integer Index, const Variant& Value);

  // Runs to the next row: false when the statement is done.
  bool Step();
  void Reset();

  Integer ColumnCount() const;
  String ColumnName(Integer Index) const;  // upper case, as Oracle names columns
  // The declared type of a column taken straight from a table or view, else Unknown.
  TOraTypeInfo DeclaredType(Integer Index) const;
  // The type the current row's value is stored with.
  TOraTypeInfo StoredType(Integer Index) const;
  Variant Column(Integer Index, TOraTypeInfo Type) const;

private:
  [[noreturn]] void Fail() const;

  sqlite3* FDb;
  sqlite3_stmt* FHandle = nullptr;
};

// A statement's value passed to the driver: '' is NULL, dates are ISO texts.
void BindOraValue(sqlite3_stmt* Statement, Integer Index, const Variant& Value);
