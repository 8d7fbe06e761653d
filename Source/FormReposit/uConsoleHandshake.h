#pragma once
// The exchange through which the module learns from the console that it runs
// inside a recent enough console, and receives the console's session and
// schema. Three private window messages pass between a hidden window of the
// module and the console's main window, all on the user-interface thread.
#include <cstddef>

#include "rtl/AnsiString.h"
#include "rtl/Object.h"
#include "rtl/Types.h"
#include "vcl/Windows.h"

class TOraSession;

constexpr UINT WM_CONSOLE_REQUEST = 0x7E8;
constexpr UINT WM_CONSOLE_INFO = 0x7E9;
constexpr UINT WM_CONSOLE_CONNECTION = 0x7EA;

// Version strings of the console's executable.
struct TFileVerInfo {
  AnsiString VerText1;
  AnsiString VerText2;
  AnsiString FileVersion;  // the one that is checked
  AnsiString VerText4;
  AnsiString ProductVersion;  // shown in the version error
  AnsiString VerText6;
};

struct TConsoleInfo {
  bool Found = false;
  AnsiString MinVersion;
  bool VersionOk = false;
  TFileVerInfo FileVerInfo;
};

struct TConsoleConnection {
  const char* Shema = nullptr;  // the console keeps the text alive
  TOraSession* Session = nullptr;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(TFileVerInfo) == 24 && offsetof(TFileVerInfo, FileVersion) == 8 &&
              offsetof(TFileVerInfo, ProductVersion) == 16);
static_assert(sizeof(TConsoleInfo) == 36 && offsetof(TConsoleInfo, MinVersion) == 4 &&
              offsetof(TConsoleInfo, VersionOk) == 8 && offsetof(TConsoleInfo, FileVerInfo) == 12);
static_assert(sizeof(TConsoleConnection) == 8 && offsetof(TConsoleConnection, Session) == 4);
#endif

// The two replies agreed with the console; neither is 0 nor -1.
constexpr LRESULT HandshakeAnswer = 0x4B4C5631;   // "KLV1"
constexpr LRESULT HandshakeRefusal = 0x4B4C5630;  // "KLV0"
constexpr LRESULT HandshakeReply(bool Accepted) {
  return Accepted ? HandshakeAnswer : HandshakeRefusal;
}

// The oldest console the module works with.
extern const char* const MinConsoleVersion;
// Dot-separated numbers compared part by part; a missing part counts 0.
// A version that is empty or holds anything but digits and dots is too old.
bool ConsoleVersionAtLeast(const String& Version, const String& Minimum);

// Runs the exchange unless it already succeeded, then copies what it stored.
void GetConsoleInfo(TConsoleInfo& Info);
void GetConsoleConnection(TConsoleConnection& Conn);
// Sends the request to the console's main window; -1 without sending when
// WParam is that window itself.
LRESULT SendToConsole(WPARAM WParam, LPARAM LParam);
LRESULT RequestConsole(HWND Wnd);

// Handler bodies of the module's hidden window, given whether a request is waiting.
void ReceiveConsoleInfo(bool Waiting, TMessage& Message);
void ReceiveConsoleConnection(bool Waiting, TMessage& Message);

// One request: a hidden window that lives for that request only.
class TApplicationMessaging : public TObject {
  RTL_CLASS(TApplicationMessaging, TObject)
public:
  TApplicationMessaging();
  ~TApplicationMessaging() override;

  void SendRequest();
  HWND Handle() const { return FHandle; }
  bool Waiting() const { return FWaiting; }

private:
  void WndProc(TMessage& Message);

  HWND FHandle = 0;
  bool FWaiting = false;
};

// Whether an exchange has succeeded in this loaded module.
bool ConsoleConnected();
// Module unload: the stored answer is released and the state is that of a fresh load.
void FinalizeConsoleHandshake();
