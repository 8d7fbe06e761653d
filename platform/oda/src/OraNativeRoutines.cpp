/*
 * Implements a package routine in C++ that changes the marks of many rows at once, and finds such
 * routines by name. RCheckAll settles the operation, runs the given SELECT, gathers its row ids in
 * a temporary table and then updates the marks table from that set. The temporary table stays with
 * the connection between calls.
 */
#include "OraNativeRoutines.h"

#include <sqlite3.h>

#include <map>

#include "SqliteStatement.h"
#include "oda/OraConnection.h"
#include "oda/OraError.h"

namespace {

// TEMP_SELECT_PACK.RCHECK_ALL(PGUID_SERVICE, PNAME_QUERY, PSQL, PTYPERCHECK):
// marks, unmarks or inverts the marks of every row of the SELECT PSQL for
// one query of one service. PSQL runs read-only and must be one SELECT with
// a ROWID_QUERY column; the operation texts are the package's cnstALL,
// cnstNOT and cnstINVERT.
TOraCallOutcome RCheckAll(TOraConnection& Connection, const TOraRoutine& Routine,
                          const std::vector<Variant>& Inputs) {
  enum { Guid, Query, Sql, Operation };
  if (Inputs.size() != 4) throw EOraError(Routine.QualifiedName() + ": four parameters expected");
  String Package = Routine.Schema + "." + Routine.Package;
  // The operation is settled before the SELECT runs, so an unknown one throws without touching any
  // table.
  String Wanted = VarToStr(Inputs[Operation]);
  enum class TMark { All, None, Invert } Mark;
  if (Wanted == VarToStr(Connection.ReadPackageVariable(Package, "CNSTALL"))) Mark = TMark::All;
  else if (Wanted == VarToStr(Connection.ReadPackageVariable(Package, "CNSTNOT"))) Mark = TMark::None;
  else if (Wanted == VarToStr(Connection.ReadPackageVariable(Package, "CNSTINVERT"))) Mark = TMark::Invert;
  else throw EOraError(Routine.QualifiedName() + ": unknown operation \"" + Wanted + "\"");

  TOraConnection::TRows Selected = Connection.SelectReadOnly(VarToStr(Inputs[Sql]));
  Integer Key = -1;
  for (size_t I = 0; I < Selected.Columns.size(); ++I)
    if (Selected.Columns[I].Name == "ROWID_QUERY") Key = Integer(I);
  if (Key < 0) throw EOraError(Routine.QualifiedName() + ": the query has no ROWID_QUERY column");

  // The selected row ids go to a scratch table, so each operation is one
  // statement over the marks table.
  sqlite3* Db = Connection.Handle();
  // The table may exist from an earlier call, so it is emptied here too; a call that threw halfway
  // can have left rows in it.
  sqlite3_exec(Db, "CREATE TEMP TABLE IF NOT EXISTS ORA_RCHECK_ROWS (ROWID_QUERY PRIMARY KEY, MARKED)"
                   "; DELETE FROM temp.ORA_RCHECK_ROWS", nullptr, nullptr, nullptr);
  // The primary key with OR IGNORE folds repeated ids into one.
  TSqliteStatement Keep(Db, "INSERT OR IGNORE INTO temp.ORA_RCHECK_ROWS (ROWID_QUERY) VALUES (?1)");
  for (const std::vector<Variant>& Row : Selected.Rows) {
    // A null id could never match in the IN tests below.
    if (VarIsNull(Row[size_t(Key)])) continue;
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    Keep.Reset();
    Keep.Bind(1, Row[size_t(Key)]);
    Keep.Step();
  }
  String Marks = "\"" + Routine.Schema + "\".x$order_lines_report";
  String Chosen = "SELECT ROWID_QUERY FROM temp.ORA_RCHECK_ROWS";
  String Own = " WHERE guid_service = ?1 AND name_query = ?2 AND rowid_query IN ";
  std::vector<String> Steps;
  // The marked rows must be flagged before the delete, or the insert would take them for unmarked
  // and put them back. With 1, 2 and 3 selected and 2 and 5 marked, 2 is flagged and deleted, then
  // 1 and 3 are inserted; 5 was not selected and stays marked.
  if (Mark == TMark::Invert)
    Steps = {"UPDATE temp.ORA_RCHECK_ROWS SET MARKED = 1 WHERE ROWID_QUERY IN (SELECT rowid_query FROM " + Marks +
                 " WHERE guid_service = ?1 AND name_query = ?2)",
             "DELETE FROM " + Marks + Own + "(" + Chosen + " WHERE MARKED = 1)",
             "INSERT INTO " + Marks + " (guid_service, name_query, rowid_query) SELECT ?1, ?2, ROWID_QUERY"
                 " FROM temp.ORA_RCHECK_ROWS WHERE MARKED IS NULL"};
  else if (Mark == TMark::None)
    Steps = {"DELETE FROM " + Marks + Own + "(" + Chosen + ")"};
  else
    Steps = {"INSERT OR IGNORE INTO " + Marks + " (guid_service, name_query, rowid_query) SELECT ?1, ?2, ROWID_QUERY"
             " FROM temp.ORA_RCHECK_ROWS"};
  for (const String& Sql : Steps) {
    TSqliteStatement Step(Db, Sql);
    // In each of these statements ?1 is the service and ?2 the query name.
    for (Integer I = 1; I <= Step.ParamCount(); ++I) Step.Bind(I, Inputs[I == 1 ? Guid : Query]);
    Step.Step();
  }
  sqlite3_exec(Db, "DELETE FROM temp.ORA_RCHECK_ROWS", nullptr, nullptr, nullptr);
  TOraCallOutcome Outcome;
  Outcome.Result = Null();
  // TOraPackage::ExecProc reads Outputs by parameter position, so there is one entry for each
  // input.
  Outcome.Outputs.resize(Inputs.size());
  return Outcome;
}

// The lookup compares keys exactly, so new entries need the upper case form.
const std::map<String, TOraNativeRoutine> NativeRoutines = {
    {"TEMP_SELECT_PACK.RCHECK_ALL", RCheckAll},
};

}  // namespace

TOraNativeRoutine FindOraNativeRoutine(const String& PackageAndName) {
  auto Found = NativeRoutines.find(PackageAndName);
  return Found == NativeRoutines.end() ? nullptr : Found->second;
}
