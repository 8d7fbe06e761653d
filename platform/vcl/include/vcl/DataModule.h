#pragma once
// A data module: a non-visual container of components (sessions, queries,
// packages) with creation and destruction events. Make it with
// Construct<T>(...): the stored components of every class are built by the
// constructors, then AfterConstruction finishes the module.
//
// OnCreate runs inside CreateModule with the old creation order, after it
// otherwise. OnDestroy runs in BeforeDestruction, while the whole module and
// its components still exist: first with the new creation order, inside
// DestroyModule with the old one.
#include "vcl/Classes.h"

class TDataModule : public TComponent {
  RTL_CLASS(TDataModule, TComponent)
public:
  explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}

  void AfterConstruction() override;
  void BeforeDestruction() override;

  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = Value; }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = Value; }

protected:
  // The constructor's own work, once every stored component exists. A
  // descendant that adds construction steps overrides it and calls the
  // inherited one first.
  virtual void CreateModule();
  // The destructor's own work, while the module is whole. A descendant
  // overrides it with its steps and calls the inherited one last.
  virtual void DestroyModule();
  virtual void DoCreate();
  virtual void DoDestroy();

private:
  bool FOldCreateOrder = false;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
};
