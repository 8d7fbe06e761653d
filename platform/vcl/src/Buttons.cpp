/*
 * Links a button to an action, whose caption, hint, enabled and visible state are copied once, on
 * assignment. A click runs the button's own OnClick if set, else the action; a free notification
 * clears the link when the action dies.
 */
#include "vcl/Buttons.h"

void TButton::SetAction(TCustomAction* Value) {
  if (FAction == Value) return;
  if (FAction) RemoveFreeNotification(FAction);
  FAction = Value;
  if (!FAction) return;
  FreeNotification(FAction);
  SetCaption(FAction->Caption());
  SetHint(FAction->Hint());
  SetEnabled(FAction->Enabled());
  SetVisible(FAction->Visible());
}

void TButton::Click() {
  if (OnClick())
    TButtonControl::Click();
  else if (FAction)
    FAction->Execute();
}

void TButton::Notification(TComponent* AComponent, TOperation Operation) {
  TButtonControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FAction) FAction = nullptr;
}
