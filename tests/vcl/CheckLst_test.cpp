/*
 * Checks that a check list box keeps each item's check, enabled state and object together as items
 * move, and that its click event tells a user's toggle from a change made by code.
 */
#include "vcl/CheckLst.h"

#include <gtest/gtest.h>

namespace {

class TChecks {
public:
  void Checked(TObject*) { ++Count; }
  int Count = 0;
};

TEST(CheckListBoxTest, MarksStayWithTheirItemsAndObjectsAreNotOwned) {
  TCheckListBox List(nullptr);
  // Report lives on the stack, so a list that freed its objects would break on Clear.
  TObject Report;
  List.Items()->AddObject("a", &Report);
  List.Items()->Add("b");
  List.SetChecked(0, true);
  List.SetItemEnabled(0, false);
  // The insertion moves "a" from index 0 to 1. Its check, disabled state and object must move
  // along, and replacing its text must not reset them.
  List.Items()->Insert(0, "first");
  List.Items()->SetStrings(1, "A");
  EXPECT_EQ(List.Items()->CommaText(), "first,A,b");
  EXPECT_TRUE(List.Checked(1));
  EXPECT_FALSE(List.ItemEnabled(1));
  EXPECT_EQ(List.Items()->Objects(1), &Report);
  EXPECT_FALSE(List.Checked(0));
  EXPECT_THROW(List.Checked(3), EListError);
  List.Items()->Clear();  // Report is still the test's
  EXPECT_EQ(List.Count(), 0);
}

TEST(CheckListBoxTest, OnlyTheUsersToggleOfAnEnabledItemFiresOnClickCheck) {
  TCheckListBox List(nullptr);
  TChecks Checks;
  List.SetOnClickCheck(MakeEvent<&TChecks::Checked>(&Checks));
  List.Items()->SetCommaText("a,b");
  List.SetChecked(0, true);
  EXPECT_EQ(Checks.Count, 0);
  List.ToggleCheckByUser(0);
  EXPECT_FALSE(List.Checked(0));
  EXPECT_EQ(Checks.Count, 1);
  List.SetItemEnabled(1, false);
  List.ToggleCheckByUser(1);
  EXPECT_FALSE(List.Checked(1));
  EXPECT_EQ(Checks.Count, 1);
}

}  // namespace
