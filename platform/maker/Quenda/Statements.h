#pragma once
// The library's statements: schema objects named safely and the rows of a
// query. A schema name is an identifier and cannot be bound as a value, so
// only a plain name is ever put into a statement; values are bound.
#include <vector>

#include "oda/OraConnection.h"
#include "rtl/Types.h"
#include "rtl/Variant.h"

class TOraSession;

// Object of Schema ("KMR.SERVICES"), or Object alone for the empty schema
// (the session's own). Raises for a schema that is no plain name.
String SchemaObject(const String& Schema, const String& Object);

// Every row of an Oracle SELECT with its bind variables.
std::vector<std::vector<Variant>> SelectRows(TOraSession& Session, const String& OracleSelect,
                                             const TOraParamValues& Params = {});
