/*
 * Checks which page changes fire OnChange, how pages are ordered and leave their control, and what
 * a tool bar counts as a button. The fixture hangs three sheets on one page control and counts its
 * change events.
 */
#include "vcl/ComCtrls.h"

#include <gtest/gtest.h>

namespace {

class TChanges {
public:
  void Changed(TObject*) { ++Count; }
  int Count = 0;
};

class PageControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Hooked before the sheets are added, so the later counts of 0 also show that adding pages
    // fires nothing.
    Pages.SetOnChange(MakeEvent<&TChanges::Changed>(&Changes));
    for (TTabSheet*& Sheet : Sheets) {
      Sheet = new TTabSheet(nullptr);
      Sheet->SetPageControl(&Pages);
    }
  }
  TPageControl Pages{nullptr};
  // The sheets have no owner. The page control is their parent and frees those still on it.
  TTabSheet* Sheets[3] = {};
  TChanges Changes;
};

TEST_F(PageControlTest, OnlyTheUsersChangeOfPageFiresOnChange) {
  EXPECT_EQ(Pages.ActivePage(), Sheets[0]) << "the first page shows";
  Pages.SetActivePageIndex(2);
  Pages.SetActivePage(Sheets[1]);
  EXPECT_EQ(Pages.ActivePageIndex(), 1);
  EXPECT_EQ(Changes.Count, 0);
  Pages.SelectPageByUser(Sheets[1]);
  EXPECT_EQ(Changes.Count, 0) << "the page shown already";
  Pages.SelectPageByUser(Sheets[2]);
  EXPECT_EQ(Pages.ActivePage(), Sheets[2]);
  EXPECT_EQ(Changes.Count, 1);

  TPageControl Other(nullptr);
  EXPECT_THROW(Other.SetActivePage(Sheets[0]), EInvalidOperation);
}

TEST_F(PageControlTest, PagesMoveByPageIndexAndLeaveWhenFreed) {
  // The order goes from 0, 1, 2 to 2, 0, 1.
  Sheets[2]->SetPageIndex(0);
  EXPECT_EQ(Pages.Pages(0), Sheets[2]);
  EXPECT_EQ(Sheets[0]->PageIndex(), 1);
  // An index past the end means the last place: the order becomes 2, 1, 0.
  Sheets[0]->SetPageIndex(99);
  EXPECT_EQ(Pages.Pages(2), Sheets[0]);

  Pages.SetActivePage(Sheets[1]);
  // Freeing the page shown leaves no active page; no neighbour takes its place.
  Free(Sheets[1]);
  EXPECT_EQ(Pages.PageCount(), 2);
  EXPECT_EQ(Pages.ControlCount(), 2);
  EXPECT_EQ(Pages.ActivePage(), nullptr);
  // Clearing the parent also takes the sheet off the page control, and the test must then free it.
  Sheets[0]->SetParent(nullptr);
  EXPECT_EQ(Sheets[0]->PageControl(), nullptr);
  EXPECT_EQ(Pages.PageCount(), 1);
  Free(Sheets[0]);
}

TEST(ToolBarTest, ButtonsAreItsToolButtonsAndSeparatorsTakeNoClick) {
  TToolBar Bar(nullptr);
  TChanges Clicks;
  TLabel Other(nullptr);
  Other.SetParent(&Bar);
  auto* Button = new TToolButton(nullptr);
  auto* Separator = new TToolButton(nullptr);
  Separator->SetStyle(tbsSeparator);
  // Both share one counter and are clicked once each, so a count of 1 means that the separator
  // ignored its click.
  for (TToolButton* Each : {Button, Separator}) {
    Each->SetParent(&Bar);
    Each->SetOnClick(MakeEvent<&TChanges::Changed>(&Clicks));
    Each->Click();
  }
  EXPECT_EQ(Bar.ButtonCount(), 2);
  EXPECT_EQ(Bar.Buttons(1), Separator);
  EXPECT_EQ(Clicks.Count, 1);
  EXPECT_TRUE(Bar.EdgeBorders() == TEdgeBorders{ebTop});
  EXPECT_TRUE(Bar.Wrapable());

  auto* Images = new TImageList(nullptr);
  Bar.SetImages(Images);
  // The bar must forget a freed image list rather than keep its pointer.
  Free(Images);
  EXPECT_EQ(Bar.Images(), nullptr);
}

}  // namespace
