/*
 * Builds the panel from its four children and turns the buttons' clicks into the panel's own
 * events.
 */
#include "Lumbrick/EditPanel.h"

#include "MakeChild.h"

TEditPanel::TEditPanel(TComponent* AOwner)
    : TPanel(AOwner),
      FLabel(MakeChild<TLabel>(this)),
      FEditBox(MakeChild<TBoundMemo>(this)),
      FActionButton(MakeChild<TSpeedButton>(this)),
      FDeleteButton(MakeChild<TSpeedButton>(this)) {
  FLabel->SetAlign(alTop);
  FEditBox->SetAlign(alClient);
  FEditBox->SetReadOnly(true);
  FActionButton->SetCaption("...");
  FActionButton->SetOnClick(MakeEvent<&TEditPanel::ActionClick>(this));
  FDeleteButton->SetCaption("X");
  FDeleteButton->SetOnClick(MakeEvent<&TEditPanel::DeleteClick>(this));
  FDeleteButton->SetVisible(false);
}

void TEditPanel::ActionClick(TObject*) { Click(); }

// Flag starts false, so without a handler, or when the handler leaves it alone, the text stays.
// Emptying it makes DisplayText fall back to TextEmpty.
void TEditPanel::DeleteClick(TObject*) {
  bool Flag = false;
  if (FOnDeleteClick) FOnDeleteClick(this, Flag);
  if (Flag) FEditBox->SetText(String());
}
