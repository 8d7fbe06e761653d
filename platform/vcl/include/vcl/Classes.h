#pragma once
// Components: named objects that an owner holds in creation order and frees
// when it goes. A component can ask to be told (Notification opRemove)
// before another one goes away.
//
// Construction in two steps: C++ cannot reach an override from a base
// constructor, so a class whose creation runs overridable steps does them
// in AfterConstruction, and is made with Construct<T>(...), which runs that
// override after the constructor and destroys the object again when it
// throws. Free runs BeforeDestruction (most derived) before the destructor.
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Events.h"
#include "rtl/Exceptions.h"
#include "vcl/TypInfo.h"

RTL_DECLARE_EXCEPTION(EComponentError, Exception);

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// A set of the values of a small enumeration.
template <class E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Items) {
    for (E Item : Items) Include(Item);
  }
  constexpr bool Contains(E Item) const { return (FBits >> static_cast<unsigned>(Item)) & 1u; }
  constexpr void Include(E Item) { FBits |= 1ull << static_cast<unsigned>(Item); }
  constexpr void Exclude(E Item) { FBits &= ~(1ull << static_cast<unsigned>(Item)); }
  constexpr bool Empty() const { return FBits == 0; }
  friend constexpr bool operator==(TSet, TSet) = default;

private:
  unsigned long long FBits = 0;
};

enum TComponentStateItem { csLoading, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;
enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
  RTL_PUBLISHED_CLASS(TComponent, TPersistent,
                      StrProperty<&TComponent::Name, &TComponent::SetName>("Name"),
                      IntProperty<&TComponent::Tag, &TComponent::SetTag>("Tag"))
public:
  // AOwner (nil allowed) takes the new component as its last one.
  explicit TComponent(TComponent* AOwner);
  // Tells the components that asked, frees the owned components (last
  // first) and leaves the owner.
  ~TComponent() override;

  // Steps of creation and destruction that reach the most derived class.
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() { Destroying(); }

  TComponent* Owner() const { return FOwner; }
  const String& Name() const { return FName; }
  // Empty, or an identifier (letter or "_", then letters, digits, "_")
  // that no other component of the owner has in any case; otherwise raises
  // EComponentError.
  virtual void SetName(const String& NewName);
  Integer Tag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }

  // The directly owned components, in the order they joined.
  Integer ComponentCount() const { return static_cast<Integer>(FComponents.size()); }
  // A bad index raises EListError.
  TComponent* Components(Integer Index) const;
  // Position in the owner's list; -1 without an owner.
  Integer ComponentIndex() const;
  // An owned component by name regardless of case; nil for "" or none.
  TComponent* FindComponent(const String& AName) const;
  // Takes AComponent from its owner, if any, as the last component (its
  // name must be free here) and tells every owned component (opInsert).
  void InsertComponent(TComponent* AComponent);
  // Tells every owned component (opRemove) and lets AComponent go, unfreed.
  void RemoveComponent(TComponent* AComponent);
  // Frees the owned components, last first.
  void DestroyComponents();

  // Both are told (opRemove) before the other one goes away.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  TComponentState ComponentState() const { return FComponentState; }
  // Marks this component and those it owns as being destroyed; a destructor
  // whose work others could observe calls it first.
  void Destroying();

protected:
  // About AComponent joining or leaving this component, or going away when
  // this one asked to be told. The base passes it on to the owned
  // components and forgets a component that goes.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // csDesigning for this component and those it owns.
  void SetDesigning(bool Value);
  // csLoading while the component is being built from its description.
  void Loading() { FComponentState.Include(csLoading); }
  virtual void Loaded() { FComponentState.Exclude(csLoading); }

private:
  void ValidateName(TComponent* Owner, const String& NewName, const TComponent* Except) const;
  void Detach(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  String FName;
  Integer FTag = 0;
  TComponentState FComponentState;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
};

// Destroys Instance (nil does nothing) as the class library does:
// BeforeDestruction, then the destructor.
void Free(TComponent* Instance);

// For an owner that holds a component in a unique_ptr: frees it as Free does.
struct TComponentFree {
  void operator()(TComponent* Instance) const { Free(Instance); }
};

template <class T>
void FreeAndNil(T*& Instance) {
  T* Old = Instance;
  Instance = nullptr;
  Free(Old);
}

// Creates a T and runs its AfterConstruction; when a step throws, the partly
// built object is destroyed and the exception passes on.
template <class T, class... TArgs>
T* Construct(TArgs&&... Args) {
  std::unique_ptr<T> Instance(new T(std::forward<TArgs>(Args)...));
  Instance->AfterConstruction();
  return Instance.release();
}
