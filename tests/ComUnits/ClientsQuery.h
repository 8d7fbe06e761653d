#pragma once
// The service form's clients query: every client with its tick, joined from
// the marks table of one service.
#include "oda/OraQuery.h"

inline const char* const ClientsQuerySql =
    "SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,\r\nv.*\r\n"
    "FROM   &shema.v_kmrclient v,\r\n&shema.x$order_lines_report x\r\n"
    "WHERE  &guid_service = x.guid_service(+)\r\nAND    &name_query = x.name_query(+)\r\n"
    "AND    v.rowid_query = x.rowid_query(+)\r\n&ORDER &field";

// The macros of a query on ClientsQuerySql as the form's set-up leaves them
// for the query "OraQuery1" of ServiceGuid in the schema KMR.
inline void SetClientsMacros(TOraDataSet& Query, const String& ServiceGuid) {
  Query.MacroByName("shema")->SetValue("KMR");
  Query.MacroByName("ORDER")->SetValue("ORDER BY");
  Query.MacroByName("field")->SetValue("ID");
  Query.MacroByName("GUID_SERVICE")->SetAsString(ServiceGuid);
  Query.MacroByName("NAME_QUERY")->SetAsString("OraQuery1");
}
