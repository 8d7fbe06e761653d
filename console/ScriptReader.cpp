#include "ScriptReader.h"

#include <cctype>
#include <cstdlib>

#include "rtl/Strings.h"
#include "vcl/Windows.h"

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r'; }

// A line's words up to a comment (a word beginning with "#"); quotes keep
// blanks and "#" inside a word.
std::vector<String> Words(const String& Line) {
  std::vector<String> Result;
  size_t I = 0;
  while (true) {
    while (I < Line.size() && IsBlank(Line[I])) ++I;
    if (I == Line.size() || Line[I] == '#') return Result;
    String Word;
    if (Line[I] == '"') {
      for (++I;; ++I) {
        if (I == Line.size()) throw EScriptError("a quote is not closed");
        if (Line[I] == '"' && (I + 1 == Line.size() || Line[I + 1] != '"')) break;
        if (Line[I] == '"') ++I;
        Word += Line[I];
      }
      ++I;
      if (I < Line.size() && !IsBlank(Line[I]) && Line[I] != '#')
        throw EScriptError("a quoted word is followed by \"" + Line.substr(I, 1) + "\"");
    } else {
      while (I < Line.size() && !IsBlank(Line[I]) && Line[I] != '"') Word += Line[I++];
      if (I < Line.size() && Line[I] == '"')
        throw EScriptError("a quote stands inside the word \"" + Word + "\"");
    }
    Result.push_back(Word);
  }
}

String Joined(const std::vector<String>& Words, size_t From, size_t To) {
  String Text;
  for (size_t I = From; I < To; ++I) Text += (I > From ? " " : "") + Words[I];
  return Text;
}

struct TVerbSyntax {
  const char* Name;
  TScriptVerb Verb;
  size_t Least;  // words after the command
  size_t Most;   // SIZE_MAX: the rest of the line
  const char* Usage;
};

constexpr size_t Rest = SIZE_MAX;
const TVerbSyntax Syntax[] = {
    {"show", TScriptVerb::Show, 0, 2, "show [NAME [ROWS]]"},
    {"click", TScriptVerb::Click, 1, 1, "click NAME or click NAME.BUTTON"},
    {"select", TScriptVerb::Select, 2, Rest, "select NAME ITEM"},
    {"check", TScriptVerb::Check, 2, Rest, "check NAME ITEM [on|off]"},
    {"goto", TScriptVerb::Goto, 2, Rest, "goto GRID first|prior|next|last|FIELD=VALUE"},
    {"focus", TScriptVerb::Focus, 1, 1, "focus NAME"},
    {"key", TScriptVerb::Key, 1, Rest, "key KEYS"},
    {"period", TScriptVerb::Period, 2, 2, "period FROM TO (YYYY-MM-DD)"},
    {"mode", TScriptVerb::Mode, 1, 1, "mode show|save|email"},
    {"option", TScriptVerb::Option, 2, 2,
     "option currentrecord|newfilename|autoprint|fixedaddress on|off"},
    {"folder", TScriptVerb::Folder, 2, Rest, "folder save|send PATH"},
    {"wait", TScriptVerb::Wait, 1, 1, "wait SECONDS"},
    {"close", TScriptVerb::Close, 0, 0, "close"},
    {"quit", TScriptVerb::Quit, 0, 0, "quit"},
};

const TVerbSyntax& SyntaxOf(const String& Name) {
  for (const TVerbSyntax& Verb : Syntax)
    if (SameText(Name, Verb.Name)) return Verb;
  String Names;
  for (const TVerbSyntax& Verb : Syntax) Names += String(Names.empty() ? "" : ", ") + Verb.Name;
  throw EScriptError("unknown command \"" + Name + "\" (the commands: " + Names + ", > ANSWER)");
}

bool IsOneOf(const String& Word, std::initializer_list<const char*> Choices) {
  for (const char* Choice : Choices)
    if (SameText(Word, Choice)) return true;
  return false;
}

void Expect(bool Holds, const TVerbSyntax& Verb) {
  if (!Holds) throw EScriptError(String("usage: ") + Verb.Usage);
}

std::optional<bool> OnOff(const String& Word) {
  if (SameText(Word, "on")) return true;
  if (SameText(Word, "off")) return false;
  return std::nullopt;
}

TDateTime ReadDate(const String& Text) {
  Integer Year, Month, Day;
  TDateTime Date;
  const bool Shaped = Text.size() == 10 && Text[4] == '-' && Text[7] == '-';
  if (!Shaped || !TryStrToInt(Text.substr(0, 4), Year) || !TryStrToInt(Text.substr(5, 2), Month) ||
      !TryStrToInt(Text.substr(8, 2), Day) || Year < 1 || Month < 1 || Day < 1 ||
      !TryEncodeDate(Word(Year), Word(Month), Word(Day), Date))
    throw EScriptError("\"" + Text + "\" is no date YYYY-MM-DD");
  return Date;
}

bool IsDigits(const String& Text) {
  return !Text.empty() && Text.find_first_not_of("0123456789") == String::npos;
}

double ReadSeconds(const String& Text) {
  const bool Shaped = !Text.empty() && Text.find_first_not_of("0123456789.") == String::npos &&
                      Text.find('.') == Text.rfind('.') && Text != ".";
  const double Seconds = Shaped ? std::strtod(Text.c_str(), nullptr) : -1;
  if (!Shaped || Seconds > 3600)
    throw EScriptError("\"" + Text + "\" is no number of seconds up to 3600");
  return Seconds;
}

struct TNamedKey {
  const char* Name;
  Word Key;
};
const TNamedKey NamedKeys[] = {
    {"Space", VK_SPACE},   {"Enter", VK_RETURN},   {"Escape", VK_ESCAPE}, {"Esc", VK_ESCAPE},
    {"Tab", VK_TAB},       {"Backspace", VK_BACK}, {"Insert", VK_INSERT}, {"Ins", VK_INSERT},
    {"Delete", VK_DELETE}, {"Del", VK_DELETE},     {"Home", VK_HOME},     {"End", VK_END},
    {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},  {"Up", VK_UP},         {"Down", VK_DOWN},
    {"Left", VK_LEFT},     {"Right", VK_RIGHT},
};

std::optional<Word> KeyNamed(const String& Name) {
  for (const TNamedKey& Named : NamedKeys)
    if (SameText(Name, Named.Name)) return Named.Key;
  if (Name.size() == 1 && std::isalnum(static_cast<unsigned char>(Name[0])))
    return Word(std::toupper(static_cast<unsigned char>(Name[0])));
  Integer Number;
  if (Name.size() >= 2 && (Name[0] == 'F' || Name[0] == 'f') && IsDigits(Name.substr(1)) &&
      TryStrToInt(Name.substr(1), Number) && Number >= 1 && Number <= 12)
    return Word(VK_F1 + Number - 1);
  return std::nullopt;
}

}  // namespace

TKeyStroke ReadKeyStroke(const String& Text) {
  TKeyStroke Stroke{0, {}};
  size_t Start = 0;
  for (size_t Plus; (Plus = Text.find('+', Start)) != String::npos; Start = Plus + 1) {
    const String Modifier = Text.substr(Start, Plus - Start);
    if (SameText(Modifier, "Ctrl"))
      Stroke.Shift.Include(ssCtrl);
    else if (SameText(Modifier, "Shift"))
      Stroke.Shift.Include(ssShift);
    else if (SameText(Modifier, "Alt"))
      Stroke.Shift.Include(ssAlt);
    else
      throw EScriptError("\"" + Modifier + "\" in \"" + Text +
                         "\" is no modifier (Ctrl, Shift, Alt)");
  }
  const std::optional<Word> Key = KeyNamed(Text.substr(Start));
  if (!Key) throw EScriptError("\"" + Text + "\" is no key");
  Stroke.Key = *Key;
  return Stroke;
}

String KeyStrokeText(const TKeyStroke& Stroke) {
  String Text;
  if (Stroke.Shift.Contains(ssCtrl)) Text += "Ctrl+";
  if (Stroke.Shift.Contains(ssShift)) Text += "Shift+";
  if (Stroke.Shift.Contains(ssAlt)) Text += "Alt+";
  for (const TNamedKey& Named : NamedKeys)
    if (Named.Key == Stroke.Key) return Text + Named.Name;
  if (Stroke.Key >= VK_F1 && Stroke.Key <= VK_F12)
    return Text + "F" + IntToStr(Stroke.Key - VK_F1 + 1);
  return Text + String(1, char(Stroke.Key));
}

std::optional<TScriptCommand> ReadScriptLine(const String& Line) {
  const size_t First = Line.find_first_not_of(" \t\r");
  if (First != String::npos && Line[First] == '>') {
    // The answer is the line as typed, a "#" included.
    TScriptCommand Answer;
    Answer.Verb = TScriptVerb::Answer;
    Answer.Argument = Trim(Line.substr(First + 1));
    return Answer;
  }
  const std::vector<String> W = Words(Line);
  if (W.empty()) return std::nullopt;
  const TVerbSyntax& Verb = SyntaxOf(W[0]);
  const size_t Count = W.size() - 1;
  Expect(Count >= Verb.Least && Count <= Verb.Most, Verb);

  TScriptCommand Command;
  Command.Verb = Verb.Verb;
  if (Count && Verb.Verb != TScriptVerb::Key && Verb.Verb != TScriptVerb::Period &&
      Verb.Verb != TScriptVerb::Mode && Verb.Verb != TScriptVerb::Wait) {
    Command.Name = W[1];
    if (Command.Name.empty()) throw EScriptError("the name is empty");
  }
  switch (Verb.Verb) {
    case TScriptVerb::Show:
      if (Count == 2) {
        Expect(IsDigits(W[2]) && TryStrToInt(W[2], Command.Rows) && Command.Rows > 0, Verb);
      }
      break;
    case TScriptVerb::Click:
      if (const size_t Dot = Command.Name.find('.'); Dot != String::npos) {
        Command.Part = Command.Name.substr(Dot + 1);
        Command.Name.resize(Dot);
        Expect(!Command.Name.empty() && !Command.Part.empty(), Verb);
      }
      break;
    case TScriptVerb::Select:
      Command.Argument = Joined(W, 2, W.size());
      break;
    case TScriptVerb::Check:
      Command.State = Count > 2 ? OnOff(W.back()) : std::nullopt;
      Command.Argument = Joined(W, 2, W.size() - (Command.State ? 1 : 0));
      break;
    case TScriptVerb::Goto: {
      const String Target = Joined(W, 2, W.size());
      if (IsOneOf(Target, {"first", "prior", "next", "last"})) {
        Command.Argument = LowerCase(Target);
      } else {
        const size_t Equals = Target.find('=');
        Expect(Equals != String::npos && Equals > 0, Verb);
        Command.Field = Trim(Target.substr(0, Equals));
        Command.Argument = Trim(Target.substr(Equals + 1));
        Expect(!Command.Field.empty(), Verb);
      }
      break;
    }
    case TScriptVerb::Key:
      for (size_t I = 1; I < W.size(); ++I) Command.Keys.push_back(ReadKeyStroke(W[I]));
      break;
    case TScriptVerb::Period:
      Command.From = ReadDate(W[1]);
      Command.To = ReadDate(W[2]);
      if (Command.To < Command.From) throw EScriptError("the period ends before it begins");
      break;
    case TScriptVerb::Mode:
      Expect(IsOneOf(W[1], {"show", "save", "email"}), Verb);
      Command.Argument = LowerCase(W[1]);
      break;
    case TScriptVerb::Option:
      Expect(IsOneOf(W[1], {"currentrecord", "newfilename", "autoprint", "fixedaddress"}), Verb);
      Command.Name = LowerCase(W[1]);
      Command.State = OnOff(W[2]);
      Expect(Command.State.has_value(), Verb);
      break;
    case TScriptVerb::Folder:
      Expect(IsOneOf(W[1], {"save", "send"}), Verb);
      Command.Name = LowerCase(W[1]);
      Command.Argument = Joined(W, 2, W.size());
      break;
    case TScriptVerb::Wait:
      Command.Seconds = ReadSeconds(W[1]);
      break;
    case TScriptVerb::Focus:
    case TScriptVerb::Close:
    case TScriptVerb::Quit:
    case TScriptVerb::Answer:
      break;
  }
  return Command;
}
