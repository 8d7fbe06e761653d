// Scripts run on a service form opened in-process through the real
// handshake: every command goes in through the form's controls, what the
// script shows is printed, and a line that cannot run stops the script
// with its number.
#include "ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../FormReposit/ClientsServiceForm.h"
#include "FormDriver.h"

namespace {

class ScriptRunnerTest : public ServiceFormTest {
protected:
  void SetUp() override {
    ServiceFormTest::SetUp();
    // The console's own host prints dialogs and takes the script's answers.
    StartConsole();
    Console.reset();
    Console = std::make_unique<TConsole>(Folder.string(), Terminal);
  }

  // Runs Script on a newly opened form; what it printed and its errors are
  // left in Printed and Errors.
  TScriptStatus Run(const String& Script, bool Interactive = false) {
    Printed.str("");
    Errors.str("");
    Form.reset();
    std::istringstream In(Script);
    TFormDriver Driver(*Open(), Printed);
    const TScriptStatus Status = RunScript(In, Driver, Terminal, Printed, Errors, Interactive);
    // A closed form freed itself.
    if (!Driver.Form()) (void)Form.release();
    return Status;
  }

  std::ostringstream Printed;
  std::ostringstream Errors;
  TTerminalUIHost Terminal{Printed};
};

TEST_F(ScriptRunnerTest, SpaceOnTheGridTicksRowsThatTheMarksTableHoldsAfterTheFormCloses) {
  ASSERT_EQ(Run("focus DBGrid1\nkey Space\ngoto DBGrid1 last\nkey Space\ngoto DBGrid1 prior\n"
                "key Space Space  # on and off again\nshow DBGrid1 1\n"),
            ssDone)
      << Errors.str();
  EXPECT_EQ(Form, nullptr) << "the end of the script closes the form";
  EXPECT_EQ(Count(Marks()), 2) << Marks();
  const String Out = Printed.str();
  EXPECT_NE(Out.find("DBGrid1 (OraQuery1): "), String::npos) << Out;
  EXPECT_NE(Out.find("\n  1  + | "), String::npos) << "the first row ticked\n" << Out;
  EXPECT_NE(Out.find("The form is closed"), String::npos) << Out;
}

struct TCase {
  const char* Script;
  TScriptStatus Status;
  std::vector<const char*> Printed;
  const char* Error;  // "" for none
};

TEST_F(ScriptRunnerTest, CommandsActThroughTheControlsAndRefuseWhatCannotRun) {
  const TCase Cases[] = {
      {"goto DBGrid1 last\ngoto DBGrid1 first\ngoto DBGrid1 next\nshow DBGrid1 3\n",
       ssDone,
       {"> 2  "},
       ""},
      {"goto DBGrid1 ID=103\ngoto DBGrid1 prior\ngoto DBGrid1 ID=103\nshow DBGrid1 3\n",
       ssDone,
       {"> 3  "},
       ""},
      // The grid's find dialog, its field and text answered by the script.
      {"focus DBGrid1\n> ID\n> 104\nkey Ctrl+F\nshow DBGrid1 5\n",
       ssDone,
       {"[choice] ", "> ID\n", "[input] ", "> 104\n", "> 4  "},
       ""},
      {"focus DBGrid1\nkey Ctrl+F\nshow DBGrid1 1\n",
       ssDone,
       {"(no answer given: the default)", "> 1  "},
       ""},
      {"show\n",
       ssDone,
       {"Form ClientsForm \"Клиенты\"", "Label1: \"Список клиентов\"", "DBGrid1 (OraQuery1): "},
       ""},
      {"show Label1\nclick OkBtn\nshow\n",
       ssRefused,
       {"Label1: \"Список клиентов\"", "The form is closed"},
       "line 3: the form is closed"},
      {"show DBGrid1\n\n# the next line names nothing\nshow Nothing\nclick OkBtn\n",
       ssRefused,
       {},
       "line 4: the form has no component \"Nothing\""},
      {"show DBGrid1 0\n", ssRefused, {}, "line 1: usage: show [NAME [ROWS]]"},
      {"goto DBGrid1 ID=999999\n", ssRefused, {}, "line 1: DBGrid1 has no row with ID=999999"},
      {"goto DBGrid1 COLOUR=red\n", ssRefused, {}, "line 1: DBGrid1 has no field \"COLOUR\""},
      {"select Label1 x\n",
       ssRefused,
       {},
       "line 1: Label1 is a TLabel, not a page control, radio group or list"},
      {"focus Label1\n",
       ssRefused,
       {},
       "line 1: Label1 is a TLabel, not a control that takes the focus"},
      {"key Ctrl+Q\nfrobnicate\n", ssRefused, {},
       "line 2: unknown command \"frobnicate\" (the commands: show, click, select, check, goto, "
       "focus, key, period, mode, option, folder, wait, close, quit, > ANSWER)"},
  };
  for (const TCase& Case : Cases) {
    EXPECT_EQ(Run(Case.Script), Case.Status) << Case.Script << Errors.str();
    const String Out = Printed.str();
    for (const char* Expected : Case.Printed)
      EXPECT_NE(Out.find(Expected), String::npos) << Case.Script << "--\n"
                                                  << Expected << "\n--\n"
                                                  << Out;
    EXPECT_EQ(Errors.str(), *Case.Error ? String(Case.Error) + "\n" : String()) << Case.Script;
    // A refused script leaves the form as it was; one that ran to its end closed it.
    EXPECT_EQ(Form == nullptr,
              Case.Status == ssDone || Out.find("The form is closed") != String::npos)
        << Case.Script;
  }
}

// At the prompt the console asks for nothing more once the form has closed.
TEST_F(ScriptRunnerTest, AtThePromptTheRunEndsWhenTheFormCloses) {
  EXPECT_EQ(Run("click OkBtn\nshow\n", true), ssDone);
  EXPECT_EQ(Errors.str(), "");
  EXPECT_EQ(Printed.str(), "console> The form is closed\n");
}

}  // namespace
