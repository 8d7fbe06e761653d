/*
 * Runs filter texts over a table of five clients and checks which rows pass, which texts are
 * refused and at what moment. A text is handled in two stages: SetFilter parses it and raises on
 * bad syntax, while field names and operand types are checked when the filter is applied, by
 * SetFiltered(true) or by Open. The last tests use TFilterExpr directly, where Bind supplies the
 * field lookup that a data set otherwise provides.
 */
#include "db/FilterExpr.h"

#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "rtl/DateTime.h"

namespace {

// Clients as the forms filter them: tick column, kind, state, group and a
// few typed columns for the other comparisons.
std::unique_ptr<TClientDataSet> Clients() {
  // The expected ID lists below depend on these rows. Row 4 has Null in ID_GROUP and ACTIVE, row 3
  // in CREATED; the names mix upper and lower case, Latin and Cyrillic, and one holds a quote.
  return MakeTable("Clients",
                   {{"ID", ftInteger},
                    {"NAME", ftString, 40},
                    {"RCHECK", ftFixedChar, 1},
                    {"WHO", ftInteger},
                    {"IN_WORK", ftInteger},
                    {"ID_GROUP", ftFloat},
                    {"PREDCHECK", ftFloat},
                    {"ACTIVE", ftBoolean},
                    {"CREATED", ftDate}},
                   {{1, "apple", "+", 1, 1, 12.0, 0.0, true, VarFromDateTime(EncodeDate(2024, 1, 10))},
                    {2, "Apricot", "-", 1, 0, 12.0, 3.0, false, VarFromDateTime(EncodeDate(2024, 2, 1))},
                    {3, "banana", "+", 0, 1, 7.0, 0.0, true, Null()},
                    {4, "Берёза", "-", 0, 0, Null(), 0.0, Null(), VarFromDateTime(EncodeDate(2024, 3, 5))},
                    {5, "O'Neil", "+", 1, 1, 7.5, 3.0, false, VarFromDateTime(EncodeDate(2024, 1, 10))}});
}

struct TFilterCase {
  const char* Text;
  TFilterOptions Options;
  // Written as Column joins them, in row order with "," and no blanks.
  const char* Ids;  // the rows that pass
};

// A comparison with Null is neither true nor false, and NOT leaves it so: row 4 passes neither
// ID_GROUP <> 12 nor NOT (ID_GROUP = 12). AND binds tighter than OR: WHO=1 OR WHO=0 AND IN_WORK=0
// takes 1,2,5 from the left side and adds 4, where the other grouping would give 2,4. Texts
// compare by character code, so "O'Neil" is not above 'b'. Dates are read day first: '01.02.2024'
// is 1 February, which leaves out rows 1 and 5.
const TFilterCase FilterCases[] = {
    // the forms' own filters
    {"RCHECK='+'", 0, "1,3,5"},
    {"rcheck = '+'", 0, "1,3,5"},
    {"(RCHECK='-')", 0, "2,4"},
    {"((RCHECK= '+') OR (PREDCHECK = 0))", 0, "1,3,4,5"},
    {"WHO=1 AND (RCHECK='+') AND IN_WORK=1", 0, "1,5"},
    {"(RCHECK='+') AND WHO=1", 0, "1,5"},
    {"WHO=0", 0, "3,4"},
    {"IN_WORK=0", 0, "2,4"},
    {"ID_GROUP = 12 AND WHO=1", 0, "1,2"},
    {"NAME LIKE 'a%' AND RCHECK='+'", 0, "1"},
    {"NAME LIKE 'A%'", 0, "2"},
    {"NAME LIKE 'A%'", foCaseInsensitive, "1,2"},
    {"", 0, "1,2,3,4,5"},
    {"   ", 0, "1,2,3,4,5"},
    // comparisons, precedence and Null
    {"ID >= 2 AND ID <= 4", 0, "2,3,4"},
    {"ID < 2 OR ID > 4", 0, "1,5"},
    {"ID <> 3", 0, "1,2,4,5"},
    {"ID = -1", 0, ""},
    {"ID_GROUP = 7.5", 0, "5"},
    {"ID_GROUP > 7", 0, "1,2,5"},
    {"ID_GROUP <> 12", 0, "3,5"},
    {"NOT (ID_GROUP = 12)", 0, "3,5"},
    {"NOT WHO=1", 0, "3,4"},
    {"WHO=1 OR WHO=0 AND IN_WORK=0", 0, "1,2,4,5"},
    {"WHO = IN_WORK", 0, "1,4,5"},
    {"NOT NOT (RCHECK='+')", 0, "1,3,5"},
    // texts
    {"NAME = 'O''Neil'", 0, "5"},
    {"NAME = 'берёза'", 0, ""},
    {"NAME = 'берёза'", foCaseInsensitive, "4"},
    {"NAME LIKE '_anana'", 0, "3"},
    {"NAME LIKE '%з%'", 0, "4"},
    {"NAME LIKE '%'", 0, "1,2,3,4,5"},
    {"NAME > 'b'", 0, "3,4"},
    // Boolean and date fields
    {"ACTIVE=1", 0, "1,3"},
    {"ACTIVE = 'True'", 0, "1,3"},
    {"ACTIVE = 0", 0, "2,5"},
    {"CREATED = '10.01.2024'", 0, "1,5"},
    {"CREATED >= '01.02.2024'", 0, "2,4"},
};

// GoogleTest finds this by argument type, so it must stay in the namespace of TFilterCase; without
// it a failure would show the parameter as raw bytes.
void PrintTo(const TFilterCase& Case, std::ostream* Out) { *Out << '"' << Case.Text << '"'; }

class FilterLanguage : public ::testing::TestWithParam<TFilterCase> {};

TEST_P(FilterLanguage, PassesTheExpectedRows) {
  auto DS = Clients();
  DS->SetFilterOptions(GetParam().Options);
  DS->SetFilter(GetParam().Text);
  // Filtering goes on last, when both the text and its options are in place.
  DS->SetFiltered(true);
  EXPECT_EQ(Column(*DS, "ID"), GetParam().Ids) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(Expressions, FilterLanguage, ::testing::ValuesIn(FilterCases));

struct TMalformedCase {
  const char* Text;
  const char* Reason;
};

// Positions start at 1 and count characters, not bytes: after 'ё' the "?" is at 13. An
// unterminated text is reported at its opening quote, and a missing part one past the end, so the
// 7 characters of "RCHECK=" give position 8.
const TMalformedCase MalformedCases[] = {
    {"RCHECK='+", "unterminated text at position 8"},
    {"(RCHECK='+'", "\")\" expected but end of text found at position 12"},
    {"RCHECK=", "value expected but end of text found at position 8"},
    {"WHO=1 AND", "value expected but end of text found at position 10"},
    {"WHO", "condition expected at position 1"},
    {"WHO=1 WHO=2", "unexpected \"WHO\" at position 7"},
    {"WHO == 1", "value expected but \"=\" found at position 6"},
    {"WHO=1 & IN_WORK=1", "unexpected character \"&\" at position 7"},
    {"12abc = 1", "malformed number at position 1"},
    {"NAME='ё' OR ?", "unexpected character \"?\" at position 13"},
};

void PrintTo(const TMalformedCase& Case, std::ostream* Out) { *Out << '"' << Case.Text << '"'; }

class MalformedFilter : public ::testing::TestWithParam<TMalformedCase> {};

TEST_P(MalformedFilter, IsRefusedNamingTheTextAndKeepsTheOldOne) {
  auto DS = Clients();
  // A working filter comes first, so that the test can see whether a refused text disturbs it.
  DS->SetFilter("WHO=1");
  DS->SetFiltered(true);
  try {
    DS->SetFilter(GetParam().Text);
    FAIL() << "accepted " << GetParam().Text;
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), String("Clients: Error in filter expression \"") + GetParam().Text + "\": " + GetParam().Reason);
  }
  EXPECT_EQ(DS->Filter(), "WHO=1");
  // The rows must still follow WHO=1, not only the Filter property.
  EXPECT_EQ(Column(*DS, "ID"), "1,2,5");
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedFilter, ::testing::ValuesIn(MalformedCases));

TEST(FilterBinding, OperandsThatCannotBeComparedAreRefusedWhenApplied) {
  auto DS = Clients();
  // A type mismatch points at the operator, an unreadable value at its opening quote. An unknown
  // field is reported without the filter text or a position.
  const std::pair<const char*, const char*> Cases[] = {
      {"NAME = 1", "Clients: Error in filter expression \"NAME = 1\": type mismatch at position 6"},
      {"ACTIVE = 'maybe'",
       "Clients: Error in filter expression \"ACTIVE = 'maybe'\": 'maybe' is not a valid value to compare with "
       "at position 10"},
      {"NOSUCH = 1", "Clients: Field 'NOSUCH' not found"},
  };
  for (auto [Text, Message] : Cases) {
    // With filtering off, SetFilter only parses, so the error is left for SetFiltered(true) to
    // raise.
    DS->SetFiltered(false);
    DS->SetFilter(Text);  // not applied yet: names are looked at when filtering
    try {
      DS->SetFiltered(true);
      ADD_FAILURE() << "applied " << Text;
    } catch (const EDatabaseError& E) {
      EXPECT_EQ(E.Message(), Message);
    }
    // A filter that cannot be applied leaves filtering off and all five rows visible.
    EXPECT_FALSE(DS->Filtered());
    EXPECT_EQ(DS->RecordCount(), 5);
  }
}

TEST(FilterBinding, AnUnknownFieldStopsTheOpening) {
  auto DS = Clients();
  DS->Close();
  DS->SetFilter("NOSUCH = 1");
  // On a closed data set this only stores the setting, as there are no open fields to look names
  // up in; Open then raises and the data set stays closed.
  DS->SetFiltered(true);
  EXPECT_THROW(DS->Open(), EDatabaseError);
  EXPECT_FALSE(DS->Active());
}

TEST(FilterExpr, RefusesNestingDeeperThanAnyFilter) {
  // Joins Count copies of Part, with Between before each copy but the first.
  auto Repeated = [](const String& Part, int Count, const String& Between = String()) {
    String Text;
    for (int I = 0; I < Count; ++I) Text += (I ? Between : String()) + Part;
    return Text;
  };
  // Plain AND and OR chains count towards the depth limit just as brackets and NOT do: 5000 links
  // are refused, while the 500 below must still work.
  for (const String& Deep : {Repeated("(", 5000) + "ID=1" + Repeated(")", 5000), Repeated("NOT ", 5000) + "ID=1",
                             Repeated("ID=1", 5000, " AND "), Repeated("ID=1", 5000, " OR ")}) {
    try {
      TFilterExpr Expr(Deep);
      ADD_FAILURE() << "accepted " << Deep.substr(0, 40);
    } catch (const EDatabaseError& E) {
      EXPECT_NE(E.Message().find("nested too deeply"), String::npos) << E.Message().substr(0, 80);
    }
  }
  TFilterExpr Chain(Repeated("ID=1", 500, " OR "));
  auto DS = Clients();
  // Names get their fields here, so Bind has to come before Matches. The fields belong to DS,
  // which must outlive the calls to Chain.
  Chain.Bind([&](const String& Name) { return DS->FindField(Name); });
  // MakeTable leaves the data set on its first row, whose ID is 1.
  EXPECT_TRUE(Chain.Matches(0));
}

TEST(FilterExpr, StandsAloneWithoutADataSet) {
  // Nothing needs to know the fields A and B, since construction only parses.
  TFilterExpr Expr("A = 1 AND B LIKE 'x%'");
  EXPECT_FALSE(Expr.IsEmpty());
  EXPECT_EQ(Expr.Text(), "A = 1 AND B LIKE 'x%'");
  EXPECT_TRUE(TFilterExpr(" ").IsEmpty());
  // A blank filter has no names to bind and passes any row, so Matches works without Bind.
  EXPECT_TRUE(TFilterExpr(" ").Matches(0));
}

}  // namespace
