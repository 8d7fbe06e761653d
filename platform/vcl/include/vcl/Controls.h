#pragma once
// Controls. Every control has a window procedure, WindowProc, which starts
// out as the control's own WndProc and can be replaced, chained to the
// previous one and restored; Perform sends a message through it. Text
// writes travel as WM_SETTEXT so that a replaced procedure can rewrite them.
// A windowed control also has a window, made on the first read of Handle,
// whose messages go to WindowProc as well.
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/Windows.h"

RTL_DECLARE_EXCEPTION(EInvalidOperation, Exception);

class TWinControl;
class TCustomForm;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

// Handled set to True keeps the wheel from scrolling the control.
using TMouseWheelEvent = TEvent<void(TObject* Sender, TShiftState Shift, Integer WheelDelta,
                                     TPoint MousePos, bool& Handled)>;
// Key set to 0 takes the key away from the control.
using TKeyEvent = TEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;

class TControl : public TComponent {
  RTL_PUBLISHED_CLASS(TControl, TComponent,
                      IntProperty<&TControl::Left, &TControl::SetLeft>("Left"),
                      IntProperty<&TControl::Top, &TControl::SetTop>("Top"),
                      IntProperty<&TControl::Width, &TControl::SetWidth>("Width"),
                      IntProperty<&TControl::Height, &TControl::SetHeight>("Height"),
                      StrProperty<&TControl::Hint, &TControl::SetHint>("Hint"),
                      BoolProperty<&TControl::ShowHint, &TControl::SetShowHint>("ShowHint"))
public:
  explicit TControl(TComponent* AOwner);
  // Leaves its parent.
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  // Moves the control to the end of AParent's controls; nil detaches it.
  virtual void SetParent(TWinControl* AParent);

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  // Caption and Text are one text. Setting a different one sends WM_SETTEXT
  // (LParam: the NUL-terminated text), then CM_TEXTCHANGED.
  const String& Caption() const { return FText; }
  void SetCaption(const String& Value) { SetText(Value); }
  const String& Text() const { return FText; }
  void SetText(const String& Value);

  Integer Left() const { return FLeft; }
  Integer Top() const { return FTop; }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  void SetLeft(Integer Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(Integer Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(Integer Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(Integer Value) { SetBounds(FLeft, FTop, FWidth, Value); }

  // Headless, the client area is the whole control.
  Integer ClientWidth() const { return FWidth; }
  Integer ClientHeight() const { return FHeight; }

  // Placement rules kept for the forms that state them; nothing is laid out.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value) { FAlign = Value; }
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value) { FAnchors = Value; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  // Not owned; forgotten when the menu goes away.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  // A click of the user (or of code standing in for one): fires OnClick.
  virtual void Click();
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = Value; }
  // A double click of the user: fires OnDblClick.
  virtual void DblClick();
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = Value; }
  // The user turns the wheel over the control: fires OnMouseWheel and
  // answers whether a handler took the turn.
  bool MouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos);
  const TMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
  void SetOnMouseWheel(TMouseWheelEvent Value) { FOnMouseWheel = Value; }

  // Nothing is painted headless.
  void Repaint() {}
  // Moves the control to the end of its parent's controls.
  void BringToFront();

  TWndMethod WindowProc() const { return FWindowProc; }
  void SetWindowProc(TWndMethod Value) { FWindowProc = Value; }
  // The message through WindowProc; answers its Result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

protected:
  // The control's own handling: WM_SETTEXT stores the text; anything else
  // is left with its Result.
  virtual void WndProc(TMessage& Message);
  virtual void VisibleChanged() {}
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TWinControl;

  TWinControl* FParent = nullptr;
  bool FVisible = true;
  String FText;
  Integer FLeft = 0;
  Integer FTop = 0;
  Integer FWidth = 0;
  Integer FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  bool FEnabled = true;
  TFont FFont;
  TColor FColor = clBtnFace;
  String FHint;
  bool FShowHint = false;
  TPopupMenu* FPopupMenu = nullptr;
  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseWheelEvent FOnMouseWheel;
  TWndMethod FWindowProc;
};

class TWinControl : public TControl {
  RTL_CLASS(TWinControl, TControl)
public:
  explicit TWinControl(TComponent* AOwner);
  // Frees the child controls still in place (last first), then the window.
  ~TWinControl() override;

  // Made on the first read, inside the parent's window; 0 once the control
  // is being destroyed and has no window any more.
  HWND Handle() const;
  bool HandleAllocated() const { return FHandle != 0; }
  // A window already made moves into the new parent's window.
  void SetParent(TWinControl* AParent) override;

  // The child controls, in the order they joined.
  Integer ControlCount() const { return static_cast<Integer>(FControls.size()); }
  // A bad index raises EListError.
  TControl* Controls(Integer Index) const;

  // Visible and enabled up to its form (whose own visibility does not
  // count); False outside a form.
  bool CanFocus() const;
  // Makes the control its form's active control and gives it the focus;
  // EInvalidOperation "Cannot focus a disabled or invisible window" when it
  // cannot take it.
  void SetFocus();
  // Whether the control holds the focus.
  bool Focused() const;

  // A key the user presses in the control: fires OnKeyDown; the control's
  // own handling, in an override, then sees the key that is left.
  virtual void KeyDown(Word& Key, TShiftState Shift);
  const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = Value; }

protected:
  // WM_KEYDOWN goes to the form's shortcuts first (TCustomForm::IsShortCut);
  // a key no shortcut takes goes to KeyDown.
  void WndProc(TMessage& Message) override;
  void VisibleChanged() override;

private:
  friend class TControl;
  // The window's procedure.
  void MainWndProc(TMessage& Message);

  mutable HWND FHandle = 0;
  std::vector<TControl*> FControls;
  TKeyEvent FOnKeyDown;
};

// The modifier keys a WM_KEYDOWN carries in its LParam, and back.
LPARAM ShiftStateToKeyData(TShiftState Shift);
TShiftState KeyDataToShiftState(LPARAM KeyData);

// The form the control sits in (itself for a form); nil outside any form.
TCustomForm* GetParentForm(const TControl* Control);
// The control with the focus, nil when none has it.
TWinControl* FocusedControl();
