#include "uTDBGridInterface_IMPL.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleFolder.h"
#include "db/ClientDataSet.h"
#include "rtl/Strings.h"
#include "uVortelineInt.h"
#include "vcl/Buttons.h"
#include "vcl/UIHost.h"

namespace {

// Fills the caller's data set and hands the same object back, so no ownership passes. TOWN stays
// unset, RCHECK starts as "-" in both rows, and First() leaves Ann current, which the tests rely
// on when they write to the current row.
TClientDataSet* MakeClients(TClientDataSet& Clients) {
  Clients.FieldDefs().Add("NAME", ftString, 20);
  Clients.FieldDefs().Add("TOWN", ftString, 20);
  Clients.FieldDefs().Add("RCHECK", ftString, 1);
  Clients.CreateDataSet();
  for (const char* Name : {"Ann", "Bob"}) {
    Clients.Append();
    Clients.FieldByName("NAME")->SetValue(Variant(String(Name)));
    Clients.FieldByName("RCHECK")->SetValue(Variant(String("-")));
    Clients.Post();
  }
  Clients.First();
  return &Clients;
}

// A grid over two clients, named "gridClients", 300 pixels wide, with the
// columns NAME, TOWN and RCHECK.
template <class Base>
class TGridFixture : public Base {
protected:
  // The tests address the columns by their place in this list: 0 is NAME, 1 is TOWN, 2 is RCHECK.
  // No width is set here, so a column keeps its default of 64 until a test changes it.
  void SetUp() override {
    Base::SetUp();
    MakeClients(Clients);
    Source.SetDataSet(&Clients);
    Grid.SetName("gridClients");
    Grid.SetDataSource(&Source);
    for (const char* Name : {"NAME", "TOWN", "RCHECK"}) Grid.Columns()->Add()->SetFieldName(Name);
    Grid.SetBounds(0, 0, 300, 200);
  }
  // The adapter takes over the grid as it stands at this call, so a test prepares handlers, window
  // procedure and data source first. The new adapter is built before the assignment destroys an
  // earlier one, so the two overlap unless the test calls Adapter.reset() in between.
  TDBGridIntObj& MakeAdapter() {
    Adapter = std::make_unique<TDBGridIntObj>(&Grid);
    return *Adapter;
  }

  // The order of these members matters: destruction runs backwards, so the adapter lets go of the
  // grid while the grid, its source and the data set still exist.
  TClientDataSet Clients{nullptr};
  TDataSource Source{nullptr};
  TDBGrid Grid{nullptr};
  std::unique_ptr<TDBGridIntObj> Adapter;
};

using AdapterTest = TGridFixture<::testing::Test>;

// One call of FitColumn and the widths it should leave. A MinWidth of 0 leaves the built-in floor
// of 20 as the only lower limit.
struct TFitCase {
  const char* Name;
  bool Indicator;
  Integer ClientWidth;
  Integer Index;
  Integer MinWidth;
  std::vector<Integer> Widths;  // after FitColumn; before: 100, 50, 60
};

// The free width is the grid's width less the other columns and 4 more pixels: 300 - (100 + 50 +
// 4) = 146 for the last column, 300 - (100 + 60 + 4) = 136 for the middle one. The indicator takes
// another 11, giving 135. A result below 20 or below MinWidth leaves the column at its old width,
// as does an index outside 0 to 2; a result equal to the limit is still applied.
TEST_F(AdapterTest, FitColumnGivesAColumnTheFreeWidthWhenThereIsEnough) {
  const TFitCase Cases[] = {
      {"last column, free 146", false, 300, 2, 0, {100, 50, 146}},
      {"middle column, free 136", false, 300, 1, 0, {100, 136, 60}},
      {"the indicator takes its width", true, 300, 2, 0, {100, 50, 135}},
      {"free exactly the floor of 20", false, 174, 2, 0, {100, 50, 20}},
      {"free 16 is under the floor", false, 170, 2, 0, {100, 50, 60}},
      {"free under MinWidth", false, 300, 2, 147, {100, 50, 60}},
      {"free exactly MinWidth", false, 300, 2, 146, {100, 50, 146}},
      {"index past the columns", false, 300, 3, 0, {100, 50, 60}},
      {"negative index", false, 300, -1, 0, {100, 50, 60}},
  };
  TDBGridIntObj& Fit = MakeAdapter();
  for (const TFitCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The cases share one grid and FitColumn changes it, so each case starts again from the same
    // three widths.
    const Integer Before[] = {100, 50, 60};
    for (Integer I = 0; I < 3; ++I) Grid.Columns()->Items(I)->SetWidth(Before[I]);
    Grid.SetOptions(Case.Indicator ? TDBGridOptions{dgTitles, dgIndicator}
                                   : TDBGridOptions{dgTitles});
    Grid.SetWidth(Case.ClientWidth);
    Fit.FitColumn(Case.Index, Case.MinWidth);
    std::vector<Integer> Widths;
    for (Integer I = 0; I < 3; ++I) Widths.push_back(Grid.Columns()->Items(I)->Width());
    EXPECT_EQ(Widths, Case.Widths);
  }
}

// The first two columns have the default width of 64, so the last one gets 300 - 132 = 168. A grid
// without columns has no last column, and there the call has to return without raising anything.
TEST_F(AdapterTest, FitLastColumnStretchesTheLastAndLeavesAGridWithoutColumnsAlone) {
  TDBGridIntObj& Fit = MakeAdapter();
  Grid.SetOptions({dgTitles});
  Fit.FitLastColumn(0);
  EXPECT_EQ(Grid.Columns()->Items(2)->Width(), 300 - (64 + 64 + 3 + 1));

  TDBGrid Empty(nullptr);
  TDBGridIntObj EmptyAdapter(&Empty);
  EXPECT_EQ(EmptyAdapter.GetColumnCount(), 0);
  EmptyAdapter.FitLastColumn(0);
}

// Records what the grid's own window procedure sees: which child controls
// are visible while each message is handled.
class TScrollSpy {
public:
  // Keeps the procedure that was installed before the spy, both to pass messages on and to put it
  // back at the end. The spy has to be constructed before its own WndProc is set on the grid, or
  // it would save itself and call itself without end.
  explicit TScrollSpy(TDBGrid& Grid) : FGrid(Grid), FOwn(Grid.WindowProc()) {}
  ~TScrollSpy() { FGrid.SetWindowProc(FOwn); }
  // Takes the snapshot before passing the message on, so it shows the children as the adapter left
  // them for the grid's handling, not as they are afterwards.
  void WndProc(TMessage& Message) {
    std::vector<bool> Visible;
    for (Integer I = 0; I < FGrid.ControlCount(); ++I)
      Visible.push_back(FGrid.Controls(I)->Visible());
    Seen.push_back(Visible);
    FOwn(Message);
  }
  std::vector<std::vector<bool>> Seen;

private:
  TDBGrid& FGrid;
  TWndMethod FOwn;
};

struct TScrollCase {
  const char* Name;
  UINT Msg;
  WPARAM WParam;
  std::vector<bool> Seen;  // visibility of the three children during the message
};

// The adapter hides the children before a scroll message reaches the grid and shows them again
// after it. SB_ENDSCROLL and messages of other kinds leave them alone. The button hidden
// beforehand must stay hidden, which proves that the adapter remembers the visible ones and does
// not simply show everything.
TEST_F(AdapterTest, ChildControlsHideWhileTheGridScrollsAndTheSameOnesComeBack) {
  const TScrollCase Cases[] = {
      {"vertical line down", WM_VSCROLL, SB_LINEDOWN, {false, false, false}},
      {"horizontal line up", WM_HSCROLL, SB_LINEUP, {false, false, false}},
      {"end of a vertical scroll", WM_VSCROLL, SB_ENDSCROLL, {true, false, true}},
      {"end of a horizontal scroll", WM_HSCROLL, SB_ENDSCROLL, {true, false, true}},
      {"another message", WM_SETTEXT, 0, {true, false, true}},
  };
  auto* Shown = new TButton(&Grid);
  auto* Hidden = new TButton(&Grid);
  auto* Other = new TButton(&Grid);
  for (TButton* Child : {Shown, Hidden, Other}) Child->SetParent(&Grid);
  Hidden->Hide();
  // The spy goes in before the adapter, so a message passes through the adapter first, then the
  // spy, then the grid's own procedure. The other way round, the spy would run before the adapter
  // had hidden anything.
  TScrollSpy Spy(Grid);
  Grid.SetWindowProc(MakeEvent<&TScrollSpy::WndProc>(&Spy));
  MakeAdapter();
  for (const TScrollCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Spy.Seen.clear();
    // WM_SETTEXT carries a pointer to the new text, so it gets the grid's present caption and
    // changes nothing; the scroll messages pass 0.
    Grid.Perform(Case.Msg, Case.WParam,
                 Case.Msg == WM_SETTEXT ? LPARAM(Grid.Caption().c_str()) : 0);
    // Exactly one message may arrive for each one sent: hiding and showing the children must not
    // send further messages to the grid's procedure.
    ASSERT_EQ(Spy.Seen.size(), 1u);
    EXPECT_EQ(Spy.Seen[0], Case.Seen);
    EXPECT_EQ(std::vector<bool>({Shown->Visible(), Hidden->Visible(), Other->Visible()}),
              std::vector<bool>({true, false, true}));
  }
  EXPECT_EQ(Clients.RecNo(), 2);  // the line down reached the grid

  // The adapter goes first and must put back the procedure it found, which is the spy's. The spy's
  // destructor then restores the grid's own one, so the hooks come off in the reverse order of
  // their setting.
  Adapter.reset();
  EXPECT_EQ(Grid.WindowProc(), MakeEvent<&TScrollSpy::WndProc>(&Spy));
}

TEST_F(AdapterTest, AGridWithoutWindowProcedureFailsAnAssertionOnEveryMessage) {
  // Cleared before the adapter is made, so the adapter saves an empty procedure as the one to call
  // next. The failure then shows at the first message, not at construction.
  Grid.SetWindowProc(nullptr);
  MakeAdapter();
  try {
    Grid.Perform(WM_VSCROLL, SB_ENDSCROLL);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(), "DBGridIntObj.NewWindowProc: FOldWndMethod = nil!!!");
  }
}

// The constructor checks the kind of grid before it hooks anything. A TwwDBGrid and a null pointer
// both end in EInvalidCast, and the refused grid keeps the window procedure it had.
TEST_F(AdapterTest, OnlyADataGridCanBeAdaptedAndAFailedAdapterHooksNothing) {
  TwwDBGrid OtherKind(nullptr);
  const TWndMethod Own = OtherKind.WindowProc();
  EXPECT_THROW(TDBGridIntObj{&OtherKind}, EInvalidCast);
  EXPECT_EQ(OtherKind.WindowProc(), Own);
  EXPECT_THROW(TDBGridIntObj{nullptr}, EInvalidCast);
}

// The form's handlers, and the grid's own ones.
class TGridHandlers {
public:
  // Writes one line with the grid, the field, whether the canvas is the grid's own and whether the
  // cell is selected. The cast holds only because the tests pass a TDBGrid. The answer true means
  // that the form has drawn the cell, so the adapter must not draw it as well.
  bool DrawCell(TCustomGrid* Grid, TCanvas* Canvas, TField* Field, const TRect& Rect,
                TGridDrawState State) {
    Log.push_back("draw " + Grid->Name() + " " + (Field ? Field->FieldName() : "nil") + " " +
                  (Canvas == static_cast<TDBGrid*>(Grid)->Canvas() ? "canvas" : "other") +
                  (State.Contains(gdSelected) ? " selected" : ""));
    return Drawn;
  }
  // Unlike DrawCell, this needs a field: a click on a column without one would dereference null.
  void CellClick(TCustomGrid* Grid, TField* Field) {
    Log.push_back("click " + Grid->Name() + " " + Field->FieldName());
  }
  void OwnDraw(TObject*, const TRect&, Integer, TColumn*, TGridDrawState) {
    Log.push_back("own draw");
  }
  void OwnClick(TColumn*) { Log.push_back("own click"); }
  bool Drawn = false;
  std::vector<String> Log;
};

struct THandlerCase {
  const char* Name;
  bool GridHasOwn;
  bool Drawn;  // what the form's draw handler answers
  std::vector<String> Log;
  size_t Drawings;  // on the canvas: 2 for one default drawing (fill and text)
};

TEST_F(AdapterTest, TheFormsDrawAndClickHandlersRunOnlyWhereTheGridHasNoneOfItsOwn) {
  const THandlerCase Cases[] = {
      {"grid without handlers, cell left to the grid",
       false,
       false,
       {"draw gridClients TOWN canvas selected", "click gridClients TOWN"},
       2},
      {"grid without handlers, cell drawn by the form",
       false,
       true,
       {"draw gridClients TOWN canvas selected", "click gridClients TOWN"},
       0},
      {"grid with handlers of its own", true, false, {"own draw", "own click"}, 0},
  };
  for (const THandlerCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TGridHandlers Handlers;
    Handlers.Drawn = Case.Drawn;
    // The grid is shared by the cases, so a case without own handlers has to clear these events
    // explicitly. They are set before the adapter is made, because what the grid already has
    // decides whether the form's handlers run.
    Grid.SetOnDrawColumnCell(Case.GridHasOwn ? MakeEvent<&TGridHandlers::OwnDraw>(&Handlers)
                                             : TDrawColumnCellEvent());
    Grid.SetOnCellClick(Case.GridHasOwn ? MakeEvent<&TGridHandlers::OwnClick>(&Handlers)
                                        : TDBGridClickEvent());
    // With the grid's default drawing off, whatever lands on the canvas comes from the adapter: 2
    // entries when the form answers false, 0 when it answers true or when the grid's own handler
    // runs.
    Grid.SetDefaultDrawing(false);
    TDBGridIntObj& Hooks = MakeAdapter();
    Hooks.SetOnDrawCell(MakeEvent<&TGridHandlers::DrawCell>(&Handlers));
    Hooks.SetOnCellClick(MakeEvent<&TGridHandlers::CellClick>(&Handlers));
    EXPECT_EQ(Hooks.GetOnDrawCell(), MakeEvent<&TGridHandlers::DrawCell>(&Handlers));
    EXPECT_EQ(Hooks.GetOnCellClick(), MakeEvent<&TGridHandlers::CellClick>(&Handlers));

    Grid.Canvas()->ClearDrawings();
    // Column 1 is TOWN, the field named in the expected log. The canvas is emptied just before, so
    // that only this one cell is counted.
    Grid.PaintCell(Rect(0, 0, 60, 18), 1, {gdSelected});
    Grid.ClickCell(1);
    EXPECT_EQ(Handlers.Log, Case.Log);
    EXPECT_EQ(Grid.Canvas()->Drawings().size(), Case.Drawings);

    // Gone with the adapter: the grid no longer calls into it.
    Adapter.reset();
    EXPECT_EQ(bool(Grid.OnDrawColumnCell()), Case.GridHasOwn);
    EXPECT_EQ(bool(Grid.OnCellClick()), Case.GridHasOwn);
  }
}

// The form's change handlers, as one log; each entry also names what the
// adapter showed when the handler ran.
class TChangeLog {
public:
  // Logs the new data set beside the one the adapter still reports. "data set Towns while Clients"
  // therefore means that the handler ran before the change took effect, and "Towns while Towns"
  // that it ran after.
  void DataSetChange(IDBGrid* Grid, TDataSet* NewDataSet) {
    Log.push_back("data set " + NameOf(NewDataSet) + " while " + NameOf(Grid->GetDataSet()));
  }
  void DataSourceChange(IDBGrid* Grid, TDataSource* NewDataSource) {
    Log.push_back("data source " + NameOf(NewDataSource) + " while " +
                  NameOf(Grid->GetDataSource()));
  }
  static String NameOf(TComponent* Component) {
    return Component ? Component->Name() : String("nil");
  }
  std::vector<String> Log;
};

// The adapter compares a new data set with the one it remembers, not with the one now in the
// source. A change of source is announced first, while the old source still shows, and the data
// set that comes with it second.
TEST_F(AdapterTest, DataSetAndDataSourceChangesAnnounceOnlyRealChanges) {
  TClientDataSet Towns(nullptr);
  TDataSource TownsSource(nullptr);
  Clients.SetName("Clients");
  Towns.SetName("Towns");
  Source.SetName("Source");
  TownsSource.SetName("TownsSource");
  TownsSource.SetDataSet(&Towns);

  struct TCase {
    const char* Name;
    std::function<void(IDBGrid&)> Change;
    std::vector<String> Log;
    TDataSource* GridSource;
    TDataSource* AdapterSource;  // GetDataSource
    TDataSet* SourceDataSet;     // the data set of Source
    TDataSet* DataSet;           // GetDataSet
  };
  const TCase Cases[] = {
      {"another data set",
       [&](IDBGrid& G) { G.SetDataSet(&Towns); },
       {"data set Towns while Clients"},
       &Source,
       &Source,
       &Towns,
       &Towns},
      {"the remembered data set goes into the source again",
       [&](IDBGrid& G) {
         // The source is switched behind the adapter's back. The adapter still remembers Clients,
         // so setting Clients announces nothing, yet it must be written into the source again.
         Source.SetDataSet(&Towns);
         G.SetDataSet(&Clients);
       },
       {},
       &Source,
       &Source,
       &Clients,
       &Clients},
      {"the grid's own source, whose data set still counts",
       [&](IDBGrid& G) {
         // The source object stays the same, so no source change is logged. Its data set differs
         // from the remembered Clients, though, and that is announced.
         Source.SetDataSet(&Towns);
         G.SetDataSource(&Source);
       },
       {"data set Towns while Towns"},
       &Source,
       &Source,
       &Towns,
       &Towns},
      {"another source",
       [&](IDBGrid& G) { G.SetDataSource(&TownsSource); },
       {"data source TownsSource while Source", "data set Towns while Towns"},
       &TownsSource,
       &TownsSource,
       &Clients,
       &Towns},
      {"no source: the one of creation stays remembered",
       [&](IDBGrid& G) { G.SetDataSource(nullptr); },
       {"data source nil while Source", "data set nil while Clients"},
       nullptr,
       &Source,
       &Clients,
       nullptr},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Both links are put back before the adapter is made, since it remembers the source and the
    // data set it finds at its creation and the previous case may have changed either.
    Source.SetDataSet(&Clients);
    Grid.SetDataSource(&Source);
    TChangeLog Changes;
    TDBGridIntObj& Adapted = MakeAdapter();
    Adapted.SetOnDataSetChange(MakeEvent<&TChangeLog::DataSetChange>(&Changes));
    Adapted.SetOnDataSourceChange(MakeEvent<&TChangeLog::DataSourceChange>(&Changes));
    Case.Change(Adapted);
    EXPECT_EQ(Changes.Log, Case.Log);
    EXPECT_EQ(Grid.DataSource(), Case.GridSource);
    EXPECT_EQ(Adapted.GetDataSource(), Case.AdapterSource);
    EXPECT_EQ(Source.DataSet(), Case.SourceDataSet);
    EXPECT_EQ(Adapted.GetDataSet(), Case.DataSet);
  }
}

TEST_F(AdapterTest, ColumnsAreReadThroughTheGridAndHaveNoFieldWithoutADataSet) {
  TDBGridIntObj& Columns = MakeAdapter();
  Grid.Columns()->Items(1)->Title()->SetCaption("Town");
  Grid.Columns()->Items(1)->SetVisible(false);
  EXPECT_EQ(Columns.GetColumnCount(), 3);
  EXPECT_EQ(Columns.GetColumnTitle(1), "Town");
  EXPECT_FALSE(Columns.GetColumnVisible(1));
  EXPECT_EQ(Columns.GetColumnField(1), Clients.FieldByName("TOWN"));
  // A field name unknown to the data set gives a null field, while a column index past the end
  // raises EListError.
  Grid.Columns()->Items(2)->SetFieldName("NONE");
  EXPECT_EQ(Columns.GetColumnField(2), nullptr);
  EXPECT_THROW(Columns.GetColumnTitle(3), EListError);

  Columns.SetDataSource(nullptr);
  EXPECT_EQ(Columns.GetColumnField(0), nullptr);
}

TEST_F(AdapterTest, TheCheckFieldIsReadAndWrittenByName) {
  TDBGridIntObj& Check = MakeAdapter();
  Check.SetCheckFldName("RCHECK");
  EXPECT_TRUE(Check.IsCheckFldVisible());
  EXPECT_FALSE(Check.GetCheckFldValue());
  Check.SetCheckFldValue(true);
  EXPECT_EQ(Clients.State(), dsBrowse);  // edited and posted
  EXPECT_EQ(Clients.FieldByName("RCHECK")->AsString(), "+");
  EXPECT_TRUE(Check.GetCheckFldValue());

  // A write in browse state opens and posts its own edit. When the caller is already editing, the
  // value goes into that edit and the posting is left to the caller; Cancel then brings back the
  // "+" posted before.
  Clients.Edit();
  Check.SetCheckFldValue(false);
  EXPECT_EQ(Clients.State(), dsEdit);  // the caller's edit stays open
  EXPECT_EQ(Clients.FieldByName("RCHECK")->AsString(), "-");
  Clients.Cancel();

  Clients.FieldByName("RCHECK")->SetVisible(false);
  EXPECT_FALSE(Check.IsCheckFldVisible());
  // A missing field counts as not visible, but reading or writing its value raises an error. Code
  // that is unsure of the field should ask IsCheckFldVisible first.
  Check.SetCheckFldName("MISSING");
  EXPECT_FALSE(Check.IsCheckFldVisible());
  EXPECT_THROW(Check.GetCheckFldValue(), EDatabaseError);
  EXPECT_THROW(Check.SetCheckFldValue(true), EDatabaseError);

  // Without a data set the same calls are harmless even though the field name is still MISSING:
  // the value reads as false and the write does nothing.
  Check.SetDataSource(nullptr);
  EXPECT_FALSE(Check.IsCheckFldVisible());
  EXPECT_FALSE(Check.GetCheckFldValue());
  Check.SetCheckFldValue(true);
}

TEST_F(AdapterTest, ReferencesThroughTheInterfaceAreCountedByTheAdapterAlone) {
  TRecordingUIHost Host;
  SetUIHost(&Host);
  // Puts the default host back even when an ASSERT leaves the test early. It is declared after
  // Host and so destroyed before it, which keeps the global pointer from outliving the object.
  struct TRestoreHost {
    ~TRestoreHost() { SetUIHost(nullptr); }
  } RestoreHost;
  TDBGridIntObj& Counted = MakeAdapter();
  {
    IPtr<IDBGrid> First = Counted.GetIntf();
    IPtr<IDBGrid> Second;
    ASSERT_TRUE(Supports(static_cast<TObject*>(&Counted), Second));
    // The adapter starts with one reference of its own. First makes 2, Second makes 3 and this
    // call 4; when the block ends, the count is back at 1.
    EXPECT_EQ(Second->_AddRef(), 4);
    EXPECT_EQ(Second->_Release(), 3);
  }
  EXPECT_TRUE(Host.Calls().empty());
  // The list's own reference released: shown, and the adapter stays.
  EXPECT_EQ(Counted._Release(), 0);
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text, "gridClients_Release: RefCount=0");
  // Reaching zero only reports through the host. The object belongs to the fixture's unique_ptr,
  // so it must not delete itself and still answers here.
  EXPECT_EQ(Counted.GetGrid(), &Grid);
}

// The dialog library in the console's folder marks every row.
class AdapterMarkingTest : public TGridFixture<ConsoleFolderTest> {
protected:
  void SetUp() override {
    TGridFixture::SetUp();
    std::filesystem::create_symlink(
        std::filesystem::path(KELVARIN_CONSOLE_DIR) / "Vorteline.dll",
        Folder / "Vorteline.dll");
  }
  void TearDown() override {
    FinalizeVortelineInt();
    TGridFixture::TearDown();
  }
  std::vector<String> Marks() {
    std::vector<String> Result;
    for (Clients.First(); !Clients.Eof(); Clients.Next())
      Result.push_back(Clients.FieldByName("RCHECK")->AsString());
    return Result;
  }
};

TEST_F(AdapterMarkingTest, MarksEveryRowThroughTheLibrary) {
  struct TCase {
    const char* Name;
    void (TDBGridIntObj::*Check)();
    std::vector<String> Marks;  // from "-", "+"
  };
  const TCase Cases[] = {
      {"all", &TDBGridIntObj::CheckAll, {"+", "+"}},
      {"none", &TDBGridIntObj::CheckNone, {"-", "-"}},
      {"inverted", &TDBGridIntObj::CheckInvert, {"+", "-"}},
  };
  TDBGridIntObj& Marking = MakeAdapter();
  Marking.SetCheckFldName("RCHECK");
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Sets the second row to "+" and the first to "-" before each case, because the previous one
    // has rewritten both. With mixed marks the three operations give three different results.
    Clients.Last();
    Marking.SetCheckFldValue(true);
    Clients.First();
    Marking.SetCheckFldValue(false);
    (Marking.*Case.Check)();
    EXPECT_EQ(Marks(), Case.Marks);
  }
}

// The form's two handlers of whole-set marking.
class TMarkHandlers {
public:
  // Mode is the operation code as the library passes it on: 0 marks every row, 1 clears them, 3
  // inverts.
  void Run(TDataSet* DataSet, Byte Mode) { Log.push_back(Entry("run", DataSet, Mode)); }
  void Before(TDataSet* DataSet, Byte Mode) { Log.push_back(Entry("before", DataSet, Mode)); }
  static String Entry(const char* What, TDataSet* DataSet, Byte Mode) {
    return String(What) + " " + DataSet->Name() + " " + IntToStr(Mode);
  }
  std::vector<String> Log;
};

// The handlers are passed as run first and before second, but they are called the other way round:
// before, then run, both with the same code. The data set gets a name because the log entries
// contain it.
TEST_F(AdapterMarkingTest, HandsWholeSetMarkingToTheFormsHandlersWithTheOperationCode) {
  struct TCase {
    const char* Name;
    void (TDBGridIntObj::*Check)(TRCheckEvent, TRCheckEvent);
    std::vector<String> Log;
  };
  const TCase Cases[] = {
      {"all", &TDBGridIntObj::CheckAllEx, {"before Clients 0", "run Clients 0"}},
      {"none", &TDBGridIntObj::CheckNoneEx, {"before Clients 1", "run Clients 1"}},
      {"inverted", &TDBGridIntObj::CheckInvertEx, {"before Clients 3", "run Clients 3"}},
  };
  Clients.SetName("Clients");
  TDBGridIntObj& Marking = MakeAdapter();
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TMarkHandlers Handlers;
    (Marking.*Case.Check)(MakeEvent<&TMarkHandlers::Run>(&Handlers),
                          MakeEvent<&TMarkHandlers::Before>(&Handlers));
    EXPECT_EQ(Handlers.Log, Case.Log);
  }
}

}  // namespace
