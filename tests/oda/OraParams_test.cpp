/*
 * Checks the parameter list by itself, without a session: how setting a value affects a
 * parameter's type, how names are matched, and what Assign, Rebuild and AssignValues each carry
 * over. CreateParam returns a pointer to the parameter in the list, through which the tests set
 * and read it.
 */
#include "oda/OraParams.h"

#include <gtest/gtest.h>

namespace {

TEST(OraParams, TypedSettersSetTheTypeAndValueOnlyAnUnknownOne) {
  TOraParams Params;
  TOraParam* P = Params.CreateParam(ftUnknown, "P_ID");
  EXPECT_TRUE(P->IsNull());
  EXPECT_EQ(P->AsString(), "");
  EXPECT_EQ(P->AsFloat(), 0.0);

  // SetValue takes the type from the Variant just while it is ftUnknown: 12.5 makes it ftFloat,
  // and the text "7" below is then read as a number.
  P->SetValue(Variant(12.5));
  EXPECT_EQ(P->DataType(), ftFloat);
  P->SetValue(Variant("7"));  // the type stays once known
  EXPECT_EQ(P->DataType(), ftFloat);
  EXPECT_EQ(P->AsInteger(), 7);

  // Unlike SetValue, a typed setter replaces a type that is already known.
  P->SetAsString("REP_KESTRAM_CLIENT");
  EXPECT_EQ(P->DataType(), ftString);
  P->SetAsInteger(3);
  EXPECT_EQ(P->DataType(), ftInteger);
  P->SetAsDateTime(45000.5);
  EXPECT_EQ(P->DataType(), ftDateTime);
  EXPECT_EQ(P->Value().Type(), varDate);
  P->Clear();
  EXPECT_TRUE(P->IsNull());
  EXPECT_EQ(P->DataType(), ftDateTime);

  // ftFixedChar already holds text, so SetAsString keeps it instead of turning it into ftString.
  TOraParam* Fixed = Params.CreateParam(ftFixedChar, "RCHECK");
  Fixed->SetAsString("+");
  EXPECT_EQ(Fixed->DataType(), ftFixedChar);
}

TEST(OraParams, LookupByNameIgnoresCaseAndAMissingOneRaises) {
  TOraParams Params;
  TOraParam* Id = Params.CreateParam(ftFloat, "PID_CLIENT");
  EXPECT_EQ(Params.FindParam("pid_client"), Id);
  // The whole name must match; the beginning of PID_CLIENT is not enough.
  EXPECT_EQ(Params.FindParam("PID"), nullptr);
  EXPECT_THROW(Params.ParamByName("P_WHO"), EDatabaseError);
  EXPECT_THROW(Params[1], EListError);
}

// A renamed stored procedure keeps its parameters this way: copy them all,
// let the list be rebuilt, then put definitions and values back.
TEST(OraParams, AssignCopiesEverythingAndAssignValuesOnlyValuesByName) {
  TOraParams Params;
  Params.CreateParam(ftCursor, "RESULT", TOraParamDirection::Output);
  Params.CreateParam(ftFloat, "PID_CLIENT")->SetValue(Variant(1234.0));
  Params.CreateParam(ftString, "P_TYPE", TOraParamDirection::InputOutput)->SetAsString("A");

  TOraParams Saved;
  Saved.Assign(&Params);
  // Rebuild drops RESULT and P_TYPE, which are not in the new list, so only the copy in Saved
  // still has them.
  Params.Rebuild({"PID_CLIENT", "P_OTHER"});
  ASSERT_EQ(Params.Count(), 2);
  EXPECT_EQ(Params[0]->AsFloat(), 1234.0);  // kept by name
  EXPECT_EQ(Params[1]->DataType(), ftUnknown);

  Params.Assign(&Saved);
  ASSERT_EQ(Params.Count(), 3);
  EXPECT_EQ(Params[0]->Name(), "RESULT");
  EXPECT_EQ(Params[0]->DataType(), ftCursor);
  EXPECT_EQ(Params[0]->ParamType(), TOraParamDirection::Output);
  EXPECT_EQ(Params[2]->ParamType(), TOraParamDirection::InputOutput);
  EXPECT_EQ(Params[2]->AsString(), "A");

  TOraParams Values;
  Values.CreateParam(ftString, "p_type")->SetAsString("B");
  Values.CreateParam(ftString, "UNKNOWN")->SetAsString("C");
  // p_type finds P_TYPE and changes its value from A to B; UNKNOWN has no partner and is not
  // added.
  Params.AssignValues(Values);
  EXPECT_EQ(Params[2]->AsString(), "B");
  EXPECT_EQ(Params[2]->Name(), "P_TYPE");
  EXPECT_EQ(Params.Count(), 3);
}

}  // namespace
