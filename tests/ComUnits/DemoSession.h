#pragma once
// A connected session on a fresh copy of the demo database "Kelvarin.db"
// of the console's folder, attached under a schema name of the test's
// choice, with reads and writes of it that pass by the components.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oda/OraCursor.h"
#include "oda/OraSession.h"

class TDemoSession {
public:
  explicit TDemoSession(const String& Schema = "KMR") {
    static std::atomic<int> Counter{0};
    FFile = (std::filesystem::path(testing::TempDir()) /
             ("demo-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++) + ".db"))
                .string();
    std::filesystem::copy_file(std::filesystem::path(KELVARIN_CONSOLE_DIR) / "Kelvarin.db", FFile,
                               std::filesystem::copy_options::overwrite_existing);
    Session.SetName("ConsoleSession");
    Session.SetServer(FFile);
    Session.SetUsername(Schema);
    Session.Connect();
  }
  ~TDemoSession() {
    Session.Disconnect();
    std::filesystem::remove(FFile);
  }
  TDemoSession(const TDemoSession&) = delete;
  TDemoSession& operator=(const TDemoSession&) = delete;

  // An Oracle statement on the session, run as it is.
  void Exec(const String& OracleSql) {
    TOraParamValues None;
    Session.Connection().Prepare(OracleSql)->Execute(None);
  }
  // The first value of an Oracle SELECT as text, "" without a row.
  String Scalar(const String& OracleSql) {
    auto Cursor = Session.Connection().Prepare(OracleSql)->Open({});
    std::vector<Variant> Row;
    return Cursor->Fetch(Row) ? VarToStr(Row[0]) : String();
  }

  TOraSession Session{nullptr};

private:
  std::string FFile;
};
