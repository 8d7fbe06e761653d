#pragma once
// Forms, the application object and the screen. Application and Screen
// live in this shared library, so the console and every module it loads
// share one application, one main form and one screen.
#include <functional>
#include <optional>

#include "vcl/Controls.h"
#include "vcl/Windows.h"

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poScreenCenter, poMainFormCenter };

// A top-level window; hidden until shown. Make it with Construct<T>(...):
// the stored components of every class are built by the constructors, then
// AfterConstruction finishes the form. OnCreate runs inside CreateForm with
// the old creation order, after it otherwise; OnDestroy runs in
// BeforeDestruction while the form and its components still exist.
class TCustomForm : public TWinControl {
  RTL_CLASS(TCustomForm, TWinControl)
public:
  explicit TCustomForm(TComponent* AOwner);

  void AfterConstruction() override;
  void BeforeDestruction() override;

  // Shows the form (DoShow first when it was hidden) and makes it the
  // active window (DoActivate when it was not).
  void Show();
  void Hide() { SetVisible(false); }
  // CloseQuery, then OnClose with the action caHide: caHide hides the form,
  // caFree hides it and frees it later (Release), caNone keeps it as it is.
  void Close();
  // Whether the form may close: OnCloseQuery, True without a handler.
  virtual bool CloseQuery();
  // Frees the form once the messages queued before it are handled.
  void Release();

  const TCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent Value) { FOnClose = Value; }
  const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(TCloseQueryEvent Value) { FOnCloseQuery = Value; }
  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = Value; }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = Value; }
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent Value) { FOnShow = Value; }
  const TNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent Value) { FOnActivate = Value; }

  // A key pressed in the form or one of its controls, before the control
  // gets it: the first enabled action with that shortcut, in the action
  // lists the form owns, executes. Answers whether one did.
  virtual bool IsShortCut(TShortCut ShortCut);

  // A control inside this form that can take the focus, or nil; anything
  // else raises EInvalidOperation. Forgotten when the control goes away.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);

  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  // Maximizing asks the form (WM_GETMINMAXINFO, the work area proposed)
  // where and how large it may be and takes that; back to normal restores
  // the bounds it had before.
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TIcon& Icon() { return FIcon; }
  // Nothing is dragged headless.
  void CancelDrag() {}

protected:
  // The constructor's own work, once every stored component exists; a
  // descendant calls the inherited one first.
  virtual void CreateForm();
  // The destructor's own work, while the form is whole; a descendant calls
  // the inherited one last.
  virtual void DestroyForm();
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoActivate();
  virtual void DoClose(TCloseAction& Action);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // CM_RELEASE frees the form; WM_CLOSE, the window's close box, closes it
  // (Close); WM_SYSCOMMAND SC_MAXIMIZE maximizes it.
  void WndProc(TMessage& Message) override;

private:
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnActivate;
  TWinControl* FActiveControl = nullptr;
  bool FOldCreateOrder = false;
  bool FScaled = true;
  TWindowState FWindowState = wsNormal;
  TRect FNormalBounds{};  // while maximized
  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  TIcon FIcon;
};

class TForm : public TCustomForm {
  RTL_PUBLISHED_CLASS(TForm, TCustomForm,
                      StrProperty<&TForm::Caption, &TForm::SetCaption>("Caption"),
                      BoolProperty<&TForm::Visible, &TForm::SetVisible>("Visible"))
public:
  using TCustomForm::TCustomForm;
};

// The form class the module's form chain starts from; no behaviour of its own.
class TVariantForm : public TForm {
  RTL_CLASS(TVariantForm, TForm)
public:
  using TForm::TForm;
};

class TApplication : public TComponent {
  RTL_CLASS(TApplication, TComponent)
public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // nil when there is none; forgotten when the form goes away.
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* Form);
  // Constructs a T owned by the application; the first form made so
  // becomes the main form when there is none.
  template <class T>
  T* CreateForm() {
    T* Form = Construct<T>(this);
    if (!FMainForm) SetMainForm(Form);
    return Form;
  }

  // The host program's full file name.
  String ExeName() const;
  // The application's own hidden window.
  HWND Handle() const { return FHandle; }
  // Dispatches queued messages, those posted meanwhile included, until the
  // queue is empty; an exception that leaves a message's handler goes to
  // HandleException and the next message follows.
  void ProcessMessages();
  // Inside a catch block: shows the exception being handled through the UI
  // host (ShowException), unless it is the silent EAbort.
  void HandleException(TObject* Sender);
  // An error box with the exception's message and the application's title.
  void ShowException(const String& Message);
  // A box owned by the active window, else the main form's window.
  Integer MessageBox(const String& Text, const String& Caption, UINT Flags = MB_OK);
  // The host program's name without its extension until set.
  String Title() const;
  void SetTitle(const String& Value) { FTitle = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TCustomForm* FMainForm = nullptr;
  HWND FHandle = 0;
  std::optional<String> FTitle;
};

using TCursor = Integer;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crSQLWait = -17;

// The desktop: the part of it that windows may use, and the mouse cursor.
class TScreen : public TComponent {
  RTL_CLASS(TScreen, TComponent)
public:
  explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}

  Integer WorkAreaLeft() const { return 0; }
  Integer WorkAreaTop() const { return 0; }
  Integer WorkAreaWidth() const { return FWorkAreaWidth; }
  Integer WorkAreaHeight() const { return FWorkAreaHeight; }
  // The size of the desktop this process pretends to have.
  void SetWorkArea(Integer Width, Integer Height);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }

private:
  Integer FWorkAreaWidth = 1920;
  Integer FWorkAreaHeight = 1040;
  TCursor FCursor = crDefault;
};

extern TApplication* const Application;
extern TScreen* const Screen;

// One input of the user, taken as the message loop takes it: Input runs (an
// exception leaving it goes to Application->HandleException), the messages
// it queued are handled, then the idle action update runs.
void HandleInput(const std::function<void()>& Input);
// The user presses Key with Shift in Control: the control takes the focus,
// unless it has it (raising EInvalidOperation when it cannot), and
// WM_KEYDOWN goes to its window as one input.
void PressKey(TWinControl* Control, Word Key, TShiftState Shift = {});
