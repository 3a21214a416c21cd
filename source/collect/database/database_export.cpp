// The schema definition of an open database, and export records with symbolic keys.
#include "collect/database/database.h"
#include "collect/database/database_definition.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\collect\\database\\dbexport"

bool DatabaseDefinition::Read(Database& database) {
  const bool wasOpen = database.IsOpen();
  if (!database.Open(false)) {
    DebugString("Failed to open " + database.Params().Description(), kSourcePath, __LINE__);
    return false;
  }
  tables = std::make_unique<ListOfTableBase>();
  records = std::make_unique<RecordList>();
  if (!database.Examine(*tables)) {
    DebugString("Failed to read structure on " + database.Params().Description(), kSourcePath, __LINE__);
    return false;
  }
  if (handleRecords && !database.ReadRecords(*records, nullptr)) {
    DebugString("Failed to read records on " + database.Params().Description(), kSourcePath, __LINE__);
    return false;
  }
  if (!wasOpen) database.Close();
  return true;
}

bool DatabaseDefinition::GenerateExportRecords(RecordList& out, Database& database, const RecordList& toExport,
                                               const LString& prefix) {
  KS_REQUIRE(tables != NULL);
  if (!Read(database)) {
    DebugString("Failed Read in DatabaseDefinition::ExportRecords", kSourcePath, __LINE__);
    return false;
  }
  if (!database.Open(false)) {
    DebugString("Failed database open in DatabaseDefinition::ExportRecords", kSourcePath, __LINE__);
    return false;
  }
  out.Clear();
  ExportSubstDict dict;
  const TableList order = TableDependencyOrder(*tables);
  for (DWORD i = 0; i < order.Count(); ++i) {
    const TableBase* table = tables->Find(static_cast<unsigned short>(order[i]));
    KS_REQUIRE(table != NULL);
    const DWORD hash = Record::Hash(table->TableName());
    for (DWORD r = 0; r < toExport.Count(); ++r) {
      if (toExport[r].TableHash() != hash) continue;
      Record exported;
      if (!ExportRecord(exported, database, *table, toExport[r], dict, tables->Relationships(), prefix)) return false;
      out.Append(exported);
    }
  }
  return true;
}

bool DatabaseDefinition::ExportRecord(Record& out, Database& database, const TableBase& table, const Record& toExport,
                                      ExportSubstDict& dict, const RelationshipList& relationships,
                                      const LString& prefix) {
  out.Clear();
  database.ReadRecord(out, toExport);
  const FieldList& fields = table.Fields();
  for (DWORD f = 0; f < fields.Count(); ++f) {
    const Field& field = fields[f];
    if (field.LogicalType() != dbAUTOINC && field.LogicalType() != dbOID) continue;
    const RecordField* recFld = out.Find(field.Name());
    KS_REQUIRE(recFld != NULL);
    std::uint32_t value = 0;
    Str2Word(recFld->Value(), value);
    if (field.LogicalType() == dbAUTOINC) {
      LString token = dict.FindToken(table.TableName(), field.Number(), value);
      if (token.length() == 0) {
        token = to_upper(prefix + "_" + table.TableName() + "_" + field.Name() + "_" + DWord2Str(value));
        dict.InsertToken(table.TableName(), field.Number(), value, token);
      }
      out.Replace(field.Name(), token);
      continue;
    }
    const Relationship* match = nullptr;
    for (DWORD i = 0; i < relationships.Count(); ++i) {
      const Relationship& rel = relationships[i];
      if (rel.Type() != Relationship::Dependent || rel.LocalTable().icompare(table.TableName()) != 0) continue;
      if (rel.Fields().Count() != 1 || rel.Fields()[0].Name().icompare(field.Name()) != 0) continue;
      const bool oneToOne = rel.RelType() == Relationship::One2One;
      KS_REQUIRE(oneToOne);
      KS_REQUIRE(rel.RemoteFields().Count() == 1);
      if (match != nullptr) {
        DebugString("Error - already found dependent relationship for field " + field.Name() + " on table " +
                        table.TableName(),
                    kSourcePath, __LINE__);
        return false;
      }
      match = &rel;
    }
    if (match == nullptr) continue;
    const LString token = dict.FindToken(match->RemoteTable(), match->RemoteFields()[0].Number(), value);
    if (token.length() > 0) out.Replace(field.Name(), token);
  }
  return true;
}
