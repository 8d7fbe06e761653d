/*
 * Builds qualified object names and runs SELECTs for the library; the schema name is checked
 * because it is joined into the SQL text, while values travel as bind parameters.
 */
#include "Statements.h"

#include <cctype>

#include "oda/OraCursor.h"
#include "oda/OraSession.h"
#include "rtl/Exceptions.h"

namespace {

// An empty name passes, which SchemaObject needs for the session's own schema; a dot, quote or
// space does not.
bool IsPlainName(const String& S) {
  for (char C : S)
    if (!(std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '$')) return false;
  return true;
}

}  // namespace

String SchemaObject(const String& Schema, const String& Object) {
  if (!IsPlainName(Schema)) throw Exception("Quenda: \"" + Schema + "\" is no schema name");
  return Schema.empty() ? Object : Schema + "." + Object;
}

std::vector<std::vector<Variant>> SelectRows(TOraSession& Session, const String& OracleSelect,
                                             const TOraParamValues& Params) {
  auto Cursor = Session.Connection().Prepare(OracleSelect)->Open(Params);
  std::vector<std::vector<Variant>> Rows;
  for (std::vector<Variant> Row; Cursor->Fetch(Row);) Rows.push_back(Row);
  return Rows;
}
