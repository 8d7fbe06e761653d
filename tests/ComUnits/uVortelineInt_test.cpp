#include "uVortelineInt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "ConsoleFolder.h"
#include "DemoSession.h"
#include "db/ClientDataSet.h"
#include "oda/OraQuery.h"
#include "rtl/Classes.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "uTDBGridInterface_IMPL.h"
#include "vcl/UIHost.h"

namespace {

// A console folder of the test's own, with or without the dialog library.
class VortelineTest : public HostedFolderTest {
protected:
  // Unloads the library while the folder it came from is still there, and makes the next test look
  // for its own file.
  void TearDown() override {
    FinalizeVortelineInt();
    HostedFolderTest::TearDown();
  }

  // The dialog library of the build, or another one.
  void PutLibrary(const std::filesystem::path& Library =
                      std::filesystem::path(KELVARIN_CONSOLE_DIR) /
                      "Vorteline.dll") {
    std::filesystem::remove(Folder / "Vorteline.dll");
    std::filesystem::create_symlink(Library, Folder / "Vorteline.dll");
  }

  // The shortest way through the library: one wrapper, one recorded call whose text is the two
  // names joined by a line break. Several tests use it to find out whether the library can be
  // loaded and called.
  void ShowList() {
    TStringList List;
    List.Add("a.xls");
    List.Add("b.xls");
    ShowFileList1(&List, "Reports");
  }
};

// Goes through the states of the file in turn: absent, unreadable as a library, good, then
// unloaded and absent again. Each failure must leave nothing remembered, or the good file put
// there later would never be tried.
TEST_F(VortelineTest, LoadsAtFirstUseFromTheConsoleFolderAndRetriesAfterAFailure) {
  const String NotFound = "uVortelineInt.LoadLib: \"" + Path("Vorteline.dll") +
                          "\" library is not found";
  try {
    ShowList();
    FAIL() << "no library";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), NotFound);
  }

  // A file that exists but cannot be loaded gives a system error, which differs from the message
  // for a missing file above.
  WriteFile("Vorteline.dll", "not a library");
  EXPECT_THROW(ShowList(), EOSError);

  PutLibrary();
  ShowList();
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Caption, "Reports");
  EXPECT_EQ(Host.Calls()[0].Text, "a.xls\nb.xls");

  // Unloading forgets the library, so the next use looks for the file again.
  FinalizeVortelineInt();
  // Removed only after the unloading. While the library was loaded, a call would still have
  // succeeded without the file.
  std::filesystem::remove(Folder / "Vorteline.dll");
  EXPECT_THROW(ShowList(), Exception);
}

// Uses a library that loads but lacks the procedures called here. The wrappers must look up the
// procedure before touching their arguments, which is why null grids and data sets can be passed.
TEST_F(VortelineTest, AProcedureTheLibraryLacksFailsAnAssertionAndIsNotCalled) {
  PutLibrary(VORTELINE_FILE_LIST_ONLY);
  TSMTPConnectInfo SMTP{};
  SMTP.Host = "127.0.0.1";
  SMTP.NeedLogin = true;
  SMTP.UserName = "reports";
  SMTP.Password = "pa55-w0rd";
  TEMailMessageComInfo Common{};
  TEMailMessageToInfo Recipient{};
  TStringList Jobs, Copies;
  Integer Index = 0, State = 0;
  struct Case {
    const char* Name;
    std::function<void()> Call;
  } Cases[] = {
      {"_SortDBGridB", [] { _SortDBGridB(nullptr, "Clients"); }},
      {"_FindByDBGridExB", [&] { _FindByDBGridExB(nullptr, "Clients", Index); }},
      {"_FilterByDBGridD", [&] { _FilterByDBGridD(State, nullptr, "Clients"); }},
      {"GridReport", [] { GridReport(nullptr, nullptr, "Clients", "", "Title"); }},
      {"RunSelectGrid", [] { RunSelectGrid(nullptr, 0, "RCHECK", true); }},
      {"RunMySelect", [] { RunMySelect(nullptr, 3, nullptr, nullptr, "RCHECK", true); }},
      {"_DlgSendingFilesByEMail_A",
       [&] { _DlgSendingFilesByEMail_A("/mail", 0, &SMTP, &Common, &Recipient, true, false); }},
      {"_RunMailSenderEx",
       [&] { _RunMailSenderEx(&Jobs, &SMTP, &Common, &Recipient, "/mail/Reports.zip", &Copies); }},
  };
  for (const Case& C : Cases) {
    try {
      // Returning normally counts as a failure. ADD_FAILURE does not leave the test, so the
      // remaining wrappers are still tried.
      C.Call();
      ADD_FAILURE() << C.Name << " was called";
    } catch (const EAssertionFailed& E) {
      EXPECT_EQ(E.Text(), String("uVortelineInt: \"") + C.Name +
                              "\" procedure not found in Vorteline.dll");
      // The mail wrappers receive the login data, and the text of an assertion may end up in a log
      // or on the screen, so the password must not appear in it.
      EXPECT_EQ(String(E.what()).find("pa55-w0rd"), String::npos) << C.Name;
    }
  }
  EXPECT_TRUE(Host.Calls().empty());
  // A failed lookup must not unload the library or mark it as bad: the procedure it does have
  // works afterwards.
  ShowList();
  EXPECT_EQ(Host.Calls().size(), 1u) << "the other procedures still serve";
}

// Step sets the text and moves on by one, SetText changes the text alone, and Reset starts again
// at 0 with a new maximum. The position thus runs 0, 1, 1 of 3 and then 0, 0, 1 of 2.
TEST_F(VortelineTest, ProgressWindowShowsThroughTheHostAndReportsACancel) {
  PutLibrary();
  IPtr<IProgress_001> Progress;
  GetIProgressEx(Progress, "Loading", "Clients", 3, 5);
  ASSERT_TRUE(Progress);
  EXPECT_TRUE(Progress->Step("Client 1"));
  Progress->SetText("Groups");
  EXPECT_TRUE(Progress->Reset("Group 1", 2));
  // The cancel is noticed while SetText shows its text, but SetText returns nothing. It has to be
  // kept until the next Step, which still shows its own text and position and then answers false.
  Host.CancelProgress();
  Progress->SetText("Group 2");
  EXPECT_FALSE(Progress->Step("Group 2")) << "a cancel at a text change counts at the next step";
  // Letting go of the only reference closes the window, and this gives the last recorded call.
  Progress = nullptr;

  struct Expected {
    TRecordingUIHost::TCallKind Kind;
    const char* Text;
    Integer Position, Max;
  } Calls[] = {
      {TRecordingUIHost::ckProgress, "Clients", 0, 3},
      {TRecordingUIHost::ckProgress, "Client 1", 1, 3},
      {TRecordingUIHost::ckProgress, "Groups", 1, 3},
      {TRecordingUIHost::ckProgress, "Group 1", 0, 2},
      {TRecordingUIHost::ckProgress, "Group 2", 0, 2},
      {TRecordingUIHost::ckProgress, "Group 2", 1, 2},
      {TRecordingUIHost::ckCloseProgress, "", 0, 0},
  };
  // An ASSERT, because the loop below indexes the recorded calls by the length of the expected
  // list.
  ASSERT_EQ(Host.Calls().size(), std::size(Calls));
  for (size_t I = 0; I < std::size(Calls); ++I) {
    const TRecordingUIHost::TCall& Call = Host.Calls()[I];
    EXPECT_EQ(Call.Kind, Calls[I].Kind) << I;
    EXPECT_EQ(Call.Caption, "Loading") << I;
    EXPECT_EQ(Call.Text, Calls[I].Text) << I;
    EXPECT_EQ(Call.Position, Calls[I].Position) << I;
    EXPECT_EQ(Call.Max, Calls[I].Max) << I;
  }
}

// The grid dialogs of the library, answered by the recording host, over a
// grid of four clients with the columns NAME, TOWN, AMOUNT and RCHECK.
class GridDialogs : public VortelineTest {
protected:
  // The base comes first, since PutLibrary needs the folder. The rows give the marks "+-+-", and
  // Bob is made current so that the tests can tell a restored row from one left at the start or
  // the end.
  void SetUp() override {
    VortelineTest::SetUp();
    PutLibrary();
    Clients.FieldDefs().Add("NAME", ftString, 20);
    Clients.FieldDefs().Add("TOWN", ftString, 20);
    Clients.FieldDefs().Add("AMOUNT", ftInteger);
    Clients.FieldDefs().Add("RCHECK", ftString, 1);
    Clients.CreateDataSet();
    const struct {
      const char* Name;
      const char* Town;
      Integer Amount;
      const char* Check;
    } Rows[] = {{"Ann", "Omsk", 10, "+"}, {"Bob", "Moscow", 20, "-"}, {"Cid", "Tomsk", 30, "+"},
                {"Dan", "Moscow", 40, "-"}};
    for (const auto& Row : Rows) {
      Clients.Append();
      Clients.FieldByName("NAME")->SetAsString(Row.Name);
      Clients.FieldByName("TOWN")->SetAsString(Row.Town);
      Clients.FieldByName("AMOUNT")->SetAsInteger(Row.Amount);
      Clients.FieldByName("RCHECK")->SetAsString(Row.Check);
      Clients.Post();
    }
    // A hidden field is left out of the dialogs, so the marks are never offered as a choice. It
    // also has no grid column and can be reached only by name.
    Clients.FieldByName("RCHECK")->SetVisible(false);
    Source.SetDataSet(&Clients);
    Grid.SetDataSource(&Source);
    for (const char* Name : {"NAME", "TOWN", "AMOUNT"}) Grid.Columns()->Add()->SetFieldName(Name);
    // The caption differs from the field name on purpose: the filter offers "Town", the column's
    // title, while the find dialog offers "TOWN", the field's name.
    Grid.Columns()->Items(1)->Title()->SetCaption("Town");
    Adapter = std::make_unique<TDBGridIntObj>(&Grid);
    Adapter->SetCheckFldName("RCHECK");
    Clients.First();
    Clients.Next();  // Bob
  }
  // The adapter is destroyed before the base unloads the library.
  void TearDown() override {
    Adapter.reset();
    VortelineTest::TearDown();
  }

  String Current() { return Clients.FieldByName("NAME")->AsString(); }
  // Gives one character per row, as in "+-+-", and returns to the row that was current, so it can
  // be called between steps that check the current row. It sees only the rows that pass a filter
  // in force.
  String Checks() {
    String Result;
    TBookmark Here = Clients.GetBookmark();
    for (Clients.First(); !Clients.Eof(); Clients.Next())
      Result += Clients.FieldByName("RCHECK")->AsString();
    Clients.GotoBookmark(Here);
    return Result;
  }
  const TRecordingUIHost::TCall& LastCall() const { return Host.Calls().back(); }

  TClientDataSet Clients{nullptr};
  TDataSource Source{nullptr};
  TDBGrid Grid{nullptr};
  std::unique_ptr<TDBGridIntObj> Adapter;
};

// Text is matched from its start without regard to case, so "mos" finds Moscow and with it Bob. A
// failed search shows a message box and keeps the row. The index follows the chosen field even
// when nothing is found or the text is cancelled; only a cancelled choice leaves it as proposed.
TEST_F(GridDialogs, FindMovesToTheFirstMatchOfTheChosenFieldAndNamesThatField) {
  const struct {
    const char* What;
    Integer Proposed;
    Integer Choice;                    // -2: nobody chooses
    std::optional<String> Text;        // nullopt: the text dialog is cancelled
    Integer FieldIndex;                // afterwards
    const char* Current;
    bool NotFound;
  } Cases[] = {
      {"text field, case and start of the text", 0, 1, "mos", 1, "Bob", false},
      {"number field", 0, 2, "30", 2, "Cid", false},
      {"proposed field taken", 2, -2, "40", 2, "Dan", false},
      {"no such value", 0, 0, "Eve", 0, "Bob", true},
      {"text no number", 0, 2, "many", 2, "Bob", true},
      {"choice cancelled", 1, -1, "Ann", 1, "Bob", false},
      {"text cancelled", 0, 1, std::nullopt, 1, "Bob", false},
  };
  for (const auto& C : Cases) {
    Host.Clear();
    Clients.First();
    Clients.Next();
    // With nothing queued the host takes the proposed entry, which tests that FieldIndex is handed
    // to the dialog as its default.
    if (C.Choice != -2) Host.Answer(C.Choice);
    Host.AnswerText(C.Text);
    Integer FieldIndex = C.Proposed;
    _FindByDBGridExB(&Clients, "Clients", FieldIndex);
    EXPECT_EQ(FieldIndex, C.FieldIndex) << C.What;
    EXPECT_EQ(Current(), C.Current) << C.What;
    ASSERT_FALSE(Host.Calls().empty()) << C.What;
    const auto& Choice = Host.Calls()[0];
    EXPECT_EQ(Choice.Kind, TRecordingUIHost::ckChoose);
    EXPECT_EQ(Choice.Caption, "Clients");
    EXPECT_EQ(Choice.Items, (std::vector<String>{"NAME", "TOWN", "AMOUNT"}))
        << "the hidden check field is no choice";
    // The message box has to come exactly in the cases without a match. After a cancel the last
    // call is the dialog that was cancelled.
    EXPECT_EQ(LastCall().Kind == TRecordingUIHost::ckMessageBox, C.NotFound) << C.What;
  }
}

// The filter looks for the text anywhere in the value and ignores case: "OSC" lies inside Moscow,
// so Bob and Dan remain, while Omsk and Tomsk drop out. State goes from 0 to 1 when the filter is
// set.
TEST_F(GridDialogs, FilterKeepsTheRowsHoldingAColumnsValueUntilTakenOff) {
  Integer State = 0;
  Host.Answer(1);
  Host.AnswerText("OSC");
  _FilterByDBGridD(State, Adapter.get(), "Clients");
  EXPECT_EQ(State, 1);
  EXPECT_EQ(Clients.RecordCount(), 2);
  EXPECT_EQ(Host.Calls()[0].Items, (std::vector<String>{"NAME", "Town", "AMOUNT"}));
  EXPECT_EQ(Host.Calls()[1].Text, "Значение поля \"Town\"");

  // A value the field cannot hold leaves the filter in force as it was.
  Host.Clear();
  // AMOUNT is a number field, so "many" cannot be turned into a value for it. The error must come
  // before the present filter is touched: still 2 rows and State 1.
  Host.Answer(2);
  Host.AnswerText("many");
  _FilterByDBGridD(State, Adapter.get(), "Clients");
  EXPECT_EQ(State, 1);
  EXPECT_EQ(Clients.RecordCount(), 2);
  EXPECT_EQ(LastCall().Flags & MB_ICONMASK, UINT(MB_ICONERROR));

  // The filter in force can be taken off; a cancel changes nothing.
  Host.Clear();
  Host.Answer(-1);
  _FilterByDBGridD(State, Adapter.get(), "Clients");
  EXPECT_EQ(State, 1);
  EXPECT_EQ(Host.Calls()[0].Items.back(), "Снять фильтр");
  // The entry for removing the filter follows the three columns and therefore has index 3.
  // Choosing it restores the 4 rows and sets State back to 0.
  Host.Answer(3);
  _FilterByDBGridD(State, Adapter.get(), "Clients");
  EXPECT_EQ(State, 0);
  EXPECT_FALSE(Clients.Filtered());
  EXPECT_EQ(Clients.RecordCount(), 4);

  // A filter of unknown origin is offered for taking off; none is not.
  Host.Clear();
  // No filter is on the data set now, so State 2 alone must not add the fourth entry. The cancel
  // hands State back as it came in.
  State = 2;
  Host.Answer(-1);
  _FilterByDBGridD(State, Adapter.get(), "Clients");
  EXPECT_EQ(Host.Calls()[0].Items.size(), 3u);
  EXPECT_EQ(State, 2);
}

// 0x0E sets bits 1, 2 and 3, so NAME has the three rights; 0x08 leaves TOWN the report alone; 0x06
// gives AMOUNT sorting and finding. Find and filter thus offer NAME and AMOUNT, and the report
// prints NAME and TOWN.
TEST_F(GridDialogs, TheRightsCodedInAFieldsTagLimitWhatEachDialogOffers) {
  // Rights: 1 sort, 2 find and filter, 3 report; bit N of the set is right N.
  Clients.FieldByName("NAME")->SetTag(EncodeFieldRights(0x0E));
  Clients.FieldByName("TOWN")->SetTag(EncodeFieldRights(0x08));
  Clients.FieldByName("AMOUNT")->SetTag(EncodeFieldRights(0x06));
  Integer FieldIndex = 0, State = 0;
  // Only the offered entries matter here, so both dialogs are cancelled. That also leaves the data
  // unfiltered for the report that follows.
  Host.Answer(-1);
  _FindByDBGridExB(&Clients, "Clients", FieldIndex);
  Host.Answer(-1);
  _FilterByDBGridD(State, Adapter.get(), "Clients");
  GridReport(&Clients, nullptr, "Clients", "", "");
  ASSERT_EQ(Host.Calls().size(), 3u);
  EXPECT_EQ(Host.Calls()[0].Items, (std::vector<String>{"NAME", "AMOUNT"}));
  EXPECT_EQ(Host.Calls()[1].Items, (std::vector<String>{"NAME", "AMOUNT"}));
  // rfind with position 0 tests for a prefix: the report has to begin with these lines, and the
  // rows after Bob are not compared. With an empty title the heading is "Clients".
  EXPECT_EQ(Host.Calls()[2].Text.rfind("Clients\nNAME | TOWN\nAnn | Omsk\nBob | Moscow\n", 0), 0u)
      << Host.Calls()[2].Text;
}

TEST_F(GridDialogs, MarkingThroughTheGridSetsEveryRowAndKeepsTheCurrentOne) {
  // The data set has no field of this name. The marks still change in RCHECK, so the operation
  // works with that name for its duration and has to put the grid's own one back.
  Adapter->SetCheckFldName("OTHER");
  const struct {
    void (IDBGrid::*Operation)();
    const char* Checks;
  } Steps[] = {
      {&IDBGrid::CheckInvert, "-+-+"}, {&IDBGrid::CheckAll, "++++"}, {&IDBGrid::CheckNone, "----"}};
  // The steps build on each other: "+-+-" inverted is "-+-+", then every row is set, then every
  // row is cleared.
  for (const auto& Step : Steps) {
    (Adapter.get()->*Step.Operation)();
    EXPECT_EQ(Checks(), Step.Checks);
    EXPECT_EQ(Current(), "Bob");
    EXPECT_EQ(Adapter->GetCheckFldName(), "OTHER") << "the grid's own check field name comes back";
  }
  // The unused code changes nothing.
  RunSelectGrid(Adapter.get(), 2, "RCHECK", true);
  EXPECT_EQ(Checks(), "----");
  // Marking walks all rows, also those a filter on the marks hides on the way.
  Clients.SetFilter("RCHECK = '-'");
  Clients.SetFiltered(true);
  Adapter->CheckAll();
  // Taken off before the check, because Checks() walks the filtered view and would find no row
  // with "-" left.
  Clients.SetFiltered(false);
  EXPECT_EQ(Checks(), "++++");
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(GridDialogs, MarkingThroughTheFormsHandlersRunsTheirsBeforeAndThenRun) {
  struct TRecorder {
    String Log;
    void Before(TDataSet* DataSet, Byte Mode) {
      Log += "before " + DataSet->Name() + " " + IntToStr(Mode) + ";";
    }
    // Moves to the last row on purpose, as a handler that walks the data set would. The library
    // has to bring Bob back afterwards.
    void Run(TDataSet* DataSet, Byte Mode) {
      Log += "run " + IntToStr(Mode) + ";";
      DataSet->Last();
    }
  } Recorder;
  Clients.SetName("Clients");
  Adapter->SetDataSet(&Clients);
  Adapter->CheckInvertEx(MakeEvent<&TRecorder::Run>(&Recorder),
                         MakeEvent<&TRecorder::Before>(&Recorder));
  EXPECT_EQ(Recorder.Log, "before Clients 3;run 3;");
  EXPECT_EQ(Current(), "Bob") << "back on the row that was current";
  // The handler to run beforehand may be absent: with null only "run 0" is added to the log.
  Adapter->CheckAllEx(MakeEvent<&TRecorder::Run>(&Recorder), nullptr);
  EXPECT_EQ(Recorder.Log, "before Clients 3;run 3;run 0;");
  EXPECT_EQ(Checks(), "+-+-") << "the library marks nothing itself";
}

// Ann has two orders and Cid one, so their rows are followed by an indented heading and the detail
// rows. Bob and Dan have none, and for them the heading is left out too.
TEST_F(GridDialogs, TheReportListsTheRowsAndUnderEachItsDetailRows) {
  TClientDataSet Orders(nullptr);
  Orders.FieldDefs().Add("CLIENT", ftString, 20);
  Orders.FieldDefs().Add("ITEM", ftString, 20);
  Orders.CreateDataSet();
  for (auto [Client, Item] : {std::pair{"Ann", "tea"}, {"Ann", "cake"}, {"Cid", "jam"}}) {
    Orders.Append();
    Orders.FieldByName("CLIENT")->SetAsString(Client);
    Orders.FieldByName("ITEM")->SetAsString(Item);
    Orders.Post();
  }
  // These links make the orders follow the current client, matching CLIENT to NAME. The report
  // then needs only to walk the clients to find the right orders under each.
  Orders.SetDetailFields("CLIENT");
  Orders.SetMasterFields("NAME");
  Orders.SetMasterSource(&Source);
  Clients.FieldByName("AMOUNT")->SetVisible(false);

  GridReport(&Clients, &Orders, "Clients", "Orders", "");
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Caption, "Clients");
  EXPECT_EQ(
      Host.Calls()[0].Text,
      "Clients\nNAME | TOWN\nAnn | Omsk\n    Orders: CLIENT | ITEM\n    Ann | tea\n    Ann | cake\n"
      "Bob | Moscow\nCid | Tomsk\n    Orders: CLIENT | ITEM\n    Cid | jam\nDan | Moscow");
  EXPECT_EQ(Current(), "Bob");

  GridReport(&Clients, nullptr, "Clients", "", "Debtors");
  // A title of its own replaces the data set's caption both in the window and in the first line.
  // The 19 characters compared are "Debtors", a line break and the 11 of "NAME | TOWN".
  EXPECT_EQ(LastCall().Caption, "Debtors");
  EXPECT_EQ(LastCall().Text.substr(0, 19), "Debtors\nNAME | TOWN");
}

// With the macros ORDER and FIELD in the query, only their values change; without them the ORDER
// BY part of the text itself is rewritten. In both cases the query has to be open again
// afterwards, and its first row is compared with the MAX or MIN the database gives.
TEST_F(GridDialogs, SortOrdersTheQueryThroughItsSortMacrosOrItsText) {
  // Declared before the queries, so it is destroyed after them and their session outlives them.
  TDemoSession Db;
  auto Query = [&](const char* Sql) {
    auto Made = std::make_unique<TOraQuery>(nullptr);
    Made->SetSession(&Db.Session);
    Made->SQL().SetText(Sql);
    Made->Open();
    return Made;
  };
  auto WithMacros = Query("SELECT ID, NAME FROM KMR.v_kmrclient\r\n&ORDER &FIELD");
  // The dialog asks twice, first for the field and then for the direction, where 0 is ascending
  // and 1 descending. The answers are queued in that order.
  Host.Answer(1);  // NAME
  Host.Answer(1);  // descending
  _SortDBGridB(WithMacros.get(), "Clients");
  EXPECT_EQ(WithMacros->MacroByName("FIELD")->Value(), "NAME DESC");
  EXPECT_EQ(WithMacros->MacroByName("ORDER")->Value(), "ORDER BY");
  ASSERT_TRUE(WithMacros->Active());
  EXPECT_EQ(WithMacros->FieldByName("NAME")->AsString(),
            Db.Scalar("SELECT MAX(NAME) FROM KMR.v_kmrclient"));
  EXPECT_EQ(Host.Calls()[1].Items, (std::vector<String>{"По возрастанию", "По убыванию"}));

  auto Plain = Query("SELECT ID, NAME FROM KMR.v_kmrclient ORDER BY NAME");
  // Only the field is queued, so the direction falls to the proposed entry, ascending, and no word
  // for it is added to the text. The old ORDER BY NAME is replaced, not extended.
  Host.Answer(0);  // ID, ascending by default
  _SortDBGridB(Plain.get(), "Clients");
  EXPECT_EQ(Plain->SQL().Text(), "SELECT ID, NAME FROM KMR.v_kmrclient ORDER BY ID\r\n");
  EXPECT_EQ(Plain->FieldByName("ID")->AsString(), Db.Scalar("SELECT MIN(ID) FROM KMR.v_kmrclient"));

  // Cancelling the choice of field must leave the text exactly as the previous sort made it.
  Host.Answer(-1);
  _SortDBGridB(Plain.get(), "Clients");
  EXPECT_EQ(Plain->SQL().Text(), "SELECT ID, NAME FROM KMR.v_kmrclient ORDER BY ID\r\n");
}

// Right 0 overrides the others: 0x0F gives 0 just as 0x01 does, and so does an empty set. The
// other cases fit 0xF8 plus half the set, for example 0x06 gives 0xF8 + 3 = 0xFB and 0x0E gives
// 0xF8 + 7 = 0xFF.
TEST(EncodeFieldRights, GivesZeroWithRightZeroOrNoneElseTheCombinedCodes) {
  struct Case {
    Byte Rights;  // bit N: right N
    Word Code;
  } Cases[] = {
      {0x00, 0},    {0x01, 0},    {0x0F, 0},    {0x02, 0xF9}, {0x04, 0xFA}, {0x08, 0xFC},
      {0x06, 0xFB}, {0x0A, 0xFD}, {0x0C, 0xFE}, {0x0E, 0xFF},
  };
  for (const Case& C : Cases) EXPECT_EQ(EncodeFieldRights(C.Rights), C.Code) << int(C.Rights);
}

// The library reads the records by offset: pointer-sized texts, a flag
// followed by padding up to the next text.
TEST(EMailRecords, KeepTheirFieldOrderWithPointerSizedTexts) {
  constexpr size_t P = sizeof(void*);
  // Rounds the end of the flag up to the next multiple of the pointer size. With 8-byte pointers
  // the flag lies at 12 and ends at 13, so UserName starts at 16; with 4-byte pointers it ends at
  // 9 and UserName starts at 12.
  constexpr size_t AfterFlag = (P + 4 + 1 + P - 1) / P * P;
  struct Case {
    const char* Field;
    size_t Offset, Expected;
  } Cases[] = {
      {"Host", offsetof(TSMTPConnectInfo, Host), 0},
      {"Port", offsetof(TSMTPConnectInfo, Port), P},
      {"NeedLogin", offsetof(TSMTPConnectInfo, NeedLogin), P + 4},
      {"UserName", offsetof(TSMTPConnectInfo, UserName), AfterFlag},
      {"Password", offsetof(TSMTPConnectInfo, Password), AfterFlag + P},
      {"AgentName", offsetof(TSMTPConnectInfo, AgentName), AfterFlag + 2 * P},
      {"sizeof TSMTPConnectInfo", sizeof(TSMTPConnectInfo), AfterFlag + 3 * P},
      {"Charset", offsetof(TEMailMessageComInfo, Charset), 0},
      {"FromAddress", offsetof(TEMailMessageComInfo, FromAddress), P},
      {"FromName", offsetof(TEMailMessageComInfo, FromName), 2 * P},
      {"Organization", offsetof(TEMailMessageComInfo, Organization), 3 * P},
      {"Reserved", offsetof(TEMailMessageComInfo, Reserved), 4 * P},
      {"sizeof TEMailMessageComInfo", sizeof(TEMailMessageComInfo), 5 * P},
      {"ToAddress", offsetof(TEMailMessageToInfo, ToAddress), 0},
      {"CopyAddress", offsetof(TEMailMessageToInfo, CopyAddress), P},
      {"Reserved", offsetof(TEMailMessageToInfo, Reserved), 2 * P},
      {"Subject", offsetof(TEMailMessageToInfo, Subject), 3 * P},
      {"Body", offsetof(TEMailMessageToInfo, Body), 4 * P},
      {"sizeof TEMailMessageToInfo", sizeof(TEMailMessageToInfo), 5 * P},
  };
  // The sizes are compared along with the offsets, so a field added at the end of a record is
  // noticed as well as one moved or inserted.
  for (const Case& C : Cases) EXPECT_EQ(C.Offset, C.Expected) << C.Field;

  // Empty braces have to give empty texts, port 0 and no login, because callers start from such a
  // record and fill in only the fields they need.
  TSMTPConnectInfo Zeroed{};
  EXPECT_TRUE(Zeroed.Host.IsEmpty() && Zeroed.Password.IsEmpty());
  EXPECT_EQ(Zeroed.Port, 0);
  EXPECT_FALSE(Zeroed.NeedLogin);
}

}  // namespace
