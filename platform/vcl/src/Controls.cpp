/*
 * Gives controls their parent tree, text, focus and message handling. Messages pass through the
 * procedure held in FWindowProc, at first WndProc: Perform calls it directly, while a real window
 * reaches it through MainWndProc. A window is created only when Handle is first asked for, so
 * visibility and parent set earlier wait in fields and are applied then. Parents free their
 * children, apart from the ownership kept by TComponent. One focused control is shared by the
 * whole program.
 */
#include "vcl/Controls.h"

#include <algorithm>

#include "rtl/Strings.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace {
TWinControl* TheFocusedControl = nullptr;
}  // namespace

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FWindowProc(MakeEvent<&TControl::WndProc>(this)) {}

// Named explicitly because virtual dispatch no longer reaches derived classes here; it takes the
// control off its parent's list.
TControl::~TControl() { TControl::SetParent(nullptr); }

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (FParent) std::erase(FParent->FControls, this);
  FParent = AParent;
  if (FParent) FParent->FControls.push_back(this);
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  VisibleChanged();
}

void TControl::SetText(const String& Value) {
  if (FText == Value) return;
  // The text is stored by the window procedure, not here; CM_TEXTCHANGED follows so that its
  // handlers see the new text.
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
  Perform(CM_TEXTCHANGED);
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  if (FPopupMenu) RemoveFreeNotification(FPopupMenu);
  FPopupMenu = Value;
  // Asks to be told when the menu is freed, so that Notification can clear the pointer.
  if (FPopupMenu) FreeNotification(FPopupMenu);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

bool TControl::MouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  bool Handled = false;
  if (FOnMouseWheel) FOnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
  return Handled;
}

void TControl::BringToFront() {
  if (!FParent) return;
  std::erase(FParent->FControls, this);
  FParent->FControls.push_back(this);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage Message{Msg, WParam, LParam, 0};
  FWindowProc(Message);
  return Message.Result;
}

void TControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SETTEXT) {
    const auto* Text = reinterpret_cast<const char*>(Message.LParam);
    FText = Text ? Text : "";
    Message.Result = 1;
  }
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // From here on Handle creates no window, even if asked while the children go.
  Destroying();
  if (TheFocusedControl == this) TheFocusedControl = nullptr;
  while (!FControls.empty()) {
    TControl* Child = FControls.back();
    FControls.pop_back();
    Child->FParent = nullptr;
    Free(Child);
  }
  DestroyWindow(FHandle);
  FHandle = 0;
}

HWND TWinControl::Handle() const {
  if (FHandle == 0 && !ComponentState().Contains(csDestroying)) {
    // Asking the parent creates its window first, and so on up to the top; without a parent the
    // result is a top-level window.
    HWND ParentWindow = Parent() ? Parent()->Handle() : 0;
    auto* Self = const_cast<TWinControl*>(this);
    FHandle = CreateWindowHandle(MakeEvent<&TWinControl::MainWndProc>(Self), ParentWindow);
    if (Visible()) ShowWindow(FHandle, SW_SHOW);
  }
  return FHandle;
}

void TWinControl::SetParent(TWinControl* AParent) {
  TControl::SetParent(AParent);
  if (FHandle) SetWindowParent(FHandle, AParent ? AParent->Handle() : 0);
}

TControl* TWinControl::Controls(Integer Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FControls[Index];
}

bool TWinControl::CanFocus() const {
  const TCustomForm* Form = GetParentForm(this);
  if (!Form) return false;
  // The form's own visibility and enabled state are not tested, so a form asked about itself
  // answers True.
  for (const TControl* Control = this; Control != Form; Control = Control->Parent())
    if (!Control->Visible() || !Control->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  GetParentForm(this)->SetActiveControl(this);
  TheFocusedControl = this;
}

void TWinControl::WndProc(TMessage& Message) {
  if (Message.Msg != WM_KEYDOWN) return TControl::WndProc(Message);
  Word Key = static_cast<Word>(Message.WParam);
  TShiftState Shift = KeyDataToShiftState(Message.LParam);
  TCustomForm* Form = GetParentForm(this);
  // The form's shortcuts come first: a key taken there never reaches KeyDown.
  if (Form && Form->IsShortCut(ShortCut(Key, Shift))) return;
  KeyDown(Key, Shift);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

bool TWinControl::Focused() const { return TheFocusedControl == this; }

TWinControl* FocusedControl() { return TheFocusedControl; }

// Key 0 leaves just the modifier bits: Ctrl with Shift gives $4000 + $2000 = $6000, which
// KeyDataToShiftState splits again.
LPARAM ShiftStateToKeyData(TShiftState Shift) { return ShortCut(0, Shift); }

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState Shift;
  if (KeyData & scShift) Shift.Include(ssShift);
  if (KeyData & scCtrl) Shift.Include(ssCtrl);
  if (KeyData & scAlt) Shift.Include(ssAlt);
  return Shift;
}

// Climbs to the topmost parent; the answer is nullptr when that is not a form, or when Control is
// null.
TCustomForm* GetParentForm(const TControl* Control) {
  while (Control && Control->Parent()) Control = Control->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

void TWinControl::VisibleChanged() {
  if (FHandle) ShowWindow(FHandle, Visible() ? SW_SHOW : SW_HIDE);
}

// Looks up the procedure at each message, so one installed later is used without creating a new
// window.
void TWinControl::MainWndProc(TMessage& Message) { WindowProc()(Message); }
