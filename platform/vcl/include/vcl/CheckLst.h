#pragma once
// A list box whose items carry a check mark and can be disabled. Marks set
// in code fire nothing; the user's toggle of a mark fires OnClickCheck.
#include "vcl/StdCtrls.h"

class TCheckListBox : public TCustomListBox {
  RTL_PUBLISHED_CLASS(TCheckListBox, TCustomListBox,
                      StringsProperty<&TCheckListBox::Items, &TCheckListBox::SetItems>("Items"))
public:
  using TCustomListBox::TCustomListBox;

  // A bad index raises EListError.
  bool Checked(Integer Index) const { return Item(Index).Checked; }
  void SetChecked(Integer Index, bool Value) { Item(Index).Checked = Value; }
  bool ItemEnabled(Integer Index) const { return Item(Index).Enabled; }
  void SetItemEnabled(Integer Index, bool Value) { Item(Index).Enabled = Value; }

  // The user clicks the mark of item Index: an enabled item's mark turns
  // over and OnClickCheck fires; a disabled item stays as it is.
  void ToggleCheckByUser(Integer Index);
  const TNotifyEvent& OnClickCheck() const { return FOnClickCheck; }
  void SetOnClickCheck(TNotifyEvent Value) { FOnClickCheck = Value; }

private:
  TControlItems::TItem& Item(Integer Index) const {
    return static_cast<TControlItems*>(Items())->At(Index);
  }

  TNotifyEvent FOnClickCheck;
};
