#pragma once
// The console's main window. It answers a service module's handshake request
// with the console's version and the session and schema it opened.
#include <memory>

#include "ConsoleSettings.h"
#include "uConsoleHandshake.h"
#include "vcl/Forms.h"

class TOraSession;

class TConsoleMainForm : public TForm {
  RTL_CLASS(TConsoleMainForm, TForm)
public:
  explicit TConsoleMainForm(const TConsoleSettings& Settings);
  ~TConsoleMainForm() override;

  // The session handed to modules; opened at the first request, nil when the
  // database cannot be opened (the module then refuses the connection).
  TOraSession* Session();
  // What the console answers a module's info message with: found, and the
  // versions of its settings. Tests play a foreign or older console by
  // changing it.
  TConsoleInfo& Info() { return FInfo; }

protected:
  void WndProc(TMessage& Message) override;

private:
  void AnswerRequest(TMessage& Message);

  TConsoleSettings FSettings;
  TConsoleInfo FInfo;
  TOraSession* FSession = nullptr;  // owned as a component of the form
  bool FSessionTried = false;
};
