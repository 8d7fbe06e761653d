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
    size_t Hash = 0;  // of Sql, from the lookup that took it
    size_t Used = 0;
    std::unique_ptr<TSqliteStatement> Statement;
  };

  // The statement kept for Sql, off the shelf with its text and hash;
  // false when there is none, Kept.Hash then being Sql's.
  bool Take(std::string_view Sql, TKept& Kept) {
    // A text run again is mostly one of the last few put back: comparing
    // those is cheaper than hashing a long text.
    auto Recent = FKept.begin();
    for (size_t I = 0; I < RecentProbes && Recent != FKept.end(); ++I, ++Recent)
      if (Recent->Sql == Sql) {
        FIndex.erase(KeyOf(*Recent));
        return TakeEntry(Recent, Kept);
      }
    Kept.Hash = std::hash<std::string_view>{}(Sql);
    auto Found = FIndex.find(TKey{Sql, Kept.Hash});
    if (Found == FIndex.end()) return false;
    auto Entry = Found->second;
    FIndex.erase(Found);
    return TakeEntry(Entry, Kept);
  }

  void Put(TKept Kept) {
    FKept.push_front(std::move(Kept));
    if (!FIndex.emplace(KeyOf(FKept.front()), FKept.begin()).second) {
      FKept.pop_front();  // one of the same text is kept already
      return;
    }
    if (FKept.size() <= FCapacity) return;
    FIndex.erase(KeyOf(FKept.back()));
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
  static constexpr size_t RecentProbes = 2;

  bool TakeEntry(std::list<TKept>::iterator Entry, TKept& Kept) {
    Kept = std::move(*Entry);
    FKept.erase(Entry);
    return true;
  }

  // A text with its hash: a statement put back is not hashed again.
  struct TKey {
    std::string_view Sql;
    size_t Hash;
    bool operator==(const TKey& Other) const { return Sql == Other.Sql; }
  };
  struct TKeyHash {
    size_t operator()(const TKey& Key) const { return Key.Hash; }
  };
  static TKey KeyOf(const TKept& Kept) { return {Kept.Sql, Kept.Hash}; }

  size_t FCapacity;
  std::uint64_t FSchemaChanges = 0;
  std::list<TKept> FKept;
  std::unordered_map<TKey, std::list<TKept>::iterator, TKeyHash> FIndex;
};

void TSqliteStatementRelease::operator()(TSqliteStatement* Statement) noexcept {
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
    Kept->Put({std::move(Sql), Hash, Used, std::move(Owned)});
  } catch (...) {
    // Out of memory for the entry: the statement is finalized instead.
  }
}

TSqliteStatementCache::TSqliteStatementCache(sqlite3* Db, size_t Capacity)
    : FDb(Db), FShelf(std::make_shared<TSqliteStatementShelf>(Capacity)) {}

TSqliteStatementCache::~TSqliteStatementCache() = default;

TSqliteStatementPtr TSqliteStatementCache::Prepare(std::string_view Sql, std::string_view* Tail) {
  TSqliteStatementShelf::TKept Kept;
  if (!FShelf->Take(Sql, Kept)) {
    std::string_view Rest;
    Kept.Statement = std::make_unique<TSqliteStatement>(FDb, Sql, &Rest);
    Kept.Sql = String(Sql);
    Kept.Used = Sql.size() - Rest.size();
  }
  if (Tail) *Tail = Sql.substr(Kept.Used);
  TSqliteStatementRelease Release{FShelf, std::move(Kept.Sql), Kept.Hash, Kept.Used, FShelf->SchemaChanges()};
  return TSqliteStatementPtr(Kept.Statement.release(), std::move(Release));
}

void TSqliteStatementCache::Clear() { FShelf->Clear(); }

size_t TSqliteStatementCache::Count() const { return FShelf->Count(); }
