// The paged table file against SQLite doing the same work by rowid, in the same run: inserting,
// reading, rewriting and removing records of 50 to 2000 bytes, and a load scan of a freshly
// opened file of 20000 mixed records (SQLite: a full scan reading each row's id and length).
//
// Both write every change through to the operating system at once and neither syncs: the table
// file writes each page change immediately, SQLite runs each statement as its own transaction
// with the journal and syncing off. Both hold their file exclusively (the table file opens it
// denying others; SQLite in exclusive locking mode). The operating system's cache stays warm
// between runs, so the scan measures the work of the stores, not the disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "collect/dbbase/table_instance.h"
#include "platform/os.h"
#include "standard/exceptions.h"

namespace {

std::filesystem::path FreshPath(const char* name) {
  static int serial = 0;
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ks_table_bench_" + std::to_string(platform::CurrentProcessId()));
  std::filesystem::create_directories(folder);
  std::filesystem::path path = folder / (std::to_string(serial++) + name);
  std::filesystem::remove(path);
  return path;
}

std::string Payload(std::size_t length, unsigned seed) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((seed * 31 + i * 7) & 0xFF);
  return bytes;
}

void NoteRecord(void* context, DWORD) { ++*static_cast<std::size_t*>(context); }

class TableFileStore {
 public:
  using Id = DWORD;
  TableFileStore() : path_(FreshPath(".dbx")) { Open(true); }
  ~TableFileStore() {
    table_.reset();
    std::filesystem::remove(path_);
  }
  Id Insert(const std::string& bytes) { return table_->Put(0, bytes.data(), static_cast<DWORD>(bytes.size())); }
  Id Update(Id id, const std::string& bytes) { return table_->Put(id, bytes.data(), static_cast<DWORD>(bytes.size())); }
  std::size_t Read(Id id) {
    DWORD length = 0;
    std::unique_ptr<char[]> bytes = table_->Get(id, length);
    return length;
  }
  void Remove(Id id) { table_->Remove(id); }
  // Closes, reopens and visits every record.
  std::size_t ReopenAndScan() {
    table_.reset();
    Open(false);
    std::size_t records = 0;
    table_->LoadScan(&records, &NoteRecord);
    return records;
  }

 private:
  void Open(bool create) {
    table_ = std::make_unique<TableInstance>();
    table_->Init(LString(path_.c_str()), false, false, false);
    if (create) table_->SetHeader("bench", 5);
  }
  std::filesystem::path path_;
  std::unique_ptr<TableInstance> table_;
};

class SqliteStore {
 public:
  using Id = sqlite3_int64;
  SqliteStore() : path_(FreshPath(".sqlite")) { Open(); }
  ~SqliteStore() {
    Close();
    std::filesystem::remove(path_);
  }
  Id Insert(const std::string& bytes) {
    Run(insert_, bytes);
    return sqlite3_last_insert_rowid(db_);
  }
  Id Update(Id id, const std::string& bytes) {
    Run(update_, bytes, id);
    return id;
  }
  std::size_t Read(Id id) {
    sqlite3_bind_int64(select_, 1, id);
    std::size_t length = 0;
    if (sqlite3_step(select_) == SQLITE_ROW) {
      const void* data = sqlite3_column_blob(select_, 0);
      length = static_cast<std::size_t>(sqlite3_column_bytes(select_, 0));
      benchmark::DoNotOptimize(data);
    }
    sqlite3_reset(select_);
    return length;
  }
  void Remove(Id id) {
    sqlite3_bind_int64(delete_, 1, id);
    const int result = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    if (result != SQLITE_DONE) throw Xmsg(sqlite3_errmsg(db_));
  }
  std::size_t ReopenAndScan() {
    Close();
    Open();
    sqlite3_stmt* scan = Prepare("SELECT rowid, length(data) FROM t");
    std::size_t records = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_int64(scan, 0) + sqlite3_column_int64(scan, 1));
      ++records;
    }
    sqlite3_finalize(scan);
    return records;
  }

 private:
  void Open() {
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) throw Xmsg("cannot open the SQLite file");
    Exec("PRAGMA journal_mode=OFF");
    Exec("PRAGMA synchronous=OFF");
    Exec("PRAGMA locking_mode=EXCLUSIVE");
    Exec("CREATE TABLE IF NOT EXISTS t(data BLOB)");
    insert_ = Prepare("INSERT INTO t(data) VALUES(?1)");
    update_ = Prepare("UPDATE t SET data=?1 WHERE rowid=?2");
    select_ = Prepare("SELECT data FROM t WHERE rowid=?1");
    delete_ = Prepare("DELETE FROM t WHERE rowid=?1");
  }
  void Close() {
    for (sqlite3_stmt* statement : {insert_, update_, select_, delete_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw Xmsg(sqlite3_errmsg(db_));
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) throw Xmsg(sqlite3_errmsg(db_));
    return statement;
  }
  void Run(sqlite3_stmt* statement, const std::string& bytes, Id id = 0) {
    sqlite3_bind_blob(statement, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    if (id != 0) sqlite3_bind_int64(statement, 2, id);
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (result != SQLITE_DONE) throw Xmsg(sqlite3_errmsg(db_));
  }

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt *insert_ = nullptr, *update_ = nullptr, *select_ = nullptr, *delete_ = nullptr;
};

constexpr int kRecords = 5000;

template <class Store>
std::vector<typename Store::Id> Fill(Store& store, std::size_t length, int count) {
  std::vector<typename Store::Id> ids;
  for (int i = 0; i < count; ++i) ids.push_back(store.Insert(Payload(length, i)));
  return ids;
}

template <class Store>
void Insert(benchmark::State& state) {
  Store store;
  const std::string bytes = Payload(state.range(0), 1);
  for (auto _ : state) benchmark::DoNotOptimize(store.Insert(bytes));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

template <class Store>
void Read(benchmark::State& state) {
  Store store;
  const auto ids = Fill(store, state.range(0), kRecords);
  std::mt19937 random(1);
  for (auto _ : state) benchmark::DoNotOptimize(store.Read(ids[random() % ids.size()]));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

template <class Store>
void Rewrite(benchmark::State& state) {
  Store store;
  auto ids = Fill(store, state.range(0), kRecords);
  const std::string bytes = Payload(state.range(0), 2);
  std::mt19937 random(1);
  for (auto _ : state) {
    auto& id = ids[random() % ids.size()];
    id = store.Update(id, bytes);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Removes records, refilling the store (untimed) whenever it runs empty.
template <class Store>
void Remove(benchmark::State& state) {
  Store store;
  std::vector<typename Store::Id> ids;
  for (auto _ : state) {
    if (ids.empty()) {
      state.PauseTiming();
      ids = Fill(store, state.range(0), kRecords);
      std::shuffle(ids.begin(), ids.end(), std::mt19937(3));
      state.ResumeTiming();
    }
    store.Remove(ids.back());
    ids.pop_back();
  }
}

template <class Store>
void LoadScan(benchmark::State& state) {
  Store store;
  std::mt19937 random(4);
  for (int i = 0; i < 20000; ++i) store.Insert(Payload(50 + random() % 1951, i));
  for (auto _ : state) benchmark::DoNotOptimize(store.ReopenAndScan());
  state.SetItemsProcessed(state.iterations() * 20000);
}

#define KS_STORE_BENCHMARKS(Store)                                                              \
  BENCHMARK_TEMPLATE(Insert, Store)->Arg(50)->Arg(200)->Arg(1000)->Arg(2000);                  \
  BENCHMARK_TEMPLATE(Read, Store)->Arg(50)->Arg(200)->Arg(1000)->Arg(2000);                    \
  BENCHMARK_TEMPLATE(Rewrite, Store)->Arg(50)->Arg(200)->Arg(1000)->Arg(2000);                 \
  BENCHMARK_TEMPLATE(Remove, Store)->Arg(50)->Arg(200)->Arg(1000)->Arg(2000);                  \
  BENCHMARK_TEMPLATE(LoadScan, Store)->Unit(benchmark::kMillisecond);

KS_STORE_BENCHMARKS(TableFileStore)
KS_STORE_BENCHMARKS(SqliteStore)

}  // namespace
