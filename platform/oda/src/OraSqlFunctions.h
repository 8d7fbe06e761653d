#pragma once
// Oracle's date and conversion functions as SQL functions of the driver:
// TRUNC, TO_DATE, TO_CHAR (see OraConnection.h for the forms).
#include "rtl/Types.h"
#include "rtl/Variant.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

void RegisterOraSqlFunctions(sqlite3* Db);

// Values between the driver's SQL functions and variants: '' is NULL.
Variant OraValueFromSql(sqlite3_value* Value);
void OraResultToSql(sqlite3_context* Context, const Variant& Value);
