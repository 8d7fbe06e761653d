/*
 * Checks how actions, their list and a bound menu item work together: the idle tick that refreshes
 * actions, shortcuts that run them, and changes that pass on to the menu item. The handlers record
 * their runs in Calls, so a test can check order and also that something did not run.
 */
#include "vcl/ActnList.h"

#include <gtest/gtest.h>

#include <vector>

#include "vcl/Menus.h"

namespace {

class ActionsTest : public ::testing::Test {
public:
  void SetUp() override {
    Owner = new TComponent(nullptr);
    List = new TActionList(Owner);
    Action = new TAction(Owner);
    Action->SetActionList(List);
  }
  // Lists, actions and menus are created with this owner and go with it, so tests free only what
  // they want gone early.
  void TearDown() override { Free(Owner); }

  void ActionExecute(TObject* Sender) { Calls.push_back("execute"); }
  void ActionUpdate(TObject* Sender) {
    Calls.push_back("update");
    // Leaves a lasting trace, so the test can see that the update reached the action's state.
    Action->SetEnabled(false);
  }
  void FreeLateAndOther(TObject* Sender) {
    for (TComponent* Component : FreeOnUpdate) Free(Component);
    // Clearing the list keeps a second update from freeing the same components again.
    FreeOnUpdate.clear();
  }
  void ListUpdate(TCustomAction* Sender, bool& Handled) {
    Calls.push_back("list update");
    Handled = HandledByList;
  }

  TComponent* Owner = nullptr;
  TActionList* List = nullptr;
  TAction* Action = nullptr;
  std::vector<String> Calls;
  bool HandledByList = false;
  std::vector<TComponent*> FreeOnUpdate;
};

TEST_F(ActionsTest, IdleTickUpdatesThroughTheListFirst) {
  Action->SetOnUpdate(MakeEvent<&ActionsTest::ActionUpdate>(this));
  List->SetOnUpdate(MakeEvent<&ActionsTest::ListUpdate>(this));
  IdleUpdateActions();
  EXPECT_EQ(Calls, (std::vector<String>{"list update", "update"}));
  EXPECT_FALSE(Action->Enabled());

  Calls.clear();
  // Once the list's handler reports the update as handled, the action's own handler must not run.
  HandledByList = true;
  IdleUpdateActions();
  EXPECT_EQ(Calls, (std::vector<String>{"list update"}));
}

TEST_F(ActionsTest, IdleTickSkipsWhatAnUpdateFreed) {
  // A form closing from an update handler takes its lists and actions along.
  auto* Other = new TActionList(Owner);
  auto* Late = new TAction(Owner);
  Late->SetActionList(List);
  Late->SetOnUpdate(MakeEvent<&ActionsTest::ActionExecute>(this));
  (new TAction(Owner))->SetActionList(Other);
  Action->SetOnUpdate(MakeEvent<&ActionsTest::FreeLateAndOther>(this));
  // Action joined the list before Late, so its handler frees Late and the list Other while the
  // tick still has them ahead. An "execute" in Calls would mean that Late was updated after being
  // freed.
  FreeOnUpdate = {Late, Other};
  IdleUpdateActions();
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(List->ActionCount(), 1);
}

TEST_F(ActionsTest, ShortCutRunsOnlyAnEnabledAction) {
  Action->SetShortCut(ShortCut(0x7B, {ssCtrl, ssShift}));
  // The key code is 123, Shift adds 8192 and Ctrl 16384, which makes 24699.
  EXPECT_EQ(Action->ShortCut(), 24699);
  Action->SetOnExecute(MakeEvent<&ActionsTest::ActionExecute>(this));
  // IsShortCut also runs the matching action, which is where the single "execute" below comes
  // from.
  EXPECT_TRUE(List->IsShortCut(24699));
  EXPECT_FALSE(List->IsShortCut(ShortCut('F', {ssCtrl})));
  Action->SetEnabled(false);
  EXPECT_FALSE(List->IsShortCut(24699));
  EXPECT_EQ(Calls, (std::vector<String>{"execute"}));
}

TEST_F(ActionsTest, MenuItemFollowsTheActionAndRunsIt) {
  Action->SetCaption("Find");
  Action->SetHint("Find a record");
  Action->SetOnExecute(MakeEvent<&ActionsTest::ActionExecute>(this));
  auto* Menu = new TPopupMenu(Owner);
  auto* Item = new TMenuItem(Owner);
  Menu->Items().Add(Item);
  Item->SetAction(Action);
  EXPECT_EQ(Item->Caption(), "Find");
  EXPECT_EQ(Item->Hint(), "Find a record");
  EXPECT_EQ(Item->GetParentMenu(), Menu);
  // Texts set after the binding, as a form's run-time texts are, reach the item.
  Action->SetCaption("Поиск");
  Action->SetHint("Поиск записи");
  Action->SetImageIndex(3);
  Action->SetShortCut(ShortCut('F', {ssCtrl}));
  Action->SetVisible(false);
  EXPECT_EQ(Item->Caption(), "Поиск");
  EXPECT_EQ(Item->Hint(), "Поиск записи");
  EXPECT_EQ(Item->ImageIndex(), 3);
  EXPECT_EQ(Item->ShortCut(), ShortCut('F', {ssCtrl}));
  EXPECT_FALSE(Item->Visible());
  Item->Click();
  EXPECT_EQ(Calls, (std::vector<String>{"execute"}));
  // Freeing the action must clear the item's pointer and remove the action from its list.
  Free(Action);
  EXPECT_EQ(Item->Action(), nullptr);
  EXPECT_EQ(List->ActionCount(), 0);
}

}  // namespace
