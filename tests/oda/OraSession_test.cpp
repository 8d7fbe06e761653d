#include "oda/OraSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "OdaTestDatabase.h"
#include "oda/OraError.h"

namespace {

TEST(OraSession, AConnectedSessionRunsOracleSqlOnItsSchema) {
  TOdaTempFile File("session");
  BuildKelvarinDatabase(File.Path(), KELVARIN_SCHEMA_DIR);
  TOraSession Session(nullptr);
  Session.SetServer(File.Path());
  Session.SetUsername("KMR");
  EXPECT_THROW(Session.Connection(), EDatabaseError);
  Session.Connect();

  auto Probe = Session.Connection().Prepare(
      "SELECT KMR.REQUEST('OBJECT', 'PACKAGE', 'PARAM_PACK', NULL) as vrequest FROM DUAL");
  EXPECT_EQ(OdaFetchAll(*Probe->Open({}))[0][0], Variant("1"));
  TOraParamValues User;
  Session.Connection().Prepare("begin :RESULT := KMR.GET_USER; end;")->Execute(User);
  EXPECT_EQ(User[0].Value, Variant("Смирнова Ольга Викторовна"));

  // Written data stays until the session commits; a rollback drops it.
  auto Insert = Session.Connection().Prepare("begin KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID('T', 1); end;");
  TOraParamValues None;
  Insert->Execute(None);
  Session.Rollback();
  auto Count = Session.Connection().Prepare("SELECT COUNT(*) FROM KMR.X$TEMP_ID");
  EXPECT_EQ(OdaFetchAll(*Count->Open({}))[0][0], Variant(0));
  Insert->Execute(None);
  Session.Commit();
  Session.Disconnect();
  EXPECT_THROW(Session.Connection(), EDatabaseError);

  Session.Connect();
  auto Again = Session.Connection().Prepare("SELECT COUNT(*) FROM KMR.X$TEMP_ID");
  EXPECT_EQ(OdaFetchAll(*Again->Open({}))[0][0], Variant(1));
  Session.Disconnect();
}

// Two consoles on one database file: one writes at a time, the other waits
// its turn for a while.
class TwoSessionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildKelvarinDatabase(File.Path(), KELVARIN_SCHEMA_DIR);
    for (TOraSession* Session : {&First, &Second}) {
      Session->SetServer(File.Path());
      Session->SetUsername("KMR");
      Session->Connect();
    }
  }
  void TearDown() override {
    First.Disconnect();
    Second.Disconnect();
  }

  static void WriteId(TOraSession& Session, int Id) {
    TOraParamValues None;
    String Call = "begin KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID('T', " + std::to_string(Id) + "); end;";
    Session.Connection().Prepare(Call)->Execute(None);
  }
  static Variant Ids(TOraSession& Session) {
    auto Count = Session.Connection().Prepare("SELECT COUNT(*) FROM KMR.X$TEMP_ID");
    return OdaFetchAll(*Count->Open({}))[0][0];
  }
  // How long Step took, in milliseconds.
  template <class F>
  static long long Timed(F Step) {
    using namespace std::chrono;
    auto Start = steady_clock::now();
    Step();
    return duration_cast<milliseconds>(steady_clock::now() - Start).count();
  }

  TOdaTempFile File{"two-sessions"};
  TOraSession First{nullptr};
  TOraSession Second{nullptr};
};

TEST_F(TwoSessionsTest, ALockedWriteWaitsThenSaysAnotherConsoleIsWritingAndLosesNothing) {
  WriteId(Second, 1);
  Second.Commit();
  EXPECT_EQ(Ids(Second), Variant(1));  // reading holds no lock the first one would wait for

  WriteId(First, 2);
  Second.SetBusyTimeout(300);
  auto Waited = Timed([&] {
    try {
      WriteId(Second, 3);
      ADD_FAILURE() << "the second write went through while the first session held the database";
    } catch (const EOraError& E) {
      EXPECT_NE(E.Message().find("another console is writing to the database"), std::string::npos)
          << E.Message();
    }
  });
  EXPECT_GE(Waited, 250);

  First.SetBusyTimeout(0);
  First.Commit();  // the refused write left no lock behind
  WriteId(Second, 3);
  Second.Commit();
  EXPECT_EQ(Ids(First), Variant(3));
}

// The database the builder makes keeps a log beside it while in use: a
// reader in the middle of its rows neither waits for a writer nor keeps it
// from committing, and sees what was committed when its query began.
TEST_F(TwoSessionsTest, AReaderAndAWriterGoOnTogether) {
  WriteId(First, 1);
  WriteId(First, 2);
  First.Commit();
  WriteId(First, 3);
  EXPECT_EQ(Ids(Second), Variant(2));
  auto Reading = Second.Connection().Prepare("SELECT ID FROM KMR.X$TEMP_ID ORDER BY ID")->Open({});
  std::vector<Variant> Row;
  ASSERT_TRUE(Reading->Fetch(Row));
  First.SetBusyTimeout(0);
  First.Commit();
  EXPECT_EQ(Ids(First), Variant(3));
  ASSERT_TRUE(Reading->Fetch(Row));
  EXPECT_EQ(Row[0], Variant(2));
  EXPECT_FALSE(Reading->Fetch(Row));
  Reading.reset();
  EXPECT_EQ(Ids(Second), Variant(3));
}

TEST_F(TwoSessionsTest, AWriteGoesThroughWhenTheOtherTransactionEndsInTime) {
  sqlite3* Other = nullptr;
  ASSERT_EQ(sqlite3_open(File.Path().c_str(), &Other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(Other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto Ends = std::async(std::launch::async, [Other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return sqlite3_exec(Other, "COMMIT", nullptr, nullptr, nullptr);
  });
  auto Waited = Timed([&] { WriteId(Second, 1); });
  EXPECT_EQ(Ends.get(), SQLITE_OK);
  sqlite3_close(Other);
  EXPECT_GE(Waited, 150);
  Second.Commit();
  EXPECT_EQ(Ids(First), Variant(1));
}

}  // namespace
