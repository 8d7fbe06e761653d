/*
 * Answers a module's handshake from the window procedure: the request carries the module's window
 * in WParam, and the form sends that window first its version, then its schema and session, and
 * reports success only if the module accepts both.
 */
#include "ConsoleMainForm.h"

#include <iostream>

#include "oda/OraSession.h"

TConsoleMainForm::TConsoleMainForm(const TConsoleSettings& Settings)
    : TForm(nullptr), FSettings(Settings) {
  SetCaption("Console");
  FInfo.Found = true;
  FInfo.FileVerInfo.FileVersion = Settings.FileVersion;
  FInfo.FileVerInfo.ProductVersion = Settings.ProductVersion;
}

TConsoleMainForm::~TConsoleMainForm() = default;

TOraSession* TConsoleMainForm::Session() {
  // The flag is set before connecting, so a failed open is not retried and later calls get nil
  // too.
  if (!FSessionTried) {
    FSessionTried = true;
    auto* Session = new TOraSession(this);
    Session->SetServer(FSettings.DatabaseFile);
    Session->SetUsername(FSettings.Schema);
    try {
      Session->Connect();
      FSession = Session;
    } catch (const Exception& E) {
      std::cerr << "console: cannot open the database: " << E.Message() << "\n";
      delete Session;
    }
  }
  return FSession;
}

void TConsoleMainForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CONSOLE_REQUEST && Message.LParam == WM_CONSOLE_REQUEST)
    AnswerRequest(Message);
  else
    TForm::WndProc(Message);
}

void TConsoleMainForm::AnswerRequest(TMessage& Message) {
  auto Module = static_cast<HWND>(Message.WParam);
  // Lives on the stack, so the pointer sent below is good only until SendMessage returns; a nil
  // session is still sent.
  TConsoleConnection Connection{FSettings.Schema.c_str(), Session()};
  LRESULT Info = SendMessage(Module, WM_CONSOLE_INFO, static_cast<WPARAM>(Handle()),
                             reinterpret_cast<LPARAM>(&FInfo));
  LRESULT Conn = SendMessage(Module, WM_CONSOLE_CONNECTION, static_cast<WPARAM>(Handle()),
                             reinterpret_cast<LPARAM>(&Connection));
  Message.Result = HandshakeReply(Info == HandshakeAnswer && Conn == HandshakeAnswer);
}
