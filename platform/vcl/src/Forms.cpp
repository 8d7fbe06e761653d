/*
 * Runs forms through creation, showing, closing and destruction, and drives the application's
 * message loop and error display. Window messages arrive in WndProc, which sends close, release
 * and maximize requests to the form's own methods and passes the rest to the base class. Forms and
 * the application hold plain pointers to the active control and main form, kept valid by free
 * notifications that null them when the component goes. Exceptions raised while a message is
 * dispatched end in HandleException, which shows them and lets the loop go on. Simulated input
 * takes the same route: act, drain the queue, then update actions.
 */
#include "vcl/Forms.h"

#include <algorithm>
#include <memory>

#include "rtl/Files.h"
#include "vcl/ActnList.h"

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) { SetVisible(false); }

void TCustomForm::AfterConstruction() {
  // CreateForm and the next line test the same flag in opposite senses, so OnCreate fires once
  // whichever way the flag is set. BeforeDestruction and DestroyForm pair up likewise.
  CreateForm();
  if (!FOldCreateOrder) DoCreate();
}

void TCustomForm::BeforeDestruction() {
  if (!FOldCreateOrder) DoDestroy();
  DestroyForm();
  TWinControl::BeforeDestruction();
}

void TCustomForm::CreateForm() {
  if (FOldCreateOrder) DoCreate();
}

void TCustomForm::DestroyForm() {
  if (FOldCreateOrder) DoDestroy();
}

void TCustomForm::DoCreate() {
  if (FOnCreate) FOnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (FOnDestroy) FOnDestroy(this);
}

void TCustomForm::DoShow() {
  if (FOnShow) FOnShow(this);
}

void TCustomForm::DoActivate() {
  if (FOnActivate) FOnActivate(this);
}

void TCustomForm::Show() {
  // OnShow fires on the change from hidden to visible, before the change is made, so the handler
  // still sees Visible as false.
  if (!Visible()) DoShow();
  SetVisible(true);
  // SetActiveWindow gives back the window that was active before, so a form already in front gets
  // no second OnActivate.
  if (SetActiveWindow(Handle()) != Handle()) DoActivate();
}

bool TCustomForm::IsShortCut(TShortCut ShortCut) {
  for (Integer I = 0; I < ComponentCount(); ++I) {
    auto* List = dynamic_cast<TCustomActionList*>(Components(I));
    if (List && List->IsShortCut(ShortCut)) return true;
  }
  return false;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (Value == FWindowState) return;
  if (Value == wsMaximized) {
    TMinMaxInfo Info{};
    Info.ptMaxPosition = {Screen->WorkAreaLeft(), Screen->WorkAreaTop()};
    Info.ptMaxSize = {Screen->WorkAreaWidth(), Screen->WorkAreaHeight()};
    Info.ptMaxTrackSize = Info.ptMaxSize;
    // Perform returns after the message is handled, so a handler can change the limits in Info, a
    // local, before they are used below.
    Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    // Bounds are saved before SetBounds changes them, and just from the normal state, so going
    // from minimized to maximized keeps the earlier ones.
    if (FWindowState == wsNormal)
      FNormalBounds = {Left(), Top(), Left() + Width(), Top() + Height()};
    FWindowState = wsMaximized;
    // The tracking limits bound the size; the least one wins.
    auto Fit = [](Integer Size, Integer Least, Integer Most) {
      // With Size 1000, Least 1200 and Most 800 the inner min gives 800 and the outer max 1200.
      return std::max(Least, std::min(Size, Most));
    };
    SetBounds(Info.ptMaxPosition.X, Info.ptMaxPosition.Y,
              Fit(Info.ptMaxSize.X, Info.ptMinTrackSize.X, Info.ptMaxTrackSize.X),
              Fit(Info.ptMaxSize.Y, Info.ptMinTrackSize.Y, Info.ptMaxTrackSize.Y));
    return;
  }
  // Has to be worked out before the next line overwrites the old state.
  bool Restore = FWindowState == wsMaximized && Value == wsNormal;
  FWindowState = Value;
  if (Restore)
    SetBounds(FNormalBounds.Left, FNormalBounds.Top, FNormalBounds.Width(), FNormalBounds.Height());
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  if (Control && (GetParentForm(Control) != this || !Control->CanFocus()))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  // The old control is unregistered before the new one is registered; the registration is what
  // lets Notification null the pointer when the control is freed.
  if (FActiveControl) RemoveFreeNotification(FActiveControl);
  FActiveControl = Control;
  if (FActiveControl) FreeNotification(FActiveControl);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

void TCustomForm::Close() {
  if (!CloseQuery()) return;
  TCloseAction Action = caHide;
  // The handler may change Action. For caFree the form is hidden now but freed later through a
  // posted message, so it still exists while the handlers that led here return.
  DoClose(Action);
  if (Action == caHide || Action == caFree) Hide();
  if (Action == caFree) Release();
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  if (FOnCloseQuery) FOnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE); }

void TCustomForm::DoClose(TCloseAction& Action) {
  if (FOnClose) FOnClose(this, Action);
}

void TCustomForm::WndProc(TMessage& Message) {
  if (Message.Msg == CM_RELEASE) {
    Free(this);  // nothing of the form may be touched after this
    return;
  }
  if (Message.Msg == WM_CLOSE) return Close();
  // The low four bits of a system command are the system's own.
  if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_MAXIMIZE) {
    // For example 0xF032 masked gives 0xF030, which is SC_MAXIMIZE.
    SetWindowState(wsMaximized);
    return;
  }
  TWinControl::WndProc(Message);
}

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FHandle(AllocateHWnd(TWndMethod())) {}

TApplication::~TApplication() {
  Destroying();
  // Now, while Notification still forgets the main form as it goes.
  DestroyComponents();
  // Released after the owned components, so FHandle stays valid while their destructors run.
  DeallocateHWnd(FHandle);
}

void TApplication::SetMainForm(TCustomForm* Form) {
  if (FMainForm == Form) return;
  if (FMainForm) RemoveFreeNotification(FMainForm);
  FMainForm = Form;
  if (FMainForm) FreeNotification(FMainForm);
}

String TApplication::ExeName() const { return HostExecutableName(); }

void TApplication::ProcessMessages() {
  TMsg Msg;
  // Runs until the queue is empty and never waits. The try sits inside the loop, so one failing
  // message does not stop those behind it.
  while (PeekMessage(Msg, 0, PM_REMOVE)) {
    try {
      TranslateMessage(Msg);
      DispatchMessage(Msg);
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::HandleException(TObject* Sender) {
  try {
    // Rethrows the exception being handled, so this method must be called from inside a catch
    // block; elsewhere a bare throw ends the program. EAbort is dropped silently.
    throw;
  } catch (const EAbort&) {
  } catch (const std::exception& E) {
    ShowException(E.what());
  } catch (...) {
    ShowException("Unknown exception");
  }
}

void TApplication::ShowException(const String& Message) {
  MessageBox(Message, Title(), MB_OK | MB_ICONERROR);
}

Integer TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags) {
  HWND Owner = GetActiveWindow();
  if (Owner == 0 && FMainForm) Owner = FMainForm->Handle();
  return ::MessageBox(Owner, Text, Caption, Flags);
}

String TApplication::Title() const {
  // Tests whether a title was set, not whether it has text, so a title set to an empty string
  // stays empty. Otherwise "/opt/Report.exe" gives "Report".
  return FTitle ? *FTitle : ChangeFileExt(ExtractFileName(ExeName()), "");
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TScreen::SetWorkArea(Integer Width, Integer Height) {
  FWorkAreaWidth = Width;
  FWorkAreaHeight = Height;
}

namespace {
// Made when this library is loaded, freed when it is unloaded.
const std::unique_ptr<TApplication> TheApplication = std::make_unique<TApplication>(nullptr);
// Destroyed before TheApplication, in reverse order of definition, so nothing the application
// tears down may use Screen.
const std::unique_ptr<TScreen> TheScreen = std::make_unique<TScreen>(nullptr);
}  // namespace

TApplication* const Application = TheApplication.get();
TScreen* const Screen = TheScreen.get();

namespace {
// Runs Step as the message loop runs a step: what it raises is shown.
void Guarded(const std::function<void()>& Step) {
  try {
    Step();
  } catch (...) {
    Application->HandleException(Application);
  }
}
}  // namespace

void HandleInput(const std::function<void()>& Input) {
  // Guarded by itself, so input that throws still has its messages processed and the actions
  // updated.
  Guarded(Input);
  Application->ProcessMessages();
  Guarded(IdleUpdateActions);
}

void PressKey(TWinControl* Control, Word Key, TShiftState Shift) {
  if (!Control->Focused()) Control->SetFocus();
  HandleInput([&] { PostMessage(Control->Handle(), WM_KEYDOWN, Key, ShiftStateToKeyData(Shift)); });
}
