// The profile form of a table description: the "tables" section, and the sections
// "<table> fields" and "<table> indexes" of a table definition profile.
#include "collect/dbbase/table_base.h"
#include "collect/containers/string_list.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/path_tools.h"
#include "standard/profile.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\tablebase"

namespace {

LString NameOrDot(const LString& name) { return name.length() > 0 ? name : LString("."); }

}  // namespace

// "tables": item = table name, value = "<model module>,<module>,<class>" with "." for an empty
// name (the class name is followed by a comma only when it is set). "<F> fields": one field
// line per field. "<F> indexes": "PrimaryIndex", then one line per secondary index.
void TableBase::Write(Profile& profile) const {
  const LString file = JustFileName(tableName);
  profile.Add("tables", tableName,
              NameOrDot(modelModuleName) + "," + NameOrDot(moduleName) + "," +
                  (className.length() > 0 ? className + "," : LString(".")));
  for (DWORD i = 0; i < Fields().Count(); ++i)
    profile.Add(file + " fields", Fields()[i].Name(), Fld2Str(Fields()[i]));
  profile.Add(file + " indexes", "PrimaryIndex", Index2Str(PrimaryIndex()));
  for (DWORD i = 0; i < SecondaryIndexes().Count(); ++i)
    profile.Add(file + " indexes", SecondaryIndexes()[i].Name(), Index2Str(SecondaryIndexes()[i]));
}

void TableBase::ReadFields(Profile& profile) {
  const LString file = JustFileName(tableName);
  const LString section = file + " fields";
  const StringList items = profile.GetList(section);
  if (items.Count() == 0) ThrowXmsg("Failed to find field information about " + file);
  FlushFields();
  for (DWORD i = 0; i < items.Count(); ++i) {
    const LString value = profile.GetString(section, items[i]);
    const LString line = items[i] + "=" + value;
    try {
      auto field = std::make_unique<TableDefinition_Field>();
      field->Name() = items[i];
      field->OurFld(static_cast<WORD>(i));
      Str2Fld(*field, value);
      AddField(field.get());
      field.release();
    } catch (const Xmsg& failure) {
      ThrowXmsg("Error - " + failure.why() + "\nin line " + line + " in table definition for " + tableName);
    } catch (...) {
      ThrowXmsg("Error - Unknown error in line " + line + " in table definition for " + tableName);
    }
  }
}

void TableBase::ReadIndexes(Profile& profile) {
  const LString file = JustFileName(tableName);
  const LString section = file + " indexes";
  const StringList items = profile.GetList(section);
  KS_REQUIRE(Fields().Ownership());
  FlushIndexes();
  for (DWORD i = 0; i < items.Count(); ++i) {
    const LString value = profile.GetString(section, items[i]);
    const LString line = items[i] + "=" + value;
    auto index = std::make_unique<Index>();
    const bool primary = to_lower(items[i]) == "primaryindex";
    try {
      if (primary)
        index->PrimaryIndex(true);
      else
        index->Name(items[i]);
      Index2Fld(*index, Fields(), value);
    } catch (const Xmsg& failure) {
      ThrowXmsg("Error " + failure.why() + " in line '" + line + "' in table definition for " + tableName);
    } catch (...) {
      ThrowXmsg("Unknown Error in line '" + line + "' in table definition for " + tableName);
    }
    if (primary) {
      if (PrimaryIndexPtr() != nullptr)
        ThrowXmsg("Duplicate primary index in line\n" + line + "\nin table definition for " + tableName);
      PrimaryIndexPtr() = std::move(index);
    } else {
      KS_REQUIRE(secondaryIndexes != NULL);
      secondaryIndexes->Append(index.release());
    }
  }
}

void TableBase::Read(Profile& profile) {
  ReadFields(profile);
  ReadIndexes(profile);
  FieldList::ReorderByIndexes(fieldList, *secondaryIndexes);
}
