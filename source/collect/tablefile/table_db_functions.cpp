#include "collect/tablefile/table_db_functions.h"

#include <new>
#include <string>
#include <vector>

#include "collect/list.h"

#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "collect/dbbase/relationship.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/table_base.h"
#include "collect/tablefile/check_text.h"
#include "collect/tablefile/model_record_cache.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/table_header.h"
#include "collect/tablefile/tables.h"
#include "platform/file_system.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/file_stream.h"
#include "standard/folders.h"
#include "standard/path_tools.h"
#include "standard/profile.h"
#include "standard/program_version.h"
#include "standard/registry.h"
#include "standard/formatters.h"
#include "standard/string_tools.h"
#include "system/critical_section.h"
#include "system/module_owned.h"
#include "system/ticks.h"
#include "system/yield.h"

#define kSourcePath "source\\collect\\tablefile\\table_db_functions"

class TableDBFunctions::CursorControl : public RefList<DBFunctionCursor> {
 public:
  CursorControl() { Owner(true); }
};

namespace {

constexpr char kTableLocationPrefix[] = "tabledb:";

// The back-end's one lock, re-entrant for its holder (an open compacts, compaction examines).
// It outlives every caller: it is never destroyed.
_SysCriticalSection& BackEndLock() {
  static ProcessLifetime<_SysCriticalSection> lock(kSourcePath, __LINE__);
  return lock.get();
}

#define KS_TABLE_LOCK _BeginCriticalSection backEndGuard(BackEndLock(), nullptr, kSourcePath, __LINE__)

// The data file of a database named in a folder (with its separator): ".dbx" added when the
// name has no extension.
LString DataFileIn(const LString& folder, const LString& name) { return folder + DefaultExtension(name, "dbx"); }

// A signed decimal number read from the start of a text (an optional sign, then digits; no
// digits read as 0).
long long LeadingNumber(const LString& text) {
  const char* at = text.c_str();
  bool negative = false;
  if (*at == '+' || *at == '-') negative = *at++ == '-';
  long long value = 0;
  for (; *at >= '0' && *at <= '9'; ++at) {
    value = value * 10 + (*at - '0');
    if (value > 0xFFFFFFFFll) value = 0x100000000ll;  // far beyond any valid setting
  }
  return negative ? -value : value;
}

// Whether the "TableTicker" setting of the company section switches the parameter check off.
bool TickerSwitchedOff() {
  LString text;
  if (!_Registry(2, Profile::CompanySection()).GetString("TableTicker", text)) return false;
  return LeadingNumber(StripString(text)) != 0;
}

// The data file of a database named in a folder (absolute, with its separator), refused with
// `Xmsg` when the name leads out of that folder: nothing outside the folder that a location
// names is deleted or replaced through a database name.
LString DataFileInside(const LString& folder, const LString& name) {
  const LString path = DataFileIn(folder, name);
  const LString full = FullPathName(path);
  if (!StaysBelow(name) || full.length() <= folder.length() || full.substr(0, folder.length()) != folder)
    ThrowXmsg("database name " + name + " leads out of the folder " + folder);
  return path;
}

// Removes a file when it is there; whether it is gone.
bool RemoveIfThere(const LString& path) { return !Exists(path) || FileDelete(path) == 0; }

// Where a copy is built before it replaces its target: a hidden folder beside the target,
// holding files of the target's own names (the index file records its data file's name).
class CopyStaging {
 public:
  explicit CopyStaging(const LString& targetData)
      : target(targetData), folder(JustPathName(targetData) + "." + JustFileName(targetData) + ".copy/") {
    DirNuke(folder, true);
    if (!DirMake(folder)) ThrowXmsg("failed to create path " + folder);
  }
  CopyStaging(const CopyStaging&) = delete;
  CopyStaging& operator=(const CopyStaging&) = delete;
  // A copy that did not complete leaves nothing behind.
  ~CopyStaging() { DirNuke(folder, true); }

  LString Data() const { return folder + JustFileName(target); }
  LString Index() const { return ForceExtension(Data(), "dbi"); }

  // Puts the staged copy in place of the target: the target's index file goes first (it
  // describes the former data file), then the data file is renamed over the target, then the
  // index file (when one was staged) follows.
  void Commit() const {
    const LString targetIndex = ForceExtension(target, "dbi");
    if (!RemoveIfThere(targetIndex)) ThrowXmsg("failed to delete " + targetIndex);
    SyncFolderOf(Data());
    if (FileRename(Data(), target) != 0) ThrowXmsg("failed to rename " + Data() + " to " + target);
    if (Exists(Index()) && FileRename(Index(), targetIndex) != 0)
      ThrowXmsg("failed to rename " + Index() + " to " + targetIndex);
    SyncFolderOf(target);
  }

 private:
  LString target;
  LString folder;
};

// A copy of a file, committed to the disk. `Xmsg` when it cannot be made.
void CopyFileCommitted(const LString& from, const LString& to) {
  FileCopy(from, to, false, 0xFFFFFFFFu, 0xFFFFFFFFu);
  if (!Exists(to) || FileLength(to) != FileLength(from)) ThrowXmsg("failed to copy " + from + " to " + to);
  PhysicalFile written;
  if (!written.OpenReadWrite(to, fm_Binary, false, fc_OpenExisting, kSourcePath, __LINE__) || !written.SyncData())
    ThrowXmsg("failed to commit " + to);
}

// Runs the work of an operation that catches: an exception is logged with the operation's
// name and the answer is the empty value.
template <class Result, class Work>
Result GuardedWork(const char* operation, Work work) {
  try {
    return work();
  } catch (Xmsg& x) {
    DebugString(LString("DBFunctions::") + operation + ": Error - " + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString(LString("DBFunctions::") + operation + ": Error - unknown", kSourcePath, __LINE__);
  }
  return Result{};
}

}  // namespace

// ---- DBFunctionCursor ---------------------------------------------------------------------------

DBFunctionCursor::DBFunctionCursor(std::unique_ptr<TableCursor> cursor) : tableCursor(std::move(cursor)) {}

DBFunctionCursor::~DBFunctionCursor() {
  // Throwing here would end the process; the owner gives places up before it deletes cursors.
  if (place != nullptr)
    DebugString("DBFunctionCursor: Warning - deleted while holding a cached record", kSourcePath, __LINE__);
}

void DBFunctionCursor::Cursor(std::unique_ptr<TableCursor> cursor) { tableCursor = std::move(cursor); }

void DBFunctionCursor::Data(DBFunctionsData* cache, Node* newPlace) {
  if (cache == nullptr) return;
  try {
    if (place != nullptr) {
      Node* old = place;
      place = nullptr;
      if (ModelRecordCache* entry = DBFunctionsData::At(old)) {
        if (--*entry == 0 && entry->Zapped()) cache->Remove(old);
      }
    }
    if (newPlace != nullptr) {
      ModelRecordCache* entry = DBFunctionsData::At(newPlace);
      if (entry == nullptr) ThrowXmsg("failed to locate place");
      ++*entry;
      place = newPlace;
    }
  } catch (Xmsg& x) {
    DebugString("DBFunctionCursor::Data: Error - " + x.why(), kSourcePath, __LINE__);
    place = nullptr;
  } catch (...) {
    DebugString("DBFunctionCursor::Data: Error - unknown", kSourcePath, __LINE__);
    place = nullptr;
  }
}

// ---- Life cycle -------------------------------------------------------------------------------

TableDBFunctions::TableDBFunctions() = default;

TableDBFunctions::~TableDBFunctions() {
  // Cursors still open give their places up while the cache is still there.
  if (cursors) {
    for (ListBase::Node* node = cursors->First(); node != nullptr; node = ListBase::Next(node)) {
      if (DBFunctionCursor* cursor = At(node)) cursor->Data(data.get(), nullptr);
    }
  }
  cursors.reset();
  data.reset();
  try {
    CloseDatabase();
  } catch (...) {
  }
}

TableFile* TableDBFunctions::Handle(bool touch) {
  YieldCPU_Events();
  if (touch) Accessed();
  return dbHandle.get();
}

bool TableDBFunctions::Open() { return Handle(false) != nullptr; }

LString TableDBFunctions::ParseLocation(const LString& location) {
  const LString prefix(kTableLocationPrefix);
  if (location.length() < prefix.length() || location.substr(0, prefix.length()) != prefix)
    ThrowXmsg("dbfunc3 ParseLocation Error - Unknown location in " + location);
  return location.substr(prefix.length());
}

LString TableDBFunctions::DatabaseFolder(const LString& location) {
  return AddBackSlash(FullPathName(ParseLocation(location)));
}

LString TableDBFunctions::DataFilePath(const LString& location, const LString& name) {
  return DataFileIn(DatabaseFolder(location), name);
}

LString TableDBFunctions::CreateDatabasePath(LString& location, LString& name, bool& existed) {
  existed = false;
  const LString folder = DatabaseFolder(location);
  if (!isDir(folder) && !CreatePath(folder)) ThrowXmsg("failed to create path " + location);
  location = kTableLocationPrefix + folder;
  const LString file = DefaultExtension(name, "dbx");
  existed = ::Exists(folder + file);
  if (!existed) {
    // The name stays below the folder: no drive, no leading separator, no "..".
    LString created;
    if (!CreateEmptyFile(folder, file, created)) ThrowXmsg("failed to create path " + name + " in " + location);
  }
  name = file;
  if (to_lower(JustExtension(name)) == "dbx") {
    name = name.substr(0, name.length() - 3);
    if (name.length() != 0 && name[name.length() - 1] == '.') name = name.substr(0, name.length() - 1);
  }
  return folder + file;
}

void TableDBFunctions::CheckParameters(const LString& params) {
  if (TickerSwitchedOff()) return;
  LString text = to_lower(StripString(params));
  auto nextName = [&text] {
    const unsigned int at = text.find("=");
    LString found = at == LString::npos ? text : text.substr(0, at);
    text = at == LString::npos ? LString() : text.substr(at + 1);
    return to_lower(found);
  };
  for (LString item = nextName(); item.length() != 0; item = nextName()) {
    const unsigned int comma = text.find(",");
    const LString value = StripString(comma == LString::npos ? text : text.substr(0, comma));
    text = comma == LString::npos ? LString() : text.substr(comma + 1);
    if (value.length() == 0) break;
    const long long number = LeadingNumber(value);
    if (item == "flushperiod" && number < 0)
      ThrowXmsg("Invalid database parameters - flushperiod=" + value + " must be greater than 0");
    if (item == "flushperiod" && number > 0xFFFFFFFFll)
      ThrowXmsg("Invalid database parameters - flushperiod=" + value + " must be at most 4294967295 seconds");
    if (item == "flushpc" && (number < 0 || number > 99))
      ThrowXmsg("Invalid database parameters - flushpc=" + value + " must lie between 1 and 99");
  }
}

bool TableDBFunctions::InitDatabase(LString& location, LString& name, const LString& params,
                                    const LString& initParams) {
  KS_TABLE_LOCK;
  CloseDatabase();
  KS_REQUIRE(!Open());
  KS_REQUIRE_AS(data == nullptr, "data == NULL");
  CheckParameters(initParams);
  LString canonicalLocation = location;
  LString canonicalName = name;
  bool existed = false;
  const LString path = CreateDatabasePath(canonicalLocation, canonicalName, existed);
  this->location = canonicalLocation;
  this->name = canonicalName;
  this->dbParams = params;
  data = std::make_unique<DBFunctionsData>();

  auto file = std::make_unique<TableFile>();
  try {
    file->Open(path, this->dbParams, false, initParams, &DBFunctionsData::RecordChanged, data.get());
  } catch (Xmsg& x) {
    data.reset();
    this->location = LString();
    this->name = LString();
    DebugString("DBFunctions::InitDatabase: " + x.why(), kSourcePath, __LINE__);
    ThrowXmsg("Could not open database: " + path);
  }
  dbHandle = std::move(file);
  Handle(true);
  if (dbHandle->NeedsCompaction()) CompactDatabase();
  location = this->location;
  name = this->name;
  changeCount = backupCount = saveCount = 0;
  lastChangeTick = lastAccessTick = SystemMillisecs();
  return Open();
}

void TableDBFunctions::CompactDatabase() {
  KS_TABLE_LOCK;
  KS_REQUIRE_AS(dbHandle != nullptr && dbHandle->IsOpen(), "file->IsOpen()");
  KS_REQUIRE_AS(!cursors || cursors->Count() == 0, "no open cursors");
  DebugString("CompactDatabase:  picking up tables, indexes, relationships etc.", kSourcePath, __LINE__);
  ListOfTableBase tables;
  if (!ExamineDatabase(tables)) ThrowXmsg("CompactDatabase: failed to examine " + dbHandle->FileName());
  DebugString("CompactData: reading records", kSourcePath, __LINE__);
  RecordList records;
  if (!ReadRecords(records, nullptr)) ThrowXmsg("CompactDatabase: failed to read " + dbHandle->FileName());
  DebugString("CompactDatabase: " + LString(std::to_string(records.Count()).c_str()) + " records read", kSourcePath,
              __LINE__);
  // The records keep their identifiers; the rewrite reports each to the record cache.
  if (!dbHandle->ReplaceDatabase(tables, records)) {
    if (!dbHandle->IsOpen()) dbHandle.reset();
    ThrowXmsg("CompactDatabase: failed to rebuild " + (dbHandle ? dbHandle->FileName() : LString("the database")));
  }
  MarkChanged();
  DebugString("CompactDatabase: Done", kSourcePath, __LINE__);
}

void TableDBFunctions::DropPlaces() {
  if (!cursors) return;
  for (ListBase::Node* node = cursors->First(); node != nullptr; node = ListBase::Next(node)) {
    if (DBFunctionCursor* cursor = At(node)) cursor->DropPlace();
  }
}

bool TableDBFunctions::CloseDatabase() {
  KS_TABLE_LOCK;
  StopYield noYield;
  if (Handle(true) == nullptr) return true;
  // The cursors' places are nodes of the cache that goes now.
  DropPlaces();
  data.reset();
  bool result = GuardedWork<bool>("CloseDatabase", [&] {
    dbHandle->Close();
    return true;
  });
  dbHandle.reset();
  location = LString();
  name = LString();
  changeCount = saveCount = backupCount = 0;
  lastChangeTick = lastAccessTick = 0;
  return result;
}

// ---- Change and backup marks ------------------------------------------------------------------

bool TableDBFunctions::Changed() { return Open() && changeCount != saveCount; }

void TableDBFunctions::Changed(const bool& changed) { saveCount = changed ? 0 : changeCount; }

bool TableDBFunctions::NeedBackup() { return Open() && (backupCount == 0 || changeCount != backupCount); }

void TableDBFunctions::NeedBackup(const bool& need) {
  if (need) {
    backupCount = 0;
    return;
  }
  if (changeCount == 0) {
    KS_REQUIRE(saveCount == 0 && backupCount == 0);
    changeCount = 1;
    saveCount = 1;
  }
  backupCount = changeCount;
}

DWORD TableDBFunctions::LastChangeTick() { return lastChangeTick != 0 ? lastChangeTick : SystemMillisecs(); }

void TableDBFunctions::MarkChanged() {
  ++changeCount;
  lastChangeTick = SystemMillisecs();
  lastAccessTick = lastChangeTick;
}

DWORD TableDBFunctions::LastAccessTick() { return lastAccessTick != 0 ? lastAccessTick : SystemMillisecs(); }

void TableDBFunctions::Accessed() { lastAccessTick = SystemMillisecs(); }

// ---- Database-level operations ----------------------------------------------------------------

std::unique_ptr<PhysicalFile> TableDBFunctions::NewCloneFile() const { return std::make_unique<PhysicalFile>(); }

bool TableDBFunctions::CloneDatabase(const LString& toLocation, const LString& toName, bool replace, bool withIndex) {
  KS_TABLE_LOCK;
  try {
    const LString folder = DatabaseFolder(toLocation);
    const LString target = DataFileInside(folder, toName);
    if (!isDir(folder) && !CreatePath(folder)) ThrowXmsg("failed to create path " + toLocation);
    if (::Exists(target) && !replace) {
      RemoveIfThere(ForceExtension(target, "dbi"));
      ThrowXmsg("file " + target + " exists and !replace");
    }
    if (dbHandle == nullptr) ThrowXmsg("Invalid database handle");
    CopyStaging staging(target);
    std::unique_ptr<PhysicalFile> output = NewCloneFile();
    if (!output->OpenWriteOnly(staging.Data(), fm_Binary, false, fc_CreateOrTruncate, kSourcePath, __LINE__))
      ThrowXmsg("CloneDatabase: Error: Can't open file for output " + staging.Data());
    PhysicalFile indexFile;
    FileInStream indexStream;
    if (withIndex) {
      if (!indexFile.OpenWriteOnly(staging.Index(), fm_Binary, false, fc_CreateOrTruncate, kSourcePath, __LINE__) ||
          !indexStream.Open(indexFile))
        ThrowXmsg("CloneDatabase: Error: Can't open index file for output " + staging.Index());
    }
    dbHandle->Clone(*output, withIndex ? &indexStream : nullptr);
    if (!output->SyncData()) ThrowXmsg("failed to commit " + staging.Data());
    output->Close();
    if (withIndex) {
      indexStream.Close();
      if (!indexFile.SyncData()) ThrowXmsg("failed to commit " + staging.Index());
      indexFile.Close();
    }
    staging.Commit();
    return true;
  } catch (Xmsg& x) {
    DebugString("CloneDatabase: Error - " + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("CloneDatabase: Error - unknown", kSourcePath, __LINE__);
  }
  return false;
}

bool TableDBFunctions::CopyDatabase(const LString& fromLocation, const LString& fromName, const LString& toLocation,
                                    const LString& toName, bool replace, bool withIndex) {
  try {
    const LString source = DataFilePath(fromLocation, fromName);
    const LString sourceIndex = ForceExtension(source, "dbi");
    if (!::Exists(source)) return false;
    const LString folder = DatabaseFolder(toLocation);
    const LString target = DataFileInside(folder, toName);
    if (!isDir(folder) && !CreatePath(folder)) ThrowXmsg("failed to create path " + toLocation);
    if (FullPathName(source) == target) ThrowXmsg("file " + target + " is the source of the copy");
    if (::Exists(target) && !replace) {
      RemoveIfThere(ForceExtension(target, "dbi"));
      ThrowXmsg("file " + target + " exists and !replace");
    }
    CopyStaging staging(target);
    CopyFileCommitted(source, staging.Data());
    if (withIndex && ::Exists(sourceIndex)) CopyFileCommitted(sourceIndex, staging.Index());
    staging.Commit();
    return true;
  } catch (Xmsg& x) {
    DebugString("CopyDatabase: Error - " + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("CopyDatabase: Error - unknown", kSourcePath, __LINE__);
  }
  return false;
}

bool TableDBFunctions::CopyTo(const LString& toLocation, const LString& toName, const LString&, const bool& replace,
                              const bool& withIndex) {
  KS_REQUIRE(Open());
  return CloneDatabase(toLocation, toName, replace, withIndex);
}

bool TableDBFunctions::CopyTo(const LString& fromLocation, const LString& fromName, const LString&,
                              const LString& toLocation, const LString& toName, const LString&, const bool& replace,
                              const bool& withIndex) {
  KS_REQUIRE(!Open());
  return CopyDatabase(fromLocation, fromName, toLocation, toName, replace, withIndex);
}

bool TableDBFunctions::Kill(const LString& where, const LString& databaseName, const LString&) {
  KS_REQUIRE(!Open());
  return GuardedWork<bool>("Kill", [&] {
    const LString dataPath = DataFileInside(DatabaseFolder(where), databaseName);
    // The companions first: the index file, and the cache items, which a new database of the
    // same name must not inherit.
    RemoveIfThere(ForceExtension(dataPath, "dbi"));
    RemoveIfThere(ForceExtension(dataPath, "dbs"));
    if (!RemoveIfThere(dataPath)) ThrowXmsg("failed to delete " + dataPath);
    const LString fullPath = JustPathName(FullPathName(dataPath));
    if (!isDir(fullPath)) ThrowXmsg("KillDatabase: " + fullPath + " is not a folder");
    std::vector<std::string> entries;
    platform::ListDirectory(fullPath.c_str(), entries);
    std::erase_if(entries, [](const std::string& entry) { return entry == "." || entry == ".."; });
    if (entries.empty())
      DirNuke(fullPath, true);
    else
      DebugString("KillDatabase: Warning: folder has files in it (will not nuke).  path=" + fullPath, kSourcePath,
                  __LINE__);
    return true;
  });
}

bool TableDBFunctions::Exists(const LString& where, const LString& databaseName, const LString&) {
  // Not guarded: a location of another kind is the caller's error, not an absent database.
  const LString path = DataFilePath(where, databaseName);
  if (::Exists(path)) return true;
  DebugString("DatabaseExists: Warning - " + path + " does not exist", kSourcePath, __LINE__);
  return false;
}

bool TableDBFunctions::GetDBCodeVersion(VersionInfo& version) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  return GuardedWork<bool>("GetDBCodeVersion", [&] {
    Handle(true)->GetDBCodeVersion(version);
    return true;
  });
}

bool TableDBFunctions::ExamineDatabase(ListOfTableBase& tables) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  KS_REQUIRE_AS(tables.Count() == 0, "tables.Count() == 0");
  KS_REQUIRE_AS(tables.Ownership(), "tables.Ownership()");
  return GuardedWork<bool>("ExamineDatabase", [&] {
    TableFile& file = *Handle(true);
    const StringList names = file.TableNames();
    for (DWORD n = 0; n < names.Count(); ++n) {
      const TableHeadRec& header = file.FindTable(names[n]).Header();
      auto table = std::make_unique<TableBase>(header.LogicalName());
      table->Id(header.TableNumber());
      table->ClassName(header.ClassName());
      table->ModuleName(header.ModuleName());
      table->ModelModuleName(header.ModelModuleName());
      table->PrimaryIndexPtr().reset();
      for (DWORD f = 0; f < header.Fields().Count(); ++f) table->AddField(header.Fields()[f].Field::Clone().release());
      for (DWORD i = 0; i < header.Indexes().Count(); ++i) {
        const TableHeaderIndex& stored = header.Indexes()[i];
        auto index = std::make_unique<Index>(stored.Name(), stored.Unique(), stored.Case());
        index->RelationIndex(stored.RelationIndex());
        index->PrimaryIndex(stored.PrimaryIndex());
        for (DWORD k = 0; k < stored.Fields().Count(); ++k) {
          const Field* own = table->Fields().Find(static_cast<unsigned short>(stored.Fields()[k].Number()));
          KS_REQUIRE_AS(own != nullptr, "f != NULL");
          index->AddField(own);
        }
        if (stored.PrimaryIndex())
          table->PrimaryIndexPtr() = std::move(index);
        else
          table->SecondaryIndexes().Append(index.release());
      }
      tables.Insert(table.release());
    }
    file.ReadRelations(tables.Relationships());
    tables.ForceLoadVersion(tables.GetLoadVersion());
    return true;
  });
}

bool TableDBFunctions::RestructureDatabase(const VersionInfo& version, const ListOfTableBase* tables) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  const bool done = GuardedWork<bool>("RestructureDatabase", [&] {
    Handle(true)->Restructure(version, tables);
    return true;
  });
  MarkChanged();
  return done;
}

bool TableDBFunctions::CacheStore(const CacheList& items) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  return GuardedWork<bool>("CacheStore", [&] { return Handle(true)->CacheStore(items); });
}

bool TableDBFunctions::CacheDrop(const LString& type, const LString& itemName) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  return GuardedWork<bool>("CacheDrop", [&] { return Handle(true)->CacheDrop(type, itemName); });
}

unsigned TableDBFunctions::CacheCount(const LString& type, const LString& itemName) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  return GuardedWork<unsigned>("CacheCount", [&] { return unsigned{Handle(true)->CacheCount(type, itemName)}; });
}

bool TableDBFunctions::CacheItems(CacheList& items, const LString& type, const LString& itemName) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  return GuardedWork<bool>("CacheItems", [&] { return Handle(true)->CacheItems(items, type, itemName); });
}

std::unique_ptr<FieldList> TableDBFunctions::GetTableFields(const LString& tableName, unsigned short&) {
  KS_REQUIRE(Open());
  const TableHeaderFieldList& stored = Handle(true)->TableFields(tableName);
  auto fields = std::make_unique<FieldList>(true);
  for (DWORD i = 0; i < stored.Count(); ++i) fields->Append(stored[i].Clone().release());
  return fields;
}

LString TableDBFunctions::GetIndexName(const LString& tableName, const baseKey& key, const FieldList& fields) {
  KS_REQUIRE_AS(Open(), "database != NULL");
  if (const Index* index = IndexMatchingKey(Handle(true)->TableIndexes(tableName), key, fields))
    return index->Name().length() == 0 ? LString("Primary") : index->Name();
  const WORD used = key.NumFields();
  LString names;
  for (WORD k = 0; k < used; ++k) {
    const WORD at = key.FieldNum(k);
    if (k != 0) names += "/";
    names += at < fields.Count() ? fields[at].Name() : LString("**unknown**");
  }
  ThrowXmsg("Unable to resolve an index " + names + " on table " + tableName);
}

bool TableDBFunctions::UpdateRecords(const RecordList& records) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  const bool done = GuardedWork<bool>("UpdateRecords", [&] {
    Handle(true)->UpdateRecords(records, false);
    return true;
  });
  MarkChanged();
  return done;
}

bool TableDBFunctions::UpdateRecords(OutStream& records) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  const bool done = GuardedWork<bool>("UpdateRecords", [&] {
    Handle(true)->UpdateRecords(records);
    return true;
  });
  MarkChanged();
  return done;
}

bool TableDBFunctions::ReadRecords(RecordList& records, const StringList* tableNames) {
  KS_REQUIRE_AS(Open(), "database != NULL");
  ListOfTableBase tables;
  if (!ExamineDatabase(tables)) return false;
  KS_TABLE_LOCK;
  return GuardedWork<bool>("ReadRecords", [&] {
    const TableList order = TableDependencyOrder(tables);
    for (DWORD t = 0; t < order.Count(); ++t) {
      const TableBase* table = tables.Find(static_cast<unsigned short>(order[t]));
      KS_REQUIRE_AS(table != nullptr, "cursor.Valid()");
      bool wanted = tableNames == nullptr;
      for (DWORD n = 0; !wanted && n < tableNames->Count(); ++n)
        wanted = (*tableNames)[n].icompare(table->TableName()) == 0;
      if (wanted) Handle(true)->ReadRecords(records, table->TableName());
    }
    return true;
  });
}

bool TableDBFunctions::ReadRecord(Record& record, const Record& key) {
  KS_TABLE_LOCK;
  KS_REQUIRE(Open());
  return GuardedWork<bool>("ReadRecord", [&] {
    Handle(true)->ReadRecord(record, key);
    return true;
  });
}

// ---- Cursors ------------------------------------------------------------------------------------

DBFunctionCursor* TableDBFunctions::At(const DBCursorHandle& handle) const {
  if (!cursors || handle == nullptr) return nullptr;
  return static_cast<DBFunctionCursor*>(cursors->ListBase::At(static_cast<ListBase::Node*>(handle)));
}

DBFunctionCursor* TableDBFunctions::Checked(const DBCursorHandle& cursor) {
  KS_REQUIRE(Open());
  KS_REQUIRE_AS(cursors != nullptr, "cursors != NULL");
  KS_REQUIRE_AS(cursor != nullptr, "cursor != NULL");
  return At(cursor);
}

void TableDBFunctions::Release(DBFunctionCursor& cursor) { cursor.Data(data.get(), nullptr); }

int TableDBFunctions::CompareCursors(const DBCursorHandle& first, const DBCursorHandle& second) {
  KS_REQUIRE(Open());
  KS_REQUIRE_AS(first != nullptr, "c1 != NULL");
  KS_REQUIRE_AS(second != nullptr, "c2 != NULL");
  DBFunctionCursor* c1 = At(first);
  DBFunctionCursor* c2 = At(second);
  if (c1 == nullptr || c2 == nullptr) return 0;
  return c1->Cursor()->Compare(*c2->Cursor());
}

void TableDBFunctions::InValid(const DBCursorHandle& handle) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  Release(*cursor);
  cursor->Cursor()->InValid();
}

bool TableDBFunctions::IsValidCursor(const DBCursorHandle& handle) {
  DBFunctionCursor* cursor = Checked(handle);
  return cursor != nullptr && cursor->Cursor()->Valid();
}

bool TableDBFunctions::Find(const DBCursorHandle& handle, const FieldList&, const baseKey& key,
                            FindRelationship relation) {
  KS_REQUIRE(Open());
  KS_REQUIRE_AS(handle != nullptr, "cursor != NULL");
  DBFunctionCursor* cursor = At(handle);
  if (cursor == nullptr) return false;
  Release(*cursor);
  // The search lowers text values on indexes that ignore case: it works on a copy.
  std::unique_ptr<baseKey> search = key.Clone();
  return cursor->Cursor()->FindRecordAtKey(*search, relation);
}

DBCursorHandle TableDBFunctions::OpenCursor(const LString& tableName, const LString& indexName) {
  KS_REQUIRE(Open());
  std::unique_ptr<TableCursor> tableCursor = Handle(true)->OpenCursor(tableName, indexName);
  if (!tableCursor) return nullptr;
  if (!cursors) cursors = std::make_unique<CursorControl>();
  KS_REQUIRE_AS(data != nullptr, "data != NULL");
  auto cursor = std::make_unique<DBFunctionCursor>(std::move(tableCursor));
  ListBase::Node* node = cursors->Append(cursor.get());
  cursor.release();
  return node;
}

DBCursorHandle TableDBFunctions::CopyCursor(const DBCursorHandle& handle) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return nullptr;
  auto copy = std::make_unique<DBFunctionCursor>(std::make_unique<TableCursor>(*cursor->Cursor()));
  ListBase::Node* node = cursors->Append(copy.get());
  copy.release();
  return node;
}

void TableDBFunctions::CloseCursor(const DBCursorHandle& handle) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor != nullptr) Release(*cursor);
  cursors->Remove(static_cast<ListBase::Node*>(handle));
}

void TableDBFunctions::ChangeIndex(const DBCursorHandle& handle, const LString& indexName) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  Release(*cursor);
  const LString tableName = cursor->Cursor()->TableName();
  cursor->Cursor(dbHandle->OpenCursor(tableName, indexName));
}

void TableDBFunctions::Move(const DBCursorHandle& handle, LONG offset) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  Release(*cursor);
  if (offset > 0)
    cursor->Cursor()->Next(static_cast<DWORD>(offset));
  else if (offset < 0)
    cursor->Cursor()->Prev(0u - static_cast<DWORD>(offset));
}

void TableDBFunctions::ToFirst(const DBCursorHandle& handle) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  Release(*cursor);
  cursor->Cursor()->ToFirst();
}

void TableDBFunctions::ToLast(const DBCursorHandle& handle) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  Release(*cursor);
  cursor->Cursor()->ToLast();
}

bool TableDBFunctions::SetTo(const DBCursorHandle& handle, const DBCursorHandle& other) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return false;
  Release(*cursor);
  DBFunctionCursor* target = At(other);
  KS_REQUIRE_AS(target != nullptr, "other != NULL");
  return cursor->Cursor()->SetTo(*target->Cursor());
}

unsigned TableDBFunctions::Items(const DBCursorHandle& handle) {
  DBFunctionCursor* cursor = Checked(handle);
  return cursor == nullptr ? 0 : cursor->Cursor()->Items();
}

void TableDBFunctions::Restrict(const DBCursorHandle& handle, const FieldList&, const baseKey& key, bool implicit) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  Release(*cursor);
  if (key.FieldsUsed() == 0) {
    if (implicit) {
      DebugString("A implicit unrestricted key was passed to restrict - first field was NULL", kSourcePath, __LINE__);
      ThrowXfatal("A implicit unrestricted key was passed to restrict - first field was NULL");
    }
    cursor->Cursor()->Unrestrict();
    return;
  }
  if (!implicit) cursor->Cursor()->Unrestrict();
  cursor->Cursor()->Restrict(key);
}

namespace {

[[noreturn]] void ThrowZapped(const ModelRecordCache& entry) {
  const LString text = "DBFunctions::GetFromDatabase: Error: record has been zapped, tableName=" +
                       entry.TableName() + " on oid " + OID2Str(entry.OID());
  DebugString(text, kSourcePath, __LINE__);
  ThrowXmsg(text);
}

void WarnIfLockedByOther(const ModelRecordCache& entry, const DBFunctionCursor* cursor) {
  if (entry.IsLocked() && !entry.LockedOn(cursor))
    DebugString("DBFunctions::GetFromDatabase: Warning - accessing a locked cursor " + entry.TableName() +
                    " on oid " + OID2Str(entry.OID()),
                kSourcePath, __LINE__);
}

}  // namespace

baseModel* TableDBFunctions::GetFromDatabase(const DBCursorHandle& handle, const FieldList& fields,
                                             DBRecordCreator creator, const void* creatorArgument) {
  KS_REQUIRE(Open());
  // A cursor whose record was deleted under it stands on nothing now; while it still holds
  // the deleted record's entry, the read reports the deletion.
  if (DBFunctionCursor* holder = handle != nullptr ? At(handle) : nullptr) {
    if (holder->Data() != nullptr && DBFunctionsData::At(holder->Data())->Zapped())
      ThrowZapped(*DBFunctionsData::At(holder->Data()));
  }
  if (!IsValidCursor(handle)) ThrowXfatal("DBFunctions::GetFromDatabase: error - invalid cursor");
  KS_REQUIRE_AS(cursors != nullptr, "cursors != NULL");
  KS_REQUIRE_AS(handle != nullptr, "cursor != NULL");
  KS_REQUIRE_AS(data != nullptr, "data != NULL");
  DBFunctionCursor* cursor = At(handle);
  if (cursor == nullptr) ThrowXfatal("DBFunctions::GetFromDatabase: error - invalid cursor");

  DBFunctionsData::Node* p = nullptr;
  if (cursor->Data() != nullptr) {
    p = cursor->Data();
    ModelRecordCache& entry = *DBFunctionsData::At(p);
    if (entry.Zapped()) ThrowZapped(entry);
    if (entry.Record() != nullptr) {
      WarnIfLockedByOther(entry, cursor);
      return entry.Record();
    }
  } else {
    TableCursor& tableCursor = *cursor->Cursor();
    const OId oid = tableCursor.CurrentOId();
    KS_REQUIRE(::Valid(oid));
    p = data->Find(tableCursor.TableName(), oid);
    if (p != nullptr && DBFunctionsData::At(p)->Zapped()) ThrowZapped(*DBFunctionsData::At(p));
  }

  if (p == nullptr || DBFunctionsData::At(p)->Record() == nullptr) {
    std::unique_ptr<baseModel> record(creator(creatorArgument));
    KS_REQUIRE_AS(record != nullptr, "record != NULL");
    TableLowRecWrap stored = cursor->Cursor()->LowRec();
    dbHandle->GetFromDatabase(stored, fields, record.get());
    if (p == nullptr) {
      auto entry = std::make_unique<ModelRecordCache>(cursor->Cursor()->TableName(), cursor->Cursor()->CurrentOId());
      entry->SetRecord(std::move(record));
      p = data->Insert(std::move(entry));
    } else {
      DBFunctionsData::At(p)->SetRecord(std::move(record));
    }
  }
  KS_REQUIRE(p != NULL);
  if (cursor->Data() != p) cursor->Data(data.get(), p);
  WarnIfLockedByOther(*DBFunctionsData::At(p), cursor);
  return DBFunctionsData::At(p)->Record();
}

void TableDBFunctions::Get(const DBCursorHandle& handle, const FieldList& fields, Record& record) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  KS_REQUIRE_AS(cursor->Cursor()->Valid(), "cursor->Valid()");
  dbHandle->GetRecord(cursor->Cursor()->LowRec(), fields, record);
}

bool TableDBFunctions::GetRecords(const DBCursorHandle& handle, const FieldList&, unsigned&, RecordList&) {
  return Checked(handle) != nullptr;
}

void TableDBFunctions::Put(const DBCursorHandle& handle, const FieldList& fields, const baseModel& record,
                           const bool& isNew) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  if (!isNew) {
    KS_REQUIRE_AS(IsRecordLocked(handle), "IsRecordLocked(cursor)");
    DBFunctionCursor* cur = cursor;
    KS_REQUIRE(cur->Data() != NULL);
    KS_REQUIRE_AS(data != nullptr, "data != NULL");
    KS_REQUIRE(data->At(cur->Data())->LockedOn(cur));
    data->At(cur->Data())->Lock(nullptr);
  }
  TableCursor& tableCursor = *cursor->Cursor();
  // The record object takes its new identifier (and blob addresses) from the write, as the
  // caller expects of an insertion; the interface passes it as constant.
  baseModel& written = const_cast<baseModel&>(record);
  if (isNew) {
    const OId id = dbHandle->InsertRecord(tableCursor.GetTable(), fields, written);
    tableCursor.FindOId(id);
  } else {
    if (!tableCursor.Valid()) ThrowXmsg("Put modified data on invalid data");
    dbHandle->ModifyRecord(tableCursor.GetTable(), fields, written);
  }
  Release(*cursor);
  MarkChanged();
}

void TableDBFunctions::Remove(const DBCursorHandle& handle) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  if (cursor->Data() != nullptr) {
    KS_REQUIRE_AS(data != nullptr, "data != NULL");
    data->At(cursor->Data())->Lock(nullptr);
  }
  TableCursor& tableCursor = *cursor->Cursor();
  if (!tableCursor.Valid()) ThrowXmsg("Deleting non-valid record");
  dbHandle->DeleteRecord(tableCursor.GetTable(), tableCursor.LowRec());
  MarkChanged();
}

void TableDBFunctions::Lock(const DBCursorHandle& handle, const FieldList& fields, DBRecordCreator creator,
                            const void* creatorArgument, bool lock) {
  DBFunctionCursor* cur = Checked(handle);
  if (cur == nullptr) return;
  if (lock) {
    KS_REQUIRE_AS(IsValidCursor(handle), "IsValidCursor(cursor)");
    if (cur->Data() == nullptr) GetFromDatabase(handle, fields, creator, creatorArgument);
    KS_REQUIRE(cur->Data() != NULL);
    KS_REQUIRE_AS(data != nullptr, "data != NULL");
    data->At(cur->Data())->Lock(cur);
  } else if (cur->Data() != nullptr) {
    KS_REQUIRE_AS(data != nullptr, "data != NULL");
    data->At(cur->Data())->Lock(nullptr);
  }
}

bool TableDBFunctions::IsRecordLocked(const DBCursorHandle& handle) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return false;
  KS_REQUIRE_AS(IsValidCursor(handle), "IsValidCursor(cursor)");
  if (data == nullptr) return false;
  DBFunctionsData::Node* p = cursor->Data();
  if (p == nullptr) {
    const OId oid = cursor->Cursor()->CurrentOId();
    KS_REQUIRE(::Valid(oid));
    p = data->Find(cursor->Cursor()->TableName(), oid);
  }
  return p != nullptr && DBFunctionsData::At(p)->IsLocked();
}

OIdArray TableDBFunctions::GetOIds(const DBCursorHandle& handle) {
  OIdArray ids;
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return ids;
  TableCursor walker(*cursor->Cursor());
  for (walker.ToFirst(); walker.Valid(); walker.Next(1)) ids.Append(walker.CurrentOId());
  return ids;
}

void TableDBFunctions::GetBlob(const DBCursorHandle& handle, BlobData& field) {
  DBFunctionCursor* cursor = Checked(handle);
  if (cursor == nullptr) return;
  KS_REQUIRE_AS(cursor->Cursor()->Valid(), "cursor->Valid()");
  cursor->Cursor()->GetBlob(field);
}

// ---- Entries --------------------------------------------------------------------------------------

extern "C" DBFunctions* CreateDBFunction() { return new (std::nothrow) TableDBFunctions(); }

extern "C" void DestroyDBFunction(DBFunctions*& object) {
  delete object;
  object = nullptr;
}

extern "C" bool CreateDBFunc(const LString& location, const LString& name, const unsigned int& major,
                             const unsigned int& minor, const RecordList& records, const LString& tablesSnapshot) {
  LString path;
  bool created = false;
  try {
    LString canonicalLocation = location;
    LString canonicalName = name;
    bool existed = false;
    path = TableDBFunctions::CreateDatabasePath(canonicalLocation, canonicalName, existed);
    if (existed) {
      const LString message = "CreateDBFunc: Error: filename " + path + " already exists";
      DebugString(message, kSourcePath, __LINE__);
      ThrowXmsg(message);
    }
    created = true;
    auto file = std::make_unique<TableFile>();
    ProgramVersion version;
    version.MajorVersion(major);
    version.MinorVersion(minor);
    SetProgramVersion(version);
    try {
      file->Open(path, LString(), true, LString(), nullptr, nullptr);
    } catch (Xmsg& x) {
      DebugString("CreateDBFunc: " + x.why(), kSourcePath, __LINE__);
      ThrowXmsg("CreateDBFunc: Error: Could not open database: " + path);
    }
    // An empty snapshot text names no tables: refused here rather than by the reader's check.
    if (tablesSnapshot.length() == 0) ThrowXmsg("no table list given for " + path);
    ListOfTableBase tables;
    GetListOfTableBase(tables, tablesSnapshot);
    {
      KS_TABLE_LOCK;
      file->Restructure(version, &tables);
    }
    file->UpdateRecords(records, true);
    file.reset();
    return true;
  } catch (Xmsg& x) {
    DebugString("CreateDBFunc: Error: " + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("CreateDBFunc: Unknown Error: ", kSourcePath, __LINE__);
  }
  // A database that was begun here and not completed would later open as a whole one: it goes.
  if (created) {
    RemoveIfThere(ForceExtension(path, "dbi"));
    RemoveIfThere(path);
  }
  return false;
}
