/*
 * Checks the functions that read and rewrite SQL as plain text, with no database: finding macros
 * and binds, recognising anonymous blocks, and changing the ORDER BY and WHERE of a statement.
 * What they share is that look-alikes in literals, comments or brackets must be left alone. Each
 * test is a table of inputs with the exact text expected.
 */
#include "oda/OraSqlText.h"

#include <gtest/gtest.h>

namespace {

// Writes each reference as name@position+length. Positions count from 0 and the length includes
// the ampersand: in "FROM &shema.v_kmrclient" that gives shema@5+6.
String Macros(const String& Sql) {
  String Text;
  for (const TSqlMacroRef& Ref : FindSqlMacros(Sql))
    Text += (Text.empty() ? "" : ",") + Ref.Name + "@" + std::to_string(Ref.Pos) + "+" + std::to_string(Ref.Length);
  return Text;
}

String Joined(const TStringArray& Items) {
  String Text;
  for (const String& Item : Items) Text += (Text.empty() ? "" : ",") + Item;
  return Text;
}

// Macros are listed at every occurrence, because each place has to be replaced; binds once per
// name, ignoring case and in the first spelling, so ID, Name and id give "ID,Name". A doubled
// quote does not end a literal. In the last case :=, an & before a blank and :1 are no references,
// while names may start with an underscore.
TEST(OraSqlText, MacroAndBindReferencesOutsideLiteralsAndComments) {
  struct TCase {
    const char* Sql;
    const char* Macros;
    const char* Binds;
  } Cases[] = {
      {"FROM &shema.v_kmrclient v, &shema.x$order_lines_report x", "shema@5+6,shema@27+6", ""},
      {"&ORDER &field", "ORDER@0+6,field@7+6", ""},
      {"WHERE ID = :ID AND NAME = :Name OR ID = :id", "", "ID,Name"},
      {"begin :RESULT := KMR.GET_USER; end;", "", "RESULT"},
      {"SELECT '&no :no' AS t, \"&q\" -- &c :c\n/* &d :d */ FROM x WHERE a = :yes", "", "yes"},
      {"SELECT 'it''s &not' FROM x WHERE y = &yes", "yes@37+4", ""},
      {"a := b; c & d; e :1; x$#&_m1$ :_b#", "_m1$@24+5", "_b#"},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(Macros(C.Sql), C.Macros) << C.Sql;
    EXPECT_EQ(Joined(FindSqlBinds(C.Sql)), C.Binds) << C.Sql;
  }
}

// Blanks and comments before the keyword are skipped, and it must be a whole word, which
// "beginning" is not.
TEST(OraSqlText, AnonymousBlocksBeginWithBeginOrDeclare) {
  EXPECT_TRUE(IsPLSQLText("begin\nnull;\nend;"));
  EXPECT_TRUE(IsPLSQLText("  -- a call\n  DECLARE x NUMBER; BEGIN null; END;"));
  EXPECT_FALSE(IsPLSQLText("SELECT 'begin' FROM DUAL"));
  EXPECT_FALSE(IsPLSQLText("beginning"));
  EXPECT_FALSE(IsPLSQLText(""));
}

TEST(OraSqlText, OrderByIsReplacedAddedOrRemoved) {
  struct TCase {
    const char* Sql;
    const char* Fields;
    const char* Result;
  } Cases[] = {
      {"SELECT * FROM t\r\nORDER BY ID\r\n", "", "SELECT * FROM t\r\n"},
      {"SELECT * FROM t ORDER BY ID", "NAME DESC, ID", "SELECT * FROM t ORDER BY NAME DESC, ID"},
      {"SELECT * FROM t", "ID", "SELECT * FROM t ORDER BY ID"},
      {"SELECT * FROM t", "", "SELECT * FROM t"},
      {"SELECT * FROM t order  by a FOR UPDATE", "", "SELECT * FROM t FOR UPDATE"},
      {"SELECT * FROM t FOR UPDATE", "b", "SELECT * FROM t ORDER BY b FOR UPDATE"},
      // Only the statement's own clause: not one in brackets or in a literal.
      {"SELECT ROW_NUMBER() OVER (ORDER BY a) r FROM t WHERE n = 'ORDER BY x'", "",
       "SELECT ROW_NUMBER() OVER (ORDER BY a) r FROM t WHERE n = 'ORDER BY x'"},
      {"SELECT * FROM (SELECT a FROM t ORDER BY a) ORDER BY a DESC", "",
       "SELECT * FROM (SELECT a FROM t ORDER BY a) "},
  };
  // An empty field list removes the clause. The blanks before it stay and those after it go, which
  // is why the first result keeps its line break and the last one ends in a blank. A FOR UPDATE
  // stays behind the new clause.
  for (const TCase& C : Cases) EXPECT_EQ(SetOrderBy(C.Sql, C.Fields), C.Result) << C.Sql;
}

TEST(OraSqlText, WhereConditionsAreAddedSoTheOldOnesKeepTheirMeaning) {
  struct TCase {
    const char* Sql;
    const char* Result;
  } Cases[] = {
      {"SELECT * FROM t", "SELECT * FROM t WHERE (c = 1)"},
      {"SELECT * FROM t ORDER BY ID", "SELECT * FROM t WHERE (c = 1) ORDER BY ID"},
      {"SELECT * FROM v, x WHERE  1 = x.a(+)\nAND v.r = x.r(+)\nORDER BY ID",
       "SELECT * FROM v, x WHERE 1 = x.a(+)\nAND v.r = x.r(+) AND (c = 1) ORDER BY ID"},
      {"SELECT * FROM t WHERE a = 1 OR b = 2 GROUP BY a", "SELECT * FROM t WHERE (a = 1 OR b = 2) AND (c = 1) GROUP BY a"},
      {"SELECT * FROM t WHERE (a = 1 OR b = 2)", "SELECT * FROM t WHERE (a = 1 OR b = 2) AND (c = 1)"},
      {"SELECT * FROM (SELECT a FROM t WHERE a > 0) s", "SELECT * FROM (SELECT a FROM t WHERE a > 0) s WHERE (c = 1)"},
  };
  // AND binds tighter than OR. Without brackets, a = 1 OR b = 2 AND (c = 1) would let through each
  // row with a = 1 whatever its c. Old conditions joined by AND, or already in brackets, get no
  // new ones.
  for (const TCase& C : Cases) EXPECT_EQ(AddWhereCondition(C.Sql, " c = 1 "), C.Result) << C.Sql;
  // A blank condition adds nothing, not even an empty WHERE.
  EXPECT_EQ(AddWhereCondition("SELECT * FROM t", "  "), "SELECT * FROM t");
}

}  // namespace
