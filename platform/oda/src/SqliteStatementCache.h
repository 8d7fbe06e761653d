#pragma once
// The prepared statements of one connection, kept for reuse by their SQL
// text, so that running the same text again costs no compiling.
//
// Prepare hands out a kept statement of that text (reset, its bindings
// cleared) or prepares a new one; a statement is never handed out twice at
// once, so a second user of the same text gets one of its own. When its
// holder drops it, a statement goes back to the cache, the least recently
// used one leaving when the cache is full; once the cache is gone it is
// finalized instead. A statement that creates, drops or alters schema
// objects, or attaches or detaches a database, empties the cache once it
// has run: nothing prepared before the change is handed out after it, not
// even a statement that was in use meanwhile.
#include <memory>
#include <string_view>

#include "SqliteStatement.h"

class TSqliteStatementCache {
public:
  explicit TSqliteStatementCache(sqlite3* Db, size_t Capacity = 64);
  // Finalizes the statements kept; those handed out are finalized when
  // their holders drop them.
  ~TSqliteStatementCache();
  TSqliteStatementCache(const TSqliteStatementCache&) = delete;
  TSqliteStatementCache& operator=(const TSqliteStatementCache&) = delete;

  // The first statement of Sql, as TSqliteStatement prepares it; Tail, when
  // given, gets the text after it. Raises EOraError as preparing does.
  TSqliteStatementPtr Prepare(std::string_view Sql, std::string_view* Tail = nullptr);
  // Finalizes every statement kept.
  void Clear();
  // The statements kept, not handed out.
  size_t Count() const;

private:
  sqlite3* FDb;
  std::shared_ptr<TSqliteStatementShelf> FShelf;
};
