#pragma once
// The component registry of a form or data module: per component class, the
// live list of the components of that class and of its descendants, gathered
// from one or more owners, and handlers run over them. Components added to an
// owner are seen at the next Rescan; destroyed ones leave at once.
//
//   TScrollComponentList Registry(Form);
//   Registry.AddHandler(TCustomGrid::StaticClass(), MakeEvent<&TMyForm::SetUpGrid>(Form));
//   Registry.RunHandlers();
#include <map>
#include <memory>
#include <vector>

#include "rtl/Events.h"
#include "rtl/Object.h"
#include "rtl/Types.h"
#include "vcl/Classes.h"

// Handlers count as the same when they bind the same method, whatever object.
using TOnComponentsScrollEvent = TEvent<void(TComponent* pComponent)>;

class TScrollComponent;
class TScrollComponentList;

// Watches one tracked component. It is owned by that component, so it dies
// with it and takes the component out of its entry on the way.
class _TChildComponent : public TComponent {
  RTL_CLASS(_TChildComponent, TComponent)
public:
  _TChildComponent(TComponent* AOwner, TScrollComponent* AList);
  ~_TChildComponent() override;

private:
  friend class TScrollComponent;
  TComponent* FCopyOwner;
  // The entry whose lists hold FCopyOwner and this watcher; nil once the
  // entry has let both go itself.
  TScrollComponent* List;
};

// One class entry: the components of ComponentClass or a descendant, each
// with its watcher at the same index, and the handlers run over them.
class TScrollComponent : public TObject {
  RTL_CLASS(TScrollComponent, TObject)
public:
  // Joins AScrollList, which owns the entry from then on, and tracks every
  // component it knows of AClass or a descendant. A second entry for one
  // class fails an assertion.
  TScrollComponent(TScrollComponentList* AScrollList, const TClassInfo* AClass);
  // Leaves the registry and stops tracking every component.
  ~TScrollComponent() override;
  TScrollComponent(const TScrollComponent&) = delete;
  TScrollComponent& operator=(const TScrollComponent&) = delete;

  TScrollComponentList* ScrollList() const { return FScrollList; }
  const TClassInfo* ComponentClass() const { return FComponentClass; }
  Integer Count() const { return static_cast<Integer>(FComponents.size()); }
  // In tracking order; a bad index raises EListError.
  TComponent* Components(Integer Index) const;

  // Adds Handler unless one with its code address is there already.
  void AddHandler(TOnComponentsScrollEvent Handler);
  // Removes the handler with Handler's code address; later ones move down.
  void RemoveHandler(TOnComponentsScrollEvent Handler);

  // Starts tracking C (nothing when tracked already); C must be of the
  // entry's class or a descendant.
  void AddComponent(TComponent* C);
  // Stops tracking C (nothing when not tracked); same class rule.
  void DelComponent(TComponent* C);

  // Every handler for every tracked component: components outside,
  // handlers inside, both in order.
  void RunHandlers();
  // Handler alone for every tracked component.
  void RunHandler(TOnComponentsScrollEvent Handler);

private:
  friend class _TChildComponent;
  friend class TScrollComponentList;

  Integer IndexOf(const TComponent* C) const;
  void CheckClass(const char* Operation, const TComponent* C) const;
  // Drops the component and its watcher at Index, without freeing the watcher.
  void Forget(Integer Index);
  // Destroys every watcher and empties both lists.
  void Clear();
  static void CallHandler(TOnComponentsScrollEvent Handler, TComponent* pComponent);

  TScrollComponentList* FScrollList;
  const TClassInfo* FComponentClass;
  std::vector<TComponent*> FComponents;
  std::vector<_TChildComponent*> Watchers;
  std::vector<TOnComponentsScrollEvent> Handlers;
};

// The registry. It owns its entries; it learns of destroyed components and
// owners through free notification, so it never holds a dead one.
class TScrollComponentList : public TObject {
  RTL_CLASS(TScrollComponentList, TObject)
public:
  // Watches AOwner (nil allowed) from the start.
  explicit TScrollComponentList(TComponent* AOwner);
  ~TScrollComponentList() override;
  TScrollComponentList(const TScrollComponentList&) = delete;
  TScrollComponentList& operator=(const TScrollComponentList&) = delete;

  // Files Owner's components and lets every entry take what fits; nothing
  // for nil or an owner already watched.
  void AddOwner(TComponent* Owner);

  // The entry of exactly AClass, made when missing, takes Handler.
  void AddHandler(const TClassInfo* AClass, TOnComponentsScrollEvent Handler);
  // Removes Handler from the entry of AClass, if there is one; the entry stays.
  void RemoveHandler(const TClassInfo* AClass, TOnComponentsScrollEvent Handler);

  // The entry of exactly AClass, or -1.
  Integer IndexOfClass(const TClassInfo* AClass) const;
  Integer Count() const { return static_cast<Integer>(Entries.size()); }
  // Entries in the order they were made; a bad index raises EListError.
  TScrollComponent* Items(Integer Index) const;

  // Files every component of each owner not filed yet, wherever it stands
  // in the owner's list, then rebuilds every entry from the class map: grouped by exact class in
  // class-map order, within a class in filing order.
  void Rescan();
  // RunHandlers of every entry, in the order the entries were made.
  void RunHandlers();

private:
  friend class TScrollComponent;
  class TDeathWatch;

  // Class-map order: by class name, then by class identity.
  struct TClassOrder {
    bool operator()(const TClassInfo* A, const TClassInfo* B) const;
  };

  void AddToClassMap(TComponent* C);
  // Files every component of Owner not filed yet.
  void FileComponentsOf(TComponent* Owner);
  // Lets Entry take every mapped component of its class or a descendant.
  void Fill(TScrollComponent* Entry);
  // A mapped component or a watched owner is going away.
  void Forget(TComponent* C);

  // Owned, in the order they were made.
  std::vector<TScrollComponent*> Entries;
  // Every known component by its exact class, in filing order.
  std::map<const TClassInfo*, std::vector<TComponent*>, TClassOrder> ClassMap;
  // The class each mapped component was filed under: a dying component no
  // longer tells its own class.
  std::map<const TComponent*, const TClassInfo*> FFiledClass;
  // The watched owners.
  std::vector<TComponent*> Owners;
  std::unique_ptr<TDeathWatch> FDeathWatch;
};
