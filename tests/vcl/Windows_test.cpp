/*
 * Checks window handles and the two ways a message reaches a window's procedure: sent, which calls
 * it at once and returns its result, or posted, which waits in a queue until it is pumped. A probe
 * window records what arrives and can forward, answer or destroy itself, so nested calls can be
 * followed from both sides. The last test covers visibility, parents and the active window.
 */
#include "vcl/Windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window whose procedure records what it gets. Asked (WM_USER + 2), it asks
// the Forward window (WM_USER + 7), which asks it back (WM_USER + 1) before
// answering: the shape of a handshake.
class TProbe {
public:
  TProbe() : Handle(AllocateHWnd(MakeEvent<&TProbe::WndProc>(this))) {}
  // Also runs after WM_USER + 3 has destroyed the window, so destroying a handle that is already
  // gone must do no harm.
  ~TProbe() { DeallocateHWnd(Handle); }

  void WndProc(TMessage& Message) {
    Received.push_back(Message.Msg);
    if (Message.Msg == WM_USER + 1) Message.Result = static_cast<LRESULT>(Message.WParam * 2);
    if (Message.Msg == WM_USER + 2 && Forward)
      Message.Result = SendMessage(Forward, WM_USER + 7) + 1;
    if (Message.Msg == WM_USER + 7) Message.Result = SendMessage(Forward, WM_USER + 1, 21);
    if (Message.Msg == WM_USER + 3) DeallocateHWnd(Handle);
  }

  HWND Handle;
  HWND Forward = 0;
  std::vector<UINT> Received;
};

TEST(SendMessage, ReachesTheProcedureAtOnceEvenFromInsideAHandler) {
  TProbe Console, Module;
  // The module asks the console, which answers by asking the module back.
  Console.Forward = Module.Handle;
  Module.Forward = Console.Handle;
  EXPECT_EQ(SendMessage(Console.Handle, WM_USER + 1, 5), 10);
  // Module gets +2 and sends +7 to Console, which sends +1 with 21 back to Module while its first
  // handler is still running. That gives 42, Console returns it, and Module adds 1.
  EXPECT_EQ(SendMessage(Module.Handle, WM_USER + 2), 43);
  EXPECT_EQ(Module.Received, (std::vector<UINT>{WM_USER + 2, WM_USER + 1}));
  EXPECT_EQ(Console.Received, (std::vector<UINT>{WM_USER + 1, WM_USER + 7}));
}

TEST(SendMessage, UnknownOrUnhandledGivesZero) {
  TProbe Hidden;
  EXPECT_EQ(SendMessage(Hidden.Handle, WM_SETTEXT, 0, 0), 0);
  // The procedure does get the message, but with Forward at zero it sets no result.
  EXPECT_EQ(SendMessage(Hidden.Handle, WM_USER + 2), 0);  // nowhere to forward to
  EXPECT_EQ(Hidden.Received.size(), 2u);
  // A handle that was valid once has to behave just like zero.
  HWND Gone = AllocateHWnd(TWndMethod());
  DeallocateHWnd(Gone);
  for (HWND Wnd : {HWND(0), Gone}) {
    EXPECT_FALSE(IsWindow(Wnd));
    EXPECT_EQ(SendMessage(Wnd, WM_USER + 1, 5), 0);
    EXPECT_FALSE(PostMessage(Wnd, WM_USER + 1));
  }
}

TEST(SendMessage, HandlerMayDestroyItsOwnWindow) {
  TProbe Probe;
  HWND Wnd = Probe.Handle;
  // The handler destroys the window it is running for, and the send must still return normally.
  EXPECT_EQ(SendMessage(Wnd, WM_USER + 3), 0);
  EXPECT_FALSE(IsWindow(Wnd));
  EXPECT_NE(AllocateHWnd(TWndMethod()), Wnd) << "handles are never reused";
}

TEST(PostMessage, QueuedUntilPumpedInOrderAndDroppedWithTheWindow) {
  TProbe A, B;
  {
    TProbe Gone;
    // Still in the queue when the probe is destroyed, so it has to vanish with the window and not
    // reach a dead object.
    PostMessage(Gone.Handle, WM_USER + 9);
  }
  PostMessage(A.Handle, WM_USER + 4);
  PostMessage(B.Handle, WM_USER + 5);
  PostMessage(A.Handle, WM_USER + 6);
  EXPECT_TRUE(A.Received.empty());

  // One window's messages alone, oldest first.
  TMsg Msg;
  // Looking without removing leaves the message queued, so B still gets it from ProcessMessages
  // below.
  ASSERT_TRUE(PeekMessage(Msg, B.Handle, PM_NOREMOVE));
  EXPECT_EQ(Msg.Message, WM_USER + 5);
  ASSERT_TRUE(PeekMessage(Msg, A.Handle, PM_REMOVE));
  DispatchMessage(Msg);
  EXPECT_EQ(A.Received, (std::vector<UINT>{WM_USER + 4}));

  ProcessMessages();
  EXPECT_EQ(A.Received, (std::vector<UINT>{WM_USER + 4, WM_USER + 6}));
  EXPECT_EQ(B.Received, (std::vector<UINT>{WM_USER + 5}));
  // Zero asks for messages of any window, so this shows that the queue is empty.
  EXPECT_FALSE(PeekMessage(Msg, 0, PM_NOREMOVE));
}

TEST(Windows, VisibilityFollowsTheParentsAndActivationFollowsVisibility) {
  HWND Top = CreateWindowHandle(TWndMethod());
  HWND Child = CreateWindowHandle(TWndMethod(), Top);
  EXPECT_FALSE(IsWindowVisible(Top));
  // ShowWindow returns whether the window was visible before, not whether the call worked. Child
  // keeps its own shown state and appears as soon as Top is shown.
  EXPECT_FALSE(ShowWindow(Child, SW_SHOW));
  EXPECT_FALSE(IsWindowVisible(Child)) << "its parent is hidden";
  ShowWindow(Top, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(Child));
  // Without a parent, Child no longer follows Top, so hiding Top leaves it visible.
  SetWindowParent(Child, 0);
  ShowWindow(Top, SW_HIDE);
  EXPECT_TRUE(IsWindowVisible(Child));

  // Read and not assumed to be zero, since the active window is shared by the whole process.
  HWND Before = GetActiveWindow();
  EXPECT_EQ(SetActiveWindow(Child), Before);
  EXPECT_EQ(GetActiveWindow(), Child);
  EXPECT_TRUE(ShowWindow(Child, SW_HIDE));
  // Hiding the active window leaves none active; no other window takes its place.
  EXPECT_EQ(GetActiveWindow(), HWND(0));
  SetActiveWindow(Top);
  DestroyWindow(Top);
  EXPECT_EQ(GetActiveWindow(), HWND(0));
  DestroyWindow(Child);
}

}  // namespace
