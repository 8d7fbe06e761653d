#include "ScriptRunner.h"

#include <istream>
#include <ostream>

#include "FormDriver.h"
#include "vcl/UIHost.h"

namespace {

// Runs one line; false after "quit".
bool RunLine(const String& Line, TFormDriver& Driver, TTerminalUIHost& Host, std::ostream& Out) {
  const std::optional<TScriptCommand> Command = ReadScriptLine(Line);
  if (!Command) return true;
  if (Command->Verb == TScriptVerb::Quit) return false;
  if (Command->Verb == TScriptVerb::Answer) {
    Host.Answer(Command->Argument);
    return true;
  }
  const bool WasOpen = Driver.Form();
  Driver.Run(*Command);
  if (WasOpen && !Driver.Form()) Out << "The form is closed\n";
  return true;
}

}  // namespace

TScriptStatus RunScript(std::istream& In, TFormDriver& Driver, TTerminalUIHost& Host,
                        std::ostream& Out, std::ostream& Err, bool Interactive) {
  String Line;
  for (Integer No = 1;; ++No) {
    if (Interactive) Out << "console> " << std::flush;
    if (!std::getline(In, Line)) break;
    try {
      if (!RunLine(Line, Driver, Host, Out)) break;
    } catch (const EScriptError& E) {
      if (!Interactive) {
        Err << "line " << No << ": " << E.Message() << "\n";
        return ssRefused;
      }
      Err << E.Message() << "\n";
    }
    // At the prompt nothing is left to do once the form has gone.
    if (Interactive && !Driver.Form()) break;
  }
  if (Driver.Form()) RunLine("close", Driver, Host, Out);
  return ssDone;
}
