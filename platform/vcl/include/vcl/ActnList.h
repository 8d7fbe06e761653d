#pragma once
// Actions: named commands with a caption, hint, shortcut and state that
// buttons and menu items take over. An action list updates its actions at
// idle time, when the message loop (or a test) calls IdleUpdateActions.
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Menus.h"

class TCustomActionList;
class TCustomImageList;

using TActionEvent = TEvent<void(TCustomAction* Action, bool& Handled)>;

class TCustomAction : public TComponent {
  RTL_PUBLISHED_CLASS(TCustomAction, TComponent,
                      StrProperty<&TCustomAction::Caption, &TCustomAction::SetCaption>("Caption"),
                      StrProperty<&TCustomAction::Hint, &TCustomAction::SetHint>("Hint"))
public:
  explicit TCustomAction(TComponent* AOwner) : TComponent(AOwner) {}
  // Leaves its action list; its clients forget it.
  ~TCustomAction() override;

  // A change of caption, hint, state, image or shortcut reaches every
  // client linked to the action (TActionLink).
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { Change(FCaption, Value); }
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { Change(FHint, Value); }
  const String& Category() const { return FCategory; }
  void SetCategory(const String& Value) { FCategory = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { Change(FEnabled, Value); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { Change(FVisible, Value); }
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { Change(FImageIndex, Value); }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { Change(FShortCut, Value); }

  // Moves the action to the end of AList; nil takes it out.
  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* AList);

  // The list's OnExecute, unless it handles the action, then OnExecute.
  // False when nobody executed it (or the action is disabled).
  bool Execute();
  // The list's OnUpdate, unless it handles the action, then OnUpdate.
  bool Update();

  const TNotifyEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(TNotifyEvent Value) { FOnExecute = Value; }
  const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TNotifyEvent Value) { FOnUpdate = Value; }

private:
  friend class TCustomActionList;
  friend class TActionLink;

  template <class T>
  void Change(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
  void Changed();

  String FCaption;
  String FHint;
  String FCategory;
  bool FEnabled = true;
  bool FVisible = true;
  Integer FImageIndex = -1;
  TShortCut FShortCut = 0;
  TCustomActionList* FActionList = nullptr;
  std::vector<TActionLink*> FLinks;
  TNotifyEvent FOnExecute;
  TNotifyEvent FOnUpdate;
};

class TAction : public TCustomAction {
  RTL_CLASS(TAction, TCustomAction)
public:
  using TCustomAction::TCustomAction;
};

class TCustomActionList : public TComponent {
  RTL_CLASS(TCustomActionList, TComponent)
public:
  explicit TCustomActionList(TComponent* AOwner);
  // Its actions stay, outside any list.
  ~TCustomActionList() override;

  Integer ActionCount() const { return static_cast<Integer>(FActions.size()); }
  // A bad index raises EListError.
  TCustomAction* Actions(Integer Index) const;

  // Not owned.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value) { FImages = Value; }

  // Runs the enabled action with this shortcut; False when there is none.
  bool IsShortCut(TShortCut Key);
  // Updates every action.
  void UpdateActions();

  const TActionEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(TActionEvent Value) { FOnExecute = Value; }
  const TActionEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TActionEvent Value) { FOnUpdate = Value; }

private:
  friend class TCustomAction;

  std::vector<TCustomAction*> FActions;
  TCustomImageList* FImages = nullptr;
  TActionEvent FOnExecute;
  TActionEvent FOnUpdate;
};

class TActionList : public TCustomActionList {
  RTL_CLASS(TActionList, TCustomActionList)
public:
  using TCustomActionList::TCustomActionList;
};

// The idle step of the message loop: every action list alive updates its
// actions.
void IdleUpdateActions();
