#include "modproc/model_data_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "collect/database/named_cursor_access.h"
#include "dbupdater/model_version_manager.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/tables/model_table.h"
#include "support/lstring_text.h"
#include "support/model_table_database.h"
#include "support/scratch_folder.h"
#include "system/module_loader.h"

using testing_support::ScratchFolder;
using testing_support::Str;

namespace {

// Makes the calling thread's model database from the definition on disk in `folder`, on the
// table-file engine, and leaves it open.
bool CreateThreadModelDatabase(ModelDataSystem& database, const ScratchFolder& folder) {
  return testing_support::CreateModelDatabase(database, folder, "kstable");
}

// Creates, fills, closes and reopens the thread's database; answers the stored application name.
std::string ModelDatabaseRoundTrip(const char* appName, ModelDataSystem** seen) {
  ScratchFolder folder;
  ModelDataSystem* database = ThreadModelDataSystem();
  *seen = database;
  if (!CreateThreadModelDatabase(*database, folder)) return "not created";
  {
    WorldObjectCursor cursor;
    World world;
    world.AppTigName(appName);
    world.Name("the world");
    if (!cursor.Insert(world)) return "not inserted";
  }
  if (!database->Close()) return "not closed";
  if (!database->Open(false)) return "not reopened";
  // The thread's database knows the schema's cursor names.
  std::unique_ptr<baseCursor> named(database->CreateNamedCursor("World", "ObjectCursor"));
  if (named == nullptr || named->Items() != 1) return "no named cursor";
  named.reset();
  LString name;
  ModelDoAppTigName(name);
  database->Close();
  return Str(name);
}

}  // namespace

TEST(ModelDataSystem, OneDatabasePerThread) {
  ModelDataSystem* first = ThreadModelDataSystem();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ThreadModelDataSystem(), first);
  EXPECT_EQ(&TheDatabase(), first);
  EXPECT_EQ(first->GetDBVersionManager(), GetDBVersionManager());
  EXPECT_FALSE(first->IsOpen());

  ModelDataSystem* other = nullptr;
  std::thread([&] { other = ThreadModelDataSystem(); }).join();
  EXPECT_NE(other, first);
  EXPECT_EQ(ThreadModelDataSystem(), first);
}

TEST(ModelDataSystem, DatabasesAreCreatedOpenedClosedAndReopenedOnTwoThreadsWithTheirNames) {
  ModelDataSystem* firstDatabase = nullptr;
  ModelDataSystem* secondDatabase = nullptr;
  std::string first;
  std::string second;
  std::thread one([&] { first = ModelDatabaseRoundTrip("first game", &firstDatabase); });
  std::thread two([&] { second = ModelDatabaseRoundTrip("second game", &secondDatabase); });
  one.join();
  two.join();
  EXPECT_EQ(first, "first game");
  EXPECT_EQ(second, "second game");
  EXPECT_NE(firstDatabase, secondDatabase);
}

TEST(ModelDataSystem, TheAccessTableShutClosesButLeavesTheObjectToItsThread) {
  EXPECT_EQ(ModelDataSystemAccessPoint(nullptr), 0);
  DataSystemAccessTable table{};
  table.callerWord = 0x1234;
  table.zero = 7;
  ASSERT_EQ(ModelDataSystemAccessPoint(&table), 1);
  EXPECT_EQ(table.callerWord, 0x1234u);
  EXPECT_EQ(table.database, ThreadModelDataSystem());
  EXPECT_EQ(table.hasDatabase, 1u);
  EXPECT_EQ(table.zero, 0u);
  EXPECT_EQ(table.close, &DataSystemClose);
  EXPECT_EQ(table.cursorCreate, &DataSystemCursorCreate);

  ScratchFolder folder;
  ModelDataSystem* owned = ThreadModelDataSystem();
  ASSERT_TRUE(CreateThreadModelDatabase(*owned, folder));
  DataSystem* handle = table.database;
  EXPECT_EQ(table.shut(&handle), 1);
  EXPECT_EQ(handle, nullptr);
  EXPECT_FALSE(owned->IsOpen());
  // The thread still has its object, whole and usable.
  EXPECT_EQ(ThreadModelDataSystem(), owned);
  EXPECT_TRUE(owned->Open(false));
  owned->Close();

  // Any other data system is shut (and deleted) by the database core.
  DataSystem* plain = new DataSystem();
  EXPECT_EQ(table.shut(&plain), 1);
  EXPECT_EQ(plain, nullptr);
}

TEST(ModelDataSystem, EntriesAreExportedUnderTheirLoaderNames) {
  ModuleWrapper library = AttachToExecutable("ksmproc");
  using TheDatabaseEntry = ModelDataSystem* (*)();
  auto theDatabase = reinterpret_cast<TheDatabaseEntry>(Get_C_ExecutableEntry(library, "TheDatabase"));
  ASSERT_NE(theDatabase, nullptr);
  EXPECT_EQ(theDatabase(), ThreadModelDataSystem());
  using AccessPointEntry = int (*)(DataSystemAccessTable*);
  auto accessPoint = reinterpret_cast<AccessPointEntry>(Get_C_ExecutableEntry(library, "DataSystemAccessPoint"));
  ASSERT_NE(accessPoint, nullptr);
  DataSystemAccessTable table{};
  EXPECT_EQ(accessPoint(&table), 1);
  EXPECT_EQ(table.shut, &ModelDataSystemShut);
  for (const char* name : {"DoReport", "DoReportString", "DoTrigger", "DoWebTrigger", "DoImage", "DoAppTigName"})
    EXPECT_NE(Get_C_ExecutableEntry(library, name), nullptr) << name;
}
