// The record cache on its own: entries keyed by table name (any case) and identifier, their
// references and locks, and what the table file's change reports do to them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "collect/dbbase/record_model.h"
#include "collect/tablefile/model_record_cache.h"
#include "collect/tablefile/table_db_functions.h"
#include "collect_testing/expect_fatal.h"
#include "support/debug_log_capture.h"

namespace {

struct CacheTestModel : baseModel {};

std::unique_ptr<baseModel> CacheTestRecord(DWORD oid) {
  auto record = std::make_unique<CacheTestModel>();
  record->objID = static_cast<LONG>(oid);
  return record;
}

// Cursor identities for locks (never dereferenced).
const DBFunctionCursor* CacheTestCursor(int n) {
  static const char identities[2] = {};
  return reinterpret_cast<const DBFunctionCursor*>(&identities[n]);
}

TEST(ModelRecordCacheTest, EntriesAreFoundIgnoringTheCaseOfTheTableName) {
  DBFunctionsData cache;
  auto entry = std::make_unique<ModelRecordCache>("Players", OId(7));
  entry->SetRecord(CacheTestRecord(7));
  DBFunctionsData::Node* node = cache.Insert(std::move(entry));
  EXPECT_EQ(cache.Find("PLAYERS", OId(7)), node);
  EXPECT_EQ(cache.Find("players", OId(8)), nullptr);
  EXPECT_EQ(cache.Find("Teams", OId(7)), nullptr);
  EXPECT_EQ(DBFunctionsData::At(nullptr), nullptr);
  EXPECT_FATAL(DBFunctionsData::At(node)->SetRecord(CacheTestRecord(8)), "::Compare(m->GetOID(), oid) == 0");
}

TEST(ModelRecordCacheTest, ReferencesAndLocks) {
  ModelRecordCache entry("Players", OId(1));
  EXPECT_EQ(++entry, 1u);
  EXPECT_EQ(++entry, 2u);
  EXPECT_EQ(--entry, 1u);
  EXPECT_EQ(--entry, 0u);
  {
    DebugLogCapture log;
    EXPECT_EQ(--entry, 0u);
    EXPECT_TRUE(log.Contains("ModelRecordCache::operator--: Error - underflow referencing"));
  }
  entry.Lock(CacheTestCursor(0));
  entry.Lock(CacheTestCursor(0));
  EXPECT_TRUE(entry.LockedOn(CacheTestCursor(0)));
  EXPECT_THROW(entry.Lock(CacheTestCursor(1)), Xfatal);
  EXPECT_TRUE(entry.LockedOn(CacheTestCursor(0)));
  entry.Lock(nullptr);
  EXPECT_FALSE(entry.IsLocked());
}

TEST(ModelRecordCacheTest, ChangeReportsDropTheCopyAndDeletionsZap) {
  DBFunctionsData cache;
  auto made = std::make_unique<ModelRecordCache>("Players", OId(3));
  made->SetRecord(CacheTestRecord(3));
  ModelRecordCache& entry = *DBFunctionsData::At(cache.Insert(std::move(made)));
  ++entry;
  entry.Lock(CacheTestCursor(0));

  DBFunctionsData::RecordChanged(&cache, "Players", OId(4), true);  // not cached: nothing
  DBFunctionsData::RecordChanged(&cache, "players", OId(3), false);
  EXPECT_EQ(entry.Record(), nullptr);
  EXPECT_EQ(entry.References(), 1u);
  EXPECT_TRUE(entry.LockedOn(CacheTestCursor(0)));
  EXPECT_FALSE(entry.Zapped());
  entry.SetRecord(CacheTestRecord(3));

  DBFunctionsData::RecordChanged(&cache, "Players", OId(3), true);
  EXPECT_TRUE(entry.Zapped());
  EXPECT_EQ(entry.Record(), nullptr);
  EXPECT_FATAL(DBFunctionsData::RecordChanged(&cache, "Players", OId(3), true), "!obj->At(p)->Zapped()");
  EXPECT_FATAL(DBFunctionsData::RecordChanged(nullptr, "Players", OId(3), true), "_obj != NULL");

  // The cache goes with entries still held: each is reported, then deleted.
  DebugLogCapture log;
  cache.Clear();
  EXPECT_TRUE(log.Contains("~ModelRecordCache: Warning - Cached record Players/3 locked"));
  EXPECT_TRUE(log.Contains("~ModelRecordCache: Warning - Cached record Players/3 refed 1"));
}

TEST(ModelRecordCacheTest, ManyEntriesOfTablesSharingIdentifiersStayFoundAcrossRemovals) {
  // Three tables with the same identifiers crowd the same slots; removing every third entry in
  // a scrambled order must leave every other entry findable (and the removed ones gone).
  DBFunctionsData cache;
  const char* const tables[] = {"Players", "Teams", "Games"};
  constexpr DWORD kCacheTestIds = 700;
  std::vector<DBFunctionsData::Node*> nodes;
  for (DWORD id = 1; id <= kCacheTestIds; ++id)
    for (const char* table : tables) nodes.push_back(cache.Insert(std::make_unique<ModelRecordCache>(table, OId(id))));
  std::vector<bool> removed(nodes.size(), false);
  for (size_t step = 0; step < nodes.size() / 3; ++step) {
    const size_t at = (step * 7919) % nodes.size();
    if (removed[at]) continue;
    cache.Remove(nodes[at]);
    removed[at] = true;
  }
  for (size_t n = 0; n < nodes.size(); ++n) {
    const OId id(static_cast<DWORD>(n / 3 + 1));
    EXPECT_EQ(cache.Find(tables[n % 3], id), removed[n] ? nullptr : nodes[n]) << n;
  }
}

}  // namespace
