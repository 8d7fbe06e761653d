/*
 * Checks that opening a menu for a control fires the menu's popup event once, with the menu as
 * sender.
 */
#include "Lumbrick/MenuOpen.h"

#include <gtest/gtest.h>

#include "vcl/Buttons.h"
#include "vcl/Menus.h"

namespace {

class TPopups {
public:
  void Popup(TObject* Sender) { Menus.push_back(Sender); }
  std::vector<TObject*> Menus;
};

TEST(MenuOpenTest, OpensTheMenuThroughItsPopup) {
  TPopupMenu Menu(nullptr);
  TPopups Popups;
  Menu.SetOnPopup(MakeEvent<&TPopups::Popup>(&Popups));
  TButton Button(nullptr);
  MenuOpen(&Button, &Menu);
  // A null menu is ignored, so the count stays 1.
  MenuOpen(&Button, nullptr);
  EXPECT_EQ(Menu.PopupCount(), 1);
  EXPECT_EQ(Popups.Menus, std::vector<TObject*>{&Menu});
}

}  // namespace
