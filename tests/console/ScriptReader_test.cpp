// The console's script lines: what each command reads as, and the lines it
// refuses with a reason.
#include "ScriptReader.h"

#include <gtest/gtest.h>

#include "rtl/Strings.h"

namespace {

// What a line reads as, in one text: the command's number, then its parts.
String Summary(const TScriptCommand& C) {
  // These four parts are always written, even when empty, so a bare "show" gives its number
  // followed by three bars. The optional parts below are added only when set.
  String S = IntToStr(Integer(C.Verb)) + "|" + C.Name + "|" + C.Part + "|" + C.Argument;
  // State has three cases: absent, on and off. An absent one adds nothing, which keeps "check
  // RepItemBox 2" apart from the same line with "off".
  if (C.State) S += *C.State ? "|on" : "|off";
  // Zero stands for no row count given; the reader refuses "show grid 0", so the two cannot be
  // confused.
  if (C.Rows) S += "|rows " + IntToStr(C.Rows);
  if (!C.Field.empty()) S += "|field " + C.Field;
  for (const TKeyStroke& Key : C.Keys) S += "|" + KeyStrokeText(Key);
  if (C.From)
    S += "|" + FormatDateTime("yyyy-mm-dd", C.From) + ".." + FormatDateTime("yyyy-mm-dd", C.To);
  // Whole milliseconds keep the text free of float formatting: 0.25 becomes "250 ms".
  if (C.Seconds) S += "|" + IntToStr(Int64(C.Seconds * 1000)) + " ms";
  return S;
}

// The verb's number with its first bar, as Summary begins; an expected text goes on with name,
// part and argument.
String N(TScriptVerb Verb) { return IntToStr(Integer(Verb)) + "|"; }

// The pairs also fix how words are split. Unquoted runs of spaces shrink to one, while quoted ones
// stay. A # opens a comment after a space but not inside No#2, and in an answer line it is kept as
// text. In "check RepItemBox on" the word is the item, because no other item comes before it;
// after an item, "OFF" is the state.
TEST(ScriptReader, ReadsEveryCommand) {
  const std::pair<const char*, String> Cases[] = {
      {"show", N(TScriptVerb::Show) + "||"},
      {"  SHOW dbgClients 5  # the first five", N(TScriptVerb::Show) + "dbgClients|||rows 5"},
      {"click nvgClients.next", N(TScriptVerb::Click) + "nvgClients|next|"},
      {"click ToolButton2", N(TScriptVerb::Click) + "ToolButton2||"},
      {"select WHOBox Частные   лица", N(TScriptVerb::Select) + "WHOBox||Частные лица"},
      {"select pgcClients \"Группы  клиентов\"",
       N(TScriptVerb::Select) + "pgcClients||Группы  клиентов"},
      {"select RepItemBox \"say \"\"#1\"\"\"", N(TScriptVerb::Select) + "RepItemBox||say \"#1\""},
      {"check RepItemBox 2 # tick it", N(TScriptVerb::Check) + "RepItemBox||2"},
      {"select RepItemBox No#2", N(TScriptVerb::Select) + "RepItemBox||No#2"},
      {"check RepItemBox Талоны клиентов OFF",
       N(TScriptVerb::Check) + "RepItemBox||Талоны клиентов|off"},
      {"check RepItemBox on", N(TScriptVerb::Check) + "RepItemBox||on"},
      {"goto dbgGroup Last", N(TScriptVerb::Goto) + "dbgGroup||last"},
      {"goto dbgClients NAME = ООО Ромашка",
       N(TScriptVerb::Goto) + "dbgClients||ООО Ромашка|field NAME"},
      {"focus dbgClients", N(TScriptVerb::Focus) + "dbgClients||"},
      {"key Space ctrl+f Ctrl+Shift+F12 alt+x Enter 7",
       N(TScriptVerb::Key) + "|||Space|Ctrl+F|Ctrl+Shift+F12|Alt+X|Enter|7"},
      {"period 2024-02-01 2024-02-29", N(TScriptVerb::Period) + "|||2024-02-01..2024-02-29"},
      {"mode EMAIL", N(TScriptVerb::Mode) + "||email"},
      {"option AutoPrint on", N(TScriptVerb::Option) + "autoprint|||on"},
      {"folder send /tmp/my reports", N(TScriptVerb::Folder) + "send||/tmp/my reports"},
      {"wait 0.25", N(TScriptVerb::Wait) + "|||250 ms"},
      {"close", N(TScriptVerb::Close) + "||"},
      {"quit", N(TScriptVerb::Quit) + "||"},
      {"> 1, 3", N(TScriptVerb::Answer) + "||1, 3"},
      {">   # kept as typed ", N(TScriptVerb::Answer) + "||# kept as typed"},
      {">", N(TScriptVerb::Answer) + "||"},
  };
  for (const auto& [Line, Expected] : Cases) {
    // Declared outside the assertion so that the command is still there for the checks after it.
    std::optional<TScriptCommand> Command;
    ASSERT_NO_THROW(Command = ReadScriptLine(Line)) << Line;
    // Must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(Command.has_value()) << Line;
    EXPECT_EQ(Summary(*Command), Expected) << Line;
  }
  // Lines without a command give an empty optional instead of an error. The last one shows that a
  // quote inside a comment need not be closed.
  for (const char* Nothing : {"", "   \t", "# a comment", "  # \"unclosed"})
    EXPECT_FALSE(ReadScriptLine(Nothing).has_value()) << Nothing;
}

// Each expected text is a part of the message, so a usage line may grow at its end without
// breaking the case. Dates are checked against the calendar as well as for their form: 2024-02-30
// is refused although it has the right digits, and 2024-3-1 for lacking them.
TEST(ScriptReader, RefusesWhatIsNoCommandAndSaysWhy) {
  const std::pair<const char*, const char*> Cases[] = {
      {"frobnicate x", "unknown command \"frobnicate\" (the commands: show, click, "},
      {"click", "usage: click NAME"},
      {"click a b", "usage: click NAME"},
      {"click .next", "usage: click NAME"},
      {"show grid 0", "usage: show"},
      {"show grid ten", "usage: show"},
      {"show a b c", "usage: show"},
      {"select WHOBox", "usage: select NAME ITEM"},
      {"goto grid sideways", "usage: goto GRID"},
      {"goto grid =5", "usage: goto GRID"},
      {"key Ctrl+", "\"Ctrl+\" is no key"},
      {"key Hyper+A", "\"Hyper\" in \"Hyper+A\" is no modifier"},
      {"key F13", "\"F13\" is no key"},
      {"key Ctrl+F+G", "\"F\" in \"Ctrl+F+G\" is no modifier"},
      {"period 2024-02-30 2024-03-01", "\"2024-02-30\" is no date YYYY-MM-DD"},
      {"period 2024-3-1 2024-03-01", "is no date"},
      {"period 2024-03-02 2024-03-01", "the period ends before it begins"},
      {"mode print", "usage: mode show|save|email"},
      {"option colour on", "usage: option currentrecord"},
      {"option autoprint maybe", "usage: option"},
      {"folder keep /tmp", "usage: folder save|send PATH"},
      {"wait -1", "is no number of seconds"},
      {"wait 1.2.3", "is no number of seconds"},
      {"wait 4000", "up to 3600"},
      {"close now", "usage: close"},
      {"show \"\" 3", "the name is empty"},
      {"select a \"b", "a quote is not closed"},
      {"select a \"b\"c", "a quoted word is followed by \"c\""},
      {"select a b\"c\"", "a quote stands inside the word \"b\""},
  };
  for (const auto& [Line, Expected] : Cases) {
    try {
      ReadScriptLine(Line);
      // Records the failure without leaving the test, so the remaining lines are still tried. An
      // exception of another type is not caught below and ends the test as failed.
      ADD_FAILURE() << "accepted: " << Line;
    } catch (const EScriptError& E) {
      EXPECT_NE(E.Message().find(Expected), String::npos) << Line << "\n" << E.Message();
    }
  }
}

}  // namespace
