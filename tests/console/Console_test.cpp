// The console program run as a user runs it, from the folder the build made,
// and the console object that program is made of.
#include "Console.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ConsoleRun.h"
#include "vcl/UIHost.h"

namespace {

using namespace console_test;

// The expected texts are searched for one by one, so their order in the output is not checked. The
// line break after ICON1 keeps a longer icon name from matching.
TEST(Console, ListsTheServiceItsReportsAndTheEmptyAccessList) {
  TRun Run = RunConsole(ConsoleDir(), "");
  ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
  for (const char* Expected :
       {"Service A65BE366-01C4-4882-87AF-A68BB7F89F77", "Caption: Отчеты по электронным талонам",
        "Icon: ICON1\n",
        "0  2164AC79-8D78-4980-BC3C-FA083016D02B  Талоны клиентов  \"Талоны клиентов по дате создания \"",
        "1  6321E554-FF98-4F86-9A25-A9506725C88A  Реализация талонов по дате погашения",
        "2  F93AA823-54B4-4F2E-BCDD-EABE9158E2EB  Неотоваренные талоны", "Access list: empty"})
    EXPECT_NE(Run.Output.find(Expected), std::string::npos) << Expected << "\n" << Run.Output;
}

TEST(Console, TakesItsLibrariesFromItsOwnFolderWhateverTheLibraryPathSays) {
  TRun Run = RunConsole(ConsoleDir(), "", "LD_LIBRARY_PATH='" PLANTED_DIR "'");
  ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
  EXPECT_EQ(Run.Output.find("planted"), std::string::npos) << Run.Output;
  EXPECT_NE(Run.Output.find("Access list: empty"), std::string::npos) << Run.Output;
}

// An unknown service is an answer and not a failure: the program still exits with 0 and prints
// "none" for both lists, where a known service with no access entries prints "empty".
TEST(Console, UnknownServiceGetsTheNotFoundBoxAndNoResult) {
  TRun Run = RunConsole(ConsoleDir(), "--service NO-SUCH-SERVICE");
  ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
  EXPECT_NE(Run.Output.find("NO-SUCH-SERVICE"), std::string::npos) << Run.Output;
  EXPECT_NE(Run.Output.find("Reports: none"), std::string::npos) << Run.Output;
  EXPECT_NE(Run.Output.find("Access list: none"), std::string::npos) << Run.Output;
  // The attributes still come from the first service.
  EXPECT_NE(Run.Output.find("Caption: Отчеты по электронным талонам"), std::string::npos);
}

// Every way the console stops early says why, exits with 1 and leaks nothing.
TEST(Console, ErrorPathsExplainThemselvesAndLeakNothing) {
  struct TCase {
    std::optional<std::string> Module;
    std::string Arguments;
    std::string Expected;  // "%s" stands for the module's path
  };
  const TCase Cases[] = {
      {std::nullopt, "", "Service module \"%s\" is not found"},
      {"not a library", "", "Service module \"%s\" cannot be loaded: "},
      {std::nullopt, "--bogus", "usage: console"},
      {std::nullopt, "--script -", "--rights and --script need --open"},
  };
  for (const TCase& Case : Cases) {
    ConsoleCopy Copy(Case.Module);
    TRun Run = RunConsole(Copy.Folder, Case.Arguments);
    std::string Expected = Case.Expected;
    if (auto At = Expected.find("%s"); At != std::string::npos)
      Expected.replace(At, 2, (Copy.Folder / "Kelvarin.dll").string());
    EXPECT_EQ(Run.ExitCode, 1) << Run.Output;
    EXPECT_NE(Run.Output.find(Expected), std::string::npos) << Expected << "\n" << Run.Output;
  }
}

// The coupon form of the real module, driven by an operator's scripts on the
// demo database: each script runs in a console of its own on one copy of the
// console's folder, so ticks and the period stay for the scripts after it.
// What each prints is looked for in order; the marks table is read after it.
TEST(Console, DrivesTheCouponFormThroughScriptsOnTheDemoDatabase) {
  ConsoleCopy Copy(RealModule());
  // The saved period comes back on the day it was saved.
  std::ofstream(Copy.Folder / "Settings.ini") << "[COM_SETTINGS]\nCurrDay=1\n";
  struct TCase {
    std::string Script;
    std::vector<std::string> Printed;
    std::string Clients, Groups;  // marked afterwards
  };
  const TCase Cases[] = {
      // The groups sub-page opens the group list on the first group's members.
      {"show\nselect pgcClients \"Группы клиентов\"\nshow\nshow dbgGroupItem\n",
       {"pgcClients: [tsClients", "dbgClients (OraQuery1): 12 rows, filter \"WHO=1 AND IN_WORK=1\"",
        "dbgGroup: no data", "TopPanel: \"[13] Бюджетные организации\"",
        "pgcClients: tsClients \"Клиенты\" [tsGroups", "dbgGroup (oqGroup): 4 rows, filter \"WHO=1\"",
        "dbgGroupItem (oqGroupItem): 2 rows, filter \"ID_GROUP = 13 AND WHO=1 AND IN_WORK=1\"",
        "> 1  [106] МУП «Горводоканал»", "  2  [112] ГБУЗ"},
       "", ""},
      // Client kind, state and choice in client mode, then in group mode.
      {"select WHOBox \"Частные лица\"\nselect SelectionBox Невыделенные\nselect InWorkBox Все\n"
       "show dbgClients 1\nselect WHOBox Фирмы\nselect SelectionBox Выделенные\n"
       "select InWorkBox \"Не в работе\"\nshow dbgClients 1\nselect SelectionBox Все\n"
       "select pgcClients tsGroups\ngoto dbgGroup last\nshow dbgGroupItem 1\nshow dbgGroup 1\n"
       "select InWorkBox Все\nshow dbgGroupItem 1\nselect SelectionBox Невыделенные\n"
       "show dbgGroup 1\n",
       {"filter \"WHO=0 AND (RCHECK='-')\"", "filter \"WHO=1 AND (RCHECK='+') AND IN_WORK=0\"",
        "filter \"ID_GROUP = 12 AND WHO=1 AND IN_WORK=0\"", "(oqGroup): 4 rows, filter \"WHO=1\"",
        "filter \"ID_GROUP = 12 AND WHO=1\"\n", "filter \"(RCHECK='-') AND WHO=1\""},
       "", ""},
      // Two clients and a group ticked with Space.
      {"focus dbgClients\nkey Space\ngoto dbgClients next\nkey Space\nshow dbgClients 3\n"
       "select pgcClients tsGroups\nfocus dbgGroup\ngoto dbgGroup ID=12\nkey Space\nclose\n",
       {"  1  + | [101]", "> 2  + | [102]", "  3  - | [103]", "The form is closed"},
       "101,102", "12"},
      // Two services for the first report; the delete button means all again.
      {"select MainPageControl \"Параметры отчетов\"\n> 2,5\nclick edpSrvList1\n"
       "show edpSrvList1\nclick edpSrvList1.delete\nshow edpSrvList1\n",
       {"[choice of several] Услуги", "> 2. [2] АИ-95, 5. [5] ДТ\n",
        "edpSrvList1: Услуги: \"2,5\"", "edpSrvList1: Услуги: \"Все\""},
       "101,102", "12"},
      // The clients of the first group of firms by name ticked.
      {"> 1\nclick ToolButton6\nshow dbgClients 12\n",
       {"[choice] Группы клиентов", "> [13] Бюджетные организации", "  6  + | [106]",
        "  12  + | [112]"},
       "101,102,106,112", "12"},
      // The form left on the groups page with a period set...
      {"select MainPageControl \"Параметры отчетов\"\nperiod 2026-10-05 2026-11-20\n"
       "select MainPageControl Клиенты\nselect pgcClients tsGroups\n",
       {"The form is closed"},
       "101,102,106,112", "12"},
      // ...opens with that period, in client mode on the clients. (A closed form frees
      // itself, so a second show of one form is for the form's own tests.)
      {"show\n",
       {"TopPanel: \"[101] ", "labRecCount: \" Записей: 12\"",
        "ScrollDateTime: 2026-10-05 - 2026-11-20", "pgcClients: [tsClients",
        "dbgClients (OraQuery1): 12 rows"},
       "101,102,106,112", "12"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Script);
    TRun Run = RunScript(Copy.Folder, Case.Script);
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
    ExpectInOrder(Run.Output, Case.Printed);
    EXPECT_EQ(Marked(Copy.Folder / "Kelvarin.db", "v_kmrclient", "OraQuery1"), Case.Clients)
        << Case.Script;
    EXPECT_EQ(Marked(Copy.Folder / "Kelvarin.db", "v_group", "oqGroup"), Case.Groups)
        << Case.Script;
  }
}

// The program opens a module's form and runs a script on it: dialogs answered
// by "> " lines or taking their default, status 2 with the line for what
// cannot run, 1 for a form that cannot be opened.
TEST(Console, OpensTheServiceFormAndRunsTheScriptOnIt) {
  std::ifstream Probe(fs::path(CONSOLE_MODULE_DIR) / "FormProbe.dll", std::ios::binary);
  ConsoleCopy Copy(std::string(std::istreambuf_iterator<char>(Probe), {}));
  struct TCase {
    std::string Script;
    std::string Arguments;  // "%s" stands for the script file
    int ExitCode;
    std::vector<std::string> Expected;
  };
  const TCase Cases[] = {
      {"show Answer\nclick Ask\nshow Answer\n> No\nclick Ask\nshow Answer\n",
       "--open --rights AB --script %s", 0,
       {"Answer: \"rights AB\"",
        "[question] Probe\nGo on?\n> Yes\n(no answer given: the default)\n", "Answer: \"yes\"",
        "> No\nAnswer: \"no\"", "The form is closed"}},
      {"show Answer\nclick Nothing\nshow Answer\n", "--open --script %s", 2,
       {"line 2: the form has no component \"Nothing\""}},
      {"", "--open --script -", 0, {"The form is closed"}},
      {"", "--open --service OTHER", 1, {"the module opened no form for the service \"OTHER\""}},
      {"", "--open --script /no/such/script", 1, {"cannot read the script \"/no/such/script\""}},
  };
  for (const TCase& Case : Cases) {
    const fs::path Script = Copy.Folder / "script.txt";
    std::ofstream(Script) << Case.Script;
    std::string Arguments = Case.Arguments;
    if (auto At = Arguments.find("%s"); At != std::string::npos)
      Arguments.replace(At, 2, Script.string());
    TRun Run = RunConsole(Copy.Folder, Arguments);
    EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Arguments << "\n" << Run.Output;
    for (const std::string& Expected : Case.Expected)
      EXPECT_NE(Run.Output.find(Expected), std::string::npos) << Expected << "\n--\n" << Run.Output;
  }
}

TEST(TConsole, UnloadsTheModuleWhileTheMainFormLivesAndPutsTheUIHostBackLast) {
  TRecordingUIHost Host;
  {
    TConsole Console(CONSOLE_MODULE_DIR, Host);
    EXPECT_EQ(Application->MainForm(), &Console.MainForm());
    EXPECT_EQ(&GetUIHost(), &Host);
    Console.LoadModule("UnloadProbe.dll");
  }
  EXPECT_STREQ(std::getenv("UNLOAD_PROBE"), "main form alive");
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_NE(&GetUIHost(), &Host);
}

}  // namespace
