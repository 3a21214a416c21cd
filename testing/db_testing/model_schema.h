// Test helpers for the model library's schema: the path of the model's schema definition in the
// source tree, and the table list of a registered snapshot.
#pragma once

#include <cstdlib>
#include <string>

#include "collect/database/schema_versions.h"
#include "collect/dbbase/schema.h"

namespace db_testing {

inline std::string ModelSchemaPath() {
  const char* sourceRoot = std::getenv("KS_SOURCE_DIR");
  const std::string root = sourceRoot != nullptr && *sourceRoot != '\0' ? sourceRoot : KS_TEST_SOURCE_ROOT;
  return root + "/gen/model/model.schema";
}

// Decodes the snapshot of that name from the manager into `tables`.
inline void ReadSnapshot(const DBVersionManager& manager, const char* name, ListOfTableBase& tables) {
  GetListOfTableBase(tables, manager.FindB64TableStream(name));
}

}  // namespace db_testing
