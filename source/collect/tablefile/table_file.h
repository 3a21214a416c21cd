// TableFile: one open table-file database.
//
// A database is one paged table file (`TableInstance`) holding typed blocks, plus companion
// files beside it, all named after the database file:
//
//   file                         written                           read
//   N.dbx  the database          always                            always
//   N.dbi  the index file        at a clean close (after a flush)  at the next open, then deleted
//   N.dbs  the cache item        by `CacheStore`                   by `CacheItems`
//   N.dbr  restructure backup    while a restructure runs          at open: an interrupted
//                                                                  restructure is rolled back
//   N.dbn  identifier counter    ahead of the identifiers handed   at every open
//                                out, exact at a clean close
//   N.dbp  journal of frees      while open: the frees kept until  by a scan, which applies
//                                the next commit                   them
//   N<YYYYMMDDhhmmss>.dbx/.dbi   by `ReplaceDatabase`              kept as the backup
//
// Blocks (every record of the paged file but the header data starts with its kind word):
// 1 stored record, 2 table header, 3 blob, 4 relations, 5 header data, 6 compressed blob.
//
// The object holds the paged file, the table directory with every table's indexes in memory,
// and the counters that hand out table numbers and record identifiers. It is opened from the
// index file when the last close was clean, else by a scan of the whole file (which salvages
// what it can read, logging what it cannot), and it reports every record inserted, changed or
// removed through the change callback given at open.
//
// Durability. Every change reaches the file at once; `Flush` commits it to the disk, and the
// close, a restructure and `ReplaceDatabase` flush at their end. The header's `working` flag is
// set (and committed) at open and cleared at a clean close after the index file was written and
// committed, so an index file is trusted only when the header says the last close was clean. A
// new database is built under a temporary name and renamed into place complete. A restructure
// first commits a copy of the file (N.dbr); a failure rolls the file back from it, and an open
// that finds one rolls the interrupted restructure back. A change of a record writes its new
// copy before the old one is freed (the paged file's replacement). Old copies, removed records
// and replaced blobs are freed only at the next commit (noted at once in the journal N.dbp), so
// a power loss leaves every record at least as it was at the last commit; a scan applies the
// frees the journal holds once their replacements read back whole, passes over (and logs) what
// it cannot read, and opens the rest. The file is opened
// exclusively: a second open of it fails.
//
// One thread at a time (the back-end layer serialises access); nothing here locks. Errors are
// `Xmsg` with the system's texts; broken calling contracts are fatal checks.
#pragma once

#include <memory>
#include <vector>

#include "collect/dbbase/oid.h"
#include "collect/tablefile/table_cache_settings.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class Blob;
class CacheList;
class DateTime;
class DBHeader;
class DBHeaderData;
class Field;
class FieldList;
class FileBase;
class FileInStream;
class InStream;
class ListOfTableBase;
class OutStream;
class Record;
class RecordList;
class RelationshipList;
class StringList;
class TableAbeyance;
class TableCursor;
class TableDataKey;
class TableHeaderFieldList;
class TableHeaderIndexList;
class TableInstance;
class TableLowRecWrap;
class TableOutStream;
class TableSecTemplateKey;
class InternalRecCache;
class VersionInfo;
class XDRInOutStream;
class _Table2;
class _Tables2;
class baseModel;

class TableFile {
 public:
  // Called after each record insertion and change (removed false) and removal (true).
  using ChangeCallback = void (*)(void* context, const LString& tableName, const OId& oid, bool removed);

  enum BlockKind : WORD {
    kRecordBlock = 1,
    kHeaderBlock = 2,
    kBlobBlock = 3,
    kRelationsBlock = 4,
    kHeaderDataBlock = 5,
    kCompressedBlobBlock = 6,
  };
  // Blobs up to this size are stored plain, larger ones compressed.
  static constexpr DWORD kPlainBlobLimit = 256;

  // One token of a batch of updates and the identifier it stands for.
  class Subst {
   public:
    Subst(const LString& token, const OId& id) : token_(to_lower(token)), id_(id) {}
    const LString& Token() const { return token_; }
    const OId& Id() const { return id_; }

   private:
    LString token_;
    OId id_;
  };
  // The tokens of one batch, found ignoring case.
  class SubstDict {
   public:
    SubstDict();
    ~SubstDict();
    const Subst* Find(const LString& token) const;
    void Add(const Subst& subst);

   private:
    class Entries;
    std::unique_ptr<Entries> entries;
  };

  TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;
  virtual ~TableFile();

  // --- Life cycle ---------------------------------------------------------------------------
  // Opens the database at the path, or creates it (no file there, an empty file there, or
  // `overwrite`). The two texts are accepted and not used. True, or an `Xmsg`.
  bool Open(const LString& path, const LString& params, bool overwrite, const LString& settings,
            ChangeCallback callback, void* context);
  // Writes the index file, marks the header clean, commits and closes; always true.
  bool Close();
  bool IsOpen() const { return isOpen; }
  // Closes (writing an index) and opens the same file again, keeping the callback.
  void Reopen();
  // Commits every change so far to the disk (the index file is not written).
  void Flush();
  // Rebuilds the database from the lists in a new file that replaces the old one only when
  // complete; the old files stay as the dated backup. True on success; false (with the
  // previous database open again) on failure, false and closed when the backup name is taken.
  bool ReplaceDatabase(const ListOfTableBase& tables, const RecordList& records);
  bool NeedsCompaction() const { return false; }
  // Where a copy into the database at the path is staged before it replaces it (a hidden
  // folder beside it), and where `ReplaceDatabase` builds the new database. An open removes
  // what an interrupted copy or compaction left there.
  static LString CopyStagingFolder(const LString& path);
  static LString ReplacementPath(const LString& path);

  // --- Caches -------------------------------------------------------------------------------
  // Read by the next open: with the record cache on, the open makes the cache ("InternalRecCache")
  // and every record read looks there first. Key caching is read by each secondary index when
  // it next makes a key value.
  TableFileCacheSettings& CacheSettings() { return cacheSettings; }
  const TableFileCacheSettings& CacheSettings() const { return cacheSettings; }
  // Null while the record cache is off or the database closed.
  InternalRecCache* RecordCache() const { return recordCache.get(); }
  // Credits `length` units of idle time (times each tick factor) to the record cache and to the
  // key cache of every secondary index, each after a statistics line when asked for.
  void Tick(DWORD length);
  // Flushes that share of every key cache (logged when key statistics are on); a cache left
  // empty is deleted. Only between operations: no key value may be held.
  void FlushKeyCaches(DWORD percent);
  void ParseDBInitParams(const LString& params);
  LString MakeUniqueName() const;
  void ResetState();
  const LString& FileName() const { return fileName; }
  LString GetUniqueName() const { return uniqueName; }

  // --- Header and header data ---------------------------------------------------------------
  void GetDBHeader(DBHeader& header) const;
  void SetDBHeader(const DBHeader& header);
  // The record at the address, 0: the one the header names.
  void GetDBHeaderData(DBHeaderData& data, DWORD address = 0) const;
  // Stores the record anew and points the header at it, then frees the old one.
  void SetDBHeaderData(const DBHeaderData& data);
  void GetDBCodeVersion(VersionInfo& version) const;
  void GetModel(LString& module, LString& entryPoint) const;
  void SetModel(const LString& module, const LString& entryPoint);

  // --- Index file and loading ---------------------------------------------------------------
  void WriteIndex(InStream& sink) const;
  bool LoadFromIndex(const OutStream& source, DWORD expected);
  void Load();
  void LoadFromDisk();

  // --- Blocks, blobs, relations, cloning ----------------------------------------------------
  // The block's content after its kind word. `Xmsg` "Invalid block type read on <file> address
  // <n>" for another kind.
  std::unique_ptr<TableOutStream> ReadBlock(DWORD address, WORD kind) const;
  // Writes a block (0: a new one; else replaces it) and returns its (new) address.
  DWORD WriteBlock(DWORD address, WORD kind, const XDRInOutStream& content);
  DWORD WriteBlob(WORD table, WORD field, const OId& oid, const void* data, DWORD size, const DateTime& stamp);
  // `Xmsg` "Invalid blob type read on ..." / "Invalid blob record signature read on ...".
  void ReadBlob(Blob& blob, DWORD address, WORD table, WORD field, const OId& oid, DateTime& stamp) const;
  void WriteRelations(const RelationshipList& relations);
  void ReadRelations(RelationshipList& relations) const;
  void RemoveRelations();
  DWORD RelationsAddress() const { return relationsAddress; }
  // Copies the database into the open file and, when given, writes the copy's index file.
  void Clone(FileBase& dbClone, FileInStream* dbIndexClone);

  // --- Tables and restructuring -------------------------------------------------------------
  // Brings the tables in line with the schema (when given), then stamps the code version.
  void Restructure(const VersionInfo& codeVersion, const ListOfTableBase* schema);
  DWORD RestructureBlob(_Table2& table, const Field& oldField, const Field& field, DWORD address, const OId& oid);
  void DropTable(const LString& name);
  StringList TableNames() const;
  // `Xmsg` "Table <name> does not exist".
  _Table2& FindTable(const LString& name) const;
  _Table2* FindTableByHash(DWORD hash) const;
  // `Xmsg` "Table hash <n> does not exist".
  _Table2& TableByHash(DWORD hash) const;
  const TableHeaderFieldList& TableFields(const LString& name) const;
  const TableHeaderIndexList& TableIndexes(const LString& name) const;
  _Tables2& Tables() const;
  WORD NextTable();

  // --- Records ------------------------------------------------------------------------------
  DWORD NextAuto();
  // The identifier counter kept beside the database at the path.
  static LString CounterPath(const LString& path);
  // The journal of the frees kept until the next commit, beside the database at the path.
  static LString JournalPath(const LString& path);
  // Writes an identifier counter file, and commits it when asked.
  static void StoreCounter(const LString& path, DWORD value, bool commit);
  OId ResolveTokens(_Table2& table, Record& record, SubstDict& substitutions);
  std::unique_ptr<XDRInOutStream> RecordToStream(_Table2& table, const Record& record) const;
  OId InsertRecord(_Table2& table, const FieldList& fields, baseModel& record);
  void ModifyRecord(_Table2& table, const FieldList& fields, baseModel& record);
  void DeleteRecord(_Table2& table, const TableLowRecWrap& record);
  // The block addresses of the stored record's blob fields, in field order (0: no blob).
  std::vector<DWORD> BlobAddresses(const _Table2& table, const TableLowRecWrap& record) const;

  // --- Index maintenance and lookup ---------------------------------------------------------
  // `keys`, when given: the record's keys of the secondary indexes in list order, which the
  // new entries take over.
  void IndexRecord(_Table2& table, const TableLowRecWrap& record, bool checkUnique,
                   std::vector<std::unique_ptr<TableSecTemplateKey>>* keys = nullptr);
  void UnindexRecord(_Table2& table, const TableLowRecWrap& record);
  // Throws what `IndexRecord` would when the record (not yet written) would break the primary
  // index or a unique one; `replacing`: it replaces the stored record of its identifier.
  void RefuseDuplicateKeys(_Table2& table, const TableLowRecWrap& record, bool replacing) const;
  // The address slot of the record in the primary index, or a constant 0.
  const DWORD& FindAddress(_Table2& table, const OId& oid) const;
  TableLowRecWrap GetLowRec(DWORD address) const;
  TableLowRecWrap GetLowRec(TableDataKey& entry) const;
  // A new cursor on the first record; an empty index name opens the primary index.
  std::unique_ptr<TableCursor> OpenCursor(const LString& tableName, const LString& indexName);
  std::unique_ptr<TableCursor> OpenCursor(const LString& tableName, WORD indexNumber);

  // --- Cache items --------------------------------------------------------------------------
  bool CacheStore(const CacheList& items);
  bool CacheDrop(const LString& type, const LString& key);
  DWORD CacheCount(const LString& type, const LString& name) const;
  bool CacheItems(CacheList& items, const LString& type, const LString& name) const;

  // --- Records as field lists ---------------------------------------------------------------
  void UpdateRecord(const Record& record, SubstDict& substitutions, bool skipUnknownTables);
  void UpdateRecords(const RecordList& records, bool skipUnknownTables);
  void UpdateRecords(const OutStream& records);
  void ReadRecords(RecordList& records, const LString& tableName) const;
  void ReadRecord(Record& record, const Record& key) const;
  void GetRecord(const TableLowRecWrap& stored, const FieldList& fields, Record& record) const;
  void RecordFromStored(Record& record, _Table2& table, const TableLowRecWrap& stored, bool readBlobs) const;
  void GetFromDatabase(TableLowRecWrap& stored, const FieldList& classFields, void* memory) const;

 protected:
  // The paged-file object of a database (tests give one whose writes fail on purpose).
  virtual std::unique_ptr<TableInstance> NewPagedFile() const;

 private:
  static void ScanTableHeaders(void* context, DWORD address);
  static void ScanRecords(void* context, DWORD address);
  void CreateDatabase(const LString& path);
  void OpenExisting();
  void RollBackInterruptedRestructure(const LString& path) const;
  static void RemoveLeftovers(const LString& path);
  // The identifier counter beside the database: read (0 when there is none or it is not one),
  // written and committed, taken over after a load, and moved ahead of the identifiers below
  // `below` before they are handed out.
  DWORD ReadCounter() const;
  void WriteCounter(DWORD value, bool commit);
  static void CommitCounter(void* context);
  void TakeCounter();
  void ReserveIdentifiers(DWORD below);
  // After a load scan: applies the frees the journal held (those whose condition holds),
  // drops their places from the scanned addresses, and empties the journal.
  void ApplyStoredFrees(std::vector<DWORD>& addresses);
  // Whether the block at the place reads back whole, and a stored record also finds every blob
  // it names.
  bool BlockWhole(DWORD place) const;
  // Whether every blob the stored record names starts a block that reads back whole.
  bool BlobsPresent(const _Table2& table, const TableLowRecWrap& record) const;
  void ReportChange(const LString& tableName, const OId& oid, bool removed) const;
  // The paged file, which must be open.
  TableInstance& Paged() const;
  // The record at an address taken from the file; `Xmsg` "No block at address <n> of <file>"
  // when no record starts there.
  std::unique_ptr<char[]> GetBlockBytes(DWORD address, DWORD& length) const;
  // Closes without writing an index or touching the header (after a failure).
  void Abandon();
  void RestructureTables(const ListOfTableBase& schema);
  void ConvertRecords(_Table2& table, bool convert, const StringList& newIndexNames, const FieldList& oldFields);
  void StampCodeVersion(const VersionInfo& codeVersion);
  bool WriteIndexFile(const LString& indexPath) const;
  static void RecordPlaceFreed(void* context, DWORD place);
  void DropRecordCache();
  // A record just written replaces whatever the cache held at its address.
  void CacheWritten(const TableLowRecWrap& record) const;

  LString dbParams;
  std::unique_ptr<TableInstance> file;
  LString fileName;
  LString uniqueName;
  std::unique_ptr<_Tables2> tables;
  DWORD nextAuto = 1;
  DWORD reservedAuto = 0;  // the counter stored beside the database
  bool counterUncommitted = false;
  WORD nextTable = 1;
  bool isOpen = false;
  std::unique_ptr<TableAbeyance> abeyance;
  DWORD relationsAddress = 0;
  ChangeCallback changeCallback = nullptr;
  void* changeContext = nullptr;
  bool reopeningAfterScan = false;  // a scan's reopen must not scan again
  TableFileCacheSettings cacheSettings;
  std::unique_ptr<InternalRecCache> recordCache;
};
