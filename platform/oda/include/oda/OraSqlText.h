#pragma once
// What the query components read in an SQL text before it goes to the
// server: macro references (&NAME), bind references (:NAME), whether it is
// an anonymous block, and the clauses they rewrite. String literals, quoted
// names and comments are skipped, so nothing inside them counts.
//
// A name is a letter or "_" followed by letters, digits, "_", "$" or "#";
// "&shema.v_kmrclient" refers to the macro SHEMA, the "." staying text.
#include <string_view>
#include <vector>

#include "rtl/Types.h"

struct TSqlMacroRef {
  size_t Pos;     // of the "&"
  size_t Length;  // "&" and the name
  String Name;    // as written
};

// Every macro reference, in text order.
std::vector<TSqlMacroRef> FindSqlMacros(std::string_view Sql);

// The bind names, as first written, in order of first appearance; a name
// written again in another letter case is the same bind. ":=" is no bind.
TStringArray FindSqlBinds(std::string_view Sql);

// The text begins with BEGIN or DECLARE.
bool IsPLSQLText(std::string_view Sql);

// Sql with its ORDER BY clause replaced by "ORDER BY " + Fields, or added
// when it has none; an empty Fields removes the clause. Only the clause of
// the statement itself counts, not one inside brackets.
String SetOrderBy(const String& Sql, const String& Fields);

// Sql with Condition added to its WHERE clause ("WHERE <where> AND
// (<Condition>)", the old conditions bracketed when they hold a top-level
// OR), or given a WHERE clause when it has none. An empty Condition changes
// nothing.
String AddWhereCondition(const String& Sql, const String& Condition);
