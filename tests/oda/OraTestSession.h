#pragma once
// A connected session (user KMR) on a fresh copy of the demo database, for
// the tests of the query components, and direct reads and writes of that
// database that bypass the components.
#include <filesystem>

#include "OdaTestDatabase.h"
#include "oda/OraSession.h"

class TOraTestSession {
public:
  TOraTestSession() : FFile("components") {
    std::filesystem::copy_file(DemoFile(), FFile.Path(), std::filesystem::copy_options::overwrite_existing);
    Session.SetName("TestSession");
    Session.SetServer(FFile.Path());
    Session.SetUsername("KMR");
    Session.Connect();
  }
  ~TOraTestSession() {
    Session.Disconnect();
  }
  TOraTestSession(const TOraTestSession&) = delete;
  TOraTestSession& operator=(const TOraTestSession&) = delete;

  // Driver SQL on the session's connection, run as it is.
  void Exec(const std::string& Sql) {
    char* Error = nullptr;
    if (sqlite3_exec(Session.Handle(), Sql.c_str(), nullptr, nullptr, &Error) != SQLITE_OK) {
      std::string Message = Error ? Error : "?";
      sqlite3_free(Error);
      throw std::runtime_error(Sql + ": " + Message);
    }
  }
  // The first value of an Oracle SELECT, Null without a row.
  Variant Scalar(const String& OracleSql) {
    auto Rows = OdaFetchAll(*Session.Connection().Prepare(OracleSql)->Open({}));
    return Rows.empty() ? Null() : Rows[0][0];
  }

  TOraSession Session{nullptr};

private:
  // The demo database, built once per test program.
  static const std::string& DemoFile() {
    static const struct TDemo {
      TDemo() : File("demo") { BuildKelvarinDatabase(File.Path(), KELVARIN_SCHEMA_DIR); }
      TOdaTempFile File;
    } Demo;
    return Demo.File.Path();
  }

  TOdaTempFile FFile;
};
