#include "collect/tablefile/table_db_functions.h"

#include <new>

#include "collect/list.h"

#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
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
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/string_tools.h"
#include "system/ticks.h"
#include "system/yield.h"

#define kSourcePath "source\\collect\\tablefile\\table_db_functions"

class TableDBFunctions::CursorControl : public RefList<DBFunctionCursor> {
 public:
  CursorControl() { Owner(true); }
};

namespace {

constexpr char kTableLocationPrefix[] = "tabledb:";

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

LString TableDBFunctions::DataFilePath(const LString& location, const LString& name) {
  LString folder = location;
  const LString prefix(kTableLocationPrefix);
  if (folder.length() >= prefix.length() && folder.substr(0, prefix.length()).icompare(prefix) == 0)
    folder = folder.substr(prefix.length());
  LString path = folder;
  if (path.length() != 0 && path[path.length() - 1] != '/' && path[path.length() - 1] != '\\') path += "/";
  path += name;
  const unsigned int slash = name.rfind("/");
  const unsigned int dot = name.rfind(".");
  if (dot == LString::npos || (slash != LString::npos && dot < slash)) path += ".dbx";
  return path;
}

bool TableDBFunctions::InitDatabase(LString& location, LString& name, const LString& params,
                                    const LString& initParams) {
  CloseDatabase();
  KS_REQUIRE(!Open());
  KS_REQUIRE_AS(data == nullptr, "data == NULL");
  this->location = location;
  this->name = name;
  this->dbParams = params;
  data = std::make_unique<DBFunctionsData>();

  const LString path = DataFilePath(this->location, this->name);
  const unsigned int slash = path.rfind("/");
  if (slash != LString::npos && slash != 0) {
    const std::string folder = path.substr(0, slash).c_str();
    if (!platform::PathExists(folder)) platform::MakeDirectory(folder);
  }
  auto file = std::make_unique<TableFile>();
  try {
    file->Open(path, this->dbParams, false, initParams, &DBFunctionsData::RecordChanged, data.get());
  } catch (Xmsg& x) {
    DebugString("DBFunctions::InitDatabase: " + x.why(), kSourcePath, __LINE__);
    ThrowXmsg("Could not open database: " + path);
  }
  dbHandle = std::move(file);
  Handle(true);
  if (dbHandle == nullptr) data.reset();
  location = this->location;
  name = this->name;
  changeCount = backupCount = saveCount = 0;
  lastChangeTick = lastAccessTick = SystemMillisecs();
  return Open();
}

void TableDBFunctions::DropPlaces() {
  if (!cursors) return;
  for (ListBase::Node* node = cursors->First(); node != nullptr; node = ListBase::Next(node)) {
    if (DBFunctionCursor* cursor = At(node)) cursor->DropPlace();
  }
}

bool TableDBFunctions::CloseDatabase() {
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

void TableDBFunctions::NotAvailable(const char* operation) {
  ThrowXmsg(LString(operation) + " is not available in this back-end");
}

bool TableDBFunctions::CopyTo(const LString&, const LString&, const LString&, const bool&, const bool&) {
  KS_REQUIRE(Open());
  return GuardedWork<bool>("CopyTo", []() -> bool { NotAvailable("Copying a database"); });
}

bool TableDBFunctions::CopyTo(const LString&, const LString&, const LString&, const LString&, const LString&,
                              const LString&, const bool&, const bool&) {
  KS_REQUIRE(!Open());
  return GuardedWork<bool>("CopyTo", []() -> bool { NotAvailable("Copying a database"); });
}

bool TableDBFunctions::Kill(const LString&, const LString&, const LString&) {
  KS_REQUIRE(!Open());
  return GuardedWork<bool>("Kill", []() -> bool { NotAvailable("Deleting a database"); });
}

bool TableDBFunctions::Exists(const LString& where, const LString& databaseName, const LString&) {
  const LString path = DataFilePath(where, databaseName);
  if (::Exists(path)) return true;
  DebugString("DBFunctions::Exists: Warning - " + path + " does not exist", kSourcePath, __LINE__);
  return false;
}

bool TableDBFunctions::GetDBCodeVersion(VersionInfo& version) {
  KS_REQUIRE(Open());
  return GuardedWork<bool>("GetDBCodeVersion", [&] {
    Handle(true)->GetDBCodeVersion(version);
    return true;
  });
}

bool TableDBFunctions::ExamineDatabase(ListOfTableBase&) {
  KS_REQUIRE(Open());
  return GuardedWork<bool>("ExamineDatabase", []() -> bool { NotAvailable("Examining the stored tables"); });
}

bool TableDBFunctions::RestructureDatabase(const VersionInfo& version, const ListOfTableBase* tables) {
  KS_REQUIRE(Open());
  const bool done = GuardedWork<bool>("RestructureDatabase", [&] {
    Handle(true)->Restructure(version, tables);
    return true;
  });
  MarkChanged();
  return done;
}

bool TableDBFunctions::CacheStore(const CacheList& items) {
  KS_REQUIRE(Open());
  return GuardedWork<bool>("CacheStore", [&] { return Handle(true)->CacheStore(items); });
}

bool TableDBFunctions::CacheDrop(const LString& type, const LString& itemName) {
  KS_REQUIRE(Open());
  return GuardedWork<bool>("CacheDrop", [&] { return Handle(true)->CacheDrop(type, itemName); });
}

unsigned TableDBFunctions::CacheCount(const LString& type, const LString& itemName) {
  KS_REQUIRE(Open());
  return GuardedWork<unsigned>("CacheCount", [&] { return unsigned{Handle(true)->CacheCount(type, itemName)}; });
}

bool TableDBFunctions::CacheItems(CacheList& items, const LString& type, const LString& itemName) {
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

LString TableDBFunctions::GetIndexName(const LString&, const baseKey&, const FieldList&) {
  KS_REQUIRE(Open());
  NotAvailable("Finding an index by its key");
}

bool TableDBFunctions::UpdateRecords(const RecordList& records) {
  KS_REQUIRE(Open());
  const bool done = GuardedWork<bool>("UpdateRecords", [&] {
    Handle(true)->UpdateRecords(records, false);
    return true;
  });
  MarkChanged();
  return done;
}

bool TableDBFunctions::UpdateRecords(OutStream& records) {
  KS_REQUIRE(Open());
  const bool done = GuardedWork<bool>("UpdateRecords", [&] {
    Handle(true)->UpdateRecords(records);
    return true;
  });
  MarkChanged();
  return done;
}

bool TableDBFunctions::ReadRecords(RecordList&, const StringList*) {
  KS_REQUIRE(Open());
  return GuardedWork<bool>("ReadRecords", []() -> bool { NotAvailable("Reading whole tables"); });
}

bool TableDBFunctions::ReadRecord(Record& record, const Record& key) {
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
