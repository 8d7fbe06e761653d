/*
 * Checks the rewriting of Oracle SQL into the SQL that the driver runs. Statements with a
 * translation mostly go through ExpectTranslations, which compares the resulting text; the routine
 * and bind names listed beside the text have a test of their own. Statements without a translation
 * must raise EOraError with a message that names the construct. The expected texts are exact down
 * to the blanks: a line break in the source comes out as one blank, and comments disappear.
 */
#include "oda/OracleDialect.h"

#include <gtest/gtest.h>

#include "oda/OraError.h"

namespace {

struct TCase {
  const char* Oracle;
  const char* Driver;
};

void ExpectTranslations(std::initializer_list<TCase> Cases) {
  for (const TCase& Case : Cases) {
    // An EOraError is caught per case and reported with its statement, so a refused statement
    // doesn't end the loop and the cases after it still run.
    try {
      EXPECT_EQ(TranslateOracleSql(Case.Oracle).Sql, Case.Driver) << Case.Oracle;
    } catch (const EOraError& E) {
      ADD_FAILURE() << Case.Oracle << "\n  raised: " << E.Message();
    }
  }
}

// The clients query of the service form, macros expanded.
const char* ClientsQuery =
    "SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,\n"
    "v.*\n"
    "FROM   KMR.v_kmrclient v,\n"
    "KMR.x$order_lines_report x\n"
    "WHERE  'A65BE366-01C4-4882-87AF-A68BB7F89F77' = x.guid_service(+)\n"
    "AND    'OraQuery1' = x.name_query(+)\n"
    "AND    v.rowid_query = x.rowid_query(+)\n"
    "ORDER BY ID";

// A condition with a marker moves into the ON of the table that carries it, even when its other
// side is a literal: left in WHERE, it would drop the rows that the join filled with NULL.
// Conditions without a marker stay, and WHERE goes away when none is left. In "b.id(+) = a.id AND
// a.kind = 1" the first part goes to ON and the second stays.
TEST(OracleDialect, OuterJoinsBecomeLeftJoinsWithTheirConstantConditions) {
  ExpectTranslations({
      {ClientsQuery,
       "SELECT CASE WHEN (x.guid_service) IS NULL THEN '-' ELSE '+' END AS rcheck, v.* FROM "
       "KMR.v_kmrclient v LEFT JOIN KMR.x$order_lines_report x ON "
       "'A65BE366-01C4-4882-87AF-A68BB7F89F77' = x.guid_service AND 'OraQuery1' = x.name_query AND "
       "v.rowid_query = x.rowid_query ORDER BY ID"},
      // The marker on the left side, and a plain condition that stays in WHERE.
      {"SELECT a.id, b.name FROM t a, u b WHERE b.id(+) = a.id AND a.kind = 1",
       "SELECT a.id, b.name FROM t a LEFT JOIN u b ON b.id = a.id WHERE a.kind = 1"},
      // A chain: c joins to b, so b comes first whatever the FROM order.
      {"SELECT * FROM w c, u b, t a WHERE b.id = c.bid(+) AND a.id = b.aid(+)",
       "SELECT * FROM t a LEFT JOIN u b ON a.id = b.aid LEFT JOIN w c ON b.id = c.bid"},
      // Two preserved tables joined in WHERE; BETWEEN keeps its AND.
      {"SELECT * FROM t a, s b, u c WHERE a.id = b.id AND a.d BETWEEN 1 AND 2 AND c.k(+) = b.k",
       "SELECT * FROM t a, s b LEFT JOIN u c ON c.k = b.k WHERE a.id = b.id AND a.d BETWEEN 1 AND 2"},
      // A condition in brackets, and a join inside a subquery.
      {"SELECT q.x FROM (SELECT a.x FROM t a, u b WHERE (a.id = b.id(+))) q",
       "SELECT q.x FROM (SELECT a.x FROM t a LEFT JOIN u b ON (a.id = b.id)) q"},
      {"SELECT a.x FROM t a, u b WHERE a.id = b.id(+) UNION SELECT c.x FROM w c",
       "SELECT a.x FROM t a LEFT JOIN u b ON a.id = b.id UNION SELECT c.x FROM w c"},
      {"SELECT a.x FROM t a, u b WHERE a.id = b.id(+) GROUP BY a.x",
       "SELECT a.x FROM t a LEFT JOIN u b ON a.id = b.id GROUP BY a.x"},
  });
}

// DECODE becomes a CASE that compares with IS, because DECODE takes two NULLs as equal while "="
// gives NULL for them. A compound operand gets brackets, "a + 1" becoming "(a + 1)". With no
// default there is no ELSE, and CASE then yields NULL as DECODE does. DATE literals gain a
// midnight time so that they compare as text with full timestamps.
TEST(OracleDialect, FunctionsLiteralsAndPseudoColumns) {
  ExpectTranslations({
      {"SELECT DECODE(a, 1, 'one', 2, 'two', 'many') FROM t",
       "SELECT CASE WHEN a IS 1 THEN 'one' WHEN a IS 2 THEN 'two' ELSE 'many' END FROM t"},
      {"SELECT DECODE(a + 1, NULL, 0) FROM t", "SELECT CASE WHEN (a + 1) IS NULL THEN 0 END FROM t"},
      {"SELECT NVL(DECODE(a, 1, b), NVL(c, 0)) FROM t",
       "SELECT IFNULL(CASE WHEN a IS 1 THEN b END, IFNULL(c, 0)) FROM t"},
      {"SELECT '+' AS rcheck, '' AS contact_face, 'it''s' FROM t",
       "SELECT '+' AS rcheck, NULL AS contact_face, 'it''s' FROM t"},
      {"SELECT TRUNC(SYSDATE) FROM DUAL",
       "SELECT TRUNC(datetime('now', 'localtime')) FROM (SELECT 'X' AS DUMMY) DUAL"},
      {"SELECT d.dummy FROM DUAL d", "SELECT d.dummy FROM (SELECT 'X' AS DUMMY) d"},
      {"SELECT 1 FROM t WHERE d >= DATE '2024-01-31' AND e < TIMESTAMP '2024-02-01 10:30:00'",
       "SELECT 1 FROM t WHERE d >= '2024-01-31 00:00:00' AND e < '2024-02-01 10:30:00'"},
      {"SELECT TO_CHAR(d, 'DD.MM.YYYY') || ' ' || name FROM t WHERE d = TO_DATE(:d, 'YYYY-MM-DD')",
       "SELECT TO_CHAR(d, 'DD.MM.YYYY') || ' ' || name FROM t WHERE d = TO_DATE(:D, 'YYYY-MM-DD')"},
      // Nothing inside a literal, a quoted name or a comment is translated.
      {"SELECT 'DECODE(x(+)) :X NVL(' AS \"Decode\" FROM t -- DUAL (+)",
       "SELECT 'DECODE(x(+)) :X NVL(' AS \"Decode\" FROM t"},
  });
}

TEST(OracleDialect, StoredFunctionCallsAndBindNamesAreListed) {
  // The qualified name becomes the first argument of ORA_CALL, an upper-case string, so routines
  // of different names run through one driver function.
  TTranslatedSql Probe = TranslateOracleSql(
      "SELECT KMR.REQUEST('OBJECT', 'PACKAGE', 'PARAM_PACK', NULL) as vrequest FROM DUAL");
  EXPECT_EQ(Probe.Sql,
            "SELECT ORA_CALL('KMR.REQUEST', 'OBJECT', 'PACKAGE', 'PARAM_PACK', NULL) as vrequest "
            "FROM (SELECT 'X' AS DUMMY) DUAL");
  EXPECT_EQ(Probe.Routines, TStringArray{"KMR.REQUEST"});
  EXPECT_TRUE(Probe.IsSelect);

  // Arguments are finished before the call around them, hence PACK.G stands before KMR.PACK.F in
  // Routines. The binds :a and :A are the same one, so Params holds A once, and the names keep the
  // order of their first appearance.
  TTranslatedSql Call = TranslateOracleSql("SELECT kmr.pack.f(:a, pack.g(), :A, :b2) FROM t");
  EXPECT_EQ(Call.Sql, "SELECT ORA_CALL('KMR.PACK.F', :A, ORA_CALL('PACK.G'), :A, :B2) FROM t");
  EXPECT_EQ(Call.Routines, (TStringArray{"PACK.G", "KMR.PACK.F"}));
  EXPECT_EQ(Call.Params, (TStringArray{"A", "B2"}));

  // A qualified name followed by a bracket is not enough to make a call: the column list of an
  // INSERT looks the same and must not turn into ORA_CALL.
  TTranslatedSql Insert = TranslateOracleSql("INSERT INTO KMR.X$TEMP_ID (TYPE, ID) VALUES (:p_type, :P_ID)");
  EXPECT_EQ(Insert.Sql, "INSERT INTO KMR.X$TEMP_ID (TYPE, ID) VALUES (:P_TYPE, :P_ID)");
  EXPECT_TRUE(Insert.Routines.empty());
  EXPECT_FALSE(Insert.IsSelect);
}

// The quoted form is upper case because Oracle folds unquoted names that way. The alias and its
// use in "x#y.a" must get the same spelling, or the column would no longer find its table.
TEST(OracleDialect, NamesAreWrittenSoTheDriverReadsThemAlike) {
  // The driver reads ":R(...)" as one bind and "#" as the start of one.
  ExpectTranslations({
      {"SELECT UPPER(:R(:P)) FROM t", "SELECT UPPER(:R (:P)) FROM t"},
      {"SELECT x#y.a FROM t x#y", "SELECT \"X#Y\".a FROM t \"X#Y\""},
  });
}

TEST(OracleDialect, RefusesNestingDeeperThanAnyStatement) {
  // The lambda is called on the spot and builds "NVL(NVL(...1, 2), 2)" with 2000 levels. Such
  // depth must end in an EOraError and not in an exhausted stack.
  const String Nested = [](int Depth) {
    String Sql = "SELECT ";
    for (int I = 0; I < Depth; ++I) Sql += "NVL(";
    Sql += "1";
    for (int I = 0; I < Depth; ++I) Sql += ", 2)";
    return Sql + " FROM t";
  }(2000);
  EXPECT_THROW(TranslateOracleSql(Nested), EOraError);
  // These two lines pin the limit for plain brackets: 200 levels pass and 201 are refused.
  EXPECT_NO_THROW(TranslateOracleSql("SELECT " + String(200, '(') + "1" + String(200, ')') + " FROM t"));
  EXPECT_THROW(TranslateOracleSql("SELECT " + String(201, '(') + "1" + String(201, ')') + " FROM t"), EOraError);
}

TEST(OracleDialect, ConstructsWithoutTranslationAreNamed) {
  struct TError {
    const char* Oracle;
    const char* Named;
  } Cases[] = {
      {"SELECT * FROM t WHERE ROWNUM <= 10", "ROWNUM"},
      {"SELECT x.ROWID FROM t x", "ROWID"},
      {"SELECT id FROM t START WITH id = 1 CONNECT BY PRIOR id = parent", "START WITH"},
      {"SELECT id FROM t CONNECT BY parent = id", "CONNECT BY"},
      {"SELECT KMR.SEQ_ID.NEXTVAL FROM DUAL", "NEXTVAL"},
      {"SELECT a FROM t MINUS SELECT a FROM u", "MINUS"},
      {"SELECT a FROM t FOR UPDATE", "FOR UPDATE"},
      {"SELECT * FROM t a, u b WHERE a.id = b.id(+) OR a.k = 1", "OR"},
      {"SELECT * FROM t a, u b WHERE a.id = id(+)", "qualified"},
      {"SELECT * FROM t a, u b WHERE a.id(+) = b.id(+)", "two tables"},
      {"SELECT * FROM t a, u b WHERE a.id = z.id(+)", "\"Z\""},
      {"SELECT * FROM t a JOIN v c ON 1 = 1, u b WHERE a.id = b.id(+)", "JOIN"},
      {"SELECT * FROM t a WHERE a.id = a.id(+)", "not outer-joined"},
      {"SELECT b.id(+) FROM t a, u b", "outside the WHERE"},
      {"SELECT DECODE(a, 1) FROM t", "DECODE"},
      {"SELECT NVL(a, b, c) FROM t", "NVL"},
      {"SELECT * FROM t WHERE d = DATE '31.01.2024'", "31.01.2024"},
      {"SELECT :a#b FROM DUAL", ":a#b"},
  };
  for (const TError& Case : Cases) {
    try {
      // The result is dropped, since it is the exception that counts. Reaching the next line means
      // nothing was raised; the failure is noted and the loop goes on.
      TranslateOracleSql(Case.Oracle);
      ADD_FAILURE() << "no error for " << Case.Oracle;
    } catch (const EOraError& E) {
      // A part of the message is enough, so the wording around the name may change. Names from the
      // statement appear in upper case, as the unknown alias z does with "Z".
      EXPECT_NE(E.Message().find(Case.Named), String::npos) << Case.Oracle << "\n  " << E.Message();
    }
  }
}

}  // namespace
