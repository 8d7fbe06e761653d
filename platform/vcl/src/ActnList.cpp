/*
 * Runs and refreshes actions, first through the handler of the list that holds them and then
 * through their own. Lists enter a process-wide registry on construction and leave it on
 * destruction, and the idle pass walks that registry. Changes to an action flow out to its clients
 * through links. Destructors clear the pointers held on the other side, so an action and its list
 * can go in either order.
 */
#include "vcl/ActnList.h"

#include <algorithm>

#include "rtl/Strings.h"

namespace {
std::vector<TCustomActionList*>& ActionLists() {
  static std::vector<TCustomActionList*> Live;
  return Live;
}

template <class T>
bool Contains(const std::vector<T*>& Items, const T* Item) {
  return std::find(Items.begin(), Items.end(), Item) != Items.end();
}
}  // namespace

TCustomAction::~TCustomAction() {
  SetActionList(nullptr);
  for (TActionLink* Link : FLinks) Link->FAction = nullptr;
}

void TCustomAction::Changed() {
  // A client may let go of the action while it follows the change.
  const std::vector<TActionLink*> Links = FLinks;
  for (TActionLink* Link : Links)
    if (Contains(FLinks, Link)) Link->FApply(*this);
}

// Setting the list it already has moves the action to the end of that list.
void TCustomAction::SetActionList(TCustomActionList* AList) {
  if (FActionList) std::erase(FActionList->FActions, this);
  FActionList = AList;
  if (FActionList) FActionList->FActions.push_back(this);
}

// A list handler that sets Handled keeps the action's own handler from running; a disabled action
// reaches neither.
bool TCustomAction::Execute() {
  if (!FEnabled) return false;
  bool Handled = false;
  if (FActionList && FActionList->FOnExecute) FActionList->FOnExecute(this, Handled);
  if (Handled) return true;
  if (!FOnExecute) return false;
  FOnExecute(this);
  return true;
}

bool TCustomAction::Update() {
  bool Handled = false;
  if (FActionList && FActionList->FOnUpdate) FActionList->FOnUpdate(this, Handled);
  if (Handled) return true;
  if (!FOnUpdate) return false;
  FOnUpdate(this);
  return true;
}

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {
  ActionLists().push_back(this);
}

TCustomActionList::~TCustomActionList() {
  std::erase(ActionLists(), this);
  for (TCustomAction* Action : FActions) Action->FActionList = nullptr;
}

TCustomAction* TCustomActionList::Actions(Integer Index) const {
  if (Index < 0 || Index >= ActionCount())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FActions[Index];
}

bool TCustomActionList::IsShortCut(TShortCut Key) {
  for (TCustomAction* Action : FActions)
    if (Action->ShortCut() == Key && Action->Enabled()) {
      // The first enabled match uses up the key even when Execute finds no handler. Returning at
      // once also means the walk never resumes over a list the handler changed.
      Action->Execute();
      return true;
    }
  return false;
}

void TCustomActionList::UpdateActions() {
  // A handler may add or free actions: walk a copy, skipping those gone.
  const std::vector<TCustomAction*> Actions = FActions;
  for (TCustomAction* Action : Actions)
    if (Contains(FActions, Action)) Action->Update();
}

void IdleUpdateActions() {
  // A handler may free a list, or the form holding several.
  const std::vector<TCustomActionList*> Lists = ActionLists();
  for (TCustomActionList* List : Lists)
    if (Contains(ActionLists(), List)) List->UpdateActions();
}
