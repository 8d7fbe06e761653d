#include "oda/OraSession.h"

#include <sqlite3.h>

#include <algorithm>

#include "SqliteTransaction.h"
#include "oda/OraDataSet.h"
#include "rtl/Files.h"

namespace {

TOraSession* GDefSession = nullptr;

// The page cache of the session's database, in KB. A report reads each
// client's rows again and again from pages it shares with other clients;
// below about 7.5 MB every such read goes back to the file.
constexpr int PageCacheKb = 8192;

// Sizes the page cache of Schema, the attached database.
int SetPageCache(sqlite3* Handle, const String& Schema) {
  char* Sql = sqlite3_mprintf("PRAGMA \"%w\".cache_size = %d", Schema.c_str(), -PageCacheKb);
  if (!Sql) return SQLITE_NOMEM;
  int Rc = sqlite3_exec(Handle, Sql, nullptr, nullptr, nullptr);
  sqlite3_free(Sql);
  return Rc;
}

}  // namespace

TOraSession* DefSession() { return GDefSession; }

void SetDefSession(TOraSession* Session) { GDefSession = Session; }

TOraSession::TOraSession(TComponent* AOwner) : TComponent(AOwner) {}

TOraSession::~TOraSession() {
  Disconnect();
  std::vector<TOraSessionLink*> Links;
  Links.swap(FLinks);
  // Links can outlive the session, so each one drops its pointers to it, and a later Use looks for
  // the default session instead.
  for (TOraSessionLink* Link : Links) Link->SessionGone(this);
  if (GDefSession == this) GDefSession = nullptr;
}

Integer TOraSession::DataSetCount() const {
  return static_cast<Integer>(
      std::count_if(FLinks.begin(), FLinks.end(), [](const TOraSessionLink* Link) {
        return Link->Client()->InheritsFrom(TOraDataSet::StaticClass());
      }));
}

TOraDataSet* TOraSession::DataSets(Integer Index) const {
  Integer Seen = 0;
  // Index counts datasets only: with a dataset, another client and a dataset in the list, index 1
  // gives the third link.
  for (TOraSessionLink* Link : FLinks)
    if (Link->Client()->InheritsFrom(TOraDataSet::StaticClass()) && Seen++ == Index)
      return static_cast<TOraDataSet*>(Link->Client());
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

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
  if (BeforeConnect) BeforeConnect(this);
  if (FNeverConnect) throw EDatabaseError("TOraSession.Connect: " + Name() + " never connects");
  if (FUsername.empty()) throw EDatabaseError("TOraSession.Connect: user name is not set");
  if (!FileExists(FServer))
    throw EDatabaseError("TOraSession.Connect: database file \"" + FServer + "\" is not found");
  // The driver counts its allocations under a lock unless told otherwise
  // before it first starts; nothing here reads those counts.
  [[maybe_unused]] static const int MemoryStatusOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // A session lives on the one thread of the program: the driver need not
  // lock the connection around every call.
  if (sqlite3_open_v2(":memory:", &FHandle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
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
  if (Rc == SQLITE_OK && (Rc = SetPageCache(FHandle, FUsername)) != SQLITE_OK) Reason = sqlite3_errmsg(FHandle);
  if (Rc != SQLITE_OK) {
    Disconnect();
    throw EDatabaseError("TOraSession.Connect: \"" + FServer + "\": " + Reason);
  }
  sqlite3_busy_timeout(FHandle, FBusyTimeout);
  FConnection = std::make_unique<TOraConnection>(FHandle, FUsername);
}

TOraConnection& TOraSession::Connection() const {
  if (!FConnection) throw EDatabaseError("TOraSession.Connection: the session is not connected");
  return *FConnection;
}

void TOraSession::Disconnect() {
  if (!FHandle) return;
  // Their statements and cursors go before the connection does.
  std::vector<TOraSessionLink*> Links = FLinks;
  // The loop runs over a copy, so a handler may change FLinks meanwhile.
  for (TOraSessionLink* Link : Links)
    if (Link->OnDisconnect) Link->OnDisconnect();
  FConnection.reset();
  // A statement that is still alive, such as one held by a shared cursor, puts off the real
  // closing until it is finalized. Work that was not committed is rolled back.
  sqlite3_close_v2(FHandle);
  FHandle = nullptr;
}

void TOraSession::SetBusyTimeout(Integer Milliseconds) {
  FBusyTimeout = Milliseconds;
  if (FHandle) sqlite3_busy_timeout(FHandle, FBusyTimeout);
}

void TOraSession::Execute(const char* Sql) {
  if (sqlite3_exec(FHandle, Sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw EDatabaseError(String("TOraSession: ") + Sql + ": " + DriverErrorMessage(FHandle));
}

// The transaction the first write began; a commit that fails keeps it whole,
// to be committed later.
void TOraSession::Commit() {
  if (Connected() && !sqlite3_get_autocommit(FHandle)) Execute("COMMIT");
}

void TOraSession::Rollback() {
  if (Connected() && !sqlite3_get_autocommit(FHandle)) Execute("ROLLBACK");
}

void TOraSessionLink::SetSession(TOraSession* Value) {
  FSession = Value;
  Attach(Value);
}

TOraSession& TOraSessionLink::Use() {
  // Resolved at every call, so a link without a session of its own follows a change of the default
  // one.
  TOraSession* Session = FSession ? FSession : DefSession();
  if (!Session) throw EDatabaseError("no session is set and there is no default session");
  Attach(Session);
  Session->Connect();
  return *Session;
}

void TOraSessionLink::Attach(TOraSession* Session) {
  // Together with the erase below, this keeps a link in at most one session's list, and only once.
  if (Session == FAttached) return;
  if (FAttached) {
    auto& Links = FAttached->FLinks;
    Links.erase(std::remove(Links.begin(), Links.end(), this), Links.end());
  }
  FAttached = Session;
  if (Session) Session->FLinks.push_back(this);
}

void TOraSessionLink::SessionGone(TOraSession* Session) {
  if (FAttached == Session) FAttached = nullptr;
  if (FSession == Session) FSession = nullptr;
}
