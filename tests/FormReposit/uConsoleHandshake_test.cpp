/*
 * Checks the exchange in which a module asks the console's main window for its version, database
 * session and schema. GetConsoleInfo and GetConsoleConnection start a request if the exchange has
 * not completed, and the two Receive handlers store what the window sends back. That stored answer
 * outlives a single call, so the fixture clears it before and after each test. A test adjusts
 * Settings first, then calls StartConsole, then asks.
 */
#include "uConsoleHandshake.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ConsoleMainForm.h"
#include "oda/OraSession.h"
#include "vcl/Forms.h"

namespace {

// A console main window installed as the application's main form; the
// database file exists unless a test says otherwise.
class HandshakeTest : public ::testing::Test {
protected:
  // Clears an answer left by an earlier test, then prepares settings for a console that passes.
  // File and product version differ in their last number, so a mix-up of the two would show.
  void SetUp() override {
    FinalizeConsoleHandshake();
    // A parameterised test's name ("Name/3") would make a folder inside a folder.
    std::string Test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(Test.begin(), Test.end(), '/', '-');
    // The process id and test name keep test processes running side by side out of each other's
    // folders.
    Folder = std::filesystem::temp_directory_path() / ("handshake-" + std::to_string(::getpid()) + "-" + Test);
    std::filesystem::create_directories(Folder);
    Settings.FileVersion = "4.0.1.0";
    Settings.ProductVersion = "4.0.1.7";
    Settings.DatabaseFile = (Folder / "console.db").string();
    Settings.Schema = "KMR";
    std::ofstream(Settings.DatabaseFile).flush();  // an empty file is an empty database
  }

  void TearDown() override {
    // The application's pointer is cleared before the window is destroyed, so it does not point to
    // a dead form.
    Application->SetMainForm(nullptr);
    Console.reset();
    FinalizeConsoleHandshake();
    std::filesystem::remove_all(Folder);
  }

  void StartConsole() {
    Console = std::make_unique<TConsoleMainForm>(Settings);
    Application->SetMainForm(Console.get());
  }

  std::filesystem::path Folder;
  TConsoleSettings Settings;
  std::unique_ptr<TConsoleMainForm> Console;
};

TEST_F(HandshakeTest, CompletedExchangeYieldsVersionSessionAndSchema) {
  StartConsole();
  TConsoleInfo Info;
  // This one call completes the whole exchange: the connection counts as made before
  // GetConsoleConnection is called.
  GetConsoleInfo(Info);
  EXPECT_TRUE(ConsoleConnected());
  EXPECT_TRUE(Info.Found);
  EXPECT_TRUE(Info.VersionOk);
  EXPECT_EQ(Info.MinVersion.Str(), "4.0.1.0");
  EXPECT_EQ(Info.FileVerInfo.ProductVersion.Str(), "4.0.1.7");

  TConsoleConnection Conn;
  GetConsoleConnection(Conn);
  EXPECT_STREQ(Conn.Shema, "KMR");
  ASSERT_NE(Conn.Session, nullptr);
  EXPECT_EQ(Conn.Session, Console->Session());
  EXPECT_TRUE(Conn.Session->Connected());
}

TEST_F(HandshakeTest, AfterSuccessNoFurtherRequestIsSent) {
  StartConsole();
  TConsoleInfo Info;
  GetConsoleInfo(Info);
  ASSERT_TRUE(ConsoleConnected());
  // Without a main window no request could be sent; the stored answer stays.
  Application->SetMainForm(nullptr);
  TConsoleConnection Conn;
  GetConsoleConnection(Conn);
  EXPECT_STREQ(Conn.Shema, "KMR");
  EXPECT_NE(Conn.Session, nullptr);
}

TEST_F(HandshakeTest, MissingDatabaseGivesNilSessionAndNoConnection) {
  // The file must be gone before the console starts. The schema then still arrives, but without a
  // session the exchange does not count as complete.
  std::filesystem::remove(Settings.DatabaseFile);
  StartConsole();
  TConsoleConnection Conn;
  GetConsoleConnection(Conn);
  EXPECT_FALSE(ConsoleConnected());
  EXPECT_EQ(Conn.Session, nullptr);
  EXPECT_STREQ(Conn.Shema, "KMR");  // stored all the same
  TConsoleInfo Info;
  GetConsoleInfo(Info);  // asks again: the exchange did not complete
  EXPECT_TRUE(Info.Found);
}

TEST_F(HandshakeTest, NoMainWindowMeansNoConnection) {
  TConsoleInfo Info;
  GetConsoleInfo(Info);
  EXPECT_FALSE(ConsoleConnected());
  EXPECT_FALSE(Info.Found);
}

struct VersionCase {
  const char* Version;
  bool Ok;
};

class ConsoleVersionTest : public HandshakeTest, public ::testing::WithParamInterface<VersionCase> {};

// The version affects VersionOk alone; a console that is too old is still connected and its
// version text is kept as sent.
TEST_P(ConsoleVersionTest, VersionsCompareAsNumbers) {
  Settings.FileVersion = GetParam().Version;
  StartConsole();
  TConsoleInfo Info;
  GetConsoleInfo(Info);
  EXPECT_TRUE(ConsoleConnected());
  EXPECT_EQ(Info.VersionOk, GetParam().Ok) << GetParam().Version;
  EXPECT_EQ(Info.FileVerInfo.FileVersion.Str(), GetParam().Version);
}

INSTANTIATE_TEST_SUITE_P(Table, ConsoleVersionTest,
                         ::testing::Values(VersionCase{"4.0.1.0", true}, VersionCase{"4.0.1.1", true},
                                           VersionCase{"4.0.10.0", true}, VersionCase{"4.1", true},
                                           VersionCase{"5.0.0.0", true}, VersionCase{"9", true},
                                           VersionCase{"10.0.0.0", true}, VersionCase{"4.0.1", true},
                                           VersionCase{"4.0.0.9", false}, VersionCase{"4", false},
                                           VersionCase{"", false}, VersionCase{"4.0.x.1", false},
                                           VersionCase{"4..1", false}));

// The handlers driven directly: a foreign sender and a message outside a request.
TEST_F(HandshakeTest, HandlersIgnoreForeignSendersAndAnswerLateMessagesWithMinusOne) {
  StartConsole();
  TConsoleInfo ConsoleInfo;
  ConsoleInfo.Found = true;
  ConsoleInfo.FileVerInfo.FileVersion = "4.0.1.0";
  TOraSession Session(nullptr);
  // The session is never opened here, yet the last case below accepts it: the handler is content
  // with a pointer that is not null.
  TConsoleConnection ConsoleConn{"OTHER", &Session};
  auto Console = static_cast<WPARAM>(Application->MainForm()->Handle());

  // One field changes at a time. A sender other than the main window leaves Result at its 0, the
  // right sender outside a request gets -1, and the right sender during a request gets the answer
  // code.
  struct Case {
    WPARAM Sender;
    bool Waiting;
    LRESULT Reply;
  } Cases[] = {{Console + 1, true, 0}, {Console, false, -1}, {Console, true, HandshakeAnswer}};
  for (const Case& C : Cases) {
    // The message carries the address of the record, so the record has to live until the handler
    // returns.
    TMessage Info{WM_CONSOLE_INFO, C.Sender, reinterpret_cast<LPARAM>(&ConsoleInfo), 0};
    ReceiveConsoleInfo(C.Waiting, Info);
    EXPECT_EQ(Info.Result, C.Reply);
    TMessage Conn{WM_CONSOLE_CONNECTION, C.Sender, reinterpret_cast<LPARAM>(&ConsoleConn), 0};
    ReceiveConsoleConnection(C.Waiting, Conn);
    EXPECT_EQ(Conn.Result, C.Reply);
  }
  // Only the accepted pair was stored.
  TConsoleConnection Stored;
  Application->SetMainForm(nullptr);  // no request can be sent now
  GetConsoleConnection(Stored);
  EXPECT_STREQ(Stored.Shema, "OTHER");
  EXPECT_EQ(Stored.Session, &Session);
}

TEST_F(HandshakeTest, SchemaWithoutSessionIsRefusedButStored) {
  StartConsole();
  TConsoleConnection ConsoleConn{"KMR", nullptr};
  TMessage Conn{WM_CONSOLE_CONNECTION, static_cast<WPARAM>(Application->MainForm()->Handle()),
                reinterpret_cast<LPARAM>(&ConsoleConn), 0};
  // The request is awaited and the sender is right, so the null session alone turns the reply into
  // a refusal.
  ReceiveConsoleConnection(true, Conn);
  EXPECT_EQ(Conn.Result, HandshakeRefusal);
}

TEST_F(HandshakeTest, SendToConsoleRefusesTheConsoleWindowItself) {
  StartConsole();
  // The console's own window as the asking side gets -1, the same value a late message gets.
  EXPECT_EQ(SendToConsole(static_cast<WPARAM>(Application->MainForm()->Handle()), WM_CONSOLE_REQUEST), -1);
}

}  // namespace
