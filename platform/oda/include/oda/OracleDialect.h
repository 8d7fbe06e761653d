#pragma once
// Translation of the Oracle SQL the module sends (macros already expanded)
// into the embedded driver's SQL.
//
//   DECODE(e, s1, r1, ..., d)  CASE WHEN e IS s1 THEN r1 ... ELSE d END
//                              (NULL matches NULL, as in Oracle)
//   NVL(a, b)                  IFNULL(a, b)
//   a = x.c(+) AND ...         FROM ... LEFT JOIN x ON a = x.c AND ...; every
//                              condition that marks x, constant ones included,
//                              goes into the ON clause of x
//   FROM DUAL                  a one-row subquery named DUAL (column DUMMY)
//   ''                         NULL
//   SYSDATE                    the local date and time
//   DATE '2024-01-31'          '2024-01-31 00:00:00' (dates are ISO texts)
//   OWNER.PACK.FUNC(...)       ORA_CALL('OWNER.PACK.FUNC', ...), run by the
//                              layer; every name so called is listed in
//                              TTranslatedSql::Routines
//   :name                      :NAME (bind names ignore letter case)
//
// Schema-qualified object names (KMR.V_KMRCLIENT) stay: the schema is the
// name the database is attached under. TRUNC, TO_DATE and TO_CHAR keep their
// names; the connection provides them as SQL functions. Constructs with no
// translation (ROWNUM, CONNECT BY, sequences, MINUS, ...) raise EOraError
// naming the construct.
#include "oda/OraTokenizer.h"

struct TTranslatedSql {
  String Sql;
  // Bind names, upper case, in order of first appearance.
  TStringArray Params;
  // Names of the routines called through ORA_CALL, upper case, as written.
  TStringArray Routines;
  // The statement starts with SELECT or WITH.
  bool IsSelect = false;
};

TTranslatedSql TranslateOracleSql(const String& OracleSql);
