#pragma once
// Databases for the data-access tests, opened the way the session opens
// them: an empty main database with the schema file attached as "KMR" and a
// transaction kept open.
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SchemaBuilder.h"
#include "oda/OraConnection.h"

// The name of a database file of its own in the test folder. Whatever an
// earlier process left under that name goes first; the file and the journal
// files beside it go with the object.
class TOdaTempFile {
public:
  explicit TOdaTempFile(const std::string& Stem) {
    static std::atomic<int> Counter{0};
    FPath = (std::filesystem::path(testing::TempDir()) /
             (Stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++) + ".db"))
                .string();
    Remove();
  }
  TOdaTempFile(TOdaTempFile&& Other) noexcept : FPath(std::move(Other.FPath)) { Other.FPath.clear(); }
  TOdaTempFile(const TOdaTempFile&) = delete;
  TOdaTempFile& operator=(const TOdaTempFile&) = delete;
  ~TOdaTempFile() {
    if (!FPath.empty()) Remove();
  }

  const std::string& Path() const { return FPath; }

private:
  void Remove() const {
    std::error_code Ignored;
    for (const char* Suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(FPath + Suffix, Ignored);
  }
  std::string FPath;
};

// A database file holding only the routine storage tables.
inline TOdaTempFile OdaRoutineStorageFile() {
  TOdaTempFile File("routines");
  sqlite3* Db = nullptr;
  sqlite3_open(File.Path().c_str(), &Db);
  RunSqlScript(Db, std::string(KELVARIN_SCHEMA_DIR) + "/objects/01_routine_storage.sql");
  sqlite3_close(Db);
  return File;
}

class TOdaTestDatabase {
public:
  explicit TOdaTestDatabase(const std::string& File, const std::string& Schema = "KMR") {
    sqlite3_open(":memory:", &FDb);
    Exec("ATTACH DATABASE '" + File + "' AS " + Schema);
    Exec("BEGIN");
    FConnection = std::make_unique<TOraConnection>(FDb, Schema);
  }
  // On a temporary file of its own, which goes once the database is closed.
  explicit TOdaTestDatabase(TOdaTempFile File, const std::string& Schema = "KMR")
      : TOdaTestDatabase(File.Path(), Schema) {
    FOwnFile.emplace(std::move(File));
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
  std::optional<TOdaTempFile> FOwnFile;  // destroyed after the destructor closes the database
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
