// The export that opens the service, called through the built module as the
// console calls it. A loaded module stays loaded, with the console folder
// and the console it met first, so every test here shares one console
// folder and one console.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Console.h"
#include "ServiceExports.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "oda/OraCursor.h"
#include "oda/OraSession.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Modules.h"
#include "uConsoleHandshake.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/UIHost.h"

namespace {

const char ServiceName[] = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

class ServiceModule : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    const std::filesystem::path Built = KELVARIN_CONSOLE_DIR;
    SavedExecutable = HostExecutableName();
    Folder = std::filesystem::temp_directory_path() / ("module-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    SetHostExecutableName((Folder / "console").string());
    std::filesystem::copy_file(Built / "Kelvarin.db", Folder / "Kelvarin.db");
    for (const char* Library : {"Kelvarin.dll", "Quenda.dll", "Parvidle.dll", "Vorteline.dll"})
      std::filesystem::create_symlink(Built / Library, Folder / Library);
    std::ofstream(Folder / "Console.ini")
        << "[VERSION]\nFileVersion=4.0.1.0\nProductVersion=4.0.1.7\n"
           "[DATABASE]\nFile=Kelvarin.db\nSchema=KMR\n";
    Console = new TConsole(Folder.string(), Host);
    Module = LoadLibrary((Folder / "Kelvarin.dll").string());
    ASSERT_NE(Module, HMODULE(0)) << LastLibraryError();
  }
  static void TearDownTestSuite() {
    if (Module) FreeLibrary(Module);
    delete Console;
    SetHostExecutableName(SavedExecutable);
    std::filesystem::remove_all(Folder);
  }

  void SetUp() override {
    ASSERT_NE(Module, HMODULE(0));
    InitServiceForm = reinterpret_cast<TInitServiceForm>(GetProcAddress(Module, "InitServiceForm"));
    ASSERT_NE(InitServiceForm, nullptr);
    Host.Clear();
    // The console's main window counts the requests it is sent.
    ConsoleProc = Console->MainForm().WindowProc();
    Console->MainForm().SetWindowProc(MakeEvent<&ServiceModule::CountRequests>(this));
  }
  void TearDown() override { Console->MainForm().SetWindowProc(ConsoleProc); }

  void CountRequests(TMessage& Message) {
    if (Message.Msg == WM_CONSOLE_REQUEST) ++Requests;
    ConsoleProc(Message);
  }

  template <class T>
  static T* Find(TCustomForm* Form, const char* Name) {
    auto* Component = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(Component, nullptr) << Name;
    return Component;
  }

  // The service's marks, as query:row.
  static String Marks() {
    auto Cursor = Console->MainForm().Session()->Connection().Prepare(
        "SELECT name_query || ':' || rowid_query FROM KMR.x$order_lines_report "
        "WHERE guid_service = '" + String(ServiceName) + "' ORDER BY 1")->Open({});
    std::vector<Variant> Row;
    String Joined;
    while (Cursor->Fetch(Row)) Joined += (Joined.empty() ? "" : ",") + VarToStr(Row[0]);
    return Joined;
  }

  static inline std::filesystem::path Folder;
  static inline String SavedExecutable;
  static inline TRecordingUIHost Host;
  static inline TConsole* Console = nullptr;
  static inline HMODULE Module = 0;
  TInitServiceForm InitServiceForm = nullptr;
  TWndMethod ConsoleProc;
  Integer Requests = 0;
};

TEST_F(ServiceModule, AnUnknownNameGetsTheBoxAndNoForm) {
  const String Unknown = String(ServiceName, sizeof ServiceName - 2);
  const String Rights = "1";
  EXPECT_EQ(InitServiceForm(Unknown.c_str(), Rights, &Console->ServiceHost()), nullptr);
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text,
            Format(TranslateAplText(rstr_fmtmsg_ServiceIsNotFound), {Unknown}));
  EXPECT_EQ(Host.Calls()[0].Caption, "");
  EXPECT_EQ(Host.Calls()[0].Flags, UINT(MB_ICONERROR | MB_OK));
  EXPECT_EQ(Requests, 0) << "no handshake for an unknown name";
  EXPECT_EQ(Rights, "1");
}

TEST_F(ServiceModule, TheServiceNameOpensTheFormWhoseTicksStayAfterClose) {
  const auto Notices = Console->ServiceHost().Notices().size();
  TCustomForm* Form = InitServiceForm("a65be366-01c4-4882-87af-a68bb7f89f77", "1",
                                      &Console->ServiceHost());
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Requests, 1);
  EXPECT_EQ(Form->ClassName(), "TTesmoraFrm");
  EXPECT_EQ(Form->Caption(), "Отчеты по электронным талонам");
  EXPECT_FALSE(Form->Visible()) << "the console shows it";
  Form->Show();

  // Two clients, then one group on the groups page.
  auto* Clients = Find<TDBGrid>(Form, "dbgClients");
  PressKey(Clients, VK_SPACE);
  HandleInput([Clients] { Clients->DataSource()->DataSet()->Next(); });
  PressKey(Clients, VK_SPACE);
  auto* Pages = Find<TPageControl>(Form, "pgcClients");
  HandleInput([&] { Pages->SelectPageByUser(Find<TTabSheet>(Form, "tsGroups")); });
  PressKey(Find<TDBGrid>(Form, "dbgGroup"), VK_SPACE);
  auto* Ok = Find<TBitBtn>(Form, "OkBtn");
  HandleInput([Ok] { Ok->Click(); });

  EXPECT_EQ(Marks(),
            "OraQuery1:AAAKLT000000000065,OraQuery1:AAAKLT000000000066,"
            "oqGroup:AAAKGR00000000000D");
  EXPECT_EQ(Console->ServiceHost().Notices().size(), Notices + 1);
  EXPECT_TRUE(Host.Calls().empty());
}

}  // namespace
