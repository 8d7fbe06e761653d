#include "vcl/UIHost.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "rtl/Exceptions.h"

namespace {

TEST(BoxButtons, DefaultButtonFollowsTheDefaultFlagWithinTheBoxsButtons) {
  struct Case {
    UINT Flags;
    Integer Default;
  } Cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // no third button
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL | MB_TASKMODAL | MB_TOPMOST, IDRETRY},
  };
  // The default flag counts within the buttons the box really has: the second of Yes and No is No,
  // while a third of OK and Cancel doesn't exist and falls back to OK. Icon and modality flags
  // play no part.
  for (const Case& C : Cases) EXPECT_EQ(DefaultButton(C.Flags), C.Default) << C.Flags;
  EXPECT_EQ(BoxButtons(MB_YESNOCANCEL), (std::vector<Integer>{IDYES, IDNO, IDCANCEL}));
}

class RecordingHostTest : public ::testing::Test {
protected:
  void SetUp() override { SetUIHost(&Host); }
  // Runs before Host is destroyed, so the process never keeps a pointer to a dead host.
  void TearDown() override { SetUIHost(nullptr); }
  TRecordingUIHost Host;
};

TEST_F(RecordingHostTest, RecordsEveryCallAndAnswersFromTheQueueThenTheDefault) {
  // One answer for two boxes: the first takes it, the second gets Yes as its default button.
  Host.Answer(IDNO);
  EXPECT_EQ(MessageBox(0x104, "Save?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(0, "Save?", "Question", MB_YESNO | MB_ICONQUESTION), IDYES);
  ShowMessage("Done");
  MessageBeep(MB_ICONEXCLAMATION);

  // Two boxes and one message; the beep is kept in a list of its own.
  ASSERT_EQ(Host.Calls().size(), 3u);
  const TRecordingUIHost::TCall& First = Host.Calls()[0];
  EXPECT_EQ(First.Kind, TRecordingUIHost::ckMessageBox);
  EXPECT_EQ(First.Owner, HWND(0x104));
  EXPECT_EQ(First.Text, "Save?");
  EXPECT_EQ(First.Caption, "Question");
  EXPECT_EQ(First.Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(First.Answer, IDNO);
  EXPECT_EQ(Host.Calls()[2].Kind, TRecordingUIHost::ckShowMessage);
  EXPECT_EQ(Host.Calls()[2].Text, "Done");
  EXPECT_EQ(Host.Calls()[2].Answer, IDOK);
  EXPECT_EQ(Host.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));

  Host.Answer(IDCANCEL);
  // Clear drops the queued Cancel along with the log, so the next box gets its default, OK.
  Host.Clear();
  EXPECT_TRUE(Host.Calls().empty());
  EXPECT_EQ(MessageBox(0, "x", "", MB_OKCANCEL), IDOK) << "unused answers go with Clear";
}

TEST_F(RecordingHostTest, ResettingTheHostGoesBackToTheDefaultHost) {
  EXPECT_EQ(&GetUIHost(), &Host);
  SetUIHost(nullptr);
  EXPECT_NE(dynamic_cast<TTerminalUIHost*>(&GetUIHost()), nullptr);
}

TEST(TerminalHost, PrintsEachBoxAndTakesOneScriptLinePerBox) {
  // One line per box: yes matches a button, the empty line and maybe both give the default No,
  // CANCEL matches despite its case and the spaces around it, and 6 is the value of IDYES.
  std::istringstream Script("yes\n\nmaybe\n  CANCEL \n6\n");
  std::ostringstream Out;
  TTerminalUIHost Host(Out, Script);
  const UINT Question = MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
  EXPECT_EQ(Host.MessageBox(0, "Save the report?", "Reports", Question), IDYES);
  EXPECT_EQ(Host.MessageBox(0, "Again?", "Reports", Question), IDNO);  // empty line
  EXPECT_EQ(Host.MessageBox(0, "Again?", "Reports", Question), IDNO);  // not a button
  EXPECT_EQ(Host.MessageBox(0, "Again?", "Reports", Question), IDCANCEL);
  EXPECT_EQ(Host.MessageBox(0, "Again?", "Reports", Question), IDYES);  // by number
  // With the script used up, this box and the next are answered by their default buttons without
  // waiting for input.
  Host.ShowMessage("Sent");                                             // script over
  EXPECT_EQ(Host.MessageBox(0, "Retry?", "", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);

  const String Text = Out.str();
  // Each piece is searched for on its own, so this checks the wording but not the order of the
  // boxes.
  for (const char* Expected : {"[question] Reports\nSave the report?\n> Yes\n", "> No\n",
                               "(\"maybe\" is no button of this box)\n", "> Cancel\n",
                               "[message]\nSent\n> OK\n", "[error]\nRetry?\n> Retry\n"})
    EXPECT_NE(Text.find(Expected), String::npos) << Expected << "\n--\n" << Text;
}

// Answers can join the script while it runs; a dialog without one says it took its default.
TEST(TerminalHost, TakesAnswersGivenLaterAndSaysWhenItTookTheDefault) {
  std::ostringstream Out;
  TTerminalUIHost Host(Out);
  Host.Answer("No");
  EXPECT_EQ(Host.MessageBox(0, "Send?", "Mail", MB_YESNO), IDNO);
  EXPECT_EQ(Host.MessageBox(0, "Send?", "Mail", MB_YESNO), IDYES);
  String Value = "Omsk";
  EXPECT_TRUE(Host.InputText("Clients", "Town", Value));
  EXPECT_EQ(Out.str(), "[message] Mail\nSend?\n> No\n[message] Mail\nSend?\n> Yes\n"
                       "(no answer given: the default)\n[input] Clients\nTown\n> Omsk\n"
                       "(no answer given: the default)\n");
}

// A person at the terminal answers what the script leaves open.
TEST(TerminalHost, AsksThePersonAtTheTerminalWhenNoScriptLineWaits) {
  std::ostringstream Out;
  std::istringstream Typed(" no \n");
  TTerminalUIHost Host(Out);
  Host.SetTerminal(&Typed);
  Host.Answer("Yes");
  EXPECT_EQ(Host.MessageBox(0, "Send?", "Mail", MB_YESNO), IDYES);
  EXPECT_EQ(Host.MessageBox(0, "Send?", "Mail", MB_YESNO), IDNO);
  EXPECT_EQ(Host.MessageBox(0, "Send?", "Mail", MB_YESNO), IDYES) << "the terminal is closed";
  EXPECT_EQ(Out.str(), "[message] Mail\nSend?\n> Yes\n[message] Mail\nSend?\nanswer> > No\n"
                       "[message] Mail\nSend?\nanswer> > Yes\n(no answer given: the default)\n");
}

// A typed line that names no answer is reported and the person asked again;
// a script's line is used up and the default stands.
TEST(TerminalHost, AsksThePersonAgainUntilTheLineNamesAnAnswer) {
  std::ostringstream Out;
  std::istringstream Typed("maybe\nno\n5\nmoscow\n2 3\n1,3\n");
  TTerminalUIHost Host(Out);
  Host.SetTerminal(&Typed);
  EXPECT_EQ(Host.MessageBox(0, "Send?", "Mail", MB_YESNO), IDNO);
  const std::vector<String> Towns{"Omsk", "Moscow", "Tomsk"};
  EXPECT_EQ(Host.Choose("Clients", "Town", Towns, -1), 1);
  std::vector<Integer> Chosen{1};
  EXPECT_TRUE(Host.ChooseMany("Clients", "Towns", Towns, Chosen));
  EXPECT_EQ(Chosen, (std::vector<Integer>{0, 2}));
  Host.Answer("Paris");
  EXPECT_EQ(Host.Choose("Clients", "Town", Towns, 2), 2);
  const String Text = Out.str();
  for (const char* Expected :
       {"answer> (\"maybe\" is no button of this box)\nanswer> > No\n",
        "answer> (\"5\" is no item of this choice: a number from 1 to 3, an item's text or "
        "\"cancel\")\nanswer> > Moscow\n",
        "answer> (\"2 3\" names no items of this choice: numbers from 1 to 3 separated by commas, "
        "\"all\" or \"cancel\")\nanswer> > 1. Omsk, 3. Tomsk\n",
        "  3. Tomsk\n(\"Paris\" is no item of this choice: a number from 1 to 3, an item's text or "
        "\"cancel\")\n> Tomsk\n"})
    EXPECT_NE(Text.find(Expected), String::npos) << Expected << "\n--\n" << Text;
}

TEST(TerminalHost, ReadsTheScriptFromTheNamedFile) {
  std::filesystem::path File =
      std::filesystem::temp_directory_path() / ("answers-" + std::to_string(::getpid()));
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // host opens the file.
  std::ofstream(File) << "No\n";
  std::ostringstream Out;
  TTerminalUIHost Host(Out, File.string());
  EXPECT_EQ(Host.MessageBox(0, "Send?", "Mail", MB_YESNO), IDNO);
  // The script held a single line, so this box gets its default button.
  EXPECT_EQ(Host.MessageBox(0, "Send?", "Mail", MB_YESNO), IDYES);
  std::filesystem::remove(File);

  // The file has just been removed, and a named script that can't be opened raises in the
  // constructor instead of acting as an empty one.
  EXPECT_THROW(TTerminalUIHost(Out, File.string()), EInOutError);
  TTerminalUIHost NoScript(Out);
  EXPECT_EQ(NoScript.MessageBox(0, "Send?", "Mail", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST_F(RecordingHostTest, RecordsProgressAndCancelsOnceAskedTo) {
  EXPECT_TRUE(Host.UpdateProgress("Loading", "Clients", 1, 3));
  Host.CancelProgress();
  EXPECT_FALSE(Host.UpdateProgress("Loading", "Groups", 2, 3));
  // The cancel is not used up by the first update that reports it; it holds until Clear.
  EXPECT_FALSE(Host.UpdateProgress("Loading", "Groups", 3, 3)) << "a cancel stands";
  Host.CloseProgress("Loading");

  // Three updates and the closing: refused updates are logged too, with Cancel as their answer.
  ASSERT_EQ(Host.Calls().size(), 4u);
  const TRecordingUIHost::TCall& Second = Host.Calls()[1];
  EXPECT_EQ(Second.Kind, TRecordingUIHost::ckProgress);
  EXPECT_EQ(Second.Caption, "Loading");
  EXPECT_EQ(Second.Text, "Groups");
  EXPECT_EQ(Second.Position, 2);
  EXPECT_EQ(Second.Max, 3);
  EXPECT_EQ(Second.Answer, IDCANCEL);
  EXPECT_EQ(Host.Calls()[3].Kind, TRecordingUIHost::ckCloseProgress);
  Host.Clear();
  EXPECT_TRUE(Host.UpdateProgress("Loading", "Clients", 1, 3)) << "Clear forgets the cancel";
}

TEST(TerminalHost, PrintsProgressAndCancelsOnlyWhenTheScriptSaysSo) {
  // The first update takes the cancel line. The second sees no, which is not meant for progress,
  // and leaves it for the box that follows.
  std::istringstream Script("Cancel progress\nno\n");
  std::ostringstream Out;
  TTerminalUIHost Host(Out, Script);
  EXPECT_FALSE(Host.UpdateProgress("Loading", "Clients", 0, 2));
  EXPECT_TRUE(Host.UpdateProgress("Loading", "Groups", 1, 2)) << "a box's line stays for the box";
  EXPECT_EQ(Host.MessageBox(0, "Save?", "", MB_YESNO), IDNO);
  // The script is over, and without a cancel line progress goes on.
  EXPECT_TRUE(Host.UpdateProgress("Loading", "Groups", 2, 2));
  Host.CloseProgress("Loading");
  // The box without an icon is headed [message], so this compares everything printed before it
  // exactly.
  EXPECT_EQ(Out.str().substr(0, Out.str().find("[message]")),
            "[progress] Loading: Clients (0/2)\n> Cancel\n[progress] Loading: Groups (1/2)\n");
  EXPECT_NE(Out.str().find("[progress] Loading: closed\n"), String::npos);
}

TEST(TerminalHost, TakesChoicesByNumberOrTextAndTextsAsTyped) {
  // The first five lines serve Choose: 2 is the second town and gives index 1, moscow matches
  // without case or outer spaces, CANCEL gives -1, Omsk gives 0, and the empty line keeps default
  // 1. The last two serve InputText, one as text and one as a cancel.
  std::istringstream Script("2\n  moscow \nCANCEL\nOmsk\n\nOm sk\ncancel\n");
  std::ostringstream Out;
  TTerminalUIHost Host(Out, Script);
  const std::vector<String> Towns{"Omsk", "Moscow"};
  EXPECT_EQ(Host.Choose("Clients", "Town", Towns, 0), 1);
  EXPECT_EQ(Host.Choose("Clients", "Town", Towns, 0), 1);
  EXPECT_EQ(Host.Choose("Clients", "Town", Towns, 1), -1);
  EXPECT_EQ(Host.Choose("Clients", "Town", Towns, 1), 0);
  EXPECT_EQ(Host.Choose("Clients", "Town", Towns, 1), 1) << "an empty line keeps the default";
  // Value goes in as the default and comes out as the answer; a cancel leaves it untouched.
  String Value = "Tomsk";
  EXPECT_TRUE(Host.InputText("Clients", "Town", Value));
  EXPECT_EQ(Value, "Om sk");
  EXPECT_FALSE(Host.InputText("Clients", "Town", Value));
  EXPECT_TRUE(Host.InputText("Clients", "Town", Value)) << "script over";
  EXPECT_EQ(Value, "Om sk");
  EXPECT_NE(Out.str().find("[choice] Clients\nTown\n  1. Omsk\n  2. Moscow\n> Moscow\n"), String::npos)
      << Out.str();
  EXPECT_NE(Out.str().find("[input] Clients\nTown\n> Om sk\n"), String::npos);
}

TEST_F(RecordingHostTest, AnswersChoicesAndTextsFromTheirQueuesThenTheDefaults) {
  // Choose and InputText draw on separate queues, so the order between the two kinds doesn't
  // matter. Here -1 cancels a choice and an empty optional cancels a text.
  Host.Answer(-1);
  Host.AnswerText("Omsk");
  Host.AnswerText(std::nullopt);
  EXPECT_EQ(Host.Choose("Clients", "Town", {"Omsk", "Moscow"}, 1), -1);
  EXPECT_EQ(Host.Choose("Clients", "Town", {"Omsk", "Moscow"}, 1), 1);
  String Value = "Tomsk";
  EXPECT_TRUE(Host.InputText("Clients", "Town", Value));
  EXPECT_FALSE(Host.InputText("Clients", "Town", Value));
  // The queue is empty, so Value is accepted as it stands: Omsk from the first input, since the
  // cancel changed nothing.
  EXPECT_TRUE(Host.InputText("Clients", "Town", Value));
  EXPECT_EQ(Value, "Omsk");
  ASSERT_EQ(Host.Calls().size(), 5u);
  EXPECT_EQ(Host.Calls()[0].Kind, TRecordingUIHost::ckChoose);
  EXPECT_EQ(Host.Calls()[0].Items, (std::vector<String>{"Omsk", "Moscow"}));
  EXPECT_EQ(Host.Calls()[3].Kind, TRecordingUIHost::ckInputText);
  EXPECT_EQ(Host.Calls()[3].Answer, IDCANCEL);
  EXPECT_EQ(Host.Calls()[4].Value, "Omsk");
}

TEST(TerminalHost, TakesSeveralItemsByNumbersOrAllAndKeepsTheProposalOnABadLine) {
  struct Case {
    const char* Line;
    bool Confirmed;
    std::vector<Integer> Chosen;
    const char* Printed;
  } Cases[] = {
      {"1,3", true, {0, 2}, "> 1. Omsk, 3. Tomsk\n"},
      {" 3 , 1,3", true, {0, 2}, "> 1. Omsk, 3. Tomsk\n"},
      {"ALL", true, {0, 1, 2}, "> 1. Omsk, 2. Moscow, 3. Tomsk\n"},
      {"Cancel", false, {1}, "> Cancel\n"},
      {"", true, {1}, "> 2. Moscow\n"},
      // A bad line is reported and leaves the proposal confirmed.
      {"1,4", true, {1}, "(\"1,4\" names no items of this choice"},
      {"1,,2", true, {1}, "names no items"},
      {"Omsk", true, {1}, "names no items"},
  };
  const std::vector<String> Towns{"Omsk", "Moscow", "Tomsk"};
  for (const Case& C : Cases) {
    std::istringstream Script(String(C.Line) + "\n");
    std::ostringstream Out;
    TTerminalUIHost Host(Out, Script);
    std::vector<Integer> Chosen{1};
    EXPECT_EQ(Host.ChooseMany("Clients", "Towns", Towns, Chosen), C.Confirmed) << C.Line;
    EXPECT_EQ(Chosen, C.Chosen) << C.Line;
    EXPECT_NE(Out.str().find(C.Printed), String::npos) << C.Line << "\n--\n" << Out.str();
  }
  std::ostringstream Out;
  TTerminalUIHost NoScript(Out);
  std::vector<Integer> Chosen{0, 2};
  EXPECT_TRUE(NoScript.ChooseMany("Clients", "Towns", Towns, Chosen));
  EXPECT_EQ(Chosen, (std::vector<Integer>{0, 2}));
  EXPECT_EQ(Out.str(),
            "[choice of several] Clients\nTowns\n  1. [x] Omsk\n  2. [ ] Moscow\n  3. [x] Tomsk\n"
            "> 1. Omsk, 3. Tomsk\n(no answer given: the default)\n");
}

TEST_F(RecordingHostTest, AnswersChoicesOfSeveralFromTheirQueueThenTheProposal) {
  Host.AnswerMany(std::vector<Integer>{0, 2});
  Host.AnswerMany(std::nullopt);
  Host.Answer(IDNO);  // a box's answer is not taken by a choice of several
  std::vector<Integer> Chosen{1};
  EXPECT_TRUE(Host.ChooseMany("Clients", "Towns", {"Omsk", "Moscow", "Tomsk"}, Chosen));
  EXPECT_EQ(Chosen, (std::vector<Integer>{0, 2}));
  EXPECT_FALSE(Host.ChooseMany("Clients", "Towns", {"Omsk", "Moscow", "Tomsk"}, Chosen));
  EXPECT_EQ(Chosen, (std::vector<Integer>{0, 2}));
  EXPECT_TRUE(Host.ChooseMany("Clients", "Towns", {"Omsk", "Moscow", "Tomsk"}, Chosen));
  EXPECT_EQ(MessageBox(0, "Save?", "", MB_YESNO), IDNO);
  ASSERT_EQ(Host.Calls().size(), 4u);
  EXPECT_EQ(Host.Calls()[0].Kind, TRecordingUIHost::ckChooseMany);
  EXPECT_EQ(Host.Calls()[0].Text, "Towns");
  EXPECT_EQ(Host.Calls()[0].Items, (std::vector<String>{"Omsk", "Moscow", "Tomsk"}));
  EXPECT_EQ(Host.Calls()[0].Chosen, (std::vector<Integer>{0, 2}));
  EXPECT_EQ(Host.Calls()[1].Answer, IDCANCEL);
  EXPECT_EQ(Host.Calls()[2].Answer, IDOK);
}

}  // namespace
