// The model schema's names in a model database: the named cursors of every model table, under
// its record class name, in the tables' registration order.
//
// Runs once for each thread's model database when it is made; the names go into the
// database's own registry and live with it.
#pragma once

class Database;

void RegisterModelSchema(Database& database);
