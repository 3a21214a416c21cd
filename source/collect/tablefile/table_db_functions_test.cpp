// The back-end interface of the table-file engine: open state, change and backup marks, the
// catching of database operations, and the cursors with their places in the record cache.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "collect/tablefile/model_record_cache.h"
#include "collect/tablefile/table_db_functions.h"
#include "collect_testing/expect_fatal.h"
#include "standard/formatters.h"
#include "standard/program_version.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/tablefile_schema.h"
#include "system/ticks.h"

namespace {

// Counts its live objects, so that a test sees whether the cache deleted a copy.
struct DbfPlayer : baseModel {
  DbfPlayer() { ++live; }
  DbfPlayer(const DbfPlayer& other) : baseModel(other), team(other.team) {
    std::memcpy(name, other.name, sizeof name);
    ++live;
  }
  DbfPlayer& operator=(const DbfPlayer&) = default;
  ~DbfPlayer() override { --live; }
  void Clone(const Cloner& other) override { *this = dynamic_cast<const DbfPlayer&>(other); }

  LONG team = 0;
  char name[21] = {};
  static inline int live = 0;
};

baseModel* NewDbfPlayer(const void*) { return new DbfPlayer; }

// A key on the team field (field 1), as a generated table declares one.
class DbfTeamKey : public baseKey {
 public:
  DbfTeamKey() : baseKey(1, 1, &team, kfLong, sizeof(LONG)) {}
  explicit DbfTeamKey(LONG value) : DbfTeamKey() {
    team = value;
    FieldsUsed(1);
  }
  DbfTeamKey(const DbfTeamKey& other) : DbfTeamKey() { baseKey::operator=(other); }
  std::unique_ptr<baseKey> Clone() const override { return std::make_unique<DbfTeamKey>(*this); }
  LONG team = 0;
};

std::unique_ptr<ListOfTableBase> DbfSchema() {
  std::vector<std::unique_ptr<TableBase>> tables;
  tables.push_back(testing_support::TableDefinition(
      "Players",
      {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"}, {"Team", "dbINT32,4,0,FALSE,,,,,"}, {"Name", "dbSTRING,20,0,FALSE,,,,,"}},
      {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"}, {"ByTeam", "NONUNIQUE,CASE,Team"}}));
  return testing_support::SchemaOf(std::move(tables));
}

class TableDBFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::EnsureProgramVersion();
    object = CreateDBFunction();
    ASSERT_NE(object, nullptr);
  }
  void TearDown() override { DestroyDBFunction(object); }

  LString Location() const { return "tabledb:" + folder / "db"; }
  void OpenWithPlayers() {
    LString location = Location();
    LString name = "league";
    ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
    ASSERT_TRUE(object->RestructureDatabase(GetProgramVersion(), DbfSchema().get()));
    RecordList records;
    const char* names[] = {"ann", "bob", "cid", "dan"};
    const int teams[] = {1, 2, 1, 2};
    for (int i = 0; i < 4; ++i) {
      Record record("Players", Record::insertion);
      record.Append(RecordField("ObjectId", DWord2Str(static_cast<DWORD>(i + 1))));
      record.Append(RecordField("Team", LargeInt2Str(teams[i])));
      record.Append(RecordField("Name", names[i]));
      records.Append(record);
    }
    ASSERT_TRUE(object->UpdateRecords(records));
    unsigned short size = 0;
    std::unique_ptr<FieldList> stored = object->GetTableFields("Players", size);
    DbfPlayer sample;
    const char* start = reinterpret_cast<const char*>(static_cast<baseModel*>(&sample));
    const void* members[] = {&sample.objID, &sample.team, sample.name};
    fields = std::make_unique<FieldList>(true);
    for (DWORD i = 0; i < 3; ++i) {
      std::unique_ptr<Field> copy = (*stored)[i].Clone();
      copy->ClassOffset(static_cast<WORD>(static_cast<const char*>(members[i]) - start));
      fields->Append(copy.release());
    }
  }
  DbfPlayer& Read(DBCursorHandle cursor) {
    return *static_cast<DbfPlayer*>(object->GetFromDatabase(cursor, *fields, &NewDbfPlayer, nullptr));
  }
  DWORD References(DWORD oid) const {
    const DBFunctionsData* cache = static_cast<TableDBFunctions*>(object)->Cache();
    DBFunctionsData::Node* node = cache->Find("Players", OId(oid));
    return node == nullptr ? 0xFFFFFFFFu : DBFunctionsData::At(node)->References();
  }
  bool Cached(DWORD oid) const {
    return static_cast<TableDBFunctions*>(object)->Cache()->Find("Players", OId(oid)) != nullptr;
  }
  DBCursorHandle CursorOn(DWORD oid) {
    DBCursorHandle cursor = object->OpenCursor("Players", "");
    DbfPlayer wanted;
    wanted.objID = static_cast<LONG>(oid);
    for (object->ToFirst(cursor); object->IsValidCursor(cursor); object->Move(cursor, 1)) {
      if (static_cast<DWORD>(Read(cursor).objID) == oid) return cursor;
    }
    ADD_FAILURE() << "no record " << oid;
    return cursor;
  }

  testing_support::ScratchFolder folder;
  DBFunctions* object = nullptr;
  std::unique_ptr<FieldList> fields;
};

TEST_F(TableDBFunctionsTest, TheEntriesCreateAClosedObjectAndDestroyClearsThePointer) {
  EXPECT_FALSE(object->Open());
  EXPECT_FALSE(object->Changed());
  EXPECT_FALSE(object->NeedBackup());
  EXPECT_TRUE(object->CloseDatabase());
  EXPECT_FALSE(object->Open());
  DBFunctions* none = nullptr;
  DestroyDBFunction(none);
  EXPECT_EQ(none, nullptr);
  DBFunctions* other = CreateDBFunction();
  DestroyDBFunction(other);
  EXPECT_EQ(other, nullptr);
}

TEST_F(TableDBFunctionsTest, AnOpenStartsUnchangedWithABackupDueAndTicksOfTheOpen) {
  kernel_clock::ScopedVirtualClock clock;
  LString location = Location();
  LString name = "league";
  const DWORD before = SystemMillisecs();
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  EXPECT_TRUE(object->Open());
  EXPECT_FALSE(object->Changed());
  EXPECT_TRUE(object->NeedBackup());
  EXPECT_EQ(object->LastChangeTick(), before);
  EXPECT_EQ(object->LastAccessTick(), before);
  EXPECT_TRUE(object->Exists(location, name, ""));
  EXPECT_FALSE(object->Exists(location, "other", ""));

  kernel_clock::AdvanceVirtualClockBy(250);
  object->MarkChanged();
  EXPECT_EQ(object->LastChangeTick(), before + 250);
  EXPECT_EQ(object->LastAccessTick(), before + 250);

  // A second open of the same object closes the first.
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  EXPECT_FALSE(object->Changed());
  EXPECT_TRUE(object->CloseDatabase());
  EXPECT_FALSE(object->Open());
  EXPECT_FALSE(object->Changed());
  EXPECT_FALSE(object->NeedBackup());
}

TEST_F(TableDBFunctionsTest, ChangeAndBackupMarks) {
  LString location = Location();
  LString name = "league";
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  // Setting changed right after the open counts nothing yet.
  object->Changed(true);
  EXPECT_FALSE(object->Changed());
  object->MarkChanged();
  EXPECT_TRUE(object->Changed());
  object->Changed(true);
  EXPECT_TRUE(object->Changed());
  object->Changed(false);
  EXPECT_FALSE(object->Changed());
  object->Changed(true);
  EXPECT_TRUE(object->Changed());

  // Marked backed up right after an open: both flags clear, until the next change.
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  object->NeedBackup(false);
  EXPECT_FALSE(object->NeedBackup());
  EXPECT_FALSE(object->Changed());
  object->MarkChanged();
  EXPECT_TRUE(object->NeedBackup());
  EXPECT_TRUE(object->Changed());
  object->NeedBackup(false);
  EXPECT_FALSE(object->NeedBackup());
  object->NeedBackup(true);
  EXPECT_TRUE(object->NeedBackup());
}

TEST_F(TableDBFunctionsTest, OperationsThatCatchLogTheErrorAndAnswerFalse) {
  OpenWithPlayers();
  DebugLogCapture log;
  Record missing("Players", Record::modification);
  missing.Append(RecordField("ObjectId", "99"));
  Record record;
  EXPECT_FALSE(object->ReadRecord(record, missing));
  EXPECT_TRUE(log.Contains("DBFunctions::ReadRecord: Error - Record 99 of PLAYERS does not exist"));
  EXPECT_TRUE(object->Open());

  Record found("Players", Record::modification);
  found.Append(RecordField("ObjectId", "2"));
  EXPECT_TRUE(object->ReadRecord(record, found));
  EXPECT_EQ(record.Find("Name")->Value(), LString("bob"));

  EXPECT_TRUE(object->CopyTo("tabledb:" + folder / "copy", "league", "", false, false));
  EXPECT_FALSE(object->CopyTo("tabledb:" + folder / "copy", "league", "", false, false));
  EXPECT_TRUE(log.Contains("CloneDatabase: Error - file "));
  EXPECT_TRUE(log.Contains("league.dbx exists and !replace"));
  EXPECT_FATAL(object->Kill(Location(), "league", ""), "!Open()");
  EXPECT_TRUE(object->CloseDatabase());
  EXPECT_FATAL(object->GetDBCodeVersion(*std::make_unique<VersionInfo>()), "Open()");
}

TEST_F(TableDBFunctionsTest, RecordsAndCacheItemsSurviveAReopen) {
  OpenWithPlayers();
  CacheList items;
  CacheData item("MacroWorldData", "Current");
  item.Store("payload", 7);
  items.Append(item);
  EXPECT_TRUE(object->CacheStore(items));
  EXPECT_EQ(object->CacheCount("MacroWorldData", "Current"), 1u);
  EXPECT_TRUE(object->Changed());
  ASSERT_TRUE(object->CloseDatabase());
  LString location = Location();
  LString name = "league";
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  VersionInfo version;
  EXPECT_TRUE(object->GetDBCodeVersion(version));
  EXPECT_EQ(version.Formatted(), GetProgramVersion().Formatted());
  DBCursorHandle cursor = object->OpenCursor("Players", "ByTeam");
  EXPECT_EQ(object->Items(cursor), 4u);
  object->CloseCursor(cursor);
  CacheList back;
  EXPECT_TRUE(object->CacheItems(back, "MacroWorldData", "Current"));
  EXPECT_EQ(back.Count(), 1u);
}

TEST_F(TableDBFunctionsTest, CursorsShareCacheEntriesAndReadOnce) {
  OpenWithPlayers();
  EXPECT_XMSG(object->OpenCursor("Nope", ""), "Table Nope does not exist");
  DBCursorHandle first = CursorOn(2);
  DBCursorHandle second = CursorOn(2);
  EXPECT_EQ(References(2), 2u);
  DbfPlayer& once = Read(first);
  EXPECT_EQ(&once, &Read(first));
  EXPECT_EQ(&once, &Read(second));
  EXPECT_STREQ(once.name, "bob");
  object->CloseCursor(second);
  EXPECT_EQ(References(2), 1u);
  EXPECT_EQ(&once, &Read(first));

  // Every move gives the place up; the next read is the record the cursor stands on now.
  object->Move(first, 0);
  EXPECT_EQ(References(2), 0u);
  EXPECT_EQ(Read(first).objID, 2);
  object->Move(first, 1);
  EXPECT_EQ(Read(first).objID, 3);
  object->Move(first, -2);
  EXPECT_EQ(Read(first).objID, 1);
  object->ToLast(first);
  EXPECT_EQ(Read(first).objID, 4);
  object->InValid(first);
  EXPECT_FALSE(object->IsValidCursor(first));
  EXPECT_THROW(Read(first), Xfatal);
  object->ToFirst(first);
  DbfTeamKey two(2);
  object->ChangeIndex(first, "ByTeam");
  EXPECT_TRUE(object->Find(first, *fields, two, GE));
  EXPECT_EQ(Read(first).team, 2);
  object->Restrict(first, *fields, DbfTeamKey(1), false);
  EXPECT_EQ(object->Items(first), 2u);
  EXPECT_EQ(Read(first).objID, 1);
  OIdArray ids = object->GetOIds(first);
  ASSERT_EQ(ids.Count(), 2u);
  EXPECT_EQ(ids[0].Number(), 1u);
  EXPECT_EQ(ids[1].Number(), 3u);
  EXPECT_EQ(Read(first).objID, 1);
  EXPECT_FATAL(object->Restrict(first, *fields, DbfTeamKey(), true),
               "A implicit unrestricted key was passed to restrict - first field was NULL");
  object->Restrict(first, *fields, DbfTeamKey(), false);
  EXPECT_EQ(object->Items(first), 4u);
  object->CloseCursor(first);
}

TEST_F(TableDBFunctionsTest, AChangeThroughOneCursorIsReadAfreshThroughAnother) {
  OpenWithPlayers();
  DBCursorHandle writer = CursorOn(3);
  DBCursorHandle reader = CursorOn(3);
  object->Lock(writer, *fields, &NewDbfPlayer, nullptr, true);
  EXPECT_TRUE(object->IsRecordLocked(reader));
  EXPECT_THROW(object->Lock(reader, *fields, &NewDbfPlayer, nullptr, true), Xfatal);
  DebugLogCapture log;
  EXPECT_STREQ(Read(reader).name, "cid");
  EXPECT_TRUE(log.Contains("DBFunctions::GetFromDatabase: Warning - accessing a locked cursor PLAYERS on oid 3"));

  DbfPlayer change = Read(writer);
  change.team = 7;
  object->Put(writer, *fields, change, false);
  EXPECT_TRUE(object->Changed());
  EXPECT_EQ(Read(reader).team, 7);
  EXPECT_FALSE(object->IsRecordLocked(reader));

  // A put of a change needs the lock.
  EXPECT_FATAL(object->Put(reader, *fields, change, false), "IsRecordLocked(cursor)");

  // Unlocking through any cursor that holds the entry clears the lock.
  object->Lock(writer, *fields, &NewDbfPlayer, nullptr, true);
  object->Lock(reader, *fields, &NewDbfPlayer, nullptr, false);
  EXPECT_FALSE(object->IsRecordLocked(writer));

  // An insertion takes a new identifier and leaves the cursor on the new record.
  DbfPlayer fresh;
  fresh.team = 9;
  std::strcpy(fresh.name, "eve");
  object->Put(writer, *fields, fresh, true);
  EXPECT_EQ(fresh.objID, 5);
  EXPECT_STREQ(Read(writer).name, "eve");
  object->CloseCursor(writer);
  object->CloseCursor(reader);
}

TEST_F(TableDBFunctionsTest, ARecordACursorHandedOutOutlivesAWriteBackAndARemovalThroughAnother) {
  OpenWithPlayers();
  DBCursorHandle reader = CursorOn(3);
  DBCursorHandle writer = CursorOn(3);
  const DbfPlayer& held = Read(reader);
  object->Lock(writer, *fields, &NewDbfPlayer, nullptr, true);
  DbfPlayer change = Read(writer);
  change.team = 7;
  const int live = DbfPlayer::live;
  object->Put(writer, *fields, change, false);
  // The reader's record is neither deleted nor handed out stale: the next read refreshes it.
  EXPECT_EQ(DbfPlayer::live, live);
  EXPECT_EQ(held.team, 1);
  EXPECT_EQ(&Read(reader), &held);
  EXPECT_EQ(held.team, 7);
  EXPECT_EQ(DbfPlayer::live, live);

  // A removal zaps the entry; its copy goes when the last cursor moves off.
  object->Remove(writer);
  EXPECT_EQ(DbfPlayer::live, live);
  EXPECT_STREQ(held.name, "cid");
  EXPECT_XMSG(Read(reader), "DBFunctions::GetFromDatabase: Error: record has been zapped, tableName=PLAYERS on oid 3");
  object->ToFirst(reader);
  EXPECT_FALSE(Cached(3));
  EXPECT_EQ(DbfPlayer::live, live - 1);
  object->CloseCursor(writer);
  object->CloseCursor(reader);
}

TEST_F(TableDBFunctionsTest, ARemovedRecordIsZappedUntilTheCursorMoves) {
  OpenWithPlayers();
  DBCursorHandle cursor = CursorOn(2);
  DBCursorHandle copy = object->CopyCursor(cursor);
  EXPECT_EQ(object->CompareCursors(cursor, copy), 0);
  EXPECT_EQ(References(2), 1u);
  object->Remove(cursor);
  EXPECT_TRUE(object->Changed());
  EXPECT_XMSG(Read(cursor), "DBFunctions::GetFromDatabase: Error: record has been zapped, tableName=PLAYERS on oid 2");
  object->ToFirst(cursor);
  EXPECT_FALSE(Cached(2));
  EXPECT_EQ(object->Items(cursor), 3u);

  unsigned count = 5;
  RecordList none;
  EXPECT_TRUE(object->GetRecords(cursor, *fields, count, none));
  EXPECT_EQ(none.Count(), 0u);
  object->CloseCursor(copy);
  object->CloseCursor(cursor);
}

TEST_F(TableDBFunctionsTest, ClosingWithCursorsStillHoldingRecordsLosesNothingAndDoesNotCrash) {
  OpenWithPlayers();
  DBCursorHandle cursor = CursorOn(1);
  EXPECT_EQ(References(1), 1u);
  EXPECT_TRUE(object->CloseDatabase());
  LString location = Location();
  LString name = "league";
  ASSERT_TRUE(object->InitDatabase(location, name, "", ""));
  // The cursor's table is gone with the old file; it stands on nothing.
  EXPECT_FALSE(object->IsValidCursor(cursor));
  CursorOn(1);
  EXPECT_EQ(References(1), 1u);
  // Destroying the object with open cursors (TearDown) gives their places up first.
}

}  // namespace
