/*
 * Checks how a form closes, how the application tracks its main form, which window owns a message
 * box and how the program's title is derived. These tests share the global Application, active
 * window and UI host, so what one leaves behind can reach the next.
 */
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include "rtl/Files.h"
#include "vcl/UIHost.h"

namespace {

// A form whose close handlers answer as it was told.
class TClosingForm : public TForm {
public:
  // Destroyed refers to a variable of the test, which can still be read after the form is gone.
  TClosingForm(TComponent* AOwner, bool CanClose, TCloseAction Action, bool& Destroyed)
      : TForm(AOwner), FCanClose(CanClose), FAction(Action), FDestroyed(Destroyed) {
    SetOnCloseQuery(MakeEvent<&TClosingForm::FormCloseQuery>(this));
    SetOnClose(MakeEvent<&TClosingForm::FormClose>(this));
  }
  ~TClosingForm() override { FDestroyed = true; }

  int Closes = 0;

private:
  void FormCloseQuery(TObject*, bool& CanClose) { CanClose = FCanClose; }
  void FormClose(TObject*, TCloseAction& Action) {
    ++Closes;
    // OnClose starts from caHide, which is what happens if a handler changes nothing.
    EXPECT_EQ(Action, caHide);
    Action = FAction;
  }

  bool FCanClose;
  TCloseAction FAction;
  bool& FDestroyed;
};

TEST(TCustomForm, CloseDoesWhatTheHandlersDecide) {
  struct Case {
    bool CanClose;
    TCloseAction Action;
    int Closes;
    bool Visible;
    bool Freed;
  } Cases[] = {
      {false, caFree, 0, true, false},  // refused: OnClose is not even asked
      {true, caNone, 1, true, false},     {true, caHide, 1, false, false},
      {true, caMinimize, 1, true, false}, {true, caFree, 1, false, true},
  };
  for (const Case& C : Cases) {
    bool Destroyed = false;
    // Declared after Destroyed, so a form still owned at the end of the round is freed while that
    // flag exists.
    TComponent Owner(nullptr);
    auto* Form = new TClosingForm(&Owner, C.CanClose, C.Action, Destroyed);
    Form->Show();
    HWND Wnd = Form->Handle();
    EXPECT_EQ(GetActiveWindow(), Wnd);
    Form->Close();
    EXPECT_EQ(Form->Closes, C.Closes) << C.Action;
    // caMinimize keeps the window visible, while caFree hides it at once and leaves the freeing to
    // the message queue.
    EXPECT_EQ(IsWindowVisible(Wnd), C.Visible) << C.Action;
    EXPECT_FALSE(Destroyed) << "a form is freed only once the queue is pumped";
    Application->ProcessMessages();
    EXPECT_EQ(Destroyed, C.Freed) << C.Action;
    EXPECT_EQ(Owner.ComponentCount(), C.Freed ? 0 : 1);
  }
}

TEST(TApplication, MainFormIsForgottenWhenItGoes) {
  // The first form created becomes the main form only if none is set, so an earlier test must not
  // leave one.
  ASSERT_EQ(Application->MainForm(), nullptr);
  auto* Console = Application->CreateForm<TForm>();
  EXPECT_EQ(Console->Owner(), Application);
  EXPECT_EQ(Application->MainForm(), Console);
  auto* Second = Application->CreateForm<TForm>();
  EXPECT_EQ(Application->MainForm(), Console) << "only the first form becomes the main form";
  Free(Console);
  EXPECT_EQ(Application->MainForm(), nullptr);

  TForm Own(nullptr);
  Application->SetMainForm(&Own);
  // An explicit choice replaces the current main form, and freeing the one chosen this way clears
  // it as well.
  Application->SetMainForm(Second);
  Free(Second);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(TApplication, BoxesBelongToTheActiveWindowElseTheMainForm) {
  TRecordingUIHost Host;
  SetUIHost(&Host);
  TForm Main(nullptr), Dialog(nullptr);
  Application->SetMainForm(&Main);
  // With no active window, the first box has to fall back on the main form.
  SetActiveWindow(0);
  Host.Answer(IDCANCEL);
  EXPECT_EQ(Application->MessageBox("Quit?", "Console", MB_YESNOCANCEL | MB_ICONQUESTION),
            IDCANCEL);
  // Showing the dialog makes it the active window, which takes precedence over the main form for
  // the second box.
  Dialog.Show();
  Application->MessageBox("Quit?", "Console");
  // Both globals point to objects on this stack. They are reset before the ASSERT, which would
  // leave the test early on failure.
  Application->SetMainForm(nullptr);
  SetUIHost(nullptr);

  ASSERT_EQ(Host.Calls().size(), 2u);
  EXPECT_EQ(Host.Calls()[0].Owner, Main.Handle());
  EXPECT_EQ(Host.Calls()[0].Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(Host.Calls()[1].Owner, Dialog.Handle());
  EXPECT_EQ(Host.Calls()[1].Flags, MB_OK);
}

TEST(TApplication, NamesItselfAfterTheHostProgram) {
  const String Saved = HostExecutableName();
  SetHostExecutableName("/opt/console/kmr.console");
  EXPECT_EQ(Application->ExeName(), "/opt/console/kmr.console");
  // The title is the file name without its directory and extension: "kmr.console" gives "kmr".
  EXPECT_EQ(Application->Title(), "kmr");
  Application->SetTitle("");
  EXPECT_EQ(Application->Title(), "");
  // The name is global to the process, so later tests need the old one back.
  SetHostExecutableName(Saved);
}

}  // namespace
