// The schema definition text: structure through the schema's profile form, record sections,
// section order and the top tables.
#include "collect/database/database_definition.h"

#include <ostream>
#include <set>

#include "collect/database/database_parameters.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/schema_profile.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/path_tools.h"
#include "standard/profile.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\database\\dbdefinition"

namespace {

const char kRecordWord[] = "record";

bool StartsWithDigitOrTilde(const LString& token) {
  const char first = token[0];
  return (first >= '0' && first <= '9') || first == '~';
}

bool IsIdentifierField(const Field& field) {
  return field.LogicalType() == dbAUTOINC || field.LogicalType() == dbOID;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ExportSubstDict

void ExportSubstDict::InsertToken(const LString& tableName, const WORD& fieldNumber, const DWORD& fieldValue,
                                  const LString& token) {
  const LString stripped = StripString(token);
  KS_REQUIRE(stripped.length() > 0);
  const auto key = std::make_tuple(std::string(to_lower(StripString(tableName)).c_str()), fieldNumber, fieldValue);
  if (data.count(key) != 0)
    ThrowXmsg("Error _ExportSubstData::InsertToken - Token already exists.  Table Name = " + tableName +
              ", FieldNum = " + DWord2Str(fieldNumber) + ", FieldValue = " + DWord2Str(fieldValue) +
              ", Token = " + token);
  data.emplace(key, stripped);
}

LString ExportSubstDict::FindToken(const LString& tableName, const WORD& fieldNumber, const DWORD& fieldValue) const {
  const auto found = data.find(std::make_tuple(std::string(to_lower(StripString(tableName)).c_str()), fieldNumber, fieldValue));
  return found == data.end() ? LString() : found->second;
}

// ---------------------------------------------------------------------------------------------
// DatabaseDefinition

DatabaseDefinition::DatabaseDefinition()
    : tables(std::make_unique<ListOfTableBase>()), records(std::make_unique<RecordList>()) {}

DatabaseDefinition::~DatabaseDefinition() = default;

const ListOfTableBase& DatabaseDefinition::Tables() const {
  KS_REQUIRE(tables != NULL);
  return *tables;
}

const RecordList& DatabaseDefinition::Records() const {
  KS_REQUIRE(records != NULL);
  return *records;
}

bool DatabaseDefinition::Read(const LString& fileName) {
  if (!Exists(fileName)) {
    DebugString("DatabaseDefinition::Read: Error - " + fileName + " does not exist", kSourcePath, __LINE__);
    return false;
  }
  Profile profile(fileName, LString(), false);
  return ReadProfile(profile);
}

bool DatabaseDefinition::Read(const ListOfTableBase& list) {
  tables = CopyListOfTableBase(list);
  records = std::make_unique<RecordList>();
  return true;
}

bool DatabaseDefinition::ReadProfile(const Profile& constProfile) {
  // The schema reader takes the profile by reference; it only reads from it.
  Profile& profile = const_cast<Profile&>(constProfile);
  if (!ReadSchemaDefinition(profile, *tables)) return false;
  // Every stored table is kept in the order of its primary index.
  ListOfTableBase::Cursor each(*tables);
  for (each.ToFirst(); each.Valid(); each++)
    if (each->PrimaryIndexPtr() == nullptr) ThrowXmsg("No primary index in table definition for " + each->TableName());

  records = std::make_unique<RecordList>();
  const TableList order = TableDependencyOrder(*tables);
  for (DWORD i = 0; i < order.Count(); ++i) {
    const TableBase* table = tables->Find(static_cast<unsigned short>(order[i]));
    KS_REQUIRE(table != NULL);
    const LString prefix = JustFileName(table->TableName()) + " " + kRecordWord;
    const StringList sections = SortSections(profile.GetMatchingSections(prefix));
    for (DWORD s = 0; s < sections.Count(); ++s) {
      const StringList items = profile.GetList(sections[s]);
      if (items.Count() == 0) continue;
      Record record(table->TableName(), Record::insertion);
      for (DWORD f = 0; f < items.Count(); ++f)
        record.Append(RecordField(items[f], StripString(profile.GetString(sections[s], items[f]))));
      records->Append(record);
    }
  }
  return true;
}

bool DatabaseDefinition::ReadRelationships(Profile& profile) { return ReadSchemaRelationships(profile, *tables); }

bool DatabaseDefinition::Write(const LString& fileName) const {
  Profile profile(fileName, LString(), false);
  return WriteProfile(profile);
}

bool DatabaseDefinition::WriteProfile(Profile& profile) const {
  if (!WriteSchemaDefinition(*tables, profile)) return false;
  if (handleRecords && records->Count() > 0) WriteRecordsToProfile(*records, profile, false);
  profile.Flush();
  return true;
}

bool DatabaseDefinition::WriteRecordsToProfile(const RecordList& list, Profile& profile, const bool& exportForm) const {
  ListOfTableBase::Cursor table(*tables);
  for (table.ToFirst(); table.Valid(); table++) {
    DWORD counter = 1;
    const DWORD hash = Record::Hash(table->TableName());
    const FieldList& fields = table->Fields();
    for (DWORD r = 0; r < list.Count(); ++r) {
      const Record& record = list[r];
      if (record.TableHash() != hash) continue;
      LString section = JustFileName(table->TableName()) + " " + kRecordWord + " ";
      if (exportForm) {
        const RecordField* recFld = record.Find("ObjectId");
        KS_REQUIRE(recFld != NULL);
        section += "~" + recFld->Value();
      } else {
        section += DWord2Str(counter++);
      }
      for (DWORD f = 0; f < fields.Count(); ++f) {
        const RecordField* value = record.Find(fields[f].Name());
        if (value == nullptr || value->Value().length() == 0) continue;
        if (exportForm && IsIdentifierField(fields[f]))
          profile.Add(section, fields[f].Name(), "[" + value->Value() + "]");
        else
          profile.Add(section, fields[f].Name(), value->Value());
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Section order and top tables

StringList SortSections(const StringList& sections) {
  std::map<LString, LString> sorter;  // token -> section name
  for (DWORD i = 0; i < sections.Count(); ++i) {
    const LString lower = to_lower(sections[i]);
    const DWORD at = lower.find(kRecordWord, 0);
    if (at == 0xFFFFFFFFu) {
      const LString text = "Error: SortSections : section MUST have \"record\" : section was " + sections[i];
      DebugString(text, kSourcePath, __LINE__);
      ThrowXmsg(text);
    }
    const LString token = StripString(lower.substr(at + sizeof(kRecordWord) - 1, 0xFFFFFFFFu));
    // Section names come from outside texts: an empty or repeated token is refused, not fatal.
    if (token.length() == 0) ThrowXmsg("token.length() > 0 : section was " + sections[i]);
    if (!StartsWithDigitOrTilde(token)) {
      const LString text =
          "Error : SortSections : section token identifier MUST start with a digit or ~ : section was " + sections[i];
      DebugString(text, kSourcePath, __LINE__);
      ThrowXmsg(text);
    }
    if (!sorter.emplace(token, sections[i]).second)
      ThrowXmsg("Error : SortSections : two sections with the token " + token + " : section was " + sections[i]);
  }
  StringList sorted;
  for (const auto& [token, section] : sorter) sorted.Append(section);
  return sorted;
}

namespace {

// Itself plus every class reachable through master relationships (a class reached twice counts
// twice); a class already on the current path is not followed again.
DWORD ReachableCount(const RelationshipList& relationships, const LString& className, std::set<LString>& path) {
  const LString key = to_lower(className);
  if (!path.insert(key).second) {
    DebugString("TopTables: Warning - master relationships form a cycle through " + className, kSourcePath, __LINE__);
    return 0;
  }
  DWORD count = 1;
  for (DWORD i = 0; i < relationships.Count(); ++i) {
    const Relationship& relationship = relationships[i];
    if (relationship.Type() == Relationship::Master && relationship.LocalClass().icompare(className) == 0)
      count += ReachableCount(relationships, relationship.RemoteClass(), path);
  }
  path.erase(key);
  return count;
}

}  // namespace

StringList TopTables(const ListOfTableBase& tables, std::ostream* out) {
  const RelationshipList& relationships = tables.Relationships();
  std::vector<std::pair<LString, DWORD>> ordered;
  ListOfTableBase::Cursor table(tables);
  for (table.ToFirst(); table.Valid(); table++) {
    const LString className = table->ClassName();
    bool isRemote = false;
    for (DWORD i = 0; i < relationships.Count() && !isRemote; ++i)
      isRemote = relationships[i].Type() == Relationship::Master &&
                 relationships[i].RemoteClass().icompare(className) == 0;
    if (isRemote) continue;
    std::set<LString> path;
    const DWORD count = ReachableCount(relationships, className, path);
    // Before the first name with a smaller count: equal counts keep their list order.
    auto at = ordered.begin();
    while (at != ordered.end() && at->second >= count) ++at;
    ordered.insert(at, {className, count});
  }
  StringList names;
  for (const auto& [name, count] : ordered) {
    if (out != nullptr) *out << name.c_str() << ": " << count << "\n";
    names.Append(name);
  }
  return names;
}

StringList TopTables(const DatabaseDefinition& definition, std::ostream* out) {
  return TopTables(definition.Tables(), out);
}
