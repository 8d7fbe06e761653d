/*
 * Checks how text and messages pass through replaceable window procedures, when window handles are
 * made, and who frees child controls. The hook class chains itself in front of a control's current
 * procedure, so several hooks can stack; they have to be removed in the reverse order.
 */
#include "vcl/Controls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hooks a control's window procedure: records each message, replaces one
// caption by another on its way, then hands the message on.
class TTextHook {
public:
  TTextHook(TControl& Control, String From, String To)
      : FControl(Control),
        FSaved(Control.WindowProc()),
        FFrom(std::move(From)),
        FTo(std::move(To)) {
    // FSaved must hold the old procedure before this line, or the hook would save itself and call
    // itself without end.
    Control.SetWindowProc(MakeEvent<&TTextHook::WndProc>(this));
  }
  // Puts back what was there when this hook was made. With two hooks, restoring the earlier one
  // first would let the later one bring it back.
  void Restore() { FControl.SetWindowProc(FSaved); }

  std::vector<UINT> Messages;

private:
  void WndProc(TMessage& Message) {
    Messages.push_back(Message.Msg);
    if (Message.Msg == WM_SETTEXT && reinterpret_cast<const char*>(Message.LParam) == FFrom)
      Message.LParam = reinterpret_cast<LPARAM>(FTo.c_str());
    // Without this call neither the earlier hooks nor the control would get the message, and the
    // text would not change.
    FSaved(Message);
  }

  TControl& FControl;
  TWndMethod FSaved;
  String FFrom;
  String FTo;
};

TEST(TControl, TextWritesTravelThroughTheChainedWindowProcs) {
  TControl Label(nullptr);
  const TWndMethod Own = Label.WindowProc();
  TTextHook Translate(Label, "Закрыть", "Close");
  // Shout is hooked second and runs first. It turns the text into "ЗАКРЫТЬ", which Translate no
  // longer matches and lets through.
  TTextHook Shout(Label, "Закрыть", "ЗАКРЫТЬ");

  Label.SetCaption("Закрыть");
  EXPECT_EQ(Label.Caption(), "ЗАКРЫТЬ") << "the later hook sees the text first";
  // One caption write sends two messages: the text itself, then the notice that it changed.
  EXPECT_EQ(Shout.Messages, (std::vector<UINT>{WM_SETTEXT, CM_TEXTCHANGED}));
  EXPECT_EQ(Translate.Messages, Shout.Messages);
  Label.SetText("ЗАКРЫТЬ");
  EXPECT_EQ(Shout.Messages.size(), 2u) << "an unchanged text sends nothing";

  Shout.Restore();
  Translate.Restore();
  EXPECT_EQ(Label.WindowProc(), Own);
  Label.SetCaption("Закрыть");
  EXPECT_EQ(Label.Text(), "Закрыть");
  // Still the two messages from before, so the restored control bypasses the hooks.
  EXPECT_EQ(Translate.Messages.size(), 2u);
}

TEST(TWinControl, HandleIsMadeOnFirstReadAndItsMessagesReachWindowProc) {
  TWinControl Panel(nullptr);
  EXPECT_FALSE(Panel.HandleAllocated());
  HWND Wnd = Panel.Handle();
  EXPECT_TRUE(Panel.HandleAllocated());
  EXPECT_EQ(Panel.Handle(), Wnd);
  TTextHook Hook(Panel, "x", "y");
  EXPECT_EQ(SendMessage(Wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), 1);
  EXPECT_EQ(Panel.Text(), "y");
  EXPECT_EQ(Panel.Perform(WM_USER), 0);
  // Messages sent to the window and those sent by Perform arrive at the same procedure.
  EXPECT_EQ(Hook.Messages, (std::vector<UINT>{WM_SETTEXT, WM_USER}));
  // The hook is destroyed before Panel, which must not be left calling it.
  Hook.Restore();
}

TEST(TWinControl, ChildWindowsLiveInsideTheParentsWindow) {
  TWinControl Form(nullptr);
  Form.Hide();
  auto* Panel = new TWinControl(nullptr);
  Panel->SetParent(&Form);
  // Making the child's window forces the parent's into being, as a child window needs its parent's
  // handle.
  HWND PanelWnd = Panel->Handle();
  EXPECT_TRUE(Form.HandleAllocated()) << "the parent's window comes first";
  // The panel itself was not hidden; a window counts as visible only if its ancestors are.
  EXPECT_FALSE(IsWindowVisible(PanelWnd));
  Form.Show();
  EXPECT_TRUE(IsWindowVisible(PanelWnd));
  Panel->Hide();
  EXPECT_FALSE(IsWindowVisible(PanelWnd));
  Panel->Show();
  Panel->SetParent(nullptr);
  Form.Hide();
  EXPECT_TRUE(IsWindowVisible(PanelWnd)) << "detached from the hidden parent";
  delete Panel;
  EXPECT_FALSE(IsWindow(PanelWnd));
}

TEST(TWinControl, ParentFreesItsChildControlsWhoeverOwnsThem) {
  TComponent Owner(nullptr);
  auto* Form = new TWinControl(nullptr);
  auto* Panel = new TWinControl(&Owner);
  auto* Label = new TControl(&Owner);
  auto* Button = new TControl(&Owner);
  Panel->SetParent(Form);
  Label->SetParent(Panel);
  Button->SetParent(Form);
  ASSERT_EQ(Form->ControlCount(), 2);
  EXPECT_EQ(Form->Controls(0), Panel);
  EXPECT_EQ(Form->Controls(1), Button);
  EXPECT_THROW(Form->Controls(2), EListError);

  // A new parent takes the control out of the old one's list.
  Button->SetParent(Panel);
  EXPECT_EQ(Form->ControlCount(), 1);
  EXPECT_EQ(Panel->Controls(1), Button);

  auto* Kept = new TControl(&Owner);
  Kept->SetParent(Panel);
  Kept->SetParent(nullptr);
  // Form frees Panel, and Panel frees Label and Button. Each leaves Owner as it goes, so Owner
  // will not free them again, and the unparented Kept remains.
  Free(Form);
  ASSERT_EQ(Owner.ComponentCount(), 1);
  EXPECT_EQ(Owner.Components(0), Kept);
}

}  // namespace
