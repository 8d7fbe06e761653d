#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "rtl/Files.h"
#include "vcl/ActnList.h"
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

TEST(TCustomForm, TheCloseBoxClosesTheForm) {
  bool Destroyed = false;
  auto* Form = new TClosingForm(nullptr, true, caFree, Destroyed);
  Form->Show();
  SendMessage(Form->Handle(), WM_CLOSE);
  EXPECT_EQ(Form->Closes, 1);
  Application->ProcessMessages();
  EXPECT_TRUE(Destroyed);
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

// A form with a control taking keys and an action list holding Ctrl+F;
// every handler notes what reached it.
class InputTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUIHost(&Host);
    Form = new TForm(nullptr);
    Grid = new TWinControl(Form);
    Grid->SetParent(Form);
    Grid->SetOnKeyDown(MakeEvent<&InputTest::GridKeyDown>(this));
    auto* List = new TActionList(Form);
    Find = new TAction(Form);
    Find->SetActionList(List);
    Find->SetShortCut(ShortCut('F', {ssCtrl}));
    Find->SetOnExecute(MakeEvent<&InputTest::FindExecute>(this));
    Find->SetOnUpdate(MakeEvent<&InputTest::FindUpdate>(this));
  }
  void TearDown() override {
    Free(Form);
    SetUIHost(nullptr);
  }

  void GridKeyDown(TObject*, Word& Key, TShiftState Shift) {
    Calls.push_back("key " + std::to_string(Key) + (Shift.Contains(ssCtrl) ? " ctrl" : ""));
  }
  void FindExecute(TObject*) {
    Calls.push_back("find");
    if (Raise) Raise();
  }
  void FindUpdate(TObject*) { Calls.push_back("update"); }

  TRecordingUIHost Host;
  TForm* Form = nullptr;
  TWinControl* Grid = nullptr;
  TAction* Find = nullptr;
  std::vector<String> Calls;
  std::function<void()> Raise;
};

TEST_F(InputTest, KeysReachTheFormsShortcutsBeforeTheFocusedControl) {
  struct Case {
    Word Key;
    TShiftState Shift;
    bool FindEnabled;
    std::vector<String> Calls;
  } Cases[] = {
      {'F', {ssCtrl}, true, {"find", "update"}},
      {'F', {ssCtrl}, false, {"key 70 ctrl", "update"}},
      {'F', {ssCtrl, ssShift}, true, {"key 70 ctrl", "update"}},
      {VK_SPACE, {}, true, {"key 32", "update"}},
  };
  for (const Case& C : Cases) {
    Calls.clear();
    Find->SetEnabled(C.FindEnabled);
    PressKey(Grid, C.Key, C.Shift);
    EXPECT_EQ(Calls, C.Calls) << C.Key;
    EXPECT_TRUE(Grid->Focused());
  }
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(InputTest, AnExceptionLeavingAHandlerIsShownAndTheLoopGoesOn) {
  Raise = [] { throw Exception("No table is selected"); };
  Grid->SetFocus();
  // Two keys queued at once: the second is handled after the first raised.
  HandleInput([&] {
    PostMessage(Grid->Handle(), WM_KEYDOWN, 'F', ShiftStateToKeyData({ssCtrl}));
    PostMessage(Grid->Handle(), WM_KEYDOWN, VK_SPACE, 0);
  });
  EXPECT_EQ(Calls, (std::vector<String>{"find", "key 32", "update"}));
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text, "No table is selected");
  EXPECT_EQ(Host.Calls()[0].Caption, Application->Title());
  EXPECT_EQ(Host.Calls()[0].Flags, MB_OK | MB_ICONERROR);

  Raise = [] { Abort(); };
  PressKey(Grid, 'F', {ssCtrl});
  HandleInput([] { Abort(); });
  EXPECT_EQ(Host.Calls().size(), 1u) << "the silent exception shows nothing";
}

// A form answering WM_GETMINMAXINFO as it is told.
class TLimitedForm : public TForm {
public:
  using TForm::TForm;
  std::function<void(TMinMaxInfo&)> Limits;

protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_GETMINMAXINFO && Limits)
      Limits(*reinterpret_cast<TMinMaxInfo*>(Message.LParam));
    else
      TForm::WndProc(Message);
  }
};

TEST(TCustomForm, MaximizeTakesWhatTheFormAnswersForItsLimits) {
  struct Case {
    std::function<void(TMinMaxInfo&)> Limits;
    TRect Maximized;
  } Cases[] = {
      {nullptr, {0, 0, 1920, 1040}},
      {[](TMinMaxInfo& I) { I.ptMaxPosition.Y = 100, I.ptMaxSize.Y = 500; }, {0, 100, 1920, 600}},
      {[](TMinMaxInfo& I) { I.ptMaxSize.Y = -20, I.ptMinTrackSize.Y = 274; }, {0, 0, 1920, 274}},
      {[](TMinMaxInfo& I) { I.ptMaxSize.X = 5000; }, {0, 0, 1920, 1040}},
  };
  auto Bounds = [](const TForm& Form) {
    return TRect{Form.Left(), Form.Top(), Form.Left() + Form.Width(), Form.Top() + Form.Height()};
  };
  for (const Case& C : Cases) {
    TLimitedForm Form(nullptr);
    Form.Limits = C.Limits;
    Form.SetBounds(10, 20, 425, 274);
    SendMessage(Form.Handle(), WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_EQ(Form.WindowState(), wsMaximized);
    EXPECT_EQ(Bounds(Form), C.Maximized);
    Form.SetWindowState(wsNormal);
    EXPECT_EQ(Bounds(Form), (TRect{10, 20, 435, 294}));
  }
}

}  // namespace
