// TableDBFunctions: the back-end interface (`DBFunctions`) of the table-file engine.
//
// A thin layer over one open `TableFile`: it keeps the open state, the change and backup marks
// and the two ticks of the interface, the record cache of the model records read through
// cursors (`DBFunctionsData`) and the list of open cursors. A cursor handle is the address of
// the list node that holds a `DBFunctionCursor`, which pairs a `TableCursor` with the cursor's
// place (a reference) in the record cache. Every operation that moves a table cursor first
// gives up that place; `GetFromDatabase` takes one for the record the cursor stands on.
//
// The operations documented as catching in `DBFunctions` log what their work throws as
// "DBFunctions::<operation>: Error - <text>" and answer false; the others let `Xmsg` pass.
// Wrong calling order is a fatal check. One thread uses one object; every operation that
// reaches the table file first lets the thread's message loop run (not while closing).
//
// Locations are "tabledb:" + a folder (the prefix compared with case); a database N lives in the
// data file N.dbx and the index file N.dbi of that folder. An open writes the canonical location
// back ("tabledb:" + the absolute folder with a trailing "/") and the name without ".dbx". A
// relative folder is taken against the working folder, and so is an empty one: one meaning for
// every operation. Deleting a database and copying over one refuse a name that leads out of the
// location's folder.
//
// One process-wide re-entrant lock serialises open, close, the schema, record and cache-item
// operations, compaction and cloning; cursor operations, copying closed files, deleting and the
// existence test run without it.
//
// Copies never overwrite a target in place: the copy (of a closed database's files, or the
// clone of an open one) is written to temporary files beside the target and renamed over it
// only when complete, so a copy that fails or is interrupted leaves the former target, and
// always the source, whole. Compaction rebuilds through the table file's replacement, which
// keeps the old files until the new one is complete.
//
// Besides the two entries of the interface, the library exports `CreateDBFunc`, which builds a
// new database from a schema snapshot and a list of records without an interface object.
#pragma once

#include <memory>

#include "collect/containers/avl_tree_base.h"
#include "collect/dbbase/db_functions.h"

class DBFunctionsData;
class PhysicalFile;
class TableCursor;
class TableFile;

// One open cursor of the interface: a table cursor and its place in the record cache.
class DBFunctionCursor {
 public:
  using Node = iAVLTreeBase::Node;

  explicit DBFunctionCursor(std::unique_ptr<TableCursor> cursor);
  DBFunctionCursor(const DBFunctionCursor&) = delete;
  DBFunctionCursor& operator=(const DBFunctionCursor&) = delete;
  // A cursor should have given up its place; one still held is logged, not thrown.
  virtual ~DBFunctionCursor();

  TableCursor* Cursor() const { return tableCursor.get(); }
  void Cursor(std::unique_ptr<TableCursor> cursor);

  // The cache entry this cursor holds a reference on (null: none).
  Node* Data() const { return place; }
  // Gives up the place held (removing a zapped entry that nobody else holds) and takes the
  // new one (null: none). Nothing when the cache is null. Errors are logged as
  // "DBFunctionCursor::Data: Error - <text>" and leave no place; nothing is thrown.
  void Data(DBFunctionsData* cache, Node* newPlace);
  // Forgets the place without touching the cache (the cache is going away).
  void DropPlace() { place = nullptr; }

 private:
  std::unique_ptr<TableCursor> tableCursor;
  Node* place = nullptr;
};

class TableDBFunctions : public DBFunctions {
 public:
  class CursorControl;

  TableDBFunctions();
  ~TableDBFunctions() override;

  bool CopyTo(const LString& location, const LString& name, const LString& dbParams, const bool& replace,
              const bool& withIndex) override;
  bool CopyTo(const LString& fromLocation, const LString& fromName, const LString& fromParams,
              const LString& toLocation, const LString& toName, const LString& toParams, const bool& replace,
              const bool& withIndex) override;
  bool Kill(const LString& location, const LString& name, const LString& dbParams) override;
  bool Exists(const LString& location, const LString& name, const LString& dbParams) override;
  bool Open() override;
  bool InitDatabase(LString& location, LString& name, const LString& dbParams, const LString& initParams) override;
  bool CloseDatabase() override;
  bool Changed() override;
  void Changed(const bool& changed) override;
  bool NeedBackup() override;
  void NeedBackup(const bool& need) override;
  DWORD LastChangeTick() override;
  void MarkChanged() override;
  DWORD LastAccessTick() override;
  void Accessed() override;
  bool GetDBCodeVersion(VersionInfo& version) override;
  bool ExamineDatabase(ListOfTableBase& tables) override;
  bool RestructureDatabase(const VersionInfo& version, const ListOfTableBase* tables) override;
  bool CacheStore(const CacheList& items) override;
  bool CacheDrop(const LString& type, const LString& name) override;
  unsigned CacheCount(const LString& type, const LString& name) override;
  bool CacheItems(CacheList& items, const LString& type, const LString& name) override;
  std::unique_ptr<FieldList> GetTableFields(const LString& tableName, unsigned short& recordSize) override;
  LString GetIndexName(const LString& tableName, const baseKey& key, const FieldList& fields) override;
  bool UpdateRecords(const RecordList& records) override;
  bool UpdateRecords(OutStream& records) override;
  bool ReadRecords(RecordList& records, const StringList* tableNames) override;
  bool ReadRecord(Record& record, const Record& key) override;

  int CompareCursors(const DBCursorHandle& first, const DBCursorHandle& second) override;
  void InValid(const DBCursorHandle& cursor) override;
  bool IsValidCursor(const DBCursorHandle& cursor) override;
  bool Find(const DBCursorHandle& cursor, const FieldList& fields, const baseKey& key,
            FindRelationship relation) override;
  DBCursorHandle OpenCursor(const LString& tableName, const LString& indexName) override;
  DBCursorHandle CopyCursor(const DBCursorHandle& cursor) override;
  void CloseCursor(const DBCursorHandle& cursor) override;
  void ChangeIndex(const DBCursorHandle& cursor, const LString& indexName) override;
  void Move(const DBCursorHandle& cursor, LONG offset) override;
  void ToFirst(const DBCursorHandle& cursor) override;
  void ToLast(const DBCursorHandle& cursor) override;
  bool SetTo(const DBCursorHandle& cursor, const DBCursorHandle& other) override;
  unsigned Items(const DBCursorHandle& cursor) override;
  void Restrict(const DBCursorHandle& cursor, const FieldList& fields, const baseKey& key, bool implicit) override;
  baseModel* GetFromDatabase(const DBCursorHandle& cursor, const FieldList& fields, DBRecordCreator creator,
                             const void* creatorArgument) override;
  void Get(const DBCursorHandle& cursor, const FieldList& fields, Record& record) override;
  bool GetRecords(const DBCursorHandle& cursor, const FieldList& fields, unsigned& count,
                  RecordList& records) override;
  void Put(const DBCursorHandle& cursor, const FieldList& fields, const baseModel& record,
           const bool& isNew) override;
  void Remove(const DBCursorHandle& cursor) override;
  void Lock(const DBCursorHandle& cursor, const FieldList& fields, DBRecordCreator creator,
            const void* creatorArgument, bool lock) override;
  bool IsRecordLocked(const DBCursorHandle& cursor) override;
  OIdArray GetOIds(const DBCursorHandle& cursor) override;
  void GetBlob(const DBCursorHandle& cursor, BlobData& field) override;

  // Rebuilds the open database from its own tables and records (under the lock); `Xmsg` on
  // failure, with the former database open again.
  void CompactDatabase();

  // The record cache of the open database (null while closed); for inspection.
  const DBFunctionsData* Cache() const { return data.get(); }

  // The folder of a location: the text after "tabledb:" (compared with case). `Xmsg`
  // "dbfunc3 ParseLocation Error - Unknown location in <location>" for another prefix.
  static LString ParseLocation(const LString& location);
  // The folder a location names, absolute, with a trailing separator: the working folder when
  // the location names none ("tabledb:"). Open, the existence test, deleting and copying all
  // take a location's folder so.
  static LString DatabaseFolder(const LString& location);
  // The data file of a database: the location's folder (`DatabaseFolder`), the name with
  // ".dbx" added when it has no extension.
  static LString DataFilePath(const LString& location, const LString& name);
  // Makes the folder (absolute) and, when missing, an empty data file; rewrites location and
  // name to their canonical forms and tells whether the data file existed. `Xmsg` "failed to
  // create path ..." when the folder or the file cannot be made.
  static LString CreateDatabasePath(LString& location, LString& name, bool& existed);
  // Checks a parameter text ("seckeycachemethod=flush,flushperiod=<s>,flushpc=<1..99>"); `Xmsg`
  // for a negative period or one beyond 32 bits, or a percentage outside 1 to 99.
  static void CheckParameters(const LString& params);

 protected:
  // The file a clone of the open database is written into (tests give one that fails).
  virtual std::unique_ptr<PhysicalFile> NewCloneFile() const;

 private:
  bool CloneDatabase(const LString& location, const LString& name, bool replace, bool withIndex);
  static bool CopyDatabase(const LString& fromLocation, const LString& fromName, const LString& toLocation,
                           const LString& toName, bool replace, bool withIndex);
  // Lets the message loop run once, stamps the access tick when asked, and gives the open
  // table file (null while closed).
  TableFile* Handle(bool touch);
  // The cursor a handle names (null for a node that holds none).
  DBFunctionCursor* At(const DBCursorHandle& handle) const;
  // The cursor of a cursor operation, after the checks every cursor operation makes.
  DBFunctionCursor* Checked(const DBCursorHandle& handle);
  void Release(DBFunctionCursor& cursor);
  // Gives every open cursor's place up without the cache (before the cache goes).
  void DropPlaces();

  std::unique_ptr<TableFile> dbHandle;
  std::unique_ptr<DBFunctionsData> data;
  std::unique_ptr<CursorControl> cursors;
};

extern "C" {
// The two entries the database core binds by name.
__attribute__((visibility("default"))) DBFunctions* CreateDBFunction();
__attribute__((visibility("default"))) void DestroyDBFunction(DBFunctions*& object);

// Creates a new database (location "tabledb:" + folder, name as for `InitDatabase`) from a
// schema snapshot text (`GetListOfTableBase`) and a list of records; records of tables that the
// schema does not hold are skipped. Sets the process's program version to major.minor first
// (it stays set); the new database is stamped with it. Never throws: a failure is logged as a
// debug line ("CreateDBFunc: Error: ...") and answers false. A data file that is already there
// is refused and left as it is; a database this call created and could not complete is
// removed again.
__attribute__((visibility("default"))) bool CreateDBFunc(const LString& location, const LString& name,
                                                         const unsigned int& major, const unsigned int& minor,
                                                         const RecordList& records, const LString& tablesSnapshot);
}

// The entry above as whoever needs it binds it by name.
inline constexpr char kCreateDBFuncEntry[] = "CreateDBFunc";
using CreateDBFuncFn = bool (*)(const LString& location, const LString& name, const unsigned int& major,
                                const unsigned int& minor, const RecordList& records, const LString& tablesSnapshot);
