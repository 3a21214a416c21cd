// The index file of a table file, and loading a database from it or from a scan of the file.
//
// Index file (XDR; u32 = 4 bytes big-endian, u16 = a 16-bit value in 4 bytes):
//
//   item                       form   value
//   signature                  u32    StringHash("Weave Index")
//   database name hash         u32    StringHash(the database file's name, no folder)
//   check value                u32    1234
//   index version              u16    3 (any version up to 3 is read)
//   next identifier            u32    nextAuto
//   next table number          u32    nextTable
//   relations address          u32    relationsAddress (version 3 only)
//   paged-file state           the page directory's stream form (1235 ... 1235)
//   table count                u32
//   per table                  u16 0x748, u32 header block address, the primary index
//                              section, u16 0x1979, u32 secondary count, the secondary
//                              sections in ascending index number (table_indexes.h)
//   check value                u32    1234
#include "collect/tablefile/table_file.h"

#include <algorithm>
#include <vector>

#include "collect/containers/string_hash.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/check_text.h"
#include "collect/tablefile/db_header.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect/tablefile/tables.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"
#include "standard/file_stream.h"
#include "standard/formatters.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\collect\\tablefile\\table_file_index"

namespace {

constexpr DWORD kIndexCheck = 1234;
constexpr unsigned short kIndexVersion = 3;
constexpr unsigned short kTableTag = 0x748;
constexpr unsigned short kSecondaryTag = 0x1979;

DWORD IndexSignature() { return StringHash("Weave Index"); }

// The addresses of a scan, collected once and then read in two passes.
void CollectScanAddress(void* context, DWORD address) { static_cast<std::vector<DWORD>*>(context)->push_back(address); }

}  // namespace

void TableFile::WriteIndex(InStream& sink) const {
  KS_REQUIRE(file != NULL);
  sink << IndexSignature() << StringHash(JustFileName(fileName)) << kIndexCheck << kIndexVersion << nextAuto
       << DWORD{nextTable} << relationsAddress;
  sink << *file;
  const std::vector<_Table2*> all = Tables().All();
  sink << static_cast<DWORD>(all.size());
  for (const _Table2* table : all) {
    sink << kTableTag;
    KS_REQUIRE_AS(table->Header().Position() != 0, "tableCursor().Header().Position() != NULL");
    sink << table->Header().Position();
    table->PrimaryIndex().WriteSection(sink);
    sink << kSecondaryTag << table->SecondaryIndexes().Count();
    for (DWORD i = 0; i < table->SecondaryIndexes().Count(); ++i) table->SecondaryIndexes()[i].WriteSection(sink);
  }
  sink << kIndexCheck;
}

bool TableFile::LoadFromIndex(const OutStream& source, DWORD expected) {
  try {
    KS_REQUIRE(file != NULL);
    if (nextAuto == 0) ThrowXmsg("Invalid AutoInc field");
    DWORD word = 0;
    source >> word;
    if (word != IndexSignature()) ThrowXmsg("Not a valid index");
    source >> word;
    if (word != StringHash(JustFileName(fileName))) ThrowXmsg("Index file is not for this database");
    source >> word;
    if (word != expected) ThrowXmsg("Mismatch between index and database");
    unsigned short version = 0;
    source >> version;
    if (version > kIndexVersion) ThrowXmsg("Code does not know how to handle this index version");
    DWORD storedNextAuto = 0;
    DWORD storedNextTable = 0;
    DWORD storedRelations = 0;
    source >> storedNextAuto >> storedNextTable;
    if (version >= 3) source >> storedRelations;
    if (storedNextAuto == 0 || storedNextTable == 0 || storedNextTable > 0xFFFF)
      ThrowXmsg("Index counters out of range (_nextTable <= 0xFFFF)");

    source >> *file;

    auto loaded = std::make_unique<_Tables2>();
    DWORD tableCount = 0;
    source >> tableCount;
    DWORD highestOid = 0;
    DWORD highestTable = 0;
    for (DWORD t = 0; t < tableCount; ++t) {
      unsigned short tag = 0;
      source >> tag;
      if (tag != kTableTag) ThrowXmsg("Missing expected table tag");
      DWORD headerAddress = 0;
      source >> headerAddress;
      auto header = std::make_unique<TableHeadRec>();
      {
        std::unique_ptr<TableOutStream> block = ReadBlock(headerAddress, kHeaderBlock);
        *header << *block;
      }
      header->Position(headerAddress);
      if (loaded->Find(header->LogicalName()) != nullptr)
        ThrowXmsg("Duplicate table header block in " + fileName + ". Table name was " + header->LogicalName());
      if (header->TableNumber() == 0 || loaded->FindByNumber(header->TableNumber()) != nullptr)
        ThrowXmsg("Duplicate table number in " + fileName + ". Table name was " + header->LogicalName());
      auto table = std::make_unique<_Table2>(*this, std::move(header));
      table->PrimaryIndex().ReadSection(source);
      source >> tag;
      if (tag != kSecondaryTag) ThrowXmsg("Failed to get secondary index start tag");
      DWORD secondaryCount = 0;
      source >> secondaryCount;
      if (secondaryCount != table->SecondaryIndexes().Count()) ThrowXmsg("Mismatch on count for secondary indexes");
      for (DWORD i = 0; i < secondaryCount; ++i) table->SecondaryIndexes()[i].ReadSection(source);
      if (const iAVLTreeBase::Node* last = table->PrimaryIndex().Last())
        highestOid = std::max(highestOid, TableDataIndex::At(last)->Oid().Number());
      highestTable = std::max<DWORD>(highestTable, table->TableNumber());
      loaded->Insert(std::move(table));
    }
    source >> word;
    if (word != expected) ThrowXmsg("Mismatch between terminal index and database");
    // Counters below what the tables hold would hand out numbers already in use.
    if (storedNextAuto <= highestOid || storedNextTable <= highestTable)
      ThrowXmsg("Index counters lie below the stored identifiers");

    try {
      tables = std::move(loaded);
      nextAuto = storedNextAuto;
      nextTable = static_cast<WORD>(storedNextTable);
      relationsAddress = storedRelations;
    } catch (const Xmsg& failure) {
      DebugString("TableFile::LoadFromIndex: Error - " + failure.why() + ". Swallowing.", kSourcePath, __LINE__);
    } catch (...) {
      DebugString("TableFile::LoadFromIndex: Error - Unknown.  Swallowing.", kSourcePath, __LINE__);
    }
    return true;
  } catch (const Xmsg& failure) {
    DebugString("TableFile::LoadFromIndex: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("TableFile::LoadFromIndex: Error - Unknown", kSourcePath, __LINE__);
  }
  return false;
}

void TableFile::Load() {
  const LString indexPath = ForceExtension(fileName, "dbi");
  DBHeader header;
  GetDBHeader(header);
  if (Exists(indexPath) && !file->StoredFrees().empty()) {
    // Frees that were due at a commit that never came: only a scan can apply them.
    DebugString("TableFile::Load: " + fileName + " holds frees not committed; its index file is not used", kSourcePath,
                __LINE__);
    FileDelete(indexPath);
    SyncFolderOf(indexPath);
  }
  if (header.working && Exists(indexPath)) {
    // The database was not closed cleanly after the index was written: the index may not
    // match the file.
    DebugString("TableFile::Load: " + fileName + " was not closed cleanly; its index file is not used", kSourcePath,
                __LINE__);
    FileDelete(indexPath);
    SyncFolderOf(indexPath);
  }
  if (!Exists(indexPath)) {
    LoadFromDisk();
    return;
  }
  try {
    FileOutStream source;
    if (!source.Open(indexPath, true, __FILE__, __LINE__)) ThrowXmsg("Can't open index file for input " + indexPath);
    if (!LoadFromIndex(source, kIndexCheck)) ThrowXmsg("Failed to read index " + indexPath);
    source.Close();
    FileDelete(indexPath);
    SyncFolderOf(indexPath);
  } catch (const Xfatal&) {
    throw;
  } catch (...) {
    try {
      if (Exists(indexPath)) FileDelete(indexPath);
    } catch (...) {
    }
    try {
      throw;
    } catch (const Xmsg& failure) {
      DebugString(failure.why(), kSourcePath, __LINE__);
    } catch (...) {
      DebugString("Failed to read index " + indexPath, kSourcePath, __LINE__);
    }
    DebugString("TableFile::Load calling LoadFromDisk since LoadFromIndex failed", kSourcePath, __LINE__);
    LoadFromDisk();
  }
}

void TableFile::LoadFromDisk() {
  KS_REQUIRE(abeyance == NULL);
  KS_REQUIRE(file != NULL);
  KS_REQUIRE_AS(relationsAddress == 0, "relationsAddress == NULL");
  DebugString("TableFile::LoadFromDisk: fileName=" + fileName, kSourcePath, __LINE__);
  abeyance = std::make_unique<TableAbeyance>();
  const LString path = fileName;
  try {
    KS_REQUIRE(fileName.length() != 0);
    ResetState();
    fileName = path;
    file = NewPagedFile();
    KS_REQUIRE_AS(::Exists(fileName), "::Exists(fileName)");
    if (file->Init(fileName, false, true, false))
      ThrowXmsg("Can't open file " + fileName + " probably an invalid disk header");
    file->KeepFreesUntilCommit(JournalPath(fileName));
    std::vector<DWORD> addresses;
    file->LoadScan(&addresses, &CollectScanAddress, true);
    for (DWORD address : addresses) ScanTableHeaders(this, address);
    ApplyStoredFrees(addresses);
    for (DWORD address : addresses) ScanRecords(this, address);
    KS_ENSURE(abeyance->Count() == 0);
    abeyance.reset();
    // Identifiers of records deleted since the last close are above the highest one found.
    TakeCounter();
  } catch (...) {
    abeyance.reset();
    file = NewPagedFile();
    relationsAddress = 0;
    throw;
  }
  // The state in memory comes from an index written from the scan and read back; when that
  // index cannot be written or read, the scanned state is kept (no second scan).
  if (reopeningAfterScan) {
    DebugString("TableFile::LoadFromDisk: keeping the scanned state of " + fileName, kSourcePath, __LINE__);
    return;
  }
  reopeningAfterScan = true;
  try {
    Reopen();
  } catch (...) {
    reopeningAfterScan = false;
    throw;
  }
  reopeningAfterScan = false;
  DebugString("TableFile::LoadFromDisk done", kSourcePath, __LINE__);
}

// A block that cannot be read (a torn page, a checksum that does not match) costs only what it
// held: it is logged and passed over.
namespace {

std::unique_ptr<char[]> ReadScannedBlock(TableInstance& paged, DWORD address, DWORD& length, const LString& path) {
  try {
    return paged.Get(address, length);
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& failure) {
    DebugString("TableFile: salvage: passed over the unreadable block at " + DWord2Str(address) + " of " + path +
                    ": " + failure.why(),
                kSourcePath, __LINE__);
    return nullptr;
  }
}

void LogSalvage(const LString& text) { DebugString("TableFile: salvage: " + text, kSourcePath, __LINE__); }

}  // namespace

bool TableFile::BlockWhole(DWORD place) const {
  if (!file->HoldsWholeRecord(place)) return false;
  DWORD length = 0;
  std::unique_ptr<char[]> bytes = ReadScannedBlock(*file, place, length, fileName);
  if (!bytes || length < 2) return false;
  auto block = std::make_unique<TableOutStream>(std::move(bytes), length);
  unsigned short kind = 0;
  *block >> kind;
  if (kind != kRecordBlock) return kind != 0;
  try {
    const TableLowRecWrap record(place, block);
    const _Table2* table = tables->FindByNumber(record.Table());
    if (table == nullptr) return false;
    for (DWORD blob : BlobAddresses(*table, record)) {
      if (blob == 0) continue;
      if (!file->HoldsWholeRecord(blob)) return false;
      DWORD blobLength = 0;
      std::unique_ptr<char[]> blobBytes = ReadScannedBlock(*file, blob, blobLength, fileName);
      if (!blobBytes || blobLength < 2) return false;
      TableOutStream blobBlock(std::move(blobBytes), blobLength);
      unsigned short blobKind = 0;
      blobBlock >> blobKind;
      if (blobKind != kBlobBlock && blobKind != kCompressedBlobBlock) return false;
    }
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg&) {
    return false;
  }
  return true;
}

bool TableFile::BlobsPresent(const _Table2& table, const TableLowRecWrap& record) const {
  for (DWORD blob : BlobAddresses(table, record))
    if (blob != 0 && !file->HoldsWholeRecord(blob)) return false;
  return true;
}

// In the order they were noted: a rewrite's old copy goes once its new copy reads back whole
// (else the new copy, cut short or naming a blob that was lost, goes); a blob goes once the
// record that named it is gone; a removal always.
void TableFile::ApplyStoredFrees(std::vector<DWORD>& addresses) {
  const std::vector<TableInstance::PendingFree> stored = file->StoredFrees();
  if (stored.empty()) return;
  DebugString("TableFile: applying " + DWord2Str(static_cast<DWORD>(stored.size())) + " frees not committed in " +
                  fileName,
              kSourcePath, __LINE__);
  std::vector<DWORD> freed;
  const auto freeAt = [&](DWORD place) {
    if (!file->HoldsRecord(place)) return;
    file->FreeAtOnce(place);
    freed.push_back(place);
  };
  for (const TableInstance::PendingFree& free : stored) {
    switch (free.when) {
      case TableInstance::FreeWhen::always: freeAt(free.place); break;
      case TableInstance::FreeWhen::witnessWhole:
        if (BlockWhole(free.witness)) {
          freeAt(free.place);
        } else if (file->HoldsRecord(free.place)) {
          LogSalvage("kept the record at " + DWord2Str(free.place) + " of " + fileName + ": its new copy at " +
                     DWord2Str(free.witness) + " did not reach the disk whole");
          freeAt(free.witness);
        }
        break;
      case TableInstance::FreeWhen::witnessGone:
        if (!file->HoldsRecord(free.witness)) freeAt(free.place);
        break;
    }
  }
  file->ForgetStoredFrees();
  std::sort(freed.begin(), freed.end());
  std::erase_if(addresses, [&freed](DWORD address) { return std::binary_search(freed.begin(), freed.end(), address); });
}

void TableFile::ScanTableHeaders(void* context, DWORD address) {
  TableFile* me = static_cast<TableFile*>(context);
  KS_REQUIRE(me->abeyance != NULL);
  KS_REQUIRE(me->file != NULL);
  DWORD length = 0;
  std::unique_ptr<char[]> bytes = ReadScannedBlock(*me->file, address, length, me->fileName);
  if (!bytes || length == 0) return;
  TableOutStream block(std::move(bytes), length);
  unsigned short kind = 0;
  block >> kind;
  if (kind != kHeaderBlock) return;
  auto header = std::make_unique<TableHeadRec>();
  try {
    *header << block;
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& failure) {
    LogSalvage("passed over the table header at " + DWord2Str(address) + " of " + me->fileName + ": " + failure.why());
    return;
  }
  header->Position(address);
  if (me->tables->Find(header->LogicalName()) != nullptr)
    ThrowXmsg("Duplicate table header block in " + me->fileName + ". Table name was " + header->LogicalName());
  if (header->TableNumber() == 0 || me->tables->FindByNumber(header->TableNumber()) != nullptr)
    ThrowXmsg("Duplicate table number in " + me->fileName + ". Table name was " + header->LogicalName());
  _Table2& table = me->tables->Insert(std::make_unique<_Table2>(*me, std::move(header)));
  if (table.TableNumber() >= me->nextTable) {
    KS_CHECK_AT(kSourcePath, table.TableNumber() < 0xFFFF, kAssertion);
    me->nextTable = static_cast<WORD>(table.TableNumber() + 1);
  }
}

void TableFile::ScanRecords(void* context, DWORD address) {
  TableFile* me = static_cast<TableFile*>(context);
  KS_REQUIRE(me->abeyance != NULL);
  KS_REQUIRE(me->file != NULL);
  DWORD length = 0;
  std::unique_ptr<char[]> bytes = ReadScannedBlock(*me->file, address, length, me->fileName);
  if (!bytes || length == 0) return;
  auto block = std::make_unique<TableOutStream>(std::move(bytes), length);
  unsigned short kind = 0;
  *block >> kind;
  switch (kind) {
    case kRecordBlock: {
      std::unique_ptr<TableLowRecWrap> record;
      try {
        record = std::make_unique<TableLowRecWrap>(address, block);
      } catch (const Xfatal&) {
        throw;
      } catch (const Xmsg& failure) {
        LogSalvage("passed over the record at " + DWord2Str(address) + " of " + me->fileName + ": " + failure.why());
        return;
      }
      _Table2* table = me->tables->FindByNumber(record->Table());
      if (table == nullptr) {
        LogSalvage("passed over the record at " + DWord2Str(address) + " of " + me->fileName +
                   ": it belongs to no table (number " + DWord2Str(record->Table()) + ")");
        return;
      }
      OId oid;
      try {
        oid = RecordOId(table->Header(), *record);
      } catch (const Xfatal&) {
        throw;
      } catch (const Xmsg& failure) {
        LogSalvage("passed over the record at " + DWord2Str(address) + " of " + me->fileName + ": " + failure.why());
        return;
      }
      if (!Valid(oid)) {
        LogSalvage("passed over the record at " + DWord2Str(address) + " of " + me->fileName + ": it has no identifier");
        return;
      }
      if (me->nextAuto <= oid.Number()) me->nextAuto = oid.Number() + 1;
      // A record written after the last commit may have reached the disk without its blob.
      if (!me->BlobsPresent(*table, *record)) {
        LogSalvage("passed over and freed the record at " + DWord2Str(address) + " of " + me->fileName +
                   ": a blob it names is not there");
        me->file->Remove(address);
        return;
      }
      // Two copies of one record: the first met stays, the other is freed so that it cannot
      // come back after a later change.
      if (const iAVLTreeBase::Node* kept = table->PrimaryIndex().FindOid(oid)) {
        LogSalvage("two copies of record " + OID2Str(oid) + " of " + table->TableName() + " in " + me->fileName +
                   ": kept the one at " + DWord2Str(TableDataIndex::At(kept)->Address()) + ", freed the one at " +
                   DWord2Str(address));
        me->file->Remove(address);
        return;
      }
      try {
        me->IndexRecord(*table, *record, true);
      } catch (const Xfatal&) {
        throw;
      } catch (const Xmsg& failure) {
        // A record whose unique key another record holds is freed, so that it cannot join the
        // database at a later scan (when it might be met first).
        LogSalvage("passed over and freed the record at " + DWord2Str(address) + " of " + me->fileName + ": " +
                   failure.why());
        me->file->Remove(address);
      }
      return;
    }
    case kHeaderBlock:
    case kBlobBlock:
    case kHeaderDataBlock:
    case kCompressedBlobBlock: return;
    case kRelationsBlock: me->relationsAddress = address; return;
    case 0:
      // A slot whose used flag reached the disk without its data.
      LogSalvage("passed over and freed the empty block at " + DWord2Str(address) + " of " + me->fileName);
      me->file->Remove(address);
      return;
    default:
      ThrowXmsg("Unknown signature found in " + me->fileName + " at location " + DWord2Str(address) +
                ".\nSignature was " + HexL(kind));
  }
}
