#pragma once
// Server routines kept in the database itself. Each schema holds two tables
// (created by schema/objects/01_routine_storage.sql):
//
//   ORA_ROUTINES (PACKAGE_NAME, ROUTINE_NAME, KIND, PARAMS, RETURN_TYPE,
//                 LANGUAGE, BODY)
//     PACKAGE_NAME  upper case; '' for a routine of the schema itself
//     KIND          'PROCEDURE' or 'FUNCTION'
//     PARAMS        the Oracle parameter list, "P_TYPE IN VARCHAR2(20), P_ID NUMBER"
//                   (IN, OUT or IN OUT; IN when not given)
//     RETURN_TYPE   a function's type: VARCHAR2, NUMBER, DATE, SYS_REFCURSOR ...
//     LANGUAGE      'SQL', or 'NATIVE' for a routine the layer implements
//     BODY          SQL statements of the embedded driver, separated by ";",
//                   that refer to the parameters as :NAME
//   ORA_PACKAGE_VARIABLES (PACKAGE_NAME, VARIABLE_NAME, DATA_TYPE, VALUE)
//
// How a body gives its results: a function's last statement is a SELECT
// whose first column of the first row is the value (NULL without a row),
// or, for a cursor function, whose rows are the cursor; a procedure with OUT
// parameters ends with a SELECT whose columns named like those parameters
// give their values.
#include <memory>

#include "oda/OraCursor.h"

class TSqliteStatementCache;

enum class TOraParamDirection { Input, Output, InputOutput };

struct TOraRoutineParam {
  String Name;  // upper case
  TOraParamDirection Direction = TOraParamDirection::Input;
  TOraTypeInfo Type;
};

struct TOraRoutine {
  String Schema;
  String Package;  // empty for a routine of the schema itself
  String Name;
  bool IsFunction = false;
  TOraTypeInfo ResultType;
  std::vector<TOraRoutineParam> Params;
  bool Native = false;
  String Body;

  // SCHEMA.PACKAGE.NAME or SCHEMA.NAME
  String QualifiedName() const;
  bool ReturnsCursor() const { return IsFunction && ResultType.DataType == TOraDataType::Cursor; }
};

// What a call gives back.
struct TOraCallOutcome {
  Variant Result;                      // a function's value
  std::shared_ptr<TOraCursor> Cursor;  // a cursor function's rows
  std::vector<Variant> Outputs;        // per parameter: the value of an OUT or IN OUT one
};

// Parses an Oracle parameter list; raises EOraError naming what it cannot read.
std::vector<TOraRoutineParam> ParseOraParamList(const String& Declaration);

// Runs a routine whose body is SQL, its statements prepared through the
// connection's statement cache. Inputs hold one value per parameter,
// already converted to its type (ignored for OUT parameters).
TOraCallOutcome ExecuteSqlRoutine(TSqliteStatementCache& Statements, const TOraRoutine& Routine,
                                  const std::vector<Variant>& Inputs);
