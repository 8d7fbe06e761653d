#pragma once
// The one place all user interaction goes through: message boxes, simple
// messages, beeps, progress windows and the viewer of built workbooks. The console installs a
// terminal host; tests install a recording host that answers from a queue.
// No host ever waits for a person who is not there.
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "vcl/Windows.h"

class TUIHost {
public:
  virtual ~TUIHost();
  // Shows a box; answers the pressed button (IDOK, IDYES, ...).
  virtual Integer MessageBox(HWND Owner, const String& Text, const String& Caption, UINT Flags) = 0;
  // A plain modal message with an OK button.
  virtual void ShowMessage(const String& Text) = 0;
  virtual void Beep(UINT Type) = 0;
  // Opens a built workbook file for the user to look at; does not wait.
  virtual void ViewWorkbook(const String& FileName, const String& Caption) = 0;
  // A progress window, known by its caption: each change shows its text and
  // Position of Max, and answers False when the user asks to cancel.
  // CloseProgress takes the window away.
  virtual bool UpdateProgress(const String& Caption, const String& Text, Integer Position,
                              Integer Max) = 0;
  virtual void CloseProgress(const String& Caption) = 0;
  // A dialog of the maker's library offering Items: answers the index of
  // the one chosen, -1 when the user cancels; Default when nobody chooses.
  virtual Integer Choose(const String& Caption, const String& Prompt,
                         const std::vector<String>& Items, Integer Default) = 0;
  // A dialog asking for one line of text, Value holding the proposal and
  // then the answer; False when the user cancels.
  virtual bool InputText(const String& Caption, const String& Prompt, String& Value) = 0;
  // A dialog of the maker's library offering Items to tick: Chosen holds
  // the indexes ticked beforehand and then, when the user confirms, the
  // indexes ticked, ascending; False when the user cancels, Chosen left as
  // it was. The proposal stands when nobody chooses.
  virtual bool ChooseMany(const String& Caption, const String& Prompt,
                          const std::vector<String>& Items, std::vector<Integer>& Chosen) = 0;
};

// The host in use: the one set, else a terminal host on standard output
// without a script.
TUIHost& GetUIHost();
// nullptr puts the default host back. The caller keeps ownership.
void SetUIHost(TUIHost* Host);

// Through the current host.
void ShowMessage(const String& Text);

// The buttons a box of these flags offers, in order, and the one it gives
// when nobody chooses (MB_DEFBUTTON*, the first button when out of range).
std::vector<Integer> BoxButtons(UINT Flags);
Integer DefaultButton(UINT Flags);
// "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"; the number otherwise.
String ButtonName(Integer Button);
// "error", "question", "warning", "information"; "message" without an icon.
String IconName(UINT Flags);

// Writes every box to a stream (icon kind and caption, the text, then the
// answer) and takes the answers from a script: one line per box, a button
// name (any case) or its number. A box gets its default button when there
// is no script, the script has run out or the line names no button of it;
// a dialog that found no script line says that it took its default.
// Progress changes print one line each; the script line "cancel progress"
// (any case), when it is next, is the user cancelling at that change.
// A choice takes an item's number (from 1) or text, a text dialog the whole
// line; "cancel" (any case) cancels either, and without a script line, or
// with a line that names no item (reported), the default item or the
// proposed text stands. A choice of several takes the
// items' numbers separated by commas, or "all"; a line that is neither (a
// number out of range too) is reported and the proposal stands. A line
// the person at the terminal types that names no answer is reported and
// the person asked again.
class TTerminalUIHost : public TUIHost {
public:
  // An empty AnswersFile means no script; one that cannot be read raises
  // EInOutError naming it.
  explicit TTerminalUIHost(std::ostream& Out, const String& AnswersFile = String());
  TTerminalUIHost(std::ostream& Out, std::istream& Answers);

  // Line joins the script after the lines still waiting, the answer of a
  // dialog to come.
  void Answer(const String& Line) { FAnswers.push_back(Line); }
  // A person at Terminal answers, at an "answer> " prompt, the dialogs that
  // find no script line waiting; the line typed counts as a script line.
  // Nil (the default): nobody is asked.
  void SetTerminal(std::istream* Terminal) { FTerminal = Terminal; }

  Integer MessageBox(HWND Owner, const String& Text, const String& Caption, UINT Flags) override;
  void ShowMessage(const String& Text) override;
  // Rings the terminal bell.
  void Beep(UINT Type) override;
  // Prints the caption and the file's name.
  void ViewWorkbook(const String& FileName, const String& Caption) override;
  bool UpdateProgress(const String& Caption, const String& Text, Integer Position,
                      Integer Max) override;
  void CloseProgress(const String& Caption) override;
  Integer Choose(const String& Caption, const String& Prompt, const std::vector<String>& Items,
                 Integer Default) override;
  bool InputText(const String& Caption, const String& Prompt, String& Value) override;
  bool ChooseMany(const String& Caption, const String& Prompt, const std::vector<String>& Items,
                  std::vector<Integer>& Chosen) override;

private:
  // The next script line, else the line the person at the terminal types
  // (Typed); false when there is neither.
  bool NextLine(String& Line, bool& Typed);
  // Lines until one that Take takes; what it refuses is reported with
  // Refusal's text. A script's line is used up all the same, and the
  // person at the terminal is asked again. False when no line came.
  bool NextAnswer(const std::function<bool(const String&)>& Take,
                  const std::function<String(const String&)>& Refusal);
  // Says, after the answer, that no script line gave it.
  void TookDefault();
  Integer Ask(const String& Heading, const String& Text, UINT Flags);

  std::ostream& FOut;
  std::deque<String> FAnswers;
  std::istream* FTerminal = nullptr;
};

// Records every call with its arguments. Boxes and choices are answered
// from a queue of answers, then with their default button (OK for a plain
// box) or default item; text dialogs from a queue of texts, then with the
// proposed text; choices of several from a queue of their own, then with the
// proposal. Progress changes go on until CancelProgress is asked for.
class TRecordingUIHost : public TUIHost {
public:
  enum TCallKind {
    ckMessageBox,
    ckShowMessage,
    ckViewWorkbook,
    ckProgress,
    ckCloseProgress,
    ckChoose,
    ckInputText,
    ckChooseMany
  };
  struct TCall {
    TCallKind Kind;
    HWND Owner;
    String Text;
    String Caption;
    UINT Flags;
    // A progress change answers IDOK to go on, IDCANCEL to cancel.
    Integer Answer;
    Integer Position;
    Integer Max;
    // A choice: its items; Answer is the index chosen, -1 for a cancel.
    std::vector<String> Items = {};
    // A text dialog: the text it ended with; Answer is IDOK or IDCANCEL.
    String Value = {};
    // A choice of several: the indexes it ended with; Answer is IDOK or IDCANCEL.
    std::vector<Integer> Chosen = {};
  };

  Integer MessageBox(HWND Owner, const String& Text, const String& Caption, UINT Flags) override;
  void ShowMessage(const String& Text) override;
  void Beep(UINT Type) override;
  // Recorded with the file name as Text; takes no answer.
  void ViewWorkbook(const String& FileName, const String& Caption) override;
  bool UpdateProgress(const String& Caption, const String& Text, Integer Position,
                      Integer Max) override;
  void CloseProgress(const String& Caption) override;
  // Recorded with Prompt as Text.
  Integer Choose(const String& Caption, const String& Prompt, const std::vector<String>& Items,
                 Integer Default) override;
  bool InputText(const String& Caption, const String& Prompt, String& Value) override;
  // Recorded with Prompt as Text.
  bool ChooseMany(const String& Caption, const String& Prompt, const std::vector<String>& Items,
                  std::vector<Integer>& Chosen) override;

  // The answer of the next box (a button) or choice (an index, -1 cancels).
  void Answer(Integer Button) { FAnswers.push_back(Button); }
  // The text the next text dialog is given; nullopt cancels it.
  void AnswerText(std::optional<String> Text) { FTextAnswers.push_back(std::move(Text)); }
  // The indexes the next choice of several ends with; nullopt cancels it.
  void AnswerMany(std::optional<std::vector<Integer>> Chosen) {
    FManyAnswers.push_back(std::move(Chosen));
  }
  // Boxes and messages in the order they were shown.
  const std::vector<TCall>& Calls() const { return FCalls; }
  // The type of every beep.
  const std::vector<UINT>& Beeps() const { return FBeeps; }
  // Every progress change from now on answers that the user cancelled.
  void CancelProgress() { FCancelProgress = true; }
  // Forgets calls, beeps, unused answers and a cancel.
  void Clear();

private:
  Integer Record(TCallKind Kind, HWND Owner, const String& Text, const String& Caption, UINT Flags);

  std::vector<TCall> FCalls;
  std::vector<UINT> FBeeps;
  std::deque<Integer> FAnswers;
  std::deque<std::optional<String>> FTextAnswers;
  bool FCancelProgress = false;
  std::deque<std::optional<std::vector<Integer>>> FManyAnswers;
};
