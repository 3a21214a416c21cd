// Schema versions: the registry of steps that bring a database forward to the program's
// version (`DBUpdate`) and take a copy back to an older one (`DBBackdate`), and the named
// table-definition images they use (`B64TableStream`).
//
// An image is the table list of one schema version as one line of Base64 over one "ZL"
// compressed block of the list's XDR stream form. Updates form a directed graph of versions
// (major and minor only); an update run takes the path of least total weight (fewest steps
// with weight 1), copies the database to a backup "<name>/backup/update_<from>_<stamp>" first,
// runs each step (optional record selection, hooks before and after, the generic restructure)
// and kills the backup at the end. When a step throws, the database is killed, copied back from
// the backup and reopened without the version check (so the failed update is not started
// again from inside its own restore), and the exception passes on; the backup stays.
//
// An update run that is interrupted (the process dies between the backup and the last step)
// leaves a journal beside a table-file database, "<name>.update", naming its backup; the next
// open of the database restores the backup first, so the update starts again from the state
// before it.
//
// `DBVersionManager` owns the three registries; objects handed to its add operations change
// owner (the caller's pointer becomes null; an add that throws leaves the object with the
// caller). Registration happens at library start; update and backdate runs hold one re-entrant
// process-wide lock. Broken calling order is a fatal check; failures are `Xmsg`.
#pragma once

#include <memory>
#include <vector>

#include "standard/lstring.h"
#include "standard/version_info.h"
#include "standard/widths.h"

class DBVersionManager;
class Database;
class DatabaseParameters;
class InStream;
class ListOfTableBase;
class RecordList;
class StringList;
class UpdateGraph;
class VersionId;

// One named image; the text is static data of the registering module (not owned).
class B64TableStream {
 public:
  B64TableStream(const LString& name, const char* text, const unsigned int& length);
  virtual ~B64TableStream();
  const LString& Name() const { return name; }
  LString B64TableStreamString() const;
  // Named, set, and readable into a table list.
  bool Valid() const;

 private:
  LString name;
  const char* text;
  DWORD length;
};

// The journal of an update run beside a table-file database; empty for other back-ends.
LString UpdateJournalPath(const DatabaseParameters& parameters);
void WriteUpdateJournal(const DatabaseParameters& parameters, const LString& backupName);
// Restores the backup an interrupted update run left (the database must not be open); whether
// one was restored. Failures are logged and leave the journal for the next open.
bool RestoreInterruptedUpdate(Database& database);

// The image text of a table list.
LString MakeB64TableStream(const ListOfTableBase& tables);

class DBUpdate {
 public:
  using RecordSelection = void (*)(StringList& tableNames, bool& allRecords);
  using Hook = void (*)(Database& database, const RecordList& records);

  // `Xmsg` "DBUpdate Error: Can not find b64TableStream Name=" + name when an image is named
  // but not registered.
  DBUpdate(const unsigned int& fromMajor, const unsigned int& fromMinor, const unsigned int& toMajor,
           const unsigned int& toMinor, const unsigned int& weight, const DBVersionManager* mgr,
           const LString& b64TableStreamName, RecordSelection recordSelection, Hook pre, Hook post,
           const bool& nukeDBS);
  virtual ~DBUpdate();

  const VersionInfo& FromVersion() const { return fromVersion; }
  const VersionInfo& ToVersion() const { return toVersion; }
  DWORD Weight() const { return weight; }
  bool HasPreGenericCustomRestructure() const { return pre != nullptr; }
  bool HasPostGenericCustomRestructure() const { return post != nullptr; }
  void PreGenericCustomRestructureDatabase(Database& database, const RecordList& records);
  void PostGenericCustomRestructureDatabase(Database& database, const RecordList& records);
  LString B64TableStreamString() const;
  void GetListOfTableBase(ListOfTableBase& tables);
  void DoUpdate(Database& database);
  void NukeDBS(Database& database);
  void GenericRestructureDatabase(Database& database);

 private:
  LString b64TableStreamName;
  const DBVersionManager* mgr;
  VersionInfo fromVersion;
  VersionInfo toVersion;
  DWORD weight;
  RecordSelection recordSelection;
  Hook pre;
  Hook post;
  bool nukeDBS;
};

class DBBackdate {
 public:
  // `Xmsg` "DBBackdate Error: Can not find b64TableStream Name=" + name.
  DBBackdate(const unsigned int& toMajor, const unsigned int& toMinor, const LString& b64TableStreamName,
             const DBVersionManager* mgr);
  virtual ~DBBackdate();
  const VersionInfo& ToVersion() const { return toVersion; }
  LString B64TableStreamString() const;
  // Restructures the open database (at the program's version) to the image and closes it.
  void DoBackdate(Database& database);
  // Writes the image's table list into the sink; its load version.
  VersionId StreamListOfTableBase(InStream& sink);

 private:
  VersionInfo toVersion;
  LString b64TableStreamName;
  const DBVersionManager* mgr;
};

class DBUpdateManager {
 public:
  DBUpdateManager();
  virtual ~DBUpdateManager();
  void AddDBUpdate(DBUpdate*& update);
  // The steps of the chosen path from `from` to `to`, in order; empty when there is none.
  std::vector<DBUpdate*> Path(const VersionInfo& from, const VersionInfo& to) const;
  void Update(Database& database, const VersionInfo& from, const VersionInfo& to);

 private:
  std::unique_ptr<UpdateGraph> data;
};

class DBBackdateManager {
 public:
  DBBackdateManager();
  virtual ~DBBackdateManager();
  void AddDBBackdate(DBBackdate*& backdate);
  void Backdate(Database& database, const VersionInfo& to);
  VersionId StreamListOfTableBase(const VersionInfo& to, InStream& sink);

 private:
  DBBackdate* Find(const VersionInfo& to) const;
  std::unique_ptr<std::vector<std::unique_ptr<DBBackdate>>> data;
};

class B64TableStreamManager {
 public:
  B64TableStreamManager();
  virtual ~B64TableStreamManager();
  // `Xmsg` for an image that does not read or whose name is registered.
  void AddB64TableStream(B64TableStream*& image);
  // The text of the image of that name (ignoring case), or an empty text.
  LString FindB64TableStream(const LString& name) const;

 private:
  std::unique_ptr<std::vector<std::unique_ptr<B64TableStream>>> data;
};

class DBVersionManager {
 public:
  DBVersionManager();
  virtual ~DBVersionManager();
  void AddB64TableStream(B64TableStream*& image);
  LString FindB64TableStream(const LString& name) const;
  void AddDBUpdate(DBUpdate*& update);
  void DoUpdate(Database& database, const VersionInfo& from, const VersionInfo& to);
  void AddDBBackdate(DBBackdate*& backdate);
  void DoBackdate(Database& database, const VersionInfo& to);
  VersionId StreamListOfTableBase(const VersionInfo& to, InStream& sink);
  const DBUpdateManager& Updates() const { return *updateMgr; }

 private:
  std::unique_ptr<DBUpdateManager> updateMgr;
  std::unique_ptr<DBBackdateManager> backdateMgr;
  std::unique_ptr<B64TableStreamManager> b64TableStreamMgr;
};
