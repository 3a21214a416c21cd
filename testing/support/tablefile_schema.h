// Test helper for the table-file engine: table definitions written as the lines of a table
// definition profile, and the program version a new database records.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "collect/dbbase/field.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/table_base.h"
#include "collect/dbbase/table_index.h"
#include "standard/program_version.h"

namespace testing_support {

// name, field line ("dbINT32,4,0,FALSE,,,,,").
using FieldLines = std::vector<std::pair<const char*, const char*>>;
// name, index line ("UNIQUE,CASE,ObjectId"); the first is the primary index.
using IndexLines = std::vector<std::pair<const char*, const char*>>;

// A table definition in the current schema version.
inline std::unique_ptr<TableBase> TableDefinition(const char* name, const FieldLines& fields, const IndexLines& indexes) {
  auto table = std::make_unique<TableBase>(name);
  for (const auto& [fieldName, line] : fields) {
    auto field = std::make_unique<TableDefinition_Field>();
    field->Name() = fieldName;
    Str2Fld(*field, line);
    table->AddField(field.release());
  }
  for (size_t i = 0; i < indexes.size(); ++i) {
    auto index = std::make_unique<Index>();
    index->Name(indexes[i].first);
    Index2Fld(*index, table->Fields(), indexes[i].second);
    if (i == 0) {
      index->PrimaryIndex(true);
      table->PrimaryIndexPtr() = std::move(index);
    } else {
      table->SecondaryIndexes().Append(index.release());
    }
  }
  table->ForceLoadVersion(VersionId(2002));
  return table;
}

// A schema of the given tables (taken over).
inline std::unique_ptr<ListOfTableBase> SchemaOf(std::vector<std::unique_ptr<TableBase>> tables) {
  auto schema = std::make_unique<ListOfTableBase>();
  for (auto& table : tables) schema->Insert(table.release());
  schema->ForceLoadVersion(VersionId(2002));
  return schema;
}

// Sets the version a new database records as its creator (once per test program).
inline void EnsureProgramVersion() {
  static bool set = false;
  if (set) return;
  ProgramVersion version;
  version.MajorVersion(6);
  version.MinorVersion(84);
  version.SubVersion1(10);
  version.SubVersion2(15);
  version.Name("kstable_tests");
  SetProgramVersion(version);
  set = true;
}

}  // namespace testing_support
