/*
 * Drives the coupon service's form as a user would, through clicks, page changes and radio
 * buttons, and checks the filters, ticks, captions and reports that follow. Dialogs are answered
 * by the recording host, whose answers are queued before the click that opens the dialog. The form
 * works in client or group mode depending on the active sub-page, and that mode decides which
 * dataset is current, what the marking tools tick and whose coupons a report holds. The report
 * tests compare datasets and saved workbooks with direct queries on the same session.
 */
#include "uTesmora.h"

#include <gtest/gtest.h>

#include "../FormReposit/ServiceFormFixture.h"
#include "CouponReportTest.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Files.h"
#include "uQRVResLib.h"
#include "uServiceTables.h"

namespace {

// The service's form as the module makes it.
class TCouponForm : public TTesmoraFrm {
  RTL_CLASS(TCouponForm, TTesmoraFrm)
public:
  // The mode and host come from the fixture, while the name and icon are entry 0 of the service
  // tables. The using-declarations below let the tests call these three members directly.
  TCouponForm(const String& AMode, TServiceHost* AHost)
      : TTesmoraFrm(AMode, AHost, ServiceNames[0], ServiceIcons[0]) {}
  using TTesmoraFrm::AnyRecordChecked;
  using TTesmoraFrm::FormReport;
  using TTesmoraFrm::GetReportDataSet;
};

class CouponForm : public ServiceFormTestOf<TCouponForm> {
protected:
  // The two libraries are linked into the test folder before InitializeQRVResLib is called.
  void SetUp() override {
    ServiceFormTestOf::SetUp();
    for (const char* Library : {"Quenda.dll", "Parvidle.dll"})
      std::filesystem::create_symlink(BuiltConsoleFolder() / Library, Folder / Library);
    InitializeQRVResLib();
  }
  void TearDown() override {
    // The form goes first, while the resource library and the base fixture it was opened under are
    // still in place.
    Form.reset();
    FinalizeQRVResLib();
    ServiceFormTestOf::TearDown();
  }

  // The user picks a button of a radio group.
  static void Pick(TRadioGroup* Group, Integer Index) {
    HandleInput([=] { Group->Buttons(Index)->SetChecked(true); });
  }
  void ShowGroups() { HandleInput([this] { Form->pgcClients->SelectPageByUser(Form->tsGroups); }); }
  void ShowClients() {
    HandleInput([this] { Form->pgcClients->SelectPageByUser(Form->tsClients); });
  }
  static void Click(TControl* Control) { HandleInput([=] { Control->Click(); }); }

  // A column of the visible rows, joined by commas.
  static String Rows(TDataSet* DataSet, const char* Field) {
    String Joined;
    // The walk moves the cursor, and in the group list that would also change the members shown,
    // so the old position is restored afterwards. An empty bookmark is not used.
    TBookmark Here = DataSet->GetBookmark();
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
      Joined += (Joined.empty() ? "" : ",") + DataSet->FieldByName(Field)->AsString();
    if (!Here.empty()) DataSet->GotoBookmark(Here);
    return Joined;
  }
  // The ids of the ticked visible rows.
  static String Ticked(TDataSet* DataSet) {
    // Unlike Rows, this does not restore the cursor: it is left at the end of the dataset, so a
    // test that needs a certain current row must move there again.
    String Joined;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
      if (DataSet->FieldByName("RCHECK")->AsString() == "+")
        Joined += (Joined.empty() ? "" : ",") + DataSet->FieldByName("ID")->AsString();
    return Joined;
  }
};

TEST_F(CouponForm, OpensOnTheClientsWithTheGrantedReportsAndAllServices) {
  TCouponForm* F = Open();
  EXPECT_EQ(F->pgcClients->ActivePage(), F->tsClients);
  EXPECT_EQ(F->CurrentDataSet(), F->OraQuery1);
  EXPECT_FALSE(F->oqGroup->Active());
  // These are the opening radio choices: index 0 of WHOBox gives WHO=1, index 0 of InWorkBox gives
  // IN_WORK=1, and index 2 of SelectionBox adds no condition.
  EXPECT_EQ(F->OraQuery1->Filter(), "WHO=1 AND IN_WORK=1");
  EXPECT_EQ(Rows(F->OraQuery1, "ID"), "101,102,103,104,105,106,107,108,109,110,111,112");
  EXPECT_EQ(F->TopPanel->Caption(), "[101] ООО «Северный путь»");
  EXPECT_EQ(F->sttxtTopPanelL->Caption(), "[№ Клиента] Название");
  ASSERT_EQ(F->RepItemBox->Count(), 3);
  EXPECT_EQ(F->RepItemBox->Items()->Strings(1), "Реализация талонов по дате погашения");
  TEditPanel* const Choosers[] = {F->edpSrvList1, F->edpSrvList2, F->edpSrvList3};
  // Each report has its own service list, and its chooser must sit on the parameter page with the
  // same index.
  for (Integer I = 0; I < 3; ++I) {
    EXPECT_TRUE(F->ServiceList(I)->IsAll);
    EXPECT_EQ(Choosers[I]->Parent()->Parent(), F->ParamPageControl->Pages(I));
  }
  EXPECT_EQ(F->edpSrvList2->EditBox()->DisplayText(), TranslateAplText(rstrAll));
  EXPECT_EQ(F->GetReportWho(), 1);
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(CouponForm, ClientKindStateAndChoiceMakeTheFilterInClientAndGroupMode) {
  TCouponForm* F = Open();
  // The fields are button indexes, not column values: Who 0 means WHO=1 and 1 means WHO=0. InWork
  // 0 means IN_WORK=1, 1 means IN_WORK=0 and 2 drops the condition. Selection 0 keeps ticked rows,
  // 1 unticked ones and 2 both. So {1, 1, 2} gives "WHO=0 AND (RCHECK='-')".
  const struct {
    Integer Who, Selection, InWork;
    const char* Clients;
  } ClientCases[] = {
      {0, 2, 0, "WHO=1 AND IN_WORK=1"},
      {1, 1, 2, "WHO=0 AND (RCHECK='-')"},
      {0, 0, 1, "WHO=1 AND (RCHECK='+') AND IN_WORK=0"},
      {1, 2, 2, "WHO=0"},
  };
  // Picks stay in force from one case to the next, so every case sets all three groups.
  for (const auto& C : ClientCases) {
    Pick(F->WHOBox, C.Who);
    Pick(F->SelectionBox, C.Selection);
    Pick(F->InWorkBox, C.InWork);
    EXPECT_EQ(F->OraQuery1->Filter(), C.Clients);
    EXPECT_TRUE(F->OraQuery1->Filtered());
  }

  ShowGroups();
  // The members follow the current group, narrowed by the client state too.
  const struct {
    // In group mode the tick condition comes before WHO and narrows the groups, not their members.
    // The ID_GROUP values are the groups that become current: 13 under WHO=1 and 22 under WHO=0.
    Integer Who, Selection, InWork;
    const char* Groups;
    const char* Members;
  } GroupCases[] = {
      {0, 2, 0, "WHO=1", "ID_GROUP = 13 AND WHO=1 AND IN_WORK=1"},
      {0, 2, 2, "WHO=1", "ID_GROUP = 13 AND WHO=1"},
      {1, 2, 1, "WHO=0", "ID_GROUP = 22 AND WHO=0 AND IN_WORK=0"},
      {1, 1, 0, "(RCHECK='-') AND WHO=0", "ID_GROUP = 22 AND WHO=0 AND IN_WORK=1"},
      // No ticked group: the members keep the client state alone.
      {0, 0, 0, "(RCHECK='+') AND WHO=1", "IN_WORK=1"},
  };
  for (const auto& C : GroupCases) {
    Pick(F->WHOBox, C.Who);
    Pick(F->SelectionBox, C.Selection);
    Pick(F->InWorkBox, C.InWork);
    EXPECT_EQ(F->oqGroup->Filter(), C.Groups);
    EXPECT_EQ(F->oqGroupItem->Filter(), C.Members);
  }
}

TEST_F(CouponForm, GroupsPageShowsTheFirstGroupsMembersAndTheClientsPageComesBack) {
  TCouponForm* F = Open();
  ShowGroups();
  // The group query is still closed when the form opens, and showing this page opens it.
  ASSERT_TRUE(F->oqGroup->Active());
  EXPECT_EQ(F->CurrentDataSet(), F->oqGroupItem);
  // Groups are ordered by name, not by id, so 13 comes first and its members 106 and 112 are
  // shown.
  EXPECT_EQ(Rows(F->oqGroup, "ID"), "13,15,14,12");
  EXPECT_EQ(Rows(F->oqGroupItem, "ID"), "106,112");
  EXPECT_EQ(Rows(F->oqGroupItem, "Client_Full_Name"),
            "[106] МУП «Горводоканал»,[112] ГБУЗ «Областная больница № 2»");
  EXPECT_EQ(F->TopPanel->Caption(), "[13] Бюджетные организации");
  EXPECT_EQ(F->sttxtTopPanelL->Caption(), "[№ группы] Название");

  // Moving in the group list shows that group's members; the header names the group.
  HandleInput([F] { F->oqGroup->Next(); });
  // The second group, 15, has no members that pass the filter, so the list must empty rather than
  // keep those of group 13.
  EXPECT_EQ(Rows(F->oqGroupItem, "ID"), "");
  HandleInput([F] { F->oqGroup->Last(); });
  EXPECT_EQ(Rows(F->oqGroupItem, "ID"), "102,103,108,111");
  // Moving among the members must leave the header on the group, although the member list is the
  // current dataset.
  HandleInput([F] { F->oqGroupItem->Next(); });
  EXPECT_EQ(F->TopPanel->Caption(), "[12] Транспортные компании");

  ShowClients();
  EXPECT_EQ(F->CurrentDataSet(), F->OraQuery1);
  EXPECT_EQ(F->nvgClients->DataSource(), F->dsClient);
  EXPECT_EQ(F->OraQuery1->Filter(), "WHO=1 AND IN_WORK=1");
}

TEST_F(CouponForm, ASecondShowStartsInClientModeWithAllServices) {
  TCouponForm* F = Open();
  // Answers are zero-based positions in the dialog, so position 1 picks the service with id 2.
  Host.AnswerMany(std::vector<Integer>{1});
  Click(F->edpSrvList1->ActionButton());
  ASSERT_EQ(F->edpSrvList1->EditBox()->Text(), "2");
  ShowGroups();
  // Showing the form again must undo both the service choice and the switch to groups made above.
  HandleInput([F] { F->Hide(); });
  HandleInput([F] { F->Show(); });
  EXPECT_EQ(F->pgcClients->ActivePage(), F->tsClients);
  EXPECT_EQ(F->CurrentDataSet(), F->OraQuery1);
  EXPECT_EQ(F->nvgClients->DataSource(), F->dsClient);
  EXPECT_EQ(F->OraQuery1->Filter(), "WHO=1 AND IN_WORK=1");
  EXPECT_EQ(F->TopPanel->Caption(), "[101] ООО «Северный путь»");
  // The new lists mean all services, and the panel says so.
  EXPECT_TRUE(F->ServiceList(0)->IsAll);
  EXPECT_EQ(F->edpSrvList1->EditBox()->Text(), "");
  EXPECT_EQ(F->edpSrvList1->EditBox()->DisplayText(), TranslateAplText(rstrAll));
}

TEST_F(CouponForm, ServiceChooserShowsTheChosenIdsAndDeleteBringsBackAll) {
  TCouponForm* F = Open();
  TBoundMemo* Box = F->edpSrvList2->EditBox();
  Host.AnswerMany(std::vector<Integer>{1, 4});
  Click(F->edpSrvList2->ActionButton());
  // Positions 1 and 4 become ids 2 and 5.
  EXPECT_EQ(Box->Text(), "2,5");
  EXPECT_FALSE(F->ServiceList(1)->IsAll);
  EXPECT_EQ(F->ServiceList(1)->Count(), 2);
  EXPECT_TRUE(F->ServiceList(0)->IsAll) << "the other reports keep theirs";

  // A cancel changes nothing.
  Host.AnswerMany(std::nullopt);
  Click(F->edpSrvList2->ActionButton());
  EXPECT_EQ(Box->Text(), "2,5");

  Click(F->edpSrvList2->DeleteButton());
  EXPECT_EQ(Box->Text(), "");
  EXPECT_EQ(Box->DisplayText(), TranslateAplText(rstrAll));
  // "All" is the IsAll flag with an empty list, not a list naming every service, so Count is 0
  // here.
  EXPECT_TRUE(F->ServiceList(1)->IsAll);
  EXPECT_EQ(F->ServiceList(1)->Count(), 0);
}

TEST_F(CouponForm, MarkingToolsTickClientsOrGroupsBySubPage) {
  TCouponForm* F = Open();
  Click(F->ToolButton2);
  EXPECT_EQ(Ticked(F->OraQuery1), Rows(F->OraQuery1, "ID"));
  Click(F->ToolButton4);
  EXPECT_EQ(Ticked(F->OraQuery1), "");
  ShowGroups();
  // The same button now works on the group list, since its target follows the active sub-page.
  Click(F->ToolButton2);
  EXPECT_EQ(Ticked(F->oqGroup), "13,15,14,12");
  EXPECT_EQ(Ticked(F->OraQuery1), "") << "members and clients stay as they were";
  Click(F->ToolButton3);
  EXPECT_EQ(Ticked(F->oqGroup), "");
}

TEST_F(CouponForm, SelectingByGroupTicksItsMembers) {
  TCouponForm* F = Open();
  EXPECT_TRUE(F->SelectClientFromGroup->Enabled());
  Host.Answer(0);  // the first group of firms by name
  Click(F->ToolButton6);
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Kind, TRecordingUIHost::ckChoose);
  EXPECT_EQ(Host.Calls()[0].Text, "Выделить клиентов группы фирм:");
  // The first group by name is 13, so answer 0 ticks its members 106 and 112.
  EXPECT_EQ(Ticked(F->OraQuery1), "106,112");

  ShowGroups();
  EXPECT_FALSE(F->SelectClientFromGroup->Enabled()) << "the action is for client mode";
}

// Reports made by the form's factory on the chosen clients of DS_TempReport.
class CouponFormReports : public CouponForm {
protected:
  // The templates are linked before the form opens, so they are in place for any report a test
  // builds.
  void SetUp() override {
    CouponForm::SetUp();
    std::filesystem::create_symlink(BuiltConsoleFolder() / "ReportTemplates", Folder / "ReportTemplates");
    F = Open();
    // Every demo coupon is younger than 200 days.
    F->ScrollDateTime->SetEndDate(Date());
    F->ScrollDateTime->SetBeginDate(Date() - 200);
  }

  // An empty title takes the caption from ReportList. A number without a module is passed with its
  // own title, so the table is not read at that number.
  IPtr<IServiceReport> FormReport(Integer AReportNo, const String& ATitle = String()) {
    TRepCaptionItem Item(IntToStr(AReportNo), ATitle.empty() ? ReportList[AReportNo].Caption : ATitle,
                         AReportNo + 1, AReportNo);
    IPtr<IServiceReport> Report;
    F->FormReport(&Item, Report);
    return Report;
  }

  // The coupon rows under the client headers of the saved workbook.
  size_t SavedRows(IServiceReport* Report, const std::string& Name) {
    // ExportFileName may change the extension to suit the export format, so the file is saved and
    // read back under the name it returns.
    const String File = ExportFileName((Folder / (Name + ".xls")).string());
    EXPECT_TRUE(Report->SaveToFile(File)) << Name;
    std::map<int, double> Heights;
    size_t Rows = 0;
    for (const auto& Client : RowsByClient(ReadSheetRows(File, Heights)))
      Rows += Client.second.size();
    return Rows;
  }

  // Returns the query's single column joined by commas, the same form as Rows, so the two can be
  // compared as text.
  String Session(const String& OracleSql) { return Column(*F->GetSession(), OracleSql); }

  // Borrowed: TearDown destroys the form through Form.reset(), so tests must not free it.
  TCouponForm* F = nullptr;
};

// Clients ticked by group (106 and 112) in client mode, the members of every
// ticked group in group mode; the realisation report on two services only.
TEST_F(CouponFormReports, EachReportHoldsTheCouponsOfTheChosenClientsInBothModes) {
  // Each condition takes two dates, the first included and the second excluded.
  const struct {
    Integer Report;
    const char* Coupons;  // the report's coupons of client c.ID in the period
  } Reports[] = {
      {0, "k.DATE_CREATE >= '%s' AND k.DATE_CREATE < '%s'"},
      {1, "k.KW_STATE_ID = 4 AND k.SERVICE_ID IN (4, 6) AND k.DATE_SERVICE >= '%s' AND k.DATE_SERVICE < '%s'"},
      {2, "k.DATE_SERVICE IS NULL AND k.DATE_CREATE >= '%s' AND k.DATE_CREATE < '%s'"},
  };
  // End is tomorrow, because the conditions use "<": a coupon created today at 23:59 still counts.
  const String From = FormatDateTime("yyyy-mm-dd", Date() - 200), End = FormatDateTime("yyyy-mm-dd", Date() + 1);
  const struct {
    bool GroupMode;
    const char* Clients;  // c.ID of the chosen clients, one row each
  } Modes[] = {
      {false, "KMR.V_KMRCLIENT c WHERE c.ID IN (106, 112)"},
      {true, "KMR.V_GRPCLIENT c, KMR.V_GROUP g WHERE c.ID_GROUP = g.ID AND g.WHO = 1 AND c.IN_WORK = 1"},
  };
  // Plants a leftover service id for another report. The last check of this test would list it
  // first if it survived the runs.
  Exec(*F->GetSession(), "INSERT INTO KMR.X$TEMP_ID VALUES ('REP_KESTRAM_CLIENT', 99)");
  // Positions 3 and 5 are services 4 and 6, the ids in the condition of report 1.
  Host.AnswerMany(std::vector<Integer>{3, 5});
  Click(F->edpSrvList2->ActionButton());
  for (const auto& Mode : Modes) {
    // The previous mode left the filter on ticked rows, under which no group would be visible to
    // tick.
    Pick(F->SelectionBox, 2);  // every row, to tick from
    if (Mode.GroupMode) {
      ShowGroups();
      Click(F->ToolButton2);
    } else {
      Host.Answer(0);
      Click(F->ToolButton6);
    }
    Pick(F->SelectionBox, 0);  // the ticked rows only
    // True asks for all the chosen rows. False, used in a later test, takes the current row alone.
    TDataSet* Chosen = F->GetReportDataSet(F->CurrentDataSet(), true);
    EXPECT_EQ(Rows(Chosen, "ID"),
              Session(String("SELECT c.ID FROM ") + Mode.Clients + (Mode.GroupMode ? " ORDER BY g.NAME, c.ID" : "")));
    for (const auto& R : Reports) {
      IPtr<IServiceReport> Report = FormReport(R.Report);
      ASSERT_TRUE(Report) << R.Report;
      // Both client texts already contain a WHERE, so further conditions can be appended with AND.
      const String Count = Session(String("SELECT COUNT(*) FROM KMR.COUPONS k, ") + Mode.Clients +
                                   " AND k.ID_CLIENT = c.ID AND " + Format(R.Coupons, {From, End}));
      // The suffix gives the workbooks separate names, such as 1c.xls and 1g.xls, so no run reads
      // the file of another.
      EXPECT_EQ(IntToStr(Int64(SavedRows(Report.get(), IntToStr(R.Report) + (Mode.GroupMode ? "g" : "c")))), Count)
          << "report " << R.Report << (Mode.GroupMode ? " by groups" : " by clients");
    }
  }
  // Report 1 ran once per mode, yet each id stands here once. The other two reports, which cover
  // all services, leave no rows.
  EXPECT_EQ(Session("SELECT TYPE || ':' || ID FROM KMR.X$TEMP_ID ORDER BY TYPE, ID"),
            "REP_KESTRAM_REALIZ:4,REP_KESTRAM_REALIZ:6");
}

TEST_F(CouponFormReports, AReportNumberWithoutAModuleIsReportedAndBuildsNothing) {
  // Drops earlier calls, so that the one call counted below comes from FormReport.
  Host.Clear();
  EXPECT_FALSE(FormReport(3, "Прочее"));
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Kind, TRecordingUIHost::ckMessageBox);
  // The message shows the number counted from one: report 3 appears as [4].
  EXPECT_EQ(Host.Calls()[0].Text, Format(TranslateAplText(rstr_rep_not_reliaz), {String("[4] Прочее")}));
}

// A group ticked with Space in the grid is what a run from the run button
// reports on: one workbook over the group's members, shown.
TEST_F(CouponFormReports, AGroupTickedInTheGridIsWhatTheRunReportsOn) {
  ShowGroups();
  EXPECT_FALSE(F->AnyRecordChecked());
  // Space ticks the current row of the grid, here the first group.
  PressKey(F->dbgGroup, VK_SPACE);
  HandleInput([this] { Form->MainPageControl->SelectPageByUser(Form->TabSheet2); });
  EXPECT_TRUE(F->AnyRecordChecked());
  HandleInput([this] { Form->RepItemBox->ToggleCheckByUser(0); });
  Host.Clear();
  Click(F->RepBtn);
  std::vector<String> Viewed;
  for (const auto& Call : Host.Calls()) {
    EXPECT_NE(Call.Kind, TRecordingUIHost::ckMessageBox) << Call.Text;
    if (Call.Kind == TRecordingUIHost::ckViewWorkbook) Viewed.push_back(Call.Text);
  }
  // One report over the whole group gives one workbook, not one for each member. The check also
  // has to pass before Viewed[0] is read.
  ASSERT_EQ(Viewed.size(), 1u);
  EXPECT_TRUE(FileExists(Viewed[0])) << Viewed[0];
}

// A whole group run names each member's group in full, past 40 characters;
// a per-record run copies the current member only, with its group.
TEST_F(CouponFormReports, GroupRowsKeepTheWholeGroupNameAndPerRecordRunsOneMember) {
  // With the prefix "[13] " the full name has 45 characters, so a field cut at 40 would lose the
  // last five.
  const String Name(40, 'G');
  Exec(*F->GetSession(), "UPDATE KMR.CLIENT_GROUPS SET NAME = '" + Name + "' WHERE ID = 13");
  // The name is changed before this call because the group query is opened here and reads it then.
  ShowGroups();
  EXPECT_FALSE(F->AnyRecordChecked());
  Click(F->ToolButton2);
  EXPECT_TRUE(F->AnyRecordChecked());
  Pick(F->SelectionBox, 0);
  TDataSet* Chosen = F->GetReportDataSet(F->oqGroupItem, true);
  EXPECT_TRUE(Chosen->Locate("id_group", Variant(13.0), {}));
  EXPECT_EQ(Chosen->FieldByName("name_group")->AsString(), "[13] " + Name);

  F->oqGroup->First();
  // The last member is made current so that a copy of the first one would be noticed.
  F->oqGroupItem->Last();
  const String Member = F->oqGroupItem->FieldByName("ID")->AsString();
  Chosen = F->GetReportDataSet(F->oqGroupItem, false);
  ASSERT_EQ(Chosen->RecordCount(), 1);
  EXPECT_EQ(Chosen->FieldByName("ID")->AsString(), Member);
  EXPECT_EQ(Chosen->FieldByName("name_group")->AsString(), F->oqGroup->FieldByName("Group_Full_Name")->AsString());

  Click(F->ToolButton3);
  EXPECT_FALSE(F->AnyRecordChecked());
}

}  // namespace
