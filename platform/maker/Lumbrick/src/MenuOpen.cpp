#include "Lumbrick/MenuOpen.h"

#include "vcl/Controls.h"
#include "vcl/Menus.h"

void MenuOpen(const TControl* Control, TPopupMenu* PopupMenu) {
  if (!PopupMenu) return;
  // A form's position is already on the screen; every parent adds its own.
  Integer X = 0;
  Integer Y = Control ? Control->Height() : 0;
  for (const TControl* Item = Control; Item; Item = Item->Parent()) {
    X += Item->Left();
    Y += Item->Top();
  }
  PopupMenu->Popup(X, Y);
}
