/*
 * Toggles an enabled item's check, then fires OnClickCheck, so the handler sees the new state.
 */
#include "vcl/CheckLst.h"

void TCheckListBox::ToggleCheckByUser(Integer Index) {
  if (!ItemEnabled(Index)) return;
  SetChecked(Index, !Checked(Index));
  if (FOnClickCheck) FOnClickCheck(this);
}
