// The administration services over the table-file engine:
//
//   load             DoLoadLDS into a client login store from a database of 10,000 and of
//                    100,000 users (one institution, one course, every user a member of it)
//   validated insert 10,000 users through Add(const User&): the parent and clash look-ups
//                    (login pair, course student pair, external identifier), the write and
//                    its notices, against SQLite inserting the same users into a table with
//                    unique indexes on (login, password) and on the external identifier, one
//                    transaction, the uniqueness checked by the indexes alone
//
// Each database is made once per benchmark in a scratch folder; the operating system's cache
// stays warm.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "modproc/admdb/admin_data_system.h"
#include "modproc/admdb/game_admin.h"
#include "modproc/admdb/login_data_load.h"
#include "server/lds/client_lds.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

namespace {

std::string LoginOf(int i) { return "user" + std::to_string(i); }

OID_Institution FillBase() {
  Institution institution;
  institution.Name("Bench");
  return Add(institution);
}

OID_User AddBenchUser(const OID_Institution& inst, int i) {
  User rec;
  rec.LoginName(LoginOf(i).c_str());
  rec.Password("secret");
  rec.ExternalId(("ext" + std::to_string(i)).c_str());
  rec.Institution_OID(inst);
  return Add(rec);
}

void BM_DoLoadLDS(benchmark::State& state) {
  const int users = static_cast<int>(state.range(0));
  testing_support::ScratchFolder folder;
  if (!testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA, "admin")) {
    state.SkipWithError("no database");
    return;
  }
  const OID_Institution inst = FillBase();
  Course course;
  course.Institution_OID(inst);
  course.LogicalName("c");
  const OID_Course courseId = Add(course);
  for (int i = 0; i < users; ++i) {
    CourseUser member;
    member.Course_OID(courseId);
    member.User_OID(AddBenchUser(inst, i));
    Add(member);
  }
  for (auto _ : state) {
    ClientLDS2 store;
    DoLoadLDS(store);
    benchmark::DoNotOptimize(&store);
  }
  state.SetItemsProcessed(state.iterations() * users);
  admin::TheDatabase()->Close();
}
BENCHMARK(BM_DoLoadLDS)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kInserts = 10000;

void BM_ValidatedUserInserts(benchmark::State& state) {
  testing_support::ScratchFolder folder;
  if (!testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA, "admin")) {
    state.SkipWithError("no database");
    return;
  }
  const OID_Institution inst = FillBase();
  for (auto _ : state) {
    for (int i = 0; i < kInserts; ++i) AddBenchUser(inst, i);
  }
  state.SetItemsProcessed(kInserts);
  admin::TheDatabase()->Close();
}
BENCHMARK(BM_ValidatedUserInserts)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SqliteUniqueUserInserts(benchmark::State& state) {
  testing_support::ScratchFolder folder;
  sqlite3* db = nullptr;
  sqlite3_open(folder.Native("users.sqlite").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL;"
               "CREATE TABLE users(id INTEGER PRIMARY KEY, institution INTEGER, login TEXT, password TEXT,"
               " external TEXT, made INTEGER);"
               "CREATE UNIQUE INDEX login ON users(login, password);"
               "CREATE UNIQUE INDEX external ON users(external);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO users(institution, login, password, external, made) VALUES(1, ?, ?, ?, 0)", -1,
                     &insert, nullptr);
  int refused = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kInserts; ++i) {
      const std::string login = LoginOf(i), external = "ext" + std::to_string(i);
      sqlite3_bind_text(insert, 1, login.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, "secret", -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, external.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) ++refused;
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.counters["refused"] = refused;
  state.SetItemsProcessed(kInserts);
}
BENCHMARK(BM_SqliteUniqueUserInserts)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace


