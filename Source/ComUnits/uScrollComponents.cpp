/*
 * Keeps live lists of components by class and runs handlers over them. Components directly owned
 * by the watched owners are filed once under their exact class, and class entries then draw from
 * that map whatever inherits from their own class. Destruction is tracked along two separate
 * paths: a watcher owned by the component takes it out of an entry, while a free notification
 * takes it out of the map and the owner list. New components reach the entries through a rescan or
 * a newly added owner, since nothing here listens for insertions.
 */
#include "uScrollComponents.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace {

String Quoted(const String& S) { return "\"" + S + "\""; }

}  // namespace

// -- _TChildComponent ---------------------------------------------------------

_TChildComponent::_TChildComponent(TComponent* AOwner, TScrollComponent* AList)
    : TComponent((Assert(AOwner != nullptr, "_TChildComponent.Create: AOwner = nil"), AOwner)),
      FCopyOwner(AOwner),
      List(AList) {}

// Runs either because the watched component is destroying what it owns, or because the entry frees
// the watcher after setting List to nil. In the first case the component is already being
// destroyed, so it is looked up by address alone.
_TChildComponent::~_TChildComponent() {
  if (!List) return;
  Assert(FCopyOwner != nullptr, "_TChildComponent.Destroy: program error: FCopyOwner = nil");
  Integer pIndex = List->IndexOf(FCopyOwner);
  Assert(pIndex != -1, "_TChildComponent.Destroy: program error: pIndex = -1");
  List->Forget(pIndex);
}

// -- TScrollComponent ---------------------------------------------------------

TScrollComponent::TScrollComponent(TScrollComponentList* AScrollList, const TClassInfo* AClass)
    : FScrollList(AScrollList), FComponentClass(AClass) {
  Assert(AScrollList != nullptr, "TScrollComponent.Create: AScrollList = nil");
  // Compares the exact class, so entries for a base class and for its descendant can coexist; a
  // component fitting both is tracked in both, with a separate watcher for each.
  Assert(AScrollList->IndexOfClass(AClass) < 0,
         "TScrollComponent.Create: components of Class " + Quoted(AClass->Name) +
             " Is already added");
  AScrollList->Entries.push_back(this);
  AScrollList->Fill(this);
}

TScrollComponent::~TScrollComponent() {
  // Finds nothing when the registry's destructor has already popped this entry.
  std::erase(FScrollList->Entries, this);
  while (!FComponents.empty()) DelComponent(FComponents.front());
}

TComponent* TScrollComponent::Components(Integer Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FComponents[Index];
}

void TScrollComponent::AddHandler(TOnComponentsScrollEvent Handler) {
  // The bound object is not compared: adding the same method for a second object keeps the first
  // binding and drops the new one.
  auto SameCode = [&](const TOnComponentsScrollEvent& H) { return H.CodeKey() == Handler.CodeKey(); };
  if (std::none_of(Handlers.begin(), Handlers.end(), SameCode)) Handlers.push_back(Handler);
}

void TScrollComponent::RemoveHandler(TOnComponentsScrollEvent Handler) {
  auto It = std::find_if(Handlers.begin(), Handlers.end(), [&](const TOnComponentsScrollEvent& H) {
    return H.CodeKey() == Handler.CodeKey();
  });
  if (It != Handlers.end()) Handlers.erase(It);
}

void TScrollComponent::CheckClass(const char* Operation, const TComponent* C) const {
  // Nil passes here: AddComponent then fails in the watcher's assertion, while DelComponent finds
  // no index and returns.
  if (!C || C->InheritsFrom(FComponentClass)) return;
  AssertFailed(String("TScrollComponent.") + Operation + ": " + Quoted(C->ClassName()) +
                   " class is not inherited " + Quoted(FComponentClass->Name) + " class",
               __FILE__, __LINE__);
}

void TScrollComponent::AddComponent(TComponent* C) {
  CheckClass("AddComponent", C);
  if (IndexOf(C) >= 0) return;
  // The watcher first: it refuses a nil component before the list takes it.
  auto* Watcher = new _TChildComponent(C, this);
  FComponents.push_back(C);
  Watchers.push_back(Watcher);
}

void TScrollComponent::DelComponent(TComponent* C) {
  CheckClass("DelComponent", C);
  Integer Index = IndexOf(C);
  if (Index < 0) return;
  // Fetched before Forget erases its slot. List must be nil before the free, or the watcher's
  // destructor would look for a component no longer listed and fail its assertion.
  _TChildComponent* Watcher = Watchers[Index];
  Forget(Index);
  Watcher->List = nullptr;
  Free(Watcher);
}

void TScrollComponent::RunHandlers() {
  // Bounds are read again each time: a handler may free components.
  for (size_t I = 0; I < FComponents.size(); ++I)
    for (size_t H = 0; H < Handlers.size() && I < FComponents.size(); ++H)
      CallHandler(Handlers[H], FComponents[I]);
}

void TScrollComponent::RunHandler(TOnComponentsScrollEvent Handler) {
  for (size_t I = 0; I < FComponents.size(); ++I) CallHandler(Handler, FComponents[I]);
}

void TScrollComponent::CallHandler(TOnComponentsScrollEvent Handler, TComponent* pComponent) {
  // Low code addresses are not routines: they mark unset or damaged handlers.
  if (reinterpret_cast<std::uintptr_t>(Handler.CodeKey()) > 0xFFFF && pComponent)
    Handler(pComponent);
}

Integer TScrollComponent::IndexOf(const TComponent* C) const {
  auto It = std::find(FComponents.begin(), FComponents.end(), C);
  return It == FComponents.end() ? -1 : static_cast<Integer>(It - FComponents.begin());
}

// Both erasures belong together, because a component and its watcher are matched by index alone.
void TScrollComponent::Forget(Integer Index) {
  FComponents.erase(FComponents.begin() + Index);
  Watchers.erase(Watchers.begin() + Index);
}

void TScrollComponent::Clear() {
  while (!FComponents.empty()) {
    // The lists have equal length, so the last watcher belongs to the component at Count() - 1;
    // working from the back shifts no other elements.
    _TChildComponent* Watcher = Watchers.back();
    Forget(Count() - 1);
    Watcher->List = nullptr;
    Free(Watcher);
  }
}

// -- TScrollComponentList -----------------------------------------------------

// Asks every mapped component and watched owner to say when it goes.
class TScrollComponentList::TDeathWatch : public TComponent {
public:
  explicit TDeathWatch(TScrollComponentList* AList) : TComponent(nullptr), FList(AList) {}

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // Entries are not touched here, as their watchers handle that.
    if (Operation == opRemove) FList->Forget(AComponent);
    TComponent::Notification(AComponent, Operation);
  }

private:
  TScrollComponentList* FList;
};

bool TScrollComponentList::TClassOrder::operator()(const TClassInfo* A,
                                                   const TClassInfo* B) const {
  int Order = std::strcmp(A->Name, B->Name);
  // Ordering by name keeps the class order independent of memory addresses. The address decides
  // only between distinct classes of the same name, which the map would otherwise merge into one
  // key.
  return Order != 0 ? Order < 0 : std::less<const TClassInfo*>()(A, B);
}

TScrollComponentList::TScrollComponentList(TComponent* AOwner)
    : FDeathWatch(std::make_unique<TDeathWatch>(this)) {
  AddOwner(AOwner);
}

TScrollComponentList::~TScrollComponentList() {
  while (!Entries.empty()) {
    TScrollComponent* Entry = Entries.back();
    // Popped before the delete, so that the entry's destructor does not alter Entries during this
    // loop.
    Entries.pop_back();
    delete Entry;
  }
  // The death watch goes last and takes its free notifications with it.
}

void TScrollComponentList::AddOwner(TComponent* Owner) {
  if (!Owner || std::find(Owners.begin(), Owners.end(), Owner) != Owners.end()) return;
  Owners.push_back(Owner);
  FDeathWatch->FreeNotification(Owner);
  FileComponentsOf(Owner);
  // Must follow the filing, since Fill reads only the class map. Components an entry already
  // tracks are skipped, so existing entries keep their order and gain the new ones at the end.
  for (TScrollComponent* Entry : Entries) Fill(Entry);
}

void TScrollComponentList::AddHandler(const TClassInfo* AClass,
                                      TOnComponentsScrollEvent Handler) {
  Integer Index = IndexOfClass(AClass);
  // The constructor puts the new entry into Entries and fills it, so nothing is pushed here. The
  // handler is stored but not run.
  TScrollComponent* Entry = Index >= 0 ? Entries[Index] : new TScrollComponent(this, AClass);
  Entry->AddHandler(Handler);
}

void TScrollComponentList::RemoveHandler(const TClassInfo* AClass,
                                         TOnComponentsScrollEvent Handler) {
  Integer Index = IndexOfClass(AClass);
  if (Index >= 0) Entries[Index]->RemoveHandler(Handler);
}

Integer TScrollComponentList::IndexOfClass(const TClassInfo* AClass) const {
  auto It = std::find_if(Entries.begin(), Entries.end(),
                         [&](const TScrollComponent* E) { return E->ComponentClass() == AClass; });
  return It == Entries.end() ? -1 : static_cast<Integer>(It - Entries.begin());
}

TScrollComponent* TScrollComponentList::Items(Integer Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return Entries[Index];
}

// All owners are filed before any entry is rebuilt. As entries are refilled from the class map
// alone, a component removed with DelComponent returns if it is still filed, and one added by hand
// but never filed is dropped.
void TScrollComponentList::Rescan() {
  for (TComponent* Owner : Owners) FileComponentsOf(Owner);
  for (TScrollComponent* Entry : Entries) {
    Entry->Clear();
    Fill(Entry);
  }
}

void TScrollComponentList::RunHandlers() {
  // Indexed with the size read again, because a handler may add an entry and so reallocate
  // Entries; such an entry is run in the same pass.
  for (size_t I = 0; I < Entries.size(); ++I) Entries[I]->RunHandlers();
}

void TScrollComponentList::FileComponentsOf(TComponent* Owner) {
  for (Integer I = 0; I < Owner->ComponentCount(); ++I) AddToClassMap(Owner->Components(I));
}

void TScrollComponentList::AddToClassMap(TComponent* C) {
  // Watchers are the registry's own; filing them would breed watchers of
  // watchers when a tracked component is also a watched owner.
  if (C->IsClass(_TChildComponent::StaticClass())) return;
  // A failed insertion means the component is already filed, which keeps repeated scans from
  // listing it twice.
  if (!FFiledClass.emplace(C, C->ClassType()).second) return;
  ClassMap[C->ClassType()].push_back(C);
  FDeathWatch->FreeNotification(C);
}

void TScrollComponentList::Fill(TScrollComponent* Entry) {
  for (auto& [Class, List] : ClassMap) {
    // Tests descent, not equality: a component filed under TDBGrid goes into an entry for TDBGrid
    // and also into one for TCustomGrid.
    if (!Class->InheritsFrom(Entry->ComponentClass())) continue;
    for (TComponent* C : List) Entry->AddComponent(C);
  }
}

void TScrollComponentList::Forget(TComponent* C) {
  auto Filed = FFiledClass.find(C);
  if (Filed != FFiledClass.end()) {
    // Uses the class recorded at filing, and must read it before the record is erased below. A
    // class left without components loses its map key.
    auto Class = ClassMap.find(Filed->second);
    std::erase(Class->second, C);
    if (Class->second.empty()) ClassMap.erase(Class);
    FFiledClass.erase(Filed);
  }
  // Runs whether or not C was filed, since a watched owner may also be a filed component of
  // another owner.
  std::erase(Owners, C);
}
