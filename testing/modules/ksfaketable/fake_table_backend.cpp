// A small storage back-end for the database core's tests, loaded by name exactly as the
// table-file back-end is ("tabledb:" locations whose settings say "DataBaseType=ksfaketable").
//
// It keeps one database as its schema version, its table list and its records (generic
// records), and writes them whole to "<folder>/<name>.fdb" (XDR) when the database closes, so
// a database outlives the module's release at every close. The first field of each table is
// its identifier: an inserted record without a numeric identifier is given the next number, and
// a text in "[" "]" or any other non-numeric identifier is remembered as a token that later
// records of the same batch may refer to. Restructuring keeps the records of the tables that
// stay, with the fields that stay. Cache items live in memory only.
//
// Cursors walk one table in the order of an index (the primary index: by identifier), under an
// optional restriction; they read model records by the bound fields' offsets (text, 16- and
// 32-bit numbers, identifiers, floats, booleans and time stamps) and write them back. Blob
// fields are left as they are (not stored); identifier lists are not carried out.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/db_functions.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/record_model.h"
#include "collect/dbbase/table_index.h"
#include "standard/date_time.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/relationship.h"
#include "collect/dbbase/schema.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"
#include "standard/file_stream.h"
#include "standard/folders.h"
#include "standard/formatters.h"
#include "standard/memory_stream.h"
#include "standard/number_tools.h"
#include "standard/path_tools.h"
#include "standard/string_tools.h"
#include "standard/version_info.h"
#include "system/ticks.h"

#define kSourcePath "testing\\modules\\ksfaketable"

namespace {

const char kExtension[] = ".fdb";

// The folder a "tabledb:" location names.
LString FolderOf(const LString& location) {
  const DWORD at = location.find(":", 0);
  if (at == 0xFFFFFFFFu) ThrowXmsg("Fake back-end: unknown location " + location);
  return location.substr(at + 1, 0xFFFFFFFFu);
}

LString PathOf(const LString& location, const LString& name) {
  return AddBackSlash(FolderOf(location)) + name + kExtension;
}

[[noreturn]] void NoCursors() { ThrowXmsg("Fake back-end: not carried out"); }

// One key value as text, by the key field's type.
LString KeyText(const baseKey& key, size_t i) {
  const void* value = key.Value(i);
  switch (key.FieldType(i)) {
    case baseKey::kfDouble: return Real2Str(*static_cast<const double*>(value));
    case baseKey::kfShort: return LargeInt2Str(*static_cast<const short*>(value));
    case baseKey::kfUShort: return DWord2Str(*static_cast<const unsigned short*>(value));
    case baseKey::kfLong: return LargeInt2Str(*static_cast<const LONG*>(value));
    case baseKey::kfULong: return DWord2Str(*static_cast<const DWORD*>(value));
    case baseKey::kfBool: return *static_cast<const bool*>(value) ? "1" : "0";
    case baseKey::kfString: return *static_cast<const LString*>(value);
    case baseKey::kfOId: return DWord2Str(static_cast<const OId*>(value)->Number());
    case baseKey::kfDateTime:
      return LString(std::to_string(static_cast<QWord>(*static_cast<const DateTime*>(value))).c_str());
    default: ThrowXmsg("Fake back-end: key type not carried out");
  }
}

// Numbers compare as numbers, anything else as text.
int CompareValues(const LString& a, const LString& b) {
  double x = 0, y = 0;
  if (Str2Real(a, x) && Str2Real(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

LString ValueOf(const Record& record, const LString& name) {
  const RecordField* field = record.Find(name);
  return field ? field->Value() : LString();
}

struct FakeCursor {
  LString table;
  std::vector<LString> indexFields;  // names, in key order; the identifier last
  std::vector<std::pair<LString, LString>> restriction;  // field name, value
  LString current;  // identifier of the record stood on; empty: none
  bool locked = false;
  std::unique_ptr<baseModel> record;
};

class FakeDBFunctions : public DBFunctions {
 public:
  ~FakeDBFunctions() override {
    try {
      CloseDatabase();
    } catch (...) {
    }
  }

  bool CopyTo(const LString& toLocation, const LString& toName, const LString&, const bool& replace,
              const bool&) override {
    KS_REQUIRE(Open());
    return Guarded("CopyTo", [&] {
      const LString target = PathOf(toLocation, toName);
      if (::Exists(target) && !replace) ThrowXmsg("file " + target + " exists and !replace");
      Save(target);
      return true;
    });
  }

  bool CopyTo(const LString& fromLocation, const LString& fromName, const LString&, const LString& toLocation,
              const LString& toName, const LString&, const bool& replace, const bool&) override {
    KS_REQUIRE(!Open());
    return Guarded("CopyTo", [&] {
      const LString target = PathOf(toLocation, toName);
      if (::Exists(target)) {
        if (!replace) ThrowXmsg("file " + target + " exists and !replace");
        FileDelete(target);
      }
      CreatePath(JustPath(target));
      if (!FileCopy(PathOf(fromLocation, fromName), target, false, 0xFFFFFFFFu, 0xFFFFFFFFu)) ThrowXmsg("copy failed to " + target);
      return true;
    });
  }

  bool Kill(const LString& location, const LString& name, const LString&) override {
    KS_REQUIRE(!Open());
    return Guarded("Kill", [&] {
      const LString path = PathOf(location, name);
      if (::Exists(path)) FileDelete(path);
      return true;
    });
  }

  bool Exists(const LString& location, const LString& name, const LString&) override {
    return ::Exists(PathOf(location, name));
  }

  bool Open() override { return state != nullptr; }

  bool InitDatabase(LString& location, LString& name, const LString& params, const LString&) override {
    CloseDatabase();
    KS_REQUIRE(!Open());
    this->location = location;
    this->name = name;
    dbParams = params;
    auto opened = std::make_unique<State>();
    const LString path = PathOf(location, name);
    if (::Exists(path)) {
      Load(path, *opened);
    } else {
      CreatePath(JustPath(path));
    }
    state = std::move(opened);
    if (!::Exists(path)) Save(path);
    changeCount = saveCount = backupCount = 0;
    lastChangeTick = lastAccessTick = SystemMillisecs();
    return Open();
  }

  bool CloseDatabase() override {
    if (!Open()) return true;
    const bool closed = Guarded("CloseDatabase", [&] {
      Save(PathOf(location, name));
      return true;
    });
    state.reset();
    location = name = LString();
    changeCount = saveCount = backupCount = lastChangeTick = lastAccessTick = 0;
    return closed;
  }

  bool Changed() override { return Open() && changeCount != saveCount; }
  void Changed(const bool& changed) override { saveCount = changed ? 0 : changeCount; }
  bool NeedBackup() override { return Open() && (backupCount == 0 || changeCount != backupCount); }
  void NeedBackup(const bool& need) override {
    if (need) {
      backupCount = 0;
      return;
    }
    if (changeCount == 0) {
      KS_REQUIRE(saveCount == 0 && backupCount == 0);
      changeCount = saveCount = 1;
    }
    backupCount = changeCount;
  }
  DWORD LastChangeTick() override { return lastChangeTick != 0 ? lastChangeTick : SystemMillisecs(); }
  void MarkChanged() override {
    ++changeCount;
    lastChangeTick = lastAccessTick = SystemMillisecs();
  }
  DWORD LastAccessTick() override { return lastAccessTick != 0 ? lastAccessTick : SystemMillisecs(); }
  void Accessed() override { lastAccessTick = SystemMillisecs(); }

  bool GetDBCodeVersion(VersionInfo& version) override {
    KS_REQUIRE(Open());
    return Guarded("GetDBCodeVersion", [&] {
      version = state->version;
      return true;
    });
  }

  bool ExamineDatabase(ListOfTableBase& tables) override {
    KS_REQUIRE(Open());
    return Guarded("ExamineDatabase", [&] {
      Copy(*state->tables, tables);
      return true;
    });
  }

  bool RestructureDatabase(const VersionInfo& version, const ListOfTableBase* tables) override {
    KS_REQUIRE(Open());
    return Guarded("RestructureDatabase", [&] {
      if (tables != nullptr) {
        auto next = std::make_unique<ListOfTableBase>();
        Copy(*tables, *next);
        RecordList kept;
        for (DWORD i = 0; i < state->records.Count(); ++i) {
          const TableBase* table = TableOf(*next, state->records[i].TableHash());
          if (table == nullptr) continue;
          Record converted(table->TableName(), Record::insertion);
          for (DWORD f = 0; f < table->Fields().Count(); ++f) {
            const RecordField* value = state->records[i].Find(table->Fields()[f].Name());
            if (value != nullptr) converted.Append(RecordField(table->Fields()[f].Name(), value->Value()));
          }
          kept.Append(converted);
        }
        state->tables = std::move(next);
        state->records.Clear();
        for (DWORD i = 0; i < kept.Count(); ++i) state->records.Append(kept[i]);
      }
      state->version = version;
      MarkChanged();
      return true;
    });
  }

  bool CacheStore(const CacheList& items) override {
    KS_REQUIRE(Open());
    for (DWORD i = 0; i < items.Count(); ++i) state->cache.push_back(items[i]);
    return true;
  }
  bool CacheDrop(const LString& type, const LString& itemName) override {
    KS_REQUIRE(Open());
    std::vector<CacheData> kept;
    for (const CacheData& item : state->cache)
      if (!Matches(item, type, itemName)) kept.push_back(item);
    state->cache.swap(kept);
    return true;
  }
  unsigned CacheCount(const LString& type, const LString& itemName) override {
    KS_REQUIRE(Open());
    unsigned count = 0;
    for (const CacheData& item : state->cache) count += Matches(item, type, itemName) ? 1 : 0;
    return count;
  }
  bool CacheItems(CacheList& items, const LString& type, const LString& itemName) override {
    KS_REQUIRE(Open());
    for (const CacheData& item : state->cache)
      if (Matches(item, type, itemName)) items.Append(item);
    return true;
  }

  std::unique_ptr<FieldList> GetTableFields(const LString& tableName, unsigned short&) override {
    KS_REQUIRE(Open());
    const TableBase* table = state->tables->Find(tableName);
    if (table == nullptr) ThrowXmsg("Table " + tableName + " does not exist");
    auto fields = std::make_unique<FieldList>(true);
    for (DWORD i = 0; i < table->Fields().Count(); ++i) fields->Append(table->Fields()[i].Clone().release());
    return fields;
  }

  // The secondary index the key's fields lead to; the identifier alone walks the primary index.
  LString GetIndexName(const LString& tableName, const baseKey& key, const FieldList& fields) override {
    KS_REQUIRE(Open());
    if (const Index* index = IndexMatchingKey(TableNamed(tableName).SecondaryIndexes(), key, fields))
      return index->Name();
    return "Primary";
  }

  bool UpdateRecords(const RecordList& records) override {
    KS_REQUIRE(Open());
    return Guarded("UpdateRecords", [&] {
      std::map<LString, LString> tokens;
      for (DWORD i = 0; i < records.Count(); ++i) Apply(records[i], tokens);
      MarkChanged();
      return true;
    });
  }

  bool UpdateRecords(OutStream& source) override {
    KS_REQUIRE(Open());
    return Guarded("UpdateRecords", [&] {
      std::map<LString, LString> tokens;
      bool more = false;
      for (source >> more; more; source >> more) {
        Record record;
        record << source;
        Apply(record, tokens);
      }
      MarkChanged();
      return true;
    });
  }

  bool ReadRecords(RecordList& records, const StringList* tableNames) override {
    KS_REQUIRE(Open());
    return Guarded("ReadRecords", [&] {
      const TableList order = TableDependencyOrder(*state->tables);
      for (DWORD t = 0; t < order.Count(); ++t) {
        const TableBase* table = state->tables->Find(static_cast<unsigned short>(order[t]));
        if (tableNames != nullptr && !Listed(*tableNames, table->TableName())) continue;
        const DWORD hash = Record::Hash(table->TableName());
        for (DWORD i = 0; i < state->records.Count(); ++i)
          if (state->records[i].TableHash() == hash) records.Append(state->records[i]);
      }
      return true;
    });
  }

  bool ReadRecord(Record& record, const Record& key) override {
    KS_REQUIRE(Open());
    return Guarded("ReadRecord", [&] {
      const TableBase* table = TableOf(*state->tables, key.TableHash());
      if (table == nullptr) ThrowXmsg("no table for the key");
      const LString& idName = table->Fields()[0].Name();
      const RecordField* id = key.Find(idName);
      if (id == nullptr) ThrowXmsg("the key has no " + idName);
      const LONG at = FindById(*table, id->Value());
      if (at < 0) ThrowXmsg("no record " + id->Value());
      record = state->records[static_cast<DWORD>(at)];
      return true;
    });
  }

  int CompareCursors(const DBCursorHandle& first, const DBCursorHandle& second) override {
    KS_REQUIRE(Open());
    FakeCursor& a = *static_cast<FakeCursor*>(first);
    FakeCursor& b = *static_cast<FakeCursor*>(second);
    if (a.current == b.current) return 0;
    const std::vector<LString> view = View(a);
    const auto at = std::find(view.begin(), view.end(), a.current) - view.begin();
    const auto bt = std::find(view.begin(), view.end(), b.current) - view.begin();
    return at > bt ? 1 : -1;
  }
  void InValid(const DBCursorHandle& cursor) override { Cursor(cursor).current = LString(); }
  bool IsValidCursor(const DBCursorHandle& cursor) override { return Cursor(cursor).current.length() > 0; }
  bool Find(const DBCursorHandle& handle, const FieldList&, const baseKey& key, FindRelationship relation) override {
    FakeCursor& cursor = Cursor(handle);
    const TableBase& table = TableNamed(cursor.table);
    const std::vector<LString> view = View(cursor);
    // -1, 0, 1: the record against the key over the key's used fields.
    auto compare = [&](const LString& id) {
      const Record& record = state->records[static_cast<DWORD>(FindById(table, id))];
      for (size_t i = 0; i < key.FieldsUsed(); ++i) {
        const Field* field = table.Fields().Find(static_cast<unsigned short>(key.FieldNum(i)));
        if (field == nullptr) ThrowXmsg("Fake back-end: no field for the key");
        const int c = CompareValues(ValueOf(record, field->Name()), KeyText(key, i));
        if (c != 0) return c;
      }
      return 0;
    };
    LString found;
    switch (relation) {
      case EQ:
      case FIRST_EQ:
        for (const LString& id : view)
          if (compare(id) == 0) { found = id; break; }
        break;
      case LAST_EQ:
        for (const LString& id : view)
          if (compare(id) == 0) found = id;
        break;
      case GE:
      case GT:
        for (const LString& id : view)
          if (compare(id) > 0 || (relation == GE && compare(id) == 0)) { found = id; break; }
        break;
      case LE:
      case LT:
        for (const LString& id : view)
          if (compare(id) < 0 || (relation == LE && compare(id) == 0)) found = id;
        break;
    }
    cursor.current = found;
    return found.length() > 0;
  }
  DBCursorHandle OpenCursor(const LString& tableName, const LString& indexName) override {
    KS_REQUIRE(Open());
    Accessed();
    const TableBase& table = TableNamed(tableName);
    auto cursor = std::make_unique<FakeCursor>();
    cursor->table = table.TableName();
    if (indexName.length() > 0) {
      const IndexList& indexes = table.SecondaryIndexes();
      bool known = false;
      for (DWORD i = 0; i < indexes.Count() && !known; ++i) {
        if (indexes[i].Name().icompare(indexName) != 0) continue;
        known = true;
        for (DWORD f = 0; f < indexes[i].Fields().Count(); ++f)
          cursor->indexFields.push_back(indexes[i].Fields()[f].Name());
      }
      if (!known) ThrowXmsg("Fake back-end: no index " + indexName);
    }
    cursor->indexFields.push_back(table.Fields()[0].Name());
    cursors.push_back(std::move(cursor));
    return cursors.back().get();
  }
  DBCursorHandle CopyCursor(const DBCursorHandle& handle) override {
    const FakeCursor& cursor = Cursor(handle);
    auto copy = std::make_unique<FakeCursor>();
    copy->table = cursor.table;
    copy->indexFields = cursor.indexFields;
    copy->restriction = cursor.restriction;
    copy->current = cursor.current;
    cursors.push_back(std::move(copy));
    return cursors.back().get();
  }
  void CloseCursor(const DBCursorHandle& handle) override {
    KS_REQUIRE(handle != nullptr);
    cursors.erase(std::remove_if(cursors.begin(), cursors.end(), [&](const auto& c) { return c.get() == handle; }),
                  cursors.end());
  }
  void ChangeIndex(const DBCursorHandle&, const LString&) override { NoCursors(); }
  void Move(const DBCursorHandle& handle, LONG offset) override {
    FakeCursor& cursor = Cursor(handle);
    const std::vector<LString> view = View(cursor);
    const auto at = std::find(view.begin(), view.end(), cursor.current);
    if (at == view.end()) {
      cursor.current = LString();
      return;
    }
    const long long next = (at - view.begin()) + static_cast<long long>(offset);
    cursor.current = next >= 0 && next < static_cast<long long>(view.size()) ? view[static_cast<size_t>(next)] : LString();
  }
  void ToFirst(const DBCursorHandle& handle) override {
    FakeCursor& cursor = Cursor(handle);
    const std::vector<LString> view = View(cursor);
    cursor.current = view.empty() ? LString() : view.front();
  }
  void ToLast(const DBCursorHandle& handle) override {
    FakeCursor& cursor = Cursor(handle);
    const std::vector<LString> view = View(cursor);
    cursor.current = view.empty() ? LString() : view.back();
  }
  bool SetTo(const DBCursorHandle& handle, const DBCursorHandle& other) override {
    Cursor(handle).current = Cursor(other).current;
    return Cursor(handle).current.length() > 0;
  }
  unsigned Items(const DBCursorHandle& handle) override { return static_cast<unsigned>(View(Cursor(handle)).size()); }
  void Restrict(const DBCursorHandle& handle, const FieldList&, const baseKey& key, bool) override {
    FakeCursor& cursor = Cursor(handle);
    const TableBase& table = TableNamed(cursor.table);
    cursor.restriction.clear();
    for (size_t i = 0; i < key.FieldsUsed(); ++i) {
      const Field* field = table.Fields().Find(static_cast<unsigned short>(key.FieldNum(i)));
      if (field == nullptr) ThrowXmsg("Fake back-end: no field for the key");
      cursor.restriction.emplace_back(field->Name(), KeyText(key, i));
    }
    ToFirst(handle);
  }
  baseModel* GetFromDatabase(const DBCursorHandle& handle, const FieldList& fields, DBRecordCreator creator,
                             const void* creatorArgument) override {
    FakeCursor& cursor = Cursor(handle);
    if (cursor.current.length() == 0) ThrowXmsg("Fake back-end: no record under the cursor");
    const TableBase& table = TableNamed(cursor.table);
    const Record& stored = state->records[static_cast<DWORD>(FindById(table, cursor.current))];
    cursor.record.reset(creator(creatorArgument));
    char* buffer = reinterpret_cast<char*>(cursor.record.get());
    for (DWORD f = 0; f < fields.Count(); ++f)
      if (!IsBlobKind(fields[f].LogicalType())) WriteMember(fields[f], ValueOf(stored, fields[f].Name()), buffer);
    std::uint32_t id = 0;
    Str2Word(cursor.current, id);
    cursor.record->objID = static_cast<LONG>(id);
    return cursor.record.get();
  }
  void Get(const DBCursorHandle& handle, const FieldList&, Record& record) override {
    FakeCursor& cursor = Cursor(handle);
    const TableBase& table = TableNamed(cursor.table);
    record = state->records[static_cast<DWORD>(FindById(table, cursor.current))];
  }
  bool GetRecords(const DBCursorHandle&, const FieldList&, unsigned&, RecordList&) override { NoCursors(); }
  void Put(const DBCursorHandle& handle, const FieldList& fields, const baseModel& model, const bool& isNew) override {
    FakeCursor& cursor = Cursor(handle);
    const TableBase& table = TableNamed(cursor.table);
    Record record(table.TableName(), isNew ? Record::insertion : Record::modification);
    const char* buffer = reinterpret_cast<const char*>(&model);
    for (DWORD f = 0; f < fields.Count(); ++f) {
      if (IsBlobKind(fields[f].LogicalType())) continue;
      const LString value = ReadMember(fields[f], buffer);
      if (f == 0 && isNew && value == "0") continue;
      record.Append(RecordField(fields[f].Name(), value));
    }
    if (!isNew) {
      if (cursor.current.length() == 0) ThrowXmsg("Put modified data on invalid data");
      record.Replace(table.Fields()[0].Name(), cursor.current);
    }
    std::map<LString, LString> tokens;
    Apply(record, tokens);
    if (isNew) cursor.current = ValueOf(state->records[state->records.Count() - 1], table.Fields()[0].Name());
    // Writing a change back releases the record's lock.
    if (!isNew) cursor.locked = false;
    MarkChanged();
  }
  void Remove(const DBCursorHandle& handle) override {
    FakeCursor& cursor = Cursor(handle);
    if (cursor.current.length() == 0) ThrowXmsg("Deleting non-valid record");
    const TableBase& table = TableNamed(cursor.table);
    Record record(table.TableName(), Record::zap);
    record.Append(RecordField(table.Fields()[0].Name(), cursor.current));
    Move(handle, 1);
    std::map<LString, LString> tokens;
    Apply(record, tokens);
    MarkChanged();
  }
  void Lock(const DBCursorHandle& handle, const FieldList&, DBRecordCreator, const void*, bool lock) override {
    Cursor(handle).locked = lock;
  }
  bool IsRecordLocked(const DBCursorHandle& handle) override { return Cursor(handle).locked; }
  OIdArray GetOIds(const DBCursorHandle&) override { NoCursors(); }
  void GetBlob(const DBCursorHandle&, BlobData&) override { NoCursors(); }

 private:
  struct State {
    VersionInfo version;
    std::unique_ptr<ListOfTableBase> tables = std::make_unique<ListOfTableBase>();
    RecordList records;
    std::vector<CacheData> cache;
  };

  template <class Work>
  bool Guarded(const char* operation, Work work) {
    try {
      return work();
    } catch (const Xfatal&) {
      throw;
    } catch (const Xmsg& failure) {
      DebugString(LString("DBFunctions::") + operation + ": Error - " + failure.why(), kSourcePath, __LINE__);
    } catch (...) {
      DebugString(LString("DBFunctions::") + operation + ": Error - unknown", kSourcePath, __LINE__);
    }
    return false;
  }

  static bool Matches(const CacheData& item, const LString& type, const LString& itemName) {
    return (type.length() == 0 || item.Type() == type) && (itemName.length() == 0 || item.Name() == itemName);
  }

  static bool Listed(const StringList& names, const LString& tableName) {
    for (DWORD i = 0; i < names.Count(); ++i)
      if (names[i].icompare(tableName) == 0) return true;
    return false;
  }

  static void Copy(const ListOfTableBase& from, ListOfTableBase& to) {
    XDRInOutStream stream;
    from >> static_cast<XDRInStream&>(stream);
    to << static_cast<XDROutStream&>(stream);
  }

  static const TableBase* TableOf(const ListOfTableBase& tables, DWORD hash) {
    ListOfTableBase::Cursor table(tables);
    for (table.ToFirst(); table.Valid(); table++)
      if (Record::Hash(table->TableName()) == hash) return &table();
    return nullptr;
  }

  LONG FindById(const TableBase& table, const LString& id) const {
    const DWORD hash = Record::Hash(table.TableName());
    const LString& idName = table.Fields()[0].Name();
    for (DWORD i = 0; i < state->records.Count(); ++i) {
      if (state->records[i].TableHash() != hash) continue;
      const RecordField* value = state->records[i].Find(idName);
      if (value != nullptr && value->Value() == id) return static_cast<LONG>(i);
    }
    return -1;
  }

  // A value as stored: a token of this batch becomes its identifier, "[" "]" are removed.
  static LString Resolve(const LString& value, const std::map<LString, LString>& tokens) {
    LString text = value;
    if (text.length() >= 2 && text[0] == '[' && text[text.length() - 1] == ']') text = text.substr(1, text.length() - 2);
    const auto found = tokens.find(to_lower(text));
    return found == tokens.end() ? text : found->second;
  }

  void Apply(const Record& record, std::map<LString, LString>& tokens) {
    const TableBase* table = TableOf(*state->tables, record.TableHash());
    if (table == nullptr) ThrowXmsg("Fake back-end: a record of an unknown table");
    const LString& idName = table->Fields()[0].Name();
    const RecordField* given = record.Find(idName);
    switch (record.Action()) {
      case Record::insertion: {
        Record stored(table->TableName(), Record::insertion);
        LString id;
        std::uint32_t number = 0;
        if (given != nullptr && Str2Word(given->Value(), number)) {
          id = given->Value();
        } else {
          id = DWord2Str(NextId(*table));
          if (given != nullptr) {
            LString token = given->Value();
            if (token.length() >= 2 && token[0] == '[') token = token.substr(1, token.length() - 2);
            tokens[to_lower(token)] = id;
          }
        }
        stored.Append(RecordField(idName, id));
        for (DWORD f = 1; f < table->Fields().Count(); ++f) {
          const RecordField* value = record.Find(table->Fields()[f].Name());
          if (value != nullptr) stored.Append(RecordField(table->Fields()[f].Name(), Resolve(value->Value(), tokens)));
        }
        state->records.Append(stored);
        return;
      }
      case Record::modification: {
        if (given == nullptr) ThrowXmsg("Fake back-end: a change without " + idName);
        const LONG at = FindById(*table, given->Value());
        if (at < 0) ThrowXmsg("Fake back-end: no record " + given->Value());
        Record changed = state->records[static_cast<DWORD>(at)];
        for (DWORD f = 1; f < table->Fields().Count(); ++f) {
          const RecordField* value = record.Find(table->Fields()[f].Name());
          if (value != nullptr) changed.Replace(table->Fields()[f].Name(), Resolve(value->Value(), tokens));
        }
        Replace(static_cast<DWORD>(at), &changed);
        return;
      }
      case Record::zap: {
        if (given == nullptr) ThrowXmsg("Fake back-end: a deletion without " + idName);
        const LONG at = FindById(*table, given->Value());
        if (at >= 0) Replace(static_cast<DWORD>(at), nullptr);
        return;
      }
      default:
        ThrowXmsg("Fake back-end: a record without an action");
    }
  }

  // Puts a changed record in place of record `at`, or removes it (null).
  void Replace(DWORD at, const Record* changed) {
    RecordList next;
    for (DWORD i = 0; i < state->records.Count(); ++i) {
      if (i != at)
        next.Append(state->records[i]);
      else if (changed != nullptr)
        next.Append(*changed);
    }
    state->records.Clear();
    for (DWORD i = 0; i < next.Count(); ++i) state->records.Append(next[i]);
  }

  DWORD NextId(const TableBase& table) const {
    const DWORD hash = Record::Hash(table.TableName());
    const LString& idName = table.Fields()[0].Name();
    DWORD highest = 0;
    for (DWORD i = 0; i < state->records.Count(); ++i) {
      if (state->records[i].TableHash() != hash) continue;
      const RecordField* value = state->records[i].Find(idName);
      std::uint32_t number = 0;
      if (value != nullptr && Str2Word(value->Value(), number) && number > highest) highest = number;
    }
    return highest + 1;
  }

  // File form: version (four words), the table list, the record list.
  void Save(const LString& path) const {
    CreatePath(JustPath(path));
    FileInStream file;
    if (!file.Open(path, true, kSourcePath, __LINE__)) ThrowXmsg("Fake back-end: cannot write " + path);
    file << state->version.MajorVersion() << state->version.MinorVersion() << state->version.SubVersion1()
         << state->version.SubVersion2();
    *state->tables >> file;
    state->records >> file;
    file.Close();
  }

  // The file is read whole and decoded from memory: decoding straight from the file asks the
  // file for its length and position before every value, three system calls each.
  static void Load(const LString& path, State& into) {
    XDROutStream stream;
    {
      FileOutStream file;
      if (!file.Open(path, true, kSourcePath, __LINE__)) ThrowXmsg("Could not open database: " + path);
      const QWord length = file.Available();
      if (length > 0xFFFFFFFFu) ThrowXmsg("Could not open database: " + path);
      std::vector<char> bytes(static_cast<size_t>(length));
      if (!bytes.empty()) file.Get(bytes.data(), static_cast<unsigned int>(bytes.size()));
      file.Close();
      stream.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
    }
    unsigned int parts[4] = {0, 0, 0, 0};
    for (unsigned int& part : parts) stream >> part;
    into.version = VersionInfo(parts[0], parts[1], parts[2], parts[3]);
    *into.tables << stream;
    into.records << stream;
  }

  FakeCursor& Cursor(const DBCursorHandle& handle) const {
    KS_REQUIRE(Open());
    KS_REQUIRE(handle != nullptr);
    return *static_cast<FakeCursor*>(handle);
  }
  bool Open() const { return state != nullptr; }

  const TableBase& TableNamed(const LString& tableName) const {
    const TableBase* table = state->tables->Find(tableName);
    if (table == nullptr) ThrowXmsg("Table " + tableName + " does not exist");
    return *table;
  }

  // The identifiers of the cursor's view, in index order.
  std::vector<LString> View(const FakeCursor& cursor) const {
    const TableBase& table = TableNamed(cursor.table);
    const DWORD hash = Record::Hash(table.TableName());
    std::vector<const Record*> rows;
    for (DWORD i = 0; i < state->records.Count(); ++i) {
      const Record& record = state->records[i];
      if (record.TableHash() != hash) continue;
      bool inside = true;
      for (const auto& [name, value] : cursor.restriction) inside = inside && CompareValues(ValueOf(record, name), value) == 0;
      if (inside) rows.push_back(&record);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Record* a, const Record* b) {
      for (const LString& name : cursor.indexFields) {
        const int c = CompareValues(ValueOf(*a, name), ValueOf(*b, name));
        if (c != 0) return c < 0;
      }
      return false;
    });
    std::vector<LString> view;
    for (const Record* row : rows) view.push_back(ValueOf(*row, table.Fields()[0].Name()));
    return view;
  }

  static bool IsBlobKind(LONG kind) {
    return kind == dbBLOB || kind == dbTEXTBLOB || kind == dbRTFBLOB || kind == dbBITMAPBLOB;
  }

  // Model members, by the bound field's kind and offset.
  static void WriteMember(const Field& field, const LString& value, char* buffer) {
    char* at = buffer + field.ClassOffset();
    double real = 0;
    Str2Real(value, real);
    switch (field.LogicalType()) {
      case dbSTRING: {
        const size_t room = static_cast<size_t>(field.Length() > 0 ? field.Length() : 0);
        const size_t n = std::min<size_t>(value.length(), room);
        std::memcpy(at, value.c_str(), n);
        at[n] = 0;
        return;
      }
      case dbUINT16: { const WORD v = static_cast<WORD>(real); std::memcpy(at, &v, 2); return; }
      case dbINT16: { const short v = static_cast<short>(real); std::memcpy(at, &v, 2); return; }
      case dbUINT32: case dbTIME: case dbDATE: { const DWORD v = static_cast<DWORD>(real); std::memcpy(at, &v, 4); return; }
      case dbINT32: case dbAUTOINC: case dbOID: { const LONG v = static_cast<LONG>(real); std::memcpy(at, &v, 4); return; }
      case dbFLOAT: case dbMONEY: std::memcpy(at, &real, 8); return;
      case dbBOOL: *at = real != 0 ? 1 : 0; return;
      case dbTIMESTAMP: { const QWord v = std::strtoull(value.c_str(), nullptr, 10); std::memcpy(at, &v, 8); return; }
      default: ThrowXmsg("Fake back-end: field kind not carried out");
    }
  }

  static LString ReadMember(const Field& field, const char* buffer) {
    const char* at = buffer + field.ClassOffset();
    switch (field.LogicalType()) {
      case dbSTRING: return LString(at);
      case dbUINT16: { WORD v; std::memcpy(&v, at, 2); return DWord2Str(v); }
      case dbINT16: { short v; std::memcpy(&v, at, 2); return LargeInt2Str(v); }
      case dbUINT32: case dbTIME: case dbDATE: { DWORD v; std::memcpy(&v, at, 4); return DWord2Str(v); }
      case dbINT32: case dbAUTOINC: case dbOID: { LONG v; std::memcpy(&v, at, 4); return LargeInt2Str(v); }
      case dbFLOAT: case dbMONEY: { double v; std::memcpy(&v, at, 8); return MathReal2Str(v); }
      case dbBOOL: return *at != 0 ? "1" : "0";
      case dbTIMESTAMP: { QWord v; std::memcpy(&v, at, 8); return LString(std::to_string(v).c_str()); }
      default: ThrowXmsg("Fake back-end: field kind not carried out");
    }
  }

  std::unique_ptr<State> state;
  std::vector<std::unique_ptr<FakeCursor>> cursors;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) DBFunctions* CreateDBFunction() { return new FakeDBFunctions(); }

extern "C" __attribute__((visibility("default"))) void DestroyDBFunction(DBFunctions*& object) {
  delete object;
  object = nullptr;
}
