// Keeping a table's indexes in step with its stored records, and finding records and opening
// cursors.
#include "collect/tablefile/table_file.h"

#include <utility>
#include <vector>

#include "collect/tablefile/check_text.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/internal_rec_cache.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/tables.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\tablefile\\table_file_indexing"

namespace {

[[noreturn]] void ThrowIndexingDuplicateOid(const _Table2& table, const OId& oid) {
  const LString text = "TableFile::IndexRecord: Attempted to add duplicate primary key on " + table.TableName() +
                       ", oid=" + OID2Str(oid);
  DebugString(text, kSourcePath, __LINE__);
  ThrowXmsg(text);
}

[[noreturn]] void ThrowIndexingDuplicateKey(const _Table2& table, const TableSecondaryIndex& index) {
  const LString text = "TableFile::IndexRecord: non-unique record added to unique index, tableName=" +
                       table.TableName() + ", indexName=" + index.Name();
  DebugString(text, kSourcePath, __LINE__);
  ThrowXmsg(text);
}

}  // namespace

void TableFile::RefuseDuplicateKeys(_Table2& table, const TableLowRecWrap& record, bool replacing) const {
  const OId oid = RecordOId(table.Header(), record);
  if (!replacing && table.PrimaryIndex().FindOid(oid) != nullptr) ThrowIndexingDuplicateOid(table, oid);
  TableSecondaryIndexList& secondaries = table.SecondaryIndexes();
  for (DWORD i = 0; i < secondaries.Count(); ++i) {
    TableSecondaryIndex& index = secondaries[i];
    if (!index.Unique()) continue;
    const iAVLTreeBase::Node* holder = index.Find(*index.MakeKey(record), EQ);
    if (holder != nullptr && (!replacing || TableDataIndex::At(holder)->Oid() != oid))
      ThrowIndexingDuplicateKey(table, index);
  }
}

void TableFile::IndexRecord(_Table2& table, const TableLowRecWrap& record, bool checkUnique,
                            std::vector<std::unique_ptr<TableSecTemplateKey>>* keys) {
  KS_REQUIRE_AS(record.Offset() != 0, "rec.Offset() != NULL");
  auto owned = std::make_unique<TablePrimaryKey>(table.Header(), record);
  TablePrimaryKey& entry = *owned;
  TablePrimaryIndex& primary = table.PrimaryIndex();
  iAVLTreeBase::Node* primaryNode = nullptr;
  std::vector<std::pair<TableSecondaryIndex*, iAVLTreeBase::Node*>> added;
  try {
    if (checkUnique && primary.FindOid(entry.Oid()) != nullptr) ThrowIndexingDuplicateOid(table, entry.Oid());
    primaryNode = primary.InsertEntry(std::move(owned));
    TableSecondaryIndexList& secondaries = table.SecondaryIndexes();
    KS_REQUIRE(keys == nullptr || keys->size() == secondaries.Count());
    for (DWORD i = 0; i < secondaries.Count(); ++i) {
      TableSecondaryIndex& index = secondaries[i];
      std::unique_ptr<TableSecTemplateKey> key = keys != nullptr ? std::move((*keys)[i]) : index.MakeEntryKey(record);
      if (checkUnique && index.Unique() && index.Find(*key, EQ) != nullptr) ThrowIndexingDuplicateKey(table, index);
      auto secondary = std::make_unique<SecondaryKey>(entry);
      // The key is known: the entry need not read the record back to find its place.
      index.PrimeKey(*secondary, std::move(key));
      added.emplace_back(&index, index.InsertEntry(std::move(secondary)));
    }
    table.SetChanged();
  } catch (...) {
    for (auto at = added.rbegin(); at != added.rend(); ++at) at->first->RemoveEntry(at->second);
    if (primaryNode != nullptr) primary.RemoveEntry(primaryNode);
    throw;
  }
}

void TableFile::UnindexRecord(_Table2& table, const TableLowRecWrap& record) {
  KS_REQUIRE_AS(record.Offset() != 0, "rec.Offset() != NULL");
  const TablePrimaryKey temporary(table.Header(), record);
  TablePrimaryIndex& primary = table.PrimaryIndex();
  iAVLTreeBase::Node* primaryNode = primary.FindOid(temporary.Oid());
  if (primaryNode == nullptr) ThrowXmsg("Attempted to remove a missing primary key on " + table.TableName());
  TableSecondaryIndexList& secondaries = table.SecondaryIndexes();
  for (DWORD i = 0; i < secondaries.Count(); ++i) {
    TableSecondaryIndex& index = secondaries[i];
    std::unique_ptr<Table_Template_Key> key = index.MakeKey(record);
    iAVLTreeBase::Node* node = index.FindRecordNode(*key, temporary.Oid());
    if (node == nullptr) ThrowXmsg("Missing secondary index record !!!");
    index.RemoveEntry(node);
  }
  primary.RemoveEntry(primaryNode);
  table.SetChanged();
}

const DWORD& TableFile::FindAddress(_Table2& table, const OId& oid) const {
  static const DWORD kNoAddress = 0;
  iAVLTreeBase::Node* node = table.PrimaryIndex().FindOid(oid);
  return node != nullptr ? TableDataIndex::At(node)->Address() : kNoAddress;
}

TableLowRecWrap TableFile::GetLowRec(DWORD address) const {
  KS_REQUIRE_AS(address != 0, "pos != NULL");
  if (!recordCache) return TableLowRecWrap(*const_cast<TableFile*>(this), address);
  if (const TableLowRecWrap* cached = recordCache->Find(address)) return *cached;
  TableLowRecWrap read(*const_cast<TableFile*>(this), address);
  recordCache->Add(read);
  return read;
}

TableLowRecWrap TableFile::GetLowRec(TableDataKey& entry) const { return GetLowRec(entry.Address()); }

std::unique_ptr<TableCursor> TableFile::OpenCursor(const LString& tableName, const LString& indexName) {
  KS_REQUIRE(tables != NULL);
  _Table2* table = tables->Find(tableName);
  if (table == nullptr) ThrowXmsg("Table " + tableName + " does not exist");
  if (indexName.length() == 0) return std::make_unique<TableCursor>(table->PrimaryIndex());
  const LString wanted = to_lower(indexName);
  TableSecondaryIndexList& secondaries = table->SecondaryIndexes();
  for (DWORD i = 0; i < secondaries.Count(); ++i)
    if (to_lower(secondaries[i].Name()).compare(wanted) == 0) return std::make_unique<TableCursor>(secondaries[i]);
  ThrowXmsg("Index " + indexName + " does not exist in table " + tableName);
}

std::unique_ptr<TableCursor> TableFile::OpenCursor(const LString& tableName, WORD indexNum) {
  KS_REQUIRE(tables != NULL);
  _Table2* table = tables->Find(tableName);
  if (table == nullptr) ThrowXmsg("Table " + tableName + " does not exist");
  const TableHeaderIndexList& indexes = table->Header().Indexes();
  KS_REQUIRE(size_t(indexNum) < indexes.Count());
  if (indexes[indexNum].PrimaryIndex()) return std::make_unique<TableCursor>(table->PrimaryIndex());
  TableSecondaryIndex* p = table->SecondaryIndexes().FindNumber(indexNum);
  KS_REQUIRE(p != NULL);
  return std::make_unique<TableCursor>(*p);
}
