/*
 * Parses worksheet formulas into tokens, prints them back and shifts their references, comparing
 * the results with fixed texts. Most checks go through text, while the precedence test looks at
 * the token order itself.
 */
#include "exl/Formula.h"

#include <gtest/gtest.h>

namespace {

String RoundTrip(const String& Text) {
  std::vector<TFormulaToken> Tokens;
  if (!TryParseFormula(Text, Tokens)) return "<unread>";
  String Printed;
  if (!TryFormulaText(Tokens, Printed)) return "<unprinted>";
  return Printed;
}

}  // namespace

TEST(Formula, PrintsWhatItReads) {
  struct TCase {
    const char* Text;
    const char* Printed;
  };
  // Printing gives one standard form, not the input: function names in capitals, no blank after a
  // comma, 1.5E+3 as 1500. Parentheses and empty arguments are kept.
  for (const TCase& C : {
           TCase{"1+2*3", "1+2*3"},
           {"(1+2)*3", "(1+2)*3"},
           {"-2^2", "-2^2"},
           {"A1&\" x \"&$B$2", "A1&\" x \"&$B$2"},
           {"sum(a1:b3, 4)", "SUM(A1:B3,4)"},
           {"IF(A1>=10,\"say \"\"hi\"\"\",FALSE)", "IF(A1>=10,\"say \"\"hi\"\"\",FALSE)"},
           {"A1<>B1", "A1<>B1"},
           {"A1<=B1", "A1<=B1"},
           {"50%", "50%"},
           {"1.5E+3/#DIV/0!", "1500/#DIV/0!"},
           {"ROUND(,2)", "ROUND(,2)"},
           {"NOW()", "NOW()"},
           {"+A$1", "+A$1"},
       }) {
    EXPECT_EQ(RoundTrip(C.Text), C.Printed) << C.Text;
  }
}

TEST(Formula, KeepsPrecedenceInTokenOrder) {
  std::vector<TFormulaToken> Tokens;
  ASSERT_TRUE(TryParseFormula("1+2*3", Tokens));
  ASSERT_EQ(Tokens.size(), 5u);
  // Tokens are in postfix order, operands before their operator: 1, 2, 3, *, +.
  EXPECT_EQ(Tokens[3].Op, TFormulaOperator::Multiply);
  EXPECT_EQ(Tokens[4].Op, TFormulaOperator::Add);
  // Negation binds tighter than the power, as in Excel: (-2)^2.
  ASSERT_TRUE(TryParseFormula("-2^2", Tokens));
  EXPECT_EQ(Tokens[1].Kind, TFormulaTokenKind::Negate);
  EXPECT_EQ(Tokens[3].Op, TFormulaOperator::Power);
}

TEST(Formula, RefusesWhatIsOutsideTheLanguage) {
  for (const char* Bad : {"", "1+", "SUM(A1", "NOSUCH(1)", "ROUND(1)", "Sheet2!A1", "MyName", "A:A",
                          "\"open", "1 2", "A0"}) {
    std::vector<TFormulaToken> Tokens;
    EXPECT_FALSE(TryParseFormula(Bad, Tokens)) << Bad;
  }
}

TEST(Formula, RefusesNestingDeeperThanAnyWorksheetFormula) {
  std::vector<TFormulaToken> Tokens;
  EXPECT_TRUE(TryParseFormula(String(150, '(') + "1" + String(150, ')'), Tokens));
  EXPECT_TRUE(TryParseFormula(String(150, '-') + "1", Tokens));
  // Extreme depth must come back as an ordinary refusal, for parentheses and minus signs alike.
  EXPECT_FALSE(TryParseFormula(String(100000, '(') + "1" + String(100000, ')'), Tokens));
  EXPECT_FALSE(TryParseFormula(String(100000, '-') + "1", Tokens));
}

TEST(Formula, ShiftsRelativeReferencesOnly) {
  struct TCase {
    const char* Text;
    Integer Rows, Cols;
    const char* Shifted;
  };
  // In the first case A1 moves to B3, while a part marked $ stays. A2 moved up two rows would be
  // row 0 and turns into #REF!; an area with one end off the sheet is lost whole. MyName+1 cannot
  // be parsed, so its text comes back unchanged.
  for (const TCase& C : {
           TCase{"A1+$A$1+A$1+$A1", 2, 1, "B3+$A$1+B$1+$A3"},
           {"SUM(B2:C3)", 5, 0, "SUM(B7:C8)"},
           {"A2*2", -1, 0, "A1*2"},
           {"A2*2", -2, 0, "#REF!*2"},
           {"SUM(A1:A3)", -1, 0, "SUM(#REF!)"},
           {"MyName+1", 3, 0, "MyName+1"},
       }) {
    EXPECT_EQ(ShiftFormula(C.Text, C.Rows, C.Cols), C.Shifted) << C.Text;
  }
}
