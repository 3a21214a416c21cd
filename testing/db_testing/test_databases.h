// Test helpers for the database core: databases in a scratch folder on the test back-end, a
// small schema definition text, and a fixed program version.
//
// The back-end module is named once here: the tests run on the small file-backed back-end of
// testing/modules/ksfaketable, or on the module that the environment variable KS_TEST_BACKEND
// names (ctest runs the database core's tests a second time on the table-file engine, kstable).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "collect/database/database.h"
#include "collect/database/database_definition.h"
#include "collect/dbbase/record.h"
#include "standard/profile.h"
#include "standard/program_version.h"
#include "support/scratch_folder.h"

namespace db_testing {

inline constexpr char kBackEndModule[] = "ksfaketable";

inline std::string BackEndModule() {
  const char* chosen = std::getenv("KS_TEST_BACKEND");
  return chosen != nullptr && *chosen != '\0' ? chosen : kBackEndModule;
}

// Whether the tests run on the table-file engine.
inline bool OnTableFileEngine() { return BackEndModule() == "kstable"; }

// Parameters of the database `name` in `folder` on the test back-end.
inline DatabaseParameters ParametersIn(const testing_support::ScratchFolder& folder, const char* name,
                                       const std::string& moreSettings = "") {
  DatabaseParameters parameters("tabledb:" + folder.Path(), name, "");
  parameters.initParams = LString(("DataBaseType=" + BackEndModule() + ";" + moreSettings).c_str());
  return parameters;
}

inline std::unique_ptr<Profile> ProfileOf(const std::string& text) {
  return std::make_unique<Profile>(text.data(), static_cast<unsigned int>(text.size()));
}

// Sets the program version (major and minor); every test that opens a database sets its own.
class ProgramVersionScope {
 public:
  ProgramVersionScope(unsigned int major, unsigned int minor) { Set(major, minor); }
  static void Set(unsigned int major, unsigned int minor) {
    ProgramVersion version;
    version.MajorVersion(major);
    version.MinorVersion(minor);
    SetProgramVersion(version);
  }
};

// A firm with its periods: a master table and a dependent one, and initial records.
inline constexpr char kFirmDefinition[] =
    "[tables]\n"
    "FIRM=.,ksdata,Firm,\n"
    "FIRMPER=.,ksdata,FirmPeriod,\n"
    "[FIRM fields]\n"
    "ObjectId=dbAUTOINC(OID_Firm),1,0,FALSE,,,,,\n"
    "Name=dbSTRING,40,0,FALSE,,,,,\n"
    "Cash=dbFLOAT,1,2,FALSE,,,,,\n"
    "[FIRM indexes]\n"
    "PrimaryIndex=UNIQUE,CASE,ObjectId\n"
    "[FIRM relationships]\n"
    "Periods=Master,One2Many,Optional,FIRMPER,1,ObjectId,Firm_OID\n"
    "[FIRMPER fields]\n"
    "ObjectId=dbAUTOINC(OID_FirmPeriod),1,0,FALSE,,,,,\n"
    "Firm_OID=dbOID(OID_Firm),1,0,FALSE,,,,,\n"
    "Period=dbINT16,1,0,FALSE,,,,,\n"
    "[FIRMPER indexes]\n"
    "PrimaryIndex=UNIQUE,CASE,ObjectId\n"
    "Firm=NONUNIQUE,CASE,Firm_OID,Period\n"
    "[FIRM record 1]\n"
    "ObjectId=[F1]\n"
    "Name=Alpha\n"
    "Cash=10.5\n"
    "[FIRM record 2]\n"
    "ObjectId=[F2]\n"
    "Name=Beta\n"
    "[FIRMPER record 1]\n"
    "ObjectId=[P1]\n"
    "Firm_OID=[F1]\n"
    "Period=1\n"
    "[FIRMPER record 2]\n"
    "ObjectId=[P2]\n"
    "Firm_OID=[F2]\n"
    "Period=1\n";

// The databases in a folder (back-ends keep one or more files per database, all named after it).
inline std::set<std::string> DatabasesIn(const std::string& folder) {
  std::set<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(entry.path().stem().string());
  return names;
}

// The value of a field of the first record of `table` whose `keyField` is `keyValue`, or
// "(none)".
inline std::string ValueOf(const RecordList& records, const char* table, const char* keyField, const char* keyValue,
                           const char* field) {
  for (DWORD i = 0; i < records.Count(); ++i) {
    const Record& record = records[i];
    if (record.TableHash() != Record::Hash(table)) continue;
    const RecordField* key = record.Find(keyField);
    if (key == nullptr || key->Value() != keyValue) continue;
    const RecordField* value = record.Find(field);
    return value ? value->Value().c_str() : "(none)";
  }
  return "(none)";
}

}  // namespace db_testing
