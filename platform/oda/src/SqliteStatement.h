#pragma once
// One prepared statement of the embedded driver, with values passed and read
// as variants. Errors raise EOraError with the driver's message.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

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
  // The text of the statement, as prepared.
  String Sql() const;
  bool ReadOnly() const;
  // The statement creates, drops or alters schema objects, or attaches or
  // detaches a database.
  bool ChangesSchema() const { return FChangesSchema; }

  Integer ParamCount() const;
  // The name of parameter Index (1-based) without its colon, upper case.
  const String& ParamName(Integer Index) const;
  void Bind(Integer Index, const Variant& Value);

  // Runs to the next row: false when the statement is done.
  bool Step();
  void Reset();
  // Reset, and every parameter unbound (NULL).
  void Clear();

  Integer ColumnCount() const;
  const String& ColumnName(Integer Index) const;  // upper case, as Oracle names columns
  // The declared type of a column taken straight from a table or view, else Unknown.
  TOraTypeInfo DeclaredType(Integer Index) const;
  // The type the current row's value is stored with.
  TOraTypeInfo StoredType(Integer Index) const;
  Variant Column(Integer Index, TOraTypeInfo Type) const;
  // The bytes of a column stored as a text that is not empty, valid until
  // the next step; false for any other value.
  bool StoredText(Integer Index, std::string_view& Text) const;

private:
  struct TColumn {
    String Name;
    TOraTypeInfo Declared;
  };
  // What the statement takes and gives.
  struct TShape {
    std::vector<String> ParamNames;  // of parameters 1, 2, ...
    std::vector<TColumn> Columns;
  };

  [[noreturn]] void Fail() const;
  // Read from the driver once: a kept statement is run again and again.
  const TShape& Shape() const;

  sqlite3* FDb;
  sqlite3_stmt* FHandle = nullptr;
  bool FChangesSchema = false;
  mutable std::optional<TShape> FShape;
};

// Where a statement goes back when its holder drops it (a statement cache,
// SqliteStatementCache.h); with none it is finalized.
class TSqliteStatementShelf;
struct TSqliteStatementRelease {
  std::weak_ptr<TSqliteStatementShelf> Shelf;
  String Sql;               // the text it was prepared from
  size_t Hash = 0;          // of Sql
  size_t Used = 0;          // the bytes of it the statement took
  std::uint64_t Schema = 0;  // the shelf's count of schema changes when it was handed out
  void operator()(TSqliteStatement* Statement) noexcept;
};
using TSqliteStatementPtr = std::unique_ptr<TSqliteStatement, TSqliteStatementRelease>;

// A statement's value passed to the driver: '' is NULL, dates are ISO texts.
void BindOraValue(sqlite3_stmt* Statement, Integer Index, const Variant& Value);
