#pragma once
// Menus: a tree of menu items under a main or popup menu, and the key
// shortcuts that menu items and actions carry.
#include <vector>

#include "vcl/Classes.h"

class TCustomAction;
class TCustomImageList;
class TMenu;

// A key with its modifiers: Shift $2000, Ctrl $4000, Alt $8000.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
enum TShiftStateItem { ssShift, ssAlt, ssCtrl };
using TShiftState = TSet<TShiftStateItem>;
TShortCut ShortCut(std::uint16_t Key, TShiftState Shift);

// Ties a client (a menu item, a button) to an action: Apply runs when the
// action is set and again whenever the action's caption, hint, state, image
// or shortcut changes. An action that goes away is forgotten.
class TActionLink {
public:
  using TApply = TEvent<void(const TCustomAction& Action)>;

  explicit TActionLink(TApply Apply) : FApply(Apply) {}
  ~TActionLink() { SetAction(nullptr); }
  TActionLink(const TActionLink&) = delete;
  TActionLink& operator=(const TActionLink&) = delete;

  TCustomAction* Action() const { return FAction; }
  void SetAction(TCustomAction* Value);

private:
  friend class TCustomAction;

  TApply FApply;
  TCustomAction* FAction = nullptr;
};

// A menu item and its sub-items, which it owns in the sense of the menu
// tree: freeing an item frees its sub-items.
class TMenuItem : public TComponent {
  RTL_PUBLISHED_CLASS(TMenuItem, TComponent,
                      StrProperty<&TMenuItem::Caption, &TMenuItem::SetCaption>("Caption"),
                      StrProperty<&TMenuItem::Hint, &TMenuItem::SetHint>("Hint"))
public:
  explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
  // Frees its sub-items and leaves its parent item.
  ~TMenuItem() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  // A separator has the caption "-".
  bool IsLine() const { return FCaption == "-"; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }

  // Not owned. The item shows the action's caption, hint, enabled and
  // visible state, image and shortcut, and follows their changes.
  TCustomAction* Action() const { return FActionLink.Action(); }
  void SetAction(TCustomAction* Value) { FActionLink.SetAction(Value); }

  // OnClick, else the action's Execute.
  void Click();
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = Value; }

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // A bad index raises EListError.
  TMenuItem* Items(Integer Index) const;
  // Takes Item from its former parent item to the end.
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  void Insert(Integer Index, TMenuItem* Item);
  // Lets Item go, unfreed.
  void Remove(TMenuItem* Item);
  TMenuItem* Parent() const { return FParent; }
  // The menu at the root of the tree; nil for a loose item.
  TMenu* GetParentMenu() const;

private:
  friend class TMenu;
  void ActionChanged(const TCustomAction& Action);

  String FCaption;
  String FHint;
  bool FEnabled = true;
  bool FVisible = true;
  Integer FImageIndex = -1;
  TShortCut FShortCut = 0;
  TActionLink FActionLink{MakeEvent<&TMenuItem::ActionChanged>(this)};
  TNotifyEvent FOnClick;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on the root item only
  std::vector<TMenuItem*> FItems;
};

class TMenu : public TComponent {
  RTL_CLASS(TMenu, TComponent)
public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  // The root item; its sub-items are the menu's items.
  TMenuItem& Items() { return *FItems; }
  // Not owned.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value) { FImages = Value; }

private:
  TMenuItem* FItems;
  TCustomImageList* FImages = nullptr;
};

class TMainMenu : public TMenu {
  RTL_CLASS(TMainMenu, TMenu)
public:
  using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
  RTL_CLASS(TPopupMenu, TMenu)
public:
  using TMenu::TMenu;

  // Opens the menu at a screen point: OnPopup runs first, and an exception
  // from it (a silent abort) keeps the menu closed and passes on.
  void Popup(Integer X, Integer Y);
  const TNotifyEvent& OnPopup() const { return FOnPopup; }
  void SetOnPopup(TNotifyEvent Value) { FOnPopup = Value; }
  // How often the menu was opened.
  Integer PopupCount() const { return FPopupCount; }

private:
  TNotifyEvent FOnPopup;
  Integer FPopupCount = 0;
};
