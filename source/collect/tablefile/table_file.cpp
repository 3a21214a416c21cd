// The life cycle of a table file (open, create, close, reopen, replace) and its header records.
#include "collect/tablefile/table_file.h"

#include <memory>
#include <unordered_map>

#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/check_text.h"
#include "collect/tablefile/db_header.h"
#include "collect/tablefile/internal_rec_cache.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect/tablefile/tables.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/file_stream.h"
#include "standard/folders.h"
#include "standard/formatters.h"
#include "standard/memory_stream.h"
#include "standard/path_tools.h"
#include "standard/program_version.h"
#include "standard/random.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\tablefile\\table_file"

namespace {

// Where a new database is built before it is renamed into place.
LString CreationPath(const LString& path) { return path + ".new"; }

void DeleteIfPresent(const LString& path) {
  if (Exists(path)) FileDelete(path);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tokens of a batch

class TableFile::SubstDict::Entries : public std::unordered_map<std::string, Subst> {};

TableFile::SubstDict::SubstDict() : entries(std::make_unique<Entries>()) {}

TableFile::SubstDict::~SubstDict() = default;

const TableFile::Subst* TableFile::SubstDict::Find(const LString& token) const {
  const LString lowered = to_lower(token);
  const auto found = entries->find(std::string(lowered.c_str(), lowered.length()));
  return found != entries->end() ? &found->second : nullptr;
}

void TableFile::SubstDict::Add(const Subst& subst) {
  entries->emplace(std::string(subst.Token().c_str(), subst.Token().length()), subst);
}

// ---------------------------------------------------------------------------------------------
// Construction

TableFile::TableFile() = default;

TableFile::~TableFile() {
  try {
    Close();
  } catch (...) {
  }
}

std::unique_ptr<TableInstance> TableFile::NewPagedFile() const { return std::make_unique<TableInstance>(); }

TableInstance& TableFile::Paged() const {
  KS_REQUIRE(file != NULL);
  return *file;
}

_Tables2& TableFile::Tables() const {
  KS_REQUIRE(tables != NULL);
  return *tables;
}

void TableFile::ParseDBInitParams(const LString& params) {
  dbParams = StripString(params);
  if (dbParams.length() != 0)
    DebugString("TableFile::ParseDBInitParams: Warning: db params are obsolete - shouldn't be passing them any more",
                kSourcePath, __LINE__);
}

void TableFile::ResetState() {
  fileName = LString();
  if (tables)
    tables->Clear();
  else
    tables = std::make_unique<_Tables2>();
  nextAuto = 1;
  reservedAuto = 0;
  counterUncommitted = false;
  nextTable = 1;
  isOpen = false;
  relationsAddress = 0;
}

LString TableFile::MakeUniqueName() const {
  const DateTime now = DateTime::Now();
  return RandomAlphaNumeric(20) + fileName + DWord2Str(now.Seconds()) + DWord2Str(now.Julian()) +
         DWord2Str(platform::CurrentThreadId()) + DWord2Str(platform::CurrentProcessId());
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool TableFile::Open(const LString& path, const LString& params, bool overwrite, const LString&,
                     ChangeCallback callback, void* context) {
  Close();
  ParseDBInitParams(params);
  ResetState();
  fileName = path;

  {
    // Nothing is repaired in a database that another open holds.
    PhysicalFile guard;
    if (Exists(path) && !guard.OpenReadWrite(path, fm_Binary, false, fc_OpenExisting, __FILE__, __LINE__))
      ThrowXmsg(path + " failed to open during init");
    RollBackInterruptedRestructure(path);
    DeleteIfPresent(CreationPath(path));
    RemoveLeftovers(path);
  }
  // An empty file is what an interrupted creation (or a caller's placeholder) leaves: it holds
  // no database, so one is made in its place.
  const bool exists = Exists(path) && FileLength(path) != 0;
  if (!exists || overwrite) CreateDatabase(path);
  OpenExisting();

  changeCallback = callback;
  changeContext = context;
  if (cacheSettings.recordCacheOn) {
    recordCache = std::make_unique<InternalRecCache>("InternalRecCache", cacheSettings.recordPercent,
                                                     cacheSettings.recordRange, cacheSettings.recordSize);
    file->OnPlaceFreed(&TableFile::RecordPlaceFreed, this);
  }
  isOpen = true;
  return true;
}

void TableFile::RecordPlaceFreed(void* context, DWORD place) {
  auto* me = static_cast<TableFile*>(context);
  if (me->recordCache) me->recordCache->RemoveKey(place);
}

void TableFile::DropRecordCache() {
  if (file) file->OnPlaceFreed(nullptr, nullptr);
  recordCache.reset();
}

void TableFile::CacheWritten(const TableLowRecWrap& record) const {
  if (!recordCache) return;
  recordCache->RemoveKey(record.Offset());
  recordCache->Add(record);
}

void TableFile::Tick(DWORD length) {
  if (recordCache) {
    const DWORD credit = length * cacheSettings.recordTickFactor;
    if (cacheSettings.recordStatistics) recordCache->DumpStats(0, credit);
    recordCache->Tick(credit);
  }
  if (!tables) return;
  for (_Table2* table : tables->All()) {
    TableSecondaryIndexList& secondaries = table->SecondaryIndexes();
    for (DWORD i = 0; i < secondaries.Count(); ++i)
      secondaries[i].TickKeyCache(length * cacheSettings.keyTickFactor, cacheSettings.keyStatistics);
  }
}

void TableFile::FlushKeyCaches(DWORD percent) {
  if (!tables) return;
  for (_Table2* table : tables->All()) {
    TableSecondaryIndexList& secondaries = table->SecondaryIndexes();
    for (DWORD i = 0; i < secondaries.Count(); ++i) secondaries[i].FlushKeyCache(percent, cacheSettings.keyStatistics);
  }
}

// The new database is written and committed under a temporary name and renamed over the path,
// so an interrupted creation leaves no file that an open would refuse.
void TableFile::CreateDatabase(const LString& path) {
  const LString building = CreationPath(path);
  file = NewPagedFile();
  try {
    const bool prepared = file->Init(building, true, false, false);
    KS_REQUIRE(prepared);
    DBHeader header;
    header.tag = DBHeader::kSignature;
    header.version = DBHeader::kVersion;
    header.working = true;
    header.dataAddr = 0;
    SetDBHeader(header);
    DBHeaderData data;
    data.tag = DBHeaderData::kTag;
    data.version = DBHeaderData::kVersion;
    data.uniqueName = MakeUniqueName();
    data.dbCodeVersion = GetProgramVersion();
    SetDBHeaderData(data);
    file->Flush();
    file.reset();
  } catch (...) {
    file.reset();
    try {
      DeleteIfPresent(building);
    } catch (...) {
    }
    throw;
  }
  // The index and the identifier counter beside the path belong to the database being replaced.
  DeleteIfPresent(ForceExtension(path, "dbi"));
  DeleteIfPresent(CounterPath(path));
  DeleteIfPresent(JournalPath(path));
  FileRename(building, path);
  SyncFolderOf(path);
}

void TableFile::OpenExisting() {
  file = NewPagedFile();
  try {
    const bool prepared = file->Init(fileName, false, true, false);
    KS_REQUIRE(!prepared);
    file->KeepFreesUntilCommit(JournalPath(fileName));
    Load();
    TakeCounter();
    file->OnCommit(&TableFile::CommitCounter, this);
    DBHeader header;
    GetDBHeader(header);
    DBHeaderData data;
    GetDBHeaderData(data, header.dataAddr);
    uniqueName = data.uniqueName;
    if (!header.working) {
      header.working = true;
      SetDBHeader(header);
      file->Flush();
    }
  } catch (...) {
    tables = std::make_unique<_Tables2>();
    file.reset();
    throw;
  }
}

bool TableFile::WriteIndexFile(const LString& indexPath) const {
  try {
    DeleteIfPresent(indexPath);
    KS_REQUIRE(!::Exists(indexPath));
    PhysicalFile indexFile;
    if (!indexFile.OpenWriteOnly(indexPath, fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__))
      ThrowXmsg("Can't open index file for output " + indexPath);
    {
      FileInStream sink;
      if (!sink.Open(indexFile)) ThrowXmsg("Can't open index file for output " + indexPath);
      WriteIndex(sink);
      sink.Close();
    }
    if (!indexFile.SyncData()) ThrowXmsg(indexPath + " failed to commit its writes to disk");
    indexFile.Close();
    SyncFolderOf(indexPath);
    return true;
  } catch (const Xfatal&) {
    throw;
  } catch (...) {
    try {
      DeleteIfPresent(indexPath);
    } catch (...) {
    }
    DebugString("Failed to create index " + indexPath, kSourcePath, __LINE__);
    return false;
  }
}

bool TableFile::Close() {
  DropRecordCache();
  const bool usable = file != nullptr && file->CurrentState() == TableInstance::normal;
  bool indexWritten = false;
  if (isOpen && usable && !file->WriteFailed()) {
    try {
      file->Flush();
      indexWritten = WriteIndexFile(ForceExtension(fileName, "dbi"));
      // The index holds the counter; the one beside the database need reach no further.
      if (indexWritten && reservedAuto != 0 && reservedAuto != nextAuto) WriteCounter(nextAuto, true);
    } catch (const Xfatal&) {
      throw;
    } catch (const Xmsg& failure) {
      DebugString("TableFile::Close: " + failure.why(), kSourcePath, __LINE__);
    }
  }
  tables.reset();
  // The header says the close was clean only once the index beside it is complete.
  if (usable && indexWritten) {
    try {
      DBHeader header;
      GetDBHeader(header);
      header.working = false;
      SetDBHeader(header);
      file->Flush();
    } catch (const Xmsg& failure) {
      DebugString("TableFile::Close Error in call to SetDBHeader. " + failure.why(), kSourcePath, __LINE__);
    } catch (...) {
      DebugString("TableFile::Close Unknown Error in call to SetDBHeader.  Could be v5.4x tidyup problem", kSourcePath,
                  __LINE__);
    }
  }
  file.reset();
  // A clean close committed every free: the journal is empty.
  if (usable && indexWritten) {
    try {
      DeleteIfPresent(JournalPath(fileName));
    } catch (const Xmsg& failure) {
      DebugString("TableFile::Close: " + failure.why(), kSourcePath, __LINE__);
    }
  }
  abeyance.reset();
  changeCallback = nullptr;
  changeContext = nullptr;
  uniqueName = LString();
  isOpen = false;
  return true;
}

void TableFile::Abandon() {
  DropRecordCache();
  tables.reset();
  file.reset();
  abeyance.reset();
  uniqueName = LString();
  isOpen = false;
}

void TableFile::Flush() {
  if (file != nullptr && file->CurrentState() == TableInstance::normal) file->Flush();
}

void TableFile::Reopen() {
  const LString oldFileName = fileName;
  isOpen = true;
  KS_REQUIRE(oldFileName.length() > 0);
  const ChangeCallback callback = changeCallback;
  void* const context = changeContext;
  Close();
  Open(oldFileName, LString(), false, dbParams, callback, context);
}

// A restructure commits a copy of the file as N.dbr before it changes anything and deletes it
// when done; one found here belongs to a restructure that never finished.
void TableFile::RollBackInterruptedRestructure(const LString& path) const {
  const LString backup = ForceExtension(path, "dbr");
  DeleteIfPresent(backup + ".tmp");
  if (!Exists(backup)) return;
  DebugString("TableFile::Open: rolling back the interrupted restructure of " + path + " from " + backup, kSourcePath,
              __LINE__);
  DeleteIfPresent(ForceExtension(path, "dbi"));
  DeleteIfPresent(JournalPath(path));
  FileRename(backup, path);
  SyncFolderOf(path);
}

LString TableFile::CopyStagingFolder(const LString& path) {
  return JustPathName(path) + "." + JustFileName(path) + ".copy/";
}

LString TableFile::ReplacementPath(const LString& path) { return path + ".replacing"; }

LString TableFile::JournalPath(const LString& path) { return ForceExtension(path, "dbp"); }

// A copy into this database, or a compaction of it, that was killed half-way left its
// staging behind; neither can be completed, so what they left goes.
void TableFile::RemoveLeftovers(const LString& path) {
  const LString building = ReplacementPath(path);
  for (const LString& leftover :
       {CreationPath(building), ForceExtension(building, "dbi"), CounterPath(building), JournalPath(building),
        building}) {
    if (!Exists(leftover)) continue;
    DebugString("TableFile::Open: removing " + leftover + ", left by an interrupted compaction", kSourcePath,
                __LINE__);
    FileDelete(leftover);
  }
  const LString staging = CopyStagingFolder(path);
  if (isDir(staging)) {
    DebugString("TableFile::Open: removing " + staging + ", left by an interrupted copy", kSourcePath, __LINE__);
    DirNuke(staging, true);
  }
}

void TableFile::ReportChange(const LString& tableName, const OId& oid, bool removed) const {
  if (changeCallback != nullptr) changeCallback(changeContext, tableName, oid, removed);
}

// ---------------------------------------------------------------------------------------------
// Replacing the database

bool TableFile::ReplaceDatabase(const ListOfTableBase& schema, const RecordList& records) {
  const LString oldDBXName = fileName;
  const ChangeCallback callback = changeCallback;
  void* const context = changeContext;
  DebugString("TableFile::ReplaceDatabase: fileName=" + oldDBXName, kSourcePath, __LINE__);
  KS_REQUIRE(IsOpen());
  KS_REQUIRE(oldDBXName.length() > 0);
  Close();

  const LString oldIndex = ForceExtension(oldDBXName, "dbi");
  const LString backup = AddBackSlash(JustPathName(oldDBXName)) + JustName(oldDBXName) +
                         DateTime::Now().CollapsedString() + ".dbx";
  const LString backupIndex = ForceExtension(backup, "dbi");
  for (const LString& taken : {backup, backupIndex}) {
    if (Exists(taken)) {
      DebugString("TableFile::ReplaceDatabase: Error: file already exists " + taken, kSourcePath, __LINE__);
      return false;
    }
  }

  // The new database is built beside the old one and renamed over it only when complete; the
  // old files are copied to the backup first, so the old database stays whole on every path.
  const LString building = ReplacementPath(oldDBXName);
  bool replaced = false;
  bool done = false;
  try {
    DebugString("TableFile::ReplaceDatabase: copying " + oldDBXName + " to " + backup, kSourcePath, __LINE__);
    FileCopy(oldDBXName, backup, true, kAllBits, kAllBits);
    if (Exists(oldIndex)) {
      DebugString("TableFile::ReplaceDatabase: copying " + oldIndex + " to " + backupIndex, kSourcePath, __LINE__);
      FileCopy(oldIndex, backupIndex, true, kAllBits, kAllBits);
    }
    SyncFolderOf(backup);
    Open(building, LString(), true, LString(), callback, context);
    DebugString("TableFile::ReplaceDatabase: setting up tables, indexes, relationships etc.", kSourcePath, __LINE__);
    Restructure(GetProgramVersion(), &schema);
    DebugString("TableFile::ReplaceDatabase: inserting records", kSourcePath, __LINE__);
    UpdateRecords(records, false);
    Close();
    DeleteIfPresent(ForceExtension(building, "dbi"));
    DeleteIfPresent(oldIndex);
    FileRename(building, oldDBXName);
    SyncFolderOf(oldDBXName);
    replaced = true;
    Open(oldDBXName, LString(), false, LString(), callback, context);
    done = true;
  } catch (const Xmsg& failure) {
    DebugString("TableFile::ReplaceDatabase: Exception: " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("TableFile::ReplaceDatabase: Unknown Exception", kSourcePath, __LINE__);
  }
  if (done) {
    DebugString("TableFile::ReplaceDatabase: Done", kSourcePath, __LINE__);
    return true;
  }
  DebugString("TableFile::ReplaceDatabase: Failed", kSourcePath, __LINE__);
  Abandon();
  if (!replaced) {
    try {
      DeleteIfPresent(ForceExtension(building, "dbi"));
      DeleteIfPresent(building);
    } catch (...) {
    }
  }
  DebugString("TableFile::ReplaceDatabase: reopening original file", kSourcePath, __LINE__);
  Open(oldDBXName, LString(), false, LString(), callback, context);
  DebugString("TableFile::ReplaceDatabase: Done", kSourcePath, __LINE__);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Header and header data

void TableFile::GetDBHeader(DBHeader& header) const {
  TableInstance& paged = Paged();
  const WORD length = paged.HeaderLength();
  auto bytes = std::make_unique<char[]>(length == 0 ? 1 : length);
  paged.GetHeader(bytes.get(), length);
  TableOutStream old(bytes.get(), length, false);
  LString tag;
  bool flag = false;
  DWORD number = 0;
  old >> tag >> flag >> number;
  if (tag.compare(DBHeader::kSignature) != 0)
    ThrowXmsg("TableFile::GetDBHeader - Incorrect Header signature encountered whilst testing for v5.4 database header");
  if (number == DBHeader::kOldVersion) {
    header.tag = DBHeader::kSignature;
    header.version = DBHeader::kOldVersion;
    header.working = true;
    header.dataAddr = 0;
    return;
  }
  TableOutStream current(bytes.get(), length, false);
  current >> header;
}

void TableFile::SetDBHeader(const DBHeader& header) {
  XDRInOutStream sink;
  sink << header;
  const DWORD len = sink.Len();
  KS_REQUIRE(len <= WORD_MAX);
  if (len != 0) Paged().SetHeader(sink.DataPtr(), static_cast<WORD>(len));
}

void TableFile::GetDBHeaderData(DBHeaderData& data, DWORD address) const {
  DWORD fromAddr = address;
  if (fromAddr == 0) {
    DBHeader header;
    GetDBHeader(header);
    if (header.version == DBHeader::kOldVersion) {
      data.tag = DBHeaderData::kTag;
      data.version = DBHeaderData::kOldVersion;
      data.uniqueName = LString();
      data.dbCodeVersion = VersionInfo(5, 40, 0, 0);
      return;
    }
    fromAddr = header.dataAddr;
  }
  if (fromAddr == 0) ThrowXmsg(fileName + " holds no header data (fromAddr != NULL)");
  DWORD length = 0;
  std::unique_ptr<char[]> bytes;
  try {
    bytes = GetBlockBytes(fromAddr, length);
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg&) {
  }
  if (!bytes) ThrowXmsg(fileName + " holds no header data at address " + DWord2Str(fromAddr));
  TableOutStream source(std::move(bytes), length);
  source >> data;
}

void TableFile::SetDBHeaderData(const DBHeaderData& data) {
  DBHeader header;
  GetDBHeader(header);
  const DWORD oldAddress = header.dataAddr;
  XDRInOutStream sink;
  sink << data;
  header.dataAddr = Paged().Put(0, sink.DataPtr(), sink.Len());
  KS_ENSURE_AS(header.dataAddr != 0, "header.dataAddr != NULL");
  // The header names only a committed record: a power loss must not leave it pointing nowhere.
  Paged().Flush();
  SetDBHeader(header);
  if (oldAddress != 0) Paged().Remove(oldAddress);
}

void TableFile::GetDBCodeVersion(VersionInfo& version) const {
  DBHeaderData data;
  GetDBHeaderData(data);
  version = data.dbCodeVersion;
}

void TableFile::GetModel(LString& module, LString& entryPoint) const {
  DBHeaderData data;
  GetDBHeaderData(data);
  module = data.modelModule;
  entryPoint = data.modelEntrypoint;
}

void TableFile::SetModel(const LString& module, const LString& entryPoint) {
  DBHeaderData data;
  GetDBHeaderData(data);
  data.modelModule = module;
  data.modelEntrypoint = entryPoint;
  SetDBHeaderData(data);
}
