/*
 * Asks the driver for the connection's transaction state each time instead of keeping a flag, and
 * turns failed statements into EOraError.
 */
#include "SqliteTransaction.h"

#include <sqlite3.h>

#include "oda/OraError.h"

namespace {

void Exec(sqlite3* Db, const char* Sql) {
  if (sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw EOraError(String(Sql) + ": " + DriverErrorMessage(Db));
}

}  // namespace

// Without a schema the driver answers the highest state of them all.
bool HasWritten(sqlite3* Db) { return sqlite3_txn_state(Db, nullptr) == SQLITE_TXN_WRITE; }

void BeginWriteTransaction(sqlite3* Db) {
  // A plain BEGIN is deferred: it takes no lock until a later statement needs one.
  if (sqlite3_get_autocommit(Db)) Exec(Db, "BEGIN");
}

void EndReadOnlyTransaction(sqlite3* Db) {
  // In autocommit mode COMMIT would fail; a transaction that has written stays open.
  if (!sqlite3_get_autocommit(Db) && !HasWritten(Db)) Exec(Db, "COMMIT");
}

// The low byte holds the primary code, so extended ones match too: SQLITE_BUSY_SNAPSHOT, 517,
// gives 5, SQLITE_BUSY.
bool DatabaseLocked(sqlite3* Db) { return (sqlite3_errcode(Db) & 0xFF) == SQLITE_BUSY; }

String DriverErrorMessage(sqlite3* Db) {
  if (DatabaseLocked(Db))
    return "another console is writing to the database; try again when it has finished";
  return sqlite3_errmsg(Db);
}

TSqliteCallMarks::TSqliteCallMarks(sqlite3* Db)
    : FBegin(Db, "BEGIN"), FCommit(Db, "COMMIT"), FSavepoint(Db, "SAVEPOINT ORA_CALL"),
      FRelease(Db, "RELEASE ORA_CALL") {}

void TSqliteCallMarks::Run(TSqliteStatement& Statement) {
  try {
    Statement.Step();
    Statement.Reset();
  } catch (const EOraError& E) {
    Statement.Reset();
    throw EOraError(Statement.Sql() + ": " + E.Message());
  }
}
