#include "oda/OraSession.h"

#include <sqlite3.h>

#include "rtl/Files.h"

TOraSession::TOraSession(TComponent* AOwner) : TComponent(AOwner) {}

TOraSession::~TOraSession() { Disconnect(); }

void TOraSession::SetServer(const String& Server) {
  Disconnect();
  FServer = Server;
}

void TOraSession::SetUsername(const String& Username) {
  Disconnect();
  FUsername = Username;
}

void TOraSession::Connect() {
  if (Connected()) return;
  if (FUsername.empty()) throw EDatabaseError("TOraSession.Connect: user name is not set");
  if (!FileExists(FServer))
    throw EDatabaseError("TOraSession.Connect: database file \"" + FServer + "\" is not found");
  if (sqlite3_open_v2(":memory:", &FHandle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    String Reason = FHandle ? sqlite3_errmsg(FHandle) : "out of memory";
    Disconnect();
    throw EDatabaseError("TOraSession.Connect: " + Reason);
  }
  sqlite3_stmt* Attach = nullptr;
  int Rc = sqlite3_prepare_v2(FHandle, "ATTACH DATABASE ?1 AS ?2", -1, &Attach, nullptr);
  if (Rc == SQLITE_OK) {
    sqlite3_bind_text(Attach, 1, FServer.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(Attach, 2, FUsername.c_str(), -1, SQLITE_TRANSIENT);
    Rc = sqlite3_step(Attach) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
  }
  String Reason = sqlite3_errmsg(FHandle);
  sqlite3_finalize(Attach);
  if (Rc != SQLITE_OK) {
    Disconnect();
    throw EDatabaseError("TOraSession.Connect: \"" + FServer + "\": " + Reason);
  }
  Execute("BEGIN");
  FConnection = std::make_unique<TOraConnection>(FHandle, FUsername);
}

TOraConnection& TOraSession::Connection() const {
  if (!FConnection) throw EDatabaseError("TOraSession.Connection: the session is not connected");
  return *FConnection;
}

void TOraSession::Disconnect() {
  if (!FHandle) return;
  FConnection.reset();
  sqlite3_close_v2(FHandle);
  FHandle = nullptr;
}

void TOraSession::Execute(const char* Sql) {
  char* Error = nullptr;
  if (sqlite3_exec(FHandle, Sql, nullptr, nullptr, &Error) != SQLITE_OK) {
    String Reason = Error ? Error : "unknown error";
    sqlite3_free(Error);
    throw EDatabaseError(String("TOraSession: ") + Sql + ": " + Reason);
  }
}

// The session always holds a transaction, as an Oracle session does.
void TOraSession::Commit() {
  if (!Connected()) return;
  Execute("COMMIT");
  Execute("BEGIN");
}

void TOraSession::Rollback() {
  if (!Connected()) return;
  Execute("ROLLBACK");
  Execute("BEGIN");
}
