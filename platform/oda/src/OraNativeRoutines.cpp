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

  String Table = "\"" + Routine.Schema + "\".x$order_lines_report";
  const char* Where = " WHERE guid_service = ?1 AND name_query = ?2 AND rowid_query = ?3";
  TSqliteStatement Insert(Connection.Handle(), "INSERT INTO " + Table +
                          " (guid_service, name_query, rowid_query) SELECT ?1, ?2, ?3 WHERE NOT EXISTS"
                          " (SELECT 1 FROM " + Table + Where + ")");
  TSqliteStatement Remove(Connection.Handle(), "DELETE FROM " + Table + Where);
  for (const std::vector<Variant>& Row : Selected.Rows) {
    if (VarIsNull(Row[size_t(Key)])) continue;
    TSqliteStatement* First = Mark == TMark::None ? &Remove : &Insert;
    First->Reset();
    First->Bind(1, Inputs[Guid]);
    First->Bind(2, Inputs[Query]);
    First->Bind(3, Row[size_t(Key)]);
    First->Step();
    bool Changed = sqlite3_changes(Connection.Handle()) > 0;
    if (Mark == TMark::Invert && !Changed) {
      Remove.Reset();
      Remove.Bind(1, Inputs[Guid]);
      Remove.Bind(2, Inputs[Query]);
      Remove.Bind(3, Row[size_t(Key)]);
      Remove.Step();
    }
  }
  TOraCallOutcome Outcome;
  Outcome.Result = Null();
  Outcome.Outputs.resize(Inputs.size());
  return Outcome;
}

const std::map<String, TOraNativeRoutine> NativeRoutines = {
    {"TEMP_SELECT_PACK.RCHECK_ALL", RCheckAll},
};

}  // namespace

TOraNativeRoutine FindOraNativeRoutine(const String& PackageAndName) {
  auto Found = NativeRoutines.find(PackageAndName);
  return Found == NativeRoutines.end() ? nullptr : Found->second;
}
