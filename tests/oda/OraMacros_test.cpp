/*
 * Checks TMacros, which collects the & names of an SQL text and replaces them with their values.
 * Parse builds the list, each TMacro holds a value that is raw, quoted or switched off, and Expand
 * returns the finished text. OnChange tells the owner when that text would differ.
 */
#include "oda/OraMacros.h"

#include <gtest/gtest.h>

#include "db/DatabaseError.h"
#include "vcl/Classes.h"

namespace {

const char* ClientsTail = "FROM &shema.v_kmrclient v\r\nWHERE &guid_service = x.guid_service(+)\r\n&ORDER &field";

TEST(OraMacros, TheListFollowsTheTextAndNamesIgnoreCase) {
  TMacros M(nullptr);
  M.Parse("SELECT * FROM &Shema.a, &SHEMA.b &ORDER &field");
  // Four names in the text give three macros: &Shema and &SHEMA are one, under the spelling met
  // first.
  ASSERT_EQ(M.Count(), 3);
  EXPECT_EQ(M[0]->Name(), "Shema");
  EXPECT_EQ(M[1]->Name(), "ORDER");
  EXPECT_EQ(M[2]->Name(), "field");
  EXPECT_EQ(M.FindMacro("shema"), M[0]);
  EXPECT_EQ(M.FindMacro("FIELD"), M[2]);
  EXPECT_EQ(M.FindMacro("nope"), nullptr);

  // A macro whose name stays keeps its value and its object; one that goes is dropped.
  TMacro* Field = M.FindMacro("FIELD");
  Field->SetValue("NAME");
  M.Parse("SELECT &FIELD FROM &other");
  ASSERT_EQ(M.Count(), 2);
  // The object is the same although its place moved from 2 to 0 and the text now spells it FIELD.
  EXPECT_EQ(M[0], Field);
  EXPECT_EQ(M[0]->Value(), "NAME");
  EXPECT_EQ(M[1]->Value(), "");
}

TEST(OraMacros, ExpansionPutsRawTextQuotedTextOrNothing) {
  struct TCase {
    const char* Name;
    const char* Value;
    bool AsString;
    bool Active;
    const char* Expanded;
  } Cases[] = {
      {"shema", "KMR", false, true, "FROM KMR.v_kmrclient v\r\nWHERE &guid_service = x.guid_service(+)\r\n&ORDER &field"},
      {"guid_service", "A65BE366-01C4-4882-87AF-A68BB7F89F77", true, true,
       "FROM &shema.v_kmrclient v\r\nWHERE 'A65BE366-01C4-4882-87AF-A68BB7F89F77' = x.guid_service(+)\r\n&ORDER &field"},
      // A quote in a text value cannot end the literal.
      {"guid_service", "x' OR '1'='1", true, true,
       "FROM &shema.v_kmrclient v\r\nWHERE 'x'' OR ''1''=''1' = x.guid_service(+)\r\n&ORDER &field"},
      {"guid_service", "'OraQuery1'", false, true,
       "FROM &shema.v_kmrclient v\r\nWHERE 'OraQuery1' = x.guid_service(+)\r\n&ORDER &field"},
      {"ORDER", "ORDER BY", false, false, "FROM &shema.v_kmrclient v\r\nWHERE &guid_service = x.guid_service(+)\r\n &field"},
  };
  for (const TCase& C : Cases) {
    TMacros M(nullptr);
    M.Parse(ClientsTail);
    // Each macro first stands for its own name, so the expansion differs from the template just
    // where the tested macro is.
    for (Integer I = 0; I < M.Count(); ++I) M[I]->SetValue("&" + M[I]->Name());  // unset ones stay visible
    TMacro* Macro = M.MacroByName(C.Name);
    // SetAsString makes a quoted literal with inner quotes doubled; SetValue puts the text in as
    // it is.
    if (C.AsString) Macro->SetAsString(C.Value);
    else Macro->SetValue(C.Value);
    Macro->SetActive(C.Active);
    EXPECT_EQ(M.Expand(ClientsTail), C.Expanded) << C.Name << " = " << C.Value;
    // Read back, a text value is the text itself, without quotes.
    EXPECT_EQ(Macro->AsString(), C.Value);
    // The value reads back unchanged for the inactive macro too, so switching it off does not lose
    // it.
    EXPECT_EQ(Macro->Value(), C.Value);
  }
}

TEST(OraMacros, OnlyARealChangeOfTheExpandedTextIsReported) {
  TMacros M(nullptr);
  Integer Changes = 0;
  struct TCounter {
    Integer* Count;
    void Changed() { ++*Count; }
  } Counter{&Changes};
  M.OnChange = MakeEvent<&TCounter::Changed>(&Counter);
  M.Parse("&a &b");
  TMacro* A = M.FindMacro("a");
  A->SetValue("x");
  A->SetValue("x");
  // Parse reported nothing although the handler was already attached, and setting "x" a second
  // time changes nothing.
  EXPECT_EQ(Changes, 1);
  A->SetAsString("x");  // 'x' now
  // The value is still x, but the expansion goes from x to 'x', which is a change.
  EXPECT_EQ(Changes, 2);
  A->SetActive(false);
  A->SetValue("y");  // inactive: still nothing
  // Switching off counted as the third change, since 'x' vanished from the text.
  EXPECT_EQ(Changes, 3);
}

TEST(OraMacros, AMissingMacroRaisesNamingTheComponent) {
  TComponent Owner(nullptr);
  Owner.SetName("OraQuery1");
  TMacros M(&Owner);
  M.Parse("&shema");
  try {
    M.MacroByName("GUID_SERVICE");
    FAIL() << "no error";
  } catch (const EDatabaseError& E) {
    // The message starts with the owner's name and quotes the macro as the caller spelled it.
    EXPECT_EQ(E.Message(), "OraQuery1: Macro 'GUID_SERVICE' not found");
  }
}

}  // namespace
