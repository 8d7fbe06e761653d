/*
 * Checks how PL/SQL block text is tokenized and parsed into a list of routine calls and bind
 * names. Describe turns each parsed call back into one line of text, so the expected results can
 * be written as plain strings. Forms beyond simple calls must raise EOraError, and IsPLSQLBlock is
 * checked on the token list alone, before any parsing.
 */
#include "oda/OraBlock.h"

#include <gtest/gtest.h>

#include "oda/OraError.h"

namespace {

TOraBlock Parse(const String& Text) { return ParseOraBlock(TokenizeSql(Text)); }

String LiteralText(const Variant& Value) {
  if (VarIsNull(Value)) return "NULL";
  // std::to_string gives six decimals, so 1.5 becomes "1.500000" and three characters bring back
  // "1.5". The cut suits one digit, a point and one decimal; the case's -2 comes out as "-2"
  // because it is not held as a double.
  if (Value.Type() == varDouble) return std::to_string(Value.AsDouble()).substr(0, 3);
  return VarToStr(Value);
}

// A call as "TARGET=ROUTINE(args)", a bind argument as :NAME, a literal by its text.
String Describe(const TOraBlockCall& Call) {
  String Text = Call.Target.empty() ? String() : Call.Target + "=";
  Text += Call.Routine;
  // A call written without parentheses stays apart from one with an empty list: KMR.GET_USER
  // against GET_ACTIVE_RIGHTS_REP().
  if (!Call.HasArgumentList) return Text;
  Text += "(";
  for (size_t I = 0; I < Call.Arguments.size(); ++I) {
    const TOraBlockArgument& Argument = Call.Arguments[I];
    Text += (I ? "," : "") + (Argument.Bind.empty() ? LiteralText(Argument.Literal) : ":" + Argument.Bind);
  }
  return Text + ")";
}

TEST(OraBlock, TheFormsTheModuleSends) {
  struct TCase {
    const char* Block;
    const char* Calls;
  } Cases[] = {
      {"begin KMR.TEMP_SELECT_PACK.RCHECK_ALL(:PGUID_SERVICE, :PNAME_QUERY, :PSQL, :PTYPERCHECK); end;",
       "KMR.TEMP_SELECT_PACK.RCHECK_ALL(:PGUID_SERVICE,:PNAME_QUERY,:PSQL,:PTYPERCHECK)"},
      {"begin\n:RESULT := KMR.TES_MORAS.GET_CLIENT_COUPONS(:PID_CLIENT, :P_WHO, :P_DATE_START, "
       ":P_DATE_END, :P_NEED_SRV_LIST);\nend;",
       "RESULT=KMR.TES_MORAS.GET_CLIENT_COUPONS(:PID_CLIENT,:P_WHO,:P_DATE_START,:P_DATE_END,:P_NEED_SRV_LIST)"},
      {"BEGIN :result := kmr.get_user; END;", "RESULT=KMR.GET_USER"},
      {"begin :V := KMR.TEMP_SELECT_PACK.cnstALL; end", "V=KMR.TEMP_SELECT_PACK.CNSTALL"},
      {"begin KMR.MENUPACK.GET_ACTIVE_RIGHTS_REP(); KMR.P('it''s', -2, 1.5, NULL, ''); end;",
       "KMR.MENUPACK.GET_ACTIVE_RIGHTS_REP() KMR.P(it's,-2,1.5,NULL,NULL)"},
      {"begin\nnull;\nend;", ""},
  };
  for (const TCase& Case : Cases) {
    TOraBlock Block = Parse(Case.Block);
    String Calls;
    // Several calls are joined by a blank. A block holding just null has no calls and leaves the
    // text empty.
    for (const TOraBlockCall& Call : Block.Calls) Calls += (Calls.empty() ? "" : " ") + Describe(Call);
    EXPECT_EQ(Calls, Case.Calls) << Case.Block;
  }
}

TEST(OraBlock, BindsAreListedOnceInOrder) {
  TOraBlock Block = Parse("begin :R := F(:b, :a, :B); P(:r); end;");
  // Names are compared without case and come out in upper case: :B and :r repeat earlier binds, so
  // R, B, A remain in order of first appearance.
  EXPECT_EQ(Block.Params, (TStringArray{"R", "B", "A"}));
}

TEST(OraBlock, AnythingBeyondCallsIsRefusedByName) {
  struct TError {
    const char* Block;
    const char* Named;
  } Cases[] = {
      {"declare x number; begin null; end;", "DECLARE"},
      {"begin if :a = 1 then null; end if; end;", "IF"},
      {"begin insert into t values (1); end;", "INSERT"},
      {"begin P(:a + 1); end;", "expression"},
      {"begin P(x => :a); end;", "named arguments"},
      {"begin P(:a) end;", "\";\""},
      {"begin P(:a);", "END"},
      {"begin null; end; select", "after END"},
  };
  for (const TError& Case : Cases) {
    try {
      Parse(Case.Block);
      ADD_FAILURE() << "no error for " << Case.Block;
    } catch (const EOraError& E) {
      // A fragment is enough here, so the wording around the named construct may change.
      EXPECT_NE(E.Message().find(Case.Named), String::npos) << Case.Block << "\n  " << E.Message();
    }
  }
}

TEST(OraBlock, OnlyBeginAndDeclareStartABlock) {
  EXPECT_TRUE(IsPLSQLBlock(TokenizeSql("BEGIN null; END;")));
  EXPECT_TRUE(IsPLSQLBlock(TokenizeSql("declare begin null; end;")));
  // The word begin inside a string literal is no keyword.
  EXPECT_FALSE(IsPLSQLBlock(TokenizeSql("SELECT 'begin' FROM DUAL")));
  EXPECT_FALSE(IsPLSQLBlock(TokenizeSql("")));
}

}  // namespace
