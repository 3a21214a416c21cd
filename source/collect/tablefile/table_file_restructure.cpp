// Restructuring the stored tables of a table file to a schema, and the operations on its set of
// tables.
#include "collect/tablefile/table_file.h"

#include <cstdlib>
#include <vector>

#include "collect/containers/string_hash.h"
#include "collect/containers/string_list.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/check_text.h"
#include "collect/tablefile/db_header.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect/tablefile/tables.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/example_registry.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/memory_stream.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\collect\\tablefile\\table_file_restructure"

namespace {

void RemoveIfPresent(const LString& path) {
  if (Exists(path)) FileDelete(path);
}

}  // namespace

// A restructure is not atomic in itself: it commits a copy of the file first (N.dbr) and rolls
// the file back from it when anything fails, here or (after a crash) at the next open.
void TableFile::Restructure(const VersionInfo& codeVersion, const ListOfTableBase* schema) {
  KS_REQUIRE(file != NULL);
  KS_REQUIRE(tables != NULL);
  if (schema == nullptr) {
    StampCodeVersion(codeVersion);
    file->Flush();
    return;
  }
  const LString backup = ForceExtension(fileName, "dbr");
  const LString building = backup + ".tmp";
  file->Flush();
  {
    RemoveIfPresent(building);
    PhysicalFile copy;
    if (!copy.OpenReadWrite(building, fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__))
      ThrowXmsg("TableFile::Restructure: Error - cannot create the backup " + building);
    file->CloneFile(copy);
    if (!copy.SyncData()) ThrowXmsg(building + " failed to commit its writes to disk");
    copy.Close();
  }
  FileRename(building, backup);
  SyncFolderOf(backup);

  const ChangeCallback callback = changeCallback;
  void* const context = changeContext;
  auto rollBack = [&]() {
    DebugString("TableFile::Restructure: rolling " + fileName + " back from " + backup, kSourcePath, __LINE__);
    const LString path = fileName;
    Abandon();
    RemoveIfPresent(ForceExtension(path, "dbi"));
    RemoveIfPresent(JournalPath(path));
    FileRename(backup, path);
    SyncFolderOf(path);
    Open(path, LString(), false, dbParams, callback, context);
  };
  try {
    RestructureTables(*schema);
    StampCodeVersion(codeVersion);
    file->Flush();
  } catch (const Xmsg&) {
    rollBack();
    throw;
  } catch (const std::exception&) {
    rollBack();
    throw;
  }
  FileDelete(backup);
  SyncFolderOf(backup);
}

void TableFile::RestructureTables(const ListOfTableBase& schema) {
  RemoveRelations();
  const StringList names = TableNames();
  for (DWORD i = 0; i < names.Count(); ++i)
    if (schema.Find(names[i]) == nullptr) DropTable(names[i]);

  for (ListOfTableBase::Cursor definitions(schema); definitions.Valid(); definitions++) {
    const TableBase& definition = definitions();
    DWORD position = 0;
    bool changed = false;
    StringList newIndexNames;
    FieldList oldFields(true);
    _Table2* table = tables->Find(definition.TableName());
    if (table == nullptr) {
      auto made = std::make_unique<_Table2>(*this, definition.TableName(), NextTable(), definition.ClassName(),
                                            definition.ModuleName(), definition.ModelModuleName());
      made->RestructureHeader(position, changed, newIndexNames, oldFields, definition);
      XDRInOutStream image;
      made->Header() >> image;
      const DWORD addr = WriteBlock(0, kHeaderBlock, image);
      KS_REQUIRE_AS(addr != 0, "addr != NULL");
      made->Header().Position(addr);
      table = &tables->Insert(std::move(made));
    } else {
      table->RestructureHeader(position, changed, newIndexNames, oldFields, definition);
      XDRInOutStream image;
      table->Header() >> image;
      const DWORD addr = WriteBlock(position, kHeaderBlock, image);
      KS_REQUIRE_AS(addr != 0, "addr != NULL");
      table->Header().Position(addr);
      if (changed || newIndexNames.Count() != 0) ConvertRecords(*table, changed, newIndexNames, oldFields);
    }
    table->SetChanged();
  }
  WriteRelations(schema.Relationships());
}

void TableFile::ConvertRecords(_Table2& table, bool convert, const StringList& newIndexNames,
                               const FieldList& oldFields) {
  std::vector<TablePrimaryKey*> entries;
  entries.reserve(table.PrimaryIndex().Count());
  for (iAVLTreeBase::Node* node = table.PrimaryIndex().First(); node != nullptr; node = table.PrimaryIndex().Next(node))
    entries.push_back(static_cast<TablePrimaryKey*>(TableDataIndex::At(node)));

  std::vector<TableSecondaryIndex*> fill;
  for (DWORD n = 0; n < newIndexNames.Count(); ++n)
    for (DWORD i = 0; i < table.SecondaryIndexes().Count(); ++i)
      if (table.SecondaryIndexes()[i].Name().icompare(newIndexNames[n]) == 0) fill.push_back(&table.SecondaryIndexes()[i]);

  const TableHeaderFieldList& fields = table.Fields();
  for (TablePrimaryKey* entry : entries) {
    if (convert) {
      const TableLowRecWrap old = GetLowRec(entry->Address());
      TableOutStream reader(old.Buffer(), old.BufferSize(), false);
      Record converted(table.TableName(), Record::modification);
      for (DWORD i = 0; i < oldFields.Count(); ++i) {
        const Field& oldField = oldFields[i];
        LString text = FieldStreamString(reader, oldField);
        const Field* now = fields.Find(oldField.Name());
        if (IsBlobType(oldField.LogicalType())) {
          const DWORD address = static_cast<DWORD>(std::strtoull(text.c_str(), nullptr, 10));
          if (now == nullptr) {
            if (address != 0) Paged().Remove(address);
          } else {
            text = DWord2Str(RestructureBlob(table, oldField, *now, address, entry->Oid()));
          }
        }
        if (now != nullptr) converted.Append(RecordField(now->Name(), text));
      }
      std::unique_ptr<XDRInOutStream> encoded = RecordToStream(table, converted);
      TableLowRecWrap record(table.TableNumber(), *encoded);
      XDRInOutStream image;
      record.Write(image);
      const DWORD addr = WriteBlock(entry->Address(), kRecordBlock, image);
      KS_REQUIRE_AS(addr != 0, "addr != NULL");
      entry->Address() = addr;
    }
    for (TableSecondaryIndex* index : fill) {
      const TableLowRecWrap record = GetLowRec(entry->Address());
      std::unique_ptr<Table_Template_Key> key = index->MakeKey(record);
      if (index->Unique() && index->Find(*key, EQ) != nullptr) {
        const LString message =
            "non-unique record added to unique index " + index->Name() + ", on table " + table.TableName();
        DebugString(message, kSourcePath, __LINE__);
        ThrowXmsg(message);
      }
      auto secondary = std::make_unique<SecondaryKey>(*entry);
      index->PrimeKey(*secondary, *key);
      index->InsertEntry(std::move(secondary));
    }
  }
}

// Blob classes are found only in the registry of classes compiled into the loaded libraries;
// the module a stored field names is never loaded.
DWORD TableFile::RestructureBlob(_Table2& table, const Field& oldField, const Field& field, DWORD address,
                                 const OId& oid) {
  DWORD newVersion = field.ContentsVersion().Number();
  DWORD oldVersion = oldField.ContentsVersion().Number();
  if (newVersion == 0) newVersion = 1;
  if (oldVersion == 0) oldVersion = 1;
  const bool convert =
      newVersion != oldVersion && oldField.ModuleName().length() != 0 && oldField.ClassName().length() != 0;
  if (!convert && (oldField.Number() == field.Number() || address == 0)) return address;

  KS_REQUIRE_AS(Valid(oid), "::Valid(oid)");
  Blob blob;
  DateTime stamp;
  if (address != 0) ReadBlob(blob, address, table.TableNumber(), oldField.Number(), oid, stamp);
  if (convert) {
    if (oldField.ClassName() != field.ClassName())
      ThrowXmsg("TableFile::RestructureBlob: Error - field " + field.Name() + " changed its class from " +
                oldField.ClassName() + " to " + field.ClassName() + " (oldField.ClassName() == field.ClassName())");
    std::unique_ptr<BaseExample> example = BaseExample::CreateInstance(oldField.ClassName().c_str());
    if (example) {
      if (address != 0) {
        XDRInOutStream stored;
        stored.Store(blob.Data(), blob.Size());
        example->Stream(static_cast<const OutStream&>(stored));
      }
      if (auto* versioned = dynamic_cast<VersionedObject*>(example.get())) versioned->ForceLoadVersion(field.ContentsVersion());
      XDRInOutStream current;
      example->Stream(static_cast<InStream&>(current));
      blob.Set(current);
    } else {
      DebugString("TableFile::RestructureBlob: Warning - class " + oldField.ClassName() + " of field " + field.Name() +
                      " is not known to this program; its blobs are kept as they are",
                  kSourcePath, __LINE__);
    }
  }
  const DWORD newBlobAddr = WriteBlob(table.TableNumber(), field.Number(), oid, blob.Data(), blob.Size(), stamp);
  KS_REQUIRE_AS(newBlobAddr != 0, "newBlobAddr != NULL");
  if (address != 0) Paged().Remove(address);
  return newBlobAddr;
}

void TableFile::StampCodeVersion(const VersionInfo& codeVersion) {
  DBHeader header;
  GetDBHeader(header);
  const DWORD storedVersion = header.version;
  if (header.version != DBHeader::kVersion) {
    KS_REQUIRE_AS(DBHeader::kVersion > header.version, "DBHEADER_LOAD_VERSION > data.version");
    header.version = DBHeader::kVersion;
    SetDBHeader(header);
  }
  DBHeaderData data;
  if (storedVersion == DBHeader::kOldVersion) {
    data.tag = DBHeaderData::kTag;
    data.version = DBHeaderData::kOldVersion;
    data.uniqueName = MakeUniqueName();
    uniqueName = data.uniqueName;
  } else {
    GetDBHeaderData(data);
  }
  if (data.version != DBHeaderData::kVersion) {
    KS_REQUIRE_AS(DBHeaderData::kVersion > data.version, "DBHEADERDATA_LOAD_VERSION > data.version");
    data.version = DBHeaderData::kVersion;
  }
  data.dbCodeVersion = codeVersion;
  SetDBHeaderData(data);
}

void TableFile::DropTable(const LString& name) {
  KS_REQUIRE_AS(relationsAddress == 0, "relationsAddress == NULL");
  _Table2& table = FindTable(name);
  table.SecondaryIndexes().Clear();
  std::vector<DWORD> addresses;
  addresses.reserve(table.PrimaryIndex().Count());
  for (iAVLTreeBase::Node* node = table.PrimaryIndex().First(); node != nullptr; node = table.PrimaryIndex().Next(node))
    addresses.push_back(TableDataIndex::At(node)->Address());
  table.PrimaryIndex().Clear();
  for (DWORD address : addresses) Paged().Remove(address);
  if (table.Header().Position() != 0) Paged().Remove(table.Header().Position());
  tables->Remove(table.TableName());
}

StringList TableFile::TableNames() const {
  StringList names;
  for (const _Table2* table : Tables().All()) names.Append(table->TableName());
  return names;
}

_Table2& TableFile::FindTable(const LString& name) const {
  _Table2* table = Tables().Find(name);
  if (table == nullptr) ThrowXmsg("Table " + name + " does not exist");
  return *table;
}

_Table2* TableFile::FindTableByHash(DWORD hash) const {
  for (_Table2* table : Tables().All())
    if (table->RecordHash() == hash) return table;
  return nullptr;
}

_Table2& TableFile::TableByHash(DWORD hash) const {
  _Table2* table = FindTableByHash(hash);
  if (table == nullptr) ThrowXmsg("Table hash " + DWord2Str(hash) + " does not exist");
  return *table;
}

const TableHeaderFieldList& TableFile::TableFields(const LString& name) const { return FindTable(name).Header().Fields(); }

const TableHeaderIndexList& TableFile::TableIndexes(const LString& name) const {
  return FindTable(name).Header().Indexes();
}

WORD TableFile::NextTable() {
  KS_REQUIRE(nextTable != 0);
  return nextTable++;
}
