#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A window procedure hooked in front of a control's own: records every
// message and upper-cases the "x" of texts it carries.
class TRewriter {
public:
  // The old procedure is saved before the new one is set, as Proc forwards each message to it.
  explicit TRewriter(TControl& Control) : FControl(Control), FOld(Control.WindowProc()) {
    Control.SetWindowProc(MakeEvent<&TRewriter::Proc>(this));
  }
  // Puts the old procedure back, so the hook has to be destroyed before its control. The tests
  // declare it after the control to get that order.
  ~TRewriter() { FControl.SetWindowProc(FOld); }
  std::vector<UINT> Messages;

private:
  void Proc(TMessage& Message) {
    Messages.push_back(Message.Msg);
    // Declared outside the if so that the text LParam points to stays alive until FOld returns.
    String Rewritten;
    // Apart from CM_TEXTCHANGED, a non-zero LParam is read as a C string, so the hook fits only
    // controls whose messages carry text or zero there.
    if (const auto* Text = reinterpret_cast<const char*>(Message.LParam);
        Text && Message.Msg != CM_TEXTCHANGED && String(Text) == "x") {
      Rewritten = "X";
      Message.LParam = reinterpret_cast<LPARAM>(Rewritten.c_str());
    }
    FOld(Message);
  }
  TControl& FControl;
  TWndMethod FOld;
};

struct TListCase {
  const char* Name;
  std::unique_ptr<TCustomListControl> (*Make)();
  UINT Add, Insert;
};

const TListCase ListCases[] = {
    {"list box", [] { return std::unique_ptr<TCustomListControl>(new TListBox(nullptr)); },
     LB_ADDSTRING, LB_INSERTSTRING},
    {"combo box", [] { return std::unique_ptr<TCustomListControl>(new TComboBox(nullptr)); },
     CB_ADDSTRING, CB_INSERTSTRING},
};

TEST(ListControlTest, ItemWritesPassThroughAReplacedProcedure) {
  for (const TListCase& Case : ListCases) {
    auto Control = Case.Make();
    TRewriter Hook(*Control);
    Control->Items()->Add("x");
    Control->Items()->Insert(0, "a");
    Control->Items()->SetStrings(1, "x");
    EXPECT_EQ(Control->Items()->CommaText(), "a,X") << Case.Name;
    ASSERT_GE(Hook.Messages.size(), 2u) << Case.Name;
    EXPECT_EQ(Hook.Messages[0], Case.Add) << Case.Name;
    EXPECT_EQ(Hook.Messages[1], Case.Insert) << Case.Name;
    // Replacing a string ends in an insert message, which is why the x written by SetStrings is
    // upper-cased as well.
    EXPECT_EQ(Hook.Messages.back(), Case.Insert) << Case.Name;
  }
}

TEST(ListControlTest, SelectionFollowsItems) {
  TComboBox Combo(nullptr);
  Combo.Items()->SetCommaText("a,b,c");
  Combo.SetItemIndex(1);
  // Replacing the selected item keeps it selected, although the list does so by inserting a new
  // string.
  Combo.Items()->SetStrings(1, "B");
  EXPECT_EQ(Combo.ItemIndex(), 1);
  Combo.Items()->Insert(0, "z");
  // The insertion at 0 pushes the selected item from 1 to 2; deleting that item then clears the
  // selection.
  EXPECT_EQ(Combo.ItemIndex(), 2);
  Combo.Items()->Delete(2);
  EXPECT_EQ(Combo.ItemIndex(), -1);
  // Three items are left, so index 7 is out of range and selects nothing.
  Combo.SetItemIndex(7);
  EXPECT_EQ(Combo.ItemIndex(), -1);
}

TEST(ListControlTest, TheUsersClickOnAnItemSelectsItAndClicksTheList) {
  TListBox List(nullptr);
  List.Items()->SetCommaText("a,b");
  struct TClicks {
    void Clicked(TObject*) { Selected.push_back(List->ItemIndex()); }
    TListBox* List;
    std::vector<Integer> Selected;
  } Clicks{&List, {}};
  List.SetOnClick(MakeEvent<&TClicks::Clicked>(&Clicks));
  List.SetItemIndex(0);
  List.ClickItemByUser(1);
  EXPECT_EQ(Clicks.Selected, std::vector<Integer>{1}) << "only the user's click fires";
  EXPECT_THROW(List.ClickItemByUser(2), EListError);
}

TEST(TextControlTest, TextWritesPassThroughAReplacedProcedure) {
  TLabel Label(nullptr);
  TMemo Memo(nullptr);
  TRewriter LabelHook(Label), MemoHook(Memo);
  Label.SetCaption("x");
  EXPECT_EQ(Label.Caption(), "X");
  // The text is set first and the change is announced afterwards.
  EXPECT_EQ(LabelHook.Messages, (std::vector<UINT>{WM_SETTEXT, CM_TEXTCHANGED}));
  Memo.Lines()->Add("x");
  // The first line added to an empty memo brings no line break with it.
  EXPECT_EQ(Memo.Text(), "X");
  Memo.Lines()->Add("second");
  EXPECT_EQ(Memo.Lines()->Count(), 2);
  EXPECT_EQ(Memo.Lines()->Strings(1), "second");
}

TEST(PublishedTest, TranslatedPropertiesAreFoundByName) {
  TLabel Label(nullptr);
  TEdit Edit(nullptr);
  TMemo Memo(nullptr);
  TComboBox Combo(nullptr);
  EXPECT_TRUE(IsPublishedProp(&Label, "Caption"));
  EXPECT_TRUE(IsPublishedProp(&Label, "Hint"));
  EXPECT_FALSE(IsPublishedProp(&Edit, "Caption"));
  EXPECT_TRUE(IsPublishedProp(&Edit, "Text"));
  EXPECT_TRUE(IsPublishedProp(&Memo, "Lines"));
  EXPECT_TRUE(IsPublishedProp(&Combo, "Items"));
  SetStrProp(&Label, "Caption", "Name");
  EXPECT_EQ(Label.Caption(), "Name");
}

TEST(RadioButtonTest, CheckingOneUnchecksItsSiblings) {
  TGroupBox Box(nullptr);
  auto* First = new TRadioButton(nullptr);
  auto* Second = new TRadioButton(nullptr);
  First->SetParent(&Box);
  Second->SetParent(&Box);
  // The buttons have no owner, so the shared parent is what makes them a group.
  First->SetChecked(true);
  Second->SetChecked(true);
  EXPECT_FALSE(First->Checked());
  EXPECT_TRUE(Second->Checked());
}

}  // namespace
