/*
 * Runs a small report module on the demo database and checks its legend, its templates folder, the
 * hooks around items and preparing, and what creation sets up. The module overrides the hooks to
 * write their names into Calls, so one comparison proves both that they ran and in which order.
 * Legend texts end up in the dictionary of the report component, where Legend reads them back.
 * Modules come from Construct, which also runs the steps after the constructor, such as
 * InitReport.
 */
#include "EXLBasePLComReport_OC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "../ComUnits/ConsoleFolder.h"
#include "../ComUnits/DemoSession.h"
#include "Tarnwell/Ucomrepresources.h"
#include "rtl/Strings.h"

namespace {

// A report with a work procedure and, registered after it, a plain query.
class TOCReport : public TEXLBasePLComReport_OCDM {
public:
  explicit TOCReport(TOraSession* Session) : TEXLBasePLComReport_OCDM(nullptr, Session, "KMR", nullptr) {
    // The module owns the components created here and frees them with itself, so the raw pointers
    // need no deletion.
    Rep = new TEXLReport(this);
    Work = new TOraStoredProc(this);
    Work->SetStoredProcName("xxxx.TES_MORAS.GET_CLIENT_COUPONS");
    (new TOraQuery(this))->SQL().SetText("SELECT * FROM &Shema.CLIENTS");
  }
  void InitReport() override {
    // The report has to be assigned before the base's InitReport runs, so that the base has a
    // dictionary in which to set up the legend fields.
    EXLReport = Rep;
    TEXLBasePLComReport_OCDM::InitReport();
  }
  std::unique_ptr<TStringList> GetExtraSummaryLines() override {
    auto Lines = std::make_unique<TStringList>();
    for (const String& Line : Extra) Lines->Add(Line);
    return Lines;
  }
  void BeforePrepare() override { Calls.push_back("before prepare"); }
  void LoadData() override {
    Calls.push_back("load data");
    TEXLBasePLComReport_OCDM::LoadData();
  }
  void SetItemParams(TDBItem*, TCustomOraQuery* Query) override {
    // Parameters must be set while the procedure is still unprepared. A wrong state is recorded as
    // a different text, which then fails the comparison of Calls.
    Calls.push_back(Query == Work && !Query->Prepared() ? "params" : "params: wrong query state");
  }
  void ProcessItemResult(TDBItem*, TCustomOraQuery* Query) override {
    Calls.push_back(Query == Work && Query->Active() ? "result" : "result: query not open");
  }
  String Legend(Integer Line) const {
    TEXLDictField* Field = Rep->Dictionary().FieldByName("SummaryDataInfo" + IntToStr(Line));
    return Field ? Field->Value() : "<none>";
  }

  TEXLReport* Rep;
  TOraStoredProc* Work;
  std::vector<String> Extra;
  std::vector<String> Calls;
};

struct OCReportTest : ConsoleFolderTest {
  void TearDown() override {
    Free(Module);
    ConsoleFolderTest::TearDown();
  }
  // The pointer is kept for TearDown to free. A test calls this once at most, since a second call
  // would overwrite the pointer and leave the first module alive.
  TOCReport* Make() { return Module = Construct<TOCReport>(&Db.Session); }
  // The selection library beside the console, as the service finds it.
  void PutParamLibrary() {
    std::filesystem::create_symlink(std::filesystem::path(KELVARIN_CONSOLE_DIR) / "Quenda.dll",
                                    Folder / "Quenda.dll");
  }

  TDemoSession Db;
  TOCReport* Module = nullptr;
};

TEST_F(OCReportTest, LegendLines) {
  // The order of the lines is fixed and does not follow the numbers: {8, 19} puts the group before
  // the client. Symbol 0 picks its text by Mark, zero giving the second text and 1 or 7 the first.
  // Symbol 16 brings in the extra lines, each closed with a semicolon. The heading of the notes
  // can stand alone, as for {25}.
  struct Case {
    TSummarySymbols Symbols;
    Integer Mark;
    std::vector<String> Extra;
    std::vector<String> Lines;
  } Cases[] = {
      {{}, 0, {}, {}},
      {{8}, 0, {}, {rrstrSymbols + ":", rrstr_smb_Client + ";"}},
      {{8, 19}, 0, {}, {rrstrSymbols + ":", rrstr_smb_ClientGroup + ";", rrstr_smb_Client + ";"}},
      {{0, 8}, 0, {}, {rrstrNote, rrstr_smb_SignsOfValues2 + ";", rrstrSymbols + ":", rrstr_smb_Client + ";"}},
      {{0}, 7, {}, {rrstrNote, rrstr_smb_SignsOfValues1 + ";"}},
      {{7}, 0, {}, {rrstrSymbols + ":", rrstr_smb_long_Client}},
      {{16}, 0, {"first", "second"}, {rrstrNote, "first;", "second;"}},
      {{16}, 0, {}, {rrstrNote}},
      {{25}, 0, {}, {rrstrNote}},
      {{13, 2, 1, 18},
       0,
       {},
       {rrstrNote, rrstrOnlineNotConfirmedInfo, rrstr_smb_DscntAsOperationPart, rrstr_smb_TotalDatasOfPOSInGroup + ";",
        rrstr_smb_CardDatasOfReportDate + ";"}},
      // Twelve lines at most: the rest is dropped.
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       1,
       {"extra"},
       {rrstrNote, rrstr_smb_SignsOfValues1 + ";", rrstrOnlineNotConfirmedInfo, rrstr_smb_DscntAsOperationPart,
        rrstr_smb_TotalDatasOfPOSInGroup + ";", rrstr_smb_CardDatasOfReportDate + ";", rrstrSymbols + ":",
        rrstr_smb_Emitent + ";", rrstr_smb_ClientGroup + ";", rrstr_smb_ImportIDClientIDName + ";",
        rrstr_smb_FilialOfEmitent + ";", rrstr_smb_POSGroup + ";"}},
  };
  for (const Case& C : Cases) {
    // Each case gets its own module, so no line of the previous legend can remain in the
    // dictionary.
    TOCReport* M = Construct<TOCReport>(&Db.Session);
    M->SummarySymbols = C.Symbols;
    M->Mark = C.Mark;
    M->Extra = C.Extra;
    // LoadData is called directly so that the row's own Mark counts. The test of Prepare below
    // sets none and gets its sign text from the demo data.
    M->LoadData();
    for (Integer Line = 1; Line <= 12; ++Line) {
      const size_t I = static_cast<size_t>(Line - 1);
      // Every line past the expected ones must be empty, so a surplus line fails as well. The
      // missing thirteenth field then shows that the legend ends at twelve.
      EXPECT_EQ(M->Legend(Line), I < C.Lines.size() ? C.Lines[I] : "") << "line " << Line;
    }
    EXPECT_EQ(M->Legend(13), "<none>");
    Free(M);
  }
}

TEST_F(OCReportTest, TemplatesFolderFromTheServiceParameter) {
  // The default folder carries a closing slash, while a folder from the parameter is returned just
  // as it is stored.
  const String Default = (Folder / "ReportTemplates").string() + "/";
  struct Case {
    const char* Name;
    bool Library;
    const char* Change;
    String Folder;
  } Cases[] = {
      {"without the selection library", false, nullptr, Default},
      {"parameter without a value", true, nullptr, Default},
      {"parameter with an empty value", true,
       "UPDATE KMR.SERVICE_PARAMS SET VALUE = '' WHERE NAME = 'COM_SETTINGS&RepTmpltFldr'", Default},
      {"parameter missing", true, "DELETE FROM KMR.SERVICE_PARAMS WHERE NAME = 'COM_SETTINGS&RepTmpltFldr'", Default},
      {"parameter with a folder", true,
       "UPDATE KMR.SERVICE_PARAMS SET VALUE = '/srv/templates' WHERE NAME = 'COM_SETTINGS&RepTmpltFldr'",
       "/srv/templates"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The link of the previous case has to go first, because creating it again under an existing
    // name throws. On the first pass there is nothing to remove, which is no error.
    std::filesystem::remove(Folder / "Quenda.dll");
    if (C.Library) PutParamLibrary();
    // A new demo database per case keeps an UPDATE or DELETE from reaching the next one. The
    // change is made before the module is constructed.
    TDemoSession Fresh;
    if (C.Change) Fresh.Exec(C.Change);
    TOCReport* M = Construct<TOCReport>(&Fresh.Session);
    EXPECT_EQ(M->GetTemplatesDir(), C.Folder);
    // This separates the two ways to the default folder: the library did not load, or it loaded
    // and its parameter gave no folder.
    EXPECT_EQ(static_cast<bool>(M->FParamDM), C.Library);
    Free(M);
  }
}

TEST_F(OCReportTest, EachItemRunsTheHooksAroundTheOpenedProcedure) {
  Make();
  EXPECT_EQ(Module->GetWorkQuery(), Module->Work);
  EXPECT_EQ(Module->GetspProc(), Module->Work);
  // The null item is enough here because both overrides ignore it. The procedure is opened between
  // the two hooks: "params" is recorded before it is prepared and "result" while it is active.
  Module->LoadItem(nullptr);
  EXPECT_EQ(Module->Calls, (std::vector<String>{"params", "result"}));
}

TEST_F(OCReportTest, PreparingRunsTheHookFirstAndWritesLegendAndCaptions) {
  Make()->SummarySymbols = {0, 8};
  Module->Prepare();
  EXPECT_EQ(Module->Calls, (std::vector<String>{"before prepare", "load data"}));
  // The demo issuer is marked, which the legend's signs line tells.
  EXPECT_EQ(Module->Legend(2), rrstr_smb_SignsOfValues1 + ";");
  EXPECT_EQ(Module->Legend(4), rrstr_smb_Client + ";");
  ASSERT_TRUE(Module->Rep->Dictionary().FieldByName("resTitle"));
  EXPECT_EQ(Module->Rep->Dictionary().FieldByName("resTitle")->Value(), rrstrTitle);
}

// Rows leave for the file while the sheet is built: the column AfterBuild
// fits is named to the component beforehand, so its texts are measured.
TEST_F(OCReportTest, PreparingNamesTheFittedColumnToTheComponent) {
  Make()->Prepare();
  EXPECT_TRUE(Module->Rep->AutoFitColumns().empty());
  Module->AutoFitEnabled = true;
  Module->AutoFitColumn = "AB";
  Module->Prepare();
  // Column letters count in base 26 with A as 1, so "AB" is 1 * 26 + 2 = 28. The first Prepare,
  // with fitting off, named no column.
  EXPECT_EQ(Module->Rep->AutoFitColumns(), std::vector<Integer>{28});
}

TEST_F(OCReportTest, CreationSetsUpTheLegendFieldsAndTheDataPass) {
  Make();
  for (Integer Line = 1; Line <= 12; ++Line) EXPECT_EQ(Module->Legend(Line), "");
  // Two events are equal when they hold the same method and the same object, so this also proves
  // that the data pass is bound to this very module.
  EXPECT_TRUE(Module->CountData == MakeEvent<&TEXLBasePLComReportDM::RunCountData>(Module));
  try {
    Module->SetCountData({});
    FAIL() << "an unassigned data pass was taken";
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(), "TEXLBasePLComReport_OCDM.SetCountData: Value = nil");
    // Only part of the file name is checked, since the path in front of it depends on where the
    // build runs.
    EXPECT_NE(E.File().find("EXLBasePLComReport_OC"), String::npos);
  }
}

}  // namespace
