#pragma once
// An edit panel: a label above a read-only box whose text is chosen
// elsewhere, an action button that chooses it (the panel's OnClick) and a
// delete button that empties it.
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

// A memo that shows TextEmpty while its text is empty; the text itself
// stays empty.
class TBoundMemo : public TMemo {
  RTL_PUBLISHED_CLASS(TBoundMemo, TMemo,
                      StrProperty<&TBoundMemo::TextEmpty, &TBoundMemo::SetTextEmpty>("TextEmpty"))
public:
  using TMemo::TMemo;

  const String& TextEmpty() const { return FTextEmpty; }
  void SetTextEmpty(const String& Value) { FTextEmpty = Value; }
  // What the box shows.
  const String& DisplayText() const { return Text().empty() ? FTextEmpty : Text(); }

private:
  String FTextEmpty;
};

// The handler sets Flag when it has let go of what the text stood for; the
// panel then empties its box.
using TDeleteClickEvent = TEvent<void(TObject* Sender, bool& Flag)>;

class TEditPanel : public TPanel {
  RTL_CLASS(TEditPanel, TPanel)
public:
  explicit TEditPanel(TComponent* AOwner);

  TLabel* EditLabel() const { return FLabel; }
  TBoundMemo* EditBox() const { return FEditBox; }
  TSpeedButton* ActionButton() const { return FActionButton; }
  TSpeedButton* DeleteButton() const { return FDeleteButton; }

  // Whether the delete button is offered; off at first.
  bool CanDelete() const { return FDeleteButton->Visible(); }
  void SetCanDelete(bool Value) { FDeleteButton->SetVisible(Value); }
  const TDeleteClickEvent& OnDeleteClick() const { return FOnDeleteClick; }
  void SetOnDeleteClick(TDeleteClickEvent Value) { FOnDeleteClick = Value; }

private:
  void ActionClick(TObject* Sender);
  void DeleteClick(TObject* Sender);

  TLabel* FLabel;
  TBoundMemo* FEditBox;
  TSpeedButton* FActionButton;
  TSpeedButton* FDeleteButton;
  TDeleteClickEvent FOnDeleteClick;
};
