#pragma once
// Panels, bevels, splitters and radio groups. A radio group keeps its
// items in its radio buttons: each item is one button among the group's
// controls, in item order, captioned with the item's text.
#include <vector>

#include "vcl/StdCtrls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
  RTL_PUBLISHED_CLASS(TPanel, TWinControl,
                      StrProperty<&TPanel::Caption, &TPanel::SetCaption>("Caption"))
public:
  using TWinControl::TWinControl;

  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value) { FBevelInner = Value; }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value) { FBevelOuter = Value; }

private:
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
};

// Placed on forms only; nothing is drawn headless.
class TBevel : public TControl {
  RTL_CLASS(TBevel, TControl)
public:
  using TControl::TControl;
};

class TSplitter : public TControl {
  RTL_CLASS(TSplitter, TControl)
public:
  explicit TSplitter(TComponent* AOwner) : TControl(AOwner) { SetAlign(alLeft); }
};

class TCustomRadioGroup;

// The items of a radio group: inserting makes a button, deleting frees it,
// writing a text sets the button's caption.
class TRadioGroupItems : public TStrings {
  RTL_CLASS(TRadioGroupItems, TStrings)
public:
  explicit TRadioGroupItems(TCustomRadioGroup& Group) : FGroup(Group) {}
  Integer Count() const override;
  String Strings(Integer Index) const override;
  void SetStrings(Integer Index, const String& S) override;
  void Insert(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;

private:
  TCustomRadioGroup& FGroup;
};

// ItemIndex is the checked button (-1: none). Checking another button, by
// the user or through ItemIndex, fires OnClick.
class TCustomRadioGroup : public TWinControl {
  RTL_CLASS(TCustomRadioGroup, TWinControl)
public:
  explicit TCustomRadioGroup(TComponent* AOwner) : TWinControl(AOwner), FItems(*this) {}
  ~TCustomRadioGroup() override;

  TStrings* Items() const { return const_cast<TRadioGroupItems*>(&FItems); }
  void SetItems(TStrings* Value) { FItems.Assign(Value); }
  Integer ItemIndex() const;
  // Out of range checks no button.
  void SetItemIndex(Integer Value);
  // The button of item Index; a bad index raises EListError.
  TRadioButton* Buttons(Integer Index) const;

private:
  friend class TRadioGroupItems;
  void ButtonClick(TObject* Sender);

  TRadioGroupItems FItems;
  std::vector<TRadioButton*> FButtons;
};

class TRadioGroup : public TCustomRadioGroup {
  RTL_PUBLISHED_CLASS(TRadioGroup, TCustomRadioGroup,
                      StrProperty<&TRadioGroup::Caption, &TRadioGroup::SetCaption>("Caption"),
                      StringsProperty<&TRadioGroup::Items, &TRadioGroup::SetItems>("Items"))
public:
  using TCustomRadioGroup::TCustomRadioGroup;
};
