// DBFunctions: the interface between the database core and a storage back-end.
//
// The core does not link against a back-end: it loads the back-end module by name, binds the
// two entries "CreateDBFunction" and "DestroyDBFunction" (types below) and does every piece of
// storage work through one `DBFunctions` object per bound database. The order of the virtual
// operations below is fixed (every back-end keeps it); it is the object's slot order, the
// destructor first.
//
// The object holds the open state of one database: the location strings given at open, a
// change counter with two marks (last save, last backup) from which the flags for unsaved
// changes and a due backup derive, and the tick counts of the last change and the last access.
// A back-end adds the open storage, its record cache and its list of cursors. A new object
// starts closed with every member empty or zero; the counters and ticks are 0 while closed.
//
// Cursors are named to the core by opaque handles (`DBCursorHandle`, null: no cursor) that
// stay valid until `CloseCursor`. One thread calls one object. Wrong calling order (an
// operation on a closed database, `Kill` on an open one) is a fatal check; the operations
// documented as catching log what their work throws and answer false; the others let `Xmsg`
// reach the caller.
#pragma once

#include <memory>

#include "collect/containers/avl_tree_base.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class BlobData;
class CacheList;
class FieldList;
class ListOfTableBase;
class OIdArray;
class OutStream;
class Record;
class RecordList;
class StringList;
class VersionInfo;
class baseKey;
class baseModel;

// An open cursor of a back-end, opaque to the core; null means no cursor.
using DBCursorHandle = void*;

// Makes a new, empty model record of a table's class from the argument the core passes along.
using DBRecordCreator = baseModel* (*)(const void* creatorArgument);

class DBFunctions {
 public:
  DBFunctions() = default;
  DBFunctions(const DBFunctions&) = delete;
  DBFunctions& operator=(const DBFunctions&) = delete;

  // 0. Deletes the cursors and the record cache, then closes the database (errors swallowed).
  virtual ~DBFunctions() = default;

  // ---- Database level (1-28) ----

  // 1. Copies the open database to location and name (its index file too with withIndex); an
  // existing target is replaced only with replace. Requires Open(); catches.
  virtual bool CopyTo(const LString& location, const LString& name, const LString& dbParams,
                      const bool& replace, const bool& withIndex) = 0;
  // 2. Copies a closed database to another place. Requires !Open(); catches.
  virtual bool CopyTo(const LString& fromLocation, const LString& fromName, const LString& fromParams,
                      const LString& toLocation, const LString& toName, const LString& toParams,
                      const bool& replace, const bool& withIndex) = 0;
  // 3. Deletes a closed database's files (and its folder when then empty). Requires !Open();
  // catches.
  virtual bool Kill(const LString& location, const LString& name, const LString& dbParams) = 0;
  // 4. Whether the database's data file exists.
  virtual bool Exists(const LString& location, const LString& name, const LString& dbParams) = 0;
  // 5. Whether a database is open.
  virtual bool Open() = 0;
  // 6. Closes what is open, then opens (creating when missing) the database; location and name
  // come back as the back-end resolved them. Returns Open(). Requires !Open() after the close
  // and no record cache; an open failure throws `Xmsg` "Could not open database: " + path.
  virtual bool InitDatabase(LString& location, LString& name, const LString& dbParams,
                            const LString& initParams) = 0;
  // 7. Closes the database; always ends closed; true when closed cleanly. Catches.
  virtual bool CloseDatabase() = 0;
  // 8. Open and changed since the last save mark.
  virtual bool Changed() = 0;
  // 9. true: counts as changed once a change was counted; false: marks saved.
  virtual void Changed(const bool& changed) = 0;
  // 10. Open and never backed up since the open, or changed since the backup mark.
  virtual bool NeedBackup() = 0;
  // 11. true: a backup is due; false: marks backed up.
  virtual void NeedBackup(const bool& need) = 0;
  // 12. Millisecond tick of the last change; now when none since the open.
  virtual DWORD LastChangeTick() = 0;
  // 13. Counts one change and stamps the change and access ticks.
  virtual void MarkChanged() = 0;
  // 14. Millisecond tick of the last access; now when none.
  virtual DWORD LastAccessTick() = 0;
  // 15. Stamps the access tick.
  virtual void Accessed() = 0;
  // 16. Reads the schema version stored in the database. Requires Open(); catches.
  virtual bool GetDBCodeVersion(VersionInfo& version) = 0;
  // 17. Fills tables with the stored table descriptions. Requires Open(); catches.
  virtual bool ExamineDatabase(ListOfTableBase& tables) = 0;
  // 18. Changes the stored tables to the given ones and stores version. Requires Open();
  // catches.
  virtual bool RestructureDatabase(const VersionInfo& version, const ListOfTableBase* tables) = 0;
  // 19-22. Cache items (type before name). Require Open(); catch.
  virtual bool CacheStore(const CacheList& items) = 0;
  virtual bool CacheDrop(const LString& type, const LString& name) = 0;
  virtual unsigned CacheCount(const LString& type, const LString& name) = 0;
  virtual bool CacheItems(CacheList& items, const LString& type, const LString& name) = 0;
  // 23. A new list holding a copy of each stored field of the table. recordSize: the table's
  // record buffer size when the back-end knows it; left unchanged otherwise. Requires Open().
  virtual std::unique_ptr<FieldList> GetTableFields(const LString& tableName, unsigned short& recordSize) = 0;
  // 24. The name of the table's index whose key fields are those of key ("Primary" for the
  // primary index). Requires Open().
  virtual LString GetIndexName(const LString& tableName, const baseKey& key, const FieldList& fields) = 0;
  // 25-26. Applies records (a list, or read from a stream) to the stored tables. Require
  // Open(); catch.
  virtual bool UpdateRecords(const RecordList& records) = 0;
  virtual bool UpdateRecords(OutStream& records) = 0;
  // 27. Appends the stored records, table by table in dependency order; only the named tables
  // when tableNames is not null. Requires Open(); catches.
  virtual bool ReadRecords(RecordList& records, const StringList* tableNames) = 0;
  // 28. Reads the stored record that key names. Requires Open(); catches.
  virtual bool ReadRecord(Record& record, const Record& key) = 0;

  // ---- Cursors (29-51); every one requires Open() and a cursor; none catches ----

  // 29. 0 same record, 2 different records with equal keys, 1 first after second, -1 before.
  virtual int CompareCursors(const DBCursorHandle& first, const DBCursorHandle& second) = 0;
  // 30. Makes the cursor stand on no record.
  virtual void InValid(const DBCursorHandle& cursor) = 0;
  // 31. Whether the cursor stands on a record.
  virtual bool IsValidCursor(const DBCursorHandle& cursor) = 0;
  // 32. Positions the cursor on the record key finds under relation; whether one was found.
  virtual bool Find(const DBCursorHandle& cursor, const FieldList& fields, const baseKey& key,
                    FindRelationship relation) = 0;
  // 33. A new cursor over the named index of the table (empty: the primary index); null when
  // none results. Throws `Xmsg` for an unknown table or index.
  virtual DBCursorHandle OpenCursor(const LString& tableName, const LString& indexName) = 0;
  // 34. A new cursor on the same table, index and position; null when none results.
  virtual DBCursorHandle CopyCursor(const DBCursorHandle& cursor) = 0;
  // 35. Closes the cursor; the handle is dead afterwards.
  virtual void CloseCursor(const DBCursorHandle& cursor) = 0;
  // 36. Moves the cursor to another index of its table (empty: primary); position and
  // restriction are lost.
  virtual void ChangeIndex(const DBCursorHandle& cursor, const LString& indexName) = 0;
  // 37. Moves offset records forward (positive) or back (negative).
  virtual void Move(const DBCursorHandle& cursor, LONG offset) = 0;
  // 38-39. To the first / last record of the cursor's view.
  virtual void ToFirst(const DBCursorHandle& cursor) = 0;
  virtual void ToLast(const DBCursorHandle& cursor) = 0;
  // 40. Positions the cursor where other (a cursor of the same object) stands.
  virtual bool SetTo(const DBCursorHandle& cursor, const DBCursorHandle& other) = 0;
  // 41. The number of records in the cursor's view.
  virtual unsigned Items(const DBCursorHandle& cursor) = 0;
  // 42. Restricts the view to key (implicit false: after removing the old restriction); a key
  // that uses no field removes the restriction (fatal when implicit).
  virtual void Restrict(const DBCursorHandle& cursor, const FieldList& fields, const baseKey& key,
                        bool implicit) = 0;
  // 43. The model record under the cursor, made by creator when not cached; owned by the
  // back-end's record cache and valid until the record changes or the database closes.
  virtual baseModel* GetFromDatabase(const DBCursorHandle& cursor, const FieldList& fields,
                                     DBRecordCreator creator, const void* creatorArgument) = 0;
  // 44. Reads the record under the cursor into the generic record.
  virtual void Get(const DBCursorHandle& cursor, const FieldList& fields, Record& record) = 0;
  // 45. Reads up to count records from the cursor on (a back-end may read none); whether the
  // handle names a cursor.
  virtual bool GetRecords(const DBCursorHandle& cursor, const FieldList& fields, unsigned& count,
                          RecordList& records) = 0;
  // 46. isNew: inserts record and stands on it; else writes it over the locked record under
  // the cursor.
  virtual void Put(const DBCursorHandle& cursor, const FieldList& fields, const baseModel& record,
                   const bool& isNew) = 0;
  // 47. Deletes the record under the cursor.
  virtual void Remove(const DBCursorHandle& cursor) = 0;
  // 48. Locks (caching it first) or unlocks the record under the cursor for this cursor.
  virtual void Lock(const DBCursorHandle& cursor, const FieldList& fields, DBRecordCreator creator,
                    const void* creatorArgument, bool lock) = 0;
  // 49. Whether the record under the cursor is locked.
  virtual bool IsRecordLocked(const DBCursorHandle& cursor) = 0;
  // 50. The OIds of every record of the cursor's view, first to last; the cursor stays.
  virtual OIdArray GetOIds(const DBCursorHandle& cursor) = 0;
  // 51. Loads the blob of the field that field names from the record under the cursor.
  virtual void GetBlob(const DBCursorHandle& cursor, BlobData& field) = 0;

 protected:
  LString location;  // as given to InitDatabase and resolved by the open
  LString name;      // the database name, as the open left it
  LString dbParams;  // kept and passed on; a back-end may not interpret it
  DWORD changeCount = 0;     // changes counted since the open
  DWORD saveCount = 0;       // changeCount at the last save mark
  DWORD backupCount = 0;     // changeCount at the last backup mark; 0: no backup since the open
  DWORD lastChangeTick = 0;  // millisecond tick of the last change; 0: none since the open
  DWORD lastAccessTick = 0;  // millisecond tick of the last access; 0: none
};

// The two entries a back-end module exports (the core looks them up by these names).
// Create: a new closed object, null only when nothing could be allocated. Destroy: deletes the
// object when the pointer is not null and always clears the pointer; an object is destroyed by
// the module that created it.
inline constexpr char kCreateDBFunctionEntry[] = "CreateDBFunction";
inline constexpr char kDestroyDBFunctionEntry[] = "DestroyDBFunction";
using CreateDBFunctionFn = DBFunctions* (*)();
using DestroyDBFunctionFn = void (*)(DBFunctions*& object);
