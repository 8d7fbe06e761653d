/*
 * Keeps the text lines of memos and the items of list and combo boxes, with their selection. Memo
 * lines are not stored: they are split from the memo's text on each read and joined back on each
 * change. List items change through window messages instead: a TControlItems method performs a
 * message, the control's WndProc hands it back to Handle, which edits FItems, and WndProc then
 * adjusts the selection. Code that sends the messages directly therefore has the same effect as
 * the string list methods.
 */
#include "vcl/StdCtrls.h"

#include "rtl/Strings.h"

namespace {
LPARAM TextParam(const String& S) { return reinterpret_cast<LPARAM>(S.c_str()); }
String TextOf(const TMessage& Message) {
  const auto* Text = reinterpret_cast<const char*>(Message.LParam);
  return Text ? Text : "";
}
}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) { SetColor(clWindow); }

std::vector<String> TMemoStrings::Lines() const {
  std::vector<String> Result;
  const String& Text = FMemo.Text();
  size_t Start = 0;
  // Text ending in a break adds no empty last line, but breaks in a row do: "a\r\n\r\nb\r\n" gives
  // "a", "" and "b".
  while (Start < Text.size()) {
    size_t End = Text.find_first_of("\r\n", Start);
    if (End == String::npos) End = Text.size();
    Result.push_back(Text.substr(Start, End - Start));
    // Steps over the second half of a CR LF pair so that it counts as one break; a lone CR or LF
    // also ends a line.
    if (End + 1 < Text.size() && Text[End] == '\r' && Text[End + 1] == '\n') ++End;
    Start = End + 1;
  }
  return Result;
}

void TMemoStrings::SetLines(const std::vector<String>& Lines) {
  String Text;
  for (size_t I = 0; I < Lines.size(); ++I) Text += (I ? "\r\n" : "") + Lines[I];
  FMemo.SetText(Text);
}

Integer TMemoStrings::Count() const { return static_cast<Integer>(Lines().size()); }

String TMemoStrings::Strings(Integer Index) const {
  const std::vector<String> All = Lines();
  if (Index < 0 || Index >= static_cast<Integer>(All.size()))
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return All[Index];
}

void TMemoStrings::Insert(Integer Index, const String& S) {
  std::vector<String> All = Lines();
  // Index may equal the size, which appends; Delete needs an existing line.
  if (Index < 0 || Index > static_cast<Integer>(All.size()))
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  All.insert(All.begin() + Index, S);
  SetLines(All);
}

void TMemoStrings::Delete(Integer Index) {
  std::vector<String> All = Lines();
  if (Index < 0 || Index >= static_cast<Integer>(All.size()))
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  All.erase(All.begin() + Index);
  SetLines(All);
}

void TMemoStrings::Clear() { FMemo.SetText(String()); }

TControlItems::TItem& TControlItems::At(Integer Index) {
  if (Index < 0 || Index >= Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FItems[Index];
}

const TControlItems::TItem& TControlItems::At(Integer Index) const {
  return const_cast<TControlItems*>(this)->At(Index);
}

void TControlItems::SetStrings(Integer Index, const String& S) {
  // Saved because replacing a string deletes and re-inserts the item, and deleting the selected
  // item resets the selection.
  const Integer Selected = FControl.ItemIndex();
  // A copy, since a reference would dangle once the item is erased.
  const TItem Old = At(Index);
  TStrings::SetStrings(Index, S);
  // The re-inserted item keeps its marks.
  At(Index).Checked = Old.Checked;
  At(Index).Enabled = Old.Enabled;
  FControl.SetItemIndex(Selected);
}

Integer TControlItems::Add(const String& S) {
  // The index returned is the Result that Handle sets when the message comes back through the
  // control's WndProc.
  return FControl.Perform(FMessages.Add, 0, TextParam(S));
}

void TControlItems::Insert(Integer Index, const String& S) {
  if (Index < 0 || Index > Count())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  FControl.Perform(FMessages.Insert, static_cast<WPARAM>(Index), TextParam(S));
}

void TControlItems::Delete(Integer Index) {
  // Called for its range check alone: Handle erases at the index without testing it.
  At(Index);
  FControl.Perform(FMessages.Delete, static_cast<WPARAM>(Index));
}

void TControlItems::Clear() { FControl.Perform(FMessages.Reset); }

// Returns false for a message that is not one of the four, so that WndProc can pass it to the base
// class. The message numbers come from FMessages, which lets list and combo boxes share this code.
bool TControlItems::Handle(TMessage& Message) {
  const auto Index = static_cast<Integer>(Message.WParam);
  if (Message.Msg == FMessages.Add) {
    FItems.push_back(TItem{TextOf(Message)});
    Message.Result = Count() - 1;
  } else if (Message.Msg == FMessages.Insert) {
    FItems.insert(FItems.begin() + Index, TItem{TextOf(Message)});
    Message.Result = Index;
  } else if (Message.Msg == FMessages.Delete) {
    FItems.erase(FItems.begin() + Index);
    // A delete answers with the number of items left, an add or insert with the new item's index.
    Message.Result = Count();
  } else if (Message.Msg == FMessages.Reset) {
    FItems.clear();
  } else {
    return false;
  }
  return true;
}

TCustomListControl::TCustomListControl(TComponent* AOwner, TControlItems::TMessages Messages)
    : TWinControl(AOwner), FItems(*this, Messages) {
  SetColor(clWindow);
}

void TCustomListControl::SetItemIndex(Integer Value) {
  // Any index outside the list means no selection, stored as -1.
  FItemIndex = Value >= 0 && Value < Count() ? Value : -1;
}

void TCustomListControl::WndProc(TMessage& Message) {
  if (!FItems.Handle(Message)) return TWinControl::WndProc(Message);
  const TControlItems::TMessages& Messages = FItems.Messages();
  const auto Index = static_cast<Integer>(Message.WParam);
  // Keeps the selection on the same item as others move. With item 3 selected, deleting item 1
  // makes it 2, inserting at 3 makes it 4, and deleting item 3 itself leaves -1.
  if (Message.Msg == Messages.Reset || (Message.Msg == Messages.Delete && Index == FItemIndex))
    FItemIndex = -1;
  else if (FItemIndex >= 0 && Message.Msg == Messages.Delete && Index < FItemIndex)
    --FItemIndex;
  else if (FItemIndex >= 0 && Message.Msg == Messages.Insert && Index <= FItemIndex)
    ++FItemIndex;
}

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomListControl(AOwner,
                         {LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT}) {}

void TCustomListBox::ClickItemByUser(Integer Index) {
  // Raises on a bad index before anything changes; SetItemIndex alone would quietly clear the
  // selection.
  ItemList().At(Index);
  SetItemIndex(Index);
  Click();
}

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomListControl(AOwner,
                         {CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT}) {}

void TRadioButton::SetChecked(bool Value) {
  if (FChecked == Value) return;
  FChecked = Value;
  // Unchecking ends here, without touching the group or firing a click. Siblings are cleared below
  // through their field rather than SetChecked, so the newly checked button is the one that
  // clicks.
  if (!Value) return;
  if (TWinControl* Group = Parent())
    for (Integer I = 0; I < Group->ControlCount(); ++I)
      if (auto* Sibling = dynamic_cast<TRadioButton*>(Group->Controls(I)); Sibling && Sibling != this)
        Sibling->FChecked = false;
  Click();
}
