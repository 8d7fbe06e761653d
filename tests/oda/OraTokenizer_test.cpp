/*
 * Checks how SQL text is cut into tokens, joined again and quoted. Kinds flattens a token list
 * into one string, so a mismatch shows kinds and texts side by side; the other tests look at the
 * joined text, the value of a literal or the EOraError raised.
 */
#include "oda/OraTokenizer.h"

#include <gtest/gtest.h>

#include "oda/OraError.h"

namespace {

String Kinds(const TSqlTokens& Tokens) {
  String Text;
  for (const TSqlToken& Token : Tokens) {
    // Indexed by the numeric value of Token.Kind, so the order has to follow that enumeration.
    static const char* Names[] = {"id", "qid", "str", "num", "bind", "oj", "sym"};
    Text += String(Text.empty() ? "" : " ") + Names[int(Token.Kind)] + ":" + Token.Text;
  }
  return Text;
}

TEST(OraTokenizer, LiteralsCommentsAndMarkersKeepTheirBounds) {
  struct TCase {
    const char* Sql;
    const char* Tokens;
  } Cases[] = {
      {"'it''s -- not /* a */ comment :X (+)'", "str:'it''s -- not /* a */ comment :X (+)'"},
      {"a -- (+) :X\n/* 'b' */ c", "id:a id:c"},
      {"x.c( + ) = y.c(+1)", "id:x sym:. id:c oj:(+) sym:= id:y sym:. id:c sym:( sym:+ num:1 sym:)"},
      {"x.c(+/* outer */) y.c(--\n+)", "id:x sym:. id:c oj:(+) id:y sym:. id:c oj:(+)"},
      {":RESULT := f(:p_1)", "bind:RESULT sym::= id:f sym:( bind:p_1 sym:)"},
      {"x$order_lines_report \"Mixed Name\"", "id:x$order_lines_report qid:\"Mixed Name\""},
      {"1.5 .5 2E3 a||b <> c != d", "num:1.5 num:.5 num:2E3 id:a sym:|| id:b sym:<> id:c sym:!= id:d"},
  };
  // Blanks and comments inside a marker vanish: "( + )" comes out as the one token "(+)", while
  // "(+1)" stays four tokens.
  for (const TCase& Case : Cases) EXPECT_EQ(Kinds(TokenizeSql(Case.Sql)), Case.Tokens) << Case.Sql;
}

TEST(OraTokenizer, JoinKeepsOneBlankWhereTheSourceHadBlanks) {
  EXPECT_EQ(JoinSqlTokens(TokenizeSql("SELECT  a,\n\tb FROM(t)")), "SELECT a, b FROM(t)");
  EXPECT_EQ(JoinSqlTokens(TokenizeSql("begin :X := 1; end;")), "begin :X := 1; end;");
}

TEST(OraTokenizer, StringLiteralsRoundTripWithDoubledQuotes) {
  // The quotes inside must come out doubled, or the literal would end early and the rest would be
  // read as further tokens.
  TSqlTokens Tokens = TokenizeSql(SqlStringLiteral("O'Brien ' OR 1=1 --"));
  ASSERT_EQ(Tokens.size(), 1u);
  EXPECT_EQ(SqlStringValue(Tokens[0]), "O'Brien ' OR 1=1 --");
}

TEST(OraTokenizer, UnterminatedTextsAndStrayCharactersAreErrors) {
  for (const char* Sql : {"SELECT 'abc", "SELECT \"abc", "SELECT 1 /* open", "SELECT a @ b", "SELECT ?", "x(+ /* open"})
    EXPECT_THROW(TokenizeSql(Sql), EOraError) << Sql;
}

}  // namespace
