/*
 * Tests the queue that gathers report files per e-mail address, and the watcher that puts a filter
 * button on a grid. The queue tests compare the whole contents after a series of additions,
 * deletions or a pruning against files on disk. The watcher tests open and close real queries on a
 * demo database and look at the button that appears on the grid. They also check that event
 * handlers taken over by the watcher are given back.
 */
#include "uBaseFormSettings.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct TAddStep {
  const char* Address;
  const char* FileName;
  Integer Index;  // the index Add answers
};

// The steps run in order on one queue, so an index may differ from the one an earlier step got for
// the same address.
struct TQueueCase {
  const char* Name;
  std::vector<TAddStep> Steps;
  // "address: comma text" per address, in queue order.
  std::vector<String> Expected;
};

// Turns the queue into plain lines so that one comparison covers addresses, order and files. An
// address without files gives its name, a colon and a blank.
std::vector<String> Contents(const TFilesForEMail& Queue) {
  std::vector<String> Lines;
  for (Integer I = 0; I < Queue.GetCount(); ++I)
    Lines.push_back(Queue.GetAddress(I) + ": " + Queue.GetFilesCommaText(I));
  return Lines;
}

class QueueAdd : public testing::TestWithParam<TQueueCase> {};

TEST_P(QueueAdd, KeepsOneSortedFileSetPerAddress) {
  TFilesForEMail Queue;
  for (const TAddStep& Step : GetParam().Steps)
    EXPECT_EQ(Queue.Add(Step.Address, Step.FileName), Step.Index)
        << Step.Address << " + " << Step.FileName;
  EXPECT_EQ(Contents(Queue), GetParam().Expected);
}

// The list is sorted, so indexes move: "bob" is added at 0, "ann" sorts before it and takes 0, and
// the next file for "bob" answers 1. The generator uses Name as the test name's ending, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueAdd,
    testing::Values(
        TQueueCase{"CaseOfAnAddressIsKeptAsFirstWritten",
                   {{"ann@mail.ru", "F1.xls", 0},
                    {"ANN@MAIL.RU", "F2.xls", 0},
                    {"ann@mail.ru", "F1.xls", 0}},
                   {"ann@mail.ru: F1.xls,F2.xls"}},
        TQueueCase{"FileNamesDifferingInCaseAreOneFile",
                   {{"ann@mail.ru", "b.xls", 0},
                    {"ann@mail.ru", "B.XLS", 0},
                    {"ann@mail.ru", "a.xls", 0}},
                   {"ann@mail.ru: a.xls,b.xls"}},
        TQueueCase{"AnEmptyFileNameQueuesTheAddressAlone",
                   {{"bob@mail.ru", "", 0}}, {"bob@mail.ru: "}},
        TQueueCase{"AFileJoinsAnAddressQueuedAlone",
                   {{"bob@mail.ru", "", 0}, {"bob@mail.ru", "R.xls", 0}, {"bob@mail.ru", "", 0}},
                   {"bob@mail.ru: R.xls"}},
        TQueueCase{"AnAddressSortingBeforeMovesTheOthers",
                   {{"bob@mail.ru", "R.xls", 0},
                    {"ann@mail.ru", "S.xls", 0},
                    {"bob@mail.ru", "T.xls", 1}},
                   {"ann@mail.ru: S.xls", "bob@mail.ru: R.xls,T.xls"}},
        TQueueCase{"NamesWithBlanksOrQuotesAreQuoted",
                   {{"ann@mail.ru", "/rep/Отчёт за март.xls", 0},
                    {"ann@mail.ru", "/rep/a\"b.xls", 0}},
                   {"ann@mail.ru: \"/rep/a\"\"b.xls\",\"/rep/Отчёт за март.xls\""}}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST(QueueDelete, RemovesOnlyAnAddressInTheList) {
  TFilesForEMail Queue;
  Queue.Add("ann@mail.ru", "A.xls");
  Queue.Add("bob@mail.ru", "B.xls");
  Queue.Add("cat@mail.ru", "C.xls");
  // The count is the first index past the end. Delete answers false for a bad index, whereas the
  // getters below throw.
  EXPECT_FALSE(Queue.Delete(Queue.GetCount()));
  EXPECT_FALSE(Queue.Delete(-1));
  EXPECT_EQ(Queue.GetCount(), 3);

  EXPECT_TRUE(Queue.Delete(1));
  EXPECT_EQ(Contents(Queue), (std::vector<String>{"ann@mail.ru: A.xls", "cat@mail.ru: C.xls"}));
  // A deleted address comes back with a fresh file set.
  Queue.Add("BOB@mail.ru", "");
  // Index 1 lies between "ann" and "cat", where "BOB" belongs only if case is ignored; a plain
  // byte order would put it first.
  EXPECT_EQ(Queue.GetFilesCommaText(1), "");

  Queue.Clear();
  EXPECT_EQ(Queue.GetCount(), 0);
  EXPECT_THROW(Queue.GetAddress(0), EListError);
  EXPECT_THROW(Queue.GetFilesCommaText(0), EListError);
}

// Prepared report files in a folder of their own.
class QueuePrune : public testing::Test {
protected:
  void SetUp() override {
    Folder = std::filesystem::path(testing::TempDir()) /
             ("queue-" + String(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted earlier run may have left, since a stale file would count as present.
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  // The path of a report file, written to disk when Present.
  String Report(const String& Name, bool Present) {
    const String Path = (Folder / Name).string();
    if (Present) std::ofstream(Path) << "report";
    return Path;
  }

  std::filesystem::path Folder;
};

TEST_F(QueuePrune, DropsExactlyTheAddressesWhoseFilesAreAllGone) {
  TFilesForEMail Queue;
  // Two doomed addresses stand side by side and another is last, which would expose a loop that
  // skips an entry after a deletion or runs past the end. The address without any file name has
  // lost nothing and stays.
  Queue.Add("a-kept@mail.ru", Report("kept.xls", true));
  Queue.Add("b-gone@mail.ru", Report("gone 1.xls", false));
  Queue.Add("c-gone@mail.ru", Report("gone 2.xls", false));
  Queue.Add("c-gone@mail.ru", Report("gone 3.xls", false));
  Queue.Add("d-blank@mail.ru", "");
  Queue.Add("e-mixed@mail.ru", Report("gone 4.xls", false));
  Queue.Add("e-mixed@mail.ru", Report("still here.xls", true));
  Queue.Add("f-gone@mail.ru", Report("gone 5.xls", false));

  DropAddressesWithoutFiles(Queue);

  std::vector<String> Left;
  for (Integer I = 0; I < Queue.GetCount(); ++I) Left.push_back(Queue.GetAddress(I));
  EXPECT_EQ(Left, (std::vector<String>{"a-kept@mail.ru", "d-blank@mail.ru", "e-mixed@mail.ru"}));
  // After the pruning "e-mixed" has moved to index 2. Its names contain blanks, so the comma text
  // puts them in quotes.
  EXPECT_EQ(Queue.GetFilesCommaText(2),
            "\"" + Report("gone 4.xls", false) + "\",\"" + Report("still here.xls", false) + "\"")
      << "an address keeps all its files while one of them exists";
}

}  // namespace

// --- The grid watcher ------------------------------------------------------------

#include "DemoSession.h"
#include "oda/OraQuery.h"
#include "rtl/Modules.h"
#include "uTDBGridInterface_IMPL.h"
#include "vcl/ImgList.h"

namespace {

// Stands for the form: counts runs of its filter action.
class TFormCommands {
public:
  void Filter(TObject*) { ++Filters; }
  int Filters = 0;
};

// A form with a grid over a query of the demo database, its filter action
// "pFilter", the grid's adapter and the grid's watcher.
class GridWatcherTest : public testing::Test {
protected:
  void SetUp() override {
    Query.SetSession(&Db.Session);
    Query.SQL().SetText("SELECT 1 AS N FROM DUAL");
    Source.SetDataSet(&Query);
    Grid = new TDBGrid(&Form);
    Grid->SetName("gridClients");
    Grid->SetParent(&Form);
    Grid->SetHint("Clients");
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetDataSource(&Source);
    Actions = new TActionList(&Form);
    Filter = new TAction(&Form);
    Filter->SetName("pFilter");
    Filter->SetHint("Filter again");
    Filter->SetActionList(Actions);
    Filter->SetOnExecute(MakeEvent<&TFormCommands::Filter>(&Commands));
    // The watcher works on the adapter and the adapter on the grid, so they are made in this
    // order.
    Adapter = std::make_unique<TDBGridIntObj>(Grid);
    Watcher = std::make_unique<TDBGridOfQuery>(&Form, Adapter.get());
  }
  // The button while it sits on the grid, else nil.
  TSpeedButton* Button() const {
    // Answers nil for an empty grid and also when the grid has more than one child, so a second
    // button would fail the tests.
    return Grid->ControlCount() == 1 ? dynamic_cast<TSpeedButton*>(Grid->Controls(0)) : nullptr;
  }

  // The order of the members matters: they are destroyed from the last to the first, so the
  // watcher goes before its adapter, both go before the form with its grid, and the session goes
  // last.
  TDemoSession Db;
  TOraQuery Query{nullptr};
  TDataSource Source{nullptr};
  TFormCommands Commands;
  TForm Form{nullptr};
  // The form owns the grid, the action list and the action; these are plain pointers to them.
  TDBGrid* Grid = nullptr;
  TActionList* Actions = nullptr;
  TAction* Filter = nullptr;
  std::unique_ptr<TDBGridIntObj> Adapter;
  std::unique_ptr<TDBGridOfQuery> Watcher;
};

TEST_F(GridWatcherTest, TheButtonShowsAfterAnOpenWithAServerFilterAndHidesOnClose) {
  struct TCase {
    const char* Name;
    const char* FilterSQL;
    bool Shown;
  };
  // The neutral condition is recognised by its exact spelling: "aNd" in mixed case means no
  // filter, while the same condition with "AND" counts as one and shows the button.
  const TCase Cases[] = {
      {"no filter", "", false},
      {"the neutral condition", "((1=1)aNd(1=1))", false},
      {"the neutral condition in other letters", "((1=1)AND(1=1))", true},
      {"a filter", "N = 1", true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Query.SetFilterSQL(Case.FilterSQL);
    Query.Open();
    EXPECT_EQ(Watcher->HasSQLFilter(), Case.Shown);
    // Ends the test on a mismatch, because the checks below use the button without asking again.
    ASSERT_EQ(Button() != nullptr, Case.Shown);
    if (Case.Shown) {
      EXPECT_EQ(Button()->Name(), "gridClients_SQLFilterButton");
      // The button fills the lower right corner of the 400 by 200 grid: 400 - 24 = 376 and 200 -
      // 24 = 176. The anchors keep it there when the grid is resized.
      EXPECT_EQ(std::vector<Integer>(
                    {Button()->Left(), Button()->Top(), Button()->Width(), Button()->Height()}),
                std::vector<Integer>({376, 176, 24, 24}));
      EXPECT_EQ(Button()->Anchors(), TAnchors({akRight, akBottom}));
      EXPECT_TRUE(Button()->ShowHint());
      EXPECT_EQ(Button()->Hint(), " \"Clients\" Filter again");
      EXPECT_EQ(Button()->Caption(), "F");  // the actions have no images
    }
    Query.Close();
    EXPECT_EQ(Button(), nullptr);
  }
}

TEST_F(GridWatcherTest, TheButtonShowsTheFilterActionsImageAndPressingItFiltersAgain) {
  HMODULE Bitmaps = LoadLibrary(String(KELVARIN_CONSOLE_DIR) + "/Parvidle.dll");
  ASSERT_NE(Bitmaps, nullptr) << LastLibraryError();
  TBitmap Image;
  Image.LoadFromResourceID(Bitmaps, 1);
  // The bitmap is still used after the library is gone, so loading must have given it its own copy
  // of the picture.
  FreeLibrary(Bitmaps);
  TImageList Images(nullptr);
  // Added twice so that the image index 1, unlike the default first one, is a valid choice.
  Images.AddMasked(Image, 0xFF00FF);
  Images.AddMasked(Image, 0xFF00FF);
  Actions->SetImages(&Images);
  Filter->SetImageIndex(1);

  Query.SetFilterSQL("N = 1");
  Query.Open();
  ASSERT_NE(Button(), nullptr);
  EXPECT_EQ(Button()->Glyph()->Width(), Image.Width());
  // With a picture on the button the letter "F" is not shown.
  EXPECT_EQ(Button()->Caption(), "");
  Button()->Click();
  EXPECT_EQ(Commands.Filters, 1);
  EXPECT_TRUE(Grid->Focused());

  // A grid that cannot take the focus filters nothing.
  Grid->SetEnabled(false);
  Button()->Click();
  EXPECT_EQ(Commands.Filters, 1);
  Query.Close();
  // The image list is a local and dies before the action list, which must not keep pointing to it.
  Actions->SetImages(nullptr);
}

TEST_F(GridWatcherTest, WithoutAFilterActionTheButtonShowsTheGridsHintAlone) {
  // The action existed when the watcher was made, so the watcher must cope with losing it later.
  delete Filter;
  Query.SetFilterSQL("N = 1");
  Query.Open();
  ASSERT_NE(Button(), nullptr);
  EXPECT_EQ(Button()->Hint(), " \"Clients\"");
  EXPECT_EQ(Button()->Caption(), "");
  // Pressing still moves the focus to the grid even though there is no action to run.
  Button()->Click();
  EXPECT_TRUE(Grid->Focused());
}

// Data sets' own open and close handlers, and the adapter's change handler before the watcher.
class TOwnHandlers {
public:
  void AfterOpen(TDataSet* DataSet) { Log.push_back("opened " + DataSet->Name()); }
  void AfterClose(TDataSet* DataSet) { Log.push_back("closed " + DataSet->Name()); }
  void DataSetChange(IDBGrid*, TDataSet*) { Log.push_back("adapter's own"); }
  std::vector<String> Log;
};

TEST_F(GridWatcherTest, EveryDataSetGetsItsOwnHandlersBackWhenLeftAndAtTheEnd) {
  TOwnHandlers Own;
  TOraQuery Towns(nullptr);
  Towns.SetName("Towns");
  Towns.SetSession(&Db.Session);
  Towns.SQL().SetText("SELECT 2 AS N FROM DUAL");
  Towns.SetFilterSQL("N = 2");
  Query.SetName("Clients");
  const auto OwnOpen = MakeEvent<&TOwnHandlers::AfterOpen>(&Own);
  const auto OwnClose = MakeEvent<&TOwnHandlers::AfterClose>(&Own);
  // The watcher from SetUp is dropped first, so that the own handlers are in place when a new
  // watcher takes over the events.
  Watcher.reset();
  Query.AfterOpen = OwnOpen;
  Query.AfterClose = OwnClose;
  Adapter->SetOnDataSetChange(MakeEvent<&TOwnHandlers::DataSetChange>(&Own));
  Watcher = std::make_unique<TDBGridOfQuery>(&Form, Adapter.get());

  // The own handlers still run while the watcher has the data set.
  Query.Open();
  Query.Close();
  // Moving the adapter to another data set must release the first one at once, not only when the
  // watcher ends.
  Adapter->SetDataSet(&Towns);
  EXPECT_EQ(Query.AfterOpen, OwnOpen);
  EXPECT_EQ(Query.AfterClose, OwnClose);
  Towns.Open();
  EXPECT_NE(Button(), nullptr) << "the new data set is watched";
  Towns.Close();
  Adapter->SetDataSet(&Query);
  // This data set had no handlers before, so getting its own back means being empty again.
  EXPECT_FALSE(Towns.AfterOpen);
  EXPECT_FALSE(Towns.AfterClose);
  EXPECT_NE(Query.AfterOpen, OwnOpen);
  Watcher.reset();
  EXPECT_EQ(Query.AfterOpen, OwnOpen);
  EXPECT_EQ(Query.AfterClose, OwnClose);
  // One open and one close are logged, since Towns has no handlers of its own. The two data set
  // changes leave no entry.
  EXPECT_EQ(Own.Log, (std::vector<String>{"opened Clients", "closed Clients"}))
      << "the adapter's own change handler waits while the watcher holds the adapter";
  EXPECT_EQ(Adapter->GetOnDataSetChange(), MakeEvent<&TOwnHandlers::DataSetChange>(&Own));
  // Own is a local while the adapter belongs to the fixture, so the handler is removed before its
  // target disappears.
  Adapter->SetOnDataSetChange(nullptr);
}

TEST_F(GridWatcherTest, NeedsAFormAndAnAdapter) {
  struct TCase {
    TCustomForm* Owner;
    IDBGrid* Grid;
    const char* Text;
  };
  for (const TCase& Case :
       {TCase{nullptr, Adapter.get(), "constructor TDBGridOfQuery.Create: AOwner = nil"},
        TCase{&Form, nullptr, "constructor TDBGridOfQuery.Create: Grig = nil"}}) {
    try {
      TDBGridOfQuery Failed(Case.Owner, Case.Grid);
      // Records the failure without leaving the test, so the other case still runs.
      ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed& E) {
      // The text is compared letter by letter, including the spelling "Grig".
      EXPECT_EQ(E.Text(), Case.Text);
    }
  }
}

}  // namespace
