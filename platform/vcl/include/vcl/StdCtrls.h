#pragma once
// The standard controls: labels, edits, memos, list and combo boxes,
// buttons, check boxes, radio buttons and group boxes. Item writes of list
// and combo boxes travel through WindowProc as their *_ADDSTRING,
// *_INSERTSTRING, *_DELETESTRING and *_RESETCONTENT messages (LParam: the
// NUL-terminated text), so that a replaced procedure can rewrite them.
#include <vector>

#include "vcl/Controls.h"

class TCustomLabel : public TControl {
  RTL_PUBLISHED_CLASS(TCustomLabel, TControl,
                      StrProperty<&TCustomLabel::Caption, &TCustomLabel::SetCaption>("Caption"))
public:
  using TControl::TControl;
};

class TLabel : public TCustomLabel {
  RTL_CLASS(TLabel, TCustomLabel)
public:
  using TCustomLabel::TCustomLabel;
};

class TStaticText : public TWinControl {
  RTL_PUBLISHED_CLASS(TStaticText, TWinControl,
                      StrProperty<&TStaticText::Caption, &TStaticText::SetCaption>("Caption"))
public:
  using TWinControl::TWinControl;
};

using TKeyPressEvent = TEvent<void(TObject* Sender, char& Key)>;

class TCustomEdit : public TWinControl {
  RTL_CLASS(TCustomEdit, TWinControl)
public:
  explicit TCustomEdit(TComponent* AOwner);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = Value; }

private:
  bool FReadOnly = false;
  TKeyPressEvent FOnKeyPress;
};

class TEdit : public TCustomEdit {
  RTL_PUBLISHED_CLASS(TEdit, TCustomEdit, StrProperty<&TEdit::Text, &TEdit::SetText>("Text"))
public:
  using TCustomEdit::TCustomEdit;
};

class TCustomMemo;

// The memo's lines are its text cut at line breaks; every write sets the
// whole text again.
class TMemoStrings : public TStrings {
  RTL_CLASS(TMemoStrings, TStrings)
public:
  explicit TMemoStrings(TCustomMemo& Memo) : FMemo(Memo) {}
  Integer Count() const override;
  String Strings(Integer Index) const override;
  void Insert(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;

private:
  std::vector<String> Lines() const;
  void SetLines(const std::vector<String>& Lines);

  TCustomMemo& FMemo;
};

class TCustomMemo : public TCustomEdit {
  RTL_CLASS(TCustomMemo, TCustomEdit)
public:
  explicit TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(*this) {}
  TStrings* Lines() const { return const_cast<TMemoStrings*>(&FLines); }
  void SetLines(TStrings* Value) { FLines.Assign(Value); }

private:
  TMemoStrings FLines;
};

class TMemo : public TCustomMemo {
  RTL_PUBLISHED_CLASS(TMemo, TCustomMemo,
                      StringsProperty<&TMemo::Lines, &TMemo::SetLines>("Lines"))
public:
  using TCustomMemo::TCustomMemo;
};

class TCustomListControl;

// The items of a list or combo box: writes are messages to the control,
// whose procedure stores them through Handle. Replacing an item keeps the
// control's selection.
class TControlItems : public TStrings {
  RTL_CLASS(TControlItems, TStrings)
public:
  struct TMessages {
    UINT Add, Insert, Delete, Reset;
  };
  struct TItem {
    String Text;
    TObject* Object = nullptr;  // never owned
    bool Checked = false;
    bool Enabled = true;
  };

  TControlItems(TCustomListControl& Control, TMessages Messages)
      : FControl(Control), FMessages(Messages) {}

  Integer Count() const override { return static_cast<Integer>(FItems.size()); }
  String Strings(Integer Index) const override { return At(Index).Text; }
  TObject* Objects(Integer Index) const override { return At(Index).Object; }
  void SetObjects(Integer Index, TObject* Object) override { At(Index).Object = Object; }
  void SetStrings(Integer Index, const String& S) override;
  Integer Add(const String& S) override;
  void Insert(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;

  // A bad index raises EListError.
  TItem& At(Integer Index);
  const TItem& At(Integer Index) const;
  // Stores an item message of the control, answering the item's index;
  // False for other messages.
  bool Handle(TMessage& Message);
  const TMessages& Messages() const { return FMessages; }

private:
  TCustomListControl& FControl;
  TMessages FMessages;
  std::vector<TItem> FItems;
};

// What list and combo boxes share: items and the selected one (-1: none).
// Deleting the selected item or clearing selects none.
class TCustomListControl : public TWinControl {
  RTL_CLASS(TCustomListControl, TWinControl)
public:
  TCustomListControl(TComponent* AOwner, TControlItems::TMessages Messages);

  TStrings* Items() const { return const_cast<TControlItems*>(&FItems); }
  void SetItems(TStrings* Value) { FItems.Assign(Value); }
  Integer Count() const { return FItems.Count(); }
  Integer ItemIndex() const { return FItemIndex; }
  // Out of range selects none.
  void SetItemIndex(Integer Value);

protected:
  void WndProc(TMessage& Message) override;
  TControlItems& ItemList() { return FItems; }

private:
  TControlItems FItems;
  Integer FItemIndex = -1;
};

class TCustomListBox : public TCustomListControl {
  RTL_CLASS(TCustomListBox, TCustomListControl)
public:
  explicit TCustomListBox(TComponent* AOwner);

  // The user clicks item Index: it becomes the selected one and OnClick
  // fires. A bad index raises EListError.
  void ClickItemByUser(Integer Index);
};

class TListBox : public TCustomListBox {
  RTL_PUBLISHED_CLASS(TListBox, TCustomListBox,
                      StringsProperty<&TListBox::Items, &TListBox::SetItems>("Items"))
public:
  using TCustomListBox::TCustomListBox;
};

class TCustomComboBox : public TCustomListControl {
  RTL_CLASS(TCustomComboBox, TCustomListControl)
public:
  explicit TCustomComboBox(TComponent* AOwner);
};

class TComboBox : public TCustomComboBox {
  RTL_PUBLISHED_CLASS(TComboBox, TCustomComboBox,
                      StrProperty<&TComboBox::Text, &TComboBox::SetText>("Text"),
                      StringsProperty<&TComboBox::Items, &TComboBox::SetItems>("Items"))
public:
  using TCustomComboBox::TCustomComboBox;
};

class TButtonControl : public TWinControl {
  RTL_CLASS(TButtonControl, TWinControl)
public:
  using TWinControl::TWinControl;
};

class TCheckBox : public TButtonControl {
  RTL_PUBLISHED_CLASS(TCheckBox, TButtonControl,
                      StrProperty<&TCheckBox::Caption, &TCheckBox::SetCaption>("Caption"))
public:
  using TButtonControl::TButtonControl;
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }

private:
  bool FChecked = false;
};

// Checking a radio button unchecks its siblings and fires OnClick.
class TRadioButton : public TButtonControl {
  RTL_PUBLISHED_CLASS(TRadioButton, TButtonControl,
                      StrProperty<&TRadioButton::Caption, &TRadioButton::SetCaption>("Caption"))
public:
  using TButtonControl::TButtonControl;
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);

private:
  bool FChecked = false;
};

class TGroupBox : public TWinControl {
  RTL_PUBLISHED_CLASS(TGroupBox, TWinControl,
                      StrProperty<&TGroupBox::Caption, &TGroupBox::SetCaption>("Caption"))
public:
  using TWinControl::TWinControl;
};
