/*
 * Checks a memo that shows a substitute text while empty, and the panel that combines such a memo
 * with a label, a choose button and a delete button. TServiceChooser plays the owner of the panel
 * and answers both click events.
 */
#include "Lumbrick/EditPanel.h"

#include <gtest/gtest.h>

namespace {

TEST(BoundMemoTest, ShowsTheEmptyTextOnlyWhileItsTextIsEmpty) {
  struct {
    const char* Text;
    const char* TextEmpty;
    const char* Shown;
  } Cases[] = {{"", "Все", "Все"}, {"12,15", "Все", "12,15"}, {"", "", ""}};
  for (const auto& Case : Cases) {
    TBoundMemo Box(nullptr);
    Box.SetTextEmpty(Case.TextEmpty);
    Box.SetText(Case.Text);
    EXPECT_EQ(Box.DisplayText(), Case.Shown) << Case.Text;
    // The substitute is display only: Text still returns the empty string.
    EXPECT_EQ(Box.Text(), Case.Text);
  }
}

class TServiceChooser {
public:
  void Choose(TObject* Sender) {
    ++Chosen;
    ChosenBy = Sender;
  }
  // The handler's Flag decides whether the panel empties its box.
  void Delete(TObject*, bool& Flag) { Flag = LetGo; }
  bool LetGo = false;
  int Chosen = 0;
  TObject* ChosenBy = nullptr;
};

TEST(EditPanelTest, ButtonsChooseAndEmptyTheBox) {
  TEditPanel Panel(nullptr);
  TServiceChooser Chooser;
  Panel.SetOnClick(MakeEvent<&TServiceChooser::Choose>(&Chooser));
  Panel.SetOnDeleteClick(MakeEvent<&TServiceChooser::Delete>(&Chooser));
  Panel.EditLabel()->SetCaption("Услуги:");
  Panel.EditBox()->SetTextEmpty("Все");

  Panel.ActionButton()->Click();
  EXPECT_EQ(Chooser.Chosen, 1);
  // The sender is the panel itself, not the inner button that was clicked.
  EXPECT_EQ(Chooser.ChosenBy, &Panel);

  EXPECT_FALSE(Panel.CanDelete());
  Panel.SetCanDelete(true);
  EXPECT_TRUE(Panel.DeleteButton()->Visible());

  Panel.EditBox()->SetText("12,15");
  Panel.DeleteButton()->Click();
  EXPECT_EQ(Panel.EditBox()->Text(), "12,15") << "kept while the handler holds on";
  Chooser.LetGo = true;
  Panel.DeleteButton()->Click();
  EXPECT_EQ(Panel.EditBox()->Text(), "");
  EXPECT_EQ(Panel.EditBox()->DisplayText(), "Все");
  EXPECT_EQ(Chooser.Chosen, 1);
}

}  // namespace
