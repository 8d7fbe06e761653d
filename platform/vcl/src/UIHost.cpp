/*
 * Routes message boxes, prompts, choices and progress to a replaceable host. The terminal host
 * prints each question, takes its answer from a queue of script lines first and from a terminal
 * once that is empty, and falls back to the default when neither gives a line. NextLine fetches a
 * line and NextAnswer decides whether it is accepted, refused or asked again. The recording host
 * prints nothing: it logs each call and answers from queues filled beforehand. Questions use up
 * answers in the order they are asked, so that order must match the queue.
 */
#include "vcl/UIHost.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace {

// Not owned. While it is null, GetUIHost uses the default terminal host.
TUIHost* CurrentHost = nullptr;

TUIHost& DefaultHost() {
  // Built on first use and kept until the program ends.
  static TTerminalUIHost Host(std::cout);
  return Host;
}

std::deque<String> ReadLines(std::istream& In) {
  std::deque<String> Lines;
  String Line;
  while (std::getline(In, Line)) Lines.push_back(Line);
  return Lines;
}

// The button a script line names among the box's buttons; 0 for none.
Integer ButtonNamed(const String& Line, const std::vector<Integer>& Buttons) {
  // A button matches by name in any case or by its number, so "yes" and "6" both name IDYES.
  // Buttons the box does not show are not matched, and 0 is free to mean none because the button
  // numbers start at 1.
  for (Integer Button : Buttons)
    if (SameText(Line, ButtonName(Button)) || Line == IntToStr(Button)) return Button;
  return 0;
}

// The indexes a line names: item numbers separated by commas, each once and
// ascending, or "all"; nullopt when a part is no item's number.
std::optional<std::vector<Integer>> NumberedItems(const String& Line, size_t Count) {
  std::vector<Integer> Chosen;
  if (SameText(Line, "all")) {
    for (size_t I = 0; I < Count; ++I) Chosen.push_back(Integer(I));
    return Chosen;
  }
  // With a Count of 3, "3, 1,3" is read as 2, 0, 2 and returned as 0, 2. The test is <= so that
  // the empty part after a trailing comma is visited too, and "1," is refused.
  for (size_t Start = 0; Start <= Line.size();) {
    // Without a further comma find gives npos, which min turns into the line's length; Start then
    // passes the end and the loop stops.
    const size_t End = std::min(Line.find(',', Start), Line.size());
    Integer Number = 0;
    // The test for less than 1 must come before the cast, which would turn a negative number into
    // a huge one.
    if (!TryStrToInt(Trim(Line.substr(Start, End - Start)), Number) || Number < 1 ||
        size_t(Number) > Count)
      return std::nullopt;
    Chosen.push_back(Number - 1);
    Start = End + 1;
  }
  // unique drops only neighbouring duplicates, so the sort has to come first.
  std::sort(Chosen.begin(), Chosen.end());
  Chosen.erase(std::unique(Chosen.begin(), Chosen.end()), Chosen.end());
  return Chosen;
}

}  // namespace

TUIHost::~TUIHost() = default;

TUIHost& GetUIHost() { return CurrentHost ? *CurrentHost : DefaultHost(); }

// The caller keeps ownership and must set another host, or null for the default, before destroying
// this one.
void SetUIHost(TUIHost* Host) { CurrentHost = Host; }

void ShowMessage(const String& Text) { GetUIHost().ShowMessage(Text); }

std::vector<Integer> BoxButtons(UINT Flags) {
  switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    // Covers MB_OK and any type not listed, so the result is never empty and DefaultButton can
    // rely on front().
    default:
      return {IDOK};
  }
}

Integer DefaultButton(UINT Flags) {
  std::vector<Integer> Buttons = BoxButtons(Flags);
  // Moves the default-button bits down to an index: MB_YESNO with MB_DEFBUTTON2 gives 1, which is
  // IDNO. MB_DEFBUTTON3 on the same box gives 2, beyond its buttons, so the first one is used.
  size_t Index = (Flags & MB_DEFMASK) >> 8;
  return Index < Buttons.size() ? Buttons[Index] : Buttons.front();
}

String ButtonName(Integer Button) {
  switch (Button) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDABORT:
      return "Abort";
    case IDRETRY:
      return "Retry";
    case IDIGNORE:
      return "Ignore";
    case IDYES:
      return "Yes";
    case IDNO:
      return "No";
    default:
      return IntToStr(Button);
  }
}

String IconName(UINT Flags) {
  switch (Flags & MB_ICONMASK) {
    case MB_ICONERROR:
      return "error";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONWARNING:
      return "warning";
    case MB_ICONINFORMATION:
      return "information";
    default:
      return "message";
  }
}

TTerminalUIHost::TTerminalUIHost(std::ostream& Out, const String& AnswersFile) : FOut(Out) {
  // No file name means no script, which is not an error; a named file that cannot be opened is.
  if (AnswersFile.empty()) return;
  std::ifstream In(AnswersFile);
  if (!In) throw EInOutError("Cannot read the answers file \"" + AnswersFile + "\"");
  // The whole file is read now, so later changes to it have no effect.
  FAnswers = ReadLines(In);
}

TTerminalUIHost::TTerminalUIHost(std::ostream& Out, std::istream& Answers)
    : FOut(Out), FAnswers(ReadLines(Answers)) {}

Integer TTerminalUIHost::MessageBox(HWND, const String& Text, const String& Caption, UINT Flags) {
  return Ask("[" + IconName(Flags) + "] " + Caption, Text, Flags);
}

void TTerminalUIHost::ShowMessage(const String& Text) { Ask("[message]", Text, MB_OK); }

void TTerminalUIHost::Beep(UINT) { FOut << '\a' << std::flush; }

void TTerminalUIHost::ViewWorkbook(const String& FileName, const String& Caption) {
  // TrimRight removes the blank left after the tag when the caption is empty.
  FOut << TrimRight("[workbook] " + Caption) << "\n" << FileName << "\n" << std::flush;
}

bool TTerminalUIHost::UpdateProgress(const String& Caption, const String& Text, Integer Position,
                                     Integer Max) {
  FOut << TrimRight("[progress] " + Caption) << ": " << Text << " (" << Position << "/" << Max
       << ")\n";
  // Looks at the next script line without taking it. It is removed only if it is "cancel
  // progress"; any other line stays for the question it belongs to.
  const bool Cancelled = !FAnswers.empty() && SameText(Trim(FAnswers.front()), "cancel progress");
  if (Cancelled) {
    FAnswers.pop_front();
    FOut << "> Cancel\n";
  }
  FOut << std::flush;
  return !Cancelled;
}

void TTerminalUIHost::CloseProgress(const String& Caption) {
  FOut << TrimRight("[progress] " + Caption) << ": closed\n" << std::flush;
}

Integer TTerminalUIHost::Choose(const String& Caption, const String& Prompt,
                                const std::vector<String>& Items, Integer Default) {
  FOut << TrimRight("[choice] " + Caption) << "\n" << Prompt << "\n";
  for (size_t I = 0; I < Items.size(); ++I) FOut << "  " << I + 1 << ". " << Items[I] << "\n";
  Integer Answer = Default;
  const bool Answered = NextAnswer(
      [&](const String& Line) {
        // Tested before the items, so an item whose text is "cancel" can be picked by its number
        // alone.
        if (SameText(Line, "cancel")) {
          Answer = -1;
          return true;
        }
        for (size_t I = 0; I < Items.size(); ++I)
          if (Line == IntToStr(Int64(I) + 1) || SameText(Line, Items[I])) {
            Answer = Integer(I);
            return true;
          }
        // An empty line accepts the default and counts as an answer; anything else unmatched is
        // refused.
        return Line.empty();
      },
      [&](const String& Line) {
        return "(\"" + Line + "\" is no item of this choice: a number from 1 to " +
               IntToStr(Int64(Items.size())) + ", an item's text or \"cancel\")";
      });
  // The range test protects the lookup, since Answer is -1 after a cancel and Default comes from
  // the caller unchecked.
  FOut << "> " << (Answer >= 0 && size_t(Answer) < Items.size() ? Items[size_t(Answer)] : "Cancel")
       << "\n";
  if (!Answered) TookDefault();
  FOut << std::flush;
  return Answer;
}

bool TTerminalUIHost::InputText(const String& Caption, const String& Prompt, String& Value) {
  FOut << TrimRight("[input] " + Caption) << "\n" << Prompt << "\n";
  String Line;
  bool Typed;
  // Calls NextLine directly because any text is valid here, so there is nothing to refuse.
  const bool Answered = NextLine(Line, Typed);
  if (Answered && SameText(Line, "cancel")) {
    FOut << "> Cancel\n" << std::flush;
    return false;
  }
  // An empty line clears Value, unlike in the other questions, where it keeps the default. Value
  // stays as it was on a cancel or when no line is available.
  if (Answered) Value = Line;
  FOut << "> " << Value << "\n";
  if (!Answered) TookDefault();
  FOut << std::flush;
  return true;
}

bool TTerminalUIHost::ChooseMany(const String& Caption, const String& Prompt,
                                 const std::vector<String>& Items, std::vector<Integer>& Chosen) {
  FOut << TrimRight("[choice of several] " + Caption) << "\n" << Prompt << "\n";
  for (size_t I = 0; I < Items.size(); ++I) {
    // On entry Chosen holds the preset ticks, which are also the default answer.
    const bool Ticked = std::find(Chosen.begin(), Chosen.end(), Integer(I)) != Chosen.end();
    FOut << "  " << I + 1 << ". [" << (Ticked ? "x" : " ") << "] " << Items[I] << "\n";
  }
  bool Cancelled = false;
  const bool Answered = NextAnswer(
      [&](const String& Line) {
        // Set afresh for each line, as a terminal user may be asked several times.
        Cancelled = SameText(Line, "cancel");
        auto Named = NumberedItems(Line, Items.size());
        // A refused, empty or "cancel" line names no items, so Chosen keeps its preset.
        if (Named) Chosen = std::move(*Named);
        return Line.empty() || Cancelled || Named;
      },
      [&](const String& Line) {
        return "(\"" + Line + "\" names no items of this choice: numbers from 1 to " +
               IntToStr(Int64(Items.size())) + " separated by commas, \"all\" or \"cancel\")";
      });
  if (Cancelled) {
    FOut << "> Cancel\n" << std::flush;
    return false;
  }
  FOut << ">";
  // Preset indexes reach this lookup unchecked, so the caller must pass only indexes that lie
  // within Items.
  for (size_t I = 0; I < Chosen.size(); ++I)
    FOut << (I ? ", " : " ") << Chosen[I] + 1 << ". " << Items[size_t(Chosen[I])];
  FOut << (Chosen.empty() ? " (none)\n" : "\n");
  if (!Answered) TookDefault();
  FOut << std::flush;
  return true;
}

void TTerminalUIHost::TookDefault() { FOut << "(no answer given: the default)\n"; }

bool TTerminalUIHost::NextLine(String& Line, bool& Typed) {
  // Typed tells NextAnswer where the line came from, and so whether asking again makes sense.
  Typed = FAnswers.empty();
  if (Typed) {
    // With the script used up and no terminal, or at the end of the terminal's input, there is no
    // answer and the caller takes its default.
    if (!FTerminal) return false;
    FOut << "answer> " << std::flush;
    if (!std::getline(*FTerminal, Line)) return false;
    Line = Trim(Line);
    return true;
  }
  Line = Trim(FAnswers.front());
  FAnswers.pop_front();
  return true;
}

bool TTerminalUIHost::NextAnswer(const std::function<bool(const String&)>& Take,
                                 const std::function<String(const String&)>& Refusal) {
  String Line;
  for (bool Typed; NextLine(Line, Typed);) {
    // True means that a line was used, not that it was valid: a refused script line also returns
    // true, so the caller's default stands without the note from TookDefault. False means the
    // lines ran out.
    if (Take(Line)) return true;
    FOut << Refusal(Line) << "\n";
    // A script's line is used up; the person is asked again.
    if (!Typed) return true;
  }
  return false;
}

Integer TTerminalUIHost::Ask(const String& Heading, const String& Text, UINT Flags) {
  FOut << TrimRight(Heading) << "\n" << Text << "\n";
  Integer Answer = DefaultButton(Flags);
  const bool Answered = NextAnswer(
      [&](const String& Line) {
        const Integer Named = ButtonNamed(Line, BoxButtons(Flags));
        // Answer already holds the default and changes only for a button of this box, so a refused
        // or empty line leaves the default in place.
        if (Named) Answer = Named;
        return Named || Line.empty();
      },
      [](const String& Line) { return "(\"" + Line + "\" is no button of this box)"; });
  FOut << "> " << ButtonName(Answer) << "\n";
  if (!Answered) TookDefault();
  FOut << std::flush;
  return Answer;
}

Integer TRecordingUIHost::MessageBox(HWND Owner, const String& Text, const String& Caption,
                                     UINT Flags) {
  return Record(ckMessageBox, Owner, Text, Caption, Flags);
}

void TRecordingUIHost::ShowMessage(const String& Text) {
  // Goes through Record like a message box, so it too takes an answer from the queue if one is
  // waiting.
  Record(ckShowMessage, 0, Text, String(), MB_OK);
}

void TRecordingUIHost::Beep(UINT Type) { FBeeps.push_back(Type); }

void TRecordingUIHost::ViewWorkbook(const String& FileName, const String& Caption) {
  FCalls.push_back(TCall{ckViewWorkbook, 0, FileName, Caption, MB_OK, 0, 0, 0});
}

bool TRecordingUIHost::UpdateProgress(const String& Caption, const String& Text, Integer Position,
                                      Integer Max) {
  // Progress takes nothing from the answer queues; the flag answers each update until it is reset.
  const Integer Answer = FCancelProgress ? IDCANCEL : IDOK;
  FCalls.push_back(TCall{ckProgress, 0, Text, Caption, MB_OK, Answer, Position, Max});
  return Answer == IDOK;
}

void TRecordingUIHost::CloseProgress(const String& Caption) {
  FCalls.push_back(TCall{ckCloseProgress, 0, String(), Caption, MB_OK, 0, 0, 0});
}

Integer TRecordingUIHost::Choose(const String& Caption, const String& Prompt,
                                 const std::vector<String>& Items, Integer Default) {
  Integer Answer = Default;
  // Shares its queue with message boxes. A queued number is returned as it is, without a check
  // against Items.
  if (!FAnswers.empty()) {
    Answer = FAnswers.front();
    FAnswers.pop_front();
  }
  FCalls.push_back(TCall{ckChoose, 0, Prompt, Caption, MB_OK, Answer, 0, 0, Items});
  return Answer;
}

bool TRecordingUIHost::InputText(const String& Caption, const String& Prompt, String& Value) {
  bool Accepted = true;
  if (!FTextAnswers.empty()) {
    // A queued nullopt stands for a cancel and leaves Value alone. An empty queue accepts the
    // value passed in.
    Accepted = FTextAnswers.front().has_value();
    if (Accepted) Value = *FTextAnswers.front();
    FTextAnswers.pop_front();
  }
  FCalls.push_back(
      TCall{ckInputText, 0, Prompt, Caption, MB_OK, Accepted ? IDOK : IDCANCEL, 0, 0, {}, Value});
  return Accepted;
}

bool TRecordingUIHost::ChooseMany(const String& Caption, const String& Prompt,
                                  const std::vector<String>& Items, std::vector<Integer>& Chosen) {
  bool Accepted = true;
  if (!FManyAnswers.empty()) {
    Accepted = FManyAnswers.front().has_value();
    if (Accepted) Chosen = *FManyAnswers.front();
    FManyAnswers.pop_front();
  }
  // Logged after the answer is applied, so the entry holds the final selection and not the preset.
  FCalls.push_back(TCall{ckChooseMany, 0, Prompt, Caption, MB_OK, Accepted ? IDOK : IDCANCEL, 0, 0,
                         Items, {}, Chosen});
  return Accepted;
}

// Drops queued answers and the cancel flag along with the log, so a script must be queued after
// this call.
void TRecordingUIHost::Clear() {
  FCalls.clear();
  FBeeps.clear();
  FAnswers.clear();
  FTextAnswers.clear();
  FManyAnswers.clear();
  FCancelProgress = false;
}

Integer TRecordingUIHost::Record(TCallKind Kind, HWND Owner, const String& Text,
                                 const String& Caption, UINT Flags) {
  // Used when no answer is queued. A queued one replaces it without a check that the box has such
  // a button.
  Integer Answer = DefaultButton(Flags);
  if (!FAnswers.empty()) {
    Answer = FAnswers.front();
    FAnswers.pop_front();
  }
  FCalls.push_back(TCall{Kind, Owner, Text, Caption, Flags, Answer, 0, 0});
  return Answer;
}
