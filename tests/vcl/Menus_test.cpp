/*
 * Checks when a popup counts as opened and how freeing a menu item affects the item tree and the
 * component owner. Both tests build on one owner that holds the menu and the items.
 */
#include "vcl/Menus.h"

#include <gtest/gtest.h>

#include "rtl/Exceptions.h"

namespace {

class PopupMenuTest : public ::testing::Test {
public:
  // Menu and items belong to Owner, so this one call cleans up whatever a test has left.
  void TearDown() override { Free(Owner); }
  void AbortPopup(TObject* Sender) { throw EAbort("Operation aborted"); }

  TComponent* Owner = new TComponent(nullptr);
  TPopupMenu* Menu = new TPopupMenu(Owner);
};

TEST_F(PopupMenuTest, AbortInOnPopupKeepsTheMenuClosed) {
  Menu->Popup(0, 0);
  EXPECT_EQ(Menu->PopupCount(), 1);
  Menu->SetOnPopup(MakeEvent<&PopupMenuTest::AbortPopup>(this));
  // The handler's exception leaves Popup before the opening is counted, so the count stays at 1.
  EXPECT_THROW(Menu->Popup(0, 0), EAbort);
  EXPECT_EQ(Menu->PopupCount(), 1);
}

TEST_F(PopupMenuTest, FreeingAnItemFreesItsSubItemsAndLeavesTheTree) {
  auto* Parent = new TMenuItem(Owner);
  auto* Separator = new TMenuItem(Owner);
  auto* Child = new TMenuItem(Owner);
  Separator->SetCaption("-");
  Menu->Items().Add(Parent);
  Menu->Items().Add(Separator);
  Parent->Add(Child);
  EXPECT_TRUE(Separator->IsLine());
  EXPECT_EQ(Child->GetParentMenu(), Menu);
  // Child goes with Parent although Owner owns it too, so Owner drops from four components to two.
  Free(Parent);
  EXPECT_EQ(Menu->Items().Count(), 1);
  EXPECT_EQ(Owner->ComponentCount(), 2);  // the menu and the separator
}

}  // namespace
