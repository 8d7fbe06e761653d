#pragma once
// Push buttons, buttons with a picture and speed buttons. A button with an
// action shows the action's caption, hint and state, follows their changes
// and runs the action when clicked without an OnClick of its own.
#include "vcl/ActnList.h"
#include "vcl/StdCtrls.h"

// The answer a modal form gives, here the answer its buttons stand for.
using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

class TButton : public TButtonControl {
  RTL_PUBLISHED_CLASS(TButton, TButtonControl,
                      StrProperty<&TButton::Caption, &TButton::SetCaption>("Caption"))
public:
  using TButtonControl::TButtonControl;

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // The button Enter presses.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }

  // Not owned; forgotten when the action goes away.
  TCustomAction* Action() const { return FActionLink.Action(); }
  void SetAction(TCustomAction* Value) { FActionLink.SetAction(Value); }
  void Click() override;

private:
  void ActionChanged(const TCustomAction& Action);

  TModalResult FModalResult = mrNone;
  bool FDefault = false;
  TActionLink FActionLink{MakeEvent<&TButton::ActionChanged>(this)};
};

// A button's picture: NumGlyphs images of equal width side by side in one
// bitmap (up, disabled, down, held down).
class TButtonGlyph {
public:
  TBitmap* Glyph() { return &FGlyph; }
  // Copies Value's image; nil clears the picture.
  void SetGlyph(const TBitmap* Value) { FGlyph.Assign(Value); }
  Integer NumGlyphs() const { return FNumGlyphs; }
  // Kept within 1 to 4.
  void SetNumGlyphs(Integer Value) { FNumGlyphs = Value < 1 ? 1 : Value > 4 ? 4 : Value; }

private:
  TBitmap FGlyph;
  Integer FNumGlyphs = 1;
};

class TBitBtn : public TButton, public TButtonGlyph {
  RTL_CLASS(TBitBtn, TButton)
public:
  using TButton::TButton;
};

// A button without a window of its own, as tool and filter buttons are.
class TSpeedButton : public TControl, public TButtonGlyph {
  RTL_PUBLISHED_CLASS(TSpeedButton, TControl,
                      StrProperty<&TSpeedButton::Caption, &TSpeedButton::SetCaption>("Caption"))
public:
  using TControl::TControl;
};
