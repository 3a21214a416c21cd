// The generated model tables through the whole stack (typed cursor, database core, table-file
// engine) against SQLite holding the same table (every field a column, the same secondary
// indexes) read through prepared statements, in one run. Tables FirmPeriod (201 fields, 1531
// stored bytes) and ProductPeriod (49 fields, five blobs) at 10^4 and 10^5 rows; ten periods per
// firm or product.
//
//   work               model tables                                 SQLite
//   find               Find on (owner, period) + one field          SELECT * WHERE owner=? AND period=?
//   restricted walk    Restrict to an owner, walk its 10 records    SELECT * WHERE owner=? ORDER BY period
//   full walk          ToFirst, walk every record in identifier      SELECT * ORDER BY ObjectId
//                      order, one field each
//   record copy        operator= of the record class                memcpy of the same bytes
//
// The operating system's cache stays warm, so the figures measure the stores, not the disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "support/model_table_database.h"

namespace {

constexpr int kPeriods = 10;

// Distinct values in every stored field but the blobs; the owner and period as given.
void FillBenchRecord(const ModelTableSpec& tableSpec, baseModel& record, int row) {
  const ModelRecordParts parts = tableSpec.parts(record);
  for (WORD i = 1; i < tableSpec.fieldCount; ++i) {
    const ModelFieldSpec& field = tableSpec.fields[i];
    unsigned char* place = parts.block + field.place;
    switch (field.kind) {
      case ModelFieldKind::Text: SetModelRecordText(reinterpret_cast<char*>(place), field.width, "bench"); break;
      case ModelFieldKind::Identifier:
      case ModelFieldKind::LargeInt: {
        const LONG value = row + i;
        std::memcpy(place, &value, sizeof value);
        break;
      }
      case ModelFieldKind::SmallInt: {
        const short value = static_cast<short>(i);
        std::memcpy(place, &value, sizeof value);
        break;
      }
      case ModelFieldKind::Float: {
        const double value = row * 0.5 + i;
        std::memcpy(place, &value, sizeof value);
        break;
      }
      default: break;
    }
  }
}

struct BenchTable {
  const ModelTableSpec* tableSpec;
  unsigned ownerIndex;  // the index on (owner, period)
  WORD ownerField, periodField;
};

// One table filled through the model tables and the same rows in SQLite.
class BenchStores {
 public:
  BenchStores(const BenchTable& table, int rows) : table(table), rows(rows), model("kstable") {
    const ModelTableSpec& tableSpec = *table.tableSpec;
    std::unique_ptr<baseCursor> cursor(tableSpec.indexes[0].createCursor());
    OpenSqlite();
    std::string columns, marks;
    for (WORD i = 0; i < tableSpec.fieldCount; ++i) {
      const ModelFieldSpec& field = tableSpec.fields[i];
      const char* type = field.kind == ModelFieldKind::Text    ? "TEXT"
                         : field.kind == ModelFieldKind::Float ? "REAL"
                         : field.kind == ModelFieldKind::Blob  ? "BLOB"
                                                               : "INTEGER";
      columns += std::string(i ? ", " : "") + "\"" + field.name + "\" " + type + (i == 0 ? " PRIMARY KEY" : "");
      marks += i ? ", ?" : "?";
    }
    Exec("CREATE TABLE t (" + columns + ")");
    for (WORD x = 1; x < tableSpec.indexCount; ++x) {
      std::string keys;
      for (WORD k = 0; k < tableSpec.indexes[x].keyCount; ++k)
        keys += std::string(k ? ", " : "") + "\"" + tableSpec.fields[tableSpec.indexes[x].keyFields[k]].name + "\"";
      Exec("CREATE INDEX i" + std::to_string(x) + " ON t (" + keys + ")");
    }
    Exec("BEGIN");
    sqlite3_stmt* insert = Prepare("INSERT INTO t VALUES (" + marks + ")");
    for (int row = 0; row < rows; ++row) {
      std::unique_ptr<baseModel> record(tableSpec.newEntity(tableSpec.objectSize));
      FillBenchRecord(tableSpec, *record, row);
      const ModelRecordParts parts = tableSpec.parts(*record);
      const LONG owner = row / kPeriods + 1;
      const short period = static_cast<short>(row % kPeriods);
      std::memcpy(parts.block + tableSpec.fields[table.ownerField].place, &owner, sizeof owner);
      std::memcpy(parts.block + tableSpec.fields[table.periodField].place, &period, sizeof period);
      cursor->InsertBaseModel(*record);
      sqlite3_bind_int(insert, 1, row + 1);
      for (WORD i = 1; i < tableSpec.fieldCount; ++i) {
        const ModelFieldSpec& field = tableSpec.fields[i];
        const unsigned char* place = parts.block + field.place;
        if (field.kind == ModelFieldKind::Text) {
          sqlite3_bind_text(insert, i + 1, reinterpret_cast<const char*>(place), -1, SQLITE_TRANSIENT);
        } else if (field.kind == ModelFieldKind::Float) {
          double value;
          std::memcpy(&value, place, sizeof value);
          sqlite3_bind_double(insert, i + 1, value);
        } else if (field.kind == ModelFieldKind::SmallInt) {
          short value;
          std::memcpy(&value, place, sizeof value);
          sqlite3_bind_int(insert, i + 1, value);
        } else if (field.kind == ModelFieldKind::Blob) {
          sqlite3_bind_null(insert, i + 1);
        } else {
          LONG value = 0;
          std::memcpy(&value, place, field.width < sizeof value ? field.width : sizeof value);
          sqlite3_bind_int(insert, i + 1, value);
        }
      }
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
  }
  ~BenchStores() { sqlite3_close(db); }

  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    return statement;
  }
  std::string Column(WORD field) const { return std::string("\"") + table.tableSpec->fields[field].name + "\""; }

  const BenchTable table;
  const int rows;
  testing_support::ModelTableDatabase model;
  sqlite3* db = nullptr;

 private:
  void OpenSqlite() {
    path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/ks_model_tables_bench_" +
           std::to_string(rows) + "_" + table.tableSpec->className + ".sqlite";
    std::remove(path.c_str());
    sqlite3_open(path.c_str(), &db);
    Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
  }
  void Exec(const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
  std::string path;
};

BenchTable FirmPeriods() { return {&FirmPeriodTableSpec, 2, 1, 2}; }
BenchTable ProductPeriods() { return {&ProductPeriodTableSpec, 2, 2, 1}; }

// The stores are made once per table and size and kept for every benchmark of the run.
BenchStores& Stores(const BenchTable& table, int rows) {
  static std::map<std::pair<const ModelTableSpec*, int>, std::unique_ptr<BenchStores>> made;
  const std::pair<const ModelTableSpec*, int> key{table.tableSpec, rows};
  auto found = made.find(key);
  if (found == made.end()) {
    made.clear();  // one database at a time: each names itself the thread's model database
    found = made.emplace(key, std::make_unique<BenchStores>(table, rows)).first;
  }
  return *found->second;
}

double FieldOf(const baseCursor& cursor, const ModelTableSpec& tableSpec, WORD field) {
  double value;
  std::memcpy(&value, tableSpec.parts(const_cast<baseModel&>(cursor.Buffer())).block + tableSpec.fields[field].place,
              sizeof value);
  return value;
}

// The first Float field, read on every record visited.
WORD ReadField(const ModelTableSpec& tableSpec) {
  for (WORD i = 1; i < tableSpec.fieldCount; ++i)
    if (tableSpec.fields[i].kind == ModelFieldKind::Float) return i;
  return 0;
}

void ModelFind(benchmark::State& state, BenchTable (*which)()) {
  BenchStores& stores = Stores(which(), static_cast<int>(state.range(0)));
  const ModelTableSpec& tableSpec = *stores.table.tableSpec;
  const WORD read = ReadField(tableSpec);
  std::unique_ptr<baseCursor> cursor(tableSpec.indexes[stores.table.ownerIndex].createCursor());
  std::unique_ptr<baseKey> key(tableSpec.indexes[stores.table.ownerIndex].createKey());
  int row = 0;
  double sum = 0;
  for (auto _ : state) {
    row = (row + 7919) % stores.rows;
    const OId owner(static_cast<LONG>(row / kPeriods + 1));
    const short period = static_cast<short>(row % kPeriods);
    key->Value(0, &owner);
    key->Value(1, &period);
    key->FieldsUsed(2);
    if (cursor->Find(*key, EQ)) sum += FieldOf(*cursor, tableSpec, read);
  }
  benchmark::DoNotOptimize(sum);
}

void SqliteFind(benchmark::State& state, BenchTable (*which)()) {
  BenchStores& stores = Stores(which(), static_cast<int>(state.range(0)));
  const WORD read = ReadField(*stores.table.tableSpec);
  sqlite3_stmt* select = stores.Prepare("SELECT * FROM t WHERE " + stores.Column(stores.table.ownerField) +
                                        " = ? AND " + stores.Column(stores.table.periodField) + " = ?");
  int row = 0;
  double sum = 0;
  for (auto _ : state) {
    row = (row + 7919) % stores.rows;
    sqlite3_bind_int(select, 1, row / kPeriods + 1);
    sqlite3_bind_int(select, 2, row % kPeriods);
    if (sqlite3_step(select) == SQLITE_ROW) sum += sqlite3_column_double(select, read);
    sqlite3_reset(select);
  }
  sqlite3_finalize(select);
  benchmark::DoNotOptimize(sum);
}

void ModelRestrictedWalk(benchmark::State& state, BenchTable (*which)()) {
  BenchStores& stores = Stores(which(), static_cast<int>(state.range(0)));
  const ModelTableSpec& tableSpec = *stores.table.tableSpec;
  const WORD read = ReadField(tableSpec);
  std::unique_ptr<baseCursor> cursor(tableSpec.indexes[stores.table.ownerIndex].createCursor());
  std::unique_ptr<baseKey> key(tableSpec.indexes[stores.table.ownerIndex].createKey());
  int owner = 0;
  double sum = 0;
  for (auto _ : state) {
    owner = (owner + 7919) % (stores.rows / kPeriods);
    const OId id(static_cast<LONG>(owner + 1));
    key->Value(0, &id);
    key->FieldsUsed(1);
    cursor->Restrict(*key);
    for (; cursor->Valid(); *cursor += 1) sum += FieldOf(*cursor, tableSpec, read);
  }
  state.SetItemsProcessed(state.iterations() * kPeriods);
  benchmark::DoNotOptimize(sum);
}

void SqliteRestrictedWalk(benchmark::State& state, BenchTable (*which)()) {
  BenchStores& stores = Stores(which(), static_cast<int>(state.range(0)));
  const WORD read = ReadField(*stores.table.tableSpec);
  sqlite3_stmt* select = stores.Prepare("SELECT * FROM t WHERE " + stores.Column(stores.table.ownerField) +
                                        " = ? ORDER BY " + stores.Column(stores.table.periodField));
  int owner = 0;
  double sum = 0;
  for (auto _ : state) {
    owner = (owner + 7919) % (stores.rows / kPeriods);
    sqlite3_bind_int(select, 1, owner + 1);
    while (sqlite3_step(select) == SQLITE_ROW) sum += sqlite3_column_double(select, read);
    sqlite3_reset(select);
  }
  sqlite3_finalize(select);
  state.SetItemsProcessed(state.iterations() * kPeriods);
  benchmark::DoNotOptimize(sum);
}

void ModelFullWalk(benchmark::State& state, BenchTable (*which)()) {
  BenchStores& stores = Stores(which(), static_cast<int>(state.range(0)));
  const ModelTableSpec& tableSpec = *stores.table.tableSpec;
  const WORD read = ReadField(tableSpec);
  std::unique_ptr<baseCursor> cursor(tableSpec.indexes[0].createCursor());
  double sum = 0;
  for (auto _ : state) {
    for (cursor->ToFirst(); cursor->Valid(); *cursor += 1) sum += FieldOf(*cursor, tableSpec, read);
  }
  state.SetItemsProcessed(state.iterations() * stores.rows);
  benchmark::DoNotOptimize(sum);
}

void SqliteFullWalk(benchmark::State& state, BenchTable (*which)()) {
  BenchStores& stores = Stores(which(), static_cast<int>(state.range(0)));
  const WORD read = ReadField(*stores.table.tableSpec);
  sqlite3_stmt* select = stores.Prepare("SELECT * FROM t ORDER BY " + stores.Column(0));
  double sum = 0;
  for (auto _ : state) {
    while (sqlite3_step(select) == SQLITE_ROW) sum += sqlite3_column_double(select, read);
    sqlite3_reset(select);
  }
  sqlite3_finalize(select);
  state.SetItemsProcessed(state.iterations() * stores.rows);
  benchmark::DoNotOptimize(sum);
}

template <class Record>
void RecordCopy(benchmark::State& state) {
  Record source, target;
  source.objID = 5;
  for (auto _ : state) {
    target = source;
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(target.objID);
}

// The same bytes as the record's fields: its identifier and its field block.
template <class Record>
void MemcpyCopy(benchmark::State& state) {
  Record source, target;
  const ModelRecordParts from = Record::PartsOf(source), to = Record::PartsOf(target);
  for (auto _ : state) {
    std::memcpy(to.objectId, from.objectId, sizeof(LONG));
    std::memcpy(to.block, from.block, from.blockSize);
    benchmark::ClobberMemory();
  }
}

// Every benchmark of one table and size together, so that each store is built once.
#define KS_MODEL_TABLE_BENCH(table, rows)                                                                   \
  BENCHMARK_CAPTURE(ModelFind, table, table)->Arg(rows)->Unit(benchmark::kMicrosecond);                    \
  BENCHMARK_CAPTURE(SqliteFind, table, table)->Arg(rows)->Unit(benchmark::kMicrosecond);                   \
  BENCHMARK_CAPTURE(ModelRestrictedWalk, table, table)->Arg(rows)->Unit(benchmark::kMicrosecond);          \
  BENCHMARK_CAPTURE(SqliteRestrictedWalk, table, table)->Arg(rows)->Unit(benchmark::kMicrosecond);         \
  BENCHMARK_CAPTURE(ModelFullWalk, table, table)->Arg(rows)->Unit(benchmark::kMillisecond);                \
  BENCHMARK_CAPTURE(SqliteFullWalk, table, table)->Arg(rows)->Unit(benchmark::kMillisecond);

KS_MODEL_TABLE_BENCH(FirmPeriods, 10000)
KS_MODEL_TABLE_BENCH(FirmPeriods, 100000)
KS_MODEL_TABLE_BENCH(ProductPeriods, 10000)
KS_MODEL_TABLE_BENCH(ProductPeriods, 100000)
BENCHMARK(RecordCopy<FirmPeriodData>);
BENCHMARK(MemcpyCopy<FirmPeriodData>);
BENCHMARK(RecordCopy<ProductPeriodData>);
BENCHMARK(MemcpyCopy<ProductPeriodData>);

}  // namespace
