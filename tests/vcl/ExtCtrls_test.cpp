/*
 * Checks a panel's defaults and how a radio group keeps its buttons in step with its item list.
 * The group's checked button is its item index, so edits to the items, changes by code and clicks
 * all have to agree on it.
 */
#include "vcl/ExtCtrls.h"

#include <gtest/gtest.h>

#include "vcl/TypInfo.h"

namespace {

class TClicks {
public:
  void Click(TObject*) { ++Count; }
  int Count = 0;
};

TEST(PanelTest, StartsRaisedWithoutInnerBevelAndPublishesCaption) {
  TPanel Panel(nullptr);
  EXPECT_EQ(Panel.BevelInner(), bvNone);
  EXPECT_EQ(Panel.BevelOuter(), bvRaised);
  SetStrProp(&Panel, "Caption", "Top");
  EXPECT_EQ(Panel.Caption(), "Top");
}

TEST(RadioGroupTest, ItemsAreButtonsInItemOrder) {
  TRadioGroup Group(nullptr);
  TLabel Other(nullptr);
  Other.SetParent(&Group);
  Group.Items()->SetCommaText("b,c");
  Group.Items()->Insert(0, "a");
  // The items go from b,c to a,b,c and then to a,b,C, so the buttons must follow insertions and
  // new texts.
  Group.Items()->SetStrings(2, "C");
  ASSERT_EQ(Group.ControlCount(), 4);
  EXPECT_EQ(Group.Controls(0), &Other);
  for (Integer I = 0; I < 3; ++I) EXPECT_EQ(Group.Controls(I + 1), Group.Buttons(I));
  EXPECT_EQ(Group.Buttons(0)->Caption(), "a");
  EXPECT_EQ(Group.Buttons(2)->Caption(), "C");
  Group.Items()->Delete(1);
  EXPECT_EQ(GetStrProp(&Group, "Caption"), "");
  EXPECT_EQ(static_cast<TStrings*>(GetObjectProp(&Group, "Items"))->CommaText(), "a,C");
  EXPECT_EQ(Group.ControlCount(), 3);
}

TEST(RadioGroupTest, ItemIndexIsTheCheckedButtonAndAChangeClicks) {
  TRadioGroup Group(nullptr);
  TClicks Clicks;
  Group.SetOnClick(MakeEvent<&TClicks::Click>(&Clicks));
  Group.Items()->SetCommaText("a,b,c");
  EXPECT_EQ(Group.ItemIndex(), -1);

  // A change made by code fires OnClick too, as long as the index really changes.
  Group.SetItemIndex(1);
  EXPECT_EQ(Group.ItemIndex(), 1);
  EXPECT_EQ(Clicks.Count, 1);
  Group.SetItemIndex(1);
  EXPECT_EQ(Clicks.Count, 1) << "the same item again is no change";

  Group.Buttons(2)->SetChecked(true);  // the user's click
  EXPECT_EQ(Group.ItemIndex(), 2);
  EXPECT_FALSE(Group.Buttons(1)->Checked());
  EXPECT_EQ(Clicks.Count, 2);

  // With "a" gone, the checked "c" moves from index 2 to 1. This is no click, and the count stays
  // at 2.
  Group.Items()->Delete(0);
  EXPECT_EQ(Group.ItemIndex(), 1) << "the checked button moves with its item";
  // Two items are left, so 5 is out of range: it clears the choice without an error or a click.
  Group.SetItemIndex(5);
  EXPECT_EQ(Group.ItemIndex(), -1);
  EXPECT_EQ(Clicks.Count, 2);
}

}  // namespace
