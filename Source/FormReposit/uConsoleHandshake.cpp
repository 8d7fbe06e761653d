/*
 * Fetches the console's version details, session and schema over a synchronous window-message
 * exchange and keeps them in module-wide variables. The getters first run a request unless one has
 * already succeeded, then hand out what is stored. A request sends from a temporary hidden window,
 * and the console's answers reach that window's WndProc, whose handlers fill the stored values
 * before the send returns. The reply to the send sets Connected, so a failed exchange is tried
 * again at the next getter call.
 */
#include "uConsoleHandshake.h"

#include "rtl/Strings.h"
#include "vcl/Forms.h"

const char* const MinConsoleVersion = "4.0.1.0";

namespace {

// What the exchange stored; one set per loaded module. Made on first use and
// freed by the module's unload, not by the C++ run-time's exit.
TConsoleInfo* StoredInfo = nullptr;
const char* ConsoleShema = nullptr;
TOraSession* ConsoleSession = nullptr;
bool Connected = false;

TConsoleInfo& ModuleConsoleInfo() {
  if (!StoredInfo) StoredInfo = new TConsoleInfo();
  return *StoredInfo;
}

HWND ConsoleMainWindow() {
  TCustomForm* MainForm = Application->MainForm();
  return MainForm ? MainForm->Handle() : 0;
}

bool ParseVersion(const String& Version, std::vector<Int64>& Parts) {
  if (Version.empty()) return false;
  size_t Start = 0;
  while (true) {
    size_t Dot = Version.find('.', Start);
    String Part = Version.substr(Start, Dot == String::npos ? String::npos : Dot - Start);
    // At most nine digits keep a part far inside Int64, so stoll cannot overflow; the empty check
    // also turns down "4..1" and a trailing dot.
    if (Part.empty() || Part.size() > 9 || Part.find_first_not_of("0123456789") != String::npos)
      return false;
    Parts.push_back(std::stoll(Part));
    if (Dot == String::npos) return true;
    Start = Dot + 1;
  }
}

void RunRequestUnlessConnected() {
  if (Connected) return;
  TApplicationMessaging Messaging;
  Messaging.SendRequest();
}

// Both handlers answer only the console's main window, and only while a request waits.
bool AcceptsMessage(bool Waiting, TMessage& Message) {
  // Another sender leaves Result untouched, while the console's window at the wrong time gets -1,
  // which is neither handshake reply.
  if (static_cast<HWND>(Message.WParam) != ConsoleMainWindow()) return false;
  if (!Waiting) {
    Message.Result = -1;
    return false;
  }
  return true;
}

}  // namespace

bool ConsoleVersionAtLeast(const String& Version, const String& Minimum) {
  std::vector<Int64> Have, Need;
  if (!ParseVersion(Version, Have) || !ParseVersion(Minimum, Need)) return false;
  size_t Count = std::max(Have.size(), Need.size());
  Have.resize(Count, 0);
  Need.resize(Count, 0);
  return Have >= Need;
}

void GetConsoleInfo(TConsoleInfo& Info) {
  RunRequestUnlessConnected();
  Info = ModuleConsoleInfo();
}

void GetConsoleConnection(TConsoleConnection& Conn) {
  RunRequestUnlessConnected();
  Conn.Shema = ConsoleShema;
  Conn.Session = ConsoleSession;
}

LRESULT SendToConsole(WPARAM WParam, LPARAM LParam) {
  HWND Console = ConsoleMainWindow();
  if (static_cast<HWND>(WParam) == Console) return -1;
  return SendMessage(Console, WM_CONSOLE_REQUEST, WParam, LParam);
}

LRESULT RequestConsole(HWND Wnd) { return SendToConsole(static_cast<WPARAM>(Wnd), WM_CONSOLE_REQUEST); }

void ReceiveConsoleInfo(bool Waiting, TMessage& Message) {
  if (!AcceptsMessage(Waiting, Message)) return;
  const auto* Console = reinterpret_cast<const TConsoleInfo*>(Message.LParam);
  TConsoleInfo& Info = ModuleConsoleInfo();
  Info.Found = Console->Found;
  Info.MinVersion = MinConsoleVersion;
  Info.VersionOk = ConsoleVersionAtLeast(Console->FileVerInfo.FileVersion.Str(), MinConsoleVersion);
  Info.FileVerInfo = Console->FileVerInfo;
  // The reply rests on Found alone: a console that is too old is still accepted here, and callers
  // learn of it from VersionOk.
  Message.Result = HandshakeReply(Info.Found);
}

void ReceiveConsoleConnection(bool Waiting, TMessage& Message) {
  if (!AcceptsMessage(Waiting, Message)) return;
  const auto* Connection = reinterpret_cast<const TConsoleConnection*>(Message.LParam);
  ConsoleShema = Connection->Shema;
  ConsoleSession = Connection->Session;
  Message.Result = HandshakeReply(ConsoleShema != nullptr && ConsoleSession != nullptr);
}

TApplicationMessaging::TApplicationMessaging()
    : FHandle(AllocateHWnd(MakeEvent<&TApplicationMessaging::WndProc>(this))) {}

TApplicationMessaging::~TApplicationMessaging() { DeallocateHWnd(FHandle); }

void TApplicationMessaging::SendRequest() {
  // Set before the send because the handlers run inside it and turn data down while nothing waits.
  FWaiting = true;
  LRESULT Reply = 0;
  try {
    Reply = RequestConsole(FHandle);
  } catch (...) {
    FWaiting = false;
    Connected = false;
    throw;
  }
  FWaiting = false;
  // Any other reply, such as 0 from a window that ignores the request, counts as not connected.
  Connected = Reply == HandshakeAnswer;
}

void TApplicationMessaging::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CONSOLE_INFO:
      ReceiveConsoleInfo(FWaiting, Message);
      break;
    case WM_CONSOLE_CONNECTION:
      ReceiveConsoleConnection(FWaiting, Message);
      break;
    default:
      Message.Result = 0;
  }
}

bool ConsoleConnected() { return Connected; }

void FinalizeConsoleHandshake() {
  delete StoredInfo;
  StoredInfo = nullptr;
  ConsoleShema = nullptr;
  ConsoleSession = nullptr;
  Connected = false;
}
