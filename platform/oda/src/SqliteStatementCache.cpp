#include "SqliteStatementCache.h"

#include <list>
#include <unordered_map>

// The statements kept, most recently returned first, and their index by
// the text they were prepared from: one statement per text.
class TSqliteStatementShelf {
public:
  explicit TSqliteStatementShelf(size_t Capacity) : FCapacity(Capacity) {}

  struct TKept {
    String Sql;
    size_t Used;
    std::unique_ptr<TSqliteStatement> Statement;
  };

  // The statement kept for Sql, off the shelf; null when there is none.
  std::unique_ptr<TSqliteStatement> Take(std::string_view Sql, size_t& Used) {
    auto Found = FIndex.find(Sql);
    if (Found == FIndex.end()) return nullptr;
    auto Entry = Found->second;
    FIndex.erase(Found);
    Used = Entry->Used;
    std::unique_ptr<TSqliteStatement> Statement = std::move(Entry->Statement);
    FKept.erase(Entry);
    return Statement;
  }

  void Put(TKept Kept) {
    FKept.push_front(std::move(Kept));
    if (!FIndex.emplace(FKept.front().Sql, FKept.begin()).second) {
      FKept.pop_front();  // one of the same text is kept already
      return;
    }
    if (FKept.size() <= FCapacity) return;
    FIndex.erase(FKept.back().Sql);
    FKept.pop_back();
  }

  void Clear() {
    FIndex.clear();
    FKept.clear();
  }
  // After a schema change nothing prepared before it is kept, not even a
  // statement that was in use meanwhile.
  void SchemaChanged() {
    Clear();
    ++FSchemaChanges;
  }
  std::uint64_t SchemaChanges() const { return FSchemaChanges; }
  size_t Count() const { return FKept.size(); }

private:
  struct THash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  size_t FCapacity;
  std::uint64_t FSchemaChanges = 0;
  std::list<TKept> FKept;
  std::unordered_map<std::string_view, std::list<TKept>::iterator, THash, std::equal_to<>> FIndex;
};

void TSqliteStatementRelease::operator()(TSqliteStatement* Statement) const noexcept {
  std::unique_ptr<TSqliteStatement> Owned(Statement);
  std::shared_ptr<TSqliteStatementShelf> Kept = Shelf.lock();
  if (!Kept) return;
  if (Statement->ChangesSchema()) {
    Kept->SchemaChanged();
    return;
  }
  if (Schema != Kept->SchemaChanges()) return;
  try {
    Owned->Clear();
    Kept->Put({Sql, Used, std::move(Owned)});
  } catch (...) {
    // Out of memory for the entry: the statement is finalized instead.
  }
}

TSqliteStatementCache::TSqliteStatementCache(sqlite3* Db, size_t Capacity)
    : FDb(Db), FShelf(std::make_shared<TSqliteStatementShelf>(Capacity)) {}

TSqliteStatementCache::~TSqliteStatementCache() = default;

TSqliteStatementPtr TSqliteStatementCache::Prepare(std::string_view Sql, std::string_view* Tail) {
  size_t Used = 0;
  std::unique_ptr<TSqliteStatement> Statement = FShelf->Take(Sql, Used);
  if (!Statement) {
    std::string_view Rest;
    Statement = std::make_unique<TSqliteStatement>(FDb, Sql, &Rest);
    Used = Sql.size() - Rest.size();
  }
  if (Tail) *Tail = Sql.substr(Used);
  TSqliteStatementRelease Release{FShelf, String(Sql), Used, FShelf->SchemaChanges()};
  return TSqliteStatementPtr(Statement.release(), std::move(Release));
}

void TSqliteStatementCache::Clear() { FShelf->Clear(); }

size_t TSqliteStatementCache::Count() const { return FShelf->Count(); }
