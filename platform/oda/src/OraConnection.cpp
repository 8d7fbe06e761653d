/*
 * Runs Oracle SQL and PL/SQL blocks on one SQLite handle, taking stored routines and package
 * variables from tables in the attached schemas. Prepare sorts the text: a plain statement is
 * translated into a TSqlCommand, a block becomes a TBlockCommand over a TOraBlockPlan that pairs
 * its calls with described routines. A block's calls go through CallRoutine, which wraps Run in a
 * TSavepoint; a translated statement reaches Run through the SQL function ORA_CALL, without one.
 * Commands and plans refer back into the connection and must not be used once it is destroyed.
 */
#include "oda/OraConnection.h"

#include <sqlite3.h>

#include "OraNativeRoutines.h"
#include "OraSqlFunctions.h"
#include "SqliteStatementCache.h"
#include "SqliteTransaction.h"
#include "oda/OraBlock.h"
#include "oda/OraError.h"
#include "oda/OracleDialect.h"
#include "rtl/Strings.h"

namespace {

// Empty parts are kept, so "A..B" gives "A", "", "B" and ResolveName can refuse it. Folding to
// upper case here lets the names match the stored ones with a plain comparison.
TStringArray SplitName(const String& Qualified) {
  TStringArray Parts;
  size_t Start = 0;
  for (;;) {
    size_t Dot = Qualified.find('.', Start);
    Parts.push_back(SqlUpperName(Qualified.substr(Start, Dot - Start)));
    if (Dot == String::npos) return Parts;
    Start = Dot + 1;
  }
}

// LoadRoutine and LoadVariable check the name with IsSchema before they put it into a statement; a
// schema name cannot be a bind parameter.
String QuotedSchema(const String& Schema) { return "\"" + Schema + "\""; }

// Name is upper case, as the block's bind names are.
TOraParamValue* FindValue(TOraParamValues& Params, const String& Name) {
  for (TOraParamValue& Param : Params)
    if (SameText(Param.Name, Name)) return &Param;
  return nullptr;
}

// A variable that is missing from Params raises, while one present with a Null value is passed on
// as NULL. The const_cast only lets FindValue be shared; nothing is changed through it.
const TOraParamValue& InputValue(const TOraParamValues& Params, const String& Name) {
  TOraParamValue* Found = FindValue(const_cast<TOraParamValues&>(Params), Name);
  if (!Found) throw EOraError("not all variables bound: :" + Name + " has no value");
  return *Found;
}

// Adds the variable when the caller did not supply it, so outputs need no preparation. The
// addition can move the whole list: use the reference before the next call of OutputValue.
TOraParamValue& OutputValue(TOraParamValues& Params, const String& Name) {
  if (TOraParamValue* Found = FindValue(Params, Name)) return *Found;
  Params.emplace_back(Name);
  return Params.back();
}

// Everything a call or a failing block wrote is undone together. The call
// runs inside the session's transaction, begun for it when none is open; a
// call that wrote nothing leaves none behind. A transaction begun for the
// call is itself what a failure rolls back; inside an open one a savepoint
// marks where the call began.
class TSavepoint {
public:
  // Autocommit being on means that no transaction is open. With two calls in a block on an idle
  // connection, the block's own object begins the transaction, and the object made inside each
  // CallRoutine finds it open and sets a savepoint.
  explicit TSavepoint(TOraConnection& Connection)
      : FDb(Connection.Handle()), FMarks(Connection.CallMarks()), FBegan(sqlite3_get_autocommit(FDb) != 0) {
    if (FBegan) FMarks.Begin();
    else FMarks.Savepoint();
  }
  // Runs during unwinding when a call raised, so the results of the statements are ignored rather
  // than turned into a second exception.
  ~TSavepoint() {
    if (FReleased) return;
    if (FBegan) {
      sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
      return;
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint standing; RELEASE then removes it.
    // SQLite takes the innermost savepoint of that name, so nested calls can share the name.
    sqlite3_exec(FDb, "ROLLBACK TO ORA_CALL", nullptr, nullptr, nullptr);
    sqlite3_exec(FDb, "RELEASE ORA_CALL", nullptr, nullptr, nullptr);
  }
  // After a successful call that began the transaction and wrote something, the transaction stays
  // open for the session's own commit or rollback. FReleased is set last: if a step here raises,
  // the destructor still undoes the call.
  void Release() {
    if (!FBegan) FMarks.Release();
    else if (!HasWritten(FDb)) FMarks.Commit();
    FReleased = true;
  }

private:
  // Members are initialised in this order, and FBegan is computed from FDb, so FDb has to stay
  // ahead of it.
  sqlite3* FDb;
  TSqliteCallMarks& FMarks;
  bool FBegan;
  bool FReleased = false;
};

// The database refuses every write while it lives.
class TQueryOnly {
public:
  // Reads the setting before changing it. A guard made while another one is alive finds it already
  // on and leaves it on, so the outer guard keeps its effect.
  explicit TQueryOnly(sqlite3* Db) : FDb(Db) {
    TSqliteStatement Query(Db, "PRAGMA query_only");
    FWas = Query.Step() && Query.Column(0, {}).AsInteger() != 0;
    sqlite3_exec(FDb, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
  }
  ~TQueryOnly() {
    if (!FWas) sqlite3_exec(FDb, "PRAGMA query_only = 0", nullptr, nullptr, nullptr);
  }

private:
  sqlite3* FDb;
  bool FWas;
};

// Prepares the one statement of Sql; a second one is refused.
TSqliteStatementPtr PrepareSingle(TSqliteStatementCache& Statements, const String& Sql) {
  // Tail receives what follows the first statement. "SELECT 1;" leaves nothing to prepare and
  // passes, "SELECT 1; SELECT 2" leaves a second statement and is refused before anything runs.
  std::string_view Tail;
  TSqliteStatementPtr Statement = Statements.Prepare(Sql, &Tail);
  if (Statement->Empty()) throw EOraError("the SQL text is empty");
  if (!Statements.Prepare(Tail)->Empty()) throw EOraError("only one statement can be sent at a time");
  return Statement;
}

// Oracle's WITH heads a query only, while the driver also takes it before an
// INSERT, UPDATE or DELETE: a query must only read.
TSqliteStatementPtr PrepareQuery(TSqliteStatementCache& Statements, const String& Sql) {
  auto Statement = PrepareSingle(Statements, Sql);
  if (!Statement->ReadOnly()) throw EOraError("only a SELECT is accepted here");
  return Statement;
}

// SQLite numbers parameters from 1, and a name used twice in the text is one parameter. Values in
// Params that the statement does not mention are ignored; a name without a value raises.
void BindByName(TSqliteStatement& Statement, const TOraParamValues& Params) {
  for (Integer I = 1; I <= Statement.ParamCount(); ++I)
    Statement.Bind(I, InputValue(Params, Statement.ParamName(I)).Value);
}

class TSqlCommand : public TOraCommand {
public:
  TSqlCommand(TOraConnection& Connection, TTranslatedSql Translated)
      : FConnection(Connection), FSql(std::move(Translated)) {
    // Describing the routines and preparing the text now makes an unknown routine or a syntax
    // error show up when the command is made. The statement itself is let go: Open, Execute and
    // Describe each take one from the cache by its text.
    for (const String& Routine : FSql.Routines) FConnection.DescribeRoutine(Routine);
    if (FSql.IsSelect) PrepareQuery(FConnection.Statements(), FSql.Sql);
    else PrepareSingle(FConnection.Statements(), FSql.Sql);
    // The type stays Unknown, because a plain statement does not declare what its variables hold.
    for (const String& Name : FSql.Params) FParams.push_back({Name, TOraParamDirection::Input, {}});
  }

  bool IsPLSQL() const override { return false; }
  bool IsSelect() const override { return FSql.IsSelect; }
  const std::vector<TOraParamInfo>& Params() const override { return FParams; }
  const String& DriverSql() const override { return FSql.Sql; }

  // The statement moves into the cursor, which then owns it, so a second Open works on a statement
  // of its own. PrepareSingle is enough here because the constructor already refused a WITH that
  // writes.
  std::unique_ptr<TOraCursor> Open(const TOraParamValues& Params) override {
    if (!FSql.IsSelect) throw EOraError("only a SELECT can be opened: " + FSql.Sql);
    auto Statement = PrepareSingle(FConnection.Statements(), FSql.Sql);
    BindByName(*Statement, Params);
    return std::make_unique<TOraCursor>(std::move(Statement));
  }

  // Steps to the end even for a SELECT, whose rows are dropped, so the functions it calls still
  // run for all rows.
  Integer Execute(TOraParamValues& Params) override {
    auto Statement = PrepareSingle(FConnection.Statements(), FSql.Sql);
    BindByName(*Statement, Params);
    while (Statement->Step()) {
    }
    // sqlite3_changes keeps the count of the last write. After an UPDATE of 3 rows a SELECT would
    // otherwise report 3 as well.
    return FSql.IsSelect ? 0 : sqlite3_changes(FConnection.Handle());
  }

  std::vector<TOraColumn> Describe() override {
    std::vector<TOraColumn> Columns;
    if (!FSql.IsSelect) return Columns;
    auto Statement = PrepareSingle(FConnection.Statements(), FSql.Sql);
    for (Integer I = 0; I < Statement->ColumnCount(); ++I) {
      TOraTypeInfo Type = Statement->DeclaredType(I);
      // SQLite knows a declared type only for a column taken straight from a table. An expression
      // is therefore described as a string of undeclared size.
      if (Type.DataType == TOraDataType::Unknown) Type = {TOraDataType::String, 0};
      Columns.push_back({Statement->ColumnName(I), Type});
    }
    return Columns;
  }

private:
  TOraConnection& FConnection;
  TTranslatedSql FSql;
  std::vector<TOraParamInfo> FParams;
};

}  // namespace

// A block resolved against what its calls reach: each call's routine (nil
// for a package variable read) and the bind variables as the calls take
// them.
struct TOraBlockPlan {
  // Call points into the plan's Block, which the plan keeps alive through its shared pointer;
  // Routine points into the connection's described routines.
  struct TStep {
    const TOraBlockCall* Call;
    const TOraRoutine* Routine = nullptr;
  };

  TOraBlockPlan(TOraConnection& Connection, const String& AText, std::shared_ptr<const TOraBlock> ABlock);

  String Text;
  std::shared_ptr<const TOraBlock> Block;
  std::vector<TStep> Steps;
  std::vector<TOraParamInfo> Params;
  // Whether a package variable stands for a call depends on the variables
  // declared now: such a plan is made again for each command.
  bool AsksForVariables = false;

private:
  TStep Resolve(TOraConnection& Connection, const TOraBlockCall& Call);
  TOraParamInfo DescribeBind(const String& Name) const;
};

namespace {

// "KMR.PACK.LIMIT" is cut at its last dot into "KMR.PACK" and "LIMIT".
String PackageOf(const String& Name) { return Name.substr(0, Name.rfind('.')); }
String VariableOf(const String& Name) { return Name.substr(Name.rfind('.') + 1); }

}  // namespace

TOraBlockPlan::TOraBlockPlan(TOraConnection& Connection, const String& AText, std::shared_ptr<const TOraBlock> ABlock)
    : Text(AText), Block(std::move(ABlock)) {
  // Steps must be complete before the parameters are described, since DescribeBind searches them.
  Steps.reserve(Block->Calls.size());
  for (const TOraBlockCall& Call : Block->Calls) Steps.push_back(Resolve(Connection, Call));
  Params.reserve(Block->Params.size());
  for (const String& Name : Block->Params) Params.push_back(DescribeBind(Name));
}

// Settles what a call means and refuses a mismatch before any call of the block has run.
// TBlockCommand::Run depends on these checks: it indexes the routine's parameters by argument
// position and writes OUT values to the argument's bind variable.
TOraBlockPlan::TStep TOraBlockPlan::Resolve(TOraConnection& Connection, const TOraBlockCall& Call) {
  TStep Step{&Call};
  // ":V := PACK.NAME;" reads the same for a package variable and for a function without arguments.
  // The variable is tried first, so it wins when both exist.
  bool Candidate = !Call.Target.empty() && !Call.HasArgumentList;
  if (Candidate) {
    // Set even when the name turns out to be a function, because a variable of that name declared
    // later would change the answer.
    AsksForVariables = true;
    if (Connection.HasPackageVariable(PackageOf(Call.Routine), VariableOf(Call.Routine))) return Step;
  }
  Step.Routine = &Connection.DescribeRoutine(Call.Routine);
  const TOraRoutine& Routine = *Step.Routine;
  if (Routine.IsFunction && Call.Target.empty())
    throw EOraError("PL/SQL block: the result of the function " + Routine.QualifiedName() + " is not assigned");
  if (!Routine.IsFunction && !Call.Target.empty())
    throw EOraError("PL/SQL block: the procedure " + Routine.QualifiedName() + " gives no value");
  if (Call.Arguments.size() != Routine.Params.size())
    throw EOraError("PL/SQL block: " + Routine.QualifiedName() + " takes " +
                    std::to_string(Routine.Params.size()) + " arguments, not " +
                    std::to_string(Call.Arguments.size()));
  for (size_t I = 0; I < Routine.Params.size(); ++I)
    if (Routine.Params[I].Direction != TOraParamDirection::Input && Call.Arguments[I].Bind.empty())
      throw EOraError("PL/SQL block: the OUT argument " + Routine.Params[I].Name + " of " +
                      Routine.QualifiedName() + " must be a bind variable");
  return Step;
}

// The first call that mentions the variable decides. In ":A := F(:B); P(:A);" A is an output with
// F's result type, although P reads it afterwards. A variable filled from a package variable has
// no type here.
TOraParamInfo TOraBlockPlan::DescribeBind(const String& Name) const {
  for (const TStep& Step : Steps) {
    if (Step.Call->Target == Name)
      return {Name, TOraParamDirection::Output, Step.Routine ? Step.Routine->ResultType : TOraTypeInfo{}};
    for (size_t I = 0; Step.Routine && I < Step.Call->Arguments.size(); ++I)
      if (Step.Call->Arguments[I].Bind == Name) return {Name, Step.Routine->Params[I].Direction, Step.Routine->Params[I].Type};
  }
  return {Name, TOraParamDirection::Input, {}};
}

namespace {

class TBlockCommand : public TOraCommand {
public:
  TBlockCommand(TOraConnection& Connection, std::shared_ptr<const TOraBlockPlan> Plan)
      : FConnection(Connection), FPlan(std::move(Plan)) {}

  bool IsPLSQL() const override { return true; }
  bool IsSelect() const override { return false; }
  const std::vector<TOraParamInfo>& Params() const override { return FPlan->Params; }
  const String& DriverSql() const override { return FPlan->Text; }

  std::unique_ptr<TOraCursor> Open(const TOraParamValues&) override {
    throw EOraError("a PL/SQL block cannot be opened as a query; execute it");
  }

  std::vector<TOraColumn> Describe() override { return {}; }

  // Calls run in text order on the same Params, so a value written by one call is the input of a
  // later one. The result is 0 because a block reports no row count.
  Integer Execute(TOraParamValues& Params) override {
    // A single call undoes itself when it fails; several are undone together.
    if (FPlan->Steps.size() <= 1) {
      // CallRoutine already holds a savepoint for its one call, so another around it would add
      // nothing.
      for (const TStep& Step : FPlan->Steps) Run(Step, Params);
      return 0;
    }
    TSavepoint Savepoint(FConnection);
    for (const TStep& Step : FPlan->Steps) Run(Step, Params);
    Savepoint.Release();
    return 0;
  }

private:
  using TStep = TOraBlockPlan::TStep;

  void Run(const TStep& Step, TOraParamValues& Params) {
    const TOraBlockCall& Call = *Step.Call;
    if (!Step.Routine) {
      OutputValue(Params, Call.Target).Value =
          FConnection.ReadPackageVariable(PackageOf(Call.Routine), VariableOf(Call.Routine));
      return;
    }
    const TOraRoutine& Routine = *Step.Routine;
    // One input per parameter, in order. An OUT argument is passed as Null and its variable need
    // not have a value yet; an IN OUT one must have it.
    std::vector<Variant> Inputs;
    Inputs.reserve(Call.Arguments.size());
    for (size_t I = 0; I < Call.Arguments.size(); ++I) {
      const TOraBlockArgument& Argument = Call.Arguments[I];
      bool Output = Routine.Params[I].Direction == TOraParamDirection::Output;
      if (Output) Inputs.push_back(Null());
      else if (Argument.Bind.empty()) Inputs.push_back(Argument.Literal);
      else Inputs.push_back(InputValue(Params, Argument.Bind).Value);
    }
    TOraCallOutcome Outcome = FConnection.CallRoutine(Routine, Inputs);
    // Outputs are copied back only after the call succeeded, so a failing call changes none of the
    // variables.
    for (size_t I = 0; I < Call.Arguments.size(); ++I)
      if (Routine.Params[I].Direction != TOraParamDirection::Input)
        OutputValue(Params, Call.Arguments[I].Bind).Value = Outcome.Outputs[I];
    if (!Call.Target.empty()) {
      // Written after the OUT arguments, so the function's result stands if both name the same
      // variable. Cursor is assigned for other results too, which drops the cursor of an earlier
      // run.
      TOraParamValue& Target = OutputValue(Params, Call.Target);
      Target.Value = Outcome.Result;
      Target.Cursor = Outcome.Cursor;
    }
  }

  TOraConnection& FConnection;
  std::shared_ptr<const TOraBlockPlan> FPlan;
};

}  // namespace

TOraConnection::TOraConnection(sqlite3* Handle, const String& DefaultSchema)
    : FHandle(Handle), FDefaultSchema(SqlUpperName(DefaultSchema)),
      FStatements(std::make_unique<TSqliteStatementCache>(Handle)),
      FCallMarks(std::make_unique<TSqliteCallMarks>(Handle)) {
  // A double-quoted name is always a name, never a string.
  sqlite3_db_config(FHandle, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
  // SQLite would otherwise take a misspelled quoted name for text instead of raising an error.
  // This setting covers statements such as CREATE, the one above queries and writes.
  sqlite3_db_config(FHandle, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int*>(nullptr));
  RegisterOraSqlFunctions(FHandle);
  // -1 accepts any number of arguments: the name and then the routine's own. The functions keep a
  // pointer to this object, so it must stay at its address until the destructor removes them.
  sqlite3_create_function_v2(FHandle, "ORA_CALL", -1, SQLITE_UTF8, this, CallFromSql, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(FHandle, "ORA_USER", 0, SQLITE_UTF8, this, UserFromSql, nullptr, nullptr, nullptr);
}

TOraConnection::~TOraConnection() {
  // Cached statements go first: they may use ORA_CALL, and SQLite does not change a function while
  // statements are running. The handle is not closed here.
  FStatements.reset();
  FCallMarks.reset();
  // The functions that know this object go with it.
  sqlite3_create_function_v2(FHandle, "ORA_CALL", -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(FHandle, "ORA_USER", 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Asks the driver each time, so a database attached later is found. Column 1 of the list holds the
// name.
bool TOraConnection::IsSchema(const String& Name) const {
  TSqliteStatement List(FHandle, "PRAGMA database_list");
  while (List.Step())
    if (SqlUpperName(List.Column(1, {}).AsString()) == SqlUpperName(Name)) return true;
  return false;
}

// Fills in the default schema where the name gives none. As a package, "PACK" becomes the default
// schema's PACK; as a routine, a single name belongs to the schema itself. More parts than the
// form allows raise.
TOraConnection::TName TOraConnection::ResolveName(const String& Qualified, bool Package) const {
  TStringArray Parts = SplitName(Qualified);
  for (const String& Part : Parts)
    if (Part.empty()) throw EOraError("\"" + Qualified + "\" is not a valid name");
  if (Package) {
    if (Parts.size() == 1) return {FDefaultSchema, Parts[0], ""};
    if (Parts.size() == 2) return {Parts[0], Parts[1], ""};
  } else {
    if (Parts.size() == 1) return {FDefaultSchema, "", Parts[0]};
    // With KMR attached, "KMR.GET_ID" is a routine of that schema; "PACK.GET_ID", with no schema
    // PACK, is one of package PACK in the default schema. A package named like a schema is reached
    // only by a three-part name.
    if (Parts.size() == 2)
      return IsSchema(Parts[0]) ? TName{Parts[0], "", Parts[1]} : TName{FDefaultSchema, Parts[0], Parts[1]};
    if (Parts.size() == 3) return {Parts[0], Parts[1], Parts[2]};
  }
  throw EOraError("\"" + Qualified + "\" is not a valid name");
}

// Returns nothing when the routine does not exist, but raises when its row is there and its
// parameter list or result type cannot be read.
std::optional<TOraRoutine> TOraConnection::LoadRoutine(const TName& Name) {
  if (!IsSchema(Name.Schema)) return std::nullopt;
  std::unique_ptr<TSqliteStatement> Query;
  try {
    Query = std::make_unique<TSqliteStatement>(
        FHandle, "SELECT KIND, PARAMS, RETURN_TYPE, LANGUAGE, BODY FROM " + QuotedSchema(Name.Schema) +
                     ".ORA_ROUTINES WHERE PACKAGE_NAME = IFNULL(?1, '') AND ROUTINE_NAME = ?2");
  } catch (const EOraError&) {
    return std::nullopt;  // a schema without routines
  }
  // In SQL a comparison with NULL is never true; the IFNULL around this parameter keeps the
  // comparison working if the package name arrives as NULL.
  Query->Bind(1, Name.Package);
  Query->Bind(2, Name.Name);
  if (!Query->Step()) return std::nullopt;
  TOraRoutine Routine;
  Routine.Schema = Name.Schema;
  Routine.Package = Name.Package;
  Routine.Name = Name.Name;
  Routine.IsFunction = SqlUpperName(VarToStr(Query->Column(0, {}))) == "FUNCTION";
  Routine.Params = ParseOraParamList(VarToStr(Query->Column(1, {})));
  if (Routine.IsFunction) {
    String Declared = VarToStr(Query->Column(2, {}));
    Routine.ResultType = OraTypeFromDeclaration(Declared);
    if (Routine.ResultType.DataType == TOraDataType::Unknown)
      throw EOraError(Routine.QualifiedName() + ": the result type \"" + Declared + "\" is not known");
  }
  Routine.Native = SqlUpperName(VarToStr(Query->Column(3, {}))) == "NATIVE";
  Routine.Body = VarToStr(Query->Column(4, {}));
  return Routine;
}

// The cache key is the name as spelled, so two spellings of one routine are two entries. A failed
// lookup is not kept: a routine declared later is found on the next try, while one already found
// is not read again.
const TOraRoutine& TOraConnection::DescribeRoutine(const String& Name) {
  auto Cached = FRoutines.find(Name);
  if (Cached != FRoutines.end()) return Cached->second;
  std::optional<TOraRoutine> Routine = LoadRoutine(ResolveName(Name, false));
  if (!Routine) throw EOraError("the routine " + Name + " is not declared");
  return FRoutines.emplace(Name, std::move(*Routine)).first->second;
}

// Both ways into a routine meet here, and for a call from SQL this is the only check of the
// argument count. Null, as passed for an OUT parameter, survives the conversion unchanged.
TOraCallOutcome TOraConnection::Run(const TOraRoutine& Routine, const std::vector<Variant>& Inputs) {
  if (Inputs.size() != Routine.Params.size())
    throw EOraError(Routine.QualifiedName() + " takes " + std::to_string(Routine.Params.size()) +
                    " arguments, not " + std::to_string(Inputs.size()));
  std::vector<Variant> Converted;
  Converted.reserve(Inputs.size());
  for (size_t I = 0; I < Inputs.size(); ++I) {
    try {
      Converted.push_back(OraConvertValue(Inputs[I], Routine.Params[I].Type));
    } catch (const EOraError& E) {
      throw EOraError(Routine.QualifiedName() + ": " + Routine.Params[I].Name + ": " + E.Message());
    }
  }
  if (!Routine.Native) return ExecuteSqlRoutine(*FStatements, Routine, Converted);
  // The schema is left out of the key: KMR.PACK.GET_ID is looked up as "PACK.GET_ID", so schemas
  // declaring the same native routine share one implementation.
  TOraNativeRoutine Native = FindOraNativeRoutine(Routine.Package + "." + Routine.Name);
  if (!Native) throw EOraError("the layer has no implementation of " + Routine.QualifiedName());
  return Native(*this, Routine, Converted);
}

TOraCallOutcome TOraConnection::CallRoutine(const TOraRoutine& Routine, const std::vector<Variant>& Inputs) {
  TSavepoint Savepoint(*this);
  // An exception from Run skips Release, and the destructor of Savepoint then undoes what the
  // routine wrote.
  TOraCallOutcome Outcome = Run(Routine, Inputs);
  Savepoint.Release();
  return Outcome;
}

// An empty result means that the variable is not declared; a declared variable holding NULL gives
// a Null value instead. Nothing is cached, so a changed value is seen at the next read.
std::optional<Variant> TOraConnection::LoadVariable(const TName& Name) {
  if (!IsSchema(Name.Schema)) return std::nullopt;
  std::unique_ptr<TSqliteStatement> Query;
  try {
    Query = std::make_unique<TSqliteStatement>(
        FHandle, "SELECT DATA_TYPE, VALUE FROM " + QuotedSchema(Name.Schema) +
                     ".ORA_PACKAGE_VARIABLES WHERE PACKAGE_NAME = ?1 AND VARIABLE_NAME = ?2");
  } catch (const EOraError&) {
    return std::nullopt;
  }
  Query->Bind(1, Name.Package);
  Query->Bind(2, Name.Name);
  if (!Query->Step()) return std::nullopt;
  String Declared = VarToStr(Query->Column(0, {}));
  return OraConvertValue(Query->Column(1, {}), OraTypeFromDeclaration(Declared));
}

bool TOraConnection::HasPackageVariable(const String& Package, const String& Variable) {
  TName Name = ResolveName(Package, true);
  Name.Name = SqlUpperName(Variable);
  return LoadVariable(Name).has_value();
}

Variant TOraConnection::ReadPackageVariable(const String& Package, const String& Variable) {
  TName Name = ResolveName(Package, true);
  Name.Name = SqlUpperName(Variable);
  // Looked up again although the plan found the variable, because its row may have gone between
  // preparing and running.
  std::optional<Variant> Value = LoadVariable(Name);
  if (!Value)
    throw EOraError("the package variable " + Name.Schema + "." + Name.Package + "." + Name.Name +
                    " is not declared");
  return *Value;
}

// Every row is fetched before returning, so no cursor stays open and the write ban ends with the
// call.
TOraConnection::TRows TOraConnection::SelectReadOnly(const String& OracleSelect) {
  TTranslatedSql Sql = TranslateOracleSql(OracleSelect);
  if (!Sql.IsSelect) throw EOraError("only a SELECT is accepted here");
  if (!Sql.Params.empty()) throw EOraError("the SELECT must not hold bind variables (:" + Sql.Params[0] + ")");
  for (const String& Routine : Sql.Routines) DescribeRoutine(Routine);
  auto Statement = PrepareQuery(*FStatements, Sql.Sql);
  // PrepareQuery judges the statement alone and cannot see what a routine behind ORA_CALL does;
  // this guard makes such a write fail. It is declared before the cursor, so the cursor is
  // destroyed first.
  TQueryOnly Guard(FHandle);
  TOraCursor Cursor(std::move(Statement));
  TRows Result;
  Result.Columns = Cursor.Columns();
  std::vector<Variant> Row;
  while (Cursor.Fetch(Row)) Result.Rows.push_back(Row);
  return Result;
}

// Blocks are cached by their exact text, which saves tokenizing and parsing them again. Plain
// statements are translated on each call.
std::unique_ptr<TOraCommand> TOraConnection::Prepare(const String& OracleSql) {
  auto Cached = FBlocks.find(OracleSql);
  if (Cached == FBlocks.end()) {
    TSqlTokens Tokens = TokenizeSql(OracleSql);
    if (!IsPLSQLBlock(Tokens)) return std::make_unique<TSqlCommand>(*this, TranslateOracleSql(OracleSql));
    auto Block = std::make_shared<const TOraBlock>(ParseOraBlock(Tokens));
    // Blocks that carry their values in the text are new every time: rather
    // than grow with them, the cache starts over.
    if (FBlocks.size() >= BlockCacheCapacity) FBlocks.clear();
    // The parsed block is stored before its plan exists. If planning raises, for an undeclared
    // routine say, the entry stays without a plan and the next Prepare tries again.
    Cached = FBlocks.emplace(OracleSql, TParsedBlock{std::move(Block), nullptr}).first;
  }
  TParsedBlock& Parsed = Cached->second;
  if (!Parsed.Plan) {
    auto Plan = std::make_shared<const TOraBlockPlan>(*this, OracleSql, Parsed.Block);
    if (Plan->AsksForVariables) return std::make_unique<TBlockCommand>(*this, std::move(Plan));
    // The routines a plan calls stay described for the connection's life.
    Parsed.Plan = std::move(Plan);
  }
  // The command shares the plan, so it keeps working after the block cache has been cleared.
  return std::make_unique<TBlockCommand>(*this, Parsed.Plan);
}

// Value 0 is the routine's name, the rest are its arguments. Exceptions must not pass through the
// driver's C code, so they end here as an error of the calling statement.
void TOraConnection::CallFromSql(sqlite3_context* Context, int Count, sqlite3_value** Values) {
  auto* Self = static_cast<TOraConnection*>(sqlite3_user_data(Context));
  try {
    if (Count < 1) throw EOraError("ORA_CALL needs the routine's name");
    String Name = VarToStr(OraValueFromSql(Values[0]));
    const TOraRoutine& Routine = Self->DescribeRoutine(Name);
    if (!Routine.IsFunction) throw EOraError(Routine.QualifiedName() + " is a procedure, not a function");
    if (Routine.ReturnsCursor())
      throw EOraError(Routine.QualifiedName() + " returns a cursor, which SQL cannot use");
    std::vector<Variant> Inputs;
    for (int I = 1; I < Count; ++I) Inputs.push_back(OraValueFromSql(Values[I]));
    // Run is called directly, not CallRoutine, because the routine works inside a statement that
    // is still being stepped and gets no savepoint of its own.
    OraResultToSql(Context, Self->Run(Routine, Inputs).Result);
  } catch (const std::exception& E) {
    sqlite3_result_error(Context, E.what(), -1);
  }
}

void TOraConnection::UserFromSql(sqlite3_context* Context, int, sqlite3_value**) {
  auto* Self = static_cast<TOraConnection*>(sqlite3_user_data(Context));
  OraResultToSql(Context, Self->FDefaultSchema);
}
