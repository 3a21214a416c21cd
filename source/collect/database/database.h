// Database: the object through which every library reaches one database.
//
// It holds where the database lives (`Parameters`), loads the storage back-end module that the
// location names at run time and binds its two entries, forwards all storage work to the
// back-end object (`DBFunctions`) through `Functions`, checks the stored schema version against
// the program's at open (an older one is brought forward by the database's version manager, a
// newer one refused with a message box), copies, backs up, restructures and streams the whole
// database, and puts an idle database to sleep (closed, back-end released) when its settings
// ask for it, waking it again at the next operation.
//
// The back-end module is "kstable" for "tabledb:" locations unless the settings text names
// another in "DataBaseType"; a module that is not found is an error, no other is tried. It is
// released at every close, sleep included.
//
// A `Database` belongs to the thread that opened it; `Open`, `Close`, `Resume` and `CopyTo`
// hold a `StopYield` guard, and the sleep timer runs on the owner's thread. Failures meant for
// callers are `Xmsg` (the binding's and `Functions`'s); most operations log and answer false.
// Broken calling order is a fatal check.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "collect/containers/cursor_registry.h"
#include "collect/database/named_cursor_access.h"
#include "collect/database/database_parameters.h"
#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/critical_section.h"
#include "system/module_loader.h"

class CacheData;
class DatabaseCursor;
class Time;
class Date;
class OId;
class VariantList;
class baseCursor;
class baseDB;
class baseKey;
class baseModel;
class CacheList;
class DateTime;
class DBFunctions;
class DBVersionManager;
class DatabaseDefinition;
class InStream;
class ListOfTableBase;
class NamedCursorAccess;
class OutStream;
class Record;
class RecordList;
class StringList;
class VersionInfo;

// Told after a database went to sleep and after it woke; not owned by the database.
class DatabaseSleepNotifier {
 public:
  virtual ~DatabaseSleepNotifier();
  virtual void Sleeping() = 0;
  virtual void Resumed() = 0;
};

class Database : public iCursorOwner {
 public:
  using Parameters = DatabaseParameters;
  using DBSettings = DatabaseSettings;
  class SleepTimer;

  Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  // Closes, then releases the back-end.
  ~Database() override;

  // Replaces the parameters (closing first); `Xmsg` "Database::operator = Error - failed to
  // close". Never opens.
  Database& operator=(const Parameters& parameters);
  bool HasParams() const { return params != nullptr; }
  Parameters& Params();
  const Parameters& Params() const;
  Parameters BackupLocation() const;
  void BackupLocation(const Parameters& parameters);
  Parameters TipBackupLocation() const;
  void TipBackupLocation(const Parameters& parameters);
  void SetSleepNotifier(DatabaseSleepNotifier* notifier) { sleepNotifier = notifier; }

  // Back-end binding.
  bool Attach() const;
  void Drop() const;
  // The back-end object; with `resume` a sleeping database is woken first. `Xmsg`
  // "Database::Functions: Error: failed Resume" / "... failed Attach".
  DBFunctions& Functions(const bool& resume);
  DBFunctions& Functions(const bool& resume) const;
  bool Handle() const;
  bool ValidHandle() const { return Handle(); }

  // Opening and closing.
  bool Open(const bool& skipVersionCheck);
  bool Close();
  bool IsOpen() const;
  bool IsSleeping() const { return sleeping; }
  bool Exists();
  bool Kill();
  // The stored schema version; opens without the version check when needed (and stays open).
  VersionInfo Version();

  // Flags and times.
  bool Changed() const;
  void Changed(const bool& changed);
  bool NeedBackup() const;
  void NeedBackup(const bool& need);
  DateTime LastModifiedAt() const;
  DateTime LastAccessedAt() const;
  void Accessed();

  // Named cache items.
  bool CacheStore(const CacheData& item);
  bool CacheStore(const CacheList& items);
  bool GetCache(CacheList& items, const LString& type, const LString& name) const;
  unsigned CacheCount(const LString& type, const LString& name) const;
  bool DropCache(const LString& type, const LString& name);
  bool DropCache();
  bool Examine(ListOfTableBase& tables);

  // Whole databases (database_copy.cpp).
  bool CopyTo(Parameters& target, const bool& replace, const bool& withIndex);
  bool Backup(const LString& tag);
  bool CreateNew(const VersionInfo& forceDBVersion);
  bool Restructure(const VersionInfo& version, const ListOfTableBase* tables);
  bool MergeRecords(const RecordList& records);
  bool MergeRecords(OutStream& records);
  bool MergeRecords(const DatabaseDefinition& definition);
  bool ReadRecords(RecordList& records, const StringList* tables);
  bool ReadRecord(Record& out, const Record& key) const;
  bool StreamIt(InStream& sink);
  bool StreamIt(OutStream& source);

  // Declared tables (database_tables.cpp). Table and cursor indexes are process-wide (the
  // first is 1); the slots that remember a class's table number and a cursor class's number
  // belong to this database and go with every close.
  static unsigned NewTableIndex();
  static unsigned NewCursorIndex();
  unsigned short& GetTableIndex(unsigned int index) const;
  unsigned short& GetCursorIndex(unsigned int index) const;
  baseDB* CreateTable(unsigned short& tableNumber, const LString& tableName, const LString& className);
  baseDB* CreateTable(unsigned short& tableNumber, const unsigned short& otherTable, const LString& className);
  void AddDB(baseDB* table);
  void RemoveDB(unsigned short tableNumber);
  void KillAllDB();
  baseDB* FindDB_FromTableNum(unsigned short tableNum) const;
  baseDB* FindDB_FromClassName(const LString& className);
  baseDB* FindDB_FromTableName(const LString& tableName) const;
  baseDB* GetFirstDB() const;
  baseDB* GetNextDB(const baseDB* table) const;
  void DefineCursorName(const char* className, void (*declare)(), const char* cursorName, baseCursor* (*makeCursor)(),
                        baseKey* (*makeKey)());
  void DefineMethodName(const char* className, void (*declare)(), const char* methodName,
                        const VirtualFieldTypes& kind, const VirtualFieldActions& action, const bool& hasArguments,
                        const void* method, unsigned int methodSize, const VariantList* defaults);

  // Cursors and names (database_tables.cpp).
  DatabaseCursor* CreateCursor(baseDB& table, const baseKey& key);
  // The current record of a cursor of a database table as field names and texts (floating
  // values in the system's real-number form); false when the cursor stands on no record.
  static bool GetRecord(const baseCursor& cursor, Record& record);
  static LString GetTableName(const baseCursor& cursor);
  static LString GetClassNameA(const baseCursor& cursor);
  virtual baseCursor* CreateNamedCursor(const LString& className, const LString& cursorName);
  virtual baseKey* CreateNamedCursorKey(const LString& className, const LString& cursorName);
  baseCursor* GetMethodReadCursor(const LString& className, const LString& methodName, const baseModel& record,
                                  const VariantList* arguments = nullptr);
  double GetMethodReadFloat(const LString& className, const LString& methodName, const baseModel& record,
                            const VariantList* arguments = nullptr);
  LString GetMethodReadString(const LString& className, const LString& methodName, const baseModel& record,
                              const VariantList* arguments = nullptr);
  WORD GetMethodReadWord(const LString& className, const LString& methodName, const baseModel& record,
                         const VariantList* arguments = nullptr);
  DWORD GetMethodReadDWord(const LString& className, const LString& methodName, const baseModel& record,
                           const VariantList* arguments = nullptr);
  bool GetMethodReadBoolean(const LString& className, const LString& methodName, const baseModel& record,
                            const VariantList* arguments = nullptr);
  DateTime GetMethodReadDateTime(const LString& className, const LString& methodName, const baseModel& record,
                                 const VariantList* arguments = nullptr);
  Date GetMethodReadDate(const LString& className, const LString& methodName, const baseModel& record,
                         const VariantList* arguments = nullptr);
  Time GetMethodReadTime(const LString& className, const LString& methodName, const baseModel& record,
                         const VariantList* arguments = nullptr);
  OId GetMethodReadOId(const LString& className, const LString& methodName, const baseModel& record,
                       const VariantList* arguments = nullptr);
  VirtualFieldTypes GetMethodType(const LString& className, const LString& methodName);
  VirtualFieldActions GetMethodAction(const LString& className, const LString& methodName);

  // Sleeping.
  virtual bool ShouldSleep(const bool& initial) const;
  virtual bool Sleep();
  virtual bool Resume();

  // The registry of named cursors and computed fields (none in the base: a fatal assertion)
  // and the schema-version registry (none in the base: the database is never updated).
  virtual NamedCursorAccess* GetNamedCursorAccess() const;
  virtual DBVersionManager* GetDBVersionManager() const;

 private:
  friend class SleepTimer;
  bool OpenChecked(const bool& skipVersionCheck);
  // The registered computed field of that kind, or `Xmsg` "Could not find Read <word> method
  // <class>::<method>"; null when the class is unknown (logged).
  const virtualData* ReadableMethod(const LString& className, const LString& methodName, VirtualFieldTypes kind,
                                    const char* word, const char* reader, virtualData& copy);

  mutable DBFunctions* dbFunctions = nullptr;
  mutable ModuleWrapper dbModule;
  mutable void (*destroyFunction)(DBFunctions*&) = nullptr;
  std::unique_ptr<Parameters> params;
  std::unique_ptr<Parameters> backupLocation;
  std::unique_ptr<Parameters> tipBackupLocation;
  bool sleeping = false;
  bool sleepChanged = false;
  bool sleepNeedBackup = false;
  DWORD sleepChangeTick = 0;
  DWORD sleepAccessTick = 0;
  std::unique_ptr<SleepTimer> sleepTimer;
  DatabaseSleepNotifier* sleepNotifier = nullptr;
  mutable std::unique_ptr<std::deque<unsigned short>> tableIndexes;  // deque: slots stay put as it grows
  mutable std::unique_ptr<std::deque<unsigned short>> cursorIndexes;
  std::unique_ptr<std::map<unsigned short, std::unique_ptr<baseDB>>> tables;
  mutable _SysCriticalSection critical;
};
