/*
 * Checks how an Oracle report module moves from the session and schema of its design to those of
 * the console. Construct runs the constructor, then InitReport, and only then the rebinding of the
 * components. TIssuerReportDM records in InitReport what it finds, so a test can tell afterwards
 * what was already in place at that moment. A recording host shows which message boxes appeared.
 */
#include "uEXLOraBaseForm.h"

#include <gtest/gtest.h>

#include "../ComUnits/DemoSession.h"
#include "oda/OraQuery.h"
#include "oda/OraStoredProc.h"
#include "vcl/UIHost.h"

namespace {

// A report designed, as every report is, against the placeholder session
// and schema: a query with the schema macro and a stored procedure with the
// placeholder owner. InitReport writes down what it finds.
class TIssuerReportDM : public TEXLOraBaseReportDM {
public:
  TIssuerReportDM(TOraSession* ASession, const String& AShema, const String& ProcName = "xxxx.GET_USER")
      : TEXLOraBaseReportDM(nullptr, ASession, AShema) {
    SetName("IssuerReport");
    ExlRep = new TEXLReport(this);
    qIssuer = new TOraQuery(this);
    qIssuer->SetName("qIssuer");
    qIssuer->SetSession(MainSession);
    qIssuer->SQL().SetText("SELECT FIRM_NAME FROM &Shema.ISSUER");
    // Only the macro value carries the placeholder, so rebinding changes the value and leaves the
    // SQL text alone: &Shema.ISSUER is then read as ZETA.ISSUER.
    qIssuer->MacroByName("Shema")->SetValue("xxxx");
    ospUser = new TOraStoredProc(this);
    ospUser->SetName("ospUser");
    ospUser->SetSession(MainSession);
    ospUser->SetStoredProcName(ProcName);
  }
  void InitReport() override {
    EXLReport = ExlRep;
    TEXLOraBaseReportDM::InitReport();
    InitSession = Session();
    InitShema = Shema();
    InitStillDesigned = PARAM_PACK->Session() == MainSession;
    // A level above may choose another parameter package of the schema.
    PARAM_PACK->SetPackageName("xxx.PC_PARAM_PACK");
  }

  TEXLReport* ExlRep;
  TOraQuery* qIssuer;
  TOraStoredProc* ospUser;
  // Filled by InitReport; these starting values would fail the test if it never ran.
  TOraSession* InitSession = nullptr;
  String InitShema;
  bool InitStillDesigned = false;
};

class EXLOraBaseReportTest : public ::testing::Test {
protected:
  void SetUp() override { SetUIHost(&Host); }
  // The host is registered by address, so it is withdrawn before the fixture destroys it.
  void TearDown() override { SetUIHost(nullptr); }

  TRecordingUIHost Host;
};

TEST_F(EXLOraBaseReportTest, ComponentsNamedWithThePlaceholdersWorkInTheConsolesSchema) {
  // The database is attached under a schema the design never named.
  TDemoSession Db("ZETA");
  auto* Module = Construct<TIssuerReportDM>(&Db.Session, "ZETA");
  EXPECT_EQ(Module->InitSession, &Db.Session) << "InitReport already has the session";
  EXPECT_EQ(Module->InitShema, "ZETA");
  EXPECT_TRUE(Module->InitStillDesigned) << "the components are rebound after InitReport";

  EXPECT_EQ(Module->PARAM_PACK->Session(), &Db.Session);
  // InitReport had set "xxx" as owner, not "xxxx", and it is replaced as well: the part before the
  // dot counts, whatever its text.
  EXPECT_EQ(Module->PARAM_PACK->PackageName(), "ZETA.PC_PARAM_PACK");
  Module->qIssuer->Open();
  EXPECT_EQ(Module->qIssuer->FieldByName("FIRM_NAME")->AsString(), Db.Scalar("SELECT FIRM_NAME FROM ZETA.ISSUER"));
  EXPECT_EQ(Module->ospUser->StoredProcName(), "ZETA.GET_USER");
  Module->ospUser->ExecProc();
  EXPECT_EQ(Module->ospUser->ParamByName("RESULT")->AsString(), "ZETA");
  // Running the query and the procedure must not have touched the placeholder session.
  EXPECT_FALSE(Module->MainSession->Connected());
  Free(Module);
}

TEST_F(EXLOraBaseReportTest, ANameWithoutAnOwnerPartFailsConstructionNamingTheComponent) {
  TOraSession Console(nullptr);
  try {
    // "GET_USER" has no dot and so no owner to replace. The exception leaves Construct itself, so
    // there is no module to free.
    Construct<TIssuerReportDM>(&Console, "KMR", "GET_USER");
    FAIL() << "construction went through";
  } catch (const Exception& E) {
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // of the message.
    EXPECT_EQ(E.Message().rfind("ospUser: ", 0), 0u) << E.Message();
  }
}

TEST_F(EXLOraBaseReportTest, ThePlaceholderSessionNeverConnectsAndSaysSoUnlessSilent) {
  struct {
    bool Silent;
    size_t Boxes;
  } Cases[] = {{false, 1}, {true, 0}};
  TDemoSession Db;
  for (const auto& Case : Cases) {
    // The host is shared by both rounds, so its records are cleared to count each round alone.
    Host.Clear();
    auto* Module = Construct<TIssuerReportDM>(&Db.Session, "KMR");
    Module->SetSilent(Case.Silent);
    // The connection is refused in both rounds; being silent suppresses the box, not the
    // exception.
    EXPECT_THROW(Module->MainSession->Connect(), EDatabaseError);
    EXPECT_FALSE(Module->MainSession->Connected());
    ASSERT_EQ(Host.Calls().size(), Case.Boxes) << Case.Silent;
    if (Case.Boxes) {
      EXPECT_EQ(Host.Calls()[0].Text, "TEXLOraBaseReportDM.OnBeforeConnect:IssuerReport: Unplanned connection");
    }
    Free(Module);
  }
}

}  // namespace
