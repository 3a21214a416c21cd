// Test helper: a database made from a schema definition (gen/<schema>/<schema>.schema) in a
// scratch folder on a chosen storage back-end (the test back-end "ksfaketable" or the
// table-file engine "kstable"), left open.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "collect/database/data_system.h"
#include "collect/database/database_definition.h"
#include "standard/profile.h"
#include "standard/program_version.h"
#include "standard/version_info.h"
#include "support/scratch_folder.h"

namespace testing_support {

inline bool CreateSchemaDatabase(DataSystem& database, const ScratchFolder& folder, const std::string& backEnd,
                                 const char* schemaPath, const char* name) {
  ProgramVersion version;
  version.MajorVersion(5);
  version.MinorVersion(63);
  SetProgramVersion(version);
  DatabaseParameters parameters("tabledb:" + folder.Path(), name, "");
  parameters.initParams = LString(("DataBaseType=" + backEnd + ";").c_str());
  database = parameters;
  std::ifstream file(schemaPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  const std::string schema = text.str();
  Profile profile(schema.data(), static_cast<unsigned int>(schema.size()));
  DatabaseDefinition definition;
  if (!definition.Read(profile) || !database.Params().Definition(definition) || !database.CreateNew(VersionInfo()))
    return false;
  return database.IsOpen() || database.Open(false);
}

}  // namespace testing_support
