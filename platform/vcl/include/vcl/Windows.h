#pragma once
// Windows and messages of this platform. Window handles are integers handed
// out here and never reused. A window's procedure is an object method;
// SendMessage calls it at once on the calling thread (re-entrantly, so a
// handler may send further messages), PostMessage queues the message for
// ProcessMessages. Everything runs on the user-interface thread.
#include <cstdint>

#include "rtl/Events.h"
#include "rtl/Types.h"

using UINT = std::uint32_t;
// Pointer-sized, so that a record can travel by its address.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::int32_t;
using HWND = std::uintptr_t;

// A message as a window procedure receives it; Result is its reply and
// starts at 0.
struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

using TWndMethod = TEvent<void(TMessage& Message)>;

struct TPoint {
  Integer X;
  Integer Y;
};

// LParam of WM_GETMINMAXINFO points to one.
struct TMinMaxInfo {
  TPoint ptReserved;
  TPoint ptMaxSize;
  TPoint ptMaxPosition;
  TPoint ptMinTrackSize;
  TPoint ptMaxTrackSize;
};

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_SETTEXT = 0x000C;  // LParam: NUL-terminated text
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
// WParam: the virtual key; LParam: the modifier keys held with it, as the
// shortcut bits Shift $2000, Ctrl $4000, Alt $8000.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
// Messages of the class library itself.
inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr UINT CM_RELEASE = CM_BASE + 33;

inline constexpr WPARAM SC_MAXIMIZE = 0xF030;

// Virtual keys; letters and digits are their upper-case ASCII codes.
inline constexpr Word VK_BACK = 0x08;
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_PRIOR = 0x21;
inline constexpr Word VK_NEXT = 0x22;
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_INSERT = 0x2D;
inline constexpr Word VK_DELETE = 0x2E;
inline constexpr Word VK_F1 = 0x70;
inline constexpr Word VK_F12 = 0x7B;
inline constexpr WPARAM SB_LINEUP = 0;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr WPARAM SB_TOP = 6;
inline constexpr WPARAM SB_BOTTOM = 7;
inline constexpr WPARAM SB_ENDSCROLL = 8;

// Message box styles: buttons, icon, default button, modality.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONHAND = MB_ICONERROR;
inline constexpr UINT MB_ICONSTOP = MB_ICONERROR;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFMASK = 0xF00;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_TOPMOST = 0x40000;

// Buttons a message box answers with.
inline constexpr Integer IDOK = 1;
inline constexpr Integer IDCANCEL = 2;
inline constexpr Integer IDABORT = 3;
inline constexpr Integer IDRETRY = 4;
inline constexpr Integer IDIGNORE = 5;
inline constexpr Integer IDYES = 6;
inline constexpr Integer IDNO = 7;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

// A queued message.
struct TMsg {
  HWND Wnd;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
};

// A window whose procedure is Proc; hidden until shown. Parent 0 makes a
// top-level window.
HWND CreateWindowHandle(TWndMethod Proc, HWND Parent = 0);
// Drops the window and its queued messages; 0 or an unknown handle is ignored.
void DestroyWindow(HWND Wnd);
void SetWindowParent(HWND Wnd, HWND Parent);
// A hidden utility window whose procedure is Method: a message the method
// does not handle keeps its Result of 0, with no default processing.
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Wnd);

bool IsWindow(HWND Wnd);
// The window and every parent shown.
bool IsWindowVisible(HWND Wnd);
// SW_SHOW or SW_HIDE; answers whether it was shown before. Hiding the
// active window leaves no window active.
bool ShowWindow(HWND Wnd, int CmdShow);
HWND GetActiveWindow();
// Answers the window active before.
HWND SetActiveWindow(HWND Wnd);

// The procedure's reply; 0 for a window that does not exist.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// False for a window that does not exist.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// The oldest queued message for Wnd (0: for any window); PM_REMOVE takes it
// off the queue. False when there is none.
bool PeekMessage(TMsg& Msg, HWND Wnd, UINT RemoveMsg);
// Character messages are not made from key messages here: does nothing
// and answers False.
inline bool TranslateMessage(const TMsg&) { return false; }
// Hands a queued message to its window's procedure.
LRESULT DispatchMessage(const TMsg& Msg);
// Dispatches queued messages, those posted meanwhile included, until the
// queue is empty.
void ProcessMessages();

// Shown through the current UI host (vcl/UIHost.h); answers the pressed button.
Integer MessageBox(HWND Owner, const String& Text, const String& Caption, UINT Flags);
// Sounds through the UI host; Type is an MB_ICON* value or MB_OK.
bool MessageBeep(UINT Type);
