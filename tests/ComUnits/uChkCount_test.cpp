/*
 * Checks the list that keeps a label in step with the record count of its active data set. The
 * fixture makes two queries from literal rows and answers the list's question for a data set's
 * grid from a map, which each test fills as it needs. Opening, fetching or activating a data set
 * should then update the caption with counts and the hint with grid names. The list hooks the data
 * sets' events, so the tests also check that existing handlers still run and are put back when the
 * list is freed.
 */
#include "uChkCount.h"

#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "DemoSession.h"
#include "db/DataSource.h"
#include "oda/OraQuery.h"

namespace {

// Returns the text of an assertion raised by the action, or a fixed text that matches none of the
// expected messages. Other exceptions are not caught.
String AssertionText(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EAssertionFailed& E) {
    return E.Text();
  }
  return "(no assertion)";
}

// Twelve clients, three orders of the first one and two of the second, and
// a grid for each query that the form knows of.
class RecordCountTest : public testing::Test {
protected:
  RecordCountTest() {
    // Clients is the master, so its ID_CLIENT values are unused zeros. Both queries are left
    // closed for the tests to open.
    Clients = MakeQuery(Rows({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0},
                              {10, 0}, {11, 0}, {12, 0}}));
    Orders = MakeQuery(Rows({{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
    ClientsGrid.SetHint("Clients");
    OrdersGrid.SetHint("Orders");
    // Recognisable old texts, so a test can tell a label left alone from one that was written.
    Label.SetCaption("before");
    Label.SetHint("old hint");
  }

  // A SELECT of the rows (ID, ID_CLIENT) given.
  static String Rows(std::initializer_list<std::pair<int, int>> Values) {
    // For {{1, 0}, {2, 0}} the result is SELECT 1 AS ID, 0 AS ID_CLIENT FROM DUAL UNION ALL SELECT
    // 2 AS ID, 0 AS ID_CLIENT FROM DUAL. The separator is put before each row but the first.
    String Sql;
    for (const auto& [Id, Client] : Values)
      Sql += String(Sql.empty() ? "" : " UNION ALL ") + "SELECT " + std::to_string(Id) + " AS ID, " +
             std::to_string(Client) + " AS ID_CLIENT FROM DUAL";
    return Sql;
  }
  std::unique_ptr<TOraQuery> MakeQuery(const String& Sql) {
    auto Query = std::make_unique<TOraQuery>(nullptr);
    Query->SetSession(&Db.Session);
    Query->SQL().SetText(Sql);
    Query->SetFetchAll(true);
    return Query;
  }
  // Orders shows the orders of the current client.
  void MakeOrdersDetail() {
    // Links Clients.ID to Orders.ID_CLIENT. With client 1 current, the detail holds 3 of the 5
    // orders.
    ClientsSource.SetDataSet(Clients.get());
    Orders->SetMasterSource(&ClientsSource);
    Orders->SetMasterFields("ID");
    Orders->SetDetailFields("ID_CLIENT");
  }

  // Returns null for a data set without a map entry, which is how a test presents a form that
  // knows no grid for it.
  TCustomGrid* GridOf(TDataSet* DataSet) {
    auto Found = Grids.find(DataSet);
    return Found == Grids.end() ? nullptr : Found->second;
  }
  // The event is bound to this fixture and reads the map at each call, so the list using it must
  // not outlive the fixture.
  TGetGridEvent GridFinder() { return MakeEvent<&RecordCountTest::GridOf>(this); }

  // Comes first so that it is destroyed last, after the queries that use its session.
  TDemoSession Db;
  std::unique_ptr<TOraQuery> Clients, Orders;
  TDataSource ClientsSource{nullptr};
  TDBGrid ClientsGrid{nullptr}, OrdersGrid{nullptr};
  std::map<const TDataSet*, TCustomGrid*> Grids;
  TLabel Label{nullptr};
};

struct TLabelCase {
  const char* Name;
  bool DetailActive;
  bool ClientsGridKnown, OrdersGridKnown;
  const char* Caption;
  const char* Hint;
};

class RecordCountLabel : public RecordCountTest, public testing::WithParamInterface<TLabelCase> {};

TEST_P(RecordCountLabel, ShowsTheCountsAndNamesTheGrids) {
  const TLabelCase& Case = GetParam();
  // The link is set before opening, so that Orders reads just the orders of the current client.
  MakeOrdersDetail();
  Clients->Open();
  Orders->Open();
  if (Case.ClientsGridKnown) Grids[Clients.get()] = &ClientsGrid;
  if (Case.OrdersGridKnown) Grids[Orders.get()] = &OrdersGrid;
  TChkStateList List(GridFinder());
  List.AddDataSet(Clients.get());
  List.AddDataSet(Orders.get());
  if (Case.DetailActive) List.Activate(Orders.get());

  // The texts are checked straight after this call, with no further event: setting the label must
  // fill it at once.
  List.SetLabel(&Label);
  EXPECT_EQ(Label.Caption(), Case.Caption);
  EXPECT_EQ(Label.Hint(), Case.Hint);
  EXPECT_TRUE(Label.ShowHint());
}

// For a detail the master's count comes first and its own follows in brackets, 12 (3), with the
// hint in the same order. A missing detail grid leaves '' in the hint, but a missing master grid
// stops the update altogether, as does a master's own missing grid. The Name field becomes the
// test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordCountLabel,
    testing::Values(
        TLabelCase{"AMasterShowsItsRecordsRead", false, true, true, " Записей: 12", "Clients"},
        TLabelCase{"ADetailShowsItsMastersCountFirst", true, true, true, " Записей: 12 (3)",
                   "Clients (Orders)"},
        TLabelCase{"ADetailWithoutGridNamesAnEmptyOne", true, true, false, " Записей: 12 (3)",
                   "Clients ('')"},
        TLabelCase{"WithoutItsGridTheLabelStays", false, false, true, "before", "old hint"},
        TLabelCase{"WithoutTheMastersGridTheDetailLeavesTheLabel", true, false, true, "before",
                   "old hint"}),
    [](const auto& Info) { return String(Info.param.Name); });

// Events of the watched data sets.
class RecordCountEvents : public RecordCountTest {
public:
  // Public because the test bodies are derived classes that take this method's address through the
  // fixture's name, which C++ refuses for a protected member. It keeps the caption as it stood
  // during the call, to show which handler ran first.
  void ClientsAfterOpen(TDataSet* DataSet) {
    ++OwnCalls;
    CaptionSeenByOwnHandler = Label.Caption();
  }
  void StateChanged(TDataSet* DataSet, Integer State) {
    Reported = DataSet;
    ReportedState = State;
  }

protected:

  int OwnCalls = 0;
  String CaptionSeenByOwnHandler;
  TDataSet* Reported = nullptr;
  // Starts at -1 so that a reported state of 0 can be told from no report.
  Integer ReportedState = -1;
};

TEST_F(RecordCountEvents, TheDataSetsOwnHandlerRunsFirstThenTheLabelFollowsTheRowsRead) {
  const TDataSetNotifyEvent Own = MakeEvent<&RecordCountEvents::ClientsAfterOpen>(this);
  // Assigned before the list exists, so the list has to keep this handler and call it as well as
  // its own.
  Clients->AfterOpen = Own;
  // Opening now reads a block of 5 of the 12 rows, so the caption can be seen to grow as more are
  // fetched.
  Clients->SetFetchAll(false);
  Clients->SetFetchRows(5);
  Grids[Clients.get()] = &ClientsGrid;
  {
    TChkStateList List(GridFinder());
    List.SetOnStateChanged(MakeEvent<&RecordCountEvents::StateChanged>(this));
    List.AddDataSet(Clients.get());
    List.SetLabel(&Label);
    ASSERT_EQ(Label.Caption(), " Записей: 0");

    Clients->Open();
    EXPECT_EQ(OwnCalls, 1);
    // The handler still saw the count of the closed query, so it ran before the label was updated.
    EXPECT_EQ(CaptionSeenByOwnHandler, " Записей: 0");
    EXPECT_EQ(Label.Caption(), " Записей: 5");
    EXPECT_EQ(Reported, Clients.get());
    EXPECT_EQ(ReportedState, 0);
    // Moving to the last row fetches the rest, and the label follows from 5 to 12.
    Clients->Last();
    EXPECT_EQ(Label.Caption(), " Записей: 12");
  }
  // Once the list is gone the data set has exactly its own handlers again.
  EXPECT_TRUE(Clients->AfterOpen == Own);
  // These events had no handler before the list came, so they must be unassigned again; a hook
  // left behind would call into a freed object.
  EXPECT_FALSE(Clients->AfterScroll.Assigned());
  EXPECT_FALSE(Clients->AfterFetch.Assigned());
  Clients->Close();
  // One more call of the own handler, 2 in total, shows that it is back in place and runs once per
  // opening.
  Clients->Open();
  EXPECT_EQ(OwnCalls, 2);
}

TEST_F(RecordCountEvents, OnlyTheActiveDataSetMovesTheLabel) {
  auto Unwatched = MakeQuery(Rows({{1, 1}}));
  Grids[Clients.get()] = &ClientsGrid;
  Grids[Orders.get()] = &OrdersGrid;
  TChkStateList List(GridFinder());
  // The first data set added is the active one, as the label below follows Clients without a call
  // to Activate.
  List.AddDataSet(Clients.get());
  List.AddDataSet(Orders.get());
  List.SetLabel(&Label);
  Orders->Open();
  EXPECT_EQ(Label.Caption(), " Записей: 0") << "Orders is not the active data set";

  // Activating a data set that was never added is ignored: the active one stays and the list does
  // not take it in.
  List.Activate(Unwatched.get());
  Clients->Open();
  EXPECT_EQ(Label.Caption(), " Записей: 12") << "Clients stays active";
  EXPECT_EQ(List.IndexOf(Unwatched.get()), -1);

  List.Activate(Orders.get());
  // No master link is set in this test, so Orders counts its full 5 rows and is shown without
  // brackets.
  EXPECT_EQ(Label.Caption(), " Записей: 5");
  EXPECT_EQ(Label.Hint(), "Orders");
}

TEST_F(RecordCountTest, ProgrammingErrorsAreAssertions) {
  TChkStateList List(GridFinder());
  EXPECT_EQ(AssertionText([] { TChkStateList NoFinder{TGetGridEvent()}; }), "pEvent=nil");
  EXPECT_EQ(AssertionText([&] { List.SetLabel(nullptr); }), "Value=nil");
  EXPECT_EQ(AssertionText([&] { TChkState Watcher(Clients.get(), TChkStateUpdateEvent()); }),
            "TChkState.Create: pUpdEv=nil");
  // A detail whose master source shows no data set.
  TDataSource Empty(nullptr);
  Orders->SetMasterSource(&Empty);
  // Adding such a detail is accepted. The assertion comes when the label is set, because the
  // master is needed for the text.
  List.AddDataSet(Orders.get());
  EXPECT_EQ(AssertionText([&] { List.SetLabel(&Label); }), "ds1=nil");
}

}  // namespace
