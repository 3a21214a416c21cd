// Test helpers for the model tables: a model database made from gen/model/model.schema in a
// scratch folder on a chosen storage back-end (the test back-end "ksfaketable" or the table-file
// engine "kstable"), named as the calling thread's model database while it lives, and the list
// of every generated table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect/database/data_system.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

namespace testing_support {

// Every generated model table, the first file's tables first, each file in registration order.
inline std::vector<const ModelTableSpec*> AllModelTables() {
  std::vector<const ModelTableSpec*> tables;
  size_t count = 0;
  const ModelTableSpec* const* first = ModelTables_fwdmodel_1(count);
  tables.insert(tables.end(), first, first + count);
  const ModelTableSpec* const* second = ModelTables_fwdmodel_2(count);
  tables.insert(tables.end(), second, second + count);
  return tables;
}

// Creates a model database from gen/model/model.schema in `folder` on the back-end `backEnd`
// and leaves it open.
inline bool CreateModelDatabase(DataSystem& database, const ScratchFolder& folder, const std::string& backEnd,
                                const char* name = "model") {
  return CreateSchemaDatabase(database, folder, backEnd, KS_MODEL_SCHEMA, name);
}

// Inserts one record of `Cursor`'s table, filled by `fill`, into the thread's model database and
// gives its identifier (0 when the insert failed, which the test also reports).
template <class Cursor, class Fill>
LONG InsertModelRecord(Fill fill) {
  typename Cursor::EntityType record;
  fill(record);
  Cursor cursor;
  EXPECT_TRUE(cursor.Insert(record));
  return cursor.Valid() ? static_cast<LONG>(static_cast<OId>(cursor).Number()) : 0;
}

class ModelTableDatabase {
 public:
  explicit ModelTableDatabase(const std::string& backEnd, const char* name = "model") {
    created = CreateModelDatabase(database, folder, backEnd, name);
    scope = std::make_unique<ModelDatabaseScope>(database);
  }
  ~ModelTableDatabase() {
    scope.reset();
    database.Close();
  }

  bool Created() const { return created; }
  DataSystem& Get() { return database; }
  // Closes the database and opens it again: every declaration goes with the close.
  bool Reopen() { return database.Close() && database.Open(false); }

 private:
  ScratchFolder folder;
  DataSystem database;
  std::unique_ptr<ModelDatabaseScope> scope;
  bool created = false;
};

}  // namespace testing_support
