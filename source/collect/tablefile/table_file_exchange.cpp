// Records as field lists: applying update records to the stored tables and reading stored
// records back as field-value records or into record objects.
#include "collect/tablefile/table_file.h"

#include <cstdlib>
#include <vector>

#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/check_text.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect/tablefile/tables.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/memory_stream.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\collect\\tablefile\\table_file_exchange"

namespace {

DWORD AddressText(const LString& text) { return static_cast<DWORD>(std::strtoull(text.c_str(), nullptr, 10)); }

}  // namespace

// A record is checked against the primary and the unique indexes before any byte of it (or of
// its blobs) is written, so a refused record leaves nothing in the file that a scan after a
// kill could take for a stored record. A change then replaces the old copy in a single
// replacement of the paged file (the new copy is written before the old one is freed), so a
// change that fails leaves the stored record as it was.
void TableFile::UpdateRecord(const Record& original, SubstDict& substitutions, bool skipUnknownTables) {
  Record record(original);
  _Table2* table = FindTableByHash(record.TableHash());
  if (table == nullptr) {
    if (skipUnknownTables) return;
    ThrowXmsg("Table hash " + DWord2Str(record.TableHash()) + " does not exist");
  }
  const OId objectId = ResolveTokens(*table, record, substitutions);
  KS_ENSURE(::Valid(objectId));
  const bool removal = record.Action() == Record::zap;
  const TableHeaderFieldList& fields = table->Fields();
  // The blob fields given a content: written only once the record passed its checks. Until
  // then they hold 0 (no key is made of a blob field).
  std::vector<std::pair<const Field*, LString>> blobTexts;
  std::vector<DWORD> newBlobs;
  std::vector<DWORD> oldBlobs;
  const DWORD storedAddress = FindAddress(*table, objectId);
  try {
    for (DWORD i = 0; i < fields.Count(); ++i) {
      const Field& field = fields[i];
      if (!IsBlobType(field.LogicalType())) continue;
      const RecordField* value = record.Find(field.Name());
      if (value == nullptr) continue;
      if (value->Value().length() != 0 && !removal) blobTexts.emplace_back(&field, value->Value());
      record.Replace(field.Name(), "0");
    }

    const bool change = record.Action() == Record::modification && storedAddress != 0;
    if (change) {
      Record stored;
      RecordFromStored(stored, *table, GetLowRec(storedAddress), false);
      for (DWORD i = 0; i < fields.Count(); ++i) {
        const Field& field = fields[i];
        const RecordField* originalField = stored.Find(field.Name());
        KS_REQUIRE(originalField != NULL);
        const RecordField* value = record.Find(field.Name());
        if (value == nullptr)
          record.Append(RecordField(field.Name(), originalField->Value()));
        else if (IsBlobType(field.LogicalType()))
          oldBlobs.push_back(AddressText(originalField->Value()));
      }
    }

    std::unique_ptr<XDRInOutStream> encoded = RecordToStream(*table, record);
    if (removal) {
      TableLowRecWrap fresh(table->TableNumber(), *encoded);
      const DWORD pos2 = FindAddress(*table, RecordOId(table->Header(), fresh));
      if (pos2 == 0)
        ThrowXmsg("Cannot locate record " + OID2Str(objectId) + " to remove in " + table->TableName() +
                  " (pos2 != NULL)");
      DeleteRecord(*table, GetLowRec(pos2));
      return;
    }
    RefuseDuplicateKeys(*table, TableLowRecWrap(table->TableNumber(), *encoded), change);

    for (const auto& [field, text] : blobTexts) {
      Blob blob;
      StringToBlob(text, *field, blob);
      const DWORD address =
          WriteBlob(table->TableNumber(), field->Number(), objectId, blob.Data(), blob.Size(), DateTime::Now());
      newBlobs.push_back(address);
      record.Replace(field->Name(), DWord2Str(address));
    }
    if (!blobTexts.empty()) encoded = RecordToStream(*table, record);
    TableLowRecWrap fresh(table->TableNumber(), *encoded);

    XDRInOutStream image;
    fresh.Write(image);
    if (change) {
      const TableLowRecWrap old = GetLowRec(storedAddress);
      UnindexRecord(*table, old);
      DWORD addr = 0;
      try {
        addr = WriteBlock(storedAddress, kRecordBlock, image);
        KS_REQUIRE_AS(addr != 0, "addr != NULL");
      } catch (...) {
        IndexRecord(*table, old, false);
        throw;
      }
      fresh.SetOffset(addr);
      IndexRecord(*table, fresh, false);
    } else {
      const DWORD addr = WriteBlock(0, kRecordBlock, image);
      KS_REQUIRE_AS(addr != 0, "addr != NULL");
      fresh.SetOffset(addr);
      try {
        IndexRecord(*table, fresh, true);
      } catch (...) {
        RemoveBlocks(Paged(), {addr});
        throw;
      }
    }
  } catch (...) {
    RemoveBlocks(Paged(), newBlobs);
    throw;
  }
  // The replaced blobs are freed once nothing refers to them.
  for (DWORD address : oldBlobs) {
    if (address == 0) continue;
    try {
      Paged().RemoveOnceGone(address, storedAddress);
    } catch (const Xmsg& failure) {
      DebugString("TableFile::UpdateRecord: Warning - could not free the replaced blob at " + DWord2Str(address) +
                      ": " + failure.why(),
                  kSourcePath, __LINE__);
    }
  }
  ReportChange(table->TableName(), objectId, false);
}

void TableFile::UpdateRecords(const RecordList& records, bool skipUnknownTables) {
  SubstDict substitutions;
  for (DWORD i = 0; i < records.Count(); ++i) UpdateRecord(records[i], substitutions, skipUnknownTables);
}

void TableFile::UpdateRecords(const OutStream& records) {
  SubstDict substitutions;
  for (;;) {
    bool more = false;
    records >> more;
    if (!more) break;
    Record record;
    record << records;
    UpdateRecord(record, substitutions, false);
  }
}

void TableFile::ReadRecords(RecordList& records, const LString& tableName) const {
  _Table2& table = FindTable(tableName);
  TableCursor cursor(table.PrimaryIndex());
  for (cursor.ToFirst(); cursor.Valid(); cursor.Next(1)) {
    Record record;
    RecordFromStored(record, table, cursor.LowRec(), true);
    records.Append(record);
  }
}

void TableFile::ReadRecord(Record& record, const Record& key) const {
  _Table2& table = TableByHash(key.TableHash());
  const Table_Template_Key& primaryKey = table.PrimaryIndex().TemplateKey();
  KS_REQUIRE(primaryKey.NumFields() == 1);
  KS_REQUIRE(primaryKey.FieldType(0) == Table_Template_Key::kfOId);
  const Field* oidField = table.Fields().Find(static_cast<unsigned short>(primaryKey.FieldNum(0)));
  KS_REQUIRE(oidField != NULL);
  const RecordField* objectIdFld = key.Find(oidField->Name());
  KS_REQUIRE(objectIdFld != NULL);
  std::uint32_t number = 0;
  Str2Word(objectIdFld->Value(), number);
  const DWORD addr = FindAddress(table, OId(DWORD{number}));
  if (addr == 0)
    ThrowXmsg("Record " + objectIdFld->Value() + " of " + table.TableName() + " does not exist (addr != NULL)");
  RecordFromStored(record, table, GetLowRec(addr), true);
}

void TableFile::GetRecord(const TableLowRecWrap& stored, const FieldList&, Record& record) const {
  const Record::Actions action = record.Action();
  record = Record();
  _Table2* table = Tables().FindByNumber(stored.Table());
  KS_REQUIRE(table != NULL);
  RecordFromStored(record, *table, stored, true);
  record.Action(action);
}

void TableFile::RecordFromStored(Record& record, _Table2& table, const TableLowRecWrap& stored, bool readBlobs) const {
  record = Record(table.TableName(), Record::modification);
  KS_REQUIRE(stored.BufferSize() != 0);
  TableOutStream reader(stored.Buffer(), stored.BufferSize(), false);
  const TableHeaderFieldList& fields = table.Fields();
  OId id;
  for (DWORD i = 0; i < fields.Count(); ++i) {
    const Field& field = fields[i];
    LString value;
    if (!readBlobs || !IsBlobType(field.LogicalType())) {
      value = FieldStreamString(reader, field);
      if (i == 0 && (field.LogicalType() == dbAUTOINC || field.LogicalType() == dbOID)) {
        std::uint32_t number = 0;
        Str2Word(value, number);
        id = OId(DWORD{number});
      }
    } else {
      unsigned int address = 0;
      reader >> address;
      if (address != 0) {
        Blob blob;
        DateTime stamp;
        ReadBlob(blob, address, table.TableNumber(), field.Number(), id, stamp);
        if (blob.Size() != 0) BlobToString(blob, field, value);
      }
    }
    record.Append(RecordField(field.Name(), value));
  }
}

void TableFile::GetFromDatabase(TableLowRecWrap& stored, const FieldList& classFields, void* memory) const {
  if (stored.BufferSize() == 0) {
    std::unique_ptr<TableOutStream> block = ReadBlock(stored.Offset(), kRecordBlock);
    stored.Load(*block);
  }
  KS_REQUIRE(stored.BufferSize() != 0);
  TableOutStream reader(stored.Buffer(), stored.BufferSize(), false);
  ClassFromBuffer(reader, memory, classFields);
}
