/*
 * Runs a report module over small client data sets and checks which items it lists, how it loads
 * them one by one, and how it ends on success, cancel or error. TItemsReport takes the place of a
 * real report: its handlers write item IDs, row counts and finished passes into plain members that
 * the tests compare. What the user would see is read back from the calls recorded by Host. A test
 * normally builds the module with Construct and gives it back with Free. Once TakeInterface has
 * handed it over, the last release of the interface destroys it instead.
 */
#include "EXLBasePLComReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "../ComUnits/ConsoleFolder.h"
#include "../ComUnits/DemoSession.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "rtl/Strings.h"
#include "uComFunctions.h"
#include "vcl/UIHost.h"

namespace fs = std::filesystem;

namespace {

// A report whose items are only written down: the ID of each loaded item
// (-1 for none), and how often the pass ended.
class TItemsReport : public TEXLBasePLComReportDM {
  RTL_CLASS(TItemsReport, TEXLBasePLComReportDM)
public:
  TItemsReport(TOraSession* ASession, TDataSet* ADataSet)
      : TEXLBasePLComReportDM(nullptr, ASession, "KMR", ADataSet) {
    SetName("ItemsReport");
    ExlRep = new TEXLReport(this);
    OnLoadItem = MakeEvent<&TItemsReport::ItemLoaded>(this);
  }
  // EXLReport is assigned before the inherited call, so the base code already finds this class's
  // report component.
  void InitReport() override {
    EXLReport = ExlRep;
    TEXLBasePLComReportDM::InitReport();
  }
  void AfterCountData() override { ++PassesEnded; }
  // A load without an item is noted as -1, and Rows grows only when a query comes along, so Rows
  // can be shorter than Loaded. WhenLoaded runs last: a callback that cancels or throws does so
  // after its own item has been noted.
  void ItemLoaded(TDBItem* Item, TCustomOraQuery* Query) {
    Loaded.push_back(Item ? static_cast<Integer>(Item->GetID()) : -1);
    if (Query) Rows.push_back(Query->RecordCount());
    if (WhenLoaded) WhenLoaded();
  }
  // OnDestroy: noted, then the module's own handler, unless it fails.
  void ModuleDestroy(TObject* Sender) {
    // The flag is raised before the possible throw, so a test sees that destruction began even
    // when the handler fails.
    if (DestroyedFlag) *DestroyedFlag = true;
    if (FailDestroy) throw Exception("the workbook is locked");
    DataModuleDestroy(Sender);
  }
  // This takes the place of the module's OnDestroy handler, which is why ModuleDestroy calls
  // DataModuleDestroy itself. The flag belongs to the caller and must outlive the module.
  void WatchDestroy(bool* Flag, bool Fail = false) {
    DestroyedFlag = Flag;
    FailDestroy = Fail;
    SetOnDestroy(MakeEvent<&TItemsReport::ModuleDestroy>(this));
  }

  TEXLReport* ExlRep;
  std::vector<Integer> Loaded;
  std::vector<Integer> Rows;
  std::function<void()> WhenLoaded;
  Integer PassesEnded = 0;
  bool* DestroyedFlag = nullptr;
  bool FailDestroy = false;
};

// Check is "+" for a ticked row and "-" for an unticked one. Group is the ID of the group row the
// client hangs under, and matters only after LinkToGroups.
struct TClientRow {
  Integer ID;
  const char* Name;
  const char* Check;
  Integer Group;
};

// Clients with their ticks and groups.
class TClients : public TClientDataSet {
public:
  TClients(std::initializer_list<TClientRow> Rows) : TClients(std::vector<TClientRow>(Rows)) {}
  explicit TClients(const std::vector<TClientRow>& Rows) : TClientDataSet(nullptr) {
    FieldDefs().Add("ID", ftInteger);
    FieldDefs().Add("NAME", ftString, 40);
    FieldDefs().Add("RCHECK", ftString, 1);
    FieldDefs().Add("GRP", ftInteger);
    CreateDataSet();
    for (const TClientRow& Row : Rows) {
      Append();
      FieldByName("ID")->SetAsInteger(Row.ID);
      FieldByName("NAME")->SetAsString(Row.Name);
      FieldByName("RCHECK")->SetAsString(Row.Check);
      FieldByName("GRP")->SetAsInteger(Row.Group);
      Post();
    }
    // Appending leaves the cursor on the last row; the tests count on starting at the first.
    First();
  }
};

// One client row with an ID and nothing else.
class TBareClients : public TClientDataSet {
public:
  // With no RCHECK column, a fill that looks for ticks raises EDatabaseError on this data set.
  TBareClients() : TClientDataSet(nullptr) {
    FieldDefs().Add("ID", ftInteger);
    CreateDataSet();
    Append();
    FieldByName("ID")->SetAsInteger(1);
    Post();
  }
};

// Clients become the details of the group rows, by group id.
void LinkToGroups(TClients& Clients, TDataSource& GroupSource) {
  // From here on Clients shows only the rows whose GRP equals the ID of the current group, and
  // moving the group cursor changes the visible rows. With group 10 current, a client with GRP 20
  // is out of sight.
  Clients.SetMasterSource(&GroupSource);
  Clients.SetMasterFields("ID");
  Clients.SetDetailFields("GRP");
}

class ItemPassTest : public HostedFolderTest {
protected:
  // The progress window of the dialog library in the console's folder.
  void PutLibrary() {
    // Tests that run a fill or a pass with progress on call this first; the others switch progress
    // off.
    fs::create_symlink(fs::path(KELVARIN_CONSOLE_DIR) / "Vorteline.dll", Folder / "Vorteline.dll");
  }
  static std::vector<Integer> IDs(const TDBItemListEx& List) {
    std::vector<Integer> Result;
    for (Integer I = 0; I < List.Count(); ++I) Result.push_back(static_cast<Integer>(List.Item(I)->GetID()));
    return Result;
  }
  size_t Boxes() const {
    size_t Count = 0;
    for (const auto& Call : Host.Calls()) Count += Call.Kind == TRecordingUIHost::ckMessageBox;
    return Count;
  }
  // Runs the pass and answers whether it ended with the user break.
  static bool EndsWithUserBreak(TEXLBasePLComReportDM* Module) {
    // False covers two outcomes: the pass ended normally, or it raised an Exception that is not
    // the user break.
    try {
      Module->RunCountData();
    } catch (const Exception& E) {
      return IsUserBreak(E);
    }
    return false;
  }
};

// ------------------------------------------------------------ item list

TEST_F(ItemPassTest, TheItemsFollowMasterModeAndUseCurrentRecordAndKeepThePositions) {
  // In master mode the clients' own ticks do not count. Groups 10 and 30 are ticked, so the last
  // case takes clients 1, 2 and 5, although 2 and 5 are unticked; 3 and 4 hang under the unticked
  // group 20.
  struct {
    bool Master;
    bool UseCurrentRecord;
    std::vector<Integer> Items;
  } Cases[] = {
      {false, false, {1, 3}},   // the ticked rows, the second ID 3 once
      {false, true, {2}},       // the current row, unticked
      {true, true, {1, 2}},     // every detail row of the master's current row
      {true, false, {1, 2, 5}}, // the details of every ticked master row
  };
  for (const auto& Case : Cases) {
    TClients Clients{{1, "A", "+", 10}, {2, "B", "-", 10}, {3, "C", "+", 20},
                     {3, "C2", "+", 20}, {4, "D", "-", 20}, {5, "E", "-", 30}};
    TClients Groups{{10, "G1", "+", 0}, {20, "G2", "-", 0}, {30, "G3", "+", 0}};
    TDataSource GroupSource(nullptr);
    GroupSource.SetDataSet(&Groups);
    if (Case.Master) LinkToGroups(Clients, GroupSource);
    // Placed after the linking, which changes the visible rows. Row 2 is client B with and without
    // the link, and as it is not the first row, a fill that fails to restore the position is
    // noticed.
    Clients.SetRecNo(2);
    auto* Module = Construct<TItemsReport>(nullptr, &Clients);
    Module->SetShowProgress(false);
    Module->UseCurrentRecord = Case.UseCurrentRecord;
    // Setting the master data set is enough to get master mode; SetMasterMode is not called here.
    if (Case.Master) Module->SetMasterDataSet(&Groups);

    TDBItemListEx List;
    Module->FillList(&List);
    EXPECT_EQ(IDs(List), Case.Items) << Case.Master << Case.UseCurrentRecord;
    EXPECT_EQ(List.Item(0)->GetDisplayText(), Case.UseCurrentRecord && !Case.Master ? "[2] B" : "[1] A");
    // The fill may have walked on to group 30. Both cursors must be back where they were, or the
    // linked clients would show another group's rows.
    EXPECT_EQ(Groups.RecNo(), 1);
    EXPECT_EQ(Clients.RecNo(), 2);
    Free(Module);
  }
}

TEST_F(ItemPassTest, ACancelWhileFillingIsSeenAfterTheFirstMasterRowOrTheTwentiethRow) {
  PutLibrary();
  std::vector<TClientRow> Many;
  // Clients 1 and 2 go to group 10, the other 23 to group 30. A cancel seen after the first group
  // therefore leaves 2 items, and one seen at the twentieth row leaves 20 of the 25.
  for (Integer ID = 1; ID <= 25; ++ID) Many.push_back({ID, "X", "+", ID <= 2 ? 10 : 30});
  struct {
    bool Master;
    size_t Items;
  } Cases[] = {{true, 2}, {false, 20}};
  for (const auto& Case : Cases) {
    TClients Clients(Many);
    TClients Groups{{10, "G1", "+", 0}, {30, "G3", "+", 0}};
    TDataSource GroupSource(nullptr);
    GroupSource.SetDataSet(&Groups);
    if (Case.Master) LinkToGroups(Clients, GroupSource);
    auto* Module = Construct<TItemsReport>(nullptr, &Clients);
    if (Case.Master) Module->SetMasterDataSet(&Groups);
    // FillList is called directly here, so the test opens the progress itself. The cancel is
    // already pending when the fill starts, and the item count shows where the fill first looks
    // for it.
    Module->CreateProgress("Clients", 0);
    Host.CancelProgress();
    TDBItemListEx List;
    try {
      Module->FillList(&List);
      ADD_FAILURE() << "the cancel was not seen";
    } catch (const Exception& E) {
      EXPECT_TRUE(IsUserBreak(E));
    }
    EXPECT_EQ(static_cast<size_t>(List.Count()), Case.Items) << Case.Master;
    EXPECT_EQ(Clients.RecNo(), 1);
    EXPECT_EQ(Groups.RecNo(), 1);
    Free(Module);
  }
}

TEST_F(ItemPassTest, MasterModeWithoutAMasterAndRowsWithoutTheFieldsFailTheFill) {
  TClients Clients{{1, "A", "+", 10}};
  auto* Module = Construct<TItemsReport>(nullptr, &Clients);
  Module->SetShowProgress(false);
  TDBItemListEx List;
  Module->SetMasterMode(true);
  try {
    Module->FillList(&List);
    ADD_FAILURE() << "master mode without a master";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "TEXLPetrolReportDM.FillList:\r\nMasterDataSet = nil");
  }
  TBareClients NoTicks;
  // Master mode must be off again, or the fill would stop at the missing master before it reaches
  // the missing field.
  Module->SetMasterMode(false);
  Module->SetDataSet(&NoTicks);
  EXPECT_THROW(Module->FillList(&List), EDatabaseError);
  Free(Module);
}

// ------------------------------------------------------------- the pass

TEST_F(ItemPassTest, WithoutTicksThePassOpensAndClosesItsWindowAndLoadsNothing) {
  PutLibrary();
  TClients Clients{{1, "A", "-", 0}, {2, "B", "-", 0}};
  auto* Module = Construct<TItemsReport>(nullptr, &Clients);
  Module->RunCountData();
  EXPECT_TRUE(Module->Loaded.empty());
  // The list is created even when no row is ticked, and the end-of-pass hook still runs once.
  ASSERT_NE(Module->GetItemList(), nullptr);
  EXPECT_EQ(Module->GetItemList()->Count(), 0);
  ASSERT_FALSE(Host.Calls().empty());
  EXPECT_EQ(Host.Calls().front().Kind, TRecordingUIHost::ckProgress);
  EXPECT_EQ(Host.Calls().back().Kind, TRecordingUIHost::ckCloseProgress);
  EXPECT_EQ(Module->PassesEnded, 1);
  Free(Module);
}

TEST_F(ItemPassTest, ACancelDuringTheThirdItemEndsThePassAfterItWithoutABox) {
  PutLibrary();
  TClients Clients{{1, "A", "+", 0}, {2, "B", "+", 0}, {3, "C", "+", 0}, {4, "D", "+", 0}, {5, "E", "+", 0}};
  auto* Module = Construct<TItemsReport>(nullptr, &Clients);
  // The cancel arrives while item 3 is loading. That load still completes, the break follows
  // before item 4, and no message box appears because a user break is not shown as an error.
  Module->WhenLoaded = [&] {
    if (Module->Loaded.size() == 3) Host.CancelProgress();
  };
  EXPECT_TRUE(EndsWithUserBreak(Module));
  EXPECT_EQ(Module->Loaded, (std::vector<Integer>{1, 2, 3}));
  EXPECT_EQ(Boxes(), 0u);
  EXPECT_EQ(Host.Calls().back().Kind, TRecordingUIHost::ckCloseProgress);
  EXPECT_EQ(Module->PassesEnded, 1);
  Free(Module);
}

TEST_F(ItemPassTest, ASecondPassReusesTheListOfTheFirst) {
  TClients Clients{{1, "A", "+", 0}, {2, "B", "-", 0}, {3, "C", "+", 0}};
  auto* Module = Construct<TItemsReport>(nullptr, &Clients);
  Module->SetShowProgress(false);
  Module->RunCountData();
  TDBItemListEx* First = Module->GetItemList();
  Clients.First();
  Clients.Edit();
  Clients.FieldByName("RCHECK")->SetAsString("-");
  Clients.Post();
  Module->RunCountData();
  EXPECT_EQ(Module->GetItemList(), First);
  // Client 1 lost its tick between the passes but is loaded again, since the second pass takes the
  // kept list. A refilled list would have given 1, 3, 3.
  EXPECT_EQ(Module->Loaded, (std::vector<Integer>{1, 3, 1, 3}));
  Free(Module);
}

TEST_F(ItemPassTest, LoadingErrorsAreShownAndPassedOnListErrorsOnlyPassedOn) {
  struct {
    bool FailLoad;
    size_t Boxes;
  } Cases[] = {{true, 1}, {false, 0}};
  for (const auto& Case : Cases) {
    Host.Clear();
    TClients Clients{{1, "A", "+", 0}};
    TBareClients Bare;
    // The cast gives both branches a common type. With the bare rows the pass fails while listing,
    // so WhenLoaded is not reached and no box appears.
    auto* Module = Construct<TItemsReport>(nullptr, Case.FailLoad ? static_cast<TDataSet*>(&Clients) : &Bare);
    Module->SetShowProgress(false);
    // The blanks around the text show that the box gets it trimmed, after a line break.
    Module->WhenLoaded = [] { throw Exception("  no coupons  "); };
    EXPECT_THROW(Module->RunCountData(), Exception);
    ASSERT_EQ(Boxes(), Case.Boxes) << Case.FailLoad;
    if (Case.Boxes) {
      EXPECT_EQ(Host.Calls()[0].Text, "\r\nno coupons");
      EXPECT_EQ(Host.Calls()[0].Caption, "TEXLBasePLComReportDM.CountData:");
    }
    EXPECT_EQ(Module->PassesEnded, 1);
    Free(Module);
  }
}

// ------------------------------------------------- with the demo database

// Designed against the placeholder schema: a query that is not the work
// query, then the work query over the issuers.
class TIssuerItemsReport : public TItemsReport {
public:
  // The order of creation matters: the query created last becomes the work query, so qIssuer has
  // to follow qOther.
  TIssuerItemsReport(TOraSession* ASession, TDataSet* ADataSet) : TItemsReport(ASession, ADataSet) {
    auto* Other = new TOraQuery(this);
    Other->SetName("qOther");
    Other->SQL().SetText("SELECT 1 FROM &Shema.ISSUER");
    qIssuer = new TOraQuery(this);
    qIssuer->SetName("qIssuer");
    qIssuer->SQL().SetText("SELECT FIRM_NAME FROM &Shema.ISSUER WHERE EMITENT = :ID");
    OnSetItemParams = MakeEvent<&TIssuerItemsReport::SetItemParams>(this);
  }
  void SetItemParams(TDBItem* Item, TCustomOraQuery* Query) {
    // A single pass comes without an item, so it falls back to 27, an issuer that the demo data
    // holds.
    Query->ParamByName("ID")->SetAsInteger(Item ? static_cast<Integer>(Item->GetID()) : 27);
  }
  TOraQuery* qIssuer;
};

class DemoReportTest : public ItemPassTest {
protected:
  TDemoSession Db;
};

TEST_F(DemoReportTest, EachItemReopensTheLastQueryWithItsParameters) {
  // Issuer 27 exists and 5 does not, so the recorded row counts are 1 and 0. A query left open
  // from the first item would give 1 twice.
  TClients Clients{{27, "A", "+", 0}, {5, "B", "+", 0}};
  auto* Module = Construct<TIssuerItemsReport>(&Db.Session, &Clients);
  Module->SetShowProgress(false);
  EXPECT_EQ(Module->GetWorkQuery(), Module->qIssuer);
  Module->RunCountData();
  EXPECT_EQ(Module->Loaded, (std::vector<Integer>{27, 5}));
  EXPECT_EQ(Module->Rows, (std::vector<Integer>{1, 0}));

  Module->SetCountMode(false);
  Module->RunCountData();
  EXPECT_EQ(Module->Loaded.back(), -1) << "a single pass loads without an item";
  EXPECT_EQ(Module->Rows.back(), 1);
  Free(Module);
}

TEST_F(DemoReportTest, PrepareFillsTheIssuerAndTheUserFromTheSchema) {
  // The issuer number is padded to four digits but not cut: 7 becomes [0007], 12345 stays whole.
  // Without a row the number is 0, the name is empty and one box reports it. The cases share one
  // database, so the deletion comes last; the updates before it need a row to change.
  struct {
    const char* Setup;
    const char* Issuer;
    size_t Boxes;
  } Cases[] = {
      {"UPDATE KMR.ISSUER SET EMITENT = 7, FIRM_NAME = 'A'", "[0007]A", 0},
      {"UPDATE KMR.ISSUER SET EMITENT = 12345, FIRM_NAME = 'ООО Б'", "[12345]ООО Б", 0},
      {"DELETE FROM KMR.ISSUER", "[0000]", 1},
  };
  const String User = Db.Scalar("SELECT FULL_NAME FROM KMR.APP_USERS WHERE LOGIN = 'KMR'");
  ASSERT_FALSE(User.empty());
  for (const auto& Case : Cases) {
    Host.Clear();
    Db.Exec(Case.Setup);
    auto* Module = Construct<TItemsReport>(&Db.Session, nullptr);
    Module->Prepare();
    const TEXLDictionary& Dict = Module->ExlRep->Dictionary();
    EXPECT_EQ(Dict.FieldByName("Emitent")->Value(), StringReplace(rrstr_fmt_Emitent, "%s", Case.Issuer, rfReplaceAll)) << Case.Setup;
    EXPECT_EQ(Dict.FieldByName("UserName")->Value(), User);
    EXPECT_TRUE(Module->IsPrepared());
    ASSERT_EQ(Boxes(), Case.Boxes);
    if (Case.Boxes) {
      EXPECT_EQ(Host.Calls()[0].Caption, "InfEmitentProc");
      EXPECT_EQ(Host.Calls()[0].Text, TranslateAplText(rstrNoRecords));
    }
    Free(Module);
  }
}

// ------------------------------------------------------ report interface

class TTraces {
public:
  void Log(const String& Text) { Lines.push_back(Text); }
  // Whole lines are compared, so a trace that only contains the text does not count.
  bool Has(const String& Text) const { return std::find(Lines.begin(), Lines.end(), Text) != Lines.end(); }
  std::vector<String> Lines;
};

class ReportInterfaceTest : public ItemPassTest {
protected:
  void SetUp() override {
    ItemPassTest::SetUp();
    DebugLogHook = MakeEvent<&TTraces::Log>(&Traces);
    Module = Construct<TItemsReport>(nullptr, nullptr);
  }
  void TearDown() override {
    // The hook is global while Traces belongs to this fixture, so it is unhooked before the
    // fixture goes. Module is null here if the test gave it away.
    DebugLogHook = TDebugLogEvent();
    Free(Module);
    ItemPassTest::TearDown();
  }
  // The module is the interface's now: the test no longer frees it.
  IPtr<IServiceReport> TakeInterface() {
    IPtr<IServiceReport> Report;
    EXPECT_TRUE(Supports(Module, Report));
    Module = nullptr;
    return Report;
  }

public:
  // Public because each test body is a derived class, and C++ does not let it form a pointer to a
  // protected member named through this class.
  void ErrorReported(const String& Msg, TObject* Sender) {
    Errors.push_back(Msg);
    Senders.push_back(Sender);
  }

protected:
  TTraces Traces;
  TItemsReport* Module = nullptr;
  std::vector<String> Errors;
  std::vector<TObject*> Senders;
};

TEST_F(ReportInterfaceTest, TheLastReleaseFreesTheModuleAndRunsItsOnDestroy) {
  for (Integer Copies : {1, 2}) {
    Traces.Lines.clear();
    if (!Module) Module = Construct<TItemsReport>(nullptr, nullptr);
    bool Destroyed = false;
    Module->WatchDestroy(&Destroyed);
    TItemsReport* Object = Module;
    IPtr<IServiceReport> Report = TakeInterface();
    EXPECT_EQ(Report->GetDataModule(), Object);
    // Copies - 1 further references join the first, so the count is 1 or 2. Clearing them brings
    // it back to 1, and the module has to survive that.
    std::vector<IPtr<IServiceReport>> More(Copies - 1, Report);
    EXPECT_EQ(Object->RefCount, Copies);
    More.clear();
    EXPECT_FALSE(Destroyed) << Copies;
    if (Copies == 2) {
      EXPECT_TRUE(Traces.Has("ItemsReport$$ After TItemsReport._Release:  RefCount=1"));
    }
    Report = nullptr;
    EXPECT_TRUE(Destroyed) << Copies;
    EXPECT_TRUE(Traces.Has("ItemsReport: RefCount=0, deleting object...")) << Copies;
    EXPECT_EQ(Traces.Lines.back(), "object: deleted");
  }
}

TEST_F(ReportInterfaceTest, AFailingDestructionIsReportedAndTheModuleGoesOnce) {
  bool Destroyed = false;
  // The second argument makes OnDestroy throw. The release below must not let that exception out;
  // its text ends up in a message box.
  Module->WatchDestroy(&Destroyed, true);
  IPtr<IServiceReport> Report = TakeInterface();
  Report = nullptr;  // the sanitizer sees a second destruction or a leak
  EXPECT_TRUE(Destroyed);
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text, "the workbook is locked");
}

TEST_F(ReportInterfaceTest, SaveToFolderTargetsTheTitleAsOneNameInTheFolder) {
  fs::create_directories(Folder / "out");
  // Spaces and the slash in a title become underscores, so "1/2" cannot open a subfolder. The
  // folder may be given with or without its closing slash.
  struct {
    const char* Folder;
    const char* Title;
    const char* Ext;
    const char* Target;
  } Cases[] = {
      {"out/", "Итоги за 1/2 года", ".xls", "out/Итоги_за_1_2_года.xls"},
      {"out", "Талоны", ".xlsm", "out/Талоны.xlsm"},
  };
  Module->SetSilent(true);
  for (const auto& Case : Cases) {
    Module->SetTitle(Case.Title);
    // The call fails for lack of data, yet the target name has been worked out by then.
    EXPECT_FALSE(Module->SaveToFolder(Path(Case.Folder), Case.Ext)) << "no data set, nothing written";
    EXPECT_EQ(Module->TargetFileName(), Path(Case.Target));
  }
}

TEST_F(ReportInterfaceTest, ShowInSequenceGoesOnWhenTheShowFailed) {
  TClients Clients{{1, "A", "+", 0}};
  Module->ExlRep->SetDataSet(&Clients);  // with data, but without a template workbook
  // True tells the sequence to go on, not that the show worked; the failure is visible only in the
  // box.
  EXPECT_TRUE(Module->ShowInSequence(1, 2));
  EXPECT_EQ(Boxes(), 1u) << "the failed show is reported";
}

TEST_F(ReportInterfaceTest, SaveToFileWithAnInvalidNameTellsOnErrorThenRaises) {
  Module->SetOnError(MakeEvent<&ReportInterfaceTest::ErrorReported>(this));
  // Two names count as undefined: an empty one, and one with nothing but an extension after the
  // folder.
  for (const String& Name : {String(), Path("out/.xls")}) {
    Errors.clear();
    EXPECT_THROW(Module->SaveToFile(Name), Exception) << Name;
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("file is not define"), String::npos) << Errors[0];
    EXPECT_EQ(Senders[0], Module);
  }
}

}  // namespace
