/*
 * Presents a radio group's items as a string list whose entries are the captions of real radio
 * buttons in FButtons. The selected index is not stored; ItemIndex finds it by asking the buttons,
 * so it follows insertions and deletions by itself.
 */
#include "vcl/ExtCtrls.h"

#include <algorithm>

#include "rtl/Strings.h"

Integer TRadioGroupItems::Count() const { return static_cast<Integer>(FGroup.FButtons.size()); }

String TRadioGroupItems::Strings(Integer Index) const { return FGroup.Buttons(Index)->Caption(); }

void TRadioGroupItems::SetStrings(Integer Index, const String& S) {
  FGroup.Buttons(Index)->SetCaption(S);
}

void TRadioGroupItems::Insert(Integer Index, const String& S) {
  if (Index < 0 || Index > Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  auto* Button = new TRadioButton(nullptr);
  Button->SetCaption(S);
  Button->SetOnClick(MakeEvent<&TCustomRadioGroup::ButtonClick>(&FGroup));
  // The buttons follow the group's other controls in item order.
  FGroup.FButtons.insert(FGroup.FButtons.begin() + Index, Button);
  Button->SetParent(&FGroup);
  // Raising each later button in turn puts the new one before them: with A, B, C and an insert at
  // 1, B and then C move to the front.
  for (Integer I = Index + 1; I < Count(); ++I) FGroup.FButtons[I]->BringToFront();
}

void TRadioGroupItems::Delete(Integer Index) {
  TRadioButton* Button = FGroup.Buttons(Index);
  // The button leaves the list before it is freed, so FButtons holds no dead pointer.
  FGroup.FButtons.erase(FGroup.FButtons.begin() + Index);
  Free(Button);
}

void TRadioGroupItems::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

TCustomRadioGroup::~TCustomRadioGroup() {
  // The buttons go with the other child controls.
  FButtons.clear();
}

Integer TCustomRadioGroup::ItemIndex() const {
  auto Checked = std::find_if(FButtons.begin(), FButtons.end(),
                              [](const TRadioButton* Button) { return Button->Checked(); });
  return Checked == FButtons.end() ? -1 : static_cast<Integer>(Checked - FButtons.begin());
}

void TCustomRadioGroup::SetItemIndex(Integer Value) {
  // Checking one button unchecks its siblings; an index outside the items, such as -1, clears them
  // all.
  if (Value >= 0 && Value < FItems.Count()) return FButtons[Value]->SetChecked(true);
  for (TRadioButton* Button : FButtons) Button->SetChecked(false);
}

TRadioButton* TCustomRadioGroup::Buttons(Integer Index) const {
  if (Index < 0 || Index >= static_cast<Integer>(FButtons.size()))
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FButtons[Index];
}

void TCustomRadioGroup::ButtonClick(TObject*) { Click(); }
