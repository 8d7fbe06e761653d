#pragma once
// How a connection of the embedded driver holds its transaction. It begins
// it with its first write, not before: a connection that has only read
// holds no lock between statements, so it never keeps another one from
// committing, and its own first write waits for another's transaction (the
// busy timeout) instead of failing at once.
#include "SqliteStatement.h"
#include "rtl/Types.h"

struct sqlite3;

// BEGIN, unless a transaction is open.
void BeginWriteTransaction(sqlite3* Db);
// The open transaction has written to one of the databases.
bool HasWritten(sqlite3* Db);
// Ends an open transaction that has written nothing, giving up its read lock.
void EndReadOnlyTransaction(sqlite3* Db);

// Whether the last error is a database that another connection holds.
bool DatabaseLocked(sqlite3* Db);
// The last error as the layer reports it.
String DriverErrorMessage(sqlite3* Db);

// The statements that mark where a routine call begins and ends, prepared
// once for the connection's life: they name no table, so no schema change
// touches them. A failed one is reset and raises EOraError naming it.
class TSqliteCallMarks {
public:
  explicit TSqliteCallMarks(sqlite3* Db);

  void Begin() { Run(FBegin); }
  void Commit() { Run(FCommit); }
  void Savepoint() { Run(FSavepoint); }
  void Release() { Run(FRelease); }

private:
  static void Run(TSqliteStatement& Statement);

  TSqliteStatement FBegin, FCommit, FSavepoint, FRelease;
};
