#pragma once
// The console's script language, one command a line. The reader checks a
// line's shape only (the command, the number of its words, the words that
// must be one of a few, numbers, dates, key names); whether the components
// it names exist is for the form to tell.
//
//   show [NAME [ROWS]]            click NAME[.BUTTON]      focus NAME
//   select NAME ITEM              check NAME ITEM [on|off]
//   goto GRID first|prior|next|last|FIELD=VALUE
//   key KEYS                      wait SECONDS             close   quit
//   period FROM TO                mode show|save|email
//   option currentrecord|newfilename|autoprint|fixedaddress on|off
//   folder save|send PATH
//   > ANSWER                      (the answer to the next dialog)
//
// Words are separated by blanks; a word in double quotes may hold blanks
// ("" stands for one quote inside). A "#" that begins a word starts a
// comment. An ITEM, VALUE or PATH is the rest of the line, its words joined
// by one blank.
#include <optional>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "vcl/Menus.h"

// A line the reader refuses; the message says why.
RTL_DECLARE_EXCEPTION(EScriptError, Exception);

struct TKeyStroke {
  Word Key;
  TShiftState Shift;
  friend bool operator==(const TKeyStroke&, const TKeyStroke&) = default;
};

enum class TScriptVerb {
  Answer,
  Show,
  Click,
  Select,
  Check,
  Goto,
  Focus,
  Key,
  Period,
  Mode,
  Option,
  Folder,
  Wait,
  Close,
  Quit
};

struct TScriptCommand {
  TScriptVerb Verb = TScriptVerb::Show;
  // The component named first; "" when the command names none.
  String Name;
  // After a "." in a click; "" otherwise.
  String Part;
  // The rest: an item, answer, option, folder kind, goto target, "on"/"off".
  String Argument;
  // check: the state asked for, nullopt to turn the mark over.
  std::optional<bool> State;
  // show: the rows asked for; 0 for the default.
  Integer Rows = 0;
  // goto FIELD=VALUE: the field; Argument is the value.
  String Field;
  std::vector<TKeyStroke> Keys;
  // period: from and to, dates without time.
  TDateTime From = 0;
  TDateTime To = 0;
  // wait: seconds.
  double Seconds = 0;
};

// The command of one line; nullopt for a blank line or a comment. Raises
// EScriptError for anything else that is not a command.
std::optional<TScriptCommand> ReadScriptLine(const String& Line);

// "Space", "Enter", "Ctrl+F", "Ctrl+Shift+F12" ...: modifiers Ctrl, Shift,
// Alt, then one key (a letter, digit, F1 to F12 or a named key), any case.
// Raises EScriptError naming what it does not know.
TKeyStroke ReadKeyStroke(const String& Text);
// The key's text as ReadKeyStroke reads it.
String KeyStrokeText(const TKeyStroke& Stroke);
