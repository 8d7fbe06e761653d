/*
 * Exercises calls to package routines and reads of package variables through TOraPackage, against
 * a connected demo database. The fixture's Make ties a component to the session and to a package
 * name. The tests then use ExecProc or GetVariable and look at the returned Variant, at the Params
 * left by the call, or at table rows read back past the component with Db.Scalar. Errors are
 * compared by their whole message, so the component name given to Make is part of what is checked.
 */
#include "oda/OraPackage.h"

#include <gtest/gtest.h>

#include <functional>

#include "OraTestSession.h"
#include "oda/OraError.h"

namespace {

class OraPackageTest : public testing::Test {
protected:
  std::unique_ptr<TOraPackage> Make(const String& Name, const String& PackageName) {
    auto P = std::make_unique<TOraPackage>(nullptr);
    P->SetName(Name);
    P->SetSession(&Db.Session);
    P->SetPackageName(PackageName);
    return P;
  }

  // Packages keep a pointer to this session. They are locals of a test body, so they are gone
  // before the fixture destroys it.
  TOraTestSession Db;
};

const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

TEST_F(OraPackageTest, AProcedureTakesPositionalValues) {
  auto Pack = Make("TEMP_SELECT_PACK", "KMR.TEMP_SELECT_PACK");
  EXPECT_TRUE(VarIsNull(Pack->ExecProc("INS_ORDER_LINES_REPORT", {ServiceGuid, "OraQuery1", "AAAKLT000000000065"})));
  Pack->ExecProc("INS_ORDER_LINES_REPORT", {ServiceGuid, "OraQuery1", "AAAKLT000000000066"});
  Pack->ExecProc("DEL_ORDER_LINES_REPORT", {ServiceGuid, "OraQuery1", "AAAKLT000000000065"});
  // Two inserts and one delete leave just the row ending in 66.
  EXPECT_EQ(Db.Scalar("SELECT guid_service || ' ' || name_query || ' ' || rowid_query FROM KMR.x$order_lines_report"),
            Variant(String(ServiceGuid) + " OraQuery1 AAAKLT000000000066"));
  // Params describe the latest call, the delete, so the third value ends in 65 and not in 66.
  ASSERT_EQ(Pack->Params().Count(), 3);
  EXPECT_EQ(Pack->Params()[0]->Name(), "PGUID_SERVICE");
  EXPECT_EQ(Pack->Params()[2]->AsString(), "AAAKLT000000000065");
}

TEST_F(OraPackageTest, AFunctionsResultIsTheFirstParameterOfTheCall) {
  struct TCase {
    const char* User;
    const char* Report;
    Integer Allowed;
  } Cases[] = {
      {"KMR", "2164AC79-8D78-4980-BC3C-FA083016D02B", 1},
      {"KMR", "6321e554-ff98-4f86-9a25-a9506725c88a", 1},
      {"KMR", "00000000-0000-0000-0000-000000000000", 0},
  };
  auto Menu = Make("opMENUPACK", "KMR.MENUPACK");
  for (const TCase& C : Cases) {
    Variant Result = Menu->ExecProc("GET_ACTIVE_RIGHTS_REP", {C.Report});
    // One argument was passed; the second parameter is the function's own RESULT, put in front of
    // it.
    ASSERT_EQ(Menu->Params().Count(), 2);
    EXPECT_EQ(Menu->Params()[0]->Name(), "RESULT");
    EXPECT_EQ(Menu->Params()[0]->AsInteger(), C.Allowed) << C.Report;
    EXPECT_EQ(Result.AsInteger(), C.Allowed);
  }
  auto Param = Make("PARAM_PACK", "KMR.PARAM_PACK");
  EXPECT_EQ(VarToStr(Param->ExecProc("GET_MAIN_MES")), "руб.");
}

TEST_F(OraPackageTest, VariablesAreReadByName) {
  auto Pack = Make("PARAM_PACK", "PC_PARAM_PACK");  // no owner: the session's schema
  EXPECT_EQ(Pack->GetVariable("DIGITS_AFTER_POINT_AMOUNT").AsInteger(), 3);
  EXPECT_EQ(Pack->GetVariable("use_name_for_report").AsInteger(), 0);
  // The same component moves to another package, so the next read must use the new name.
  Pack->SetPackageName("KMR.TEMP_SELECT_PACK");
  EXPECT_EQ(VarToStr(Pack->GetVariable("cnstINVERT")), "INVERT");
}

TEST_F(OraPackageTest, FailuresRaiseNamingTheComponent) {
  auto Pack = Make("PARAM_PACK", "KMR.PC_PARAM_PACK");
  struct TCase {
    std::function<void()> Call;
    const char* Message;
  } Cases[] = {
      {[&] { Pack->ExecProc("INF_EMITENT"); }, "PARAM_PACK: the routine KMR.PC_PARAM_PACK.INF_EMITENT is not declared"},
      {[&] { Pack->GetVariable("NOTHING"); }, "PARAM_PACK: the package variable KMR.PC_PARAM_PACK.NOTHING is not declared"},
      {[&] { Pack->ExecProc("GET_MAIN_MES", {1}); }, "PARAM_PACK: KMR.PC_PARAM_PACK.GET_MAIN_MES takes 0 arguments, not 1"},
  };
  // All cases run on one component: a failed call must leave it fit for the next one.
  for (const TCase& C : Cases) {
    try {
      C.Call();
      ADD_FAILURE() << "no error for " << C.Message;
    } catch (const EOraError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
}

}  // namespace
