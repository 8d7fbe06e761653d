#pragma once
// The server side of a session, as the query components see it: Oracle SQL
// and PL/SQL blocks are prepared into commands, run with parameters by name,
// and give rows through cursors; stored routines and package variables are
// reached by their Oracle names.
//
// Names: "OWNER.PACK.NAME", "OWNER.NAME" (when OWNER is an attached schema),
// "PACK.NAME" and "NAME" (in the default schema, the session's user).
//
// The connection makes these SQL functions available on the database:
//   ORA_CALL(name, args...)  calls a stored function (what OWNER.F(...) becomes)
//   ORA_USER()               the session's user
//   TRUNC(date [, 'MM'|'YYYY'|'DD']), TRUNC(number [, digits])
//   TO_DATE(text [, format]), TO_CHAR(value [, format]) with the format
//   elements YYYY YY MM DD HH24 HH MI SS
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "oda/OraRoutines.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;
class TSqliteStatementCache;
class TSqliteCallMarks;
struct TOraBlock;
struct TOraBlockPlan;

// One parameter of a command: filled by the caller before a run; OUT values
// and cursors are written back.
struct TOraParamValue {
  TOraParamValue() = default;
  TOraParamValue(String AName, Variant AValue = Variant()) : Name(std::move(AName)), Value(std::move(AValue)) {}

  String Name;  // without the colon, letter case ignored
  Variant Value;
  std::shared_ptr<TOraCursor> Cursor;
};
using TOraParamValues = std::vector<TOraParamValue>;

struct TOraParamInfo {
  String Name;  // upper case
  TOraParamDirection Direction = TOraParamDirection::Input;
  TOraTypeInfo Type;  // known for the arguments of routine calls
};

class TOraCommand {
public:
  virtual ~TOraCommand() = default;

  virtual bool IsPLSQL() const = 0;
  virtual bool IsSelect() const = 0;
  // The bind variables in order of first appearance.
  virtual const std::vector<TOraParamInfo>& Params() const = 0;
  // The text the driver runs, for diagnostics.
  virtual const String& DriverSql() const = 0;

  // A SELECT: its rows. Every bind variable must have a value in Params.
  virtual std::unique_ptr<TOraCursor> Open(const TOraParamValues& Params) = 0;
  // A SELECT: its columns, told without running it; a column that comes
  // from no table or view is text until its rows show otherwise. A block:
  // none, since its rows are known only once it runs.
  virtual std::vector<TOraColumn> Describe() = 0;
  // Any other statement or a block; OUT values, function results and
  // cursors go back into Params (entries are added for outputs that have
  // none). Answers the rows a DML statement changed.
  virtual Integer Execute(TOraParamValues& Params) = 0;
};

class TOraConnection {
public:
  // Handle has the schemas attached; DefaultSchema is the session's user.
  TOraConnection(sqlite3* Handle, const String& DefaultSchema);
  ~TOraConnection();
  TOraConnection(const TOraConnection&) = delete;
  TOraConnection& operator=(const TOraConnection&) = delete;

  sqlite3* Handle() const { return FHandle; }
  const String& DefaultSchema() const { return FDefaultSchema; }
  // The statements the connection prepared, kept for running again (the
  // layer's own; SqliteStatementCache.h).
  TSqliteStatementCache& Statements() const { return *FStatements; }
  // The statements that begin and end a routine call (SqliteTransaction.h).
  TSqliteCallMarks& CallMarks() const { return *FCallMarks; }

  // Translates and prepares an Oracle statement or block; raises EOraError
  // for a statement that does not translate or prepare and for an unknown
  // routine.
  std::unique_ptr<TOraCommand> Prepare(const String& OracleSql);

  // The routine of that name; raises EOraError naming it when there is none.
  const TOraRoutine& DescribeRoutine(const String& Name);
  // Calls a routine with one value per parameter (converted to the
  // parameter types; OUT parameters ignored). A failing call leaves nothing
  // it wrote behind.
  TOraCallOutcome CallRoutine(const TOraRoutine& Routine, const std::vector<Variant>& Inputs);
  // A package variable, Package being "OWNER.PACK" or "PACK".
  Variant ReadPackageVariable(const String& Package, const String& Variable);
  bool HasPackageVariable(const String& Package, const String& Variable);

  // Runs one SELECT of Oracle SQL that holds no bind variables, with the
  // database read-only meanwhile: any other statement, and any write of a
  // routine it calls, is refused. Gives the columns and every row.
  struct TRows {
    std::vector<TOraColumn> Columns;
    std::vector<std::vector<Variant>> Rows;
  };
  TRows SelectReadOnly(const String& OracleSelect);

  // Name is a schema attached to the connection (letter case ignored).
  bool IsSchema(const String& Name) const;

private:
  struct TName {
    String Schema, Package, Name;
  };
  TName ResolveName(const String& Qualified, bool Package) const;
  std::optional<TOraRoutine> LoadRoutine(const TName& Name);
  std::optional<Variant> LoadVariable(const TName& Name);
  TOraCallOutcome Run(const TOraRoutine& Routine, const std::vector<Variant>& Inputs);
  static void CallFromSql(sqlite3_context* Context, int Count, sqlite3_value** Values);
  static void UserFromSql(sqlite3_context* Context, int Count, sqlite3_value** Values);

  sqlite3* FHandle;
  String FDefaultSchema;
  std::unique_ptr<TSqliteStatementCache> FStatements;
  std::unique_ptr<TSqliteCallMarks> FCallMarks;
  std::map<String, TOraRoutine> FRoutines;  // by the name as called
  // The blocks parsed, by their text: a block sent again is not parsed
  // again, nor resolved again when nothing but its routines decide its plan.
  struct TParsedBlock {
    std::shared_ptr<const TOraBlock> Block;
    std::shared_ptr<const TOraBlockPlan> Plan;
  };
  static constexpr size_t BlockCacheCapacity = 64;
  std::unordered_map<String, TParsedBlock> FBlocks;
};
