// The administration tables' database: the calling thread's administration database, which
// every generated administration table names as its schema's database.
#pragma once

class Database;

namespace admin {

Database& TablesDatabase();

}  // namespace admin
