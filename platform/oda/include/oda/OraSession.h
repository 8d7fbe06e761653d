#pragma once
// A database session. The server is a database file of the embedded driver;
// it is attached under the schema name (the user name), so schema-qualified
// names such as "KMR.V_KMRCLIENT" resolve.
//
// Components that work on a session (data sets, packages) reach it through a
// TOraSessionLink: the session tells the links before it disconnects, so no
// prepared statement or open cursor outlives the connection, and forgets
// them when it goes away.
#include <memory>
#include <vector>

#include "db/DatabaseError.h"
#include "oda/OraConnection.h"
#include "vcl/Classes.h"

struct sqlite3;
class TOraDataSet;
class TOraSessionLink;

class TOraSession : public TComponent {
  RTL_CLASS(TOraSession, TComponent)
public:
  explicit TOraSession(TComponent* AOwner);
  ~TOraSession() override;

  const String& Server() const { return FServer; }
  void SetServer(const String& Server);
  const String& Username() const { return FUsername; }
  void SetUsername(const String& Username);

  // Opens the database file, which must exist; raises EDatabaseError naming
  // it. BeforeConnect fires first whenever the session is not connected.
  // A session that never connects raises EDatabaseError after it.
  void Connect();
  void Disconnect();
  bool Connected() const { return FHandle != nullptr; }
  // A design-time session that must never reach a server.
  bool NeverConnect() const { return FNeverConnect; }
  void SetNeverConnect(bool Value) { FNeverConnect = Value; }
  // Whether a login dialog would ask for the user's name and password; the
  // embedded database takes no login, so it is only kept.
  bool ConnectPrompt() const { return FConnectPrompt; }
  void SetConnectPrompt(bool Value) { FConnectPrompt = Value; }
  // What this session wrote since its last commit is one transaction, as
  // on an Oracle server; reading takes no lock.
  void Commit();
  void Rollback();
  // How long a write waits for another connection's transaction on the
  // same database before it fails naming that (milliseconds, 5000 unless
  // set); a commit waits as long for the readers still reading.
  Integer BusyTimeout() const { return FBusyTimeout; }
  void SetBusyTimeout(Integer Milliseconds);

  // The driver's connection, for the data-access layer; nil when not connected.
  sqlite3* Handle() const { return FHandle; }
  // The server side the queries and routine calls go through; raises
  // EDatabaseError when not connected.
  TOraConnection& Connection() const;

  // The data sets working on this session, in the order they came to it.
  Integer DataSetCount() const;
  TOraDataSet* DataSets(Integer Index) const;

  TNotifyEvent BeforeConnect;

private:
  friend class TOraSessionLink;
  void Execute(const char* Sql);

  String FServer;
  String FUsername;
  bool FNeverConnect = false;
  bool FConnectPrompt = true;
  Integer FBusyTimeout = 5000;
  sqlite3* FHandle = nullptr;
  std::unique_ptr<TOraConnection> FConnection;
  std::vector<TOraSessionLink*> FLinks;
};

// The library-wide default session: a component whose session is nil works
// on it. Nil until set; a session that goes away stops being the default.
TOraSession* DefSession();
void SetDefSession(TOraSession* Session);

// The session of one component: the one set, or the default session when
// none is. The link joins the session it last used, so that session tells
// it (OnDisconnect) before its connection closes.
class TOraSessionLink {
public:
  using TDisconnectEvent = TEvent<void()>;

  explicit TOraSessionLink(TComponent* Client) : FClient(Client) {}
  ~TOraSessionLink() { Attach(nullptr); }
  TOraSessionLink(const TOraSessionLink&) = delete;
  TOraSessionLink& operator=(const TOraSessionLink&) = delete;

  TComponent* Client() const { return FClient; }
  // The session set, nil for the default one.
  TOraSession* Session() const { return FSession; }
  void SetSession(TOraSession* Value);
  // The session to work on, connected; raises EDatabaseError when there is
  // none or it does not connect.
  TOraSession& Use();

  TDisconnectEvent OnDisconnect;

private:
  friend class TOraSession;
  void Attach(TOraSession* Session);
  void SessionGone(TOraSession* Session);

  TComponent* FClient;
  TOraSession* FSession = nullptr;   // set by SetSession
  TOraSession* FAttached = nullptr;  // the session holding this link
};
