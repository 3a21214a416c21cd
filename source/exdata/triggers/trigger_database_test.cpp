// Scripts over a real database: the database core on its test back-end, a declared table with a
// named cursor, and the request generator that reaches them through the database.
#include <gtest/gtest.h>

#include <string>

#include "collect/database/base_db.h"
#include "collect/database/data_system.h"
#include "collect/database/database_cursor.h"
#include "collect/database/table_creator.h"
#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/kscursor.h"
#include "db_testing/test_databases.h"
#include "exdata/triggers/trigger_report.h"
#include "exdata/triggers/triggers.h"
#include "pubdata/reports/trigger_blocks.h"
#include "report/report_cursor.h"
#include "support/lstring_text.h"

namespace {

using testing_support::Str;

class PeriodDataSystem : public DataSystem {
 public:
  using DataSystem::operator=;
};
PeriodDataSystem* periodDatabase = nullptr;

struct PeriodRecord : baseModel {
  LONG Firm_OID = 0;
  short Period = 0;
  void Clone(const Cloner& other) override { *this = dynamic_cast<const PeriodRecord&>(other); }
};

// The restriction key of the period cursor: the firm.
struct PeriodFirmKey : baseKey {
  explicit PeriodFirmKey(WORD firmField) : baseKey(1, firmField, &firm, kfOId, SizeOf<OId>()) {}
  PeriodFirmKey(const PeriodFirmKey& other) : PeriodFirmKey(other.FieldNum(0)) { *this = other; }
  PeriodFirmKey& operator=(const PeriodFirmKey& other) {
    baseKey::operator=(other);
    return *this;
  }
  std::unique_ptr<baseKey> Clone() const override { return std::make_unique<PeriodFirmKey>(*this); }
  OId firm;
};

unsigned periodTableIndex = 0;
unsigned periodCursorIndex = 0;

baseDB& PeriodTable();
std::unique_ptr<baseCursor> PeriodCursor();

void DeclarePeriodTable() {
  if (periodTableIndex == 0) periodTableIndex = Database::NewTableIndex();
  Database& db = *periodDatabase;
  unsigned short& slot = db.GetTableIndex(periodTableIndex);
  if (slot != 0) return;
  unsigned short number = 0;
  PeriodRecord prototype;
  {
    TableCreator creator(db, "FIRMPER", "FirmPeriod", sizeof(PeriodRecord), &prototype, number);
    creator.BindField("ObjectId", typeid(LONG), 4, &prototype.objID);
    creator.BindField("Firm_OID", typeid(LONG), 4, &prototype.Firm_OID);
    creator.BindField("Period", typeid(short), 2, &prototype.Period);
  }
  cursorDefiner cursors(db, "FirmPeriod", DeclarePeriodTable);
  cursors.Add(
      "ObjectCursor", []() -> baseCursor* { return PeriodCursor().release(); },
      []() -> baseKey* { return new PeriodFirmKey(PeriodTable().Fields()[1].Number()); });
  slot = number;
}

baseDB& PeriodTable() {
  DeclarePeriodTable();
  return *periodDatabase->FindDB_FromTableNum(periodDatabase->GetTableIndex(periodTableIndex));
}

baseModel* NewPeriodRecord(const unsigned int&) { return new PeriodRecord(); }

class PeriodTypeBuffer : public baseTypeBuffer {
 public:
  std::unique_ptr<baseTypeBuffer> Clone() const override { return std::make_unique<PeriodTypeBuffer>(); }
  std::unique_ptr<baseModel> NewBuffer() const override { return std::make_unique<PeriodRecord>(); }
  LString GetStringFromFieldName(const baseModel& record, const LString& name, const VariantList&) const override {
    return GetStringFromFieldName(record, name);
  }
  LString GetStringFromFieldName(const baseModel& record, const LString& name) const override {
    return PeriodTable().GetFieldStringFromName(name, &record);
  }
  std::unique_ptr<baseCursor> GetCursorFromFieldName(const baseModel&, const LString&) const override {
    return nullptr;
  }
  void Assign(baseModel& record, const baseModel& source) const override { record.Clone(source); }
  OId GetOId(const baseModel& record) const override { return OId(record.objID); }
  iCursorOwner* GetTable() const override { return &PeriodTable(); }
  DeclareFunctionType DeclareFunction() const override { return DeclarePeriodTable; }
  std::unique_ptr<VirtualCursor> CreateVirtualCursor(const baseKey& key, WORD) const override {
    if (periodCursorIndex == 0) periodCursorIndex = Database::NewCursorIndex();
    return PeriodTable().CreateCursor(DeclarePeriodTable, NewPeriodRecord,
                                      periodDatabase->GetCursorIndex(periodCursorIndex), key);
  }
};

std::unique_ptr<baseCursor> PeriodCursor() {
  auto cursor = std::make_unique<baseCursor>(std::make_unique<PeriodTypeBuffer>());
  cursor->CreateCursorSetup(PeriodFirmKey(PeriodTable().Fields()[1].Number()), 0);
  return cursor;
}

class ScriptsOverADatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    db_testing::ProgramVersionScope::Set(5, 63);
    baseTypeBuffer::Add("FirmPeriod",
                        [] { return std::unique_ptr<baseTypeBuffer>(std::make_unique<PeriodTypeBuffer>()); });
    database = db_testing::ParametersIn(folder, "game");
    DatabaseDefinition definition;
    const std::string text = std::string(db_testing::kFirmDefinition) +
                             "[FIRMPER record 3]\nObjectId=[P3]\nFirm_OID=[F1]\nPeriod=2\n[FIRMPER record 4]\nObjectId=[P4]\nFirm_OID=[F1]\nPeriod=3\n";
    ASSERT_TRUE(definition.Read(*db_testing::ProfileOf(text)));
    ASSERT_TRUE(database.Params().Definition(definition));
    ASSERT_TRUE(database.CreateNew(VersionInfo()));
    ASSERT_TRUE(database.MergeRecords(definition));
    periodDatabase = &database;
  }
  void TearDown() override {
    database.Close();
    periodDatabase = nullptr;
    baseTypeBuffer::Remove("FirmPeriod");
  }
  testing_support::ScratchFolder folder;
  PeriodDataSystem database;
};

TEST_F(ScriptsOverADatabase, RestrictedNamedCursorWalk) {
  internalReportCursorGenerator generator(Context(), &database);
  TriggerReport body;
  LString out;
  body.Parse(out, &generator,
             "CURSOR periods = FirmPeriod::ObjectCursor(1)\nFIRST periods\nWHILE (VALID(periods))\n"
             "WRITELN periods.Period\nNEXT periods\nEND\nTABLE periods\nWRITELN periods.Period * 10\nEND\n");
  EXPECT_EQ(Str(out), "1\n2\n3\n10.0\\t20.0\\t30.0\n");

  TriggerReport unknown;
  EXPECT_THROW(unknown.Parse(out, &generator, "CURSOR p = Nothing::ObjectCursor(1)"), Xmsg);
}

TEST_F(ScriptsOverADatabase, StoredScriptsComeFromCacheItems) {
  if (db_testing::OnTableFileEngine()) GTEST_SKIP() << "the table-file engine keeps only the world data cache item";
  CacheData item("Trigger", "Stored");
  const std::string script = "RESOURCES\nT:\nX=1\nEND\nEND\nPLAY T\n";
  item.Store(script.data(), static_cast<unsigned int>(script.size()));
  ASSERT_TRUE(database.CacheStore(item));
  internalReportCursorGenerator generator(Context(), &database);
  Triggers triggers;
  TriggerBlockList blocks;
  triggers.Load("Stored", &generator, blocks, false, true);
  TriggerBlockList::Cursor block(blocks);
  ASSERT_TRUE(block.Valid());
  EXPECT_EQ(Str(static_cast<const LString&>(*block)), "T");
}

}  // namespace
