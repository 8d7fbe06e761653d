/*
 * Carries a form from its creation events through showing and closing to its release, and sets up
 * the shared application and screen objects. Closing asks CloseQuery first, then lets OnClose pick
 * the action, and freeing waits for a posted CM_RELEASE that comes back through WndProc. The
 * active control and the main form are watched by free notifications, so both pointers are cleared
 * when their target is destroyed.
 */
#include "vcl/Forms.h"

#include <memory>

#include "rtl/Files.h"

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) { SetVisible(false); }

void TCustomForm::AfterConstruction() {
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
  if (!Visible()) DoShow();
  SetVisible(true);
  // SetActiveWindow returns the window that was active before, so a form that is already active
  // gets no second OnActivate.
  if (SetActiveWindow(Handle()) != Handle()) DoActivate();
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  // Null is accepted and clears the active control.
  if (Control && (GetParentForm(Control) != this || !Control->CanFocus()))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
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
  // Hiding is the default; if OnClose sets anything but caHide or caFree, the form stays as it is.
  TCloseAction Action = caHide;
  DoClose(Action);
  if (Action == caHide || Action == caFree) Hide();
  if (Action == caFree) Release();
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  if (FOnCloseQuery) FOnCloseQuery(this, CanClose);
  return CanClose;
}

// Posting instead of freeing lets one of the form's own event handlers call this and still return
// into a live object.
void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE); }

void TCustomForm::DoClose(TCloseAction& Action) {
  if (FOnClose) FOnClose(this, Action);
}

void TCustomForm::WndProc(TMessage& Message) {
  if (Message.Msg == CM_RELEASE) {
    Free(this);  // nothing of the form may be touched after this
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
  DeallocateHWnd(FHandle);
}

void TApplication::SetMainForm(TCustomForm* Form) {
  if (FMainForm == Form) return;
  if (FMainForm) RemoveFreeNotification(FMainForm);
  FMainForm = Form;
  if (FMainForm) FreeNotification(FMainForm);
}

String TApplication::ExeName() const { return HostExecutableName(); }

void TApplication::ProcessMessages() { ::ProcessMessages(); }

Integer TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags) {
  HWND Owner = GetActiveWindow();
  // With no active window, the box belongs to the main form if there is one.
  if (Owner == 0 && FMainForm) Owner = FMainForm->Handle();
  return ::MessageBox(Owner, Text, Caption, Flags);
}

String TApplication::Title() const {
  // Without a set title, the program's file name serves, less its path and extension: Tool.exe
  // gives Tool.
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
const std::unique_ptr<TScreen> TheScreen = std::make_unique<TScreen>(nullptr);
}  // namespace

// Defined after the owning pointers because initialisation within a file follows the order of
// definition.
TApplication* const Application = TheApplication.get();
TScreen* const Screen = TheScreen.get();
