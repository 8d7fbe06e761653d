/*
 * Builds menu trees, encodes shortcuts and ties items to actions. A menu owns a hidden root item,
 * and each item owns its children through FItems, so freeing the root frees the tree. An action
 * link registers itself with its action and at once applies the action's properties through
 * FApply.
 */
#include "vcl/Menus.h"

#include <algorithm>

#include "rtl/Strings.h"
#include "vcl/ActnList.h"

TShortCut ShortCut(std::uint16_t Key, TShiftState Shift) {
  // The low byte holds the key and the modifiers are flags above it: key 0x53 with ssCtrl gives
  // 0x53 | scCtrl.
  TShortCut Result = Key & 0xFF;
  if (Shift.Contains(ssShift)) Result |= scShift;
  if (Shift.Contains(ssCtrl)) Result |= scCtrl;
  if (Shift.Contains(ssAlt)) Result |= scAlt;
  return Result;
}

TMenuItem::~TMenuItem() {
  Destroying();
  while (!FItems.empty()) {
    TMenuItem* Item = FItems.back();
    FItems.pop_back();
    // The child is cut loose before it is freed; otherwise its destructor would call Remove on
    // this half-destroyed parent.
    Item->FParent = nullptr;
    Free(Item);
  }
  if (FParent) FParent->Remove(this);
}

void TActionLink::SetAction(TCustomAction* Value) {
  if (FAction == Value) return;
  if (FAction) std::erase(FAction->FLinks, this);
  FAction = Value;
  if (!FAction) return;
  FAction->FLinks.push_back(this);
  FApply(*FAction);
}

void TMenuItem::ActionChanged(const TCustomAction& Action) {
  FCaption = Action.Caption();
  FHint = Action.Hint();
  FEnabled = Action.Enabled();
  FVisible = Action.Visible();
  FImageIndex = Action.ImageIndex();
  FShortCut = Action.ShortCut();
}

void TMenuItem::Click() {
  // The item's own handler takes precedence; the linked action runs when there is none.
  if (FOnClick)
    FOnClick(this);
  else if (TCustomAction* Linked = Action())
    Linked->Execute();
}

TMenuItem* TMenuItem::Items(Integer Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FItems[Index];
}

void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
  // Detached first, so Index counts positions in a list without Item, even when it moves within
  // one parent.
  if (Item->FParent) Item->FParent->Remove(Item);
  if (Index < 0 || Index > Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  if (std::erase(FItems, Item)) Item->FParent = nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* Root = this;
  while (Root->FParent) Root = Root->FParent;
  // The root alone has FMenu set, by TMenu's constructor, so an item outside a menu yields null.
  return Root->FMenu;
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  Destroying();
  Free(FItems);
}

void TPopupMenu::Popup(Integer X, Integer Y) {
  if (FOnPopup) FOnPopup(this);
  ++FPopupCount;
}
