// The schema-definition text: reading and writing the tables and relationships of a schema.
#include "collect/dbbase/schema_profile.h"

#include <memory>

#include "collect/containers/string_list_tools.h"
#include "collect/dbbase/schema.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/path_tools.h"
#include "standard/profile.h"
#include "standard/string_tools.h"
#include "system/yield.h"

#define kSourcePath "source\\collect\\dbdefinition"

namespace {

const char kTables[] = "tables";

LString RelationshipSection(const LString& tableName) { return JustFileName(tableName) + " relationships"; }

// "." stands for an empty name.
LString NameOf(const LString& piece) { return piece == "." ? LString() : piece; }

// The table of a "tables" item: its value split at every comma, the first three pieces the
// model module, module and class names; later pieces are ignored.
std::unique_ptr<TableBase> TableOf(const LString& name, const LString& value) {
  auto table = std::make_unique<TableBase>(name);
  const StringList pieces = ParseDelimitedString(value, ",");
  if (pieces.Count() > 0) table->ModelModuleName(NameOf(pieces[0]));
  if (pieces.Count() > 1) table->ModuleName(NameOf(pieces[1]));
  if (pieces.Count() > 2) table->ClassName(NameOf(pieces[2]));
  return table;
}

// The fields of `table` named by `names`, as a list that refers to them.
void FindFields(const TableBase& table, const StringList& names, DWORD first, DWORD count, FieldList& fields) {
  for (DWORD i = first; i < first + count; ++i) {
    const Field* field = table.Fields().Find(names[i]);
    if (field == nullptr) ThrowXmsg("Field " + names[i] + " not found");
    fields.Append(field);
  }
}

// One relationship item of our table. A dependent item is skipped: the dependent side of every
// relationship is made from its master.
void ReadRelationship(ListOfTableBase& schema, ListOfTableBase::Cursor& ourTable, const LString& name,
                      const LString& value) {
  const StringList pieces = ParseDelimitedString(value, ",");
  auto relationship = std::make_unique<Relationship>(schema);
  relationship->Name(name);
  relationship->LocalTable(ourTable->TableName());
  relationship->LocalClass(ourTable->ClassName());
  relationship->Type(Relationship::Type(pieces[0]));
  if (relationship->Type() == Relationship::Dependent) return;
  if (pieces.Count() < 6) ThrowXmsg("Short of relationship parameters");
  relationship->RelType(Relationship::RelType(pieces[1]));
  relationship->Required(to_lower(pieces[2]) == "required");

  ListOfTableBase::Cursor otherTable(schema);
  if (!otherTable.Find(pieces[3])) ThrowXmsg("Unable to locate " + pieces[3]);
  relationship->RemoteTable(otherTable->TableName());
  relationship->RemoteClass(otherTable->ClassName());

  std::uint32_t count = 0;
  if (!Str2Word(pieces[4], count)) count = 0;
  StringList names;
  for (DWORD i = 5; i < pieces.Count(); ++i) names.Append(pieces[i]);
  if (names.Count() > 2 * count) ThrowXmsg("Too many fields in relationship");
  if (names.Count() < 2 * count) ThrowXmsg("Too few fields in relationship");

  FieldList fields(false), remoteFields(false);
  FindFields(ourTable(), names, 0, count, fields);
  FindFields(otherTable(), names, count, count, remoteFields);
  relationship->Fields(fields);
  relationship->RemoteFields(remoteFields);
  KS_ASSERT(relationship->Type() == Relationship::Master);

  Relationship& master = *relationship;
  schema.Relationships().Append(relationship.release());
  SpawnRelation(schema, ourTable, otherTable, master);
}

}  // namespace

bool ReadSchemaDefinition(Profile& profile, ListOfTableBase& schema) {
  // The relationships go with the tables: kept, they would refer to the fields of destroyed tables.
  schema.Relationships().Clear();
  schema.Clear();
  const StringList names = profile.GetList(kTables);
  if (names.Count() == 0) ThrowXmsg("Failed to find information about tables to load");
  for (DWORD i = 0; i < names.Count(); ++i) {
    schema.Insert(TableOf(names[i], profile.GetString(kTables, names[i], ".")).release());
    YieldCPU();
  }
  unsigned short id = 0;
  ListOfTableBase::Cursor table(schema);
  for (table.ToFirst(); table.Valid(); table++) {
    table->Read(profile);
    // A schema's tables are found through their primary indexes, and written with them.
    if (table->PrimaryIndexPtr() == nullptr)
      ThrowXmsg("No primary index in table definition for " + table->TableName());
    table->Id(++id);
  }
  return ReadSchemaRelationships(profile, schema);
}

bool ReadSchemaRelationships(Profile& profile, ListOfTableBase& schema) {
  ListOfTableBase::Cursor table(schema);
  for (table.ToFirst(); table.Valid(); table++) {
    const LString tableName = table->TableName();
    const LString section = RelationshipSection(tableName);
    const StringList items = profile.GetList(section);
    LString line;
    try {
      for (DWORD i = 0; i < items.Count(); ++i) {
        const LString value = profile.GetString(section, items[i]);
        line = items[i] + "=" + value;
        ReadRelationship(schema, table, items[i], value);
      }
    } catch (const Xmsg& failure) {
      const LString where = line.length() > 0 ? " in line " + line : LString();
      DebugString(failure.why() + where + " in table definition for " + tableName, kSourcePath, __LINE__);
      return false;
    } catch (...) {
      const LString where = line.length() > 0 ? " in line " + line : LString();
      DebugString("Unknown error" + where + " in table definition for " + tableName, kSourcePath, __LINE__);
      return false;
    }
  }
  return true;
}

bool WriteSchemaDefinition(const ListOfTableBase& schema, Profile& profile) {
  profile.Add("Control", "Version", LONG{1});
  ListOfTableBase::Cursor table(schema);
  for (table.ToFirst(); table.Valid(); table++) table->Write(profile);

  const RelationshipList& relationships = schema.Relationships();
  for (DWORD i = 0; i < relationships.Count(); ++i) {
    const Relationship& relationship = relationships[i];
    if (relationship.Type() != Relationship::Master) continue;
    KS_REQUIRE(relationship.Fields().Count() == relationship.RemoteFields().Count());
    if (schema.Find(relationship.RemoteTable()) == nullptr) {
      DebugString("Unable to locate " + relationship.RemoteTable() + " in relationship for table " +
                      relationship.LocalTable(),
                  kSourcePath, __LINE__);
      return false;
    }
    LString value = relationship.TypeName() + "," + relationship.RelTypeName() + "," +
                    (relationship.Required() ? "Required" : "Optional") + "," + relationship.RemoteTable() + "," +
                    DWord2Str(relationship.Fields().Count());
    for (DWORD f = 0; f < relationship.Fields().Count(); ++f) value += "," + relationship.Fields()[f].Name();
    for (DWORD f = 0; f < relationship.RemoteFields().Count(); ++f)
      value += "," + relationship.RemoteFields()[f].Name();
    profile.Add(RelationshipSection(relationship.LocalTable()), relationship.Name(), value);
  }
  return true;
}
