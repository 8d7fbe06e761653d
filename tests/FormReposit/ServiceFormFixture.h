#pragma once
// Service forms opened in-process through the real handshake with the
// console's own main form and host object, on a copy of the demo database
// in a console folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "../ComUnits/ConsoleFolder.h"
#include "Console.h"
#include "Tarnwell/LanguagesDM.h"
#include "oda/OraCursor.h"
#include "uBaseFormSettings.h"
#include "uComFormKTW.h"
#include "uComFunctions.h"
#include "uINIConfig.h"
#include "uVortelineInt.h"
#include "vcl/UIHost.h"

// The console folder of the build, where the module's libraries and the
// demo database are.
inline std::filesystem::path BuiltConsoleFolder() { return KELVARIN_CONSOLE_DIR; }

// A recording host that can look at the world when a message is shown.
class TWatchingUIHost : public TRecordingUIHost {
public:
  void ShowMessage(const String& Text) override {
    if (OnMessage) OnMessage(Text);
    TRecordingUIHost::ShowMessage(Text);
  }
  std::function<void(const String&)> OnMessage;
};

class ConsoleServiceTest : public ConsoleFolderTest {
protected:
  void SetUp() override {
    ConsoleFolderTest::SetUp();
    FinalizeConsoleHandshake();
    ResetComLanguages();
    const auto Built = BuiltConsoleFolder();
    std::filesystem::copy_file(Built / "Kelvarin.db", Folder / "Kelvarin.db");
    std::filesystem::create_symlink(Built / "Vorteline.dll", Folder / "Vorteline.dll");
    InitializeINIConfig();
    InitializeComFunctions();
    InitializeComFormKTW();
    InitializeBaseFormSettings();
  }

  // Descendants free their forms first, then call this.
  void TearDown() override {
    Console.reset();
    FinalizeVortelineInt();
    FinalizeBaseFormSettings();
    FinalizeComFormKTW();
    FinalizeComFunctions();
    FinalizeINIConfig();
    FinalizeConsoleHandshake();
    ResetComLanguages();
    ConsoleFolderTest::TearDown();
  }

  void StartConsole(const String& FileVersion = "4.0.1.0") {
    WriteFile("Console.ini",
              "[VERSION]\nFileVersion=" + FileVersion +
                  "\nProductVersion=4.0.1.7\n[DATABASE]\nFile=Kelvarin.db\nSchema=KMR\n");
    Console = std::make_unique<TConsole>(Folder.string(), Host);
  }

  // The first column of a query's rows on Session, joined by commas.
  static String Column(TOraSession& Session, const String& OracleSql) {
    auto Cursor = Session.Connection().Prepare(OracleSql)->Open({});
    std::vector<Variant> Row;
    String Joined;
    while (Cursor->Fetch(Row)) Joined += (Joined.empty() ? "" : ",") + VarToStr(Row[0]);
    return Joined;
  }

  // An Oracle statement on Session, run as it is.
  static void Exec(TOraSession& Session, const String& OracleSql) {
    TOraParamValues None;
    Session.Connection().Prepare(OracleSql)->Execute(None);
  }

  TWatchingUIHost Host;
  std::unique_ptr<TConsole> Console;
};

// The console opens a TForm(Mode, Host) and shows it.
template <class TForm>
class ServiceFormTestOf : public ConsoleServiceTest {
protected:
  void TearDown() override {
    Form.reset();
    ConsoleServiceTest::TearDown();
  }

  TForm* Open(const String& Mode = "") {
    if (!Console) StartConsole();
    Form.reset(Construct<TForm>(Mode, &Console->ServiceHost()));
    Form->Show();
    return Form.get();
  }

  // The form closes as the user closes it; it frees itself.
  void CloseForm() {
    TForm* Closing = Form.release();
    HandleInput([Closing] { Closing->OkBtn->Click(); });
  }

  std::unique_ptr<TForm, TComponentFree> Form;
};
