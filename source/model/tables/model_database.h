// The model tables' database: the calling thread's model database, which every generated model
// table names as its schema's database.
#pragma once

class Database;

// The calling thread's model database: the one a scope names (tests, tools), else the thread's
// own `ModelDataSystem`, made on the thread's first use.
Database& TheDatabase();
class ModelDatabaseScope {
 public:
  explicit ModelDatabaseScope(Database& database);
  ~ModelDatabaseScope();
  ModelDatabaseScope(const ModelDatabaseScope&) = delete;
  ModelDatabaseScope& operator=(const ModelDatabaseScope&) = delete;

 private:
  Database* previous;
};
