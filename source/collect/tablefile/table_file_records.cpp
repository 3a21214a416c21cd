// Inserting, changing and deleting stored records, encoding field-value records and resolving
// the tokens of a batch.
#include "collect/tablefile/table_file.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/check_text.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/internal_rec_cache.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect/tablefile/tables.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/memory_stream.h"
#include "standard/number_tools.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\collect\\tablefile\\table_file_records"

namespace {

BlobData& BlobAt(baseModel& record, const Field& field) {
  return *reinterpret_cast<BlobData*>(reinterpret_cast<char*>(&record) + field.ClassOffset());
}

bool IsIdentifierType(dbFieldType type) { return type == dbOID || type == dbAUTOINC; }

bool IsToken(const LString& value) {
  return value.length() > 1 && value[0] == '[' && value[value.length() - 1] == ']';
}

// Removes the old blobs of a record that is changed or deleted; the record itself is already
// gone or replaced, so a blob left behind is a broken database. `oldPlace`: where the record
// was; after a kill a blob is freed only once no record is there any more.
void RemoveOldBlobs(TableInstance& paged, const std::vector<DWORD>& addresses, DWORD oldPlace) {
  bool allRemoved = true;
  for (DWORD address : addresses) {
    if (address == 0) continue;
    try {
      paged.RemoveOnceGone(address, oldPlace);
    } catch (...) {
      allRemoved = false;
    }
  }
  if (!allRemoved) {
    DebugString("failed to remove all old blobs", kSourcePath, __LINE__);
    ThrowXfatal("failed to remove all old blobs");
  }
}

}  // namespace

// The identifier counter beside the database (N.dbn, 8 bytes): "KSID", then the counter as a
// big-endian u32. Identifiers below it may have been handed out; a scan (which finds only the
// records still stored) never starts below it, so identifiers of deleted records never come
// back after a kill. It is written ahead of use, a stretch of identifiers at a time (committed
// with the next commit of the database), and set to the exact counter at a clean close.
namespace {

constexpr DWORD kIdentifierStretch = 65536;
constexpr char kCounterTag[4] = {'K', 'S', 'I', 'D'};
constexpr DWORD kCounterBytes = 8;

}  // namespace

LString TableFile::CounterPath(const LString& path) { return ForceExtension(path, "dbn"); }

DWORD TableFile::ReadCounter() const {
  const LString path = CounterPath(fileName);
  if (!Exists(path)) return 0;
  PhysicalFile counter;
  unsigned char bytes[kCounterBytes] = {};
  if (!counter.OpenReadOnly(path, fm_Binary, false, __FILE__, __LINE__) || counter.Length() != kCounterBytes ||
      counter.Read(bytes, kCounterBytes) != kCounterBytes || std::memcmp(bytes, kCounterTag, 4) != 0) {
    DebugString("TableFile: ignored the identifier counter " + path + ": it is not one", kSourcePath, __LINE__);
    return 0;
  }
  return DWORD{bytes[4]} << 24 | DWORD{bytes[5]} << 16 | DWORD{bytes[6]} << 8 | DWORD{bytes[7]};
}

void TableFile::WriteCounter(DWORD value, bool commit) {
  StoreCounter(CounterPath(fileName), value, commit);
  reservedAuto = value;
  counterUncommitted = !commit;
}

// A counter moved ahead between commits reaches the disk with the next commit of the file,
// before any record that holds one of its identifiers, or any removal of one, is committed.
void TableFile::CommitCounter(void* context) {
  auto* me = static_cast<TableFile*>(context);
  if (!me->counterUncommitted) return;
  const LString path = CounterPath(me->fileName);
  PhysicalFile counter;
  if (!counter.OpenReadWrite(path, fm_Binary, false, fc_OpenExisting, __FILE__, __LINE__) || !counter.SyncData())
    ThrowXmsg(path + " failed to commit its writes to disk");
  counter.Close();
  me->counterUncommitted = false;
}

void TableFile::StoreCounter(const LString& path, DWORD value, bool commit) {
  unsigned char bytes[kCounterBytes];
  std::memcpy(bytes, kCounterTag, 4);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
  PhysicalFile counter;
  if (!counter.OpenReadWrite(path, fm_Binary, false, fc_Create, __FILE__, __LINE__) || counter.Position(0) != 0 ||
      counter.Write(bytes, kCounterBytes) != kCounterBytes || (commit && !counter.SyncData()))
    ThrowXmsg(path + " failed to keep the next identifier");
  counter.Close();
}

void TableFile::TakeCounter() {
  const DWORD stored = ReadCounter();
  if (stored > nextAuto) {
    DebugString("TableFile: identifiers of " + fileName + " continue from " + DWord2Str(stored) +
                    " (handed out before the last close)",
                kSourcePath, __LINE__);
    nextAuto = stored;
  }
  reservedAuto = stored;
}

void TableFile::ReserveIdentifiers(DWORD below) {
  if (below <= reservedAuto) return;
  const DWORD room = 0xFFFFFFFFu - below;
  WriteCounter(below + (room < kIdentifierStretch ? room : kIdentifierStretch), false);
}

DWORD TableFile::NextAuto() {
  KS_REQUIRE(nextAuto != 0);
  ReserveIdentifiers(nextAuto + 1);
  return nextAuto++;
}

OId TableFile::ResolveTokens(_Table2& table, Record& record, SubstDict& substitutions) {
  const Table_Template_Key& key = table.PrimaryIndex().TemplateKey();
  KS_REQUIRE(key.NumFields() == 1);
  KS_REQUIRE(key.FieldType(0) == Table_Template_Key::kfOId);
  const TableHeaderFieldList& fields = table.Fields();
  const Field* oidField = fields.Find(static_cast<unsigned short>(key.FieldNum(0)));
  KS_REQUIRE(oidField != NULL);

  DWORD counter = nextAuto;
  OId objectId;
  bool found = false;
  for (DWORD i = 0; i < fields.Count(); ++i) {
    const Field& field = fields[i];
    const RecordField* value = record.Find(field.Name());
    if (value == nullptr) continue;
    const bool isOIDField = IsIdentifierType(field.LogicalType());
    const bool token = isOIDField && IsToken(value->Value());
    if (token) {
      const LString text = value->Value();
      if (const Subst* known = substitutions.Find(text)) {
        record.Replace(field.Name(), DWord2Str(known->Id().Number()));
      } else {
        substitutions.Add(Subst(text, OId(counter)));
        record.Replace(field.Name(), DWord2Str(counter));
        ++counter;
      }
    }
    const LString current = record.Find(field.Name())->Value();
    if (isOIDField) {
      std::uint32_t number = 0;
      Str2Word(current, number);
      if (number != 0xFFFFFFFFu && number + 1 > counter) counter = number + 1;
    }
    if (field.Name().icompare(oidField->Name()) == 0) {
      KS_REQUIRE(isOIDField);
      KS_REQUIRE(!::Valid(objectId));
      std::uint32_t number = 0;
      Str2Word(current, number);
      objectId = OId(DWORD{number});
      if (!::Valid(objectId))
        ThrowXmsg("Error - ResolveTokens - The ObjectId field holds no identifier: " + current + " (::Valid(objectId))");
      if (record.Action() == Record::modification && token)
        ThrowXmsg("Error - ResolveTokens Record UPDATE - The ObjectId field contained a TOKEN, not an actual OID");
      found = true;
    }
  }
  if (counter != nextAuto) nextAuto = counter;
  ReserveIdentifiers(nextAuto);
  if (!found) ThrowXmsg("Error - ResolveTokens - The ObjectId field was missing");
  return objectId;
}

std::unique_ptr<XDRInOutStream> TableFile::RecordToStream(_Table2& table, const Record& record) const {
  auto stream = std::make_unique<XDRInOutStream>();
  const TableHeaderFieldList& fields = table.Fields();
  for (DWORD i = 0; i < fields.Count(); ++i) {
    const Field& field = fields[i];
    if (const RecordField* value = record.Find(field.Name()))
      StringToBuffer(*stream, field, value->Value());
    else if (field.HasDefault())
      StringToBuffer(*stream, field, field.DefaultValue());
    else
      NullToBuffer(*stream, field.LogicalType());
  }
  return stream;
}

OId TableFile::InsertRecord(_Table2& table, const FieldList& fields, baseModel& record) {
  const OId previous(static_cast<DWORD>(record.objID));
  const DWORD id = NextAuto();
  record.objID = static_cast<LONG>(id);
  std::vector<DWORD> written;
  DWORD recordAddress = 0;
  try {
    for (DWORD i = 0; i < fields.Count(); ++i) {
      const Field& field = fields[i];
      if (!IsBlobType(field.LogicalType())) continue;
      BlobData& blob = BlobAt(record, field);
      if (blob.Address() == 0 || !::Valid(previous)) {
        if (!(blob.Loaded() && blob.Changed())) continue;
        const Blob& content = blob.BlobPointer();
        const DWORD address =
            WriteBlob(table.TableNumber(), field.Number(), OId(id), content.Data(), content.Size(), DateTime::Now());
        written.push_back(address);
        blob.Address() = address;
      } else {
        // A copy of a stored record: its blobs are copied under the new identifier.
        Blob content;
        if (blob.Changed() && blob.Loaded()) {
          Blob::Replace(content, blob.BlobPointer());
        } else {
          DateTime stamp;
          ReadBlob(content, blob.Address(), table.TableNumber(), field.Number(), previous, stamp);
        }
        const DWORD address =
            WriteBlob(table.TableNumber(), field.Number(), OId(id), content.Data(), content.Size(), DateTime::Now());
        written.push_back(address);
        blob.Address() = address;
      }
    }
    XDRInOutStream encoded;
    ClassToBuffer(encoded, &record, fields);
    TableLowRecWrap stored(table.TableNumber(), encoded);
    // Each key is built once: checked here, then taken over by the index entry.
    std::vector<std::unique_ptr<TableSecTemplateKey>> keys;
    for (DWORD i = 0; i < table.SecondaryIndexes().Count(); ++i) {
      TableSecondaryIndex& index = table.SecondaryIndexes()[i];
      keys.push_back(index.MakeEntryKey(stored));
      if (index.Unique() && index.Find(*keys.back(), EQ) != nullptr)
        ThrowXmsg("Insertion Key violation in " + table.TableName() + " on " + index.Name());
    }
    XDRInOutStream image;
    stored.Write(image);
    recordAddress = WriteBlock(0, kRecordBlock, image);
    stored.SetOffset(recordAddress);
    IndexRecord(table, stored, false, &keys);
    CacheWritten(stored);
  } catch (...) {
    RemoveBlocks(Paged(), written);
    RemoveBlocks(Paged(), {recordAddress});
    throw;
  }
  ReportChange(table.TableName(), OId(id), false);
  return OId(id);
}

void TableFile::ModifyRecord(_Table2& table, const FieldList& fields, baseModel& record) {
  const OId id(static_cast<DWORD>(record.objID));
  if (!::Valid(id)) ThrowXmsg("Invalid oid on record to update for " + table.TableName());
  DWORD& place = const_cast<DWORD&>(FindAddress(table, id));
  if (place == 0) ThrowXmsg("Cannot locate record to update in " + table.TableName());

  // Phase one: everything that may fail, undone on failure.
  std::vector<DWORD> oldBlobs;
  std::vector<DWORD> newBlobs;
  std::vector<TableSecondaryIndex*> affectedIndexes;
  std::vector<iAVLTreeBase::Node*> affectedIndexKey;
  std::vector<std::unique_ptr<Table_Template_Key>> newKeys;
  std::unique_ptr<TableLowRecWrap> fresh;
  try {
    for (DWORD i = 0; i < fields.Count(); ++i) {
      const Field& field = fields[i];
      if (!IsBlobType(field.LogicalType())) continue;
      BlobData& blob = BlobAt(record, field);
      if (!blob.Changed() || !blob.Loaded()) continue;
      const Blob& content = blob.BlobPointer();
      const DWORD address =
          WriteBlob(table.TableNumber(), field.Number(), id, content.Data(), content.Size(), DateTime::Now());
      oldBlobs.push_back(blob.Address());
      newBlobs.push_back(address);
      blob.Address() = address;
    }
    XDRInOutStream encoded;
    ClassToBuffer(encoded, &record, fields);
    fresh = std::make_unique<TableLowRecWrap>(table.TableNumber(), encoded);
    const TableLowRecWrap old = GetLowRec(place);
    for (DWORD i = 0; i < table.SecondaryIndexes().Count(); ++i) {
      TableSecondaryIndex& index = table.SecondaryIndexes()[i];
      std::unique_ptr<Table_Template_Key> oldKey = index.MakeKey(old);
      std::unique_ptr<Table_Template_Key> newKey = index.MakeKey(*fresh);
      if (CompareTableKeys(*oldKey, *newKey) == 0) continue;
      if (index.Unique() && index.Find(*newKey, EQ) != nullptr)
        ThrowXmsg("Modify Key violation in " + table.TableName() + " on " + index.Name());
      iAVLTreeBase::Node* p = index.FindRecordNode(*oldKey, id);
      KS_REQUIRE(p != NULL);
      affectedIndexes.push_back(&index);
      affectedIndexKey.push_back(p);
      newKeys.push_back(std::move(newKey));
    }
    KS_REQUIRE(affectedIndexes.size() == affectedIndexKey.size());
    for (size_t i = 0; i < affectedIndexes.size(); ++i) {
      affectedIndexes[i]->NotifyRemoving(affectedIndexKey[i]);
      affectedIndexes[i]->Detach(affectedIndexKey[i]);
    }
  } catch (...) {
    RemoveBlocks(Paged(), newBlobs);
    for (size_t i = 0; i < newBlobs.size(); ++i) {
      // The record object names its stored blobs again.
      for (DWORD f = 0; f < fields.Count(); ++f)
        if (IsBlobType(fields[f].LogicalType()) && BlobAt(record, fields[f]).Address() == newBlobs[i])
          BlobAt(record, fields[f]).Address() = oldBlobs[i];
    }
    throw;
  }

  // Phase two: the new copy is written before the old one is freed (one replacement of the
  // paged file). When it fails, the entries go back under their old keys and the error is fatal.
  const DWORD oldPlace = place;
  try {
    XDRInOutStream image;
    fresh->Write(image);
    const DWORD addr = WriteBlock(place, kRecordBlock, image);
    KS_REQUIRE_AS(addr != 0, "addr != NULL");
    place = addr;
    fresh->SetOffset(addr);
  } catch (...) {
    for (size_t i = 0; i < affectedIndexes.size(); ++i) {
      try {
        affectedIndexes[i]->Attach(affectedIndexKey[i]);
        affectedIndexes[i]->NotifyInserted(affectedIndexKey[i]);
      } catch (...) {
      }
    }
    try {
      throw;
    } catch (const Xmsg& failure) {
      const LString text = "*Fatal DB Modify Record Error* " + failure.why();
      DebugString(text, kSourcePath, __LINE__);
      ThrowXfatal(text);
    } catch (...) {
      ThrowXfatal("*Fatal DB Modify Record Error*");
    }
  }

  // Phase three: the entries take their places by their new keys.
  try {
    for (size_t i = 0; i < affectedIndexes.size(); ++i) {
      TableSecondaryIndex& index = *affectedIndexes[i];
      index.PrimeKey(*static_cast<SecondaryKey*>(TableDataIndex::At(affectedIndexKey[i])), *newKeys[i]);
      index.Attach(affectedIndexKey[i]);
      index.NotifyInserted(affectedIndexKey[i]);
    }
  } catch (const Xmsg& failure) {
    const LString text = "*Fatal DB Modify Index Error* " + failure.why();
    DebugString(text, kSourcePath, __LINE__);
    ThrowXfatal(text);
  } catch (...) {
    ThrowXfatal("*Fatal DB Modify Index Error*");
  }

  CacheWritten(*fresh);
  RemoveOldBlobs(Paged(), oldBlobs, oldPlace);
  ReportChange(table.TableName(), id, false);
}

namespace {

// Reads past one stored value; the address of a blob field.
DWORD SkipStoredValue(const OutStream& reader, dbFieldType type) {
  switch (type) {
    case dbSTRING: {
      LString text;
      reader >> text;
      return 0;
    }
    case dbFLOAT:
    case dbMONEY:
    case dbTIMESTAMP: {
      DWORD first = 0;
      DWORD second = 0;
      reader >> first >> second;
      return 0;
    }
    case dbUINT16:
    case dbINT16:
    case dbUINT32:
    case dbINT32:
    case dbAUTOINC:
    case dbOID:
    case dbBOOL:
    case dbTIME:
    case dbDATE: {
      DWORD word = 0;
      reader >> word;
      return 0;
    }
    case dbBLOB:
    case dbTEXTBLOB:
    case dbRTFBLOB:
    case dbBITMAPBLOB: {
      DWORD address = 0;
      reader >> address;
      return address;
    }
    default: ThrowXmsg("Unhandled type");
  }
}

}  // namespace

std::vector<DWORD> TableFile::BlobAddresses(const _Table2& table, const TableLowRecWrap& record) const {
  std::vector<DWORD> blobs;
  const TableHeaderFieldList& fields = table.Fields();
  bool anyBlob = false;
  for (DWORD i = 0; i < fields.Count() && !anyBlob; ++i) anyBlob = IsBlobType(fields[i].LogicalType());
  if (!anyBlob) return blobs;
  TableOutStream reader(record.Buffer(), record.BufferSize(), false);
  for (DWORD i = 0; i < fields.Count(); ++i) {
    const DWORD address = SkipStoredValue(reader, fields[i].LogicalType());
    if (IsBlobType(fields[i].LogicalType())) blobs.push_back(address);
  }
  return blobs;
}

void TableFile::DeleteRecord(_Table2& table, const TableLowRecWrap& record) {
  const OId id = RecordOId(table.Header(), record);
  const std::vector<DWORD> blobs = BlobAddresses(table, record);
  UnindexRecord(table, record);
  Paged().Remove(record.Offset());
  RemoveOldBlobs(Paged(), blobs, record.Offset());
  ReportChange(table.TableName(), id, true);
}
