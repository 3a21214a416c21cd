// The table-file back-end driven through its `DBFunctions` interface, as the database core
// drives it, against SQLite doing the same work in the same run, once with its journal off and
// once with write-ahead logging (synchronous NORMAL). One table of 20000 rows: a primary key, a
// unique composite key (firm, period) and a non-unique case-blind text key (name).
//
//   work                        table file                        SQLite
//   bulk insert                 Put of new model records          INSERT in one transaction, and
//                                                                 each row committed on its own
//   lookup by identifier        Find on the primary index + read  SELECT ... WHERE oid=?
//   lookup by unique key        Find on (firm, period) + read     SELECT ... WHERE firm=? AND period=?
//   walk by each index          ToFirst, Move(1) + read each      SELECT ... ORDER BY the index
//   walk of one firm            Restrict to firm + walk           SELECT ... WHERE firm=? ORDER BY period
//   update, key kept / changed  Lock, change, Put                 UPDATE ... WHERE oid=?
//   delete of every tenth row   Find + Remove                     DELETE ... WHERE oid=?
//   cold open                   open from the index file, and     open + first query
//                               after a kill (a scan of the file)
//
// The operating system's cache stays warm, so the figures measure the stores, not the disk.
// Durability on each side: the table file hands every change to the operating system at once
// (a record survives the process being killed as soon as its write returns) and commits to the
// disk only at a close or a flush; SQLite with its journal off and synchronous OFF hands its
// pages over at each commit and never syncs; with write-ahead logging and synchronous NORMAL it
// appends each commit to the log and syncs the log at checkpoints.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "collect/dbbase/field.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/record_model.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/table_base.h"
#include "collect/tablefile/table_db_functions.h"
#include "platform/os.h"
#include "standard/program_version.h"
#include "support/tablefile_schema.h"

namespace {

constexpr int kRows = 20000;
constexpr int kPeriods = 10;

struct BenchFirmRow : baseModel {
  LONG firm = 0;
  LONG period = 0;
  char name[41] = {};
  double sales = 0;
  char notes[101] = {};
};

baseModel* NewBenchFirmRow(const void*) { return new BenchFirmRow; }

std::string BenchFolder() {
  static int serial = 0;
  const auto folder = std::filesystem::temp_directory_path() /
                      ("ks_table_db_bench_" + std::to_string(platform::CurrentProcessId())) / std::to_string(serial++);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

std::string NameOf(int i) { return (i % 3 == 0 ? "Firm " : "firm ") + std::to_string((i * 7919) % kRows); }

class BenchKey : public baseKey {
 public:
  BenchKey() : baseKey(2, 1, &a, kfLong, sizeof(LONG), 2, &b, kfLong, sizeof(LONG)) {}
  BenchKey(const BenchKey& other) : BenchKey() { baseKey::operator=(other); }
  std::unique_ptr<baseKey> Clone() const override { return std::make_unique<BenchKey>(*this); }
  LONG a = 0;
  LONG b = 0;
};

class BenchOIdKey : public baseKey {
 public:
  BenchOIdKey() : baseKey(1, 0, &id, kfOId, sizeof(OId)) {}
  BenchOIdKey(const BenchOIdKey& other) : BenchOIdKey() { baseKey::operator=(other); }
  std::unique_ptr<baseKey> Clone() const override { return std::make_unique<BenchOIdKey>(*this); }
  OId id;
};

class TableDBStore {
 public:
  TableDBStore() : folder(BenchFolder()) {
    testing_support::EnsureProgramVersion();
    Open();
    std::vector<std::unique_ptr<TableBase>> tables;
    tables.push_back(testing_support::TableDefinition(
        "Firm",
        {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"}, {"Firm", "dbINT32,4,0,FALSE,,,,,"},
         {"Period", "dbINT32,4,0,FALSE,,,,,"}, {"Name", "dbSTRING,40,0,FALSE,,,,,"},
         {"Sales", "dbFLOAT,8,2,FALSE,,,,,"}, {"Notes", "dbSTRING,100,0,FALSE,,,,,"}},
        {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"}, {"ByFirmPeriod", "UNIQUE,CASE,Firm,Period"},
         {"ByName", "NONUNIQUE,NOCASE,Name"}}));
    functions->RestructureDatabase(GetProgramVersion(), testing_support::SchemaOf(std::move(tables)).get());
    Bind();
  }
  ~TableDBStore() {
    DestroyDBFunction(functions);
    std::filesystem::remove_all(folder);
  }
  void Open() {
    functions = CreateDBFunction();
    LString location = ("tabledb:" + folder).c_str();
    LString name = "bench";
    functions->InitDatabase(location, name, "", "");
  }
  void Reopen() {
    DestroyDBFunction(functions);
    Open();
    Bind();
  }
  void Bind() {
    unsigned short size = 0;
    std::unique_ptr<FieldList> stored = functions->GetTableFields("Firm", size);
    BenchFirmRow sample;
    const char* start = reinterpret_cast<const char*>(static_cast<baseModel*>(&sample));
    const void* members[] = {&sample.objID, &sample.firm, &sample.period, sample.name, &sample.sales, sample.notes};
    fields = std::make_unique<FieldList>(true);
    for (DWORD i = 0; i < 6; ++i) {
      std::unique_ptr<Field> copy = (*stored)[i].Clone();
      copy->ClassOffset(static_cast<WORD>(static_cast<const char*>(members[i]) - start));
      fields->Append(copy.release());
    }
  }
  void Fill() {
    DBCursorHandle cursor = functions->OpenCursor("Firm", "");
    for (int i = 0; i < kRows; ++i) {
      BenchFirmRow row;
      row.firm = i / kPeriods;
      row.period = i % kPeriods;
      std::strcpy(row.name, NameOf(i).c_str());
      row.sales = i * 1.5;
      std::memset(row.notes, 'n', 90);
      functions->Put(cursor, *fields, row, true);
    }
    functions->CloseCursor(cursor);
  }
  const BenchFirmRow& Read(DBCursorHandle cursor) {
    return *static_cast<const BenchFirmRow*>(functions->GetFromDatabase(cursor, *fields, &NewBenchFirmRow, nullptr));
  }

  std::string folder;
  DBFunctions* functions = nullptr;
  std::unique_ptr<FieldList> fields;
};

class SqliteStore {
 public:
  explicit SqliteStore(bool wal) : folder(BenchFolder()) {
    Open(wal);
    Exec("CREATE TABLE firm(oid INTEGER PRIMARY KEY, firm INTEGER, period INTEGER, name TEXT, sales REAL, notes TEXT)");
    Exec("CREATE UNIQUE INDEX by_firm_period ON firm(firm, period)");
    Exec("CREATE INDEX by_name ON firm(name COLLATE NOCASE, oid)");
  }
  ~SqliteStore() {
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
  }
  void Open(bool wal) {
    sqlite3_open((folder + "bench.db").c_str(), &db);
    Exec(wal ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL" : "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
  }
  void Exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return statement;
  }
  // In one transaction, or (`eachRow`) each row committed on its own, as the table file writes
  // each row to the file at once.
  void Fill(bool eachRow = false) {
    if (!eachRow) Exec("BEGIN");
    sqlite3_stmt* insert = Prepare("INSERT INTO firm(firm, period, name, sales, notes) VALUES (?, ?, ?, ?, ?)");
    const std::string notes(90, 'n');
    for (int i = 0; i < kRows; ++i) {
      const std::string name = NameOf(i);
      sqlite3_bind_int(insert, 1, i / kPeriods);
      sqlite3_bind_int(insert, 2, i % kPeriods);
      sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 4, i * 1.5);
      sqlite3_bind_text(insert, 5, notes.c_str(), -1, SQLITE_STATIC);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (!eachRow) Exec("COMMIT");
  }
  // Steps a statement through and reads every column of every row.
  static int ReadAll(sqlite3_stmt* statement) {
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_int(statement, 1));
      benchmark::DoNotOptimize(sqlite3_column_text(statement, 3));
      benchmark::DoNotOptimize(sqlite3_column_double(statement, 4));
      benchmark::DoNotOptimize(sqlite3_column_text(statement, 5));
      ++rows;
    }
    sqlite3_reset(statement);
    return rows;
  }

  std::string folder;
  sqlite3* db = nullptr;
};

// ---- bulk insert ----------------------------------------------------------------------------

void BM_TableDB_BulkInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<TableDBStore>();
    state.ResumeTiming();
    store->Fill();
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TableDB_BulkInsert)->Unit(benchmark::kMillisecond);

void BM_Sqlite_BulkInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<SqliteStore>(state.range(0) != 0);
    state.ResumeTiming();
    store->Fill(state.range(1) != 0);
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
// Arguments: journal off / write-ahead log; one transaction / a commit per row.
BENCHMARK(BM_Sqlite_BulkInsert)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// ---- lookups ----------------------------------------------------------------------------------

void BM_TableDB_LookupByOId(benchmark::State& state) {
  TableDBStore store;
  store.Fill();
  DBCursorHandle cursor = store.functions->OpenCursor("Firm", "");
  BenchOIdKey key;
  key.FieldsUsed(1);
  DWORD i = 0;
  for (auto _ : state) {
    key.id = OId(DWORD{1 + (i++ * 7919) % kRows});
    if (store.functions->Find(cursor, *store.fields, key, EQ)) benchmark::DoNotOptimize(store.Read(cursor).sales);
  }
  store.functions->CloseCursor(cursor);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableDB_LookupByOId);

void BM_TableDB_LookupByUniqueKey(benchmark::State& state) {
  TableDBStore store;
  store.Fill();
  DBCursorHandle cursor = store.functions->OpenCursor("Firm", "ByFirmPeriod");
  BenchKey key;
  key.FieldsUsed(2);
  int i = 0;
  for (auto _ : state) {
    const int row = (i++ * 7919) % kRows;
    key.a = row / kPeriods;
    key.b = row % kPeriods;
    if (store.functions->Find(cursor, *store.fields, key, EQ)) benchmark::DoNotOptimize(store.Read(cursor).sales);
  }
  store.functions->CloseCursor(cursor);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableDB_LookupByUniqueKey);

void BM_Sqlite_LookupByOId(benchmark::State& state) {
  SqliteStore store(state.range(0) != 0);
  store.Fill();
  sqlite3_stmt* select = store.Prepare("SELECT * FROM firm WHERE oid=?");
  int i = 0;
  for (auto _ : state) {
    sqlite3_bind_int(select, 1, 1 + (i++ * 7919) % kRows);
    benchmark::DoNotOptimize(SqliteStore::ReadAll(select));
  }
  sqlite3_finalize(select);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Sqlite_LookupByOId)->Arg(0)->Arg(1);

void BM_Sqlite_LookupByUniqueKey(benchmark::State& state) {
  SqliteStore store(state.range(0) != 0);
  store.Fill();
  sqlite3_stmt* select = store.Prepare("SELECT * FROM firm WHERE firm=? AND period=?");
  int i = 0;
  for (auto _ : state) {
    const int row = (i++ * 7919) % kRows;
    sqlite3_bind_int(select, 1, row / kPeriods);
    sqlite3_bind_int(select, 2, row % kPeriods);
    benchmark::DoNotOptimize(SqliteStore::ReadAll(select));
  }
  sqlite3_finalize(select);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Sqlite_LookupByUniqueKey)->Arg(0)->Arg(1);

// ---- walks (argument: 0 primary, 1 unique composite, 2 case-blind name; 3 one firm) -------------

const char* const kBenchIndexes[] = {"", "ByFirmPeriod", "ByName", "ByFirmPeriod"};
const char* const kBenchOrders[] = {"SELECT * FROM firm ORDER BY oid",
                                    "SELECT * FROM firm ORDER BY firm, period",
                                    "SELECT * FROM firm ORDER BY name COLLATE NOCASE, oid",
                                    "SELECT * FROM firm WHERE firm=? ORDER BY firm, period"};

void BM_TableDB_Walk(benchmark::State& state) {
  TableDBStore store;
  store.Fill();
  const int which = static_cast<int>(state.range(0));
  DBCursorHandle cursor = store.functions->OpenCursor("Firm", kBenchIndexes[which]);
  BenchKey firm;
  int rows = 0;
  int round = 0;
  for (auto _ : state) {
    if (which == 3) {
      firm.a = (round++ * 37) % (kRows / kPeriods);
      firm.FieldsUsed(1);
      store.functions->Restrict(cursor, *store.fields, firm, false);
    }
    for (store.functions->ToFirst(cursor); store.functions->IsValidCursor(cursor); store.functions->Move(cursor, 1)) {
      benchmark::DoNotOptimize(store.Read(cursor).sales);
      ++rows;
    }
  }
  store.functions->CloseCursor(cursor);
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_TableDB_Walk)->DenseRange(0, 3);

void BM_Sqlite_Walk(benchmark::State& state) {
  SqliteStore store(state.range(1) != 0);
  store.Fill();
  const int which = static_cast<int>(state.range(0));
  sqlite3_stmt* select = store.Prepare(kBenchOrders[which]);
  int rows = 0;
  int round = 0;
  for (auto _ : state) {
    if (which == 3) sqlite3_bind_int(select, 1, (round++ * 37) % (kRows / kPeriods));
    rows += SqliteStore::ReadAll(select);
  }
  sqlite3_finalize(select);
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_Sqlite_Walk)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// ---- updates (argument: 0 key kept, 1 secondary key changed) -----------------------------------

void BM_TableDB_Update(benchmark::State& state) {
  TableDBStore store;
  store.Fill();
  DBCursorHandle cursor = store.functions->OpenCursor("Firm", "");
  BenchOIdKey key;
  key.FieldsUsed(1);
  DWORD i = 0;
  for (auto _ : state) {
    key.id = OId(DWORD{1 + (i * 7919) % kRows});
    if (!store.functions->Find(cursor, *store.fields, key, EQ)) continue;
    store.functions->Lock(cursor, *store.fields, &NewBenchFirmRow, nullptr, true);
    BenchFirmRow& row = const_cast<BenchFirmRow&>(store.Read(cursor));
    row.sales += 1;
    if (state.range(0) != 0) std::snprintf(row.name, sizeof row.name, "renamed %u", i);
    store.functions->Put(cursor, *store.fields, row, false);
    ++i;
  }
  store.functions->CloseCursor(cursor);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableDB_Update)->Arg(0)->Arg(1);

void BM_Sqlite_Update(benchmark::State& state) {
  SqliteStore store(state.range(1) != 0);
  store.Fill();
  sqlite3_stmt* update = store.Prepare(state.range(0) != 0 ? "UPDATE firm SET sales=sales+1, name=?1 WHERE oid=?2"
                                                           : "UPDATE firm SET sales=sales+1 WHERE oid=?2 AND ?1 IS NOT NULL");
  unsigned i = 0;
  for (auto _ : state) {
    const std::string name = state.range(0) != 0 ? "renamed " + std::to_string(i) : "";
    sqlite3_bind_text(update, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(update, 2, static_cast<int>(1 + (i * 7919) % kRows));
    sqlite3_step(update);
    sqlite3_reset(update);
    ++i;
  }
  sqlite3_finalize(update);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Sqlite_Update)->ArgsProduct({{0, 1}, {0, 1}});

// ---- deletes of every tenth row -------------------------------------------------------------------

void BM_TableDB_DeleteTenth(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<TableDBStore>();
    store->Fill();
    DBCursorHandle cursor = store->functions->OpenCursor("Firm", "");
    BenchOIdKey key;
    key.FieldsUsed(1);
    state.ResumeTiming();
    for (DWORD id = 1; id <= kRows; id += 10) {
      key.id = OId(id);
      if (store->functions->Find(cursor, *store->fields, key, EQ)) store->functions->Remove(cursor);
    }
    state.PauseTiming();
    store->functions->CloseCursor(cursor);
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows / 10);
}
BENCHMARK(BM_TableDB_DeleteTenth)->Unit(benchmark::kMillisecond);

void BM_Sqlite_DeleteTenth(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto store = std::make_unique<SqliteStore>(state.range(0) != 0);
    store->Fill();
    sqlite3_stmt* remove = store->Prepare("DELETE FROM firm WHERE oid=?");
    state.ResumeTiming();
    for (int id = 1; id <= kRows; id += 10) {
      sqlite3_bind_int(remove, 1, id);
      sqlite3_step(remove);
      sqlite3_reset(remove);
    }
    state.PauseTiming();
    sqlite3_finalize(remove);
    store.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows / 10);
}
BENCHMARK(BM_Sqlite_DeleteTenth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- cold open ----------------------------------------------------------------------------------

void BM_TableDB_ColdOpenFromIndex(benchmark::State& state) {
  TableDBStore store;
  store.Fill();
  for (auto _ : state) store.Reopen();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableDB_ColdOpenFromIndex)->Unit(benchmark::kMillisecond);

// The data file as a killed process leaves it: copied while open (marked as in use, no index
// file), so the open scans the whole file.
void BM_TableDB_ColdOpenAfterKill(benchmark::State& state) {
  TableDBStore store;
  store.Fill();
  const std::string killed = BenchFolder();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(killed + "bench.dbi");
    std::filesystem::copy_file(store.folder + "bench.dbx", killed + "bench.dbx",
                               std::filesystem::copy_options::overwrite_existing);
    DBFunctions* functions = CreateDBFunction();
    LString location = ("tabledb:" + killed).c_str();
    LString name = "bench";
    state.ResumeTiming();
    functions->InitDatabase(location, name, "", "");
    state.PauseTiming();
    DestroyDBFunction(functions);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(killed);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableDB_ColdOpenAfterKill)->Unit(benchmark::kMillisecond);

void BM_Sqlite_ColdOpen(benchmark::State& state) {
  SqliteStore store(state.range(0) != 0);
  store.Fill();
  for (auto _ : state) {
    sqlite3_close(store.db);
    store.Open(state.range(0) != 0);
    sqlite3_stmt* first = store.Prepare("SELECT * FROM firm WHERE oid=1");
    benchmark::DoNotOptimize(SqliteStore::ReadAll(first));
    sqlite3_finalize(first);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Sqlite_ColdOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
