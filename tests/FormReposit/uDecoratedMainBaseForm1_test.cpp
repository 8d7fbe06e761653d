/*
 * Drives a report form from opening to closing: listing the granted reports, filtering records,
 * running reports in show, save and e-mail mode, and sending or discarding the queue of finished
 * files. TReportsForm supplies the data set, pages and hooks, and its Factory returns recording
 * reports in place of real ones. Input goes through HandleInput, after which the form's idle
 * update has run. The e-mail queue is shared by all forms and outlives them, so tests that fill it
 * also account for what is left. Files, settings and rights must be in place before Open().
 */
#include "uDecoratedMainBaseForm1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "../ComUnits/TestSmtpServer.h"
#include "ServiceFormFixture.h"
#include "Tarnwell/Colors.h"
#include "rtl/Format.h"
#include "rtl/Resources.h"
#include "rtl/Strings.h"
#include "uComFuncOfServices.h"
#include "uQRVResLib.h"

namespace {

// Position matters: the index of a report here is also the index of its parameter page. The ID is
// what the server's rights are looked up by.
const TReportInfo TestReports[] = {
    {"2164AC79-8D78-4980-BC3C-FA083016D02B", "Талоны клиентов", "Талоны по дате создания"},
    {"6321E554-FF98-4F86-9A25-A9506725C88A", "Реализация талонов", "Талоны по дате погашения"},
    {"F93AA823-54B4-4F2E-BCDD-EABE9158E2EB", "Неотоваренные талоны", "Талоны без погашения"},
};

// A built report that records what the output step does with it.
class TRecordingReport : public TInterfacedObject, public IServiceReport {
  RTL_CLASS(TRecordingReport, TInterfacedObject)
public:
  // The log is held by reference and belongs to the fixture, so all reports of a test write into
  // one list in the order they are shown.
  TRecordingReport(std::vector<String>& ALog, const String& ATitle) : Log(ALog), Title(ATitle) {}

  void SetOnError(TReportErrorEvent) override {}
  void SetPeriod(TDateTime, TDateTime) override {}
  void Reserved1() override {}
  void Reserved2() override {}
  void SetDataSet(TDataSet*) override {}
  void SetMasterDataSet(TDataSet*) override {}
  TDataModule* GetDataModule() override { return nullptr; }
  void Reserved3() override {}
  void SetShowProgress(bool) override {}
  void SetSilent(bool) override {}
  void SetKeepExistingFile(bool) override {}
  String GetTitle() override { return Title; }
  void SetTitle(const String& Value) override { Title = Value; }
  bool IsEmpty() override { return Empty; }
  bool IsPrepared() override { return true; }
  String GetName() override { return "RecordingReport"; }
  TDataSet* GetDataSet() override { return nullptr; }
  void Prepare() override {}
  void Show() override { Log.push_back("show " + Title); }
  // Logs the position and total it is given, as in "show 2/3". Show logs the title instead, so the
  // log tells which of the two calls was used.
  bool ShowInSequence(Integer AIndex, Integer ACount) override {
    Log.push_back(Format("show %d/%d", {AIndex, ACount}));
    return true;
  }
  void SetPrint(Integer, Integer) override {}
  // The error is thrown before the file is opened, so a failing report leaves nothing on disk.
  // Otherwise the file holds title and record, which lets a test tell whose report it is.
  bool SaveToFile(const String& FileName) override {
    if (!SaveError.empty()) throw Exception(SaveError);
    std::ofstream(FileName) << Title << Record;
    Saved = FileName;
    return true;
  }
  bool SaveToFolder(const String&, const String&) override { return false; }
  String GetSavedFileName() override { return Saved; }
  TDBItemListEx* GetItemList() override { return nullptr; }

  std::vector<String>& Log;
  String Title, Record, Saved, SaveError;
  bool Empty = false;

protected:
  bool GetInterface(const TGUID& IntfID, void** Obj) override {
    return GetInterfaceOf<IServiceReport>(this, IntfID, Obj) ||
           TInterfacedObject::GetInterface(IntfID, Obj);
  }
};

// The reports the next form lists.
std::span<const TReportInfo> FormReports = TestReports;

// A report form over the clients with one parameter page per report; the
// second page says its report has no parameters.
class TReportsForm : public TDecoratedMainBaseForm_1 {
  RTL_CLASS(TReportsForm, TDecoratedMainBaseForm_1)
public:
  TReportsForm(const String& AMode, TServiceHost* AHost)
      : TDecoratedMainBaseForm_1(AMode, AHost, "{0E7C1D2B-6A3F-4B8E-9D15-2C4F6A8B0D31}",
                                 "MAINICON") {
    SetName("ReportsForm");
    OraQuery1->SQL().SetText(
        "SELECT '-' AS RCHECK, v.ID, v.NAME, TO_CHAR(v.ID) AS ROWID_QUERY, "
        "'c' || TO_CHAR(v.ID) || '@firm.ru' AS E_MAIL "
        "FROM &shema.v_kmrclient v ORDER BY v.ID");
    auto* Id = new TIntegerField(this);
    Id->SetFieldName("ID");
    Id->SetDataSet(OraQuery1);
    auto* Name = new TStringField(this);
    Name->SetFieldName("NAME");
    Name->SetSize(120);
    Name->SetDisplayLabel("Клиент");
    Name->SetDataSet(OraQuery1);
    auto* Key = new TStringField(this);
    Key->SetFieldName("ROWID_QUERY");
    // Key and address are hidden from the grid but remain fields of the data set, so the form can
    // still read them.
    Key->SetSize(20);
    Key->SetVisible(false);
    Key->SetDataSet(OraQuery1);
    auto* Email = new TStringField(this);
    Email->SetFieldName("E_MAIL");
    Email->SetSize(60);
    Email->SetVisible(false);
    Email->SetDataSet(OraQuery1);
    // The data page's grid, where the user ticks the clients.
    auto* Source = new TDataSource(this);
    Source->SetDataSet(OraQuery1);
    Grid = new TDBGrid(this);
    Grid->SetParent(TabSheet1);
    Grid->SetAlign(alClient);
    Grid->SetDataSource(Source);
    ReportItemBox->SetCaption("Параметры 1");
    for (const char* Caption : {"Параметры 2", "Параметры 3"}) {
      // The base form brings the first page and this loop adds two, one page per test report. The
      // box has to be the first control on its page, since PageBox and the label below reach it as
      // Controls(0).
      auto* Page = new TTabSheet(this);
      Page->SetPageControl(ParamPageControl);
      auto* Box = new TGroupBox(this);
      Box->SetParent(Page);
      Box->SetAlign(alClient);
      Box->SetCaption(Caption);
      Box->SetWidth(400);
    }
    NoParams = new TLabel(this);
    NoParams->SetParent(static_cast<TWinControl*>(ParamPageControl->Pages(1)->Controls(0)));
    NoParams->SetCaption("%noRepParams");
    // With a box 400 wide, centring gives (400 - 100) / 2 = 150, the Left the caption test
    // expects.
    NoParams->SetWidth(100);
    // Clicks and ticks of the report list went here before the form took them.
    RepItemBox->SetOnClick(MakeEvent<&TReportsForm::ListClick>(this));
    RepItemBox->SetOnClickCheck(MakeEvent<&TReportsForm::ListClick>(this));
    // Set in the constructor, before the form puts its own popup handlers on these menus, so that
    // the tests can see whether the earlier ones are still called.
    ReportSettings1->Mn_EmailFolder()->SetOnPopup(MakeEvent<&TReportsForm::EmailMenuPopup>(this));
    ReportSettings1->Mn_SendRepFolder()->SetOnPopup(MakeEvent<&TReportsForm::SendMenuPopup>(this));
  }

  TGroupBox* PageBox(Integer Index) {
    return static_cast<TGroupBox*>(ParamPageControl->Pages(Index)->Controls(0));
  }
  // "(off)" keeps a data set that is not filtered apart from one whose filter is on but empty.
  String Filter() const { return OraQuery1->Filtered() ? OraQuery1->Filter() : "(off)"; }
  void SetBusy(bool Value) { FBusy = Value; }
  using TDecoratedMainBaseForm_1::GetMailCopyFolder;
  using TDecoratedMainBaseForm_1::MakeQuotedTargetList;
  using TDecoratedMainBaseForm_1::UnPrepareByEmail;
  // The base method creates the records and has to run first. With SmtpPort at 0 they stay as
  // created, which the test of the empty records relies on; otherwise they point to the local test
  // server.
  void PrepareByEmail() override {
    TDecoratedMainBaseForm_1::PrepareByEmail();
    if (!SmtpPort) return;
    FSMTPInfo->Host = "127.0.0.1";
    FSMTPInfo->Port = SmtpPort;
    FMessageComInfo->Charset = "Windows-1251";
    FMessageComInfo->FromAddress = "reports@firm.ru";
    FMessageToInfo->Subject = "Отчеты";
  }
  const TSMTPConnectInfo* SMTPInfo() const { return FSMTPInfo.get(); }
  const TEMailMessageComInfo* MessageComInfo() const { return FMessageComInfo.get(); }
  const TEMailMessageToInfo* MessageToInfo() const { return FMessageToInfo.get(); }

  TLabel* NoParams;
  TDBGrid* Grid;
  // The report of a ticked entry; without it the form builds none.
  std::function<IServiceReport*(TRepCaptionItem*)> Factory;
  String ExtraA, ExtraB;
  Integer EmailMenuPopups = 0, SendMenuPopups = 0, ListClicks = 0;
  // The test SMTP server's port the records name; 0 leaves them empty.
  Integer SmtpPort = 0;
  // Every record's address when not empty.
  String SharedAddress;

protected:
  // The list is filled while the form is being created, so FormReports and the server's rights
  // must be settled before Open().
  void FormCreate(TObject* Sender) override {
    TDecoratedMainBaseForm_1::FormCreate(Sender);
    FillReportList(FormReports, true);
  }
  // Called once for each report a run asks for. Without a Factory the base form decides.
  void FormReport(TRepCaptionItem* AItem, IPtr<IServiceReport>& AReport) override {
    if (!Factory) return TDecoratedMainBaseForm_1::FormReport(AItem, AReport);
    AReport = Factory(AItem);
  }
  // Replaces the address after the base has read it from the record, so several records can share
  // one.
  void GetEmailFromFields(TFields& AFields, String& AAddress) override {
    TDecoratedMainBaseForm_1::GetEmailFromFields(AFields, AAddress);
    if (!SharedAddress.empty()) AAddress = SharedAddress;
  }
  // These two texts stand before and after the tick condition when the form puts its filter
  // together.
  void GetExtraFilterA(String& AFilter) override { AFilter = ExtraA; }
  void GetExtraFilterB(String& AFilter) override { AFilter = ExtraB; }

private:
  void EmailMenuPopup(TObject* Sender) { ++EmailMenuPopups; }
  void ListClick(TObject* Sender) { ++ListClicks; }
  void SendMenuPopup(TObject* Sender) { ++SendMenuPopups; }
};

class DecoratedMainBaseForm : public ServiceFormTestOf<TReportsForm> {
protected:
  void TearDown() override {
    ServiceFormTestOf::TearDown();
    // FormReports only views an array. A test may have pointed it at a local one that is gone by
    // now, so it goes back to the static table.
    FormReports = TestReports;
  }

  // The ticked entries of the report list, by position.
  String Ticks() {
    // Gives positions such as "0,2", or an empty text when nothing is ticked.
    String Joined;
    for (Integer I = 0; I < Form->RepItemBox->Count(); ++I)
      if (Form->RepItemBox->Checked(I)) Joined += (Joined.empty() ? "" : ",") + IntToStr(I);
    return Joined;
  }

  void Refuse(const char* Report) {
    // Withdraws one report from the user KMR. It uses the console's session, so StartConsole must
    // come first, and the form must be opened only afterwards.
    Exec(*Console->MainForm().Session(),
         "UPDATE KMR.REPORT_RIGHTS SET ACTIVE = 0 WHERE LOGIN = 'KMR' AND ID_REPORT = '" +
             String(Report) + "'");
  }

  // The run button after the repeat-run window of the last request.
  void Run(std::chrono::milliseconds Wait = std::chrono::milliseconds(350)) {
    // The form ignores a click that follows the last run too closely. The default wait is enough
    // for a first run or after a refused one; after a run that made reports the tests wait 1100
    // ms.
    std::this_thread::sleep_for(Wait);
    HandleInput([this] { Form->RepBtn->Click(); });
  }

  // The first Rows rows ticked on the grid as the user does.
  void TickRows(Integer Rows) {
    // Space ticks the current row, and Next then moves on. Afterwards the cursor stands past the
    // ticked rows, so a test that needs a certain current row has to move there itself.
    Form->OraQuery1->First();
    for (Integer I = 0; I < Rows; ++I, Form->OraQuery1->Next()) PressKey(Form->Grid, VK_SPACE);
  }

  // Recording reports for every run; those with the titles in Empty hold no
  // data, saving those in Failing fails with an error.
  void RecordReports(std::vector<String> Empty = {}, std::vector<String> Failing = {}) {
    // The factory belongs to the form, so this comes after Open(). The two title lists are
    // captured by value because the parameters end with this call. Made gets its entry when a
    // report is asked for, so it also counts reports that are empty or fail to save.
    Form->Factory = [this, Empty, Failing](TRepCaptionItem* Item) {
      Made.push_back(Item->Title + "|" + Item->RecCaption);
      auto* Report = new TRecordingReport(Log, Item->Title);
      Report->Record = Item->RecCaption;
      Report->Empty = std::ranges::find(Empty, Item->Title) != Empty.end();
      if (std::ranges::find(Failing, Item->Title) != Failing.end()) Report->SaveError = "disk full";
      return Report;
    };
  }

  // The last box shown, as "caption: text".
  String LastBox() {
    // Searches from the newest call backwards and passes over calls that are not message boxes.
    for (auto I = Host.Calls().rbegin(); I != Host.Calls().rend(); ++I)
      if (I->Kind == TRecordingUIHost::ckMessageBox) return I->Caption + ": " + I->Text;
    return "(none)";
  }

  std::vector<String> Log;   // what the output did with the reports
  std::vector<String> Made;  // "title|record" of every report asked for

  String QueuedFile(const std::string& Name, const std::string& Text = "report") {
    std::filesystem::create_directories(std::filesystem::path(Path(Name)).parent_path());
    WriteFile(Name, Text);
    return Path(Name);
  }

  // The addresses of the queue, joined by "|".
  static String QueuedAddresses() {
    // "|" is used because an address in the queue can itself contain a comma.
    String Joined;
    for (Integer I = 0; I < FilesForEMail()->GetCount(); ++I)
      Joined += (I ? "|" : "") + FilesForEMail()->GetAddress(I);
    return Joined;
  }

  // The send button, shown once the queue holds jobs, after its confirmation.
  void Send(TReportsForm* F) {
    // The empty input lets the idle update run, which shows the send button. The answer is stored
    // before the click because the question is asked inside it.
    HandleInput([] {});
    Host.Answer(IDYES);
    HandleInput([F] { F->btnByEmail->Click(); });
  }
};

TEST_F(DecoratedMainBaseForm, ListsOnlyTheReportsTheServerGrantsEachOnItsOwnPage) {
  StartConsole();
  Refuse(TestReports[1].ID);
  TReportsForm* F = Open();
  ASSERT_EQ(F->RepItemBox->Count(), 2);
  EXPECT_EQ(F->RepItemBox->Items()->Strings(0), "Талоны клиентов");
  EXPECT_EQ(F->RepItemBox->Items()->Strings(1), "Неотоваренные талоны");
  auto* Third = static_cast<TReportObject*>(F->RepItemBox->Items()->Objects(1));
  // Entry 1 of the list is report 2 of the table: leaving out the refused report shifts the
  // entries but not the index. That index selects the page, so entry 1 opens page 2.
  EXPECT_EQ(Third->Index, 2);
  EXPECT_EQ(Third->ID, TestReports[2].ID);
  EXPECT_EQ(F->GetReportPageIndex(1), 2);
  // Only entries 0 and 1 exist, so position 2 has no page.
  EXPECT_EQ(F->GetReportPageIndex(2), -1);

  // Shown: the first report with its hint and page.
  EXPECT_EQ(F->RepItemBox->ItemIndex(), 0);
  EXPECT_EQ(F->stSelectedRep->Caption(), "Талоны по дате создания");
  EXPECT_EQ(F->ParamPageControl->ActivePageIndex(), 0);
  EXPECT_EQ(F->ReportItemBox->Caption(), " Талоны клиентов ");
  // Two reports for three pages: the pages keep their own captions.
  EXPECT_EQ(F->PageBox(2)->Caption(), "Параметры 3");
  for (Integer I = 0; I < 3; ++I) EXPECT_FALSE(F->ParamPageControl->Pages(I)->TabVisible()) << I;

  HandleInput([F] {
    F->RepItemBox->SetItemIndex(1);
    F->RepItemBox->Click();
  });
  EXPECT_EQ(F->ParamPageControl->ActivePageIndex(), 2);
  // The page on show carries the selected report's title between spaces. Page 1, whose report was
  // refused, is not touched.
  EXPECT_EQ(F->PageBox(2)->Caption(), " Неотоваренные талоны ");
  EXPECT_EQ(F->stSelectedRep->Caption(), "Талоны без погашения");
  EXPECT_EQ(F->PageBox(1)->Caption(), "Параметры 2");
}

TEST_F(DecoratedMainBaseForm, ParameterPagesAreCaptionedByTheirReports) {
  TReportsForm* F = Open();
  EXPECT_EQ(F->RepBtn->Caption(), "Показать");
  EXPECT_TRUE(F->RepBtn->Glyph()->Empty()) << "no bitmap library";
  ASSERT_EQ(F->RepItemBox->Count(), 3);
  // As many reports as pages, so each page not yet shown already bears its report's title.
  EXPECT_EQ(F->PageBox(1)->Caption(), "Реализация талонов");
  EXPECT_EQ(F->PageBox(2)->Caption(), "Неотоваренные талоны");
  // The notice of a page without parameters, centred on its box.
  EXPECT_EQ(F->NoParams->Caption(), "Отчет не имеет параметров");
  EXPECT_EQ(F->NoParams->Left(), 150);

  // Past the last page the last one; a negative index changes nothing.
  F->ShowParamPage(7);
  EXPECT_EQ(F->ParamPageControl->ActivePageIndex(), 2);
  EXPECT_EQ(F->PageBox(2)->Caption(), " Талоны клиентов ") << "the selected report's";
  F->ShowParamPage(-1);
  EXPECT_EQ(F->ParamPageControl->ActivePageIndex(), 2);
  try {
    F->GetItemBox(nullptr);
    ADD_FAILURE() << "no page";
  } catch (const EAssertionFailed& E) {
    // Searching backwards from position 0 for a match at 0 is a "starts with" check; the message
    // may go on after the text. The other assertion tests do the same.
    EXPECT_EQ(E.Message().rfind("TDecoratedMainBaseForm_1.GetItemBox: tb_sheet=nil", 0), 0u);
  }
}

TEST_F(DecoratedMainBaseForm, ReportTextsAreTranslatedWhenTheyAreRussian) {
  WriteFile(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=9\n");
  WriteFile(PhraseFileName,
            "Талоны клиентов\tClient coupons\nТалоны по дате создания\tBy issue date\n");
  // The second report has a Latin caption and a Russian hint with no phrase. Both come through as
  // written: the hint does not even get the "?" that marks an untranslated text.
  const TReportInfo Reports[] = {TestReports[0],
                                 {TestReports[2].ID, "Unredeemed coupons", "Никем не взяты"}};
  FormReports = Reports;
  TReportsForm* F = Open();
  ASSERT_EQ(F->RepItemBox->Count(), 2);
  EXPECT_EQ(F->RepItemBox->Items()->Strings(0), "Client coupons");
  EXPECT_EQ(F->stSelectedRep->Caption(), "By issue date");
  auto* Latin = static_cast<TReportObject*>(F->RepItemBox->Items()->Objects(1));
  EXPECT_EQ(Latin->DisplayCaption, "Unredeemed coupons");
  EXPECT_EQ(Latin->Hint, "Никем не взяты");
  EXPECT_EQ(Latin->SourceCaption, "Unredeemed coupons");
  // The pass leaves the pages the report list captions alone.
  EXPECT_EQ(F->PageBox(2)->Caption(), "Параметры 3");
  // After the pass: the record name's label as the pass left it.
  EXPECT_EQ(F->sttxtTopPanelL->Caption(), "?Клиент");
}

TEST_F(DecoratedMainBaseForm, ToolsTicksAndTheWheelWorkOnTheReportList) {
  TReportsForm* F = Open();
  TCheckListBox* List = F->RepItemBox;
  List->SetItemEnabled(1, false);
  const struct {
    TToolButton* Button;
    const char* Ticks;
  } Tools[] = {{F->SelBtn, "0,2"}, {F->InvertBtn, ""}, {F->SelBtn, "0,2"}, {F->DisSelBtn, ""}};
  // The cases build on each other. With entry 1 disabled, select-all gives "0,2"; inverting clears
  // both and leaves the disabled entry alone, which gives an empty list.
  for (const auto& T : Tools) {
    HandleInput([&] { T.Button->Click(); });
    EXPECT_EQ(Ticks(), T.Ticks) << T.Button->Name();
  }
  // The untick-all tool also unticks a disabled entry.
  List->SetChecked(1, true);
  HandleInput([&] { F->DisSelBtn->Click(); });
  EXPECT_EQ(Ticks(), "");

  // A double click turns an enabled entry's tick over; a disabled one stays.
  for (Integer Index : {1, 2})
    HandleInput([&] {
      // Entry 1 is disabled and keeps its state, while entry 2 is turned on, so only "2" remains.
      // The selection stays on entry 2 for the checks below.
      List->SetItemIndex(Index);
      List->DblClick();
    });
  EXPECT_EQ(Ticks(), "2");
  // Ticks entry 0 without selecting it, so the hint still belongs to entry 2. Ticks are now 0 and
  // 2, the pair CheckedReports has to return.
  HandleInput([&] { List->ToggleCheckByUser(0); });
  EXPECT_EQ(F->ListClicks, 1) << "the earlier handler, once for both events";
  EXPECT_EQ(F->stSelectedRep->Caption(), "Талоны без погашения") << "the selected entry's hint";
  auto Checked = F->CheckedReports();
  ASSERT_EQ(Checked->Count(), 2);
  EXPECT_EQ(Checked->Items(1)->ItemIndex, 2);
  EXPECT_EQ(Checked->Items(1)->ReportNo, 2);
  EXPECT_EQ(Checked->Items(1)->ReportID, TestReports[2].ID);
  String Title;
  // The number in brackets is counted from 0, like the positions in the list.
  Checked->Items(0)->GetNumberedTitle(Title);
  EXPECT_EQ(Title, "[0] Талоны клиентов");

  // Away from the user the wheel moves up; at either end it is the list's.
  const struct {
    Integer From, Delta, To;
    bool Handled;
  } Turns[] = {{0, -120, 1, true}, {1, 120, 0, true}, {0, 120, 0, false}, {2, -120, 2, false}};
  for (const auto& T : Turns) {
    // One notch of -120 moves from entry 0 to 1 and shows its page. At either end the entry stays
    // and the call returns false, which leaves the event to the list itself.
    List->SetItemIndex(T.From);
    EXPECT_EQ(List->MouseWheel({}, T.Delta, {}), T.Handled) << T.From << " " << T.Delta;
    EXPECT_EQ(List->ItemIndex(), T.To);
    if (T.Handled) {
      EXPECT_EQ(F->ParamPageControl->ActivePageIndex(), T.To) << "its page";
    }
  }
}

TEST_F(DecoratedMainBaseForm, RecordChoiceFiltersTheCurrentDataSet) {
  TReportsForm* F = Open();
  EXPECT_EQ(F->Filter(), "(off)") << "all rows, nothing to filter";
  const struct {
    Integer Item;
    const char *A, *B, *Filter;
  } Cases[] = {{0, "", "", "(RCHECK='+')"},
               {1, "", "", "(RCHECK='-')"},
               {2, "", "", ""},
               {0, "ID > 101", "ID < 104", "ID > 101 AND (RCHECK='+') AND ID < 104"},
               {2, "ID > 101", "ID < 104", "ID > 101 AND ID < 104"}};
  // Choice 0 asks for ticked rows, 1 for unticked ones and 2 adds no condition. Parts that are
  // present are joined with AND in the order extra A, tick condition, extra B; empty parts leave
  // no stray AND, and with all three empty the filter is empty too.
  for (const auto& C : Cases) {
    F->ExtraA = C.A;
    F->ExtraB = C.B;
    HandleInput([&] { F->SelectionBox->Buttons(C.Item)->SetChecked(true); });
    EXPECT_EQ(F->Filter(), C.Filter) << C.Item;
  }
  // The last case is still in force: an ID above 101 and below 104 leaves two rows.
  EXPECT_EQ(F->OraQuery1->RecordCount(), 2);
  EXPECT_EQ(F->SelectionBox->Buttons(2)->Font().Color(), clWindowText);
  // The extra conditions still apply, but with no row ticked the tick condition alone removes
  // everything. The chosen button's colour tells the user that rows are being hidden.
  HandleInput([&] { F->SelectionBox->Buttons(0)->SetChecked(true); });
  EXPECT_EQ(F->OraQuery1->RecordCount(), 0) << "no row is ticked";
  EXPECT_EQ(F->SelectionBox->Buttons(0)->Font().Color(), clHotCaption);
}

TEST_F(DecoratedMainBaseForm, DataSetsWithoutAPlainCheckFieldCannotBecomeCurrent) {
  TReportsForm* F = Open();
  auto* Bare = new TOraQuery(F);
  Bare->SetName("Bare");
  auto* Calculated = new TOraQuery(F);
  Calculated->SetName("Calculated");
  auto* Check = new TStringField(F);
  Check->SetFieldName("RCHECK");
  // The filter and the ticks work on RCHECK as a stored column, so a data set that only calculates
  // it is turned down just like one without it.
  Check->SetFieldKind(fkCalculated);
  Check->SetDataSet(Calculated);
  const String Prefix = "TDecoratedMainBaseForm_1.BeforeSetCurrentDataSet: CurrentDataSet := ";
  const std::pair<TOraQuery*, String> Cases[] = {
      {nullptr, Prefix + "nil"},
      {Bare, Prefix + "Bare, \"RCHECK\" field not found"},
      {Calculated, Prefix + "Calculated , RCHECK.FieldKind <> fkData"}};
  for (const auto& [DataSet, Text] : Cases) {
    try {
      F->SetCurrentDataSet(DataSet);
      ADD_FAILURE() << Text;
    } catch (const EAssertionFailed& E) {
      EXPECT_EQ(E.Message().rfind(Text, 0), 0u) << E.Message();
    }
    // The check runs before the change, so after each failure the earlier data set is still the
    // current one.
    EXPECT_EQ(F->CurrentDataSet(), F->OraQuery1);
  }
}

TEST_F(DecoratedMainBaseForm, PeriodAndPanelChoicesComeBackAtTheNextOpen) {
  WriteFile("Settings.ini", "[COM_SETTINGS]\nCurrDay=1\n");
  TReportsForm* F = Open();
  // The begin carries a time of 8:30, so the round trip also shows that the time of day is saved
  // and not just the date.
  const TDateTime Begin = EncodeDate(2024, 3, 5) + EncodeTime(8, 30, 0, 0);
  const TDateTime End = EncodeDate(2024, 4, 1);
  HandleInput([&] {
    F->ScrollDateTime->SetBeginDate(Begin);
    F->ScrollDateTime->SetEndDate(End);
    F->ReportSettings1->SetShortStyle(false);
    F->ReportSettings1->EmailList()->Add("buh@firm.ru");
    F->ReportSettings1->SetEmailIndex(0);
  });
  // Closing is what writes the settings. The next Open() builds a new form, so the values can only
  // come from the saved ones.
  CloseForm();
  EXPECT_TRUE(IsClosingToday("KMR"));
  F = Open();
  EXPECT_EQ(F->ScrollDateTime->BeginDate(), Begin);
  EXPECT_EQ(F->ScrollDateTime->EndDate(), End);
  EXPECT_FALSE(F->ReportSettings1->ShortStyle());
  EXPECT_EQ(F->ReportSettings1->CurrentEmail(), "buh@firm.ru");
}

TEST_F(DecoratedMainBaseForm, BadSavedSettingsFallBackToTheirDefaults) {
  WriteFile("Settings.ini", "[COM_SETTINGS]\nCurrDay=1\n");
  // Dates and the address index hold text that cannot be read as such, while CLOSING is a valid
  // date, today's.
  const String Bad = "[" + GetPeriodSection("KMR") + "]\nSTARTING=abc\nENDING=abc\nCLOSING=" +
                     DateToStr(Date()) + "\n[" + GetReportSettingsSection("KMR") + "]\nEInd=abc\n";
  const String Settings = "[" + GetSettingsSection("KMR") + "]\n";
  const struct {
    String Stored;
    bool ShortStyle;
  } Cases[] = {{Bad + Settings + "ReportsForm/ShowFiltered=abc\nReportsForm/ReportSettings1=xyz\n",
                false},
               {Settings + "ReportsForm/ReportSettings1=1\n", true}};
  // Taken before any form opens, as the period each form has to fall back to.
  TDateTime Begin, End;
  GetDefaultPeriod(Begin, End);
  // The second case stores a valid short style, showing that a good value is taken while absent
  // ones get their defaults. Each form is dropped without CloseForm before the next settings are
  // written.
  for (const auto& C : Cases) {
    WriteFile("ComFormKTW.INI", C.Stored);
    TReportsForm* F = Open();
    EXPECT_FALSE(F->ShowFiltered()) << C.Stored;
    EXPECT_EQ(F->ReportSettings1->ShortStyle(), C.ShortStyle) << C.Stored;
    EXPECT_EQ(F->ReportSettings1->EmailIndex(), -1);
    EXPECT_EQ(F->ScrollDateTime->BeginDate(), Begin);
    EXPECT_EQ(F->ScrollDateTime->EndDate(), End);
    Form.reset();
  }
  // Unreadable settings are replaced silently, without a message box.
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(DecoratedMainBaseForm, FolderMenusGetASendItemOnceAndChainTheirOwnPopups) {
  WriteFile("Settings.ini", "[E-MAIL]\nSendRepFldr=" + Path("send") + "\n");
  TReportsForm* F = Open();
  TPopupMenu* SendMenu = F->ReportSettings1->Mn_SendRepFolder();
  TPopupMenu* EmailMenu = F->ReportSettings1->Mn_EmailFolder();
  const Integer SendItems = SendMenu->Items().Count(), EmailItems = EmailMenu->Items().Count();
  // Hiding and showing goes through the form's show step a second time, which must not add the
  // items again.
  F->Hide();
  F->Show();
  EXPECT_EQ(SendMenu->Items().Count(), SendItems) << "made once";
  EXPECT_EQ(EmailMenu->Items().Count(), EmailItems);
  TMenuItem* SendItem = SendMenu->Items().Items(SendMenu->Items().Count() - 1);
  EXPECT_EQ(SendItem->Caption(), "Отправка по электронной почте");
  EXPECT_EQ(SendItem->Owner(), F->ReportSettings1);

  // The form has put its own handler on the menu, yet the counter set up in the constructor still
  // rises: the earlier handler is called as well, and only the one of this menu.
  HandleInput([&] { SendMenu->Popup(0, 0); });
  EXPECT_EQ(F->SendMenuPopups, 1);
  EXPECT_EQ(F->EmailMenuPopups, 0);
  EXPECT_TRUE(SendItem->Enabled());
  // The folder is looked at on each popup, so the same item goes from enabled to disabled without
  // the form being reopened.
  std::filesystem::remove_all(Path("send"));
  HandleInput([&] { SendMenu->Popup(0, 0); });
  EXPECT_FALSE(SendItem->Enabled()) << "the folder is gone";
  HandleInput([&] { EmailMenu->Popup(0, 0); });
  EXPECT_EQ(F->EmailMenuPopups, 1);
  EXPECT_FALSE(EmailMenu->Items().Items(EmailMenu->Items().Count() - 1)->Enabled());
  HandleInput([&] { SendItem->Click(); });
  EXPECT_EQ(LastBox(),
            "Сообщение: Папка «" + Path("send") + "/» не существует и не может быть создана");
}

TEST_F(DecoratedMainBaseForm, IdleUpdateDropsAddressesWithoutFilesAndShowsTheSendPanelWhileQueued) {
  TReportsForm* F = Open();
  TFilesForEMail& Queue = *FilesForEMail();
  const String Kept = QueuedFile("a.xls");
  Queue.Add("a@firm.ru", Kept);
  Queue.Add("b@firm.ru", Path("gone.xls"));
  // Handling an empty input is enough to bring on the idle update. The address whose only file is
  // missing goes, and the other keeps the panel visible.
  HandleInput([] {});
  ASSERT_EQ(Queue.GetCount(), 1);
  EXPECT_EQ(Queue.GetAddress(0), "a@firm.ru");
  EXPECT_TRUE(F->actSendReports->Enabled());
  EXPECT_TRUE(F->actSendReports->Visible());
  EXPECT_TRUE(F->pnlEmailOperation->Visible());

  // An address that was valid a moment ago is dropped as soon as its file disappears, and with the
  // queue empty the panel hides again.
  std::filesystem::remove(Kept);
  Queue.Add("c@firm.ru", Path("gone.xls"));
  HandleInput([] {});
  EXPECT_EQ(Queue.GetCount(), 0);
  EXPECT_FALSE(F->actSendReports->Enabled());
  EXPECT_FALSE(F->pnlEmailOperation->Visible());
}

TEST_F(DecoratedMainBaseForm, ClosingWithQueuedReportsAsksOnceCancelByDefault) {
  TFilesForEMail& Queue = *FilesForEMail();
  const String A = QueuedFile("a.xls"), B = QueuedFile("b.xls");
  // Queued before the form exists: the question on closing concerns the shared queue, whoever
  // filled it.
  Queue.Add("a@firm.ru", A);
  Queue.Add("b@firm.ru", B);
  TReportsForm* F = Open();
  // While a run is busy the form stays and says nothing.
  F->SetBusy(true);
  HandleInput([F] { F->OkBtn->Click(); });
  EXPECT_TRUE(F->Visible());
  EXPECT_TRUE(Host.Calls().empty());
  F->SetBusy(false);

  Host.Answer(IDCANCEL);
  HandleInput([F] { F->OkBtn->Click(); });
  EXPECT_TRUE(F->Visible());
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text,
            "В очереди отправки адресатов: 2\r\nУдалить подготовленные отчеты и очистить очередь? "
            "«Нет» — оставить очередь для отправки позже.");
  EXPECT_EQ(Host.Calls()[0].Caption, "Очередь отправки");
  // The third of the Yes, No and Cancel buttons is the default, so a hasty Enter keeps both the
  // form open and the reports.
  EXPECT_EQ(Host.Calls()[0].Flags, UINT(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3));

  // No closes the form and leaves queue and files alone. Yes, on the next form, empties the queue
  // and deletes the files.
  Host.Answer(IDNO);
  CloseForm();
  EXPECT_EQ(Queue.GetCount(), 2) << "kept for another form";
  Open();
  Host.Answer(IDYES);
  CloseForm();
  EXPECT_EQ(Queue.GetCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(A.c_str()));
  EXPECT_FALSE(std::filesystem::exists(B.c_str()));
  // One question for each of the three closings that were not held back by a running report.
  EXPECT_EQ(Host.Calls().size(), 3u);
}

TEST_F(DecoratedMainBaseForm, RunButtonFollowsTheModeAndMaximizingTakesTheWorkAreaWidth) {
  // The program itself serves as the bitmap library while the form opens. The handle is set back
  // at once so that forms opened later find no library, as the caption test expects.
  ResLibHandle = HInstance();
  TReportsForm* F = Open();
  ResLibHandle = 0;
  EXPECT_FALSE(F->btnByEmail->Glyph()->Empty());
  EXPECT_FALSE(F->RepBtn->Glyph()->Empty());
  EXPECT_EQ(F->RepBtn->Caption(), "Показать");
  HandleInput([F] { F->ReportSettings1->SetRepMode(rmSave); });
  EXPECT_EQ(F->RepBtn->Caption(), "Сохранить");
  EXPECT_TRUE(F->TopPanel->Visible());
  HandleInput([F] { F->ReportSettings1->SetUseCurrentRecord(true); });
  EXPECT_EQ(F->TopPanel->Color(), TColor(0xF0CAA6));

  // The form handles the maximize command itself and answers 0. The width has to be the work
  // area's exactly.
  EXPECT_EQ(F->Perform(WM_SYSCOMMAND, SC_MAXIMIZE), 0);
  EXPECT_EQ(F->WindowState(), wsMaximized);
  EXPECT_EQ(F->Width(), Screen->WorkAreaWidth());
}

TEST_F(DecoratedMainBaseForm, RunRefusesWithoutTicksOrWithAReversedPeriod) {
  TReportsForm* F = Open();
  RecordReports();
  const String Checks = "Проверьте параметры: ";
  // The checks come in a fixed order: ticked reports first, then ticked rows, then the period.
  // Each step below mends one fault to reach the next.
  Run();
  EXPECT_EQ(LastBox(), Checks + "Не выбран ни один отчет");
  EXPECT_EQ(F->MainPageControl->ActivePage(), F->TabSheet2) << "the report list is shown";
  F->RepItemBox->SetChecked(0, true);
  Run();
  EXPECT_EQ(LastBox(), Checks + "Не выделены записи для отчета");
  // The run turns on a filter to find ticked rows, so a refusal has to take it off again.
  EXPECT_EQ(F->Filter(), "(off)") << "the data set has its own filter back";

  HandleInput([F] { F->MainPageControl->SetActivePage(F->TabSheet1); });
  TickRows(1);
  HandleInput([F] {
    // Begin is one day after end. By now a report and a row are ticked, so only the period is left
    // to refuse.
    F->ScrollDateTime->SetBeginDate(EncodeDate(2024, 4, 2));
    F->ScrollDateTime->SetEndDate(EncodeDate(2024, 4, 1));
  });
  Run();
  EXPECT_EQ(LastBox(), "Отчеты: Неверный период: начало " +
                           DateTimeToStr(F->ScrollDateTime->BeginDate()) + " позже окончания " +
                           DateTimeToStr(F->ScrollDateTime->EndDate()));
  // None of the three refusals got as far as asking for a report.
  EXPECT_TRUE(Made.empty());
  EXPECT_TRUE(F->OkBtn->Enabled()) << "a refused run leaves the form closable";
}

TEST_F(DecoratedMainBaseForm, SaveModeWritesTheFilesAndSumsUpEveryOutcome) {
  TReportsForm* F = Open();
  // One outcome each: the first report is saved, the second fails and the third has no data. The
  // result box has a section for each of them.
  RecordReports({"Неотоваренные талоны"}, {"Реализация талонов"});
  const std::string Out = Path("out");
  HandleInput([&] {
    F->ReportSettings1->SetRepMode(rmSave);
    F->ReportSettings1->SetFldrSavingRep(Out);
    F->SelBtn->Click();
  });
  TickRows(2);
  // Counted before the run, which narrows the data set to the ticked rows while it works.
  const Integer Rows = F->OraQuery1->RecordCount();
  Run();
  // The file name is the report's title with the space turned into an underscore.
  const String Saved = Out + "/Талоны_клиентов.xls";
  EXPECT_TRUE(std::filesystem::exists(Saved)) << "the out folder is made too";
  EXPECT_FALSE(std::filesystem::exists(Out + "/Неотоваренные_талоны.xls")) << "no data, no file";
  const String Bar = "\r\n " + String(45, '.') + "  ";
  EXPECT_EQ(LastBox(), "Результаты формирования отчетов: " + Bar + "Сохраненные отчеты:\n" +
                           "Талоны клиентов\t <" + Saved + ">\n" + Bar + "Не сохранены:\n" +
                           "Реализация талонов\t <" + Out +
                           "/Реализация_талонов.xls: disk full>\n" + Bar +
                           "Нет данных для отчета:\nНеотоваренные талоны\t ");
  EXPECT_EQ(Made.size(), 3u) << "one report for all ticked rows; a failed save goes on";
  EXPECT_EQ(F->OraQuery1->RecordCount(), Rows) << "all rows shown again";

  // With new file names on, the next run keeps the first file.
  HandleInput([&] {
    // The existing file is not overwritten; the new one gets a 0 after its name.
    F->ReportSettings1->SetIsNewFileName(true);
    F->DisSelBtn->Click();
    F->RepItemBox->SetChecked(0, true);
  });
  Run(std::chrono::milliseconds(1100));
  EXPECT_TRUE(std::filesystem::exists(Out + "/Талоны_клиентов0.xls"));
}

TEST_F(DecoratedMainBaseForm, ShowModeShowsInSequenceAndRefusesRepeatedOrNestedRuns) {
  TReportsForm* F = Open();
  RecordReports();
  // A copy of the recording factory, taken before it is replaced, so the new one can call it
  // without calling itself.
  auto Inner = F->Factory;
  Integer Nested = 0;
  // A click that reaches the form while a slow report is being made, past
  // the repeat-run window.
  F->Factory = [&](TRepCaptionItem* Item) {
    // Only the first report clicks the run button again. If that nested run were let in, the
    // factory would be asked for more reports and Made would exceed the three expected.
    if (Nested++ == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(350));
      F->RepBtn->Click();
    }
    return Inner(Item);
  };
  HandleInput([F] { F->SelBtn->Click(); });
  TickRows(1);
  Run();
  // Three ticked reports go through ShowInSequence with their number and the total, counted from
  // 1.
  EXPECT_EQ(Log, (std::vector<String>{"show 1/3", "show 2/3", "show 3/3"}));
  EXPECT_EQ(Made.size(), 3u);
  EXPECT_EQ(LastBox(), "(none)") << "nothing to sum up";

  // With no wait the click falls inside the window after the last run and is dropped.
  Run(std::chrono::milliseconds(0));
  EXPECT_EQ(Made.size(), 3u) << "a click right after the run does nothing";
  HandleInput([F] {
    F->DisSelBtn->Click();
    F->RepItemBox->SetChecked(1, true);
  });
  Run(std::chrono::milliseconds(1100));
  EXPECT_EQ(Log.back(), "show Реализация талонов") << "one report is shown on its own";
}

TEST_F(DecoratedMainBaseForm, PerRecordRunsMakeOneReportPerTickedRecord) {
  TReportsForm* F = Open();
  RecordReports();
  TickRows(2);
  // Reading both names leaves the cursor on the second ticked row. That makes it the current row
  // the run has to return to, and the one used for the single report at the end.
  F->OraQuery1->First();
  const String Name1 = F->OraQuery1->FieldByName("NAME")->AsString();
  F->OraQuery1->Next();
  const String Name2 = F->OraQuery1->FieldByName("NAME")->AsString();
  HandleInput([this, F] {
    F->RepItemBox->SetChecked(0, true);
    // The list of modes is widened to include e-mail before that mode is chosen.
    F->ReportSettings1->SetModeList({rmPreview, rmSave, rmEmail});
    F->ReportSettings1->SetRepMode(rmEmail);
    F->ReportSettings1->SetFldrSendRep(Path("send"));
  });
  Run();
  // The record name is the client's name, and the reports are made in the order of the rows.
  EXPECT_EQ(Made, (std::vector<String>{"Талоны клиентов|" + Name1, "Талоны клиентов|" + Name2}));
  EXPECT_EQ(F->OraQuery1->FieldByName("NAME")->AsString(), Name2) << "the current row is kept";
  // Each record's report lies in its address's folder of the day, queued
  // for that address.
  TFilesForEMail* Queue = FilesForEMail();
  ASSERT_EQ(Queue->GetCount(), 2);
  const String Today = FormatDateTime("YYYY-MM-DD", Now());
  for (Integer I = 0; I < 2; ++I) {
    const String Address = Queue->GetAddress(I);
    EXPECT_EQ(Queue->GetFilesCommaText(I),
              Path("send") + "/" + Address + "/" + Today + "/Талоны_клиентов.xls");
  }
  // The queue belongs to no single form, so it is emptied here to keep these jobs out of what
  // follows.
  Queue->Clear();

  // On the current record alone, one report named after it.
  Made.clear();
  HandleInput([F] {
    F->ReportSettings1->SetRepMode(rmPreview);
    // Two rows are still ticked, but the current record takes their place, so just one report is
    // made, for the second client.
    F->ReportSettings1->SetUseCurrentRecord(true);
  });
  Run(std::chrono::milliseconds(1100));
  EXPECT_EQ(Made, (std::vector<String>{"Талоны клиентов|" + Name2}));
}

TEST_F(DecoratedMainBaseForm, FixedAddressGetsOneReportQueuedUnderTheRealAddress) {
  TReportsForm* F = Open();
  RecordReports();
  TickRows(2);
  HandleInput([this, F] {
    F->RepItemBox->SetChecked(0, true);
    F->ReportSettings1->SetModeList({rmPreview, rmSave, rmEmail});
    F->ReportSettings1->SetRepMode(rmEmail);
    F->ReportSettings1->SetFldrSendRep(Path("send"));
    // One address for all records means one report over all ticked rows: two are ticked, yet Made
    // has a single entry, and its record name is empty.
    F->ReportSettings1->SetUseCurrentAddress(true);
    F->ReportSettings1->EmailList()->Add("buh/x@firm.ru");
    F->ReportSettings1->SetEmailIndex(0);
  });
  Run();
  EXPECT_EQ(Made, (std::vector<String>{"Талоны клиентов|"}));
  TFilesForEMail* Queue = FilesForEMail();
  ASSERT_EQ(Queue->GetCount(), 1);
  EXPECT_EQ(Queue->GetAddress(0), "buh/x@firm.ru") << "only the folder name is made path-safe";
  EXPECT_EQ(Queue->GetFilesCommaText(0), Path("send") + "/buh_x@firm.ru/" +
                                             FormatDateTime("YYYY-MM-DD", Now()) +
                                             "/Талоны_клиентов.xls");
  Queue->Clear();
}

TEST_F(DecoratedMainBaseForm, EmailRecordsComeEmptyAndArePreparedAndReleasedOnce) {
  TReportsForm* F = Open();
  // The records do not exist until a sending is prepared.
  EXPECT_EQ(F->SMTPInfo(), nullptr);
  F->PrepareByEmail();
  ASSERT_NE(F->SMTPInfo(), nullptr);
  EXPECT_TRUE(F->SMTPInfo()->Host.IsEmpty() && F->SMTPInfo()->AgentName.IsEmpty());
  EXPECT_EQ(F->SMTPInfo()->Port, 0);
  EXPECT_FALSE(F->SMTPInfo()->NeedLogin || F->MessageComInfo()->Reserved);
  EXPECT_TRUE(F->MessageComInfo()->Charset.IsEmpty() && F->MessageToInfo()->Subject.IsEmpty());
  // The order of the rows matters: preparing a second time fails, the row without a step releases
  // the records, and releasing a second time fails too.
  const struct {
    void (TReportsForm::*Step)();
    const char* Assertion;
  } Repeats[] = {
      {&TReportsForm::PrepareByEmail,
       "TDecoratedMainBaseForm_1.PrepareByEmail: Reexecution PrepareByEmail!"},
      {nullptr, nullptr},
      {&TReportsForm::UnPrepareByEmail,
       "TDecoratedMainBaseForm_1.UnPrepareByEmail: Reexecution UnPrepareByEmail!"},
  };
  for (const auto& R : Repeats) {
    if (!R.Step) {
      F->UnPrepareByEmail();
      EXPECT_EQ(F->SMTPInfo(), nullptr);
      EXPECT_EQ(F->MessageToInfo(), nullptr);
      continue;
    }
    try {
      (F->*R.Step)();
      ADD_FAILURE() << R.Assertion;
    } catch (const EAssertionFailed& E) {
      EXPECT_EQ(E.Message().rfind(R.Assertion, 0), 0u) << E.Message();
    }
  }
}

// Jobs queued by another form, before any run: one message per address
// that the server takes, with the files still there; what was not delivered
// stays queued, with its reason in the box.
TEST_F(DecoratedMainBaseForm, SendingTheQueueKeepsOnlyWhatWasNotDelivered) {
  TTestSmtpOptions Refusing;
  // This recipient is turned down by the server itself, unlike the malformed addresses further
  // down, which never reach it.
  Refusing.Rejected = {"c@firm.ru"};
  TTestSmtpServer Server(Folder / "server", Refusing);
  WriteFile("Settings.ini", "[COM_SETTINGS]\nRepTempFldr=" + Path("temp") +
                                "\n[E-MAIL]\nSendRepFldr=" + Path("send") + "\n");
  TReportsForm* F = Open();
  // The port is read when the records are prepared, so it has to be set before the first sending.
  F->SmtpPort = Server.Port();
  TFilesForEMail& Queue = *FilesForEMail();
  // Two days' files of one name, and one deleted since it was queued.
  Queue.Add("a@firm.ru", QueuedFile("a/day1/r.xls", "first"));
  Queue.Add("a@firm.ru", QueuedFile("a/day2/r.xls", "second"));
  Queue.Add("a@firm.ru", Path("a/gone.xls"));
  Queue.Add("b@firm.ru", QueuedFile("b/r.xls"));
  Queue.Add("c@firm.ru", QueuedFile("c/r.xls"));
  // One entry holds two addresses and the other a line break that would add a header line of its
  // own. The form accepts neither as a recipient.
  for (const char* Refused : {"d@firm.ru, e@firm.ru", "f@firm.ru\r\nBcc: x@firm.ru"})
    Queue.Add(Refused, QueuedFile("d/r.xls"));
  Send(F);

  const auto Messages = Server.Messages();
  ASSERT_EQ(Messages.size(), 2u) << LastBox();
  EXPECT_EQ(Server.Read(Messages[0] / "rcpt.txt"), "a@firm.ru\n");
  // Both files are called r.xls, so the second is renamed inside the archive. The copies on disk
  // avoid the clash in another way, as r0.xls. The deleted file is left out without holding up the
  // rest.
  EXPECT_EQ(Server.Read(Messages[0] / "attachments/Reports.zip.entries.txt"), "r.xls\nr (2).xls\n");
  EXPECT_EQ(Server.Read(Messages[1] / "rcpt.txt"), "b@firm.ru\n");
  // The mail copies of one address lie in its dated folder, none over another.
  const String Copies = F->GetMailCopyFolder("a@firm.ru");
  EXPECT_EQ(Copies, Path("temp") + "/a@firm.ru/" + FormatDateTime("YYYY-MM-DD", Now()));
  EXPECT_EQ(TTestSmtpServer::Read(Copies + "/r.xls"), "first");
  EXPECT_EQ(TTestSmtpServer::Read(Copies + "/r0.xls"), "second");

  // The two delivered addresses are gone from the queue; the three refused ones stay exactly as
  // they were entered.
  EXPECT_EQ(QueuedAddresses(), "c@firm.ru|d@firm.ru, e@firm.ru|f@firm.ru\r\nBcc: x@firm.ru");
  const String Box = LastBox();
  EXPECT_EQ(Box.find("Очередь отправки: Отправлено адресатам: 2\r\n"
                     "Не отправлено, остается в очереди:\r\nАдресат: c@firm.ru, причина: "),
            0u)
      << Box;
  EXPECT_NE(Box.find("550"), String::npos) << "the server's answer";
  for (const char* Refused : {"Адресат: d@firm.ru, e@firm.ru, причина: адрес получателя должен",
                              "Адресат: f@firm.ru\r\nBcc: x@firm.ru, причина: адрес получателя"})
    EXPECT_NE(Box.find(Refused), String::npos) << Box;
  EXPECT_EQ(Host.Calls().back().Flags, UINT(MB_OK | MB_ICONWARNING));

  // A second send prepares the records afresh and keeps the refused jobs.
  Send(F);
  EXPECT_EQ(Server.Messages().size(), 2u);
  EXPECT_EQ(FilesForEMail()->GetCount(), 3);
  EXPECT_EQ(LastBox().find("Очередь отправки: Отправлено адресатам: 0"), 0u) << LastBox();
}

TEST_F(DecoratedMainBaseForm, AQueueWithNothingLeftToSendIsEmptiedWithoutSending) {
  TReportsForm* F = Open();
  // An address with an empty file name leaves nothing to attach. The queue is emptied and the user
  // is told so.
  FilesForEMail()->Add("a@firm.ru", "");
  Send(F);
  EXPECT_EQ(LastBox(), "Очередь отправки: Нет отчетов для отправки");
  EXPECT_EQ(FilesForEMail()->GetCount(), 0);
}

TEST_F(DecoratedMainBaseForm, MailCopyNamesStayUniqueInTheirFolder) {
  TReportsForm* F = Open();
  TStringList Names;
  // A name is checked against those already given out, including generated ones. The second r.xls
  // becomes r0.xls, so the r0.xls that follows has to become r00.xls. Case counts: R.xls is a
  // different name from r.xls and stays.
  for (const char* Name : {"/d1/r.xls", "/d2/r.xls", "/d3/r0.xls", "/d4/s.xls", "/d5/R.xls"})
    Names.Add(Name);
  EXPECT_EQ(F->MakeQuotedTargetList(&Names, "/t"),
            "\"/t/r.xls\",\"/t/r0.xls\",\"/t/r00.xls\",\"/t/s.xls\",\"/t/R.xls\"");
}

TEST_F(DecoratedMainBaseForm, QueueCommandsShowForgetOrDeleteTheJobsAfterAsking) {
  TReportsForm* F = Open();
  TFilesForEMail& Queue = *FilesForEMail();
  // One name contains a space, to show that such a path survives being queued, listed and deleted.
  const String A1 = QueuedFile("a1.xls"), A2 = QueuedFile("a 2.xls"), B = QueuedFile("b.xls");
  auto Fill = [&] {
    Queue.Add("b@firm.ru", B);
    Queue.Add("a@firm.ru", A1);
    Queue.Add("a@firm.ru", A2);
  };
  Fill();
  HandleInput([F] { F->pmenuEMailItemViewList->Click(); });
  // The list is sorted and not in the order of queuing: address b was added first but comes
  // second, and "a 2.xls" precedes "a1.xls" because a space sorts before a digit.
  EXPECT_EQ(LastBox(), "Подготовлено к отправке: \r\nАдресат: a@firm.ru\n" + A2 + "\n" + A1 +
                           "\n\r\nАдресат: b@firm.ru\n" + B);

  const struct {
    TMenuItem* Item;
    Integer Answer;
    // Counts addresses, not files: three files for two addresses give 2.
    Integer Queued;
    bool FilesKept;
    const char* Question;
  } Commands[] = {
      {F->pmenuEMailItemCancelSend, IDNO, 2, true,
       "Подтверждение: Очистить очередь отправки? Подготовленные отчеты останутся на диске."},
      {F->pmenuEMailItemCancelSend, IDYES, 0, true, nullptr},
      {F->pmenuEMailItemDelReports, IDNO, 2, true,
       "Подтверждение: Удалить отчеты, подготовленные для отправки?"},
      {F->pmenuEMailItemDelReports, IDYES, 0, false, nullptr},
  };
  for (const auto& C : Commands) {
    // A refusal leaves the queue as it was, so it is filled again only after a command that
    // emptied it. Fill does not create the files anew, which is why the command that deletes them
    // comes last in the table.
    if (Queue.GetCount() == 0) Fill();
    Host.Answer(C.Answer);
    HandleInput([&] { C.Item->Click(); });
    if (C.Question) {
      EXPECT_EQ(LastBox(), C.Question);
    }
    EXPECT_EQ(Queue.GetCount(), C.Queued) << C.Item->Name() << " " << C.Answer;
    for (const String& File : {A1, A2, B})
      EXPECT_EQ(std::filesystem::exists(File.c_str()), C.FilesKept) << File;
  }
}

TEST_F(DecoratedMainBaseForm, TheSendFolderItemSendsTheFolderThroughTheLibrarysDialog) {
  TTestSmtpServer Server(Folder / "server");
  WriteFile("Settings.ini", "[E-MAIL]\nSendRepFldr=" + Path("send") + "\nToPack=1\n");
  TReportsForm* F = Open();
  F->SmtpPort = Server.Port();
  QueuedFile("send/a@firm.ru/2024-03-05/r.xls");
  TPopupMenu* SendMenu = F->ReportSettings1->Mn_SendRepFolder();
  TMenuItem* SendItem = SendMenu->Items().Items(SendMenu->Items().Count() - 1);
  // Both answers are stored before the click, since the dialog runs from start to end inside it.
  Host.AnswerText("b@firm.ru");
  Host.Answer(IDYES);
  HandleInput([&] { SendItem->Click(); });
  const auto Messages = Server.Messages();
  ASSERT_EQ(Messages.size(), 1u) << LastBox();
  EXPECT_EQ(Server.Read(Messages[0] / "rcpt.txt"), "b@firm.ru\n");
  EXPECT_EQ(Server.Read(Messages[0] / "subject.txt"), "Отчеты") << "the form's records";
  EXPECT_EQ(F->SMTPInfo(), nullptr) << "released after the dialog";
}

// Per record, two records of one address on one day: each report has a
// file of its own, queued and listed, and the next run writes the same two.
TEST_F(DecoratedMainBaseForm, PerRecordFilesOfOneAddressAndDayDoNotOverwriteEachOther) {
  TReportsForm* F = Open();
  RecordReports();
  TickRows(2);
  F->SharedAddress = "buh@firm.ru";
  HandleInput([this, F] {
    F->RepItemBox->SetChecked(0, true);
    F->ReportSettings1->SetModeList({rmPreview, rmSave, rmEmail});
    F->ReportSettings1->SetRepMode(rmEmail);
    F->ReportSettings1->SetFldrSendRep(Path("send"));
    // Even with new file names off, the second report of a run must not replace the first, so it
    // gets its own name with a 0.
    F->ReportSettings1->SetIsNewFileName(false);
  });
  const String Day = Path("send") + "/buh@firm.ru/" + FormatDateTime("YYYY-MM-DD", Now());
  // The second pass writes over the two files of the first: names are kept apart within a run but
  // used again by the next.
  for (Integer Runs = 0; Runs < 2; ++Runs) {
    Made.clear();
    Run(std::chrono::milliseconds(Runs ? 1100 : 350));
    ASSERT_EQ(Made.size(), 2u);
    const String First = Day + "/Талоны_клиентов.xls", Second = Day + "/Талоны_клиентов0.xls";
    // A report's file holds its title and record.
    for (Integer I = 0; I < 2; ++I)
      EXPECT_EQ(TTestSmtpServer::Read((I ? Second : First).c_str()),
                StringReplace(Made[I], "|", "", 0));
    // One address with two files. After the second run it is still the same pair, so a path
    // already queued is not listed twice.
    ASSERT_EQ(FilesForEMail()->GetCount(), 1);
    EXPECT_EQ(FilesForEMail()->GetFilesCommaText(0), First + "," + Second);
    EXPECT_NE(LastBox().find(First + ">"), String::npos) << LastBox();
    EXPECT_NE(LastBox().find(Second + ">"), String::npos);
    // Counts the entries in the day's folder, which would show any extra file left by the second
    // run.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Day.c_str()), {}), 2);
  }
  FilesForEMail()->Clear();
}

}  // namespace
