// The console's script reader: every line of any input reads as a command
// or is refused with EScriptError and a message; nothing else ever leaves
// it. What a command holds keeps to its syntax: keys for a key command, a
// period that does not end before it begins, rows above zero.
#include <algorithm>
#include <cstdint>

#include "FuzzCheck.h"
#include "ScriptReader.h"

namespace {

void CheckCommand(const TScriptCommand& Command, const String& Line) {
  switch (Command.Verb) {
    case TScriptVerb::Key:
      FuzzCheck(!Command.Keys.empty(), "a key command holds keys", Line);
      for (const TKeyStroke& Stroke : Command.Keys)
        FuzzCheck(ReadKeyStroke(KeyStrokeText(Stroke)) == Stroke, "a key reads back as written",
                  Line);
      break;
    case TScriptVerb::Period:
      FuzzCheck(Command.From <= Command.To, "a period does not end before it begins", Line);
      break;
    case TScriptVerb::Show:
      FuzzCheck(Command.Rows >= 0 && (Command.Rows == 0 || !Command.Name.empty()),
                "rows are counted for a named component", Line);
      break;
    case TScriptVerb::Click:
    case TScriptVerb::Select:
    case TScriptVerb::Check:
    case TScriptVerb::Goto:
    case TScriptVerb::Focus:
    case TScriptVerb::Option:
    case TScriptVerb::Folder:
      FuzzCheck(!Command.Name.empty(), "the command names what it acts on", Line);
      break;
    case TScriptVerb::Wait:
      FuzzCheck(Command.Seconds >= 0 && Command.Seconds <= 3600, "a wait is within its bounds",
                Line);
      break;
    case TScriptVerb::Answer:
    case TScriptVerb::Mode:
    case TScriptVerb::Close:
    case TScriptVerb::Quit:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  const String Input(reinterpret_cast<const char*>(Data), Size);
  for (size_t Start = 0; Start <= Input.size();) {
    const size_t End = std::min(Input.find('\n', Start), Input.size());
    const String Line = Input.substr(Start, End - Start);
    Start = End + 1;
    try {
      if (const auto Command = ReadScriptLine(Line)) CheckCommand(*Command, Line);
    } catch (const EScriptError& E) {
      FuzzCheck(!E.Message().empty(), "a refused line says why", Line);
    }
  }
  return 0;
}
