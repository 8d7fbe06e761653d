#pragma once
// The demo database for the targets that prepare statements, built once per
// process and opened as the session opens it: an empty main database with
// the demo file attached as KMR. Statements are prepared, never run.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "FuzzCheck.h"
#include "SchemaBuilder.h"
#include "oda/OraConnection.h"

inline TOraConnection& FuzzConnection() {
  static TOraConnection* Connection = [] {
    const auto File = std::filesystem::temp_directory_path() /
                      ("kelvarin-fuzz-" + std::to_string(::getpid()) + ".db");
    BuildKelvarinDatabase(File.string(), KELVARIN_SCHEMA_DIR);
    sqlite3* Db = nullptr;
    sqlite3_open(":memory:", &Db);
    const std::string Attach = "ATTACH DATABASE '" + File.string() + "' AS KMR";
    FuzzCheck(sqlite3_exec(Db, Attach.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK,
              "the demo database attaches", sqlite3_errmsg(Db));
    // The attached file stays open, with its log and shared-memory files.
    for (const char* Suffix : {"", "-wal", "-shm"}) std::filesystem::remove(File.string() + Suffix);
    return new TOraConnection(Db, "KMR");
  }();
  return *Connection;
}

// What the driver makes of a statement it prepares.
struct TDriverShape {
  int Params;
  int Columns;
  bool ReadOnly;
};

// The shape of Sql, prepared on the demo database; nullopt when the driver
// refuses it. Aborts when Sql holds more than one statement.
inline std::optional<TDriverShape> DriverShape(const std::string& Sql) {
  sqlite3* Db = FuzzConnection().Handle();
  sqlite3_stmt* Statement = nullptr;
  const char* Tail = nullptr;
  if (sqlite3_prepare_v2(Db, Sql.c_str(), static_cast<int>(Sql.size()), &Statement, &Tail) != SQLITE_OK)
    return std::nullopt;
  std::optional<TDriverShape> Shape;
  if (Statement)
    Shape = TDriverShape{sqlite3_bind_parameter_count(Statement), sqlite3_column_count(Statement),
                         sqlite3_stmt_readonly(Statement) != 0};
  sqlite3_finalize(Statement);
  sqlite3_stmt* Next = nullptr;
  const char* End = Sql.c_str() + Sql.size();
  const bool More = sqlite3_prepare_v2(Db, Tail, static_cast<int>(End - Tail), &Next, nullptr) != SQLITE_OK || Next;
  sqlite3_finalize(Next);
  FuzzCheck(!More, "the driver gets one statement", Sql);
  // The driver stops reading at a NUL: what follows it would silently go.
  FuzzCheck(!Shape || Sql.find('\0') == std::string::npos, "the driver reads the whole text", Sql);
  return Shape;
}
