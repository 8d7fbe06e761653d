#pragma once
// Opening a popup menu at a control, as a drop-down button does.
class TControl;
class TPopupMenu;

// Opens PopupMenu (nil does nothing) just below the lower left corner of
// Control; without a control, at the screen's origin.
void MenuOpen(const TControl* Control, TPopupMenu* PopupMenu);
