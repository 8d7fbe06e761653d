/*
 * Checks that TBaseDM moves a descendant's components to the caller's session and schema before
 * the descendant's own code uses them. TClientsDM writes each construction and destruction step to
 * a log owned by the fixture, and the tests compare that log with the expected order. The fixture
 * also gives each test a demo database and a UI host that records message boxes.
 */
#include "uBaseDM.h"

#include <gtest/gtest.h>

#include <vector>

#include "DemoSession.h"
#include "oda/OraPackage.h"
#include "rtl/Exceptions.h"
#include "vcl/UIHost.h"

namespace {

using TLog = std::vector<String>;

// A module designed against the account XXX that reads the database in
// InitDM and writes down what each step finds.
class TClientsDM : public TBaseDM {
public:
  // Sets the query up as at design time, on MainSession and the account XXX. The base has to
  // replace both before InitDM opens it. OnCreate is assigned here so that it is in place in
  // either creation order.
  TClientsDM(TOraSession* ASession, const String& ASchema, bool OldCreateOrder, TLog& Log)
      : TBaseDM(nullptr, ASession, ASchema), FLog(Log) {
    SetOldCreateOrder(OldCreateOrder);
    qClients = new TOraQuery(this);
    qClients->SetName("qClients");
    qClients->SetSession(MainSession);
    qClients->SQL().SetText("SELECT COUNT(*) AS N FROM &shema.v_kmrclient");
    qClients->MacroByName("shema")->SetValue("XXX");
    SetOnCreate(MakeEvent<&TClientsDM::DataModuleCreate>(this));
  }

  void SetShema(const String& ASchema) override {
    FLog.push_back("SetShema " + ASchema);
    TBaseDM::SetShema(ASchema);
  }

  TOraQuery* qClients;

protected:
  // MainSession is never connected, so opening succeeds only after the query has been moved to the
  // caller's session.
  void InitDM() override {
    qClients->Open();
    FLog.push_back("InitDM " + qClients->FieldByName("N")->AsString() + " clients");
  }
  // Finding qClients shows that DoneDM runs while the module's components still exist.
  void DoneDM() override { FLog.push_back(FindComponent("qClients") ? "DoneDM" : "DoneDM too late"); }

private:
  // The extra test for a session keeps two nulls from passing as "rebound".
  void DataModuleCreate(TObject*) {
    FLog.push_back(String("OnCreate ") + (qClients->Session() == Session() && Session() ? "rebound" : "as designed"));
  }

  // A reference, because DoneDM still writes during Free; the log must outlive the module.
  TLog& FLog;
};

class BaseDM : public ::testing::Test {
protected:
  void SetUp() override { SetUIHost(&Host); }
  void TearDown() override { SetUIHost(nullptr); }

  TRecordingUIHost Host;
  TDemoSession Db;
  TLog Log;
};

TEST_F(BaseDM, TheModulesCodeFindsTheConsolesSessionAndSchemaInItsComponents) {
  // The expected count is read past the module, so the test doesn't depend on how many clients the
  // demo data holds.
  const String Clients = Db.Scalar("SELECT COUNT(*) FROM KMR.v_kmrclient") + " clients";
  const struct {
    bool OldCreateOrder;
    TLog Expected;
  } Cases[] = {
      {true, {"OnCreate as designed", "SetShema KMR", "InitDM " + Clients, "DoneDM"}},
      {false, {"SetShema KMR", "InitDM " + Clients, "OnCreate rebound", "DoneDM"}},
  };
  // With the old creation order OnCreate runs first and sees the design-time session; with the new
  // one it runs after InitDM and sees the caller's.
  for (const auto& Case : Cases) {
    Log.clear();
    auto* Module = Construct<TClientsDM>(&Db.Session, "KMR", Case.OldCreateOrder, Log);
    EXPECT_EQ(Module->Session(), &Db.Session);
    EXPECT_EQ(Module->Shema(), "KMR");
    EXPECT_EQ(Module->OraQuery1->Session(), &Db.Session);
    EXPECT_EQ(Module->OraQuery1->MacroByName("shema")->Value(), "KMR");
    EXPECT_EQ(Module->MainSession->Connected(), false);
    Free(Module);
    // Compared after Free, since "DoneDM" is logged only then.
    EXPECT_EQ(Log, Case.Expected) << "old creation order " << Case.OldCreateOrder;
  }
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(BaseDM, TheRegistryCoversTheModulesComponents) {
  auto* Module = Construct<TClientsDM>(&Db.Session, "KMR", false, Log);
  ASSERT_NE(Module->ScrollList(), nullptr);
  auto* Queries = new TScrollComponent(Module->ScrollList(), TOraQuery::StaticClass());
  // One query comes from the base and one from TClientsDM, listed in the order they were made.
  ASSERT_EQ(Queries->Count(), 2);
  EXPECT_EQ(Queries->Components(0), Module->OraQuery1);
  EXPECT_EQ(Queries->Components(1), Module->qClients);
  Free(Module);
}

TEST_F(BaseDM, AComponentThatCannotTakeTheSchemaFailsTheConstruction) {
  // Made by a descendant's stored form: a package without an owner part.
  class TBadDM : public TBaseDM {
  public:
    explicit TBadDM(TOraSession* ASession) : TBaseDM(nullptr, ASession, "KMR") {
      auto* Package = new TOraPackage(this);
      Package->SetName("pkBad");
      Package->SetPackageName("PACK");
    }
  };
  try {
    Construct<TBadDM>(&Db.Session);
    FAIL() << "the module was built";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "pkBad: uOraFunctions.fSetShemaName: Symbol \".\" is not found in \"PACK\"");
  }
}

TEST_F(BaseDM, ASilentModuleShowsNoBoxes) {
  auto* Module = Construct<TClientsDM>(&Db.Session, "KMR", false, Log);
  EXPECT_FALSE(Module->Silent());
  Module->ShowMessageBox("shown", "caption", 2);
  Module->SetSilent(true);
  Module->ShowMessageBox("kept back", "caption", 2);
  // An assertion rather than an expectation, because the next lines read element 0.
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text, "shown");
  EXPECT_EQ(Host.Calls()[0].Caption, "caption");
  Free(Module);
}

}  // namespace
