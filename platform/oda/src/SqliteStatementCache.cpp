#include "SqliteStatementCache.h"

#include <list>
#include <unordered_map>
#include <vector>

// The statements kept, most recently returned first, and their index by
// the text they were prepared from: one statement per text. A statement
// taken off leaves its list and index nodes behind for the next one put
// back, so that a call that takes and returns its statements allocates
// nothing.
class TSqliteStatementShelf {
public:
  explicit TSqliteStatementShelf(size_t Capacity) : FCapacity(Capacity) {}

  struct TKept {
    String Sql;
    size_t Hash = 0;  // of Sql, worked out once when it was first prepared
    size_t Used = 0;
    std::unique_ptr<TSqliteStatement> Statement;
  };

  // The statement kept for Sql, off the shelf with its text; false when
  // there is none.
  bool Take(std::string_view Sql, size_t Hash, TKept& Kept) {
    auto Found = FIndex.find(TKey{Sql, Hash});
    if (Found == FIndex.end()) return false;
    auto Entry = Found->second;
    FSpareIndex.emplace_back();  // the one step that can fail, before any change
    FSpareIndex.back() = FIndex.extract(Found);
    Kept = std::move(*Entry);
    FSpare.splice(FSpare.begin(), FKept, Entry);
    return true;
  }

  void Put(TKept Kept) {
    if (FSpare.empty()) FKept.push_front(std::move(Kept));
    else {
      FKept.splice(FKept.begin(), FSpare, FSpare.begin());
      FKept.front() = std::move(Kept);
    }
    if (!Index(KeyOf(FKept.front()), FKept.begin())) {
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
    FSpareIndex.clear();
    FSpare.clear();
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
  // A text with its hash: the long texts of routine bodies are hashed once.
  struct TKey {
    std::string_view Sql;
    size_t Hash;
    bool operator==(const TKey& Other) const { return Sql == Other.Sql; }
  };
  struct TKeyHash {
    size_t operator()(const TKey& Key) const { return Key.Hash; }
  };
  static TKey KeyOf(const TKept& Kept) { return {Kept.Sql, Kept.Hash}; }
  using TIndex = std::unordered_map<TKey, std::list<TKept>::iterator, TKeyHash>;

  // False when Key is in the index already.
  bool Index(const TKey& Key, std::list<TKept>::iterator Entry) {
    if (FSpareIndex.empty()) return FIndex.emplace(Key, Entry).second;
    TIndex::node_type Node = std::move(FSpareIndex.back());
    FSpareIndex.pop_back();
    Node.key() = Key;
    Node.mapped() = Entry;
    TIndex::insert_return_type Result = FIndex.insert(std::move(Node));
    if (!Result.inserted) FSpareIndex.push_back(std::move(Result.node));  // into the place just freed
    return Result.inserted;
  }

  size_t FCapacity;
  std::uint64_t FSchemaChanges = 0;
  std::list<TKept> FKept;
  TIndex FIndex;
  // Nodes of statements taken off, empty.
  std::list<TKept> FSpare;
  std::vector<TIndex::node_type> FSpareIndex;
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
  size_t Hash = std::hash<std::string_view>{}(Sql);
  if (!FShelf->Take(Sql, Hash, Kept)) {
    std::string_view Rest;
    Kept.Statement = std::make_unique<TSqliteStatement>(FDb, Sql, &Rest);
    Kept.Sql = String(Sql);
    Kept.Used = Sql.size() - Rest.size();
  }
  if (Tail) *Tail = Sql.substr(Kept.Used);
  TSqliteStatementRelease Release{FShelf, std::move(Kept.Sql), Hash, Kept.Used, FShelf->SchemaChanges()};
  return TSqliteStatementPtr(Kept.Statement.release(), std::move(Release));
}

void TSqliteStatementCache::Clear() { FShelf->Clear(); }

size_t TSqliteStatementCache::Count() const { return FShelf->Count(); }
