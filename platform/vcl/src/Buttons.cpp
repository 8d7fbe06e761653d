/*
 * Mirrors a linked action on a button, whose own click handler takes precedence over executing the
 * action.
 */
#include "vcl/Buttons.h"

void TButton::ActionChanged(const TCustomAction& Action) {
  SetCaption(Action.Caption());
  SetHint(Action.Hint());
  SetEnabled(Action.Enabled());
  SetVisible(Action.Visible());
}

void TButton::Click() {
  if (OnClick())
    TButtonControl::Click();
  else if (TCustomAction* Linked = Action())
    Linked->Execute();
}
