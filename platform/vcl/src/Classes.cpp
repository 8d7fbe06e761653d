/*
 * Keeps the ownership tree of components: an owner lists its components, names are unique within
 * it, and freeing it frees them. Joining and leaving are broadcast down the tree through
 * Notification, while free-notification links carry news of a removal between components outside
 * that relation. Destruction marks the whole subtree first, then tells linked components, frees
 * owned ones from last to first and finally leaves the owner.
 */
#include "vcl/Classes.h"

#include <algorithm>

#include "rtl/Strings.h"

namespace {

bool IsValidIdent(const String& S) {
  auto IsAlpha = [](char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
  };
  if (S.empty() || !IsAlpha(S[0])) return false;
  return std::all_of(S.begin() + 1, S.end(),
                     [&](char C) { return IsAlpha(C) || (C >= '0' && C <= '9'); });
}

void Erase(std::vector<TComponent*>& List, TComponent* Item) { std::erase(List, Item); }

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Each link is dropped on both sides before the other component is told, so a handler cannot
  // find it again. The list is reread on every turn because a handler may change it.
  while (!FFreeNotifies.empty()) {
    TComponent* Other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Erase(Other->FFreeNotifies, this);
    Other->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const String& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  // Names compare without case, so renaming Edit1 to EDIT1 finds the component itself; passing it
  // as the exception lets that through.
  ValidateName(FOwner, NewName, this);
  FName = NewName;
}

void TComponent::ValidateName(TComponent* Owner, const String& NewName,
                              const TComponent* Except) const {
  if (!Owner || NewName.empty()) return;
  TComponent* Found = Owner->FindComponent(NewName);
  if (Found && Found != Except)
    throw EComponentError("A component named " + NewName + " already exists");
}

TComponent* TComponent::Components(Integer Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FComponents[Index];
}

Integer TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto It = std::find(FOwner->FComponents.begin(), FOwner->FComponents.end(), this);
  return static_cast<Integer>(It - FOwner->FComponents.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* Component : FComponents)
    if (SameText(Component->FName, AName)) return Component;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent->FOwner == this) return;
  // Checked before the old owner is left: a name clash throws with the component still where it
  // was.
  ValidateName(this, AComponent->FName, nullptr);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent->FOwner != this) return;
  Notification(AComponent, opRemove);
  Detach(AComponent);
}

void TComponent::Detach(TComponent* AComponent) {
  // Components mostly leave in the reverse order they joined.
  auto Last = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
  // A reverse iterator's base is one element past it, hence the step: with A, B, C and C sought,
  // next(Last).base() points at C.
  if (Last != FComponents.rend()) FComponents.erase(std::next(Last).base());
  AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* Instance = FComponents.back();
    // A component that asked to be told about others may be asked by them
    // now, so it leaves with the notification; the rest just leave.
    if (Instance->FFreeNotifies.empty())
      Detach(Instance);
    else
      RemoveComponent(Instance);
    // Already detached, so its destructor finds no owner and does not call back into this list.
    Free(Instance);
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  auto Add = [](std::vector<TComponent*>& List, TComponent* Item) {
    if (std::find(List.begin(), List.end(), Item) == List.end()) List.push_back(Item);
  };
  // Linked both ways, so whichever goes first can tell the other; a repeated request adds nothing.
  Add(FFreeNotifies, AComponent);
  Add(AComponent->FFreeNotifies, this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  // Links are kept on both sides, so a component with none has none to drop:
  // the common case, as every removal reaches every sibling.
  if (!AComponent || FFreeNotifies.empty()) return;
  Erase(FFreeNotifies, AComponent);
  Erase(AComponent->FFreeNotifies, this);
}

void TComponent::Destroying() {
  // An owner's call has marked its components already, so their own destructors stop here.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* Component : FComponents) Component->Destroying();
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove) RemoveFreeNotification(AComponent);
  // From the end, re-checking the bound: a handler may free components.
  Integer I = ComponentCount() - 1;
  while (I >= 0) {
    FComponents[I]->Notification(AComponent, Operation);
    I = std::min(I - 1, ComponentCount() - 1);
  }
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  for (TComponent* Component : FComponents) Component->SetDesigning(Value);
}

void Free(TComponent* Instance) {
  if (!Instance) return;
  // Runs while the object is still whole; a plain delete would skip it.
  Instance->BeforeDestruction();
  delete Instance;
}
