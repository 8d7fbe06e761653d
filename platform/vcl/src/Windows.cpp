/*
 * Models windows as entries in one table shared by the whole process, each holding a message
 * procedure, a parent and a visible flag, beside a single queue of posted messages. SendMessage
 * calls the window's procedure at once, while PostMessage only queues. ProcessMessages drains that
 * queue through PeekMessage and DispatchMessage, which end in SendMessage. Message boxes and beeps
 * go to the UI host.
 */
#include "vcl/Windows.h"

#include <deque>
#include <unordered_map>

#include "vcl/UIHost.h"

namespace {

struct TWindow {
  TWndMethod Proc;
  HWND Parent;
  bool Visible;
};

struct TState {
  std::unordered_map<HWND, TWindow> Windows;
  std::deque<TMsg> Queue;
  // The step of 4 is added before a handle is given out, so the first window is 0x104. 0 stays
  // free to mean "no window".
  HWND LastHandle = 0x100;
  HWND Active = 0;
};

TState& State() {
  static TState Instance;
  return Instance;
}

TWindow* Find(HWND Wnd) {
  auto It = State().Windows.find(Wnd);
  return It == State().Windows.end() ? nullptr : &It->second;
}

}  // namespace

HWND CreateWindowHandle(TWndMethod Proc, HWND Parent) {
  // Handles only grow, so a stale handle never names a newer window.
  HWND Wnd = State().LastHandle += 4;
  State().Windows.emplace(Wnd, TWindow{Proc, Parent, false});
  return Wnd;
}

void DestroyWindow(HWND Wnd) {
  if (!State().Windows.erase(Wnd)) return;
  // Messages still queued for the window go with it. Children keep their entry and their old
  // Parent value, which IsWindowVisible then treats as hidden.
  std::erase_if(State().Queue, [Wnd](const TMsg& Msg) { return Msg.Wnd == Wnd; });
  if (State().Active == Wnd) State().Active = 0;
}

void SetWindowParent(HWND Wnd, HWND Parent) {
  if (TWindow* Window = Find(Wnd)) Window->Parent = Parent;
}

HWND AllocateHWnd(TWndMethod Method) { return CreateWindowHandle(Method); }

void DeallocateHWnd(HWND Wnd) { DestroyWindow(Wnd); }

bool IsWindow(HWND Wnd) { return Find(Wnd) != nullptr; }

// Walks up the parent chain: one hidden or destroyed ancestor hides everything below it.
bool IsWindowVisible(HWND Wnd) {
  TWindow* Window = Find(Wnd);
  if (!Window || !Window->Visible) return false;
  return Window->Parent == 0 || IsWindowVisible(Window->Parent);
}

// Returns the earlier visibility, not success, so false can also mean the handle is unknown.
bool ShowWindow(HWND Wnd, int CmdShow) {
  TWindow* Window = Find(Wnd);
  if (!Window) return false;
  bool Was = Window->Visible;
  Window->Visible = CmdShow != SW_HIDE;
  if (!Window->Visible && State().Active == Wnd) State().Active = 0;
  return Was;
}

HWND GetActiveWindow() { return State().Active; }

HWND SetActiveWindow(HWND Wnd) {
  HWND Previous = State().Active;
  if (Wnd == 0 || IsWindow(Wnd)) State().Active = Wnd;
  return Previous;
}

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWindow* Window = Find(Wnd);
  if (!Window || !Window->Proc) return 0;
  // The procedure may make or destroy windows, this one included.
  TWndMethod Proc = Window->Proc;
  TMessage Message{Msg, WParam, LParam, 0};
  Proc(Message);
  return Message.Result;
}

bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (!IsWindow(Wnd)) return false;
  State().Queue.push_back(TMsg{Wnd, Msg, WParam, LParam});
  return true;
}

bool PeekMessage(TMsg& Msg, HWND Wnd, UINT RemoveMsg) {
  auto& Queue = State().Queue;
  for (auto It = Queue.begin(); It != Queue.end(); ++It) {
    if (Wnd != 0 && It->Wnd != Wnd) continue;
    Msg = *It;
    // Erasing invalidates It, so the loop must end here.
    if (RemoveMsg & PM_REMOVE) Queue.erase(It);
    return true;
  }
  return false;
}

LRESULT DispatchMessage(const TMsg& Msg) {
  return SendMessage(Msg.Wnd, Msg.Message, Msg.WParam, Msg.LParam);
}

// Runs until the queue is empty, so messages posted by the handlers are handled in the same call.
void ProcessMessages() {
  TMsg Msg;
  while (PeekMessage(Msg, 0, PM_REMOVE)) DispatchMessage(Msg);
}

Integer MessageBox(HWND Owner, const String& Text, const String& Caption, UINT Flags) {
  return GetUIHost().MessageBox(Owner, Text, Caption, Flags);
}

bool MessageBeep(UINT Type) {
  GetUIHost().Beep(Type);
  return true;
}
