#pragma once
// A database session. The server is a database file of the embedded driver;
// it is attached under the schema name (the user name), so schema-qualified
// names such as "KMR.V_KMRCLIENT" resolve.
#include <memory>

#include "db/DatabaseError.h"
#include "oda/OraConnection.h"
#include "vcl/Classes.h"

struct sqlite3;

class TOraSession : public TComponent {
  RTL_CLASS(TOraSession, TComponent)
public:
  explicit TOraSession(TComponent* AOwner);
  ~TOraSession() override;

  const String& Server() const { return FServer; }
  void SetServer(const String& Server);
  const String& Username() const { return FUsername; }
  void SetUsername(const String& Username);

  // Opens the database file, which must exist; raises EDatabaseError naming it.
  void Connect();
  void Disconnect();
  bool Connected() const { return FHandle != nullptr; }
  void Commit();
  void Rollback();

  // The driver's connection, for the data-access layer; nil when not connected.
  sqlite3* Handle() const { return FHandle; }
  // The server side the queries and routine calls go through; raises
  // EDatabaseError when not connected.
  TOraConnection& Connection() const;

private:
  void Execute(const char* Sql);

  String FServer;
  String FUsername;
  sqlite3* FHandle = nullptr;
  std::unique_ptr<TOraConnection> FConnection;
};
