#pragma once
// Databases for the data-access tests, opened the way the session opens
// them: an empty main database with the schema file attached as "KMR" and a
// transaction kept open.
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SchemaBuilder.h"
#include "oda/OraConnection.h"

inline std::string OdaTempFile(const std::string& Stem) {
  static std::atomic<int> Counter{0};
  return (std::filesystem::path(testing::TempDir()) /
          (Stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++) + ".db"))
      .string();
}

// A database file holding only the routine storage tables.
inline std::string OdaRoutineStorageFile() {
  std::string Path = OdaTempFile("routines");
  std::filesystem::remove(Path);
  sqlite3* Db = nullptr;
  sqlite3_open(Path.c_str(), &Db);
  RunSqlScript(Db, std::string(KELVARIN_SCHEMA_DIR) + "/objects/01_routine_storage.sql");
  sqlite3_close(Db);
  return Path;
}

class TOdaTestDatabase {
public:
  explicit TOdaTestDatabase(const std::string& File, const std::string& Schema = "KMR") {
    sqlite3_open(":memory:", &FDb);
    Exec("ATTACH DATABASE '" + File + "' AS " + Schema);
    Exec("BEGIN");
    FConnection = std::make_unique<TOraConnection>(FDb, Schema);
  }
  ~TOdaTestDatabase() {
    FConnection.reset();
    sqlite3_close_v2(FDb);
  }

  sqlite3* Handle() const { return FDb; }
  TOraConnection& Connection() { return *FConnection; }

  // Driver SQL, run as it is.
  void Exec(const std::string& Sql) {
    char* Error = nullptr;
    if (sqlite3_exec(FDb, Sql.c_str(), nullptr, nullptr, &Error) != SQLITE_OK) {
      std::string Message = Error ? Error : "?";
      sqlite3_free(Error);
      throw std::runtime_error(Sql + ": " + Message);
    }
  }

  // The first value of driver SQL as text ("NULL" for a null, "" without a row).
  std::string Scalar(const std::string& Sql) {
    sqlite3_stmt* Statement = nullptr;
    if (sqlite3_prepare_v2(FDb, Sql.c_str(), -1, &Statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(Sql + ": " + sqlite3_errmsg(FDb));
    std::string Value;
    if (sqlite3_step(Statement) == SQLITE_ROW) {
      const unsigned char* Text = sqlite3_column_text(Statement, 0);
      Value = Text ? reinterpret_cast<const char*>(Text) : "NULL";
    }
    sqlite3_finalize(Statement);
    return Value;
  }

private:
  sqlite3* FDb = nullptr;
  std::unique_ptr<TOraConnection> FConnection;
};

// Every row of a cursor.
inline std::vector<std::vector<Variant>> OdaFetchAll(TOraCursor& Cursor) {
  std::vector<std::vector<Variant>> Rows;
  std::vector<Variant> Row;
  while (Cursor.Fetch(Row)) Rows.push_back(Row);
  return Rows;
}
