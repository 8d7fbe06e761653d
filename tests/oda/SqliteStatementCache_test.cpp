/*
 * Checks the cache that keeps prepared SQLite statements for reuse by their text. Prepare hands
 * out an owning pointer, and dropping that pointer gives the statement back, so the tests steer
 * the cache through scopes, temporaries and reset(). Count tells how many statements lie idle in
 * it, without those in use.
 */
#include "SqliteStatementCache.h"

#include <gtest/gtest.h>

#include "OdaTestDatabase.h"

namespace {

class SqliteStatementCacheTest : public testing::Test {
protected:
  SqliteStatementCacheTest() : Db(OdaRoutineStorageFile()) {
    Db.Exec("CREATE TABLE KMR.T (ID INTEGER, NAME TEXT); INSERT INTO KMR.T VALUES (1, 'a'), (2, 'b'), (3, 'c')");
  }

  // The first column of every row.
  static std::vector<Variant> Column0(TSqliteStatement& Statement) {
    // Steps from wherever the statement stands, so a statement that was not reset would show up as
    // missing rows.
    std::vector<Variant> Values;
    while (Statement.Step()) Values.push_back(Statement.Column(0, {}));
    return Values;
  }

  TOdaTestDatabase Db;
  // Declared after Db, so it is destroyed first and its statements are finalized while the
  // connection is still open. The 2 is the number of idle statements it may keep.
  TSqliteStatementCache Cache{Db.Handle(), 2};
};

TEST_F(SqliteStatementCacheTest, ATextPreparedAgainGetsTheKeptStatementResetAndUnbound) {
  // The query shows whether a binding survived: with 3 bound it gives row 3, and with ?1 unbound,
  // thus NULL, IFNULL falls back to 2 and it gives rows 2 and 3.
  const char* Sql = "SELECT ID FROM KMR.T WHERE ID >= IFNULL(?1, 2) ORDER BY ID";
  TSqliteStatement* First;
  {
    TSqliteStatementPtr Statement = Cache.Prepare(Sql);
    // Kept as a bare address for the comparison below; the statement itself goes back to the cache
    // at the end of this block.
    First = Statement.get();
    Statement->Bind(1, 3);
    ASSERT_TRUE(Statement->Step());  // left in the middle of its rows
  }
  EXPECT_EQ(Cache.Count(), 1u);
  TSqliteStatementPtr Again = Cache.Prepare(Sql);
  EXPECT_EQ(Again.get(), First);
  EXPECT_EQ(Cache.Count(), 0u);
  EXPECT_EQ(Column0(*Again), (std::vector<Variant>{2, 3}));

  // One in use is not handed out twice; the second one goes when the first
  // is back already.
  TSqliteStatementPtr Second = Cache.Prepare(Sql);
  EXPECT_NE(Second.get(), Again.get());
  EXPECT_EQ(Column0(*Second), (std::vector<Variant>{2, 3}));
  Again.reset();
  Second.reset();
  EXPECT_EQ(Cache.Count(), 1u);
}

TEST_F(SqliteStatementCacheTest, TheTailOfAKeptStatementIsToldAgain) {
  std::string_view Body = "SELECT 1; SELECT 2";
  std::string_view Tail;
  Cache.Prepare(Body, &Tail);
  EXPECT_EQ(Tail, " SELECT 2");
  // Cleared so that the next check can't pass on the value left by the first call.
  Tail = {};
  TSqliteStatementPtr Kept = Cache.Prepare(Body, &Tail);
  EXPECT_EQ(Tail, " SELECT 2");
  EXPECT_EQ(Column0(*Kept), (std::vector<Variant>{1}));
}

TEST_F(SqliteStatementCacheTest, TheLeastRecentlyUsedGoesWhenTheCacheIsFull) {
  // The returned pointer is a temporary, so each statement is back in the cache before the next is
  // prepared. The third one pushes out "SELECT 1".
  for (const char* Sql : {"SELECT 1", "SELECT 2", "SELECT 3"}) Cache.Prepare(Sql);
  EXPECT_EQ(Cache.Count(), 2u);
  TSqliteStatementPtr Oldest = Cache.Prepare("SELECT 1");  // prepared anew
  EXPECT_EQ(Cache.Count(), 2u);
  TSqliteStatementPtr Newer = Cache.Prepare("SELECT 2");  // taken from the cache
  EXPECT_EQ(Cache.Count(), 1u);
}

TEST_F(SqliteStatementCacheTest, ASchemaChangeEmptiesTheCacheAndAKeptStatementFollowsAnotherDatabase) {
  const char* Sql = "SELECT * FROM KMR.T ORDER BY ID";
  EXPECT_EQ(Cache.Prepare(Sql)->ColumnCount(), 2);
  // Held across the ALTER TABLE, so that a statement handed out before the schema change and
  // returned after it is covered too: it must not be kept.
  TSqliteStatementPtr InUse = Cache.Prepare("SELECT ID FROM KMR.T");
  // ALTER TABLE gives no rows, so Step returns false the first time and the loop prepares the
  // statement once.
  while (Cache.Prepare("ALTER TABLE KMR.T ADD COLUMN EXTRA TEXT")->Step()) {
  }
  InUse.reset();
  EXPECT_EQ(Cache.Count(), 0u);
  EXPECT_EQ(Cache.Prepare(Sql)->ColumnCount(), 3);

  // Another file attached under the same name behind the cache's back: a
  // kept statement reads that file.
  TOdaTempFile Other = OdaRoutineStorageFile();
  // Runs on the connection directly, so the cache doesn't learn of the change and its one
  // statement stays. COMMIT has to precede DETACH, which SQLite refuses inside a transaction.
  Db.Exec("ATTACH DATABASE '" + Other.Path() + "' AS OTHER; CREATE TABLE OTHER.T (ID INTEGER); "
          "INSERT INTO OTHER.T VALUES (7); COMMIT; DETACH DATABASE OTHER; DETACH DATABASE KMR; "
          "ATTACH DATABASE '" + Other.Path() + "' AS KMR");
  EXPECT_EQ(Cache.Count(), 1u);
  EXPECT_EQ(Column0(*Cache.Prepare(Sql)), (std::vector<Variant>{7}));
}

TEST_F(SqliteStatementCacheTest, AStatementOutlivingItsCacheIsFinalizedWhenDropped) {
  TSqliteStatementPtr Statement;
  {
    TSqliteStatementCache Short(Db.Handle());
    Statement = Short.Prepare("SELECT ID FROM KMR.T ORDER BY ID");
  }
  EXPECT_EQ(Column0(*Statement), (std::vector<Variant>{1, 2, 3}));
  Statement.reset();  // the sanitizers tell a double finalize or a leak
}

}  // namespace
