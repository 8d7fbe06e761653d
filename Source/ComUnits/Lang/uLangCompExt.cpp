/*
 * Reads, translates and rewrites the texts of one component, with an adapter class chosen by
 * AdapterClassFor. Control adapters sit in the control's window procedure and act only while
 * RefreshTranslated has PassThrough switched off: Refresh sends the control its own text or items,
 * and HandleMessage swaps in the translation on the way. Hints, menu items, actions, fields and
 * the editors' check box go straight through their properties. A component must outlive its
 * adapter, since the adapter keeps a plain pointer to it.
 */
#include "uLangCompExt.h"

#include <limits>

#include "db/Fields.h"
#include "rtl/Exceptions.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"
#include "vcl/cxCheckBox.h"

namespace {

constexpr Integer MaxInt = std::numeric_limits<Integer>::max();

bool IsControl(const TComponent* Component) {
  return Component->InheritsFrom(TControl::StaticClass());
}

// Writes every item back to its own index; the list control re-inserts it
// with its insert message, which is translated on the way.
void RePutItems(TCustomListControl& List) {
  TStrings* Items = List.Items();
  for (Integer I = 0; I < Items->Count(); ++I) Items->SetStrings(I, Items->Strings(I));
}

}  // namespace

// Tag and the published properties are read once here, so a Tag changed later has no effect on
// this adapter.
TComponentExt::TComponentExt(TComponent* AComponent)
    : FComponent(AComponent),
      FTag(AComponent->Tag()),
      FPublishesCaption(IsPublishedProp(AComponent, "Caption")),
      FPublishesText(IsPublishedProp(AComponent, "Text")) {}

bool TComponentExt::CanHandle(TComponent* AComponent) {
  return IsPublishedProp(AComponent, "Hint") || IsPublishedProp(AComponent, "Caption") ||
         IsPublishedProp(AComponent, "Text");
}

void TComponentExt::RefreshTranslated() {
  // The former value is saved rather than assumed True, so a refresh nested in another does not
  // end translation for the outer one. It is put back on an exception too, or later messages would
  // go on being translated.
  const bool Saved = FPassThrough;
  FPassThrough = false;
  try {
    Refresh();
  } catch (...) {
    FPassThrough = Saved;
    throw;
  }
  FPassThrough = Saved;
}

void TComponentExt::TranslateText(String& S) {
  if (OnGetText) OnGetText(this, S);
}

TConrolExt::TConrolExt(TComponent* AComponent) : TComponentExt(AComponent) {
  Assert(IsControl(AComponent), "TConrolExt.Create: " + AComponent->Name() + "(" +
                                    AComponent->ClassName() + ")" + " not is TControl");
  // The old procedure must be saved before the new one is set, because each message ends up there.
  // The new one is bound to this object, so it has to be taken off before the object goes.
  FOldWindowProc = Control()->WindowProc();
  Control()->SetWindowProc(MakeEvent<&TConrolExt::WndProc>(this));
}

TConrolExt::~TConrolExt() { RestoreWindowProc(); }

void TConrolExt::RestoreWindowProc() {
  // The destructor calls this again after an early release in AfterConstruction; the flag keeps
  // that second call from overwriting a procedure set on the control since.
  if (!FHooked) return;
  Control()->SetWindowProc(FOldWindowProc);
  FHooked = false;
}

void TConrolExt::WndProc(TMessage& Message) {
  // Outside a refresh, texts the program sets itself reach the control unchanged.
  if (PassThrough())
    FOldWindowProc(Message);
  else
    HandleMessage(Message);
}

void TConrolExt::HandleMessage(TMessage& Message) { FOldWindowProc(Message); }

void TConrolExt::PassTranslated(TMessage& Message) {
  const auto* Text = reinterpret_cast<const char*>(Message.LParam);
  // A null pointer is treated as an empty text.
  String Copy = Text ? Text : "";
  TranslateText(Copy);
  const LPARAM Original = Message.LParam;
  Message.LParam = reinterpret_cast<LPARAM>(Copy.c_str());
  FOldWindowProc(Message);
  // Copy ends with this method, so the message must not leave with a pointer into it; the sender
  // gets its own pointer back.
  Message.LParam = Original;
}

void TConrolExt::Refresh() {
  // The hint is set as a property and needs no hooked procedure, so it is translated even for
  // controls released in AfterConstruction.
  TranslateChanged(Control()->Hint(), [this](const String& S) { Control()->SetHint(S); });
}

bool TConrolTxtExt::CanHandle(TComponent* AComponent) {
  // For a tab sheet the visible tab alone decides, in place of the test for published properties.
  if (AComponent->IsClass(TTabSheet::StaticClass()))
    return static_cast<TTabSheet*>(AComponent)->TabVisible();
  return TComponentExt::CanHandle(AComponent);
}

void TConrolTxtExt::AfterConstruction() {
  // HasText is virtual, so this has to wait until the constructors are done. A control released
  // for its Tag still gets its text re-sent by Refresh, but the message no longer passes this
  // adapter and arrives untranslated.
  if (Tag() == MaxInt || !HasText()) RestoreWindowProc();
}

void TConrolTxtExt::Refresh() {
  TConrolExt::Refresh();
  if (!HasText()) return;
  // The local string keeps the buffer alive while the control handles the message.
  const String S = GetText();
  // The untranslated text is sent on purpose: WndProc catches the message and HandleMessage
  // replaces the text.
  Control()->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(S.c_str()));
  Control()->Perform(CM_TEXTCHANGED, 0, 0);
}

void TConrolTxtExt::HandleMessage(TMessage& Message) {
  // At design time the text passes as it is, so the designer does not show a translation in its
  // place.
  if (Message.Msg == WM_SETTEXT && !Component()->ComponentState().Contains(csDesigning))
    PassTranslated(Message);
  else
    TConrolExt::HandleMessage(Message);
}

TCustomMemoExt::TCustomMemoExt(TComponent* AComponent)
    : TCustomEditExt(AComponent), FHasLines(IsPublishedProp(AComponent, "Lines")) {}

void TCustomComboBoxExt::Refresh() {
  TCustomEditExt::Refresh();
  auto& Combo = static_cast<TCustomListControl&>(*Control());
  // Rewriting the items can lose the selection, so the index is kept and set again; -1 means
  // nothing was selected.
  const Integer Selected = Combo.ItemIndex();
  RePutItems(Combo);
  if (Selected != -1) Combo.SetItemIndex(Selected);
}

void TCustomComboBoxExt::HandleMessage(TMessage& Message) {
  // These messages are sent for each item that RePutItems writes back. The WM_SETTEXT of the
  // combo's own text is left to the inherited handler.
  if (Message.Msg == CB_ADDSTRING || Message.Msg == CB_INSERTSTRING)
    PassTranslated(Message);
  else
    TCustomEditExt::HandleMessage(Message);
}

void TCustomListBoxExt::Refresh() {
  // A list box has no caption to re-send, so only the hint comes before the items.
  TConrolExt::Refresh();
  RePutItems(static_cast<TCustomListControl&>(*Control()));
}

void TCustomListBoxExt::HandleMessage(TMessage& Message) {
  if (Message.Msg == LB_ADDSTRING || Message.Msg == LB_INSERTSTRING)
    PassTranslated(Message);
  else
    TConrolExt::HandleMessage(Message);
}

String TMenuItemExt::GetText() const { return static_cast<TMenuItem*>(Component())->Caption(); }

void TMenuItemExt::Refresh() {
  auto* Item = static_cast<TMenuItem*>(Component());
  TranslateChanged(Item->Hint(), [Item](const String& S) { Item->SetHint(S); });
  // A Tag of MaxInt protects the caption alone; the hint above is translated regardless.
  if (Tag() != MaxInt)
    TranslateChanged(Item->Caption(), [Item](const String& S) { Item->SetCaption(S); });
}

String TCustomActionExt::GetText() const {
  return static_cast<TCustomAction*>(Component())->Caption();
}

void TCustomActionExt::Refresh() {
  auto* Action = static_cast<TCustomAction*>(Component());
  TranslateChanged(Action->Hint(), [Action](const String& S) { Action->SetHint(S); });
  // Unlike menu items, actions are translated whatever their Tag.
  TranslateChanged(Action->Caption(), [Action](const String& S) { Action->SetCaption(S); });
}

String TFieldExt::GetText() const { return static_cast<TField*>(Component())->DisplayLabel(); }

void TFieldExt::Refresh() {
  auto* Field = static_cast<TField*>(Component());
  TranslateChanged(Field->DisplayLabel(), [Field](const String& S) { Field->SetDisplayLabel(S); });
}

String TCustomcxCheckBoxExt::GetText() const {
  return static_cast<TcxCheckBox*>(Component())->Properties()->Caption();
}

void TCustomcxCheckBoxExt::Refresh() {
  auto* Box = static_cast<TcxCheckBox*>(Component());
  TranslateChanged(Box->Hint(), [Box](const String& S) { Box->SetHint(S); });
  // The caption is written to the Properties object, so this adapter leaves the window procedure
  // alone although the component is a control.
  TcxCheckBoxProperties* Properties = Box->Properties();
  TranslateChanged(Properties->Caption(),
                   [Properties](const String& S) { Properties->SetCaption(S); });
}

const TComponentExtClass* AdapterClassFor(TComponent* Component) {
  struct TChoice {
    const TClassInfo* ComponentClass;
    const TComponentExtClass* AdapterClass;
  };
  // The first row the component's class is or derives from decides.
  const TChoice Choices[] = {
      {TField::StaticClass(), ComponentExtClass<TFieldExt>()},
      {TMenuItem::StaticClass(), ComponentExtClass<TMenuItemExt>()},
      {TCustomAction::StaticClass(), ComponentExtClass<TCustomActionExt>()},
      {TCustomMemo::StaticClass(), ComponentExtClass<TCustomMemoExt>()},
      {TCustomEdit::StaticClass(), ComponentExtClass<TCustomEditExt>()},
      {TCustomComboBox::StaticClass(), ComponentExtClass<TCustomComboBoxExt>()},
      {TCustomListBox::StaticClass(), ComponentExtClass<TCustomListBoxExt>()},
      {TcxCheckBox::StaticClass(), ComponentExtClass<TCustomcxCheckBoxExt>()},
      {TCustomLabel::StaticClass(), ComponentExtClass<TCustomLabelExt>()},
      {TButtonControl::StaticClass(), ComponentExtClass<TButtonControlExt>()},
      {TControl::StaticClass(), ComponentExtClass<TConrolTxtExt>()},
  };
  for (const TChoice& Choice : Choices) {
    // Row order matters: a memo is also a TCustomEdit, so its row must come first, and the
    // TControl row catches the remaining controls.
    if (!Component->InheritsFrom(Choice.ComponentClass)) continue;
    const TComponentExtClass* Class = Choice.AdapterClass;
    // A refusal ends the search instead of trying later rows, so a tab sheet with a hidden tab
    // gets no adapter at all.
    return Class->CanHandle(Component) ? Class : nullptr;
  }
  return nullptr;
}
