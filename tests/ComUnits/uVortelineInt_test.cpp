#include "uVortelineInt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ConsoleFolder.h"
#include "rtl/Classes.h"
#include "rtl/Exceptions.h"
#include "vcl/UIHost.h"

namespace {

// A console folder of the test's own, with or without the dialog library.
class VortelineTest : public ConsoleFolderTest {
protected:
  void SetUp() override {
    ConsoleFolderTest::SetUp();
    SetUIHost(&Host);
  }
  void TearDown() override {
    SetUIHost(nullptr);
    FinalizeVortelineInt();
    ConsoleFolderTest::TearDown();
  }

  void PutLibrary() {
    std::filesystem::remove(Folder / "Vorteline.dll");
    std::filesystem::create_symlink(
        std::filesystem::path(std::getenv("KELVARIN_CONSOLE_DIR")) / "Vorteline.dll",
        Folder / "Vorteline.dll");
  }

  void ShowList() {
    TStringList List;
    List.Add("a.xls");
    List.Add("b.xls");
    ShowFileList1(&List, "Reports");
  }

  TRecordingUIHost Host;
};

TEST_F(VortelineTest, LoadsAtFirstUseFromTheConsoleFolderAndRetriesAfterAFailure) {
  const String NotFound = "uVortelineInt.LoadLib: \"" + Path("Vorteline.dll") +
                          "\" library is not found";
  try {
    ShowList();
    FAIL() << "no library";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), NotFound);
  }

  WriteFile("Vorteline.dll", "not a library");
  EXPECT_THROW(ShowList(), EOSError);

  PutLibrary();
  ShowList();
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Caption, "Reports");
  EXPECT_EQ(Host.Calls()[0].Text, "a.xls\nb.xls");

  // Unloading forgets the library, so the next use looks for the file again.
  FinalizeVortelineInt();
  std::filesystem::remove(Folder / "Vorteline.dll");
  EXPECT_THROW(ShowList(), Exception);
}

TEST_F(VortelineTest, AProcedureTheLibraryLacksFailsAnAssertionAndIsNotCalled) {
  PutLibrary();
  TSMTPConnectInfo SMTP{};
  SMTP.Host = "127.0.0.1";
  SMTP.NeedLogin = true;
  SMTP.UserName = "reports";
  SMTP.Password = "pa55-w0rd";
  TEMailMessageComInfo Common{};
  TEMailMessageToInfo Recipient{};
  TStringList Jobs, Copies;
  Integer Index = 0, State = 0;
  struct Case {
    const char* Name;
    std::function<void()> Call;
  } Cases[] = {
      {"_SortDBGridB", [] { _SortDBGridB(nullptr, "Clients"); }},
      {"_FindByDBGridExB", [&] { _FindByDBGridExB(nullptr, "Clients", Index); }},
      {"_FilterByDBGridD", [&] { _FilterByDBGridD(State, nullptr, "Clients"); }},
      {"GridReport", [] { GridReport(nullptr, nullptr, "Clients", "", "Title"); }},
      {"RunSelectGrid", [] { RunSelectGrid(nullptr, 0, "RCHECK", true); }},
      {"RunMySelect", [] { RunMySelect(nullptr, 3, nullptr, nullptr, "RCHECK", true); }},
      {"_DlgSendingFilesByEMail_A",
       [&] { _DlgSendingFilesByEMail_A("/mail", 0, &SMTP, &Common, &Recipient, true, false); }},
      {"_RunMailSenderEx",
       [&] { _RunMailSenderEx(&Jobs, &SMTP, &Common, &Recipient, "/mail/Reports.zip", &Copies); }},
  };
  for (const Case& C : Cases) {
    try {
      C.Call();
      ADD_FAILURE() << C.Name << " was called";
    } catch (const EAssertionFailed& E) {
      EXPECT_EQ(E.Text(), String("uVortelineInt: \"") + C.Name +
                              "\" procedure not found in Vorteline.dll");
      EXPECT_EQ(String(E.what()).find("pa55-w0rd"), String::npos) << C.Name;
    }
  }
  EXPECT_TRUE(Host.Calls().empty());
  ShowList();
  EXPECT_EQ(Host.Calls().size(), 1u) << "the other procedures still serve";
}

TEST_F(VortelineTest, ProgressWindowShowsThroughTheHostAndReportsACancel) {
  PutLibrary();
  IPtr<IProgress_001> Progress;
  GetIProgressEx(Progress, "Loading", "Clients", 3, 5);
  ASSERT_TRUE(Progress);
  EXPECT_TRUE(Progress->Step("Client 1"));
  Progress->SetText("Groups");
  EXPECT_TRUE(Progress->Reset("Group 1", 2));
  Host.CancelProgress();
  Progress->SetText("Group 2");
  EXPECT_FALSE(Progress->Step("Group 2")) << "a cancel at a text change counts at the next step";
  Progress = nullptr;

  struct Expected {
    TRecordingUIHost::TCallKind Kind;
    const char* Text;
    Integer Position, Max;
  } Calls[] = {
      {TRecordingUIHost::ckProgress, "Clients", 0, 3},
      {TRecordingUIHost::ckProgress, "Client 1", 1, 3},
      {TRecordingUIHost::ckProgress, "Groups", 1, 3},
      {TRecordingUIHost::ckProgress, "Group 1", 0, 2},
      {TRecordingUIHost::ckProgress, "Group 2", 0, 2},
      {TRecordingUIHost::ckProgress, "Group 2", 1, 2},
      {TRecordingUIHost::ckCloseProgress, "", 0, 0},
  };
  ASSERT_EQ(Host.Calls().size(), std::size(Calls));
  for (size_t I = 0; I < std::size(Calls); ++I) {
    const TRecordingUIHost::TCall& Call = Host.Calls()[I];
    EXPECT_EQ(Call.Kind, Calls[I].Kind) << I;
    EXPECT_EQ(Call.Caption, "Loading") << I;
    EXPECT_EQ(Call.Text, Calls[I].Text) << I;
    EXPECT_EQ(Call.Position, Calls[I].Position) << I;
    EXPECT_EQ(Call.Max, Calls[I].Max) << I;
  }
}

TEST(EncodeFieldRights, GivesZeroWithRightZeroOrNoneElseTheCombinedCodes) {
  struct Case {
    Byte Rights;  // bit N: right N
    Word Code;
  } Cases[] = {
      {0x00, 0},    {0x01, 0},    {0x0F, 0},    {0x02, 0xF9}, {0x04, 0xFA}, {0x08, 0xFC},
      {0x06, 0xFB}, {0x0A, 0xFD}, {0x0C, 0xFE}, {0x0E, 0xFF},
  };
  for (const Case& C : Cases) EXPECT_EQ(EncodeFieldRights(C.Rights), C.Code) << int(C.Rights);
}

// The library reads the records by offset: pointer-sized texts, a flag
// followed by padding up to the next text.
TEST(EMailRecords, KeepTheirFieldOrderWithPointerSizedTexts) {
  constexpr size_t P = sizeof(void*);
  constexpr size_t AfterFlag = (P + 4 + 1 + P - 1) / P * P;
  struct Case {
    const char* Field;
    size_t Offset, Expected;
  } Cases[] = {
      {"Host", offsetof(TSMTPConnectInfo, Host), 0},
      {"Port", offsetof(TSMTPConnectInfo, Port), P},
      {"NeedLogin", offsetof(TSMTPConnectInfo, NeedLogin), P + 4},
      {"UserName", offsetof(TSMTPConnectInfo, UserName), AfterFlag},
      {"Password", offsetof(TSMTPConnectInfo, Password), AfterFlag + P},
      {"AgentName", offsetof(TSMTPConnectInfo, AgentName), AfterFlag + 2 * P},
      {"sizeof TSMTPConnectInfo", sizeof(TSMTPConnectInfo), AfterFlag + 3 * P},
      {"Charset", offsetof(TEMailMessageComInfo, Charset), 0},
      {"FromAddress", offsetof(TEMailMessageComInfo, FromAddress), P},
      {"FromName", offsetof(TEMailMessageComInfo, FromName), 2 * P},
      {"Organization", offsetof(TEMailMessageComInfo, Organization), 3 * P},
      {"Reserved", offsetof(TEMailMessageComInfo, Reserved), 4 * P},
      {"sizeof TEMailMessageComInfo", sizeof(TEMailMessageComInfo), 5 * P},
      {"ToAddress", offsetof(TEMailMessageToInfo, ToAddress), 0},
      {"CopyAddress", offsetof(TEMailMessageToInfo, CopyAddress), P},
      {"Reserved", offsetof(TEMailMessageToInfo, Reserved), 2 * P},
      {"Subject", offsetof(TEMailMessageToInfo, Subject), 3 * P},
      {"Body", offsetof(TEMailMessageToInfo, Body), 4 * P},
      {"sizeof TEMailMessageToInfo", sizeof(TEMailMessageToInfo), 5 * P},
  };
  for (const Case& C : Cases) EXPECT_EQ(C.Offset, C.Expected) << C.Field;

  TSMTPConnectInfo Zeroed{};
  EXPECT_TRUE(Zeroed.Host.IsEmpty() && Zeroed.Password.IsEmpty());
  EXPECT_EQ(Zeroed.Port, 0);
  EXPECT_FALSE(Zeroed.NeedLogin);
}

}  // namespace
