// Writes one generated file of model tables: for each table of the file (the tables of its
// "[Check record sizes <file>]" section, in that order) the field struct, the record class
// `<T>Data`, a stand-in entity class `<T>` (until the entity is written by hand; for a few model
// tables it declares the nested cursors and members that source/model already defines; a
// hand-written entity is declared ahead and its header included at the end of the file), the type
// buffer `<T>_TB`, one key and one cursor class per index, the table's description (fields,
// widths, defaults, indexes) as constant data, and the registration of the tables' type-access
// factories in the file's order. The behaviour lives in the templates and functions of
// source/collect/gentables; the generated code holds names, types and data only. Each table's
// description names the schema's database function, which the unit's database header declares.
//
// A table the writer cannot express (an unknown kind or content class, a name that is no C++
// name, a default that does not read as its kind) is a `std::runtime_error` naming it.
#pragma once

#include <string>

#include "schema_definition.h"

struct TableUnit {
  std::string name;    // "fwdmodel_1": the file names and the figures' section
  std::string folder;  // "gen/model"
  std::string origin;  // what the definition was read from, for the files' first comment
  std::string identifiers = "modeloid";  // the unit of the schema's typed identifiers
  std::string database = "TheDatabase";  // the calling thread's database of the schema
  std::string databaseHeader = "model/tables/model_database.h";  // declares `database`
};

std::string TableHeader(const SchemaDefinition& schema, const TableUnit& unit);
std::string TableSource(const SchemaDefinition& schema, const TableUnit& unit);
