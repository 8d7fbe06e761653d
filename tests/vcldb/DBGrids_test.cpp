#include "vcl/DBGrids.h"

#include <gtest/gtest.h>

#include <memory>

#include "db/ClientDataSet.h"

namespace {

// Three clients with a name and a town; the grid shows them.
class DBGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    Clients.FieldDefs().Add("NAME", ftString, 20);
    Clients.FieldDefs().Add("TOWN", ftString, 20);
    Clients.CreateDataSet();
    for (const char* Name : {"Ann", "Bob", "Cid"}) {
      Clients.Append();
      Clients.FieldByName("NAME")->SetValue(Variant(String(Name)));
      Clients.FieldByName("TOWN")->SetValue(Variant(String("Rome")));
      Clients.Post();
    }
    // Appending leaves the cursor on the last client, so it goes back to Ann, the row the tests
    // start from.
    Clients.First();
    Source.SetDataSet(&Clients);
    Grid.SetDataSource(&Source);
  }
  // Members are destroyed in reverse order, so the grid goes before the source and the source
  // before the dataset it points to.
  TClientDataSet Clients{nullptr};
  TDataSource Source{nullptr};
  TDBGrid Grid{nullptr};
};

TEST_F(DBGridTest, DefaultColumnsFollowTheFieldsUntilColumnsAreAdded) {
  ASSERT_EQ(Grid.Columns()->Count(), 2);
  EXPECT_EQ(Grid.Columns()->Items(1)->Field(), Clients.FieldByName("TOWN"));
  EXPECT_EQ(Grid.Columns()->Items(1)->Title()->Caption(), "TOWN");
  EXPECT_EQ(Grid.SelectedField(), Clients.FieldByName("NAME"));

  // One added column replaces both default ones, and it must survive the close and reopen below:
  // the count is then 1, not 2.
  TColumn* Town = Grid.Columns()->Add();
  Town->SetFieldName("TOWN");
  Town->SetWidth(120);
  Clients.Close();
  Clients.Open();
  ASSERT_EQ(Grid.Columns()->Count(), 1);
  EXPECT_EQ(Grid.ColWidths(0), TCustomDBGrid::IndicatorWidth);
  EXPECT_EQ(Grid.ColWidths(1), 120);
  // Without the indicator option the data columns move down one place: the width 120 is now at
  // index 0, and index 1 is out of range.
  Grid.SetOptions({dgTitles});
  EXPECT_EQ(Grid.ColWidths(0), 120);
  EXPECT_THROW(Grid.ColWidths(1), EListError);
  EXPECT_EQ(GetObjectProp(&Grid, "DataSource"), &Source);
}

class TGridEvents {
public:
  void Draw(TObject*, const TRect&, Integer DataCol, TColumn*, TGridDrawState State) {
    Drawn.push_back(DataCol);
  }
  void CellClick(TColumn* Column) { Clicked = Column; }
  void KeyDown(TObject*, Word& Key, TShiftState) { Keys.push_back(Key); }
  void Resize(TObject*) { ++Resizes; }
  std::vector<Integer> Drawn;
  TColumn* Clicked = nullptr;
  std::vector<Word> Keys;
  int Resizes = 0;
};

TEST_F(DBGridTest, PaintsTheCellThenHandsItToOnDrawColumnCell) {
  TGridEvents Events;
  Grid.SetOnDrawColumnCell(MakeEvent<&TGridEvents::Draw>(&Events));
  Grid.PaintCell(Rect(0, 0, 60, 18), 0, {gdSelected});
  const auto& Drawings = Grid.Canvas()->Drawings();
  ASSERT_EQ(Drawings.size(), 2u);
  EXPECT_EQ(Drawings[0].Kind, TCanvas::dkFillRect);
  EXPECT_EQ(Drawings[0].Color, clHighlight);
  EXPECT_EQ(Drawings[1].Text, "Ann");
  EXPECT_EQ(Events.Drawn, std::vector<Integer>{0});

  // Drawings are cleared but Events.Drawn is not, so it ends as 0, 1 while the canvas stays empty.
  Grid.Canvas()->ClearDrawings();
  Grid.SetDefaultDrawing(false);
  Grid.PaintCell(Rect(60, 0, 120, 18), 1, {});
  EXPECT_TRUE(Grid.Canvas()->Drawings().empty());
  EXPECT_EQ(Events.Drawn, (std::vector<Integer>{0, 1}));
}

TEST_F(DBGridTest, UserEventsReachTheirHandlers) {
  TGridEvents Events;
  Grid.SetOnCellClick(MakeEvent<&TGridEvents::CellClick>(&Events));
  Grid.SetOnKeyDown(MakeEvent<&TGridEvents::KeyDown>(&Events));
  Grid.SetOnResize(MakeEvent<&TGridEvents::Resize>(&Events));
  Grid.ClickCell(1);
  EXPECT_EQ(Events.Clicked, Grid.Columns()->Items(1));
  EXPECT_EQ(Grid.SelectedField(), Clients.FieldByName("TOWN"));
  Word Key = 46;
  Grid.KeyDown(Key, {ssCtrl});
  EXPECT_EQ(Events.Keys, std::vector<Word>{46});
  EXPECT_EQ(Key, 46) << "the key stays the grid's";
  Grid.SetBounds(0, 0, 300, 200);
  // Only the position changes here, so the count stays at the 1 that SetBounds caused.
  Grid.SetLeft(10);
  EXPECT_EQ(Events.Resizes, 1) << "a move is no resize";
}

TEST_F(DBGridTest, ScrollMessagesThroughTheWindowProcedureMoveTheCursor) {
  struct TCase {
    UINT Msg;
    WPARAM Code;
    const char* Name;
    Integer SelectedIndex;
  };
  const TCase Cases[] = {{WM_VSCROLL, SB_LINEDOWN, "Bob", 0},
                         {WM_VSCROLL, SB_ENDSCROLL, "Bob", 0},
                         {WM_HSCROLL, SB_LINEDOWN, "Bob", 1},
                         {WM_HSCROLL, SB_LINEDOWN, "Bob", 1},
                         {WM_VSCROLL, SB_LINEUP, "Ann", 1},
                         {WM_VSCROLL, SB_BOTTOM, "Cid", 1},
                         {WM_VSCROLL, SB_TOP, "Ann", 1}};
  for (const TCase& Case : Cases) {
    SendMessage(Grid.Handle(), Case.Msg, Case.Code);
    EXPECT_EQ(Clients.FieldByName("NAME")->AsString(), Case.Name);
    EXPECT_EQ(Grid.SelectedIndex(), Case.SelectedIndex);
  }
}

TEST(GridClassTest, ThirdPartyGridsAreDataGridsButNoTDBGrid) {
  TwwDBGrid Grid(nullptr);
  EXPECT_EQ(Grid.ClassName(), "TwwDBGrid");
  EXPECT_TRUE(Grid.InheritsFrom(TCustomGrid::StaticClass()));
  EXPECT_FALSE(Grid.InheritsFrom(TDBGrid::StaticClass()));
}

}  // namespace
