#include "model/tables/model_database.h"

#include "modproc/model_data_system.h"

namespace {

constinit thread_local Database* modelTablesDatabase = nullptr;

}  // namespace

Database& TheDatabase() {
  if (modelTablesDatabase != nullptr) return *modelTablesDatabase;
  return *ThreadModelDataSystem();
}

ModelDatabaseScope::ModelDatabaseScope(Database& database) : previous(modelTablesDatabase) {
  modelTablesDatabase = &database;
}

ModelDatabaseScope::~ModelDatabaseScope() { modelTablesDatabase = previous; }
