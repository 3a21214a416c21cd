// The generated administration tables through the whole stack (typed cursor, database core,
// table-file engine) against SQLite holding the same tables (every field a column, the same
// secondary indexes, made from the tables' descriptions), on disk in the same folder:
// 100,000 users and 10,000 courses.
//
//   work           administration tables                        SQLite
//   insert         Insert through the object cursor, one by one  INSERT through a prepared
//                  (every index kept)                             statement, one transaction
//   login lookup   UserLoginCursor Find on (login, password)     SELECT * WHERE LoginName=? AND
//                                                                 Password=?
//   course lookup  CourseInstitutionLogicalCursor Find on        SELECT * WHERE Institution_OID=?
//                  (institution, logical name)                   AND LogicalName=?
//
// Inserts run once per benchmark (the tables then hold the rows the lookups read); each lookup
// benchmark reports the share of lookups that found their row ("found", 1 when all did). The
// operating system's cache stays warm.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <string>

#include "model/admin/admin_records.h"
#include "modproc/admdb/admin_data_system.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kUsers = 100000;
constexpr int kCourses = 10000;
constexpr int kInstitutions = 100;

std::string LoginOf(int i) { return "login" + std::to_string(i); }
std::string LogicalOf(int i) { return "course" + std::to_string(i); }

// An SQLite table like the generated one: a column per field, an index per secondary index.
class SqliteTables {
 public:
  explicit SqliteTables(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    Exec("PRAGMA journal_mode=WAL");
    Declare(UserTableSpec);
    Declare(CourseTableSpec);
  }
  ~SqliteTables() { sqlite3_close(db); }
  SqliteTables(const SqliteTables&) = delete;
  SqliteTables& operator=(const SqliteTables&) = delete;

  void Exec(const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    return statement;
  }
  // Binds every field of the record as its column and steps the insert.
  void Insert(sqlite3_stmt* insert, const ModelTableSpec& table, baseModel& record, int id) {
    const ModelRecordParts parts = table.parts(record);
    sqlite3_bind_int(insert, 1, id);
    for (WORD i = 1; i < table.fieldCount; ++i) {
      const ModelFieldSpec& field = table.fields[i];
      const unsigned char* place = parts.block + field.place;
      switch (field.kind) {
        case ModelFieldKind::Text:
          sqlite3_bind_text(insert, i + 1, reinterpret_cast<const char*>(place), -1, SQLITE_STATIC);
          break;
        case ModelFieldKind::Blob: sqlite3_bind_null(insert, i + 1); break;
        case ModelFieldKind::Boolean: sqlite3_bind_int(insert, i + 1, *place); break;
        case ModelFieldKind::TimeStamp: {
          QWord value;
          std::memcpy(&value, place, sizeof value);
          sqlite3_bind_int64(insert, i + 1, static_cast<sqlite3_int64>(value));
          break;
        }
        default: {
          LONG value;
          std::memcpy(&value, place, sizeof value);
          sqlite3_bind_int64(insert, i + 1, value);
          break;
        }
      }
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  static std::string InsertSql(const ModelTableSpec& table) {
    std::string marks = "?";
    for (WORD i = 1; i < table.fieldCount; ++i) marks += ",?";
    return std::string("INSERT INTO ") + table.storedName + " VALUES (" + marks + ")";
  }

 private:
  void Declare(const ModelTableSpec& table) {
    std::string columns;
    for (WORD i = 0; i < table.fieldCount; ++i) {
      const ModelFieldSpec& field = table.fields[i];
      const char* type = field.kind == ModelFieldKind::Text ? "TEXT" : field.kind == ModelFieldKind::Blob ? "BLOB" : "INTEGER";
      columns += std::string(i ? ", " : "") + "\"" + field.name + "\" " + type + (i == 0 ? " PRIMARY KEY" : "");
    }
    Exec(std::string("CREATE TABLE ") + table.storedName + " (" + columns + ")");
    for (WORD x = 1; x < table.indexCount; ++x) {
      const ModelIndexSpec& index = table.indexes[x];
      std::string keys;
      for (WORD k = 0; k < index.keyCount; ++k)
        keys += std::string(k ? ", " : "") + "\"" + table.fields[index.keyFields[k]].name + "\"";
      Exec(std::string("CREATE INDEX ") + table.storedName + "_" + std::to_string(x) + " ON " + table.storedName + " (" +
           keys + ")");
    }
  }

  sqlite3* db = nullptr;
};

// The administration database of the benchmark thread and the SQLite tables, filled once.
struct AdminBenchStores {
  testing_support::ScratchFolder folder;
  std::unique_ptr<SqliteTables> sqlite;
  bool open = false;

  AdminBenchStores() {
    open = testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA, "admin");
    sqlite = std::make_unique<SqliteTables>(std::string(folder.Path().c_str()) + "/admin.sqlite");
  }
  ~AdminBenchStores() { admin::TheDatabase()->Close(); }
};

AdminBenchStores& Stores() {
  static AdminBenchStores stores;
  return stores;
}

User UserRow(int i) {
  User user;
  user.LoginName(LoginOf(i).c_str());
  user.Password("secret");
  user.Name(("User " + std::to_string(i)).c_str());
  user.Institution_OID(OID_Institution(LONG{1 + i % kInstitutions}));
  user.ExternalId(("ext" + std::to_string(i)).c_str());
  user.EMail("user@example.org");
  return user;
}

Course CourseRow(int i) {
  Course course;
  course.CourseName(("Course " + std::to_string(i)).c_str());
  course.LogicalName(LogicalOf(i).c_str());
  course.Institution_OID(OID_Institution(LONG{1 + i % kInstitutions}));
  course.ExternalId(("cext" + std::to_string(i)).c_str());
  return course;
}

void BM_InsertUsersAdminTables(benchmark::State& state) {
  if (!Stores().open) state.SkipWithError("no database");
  for (auto _ : state) {
    UserObjectCursor users;
    for (int i = 0; i < kUsers; ++i) users.Insert(UserRow(i));
  }
  state.SetItemsProcessed(kUsers);
}
BENCHMARK(BM_InsertUsersAdminTables)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InsertUsersSqlite(benchmark::State& state) {
  SqliteTables& sqlite = *Stores().sqlite;
  for (auto _ : state) {
    sqlite3_stmt* insert = sqlite.Prepare(SqliteTables::InsertSql(UserTableSpec));
    sqlite.Exec("BEGIN");
    for (int i = 0; i < kUsers; ++i) {
      User user = UserRow(i);
      sqlite.Insert(insert, UserTableSpec, user, i + 1);
    }
    sqlite.Exec("COMMIT");
    sqlite3_finalize(insert);
  }
  state.SetItemsProcessed(kUsers);
}
BENCHMARK(BM_InsertUsersSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InsertCoursesAdminTables(benchmark::State& state) {
  if (!Stores().open) state.SkipWithError("no database");
  for (auto _ : state) {
    CourseObjectCursor courses;
    for (int i = 0; i < kCourses; ++i) courses.Insert(CourseRow(i));
  }
  state.SetItemsProcessed(kCourses);
}
BENCHMARK(BM_InsertCoursesAdminTables)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_InsertCoursesSqlite(benchmark::State& state) {
  SqliteTables& sqlite = *Stores().sqlite;
  for (auto _ : state) {
    sqlite3_stmt* insert = sqlite.Prepare(SqliteTables::InsertSql(CourseTableSpec));
    sqlite.Exec("BEGIN");
    for (int i = 0; i < kCourses; ++i) {
      Course course = CourseRow(i);
      sqlite.Insert(insert, CourseTableSpec, course, i + 1);
    }
    sqlite.Exec("COMMIT");
    sqlite3_finalize(insert);
  }
  state.SetItemsProcessed(kCourses);
}
BENCHMARK(BM_InsertCoursesSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoginLookupAdminTables(benchmark::State& state) {
  int i = 0;
  double found = 0;
  for (auto _ : state) {
    const UserLoginCursor cursor(UserLoginKey(LString(LoginOf(i).c_str()), LString("secret")));
    found += cursor.Valid() ? 1 : 0;
    i = (i + 7919) % kUsers;
  }
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoginLookupAdminTables);

void BM_LoginLookupSqlite(benchmark::State& state) {
  SqliteTables& sqlite = *Stores().sqlite;
  sqlite3_stmt* select = sqlite.Prepare("SELECT * FROM USER WHERE LoginName=? AND Password=?");
  int i = 0;
  double found = 0;
  for (auto _ : state) {
    const std::string login = LoginOf(i);
    sqlite3_bind_text(select, 1, login.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(select, 2, "secret", -1, SQLITE_STATIC);
    found += sqlite3_step(select) == SQLITE_ROW ? 1 : 0;
    sqlite3_reset(select);
    i = (i + 7919) % kUsers;
  }
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
  sqlite3_finalize(select);
}
BENCHMARK(BM_LoginLookupSqlite);

void BM_CourseLookupAdminTables(benchmark::State& state) {
  int i = 0;
  double found = 0;
  for (auto _ : state) {
    const CourseInstitutionLogicalCursor cursor(
        CourseInstitutionLogicalKey(OID_Institution(LONG{1 + i % kInstitutions}), LString(LogicalOf(i).c_str())));
    found += cursor.Valid() ? 1 : 0;
    i = (i + 7919) % kCourses;
  }
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CourseLookupAdminTables);

void BM_CourseLookupSqlite(benchmark::State& state) {
  SqliteTables& sqlite = *Stores().sqlite;
  sqlite3_stmt* select = sqlite.Prepare("SELECT * FROM COURSE WHERE Institution_OID=? AND LogicalName=?");
  int i = 0;
  double found = 0;
  for (auto _ : state) {
    const std::string logical = LogicalOf(i);
    sqlite3_bind_int(select, 1, 1 + i % kInstitutions);
    sqlite3_bind_text(select, 2, logical.c_str(), -1, SQLITE_STATIC);
    found += sqlite3_step(select) == SQLITE_ROW ? 1 : 0;
    sqlite3_reset(select);
    i = (i + 7919) % kCourses;
  }
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
  sqlite3_finalize(select);
}
BENCHMARK(BM_CourseLookupSqlite);

}  // namespace
