// Schema versions: images, the update graph and its runs, backdates.
#include "collect/database/schema_versions.h"

#include "collect/containers/string_list.h"
#include "collect/database/database.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "collect/graph_ref.h"
#include "network/base64.h"
#include "standard/check.h"
#include "standard/compressor.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"
#include "standard/profile.h"
#include "standard/formatters.h"
#include "standard/memory_stream.h"
#include "standard/path_tools.h"
#include "standard/program_version.h"
#include "system/critical_section.h"

#define kSourcePath "source\\collect\\database\\dbupdate"

namespace {

// Serialises update runs, single steps and backdates; re-entrant for its holder.
_SysCriticalSection updateLock(__FILE__, __LINE__);

[[noreturn]] void LogAndThrow(const LString& text, int line) {
  DebugString(text, kSourcePath, line);
  ThrowXmsg(text);
}

VersionInfo MajorMinor(const unsigned int& major, const unsigned int& minor) { return VersionInfo(major, minor, 0, 0); }

}  // namespace

// The versions (nodes) and steps (edges) of the update registry; owns both.
class UpdateGraph : public GraphRef<VersionInfo, DBUpdate> {
 public:
  UpdateGraph() {
    IsDirected(true);
    AllowParallelEdges(false);
    DeleteOnRemove(true);
  }
  ~UpdateGraph() override { Clear(); }

  signed char CompareNodeItems(const VersionInfo& a, const VersionInfo& b) const override {
    if (a < b) return -1;
    return a == b ? 0 : 1;
  }
  signed char CompareEdgeItems(const DBUpdate& a, const DBUpdate& b) const override {
    const signed char from = CompareNodeItems(a.FromVersion(), b.FromVersion());
    return from != 0 ? from : CompareNodeItems(a.ToVersion(), b.ToVersion());
  }
  DWORD Weight(const DBUpdate& item) const override { return item.Weight(); }
};

// ---------------------------------------------------------------------------------------------
// The journal of an update run

LString UpdateJournalPath(const DatabaseParameters& parameters) {
  if (parameters.Type() != "tabledb") return LString();
  LString prefix, type, address;
  DatabaseParameters::SplitLocation(parameters.location, prefix, type, address);
  return AddBackSlash(address) + parameters.name + ".update";
}

void WriteUpdateJournal(const DatabaseParameters& parameters, const LString& backupName) {
  const LString path = UpdateJournalPath(parameters);
  if (path.length() == 0) return;
  Profile journal(path, LString(), false);
  journal.Change("Update", "Backup", backupName);
  journal.Flush();
}

namespace {

void RemoveUpdateJournal(const DatabaseParameters& parameters) {
  const LString path = UpdateJournalPath(parameters);
  if (path.length() > 0 && Exists(path)) FileDelete(path);
}

}  // namespace

bool RestoreInterruptedUpdate(Database& database) {
  const LString path = UpdateJournalPath(database.Params());
  if (path.length() == 0 || !Exists(path)) return false;
  LString backupName;
  {
    Profile journal(path, LString(), false);
    backupName = journal.GetString("Update", "Backup", "");
  }
  DatabaseParameters backup(database.Params().location, backupName, LString());
  backup.initParams = database.Params().initParams;
  Database source;
  source = backup;
  if (backupName.length() == 0 || !source.Exists()) {
    DebugString("RestoreInterruptedUpdate: Warning - no backup " + backupName + " for " +
                    database.Params().Description(),
                kSourcePath, __LINE__);
    RemoveUpdateJournal(database.Params());
    return false;
  }
  DebugString("RestoreInterruptedUpdate: restoring " + database.Params().Description() + " from " + backupName,
              kSourcePath, __LINE__);
  DatabaseParameters target = database.Params();
  if (!database.Kill() || !source.CopyTo(target, true, true)) {
    DebugString("RestoreInterruptedUpdate: Error - Failed restore of " + database.Params().Description(),
                kSourcePath, __LINE__);
    return false;
  }
  RemoveUpdateJournal(database.Params());
  return true;
}

// ---------------------------------------------------------------------------------------------
// Images

B64TableStream::B64TableStream(const LString& name, const char* text, const unsigned int& length)
    : name(to_lower(name)), text(text), length(length) {}

B64TableStream::~B64TableStream() {
  text = nullptr;
  length = 0;
}

LString B64TableStream::B64TableStreamString() const { return LString(text, 0, length); }

bool B64TableStream::Valid() const {
  if (name.length() == 0 || text == nullptr || length == 0) return false;
  try {
    ListOfTableBase tables;
    GetListOfTableBase(tables, B64TableStreamString());
    return true;
  } catch (...) {
    return false;
  }
}

LString MakeB64TableStream(const ListOfTableBase& tables) {
  XDRInOutStream plain;
  tables >> static_cast<XDRInStream&>(plain);
  XDRInOutStream compressed;
  Compressor::Compress(plain, compressed, "ZL", Compressor::Level4);
  Base64String text;
  text.Encode(compressed);
  return text.Base64Str();
}

B64TableStreamManager::B64TableStreamManager()
    : data(std::make_unique<std::vector<std::unique_ptr<B64TableStream>>>()) {}
B64TableStreamManager::~B64TableStreamManager() = default;

void B64TableStreamManager::AddB64TableStream(B64TableStream*& image) {
  KS_REQUIRE(data != NULL);
  if (!image->Valid())
    LogAndThrow("B64TableStreamManager::AddB64TableStream: Error : B64TableStream not valid - dbsupp streaming "
                "definitions must have changed.  Name=" +
                    image->Name(),
                __LINE__);
  if (FindB64TableStream(image->Name()).length() > 0)
    LogAndThrow("B64TableStreamManager::AddB64TableStream: Error : Name already exists.  Name=" + image->Name(),
                __LINE__);
  data->emplace_back(image);
  image = nullptr;
}

LString B64TableStreamManager::FindB64TableStream(const LString& name) const {
  const LString key = to_lower(name);
  for (const auto& image : *data)
    if (image->Name() == key) return image->B64TableStreamString();
  return LString();
}

// ---------------------------------------------------------------------------------------------
// Update steps

DBUpdate::DBUpdate(const unsigned int& fromMajor, const unsigned int& fromMinor, const unsigned int& toMajor,
                   const unsigned int& toMinor, const unsigned int& weight, const DBVersionManager* mgr,
                   const LString& b64TableStreamName, RecordSelection recordSelection, Hook pre, Hook post,
                   const bool& nukeDBS)
    : b64TableStreamName(b64TableStreamName),
      mgr(mgr),
      fromVersion(MajorMinor(fromMajor, fromMinor)),
      toVersion(MajorMinor(toMajor, toMinor)),
      weight(weight),
      recordSelection(recordSelection),
      pre(pre),
      post(post),
      nukeDBS(nukeDBS) {
  KS_REQUIRE(mgr != NULL);
  if (b64TableStreamName.length() > 0 && mgr->FindB64TableStream(b64TableStreamName).length() == 0)
    LogAndThrow("DBUpdate Error: Can not find b64TableStream Name=" + b64TableStreamName, __LINE__);
}

DBUpdate::~DBUpdate() = default;

void DBUpdate::PreGenericCustomRestructureDatabase(Database& database, const RecordList& records) {
  KS_REQUIRE(HasPreGenericCustomRestructure());
  pre(database, records);
}

void DBUpdate::PostGenericCustomRestructureDatabase(Database& database, const RecordList& records) {
  KS_REQUIRE(HasPostGenericCustomRestructure());
  post(database, records);
}

LString DBUpdate::B64TableStreamString() const {
  KS_REQUIRE(mgr != NULL);
  if (b64TableStreamName.length() == 0) return LString();
  return mgr->FindB64TableStream(b64TableStreamName);
}

void DBUpdate::GetListOfTableBase(ListOfTableBase& tables) {
  KS_REQUIRE(B64TableStreamString().length() > 0);
  ::GetListOfTableBase(tables, B64TableStreamString());
}

void DBUpdate::NukeDBS(Database& database) { database.DropCache("MacroWorldData", "Current"); }

void DBUpdate::GenericRestructureDatabase(Database& database) {
  const VersionInfo version = MajorMinor(toVersion.MajorVersion(), toVersion.MinorVersion());
  if (B64TableStreamString().length() > 0) {
    ListOfTableBase tables;
    GetListOfTableBase(tables);
    database.Restructure(version, &tables);
  } else {
    database.Restructure(version, nullptr);
  }
}

void DBUpdate::DoUpdate(Database& database) {
  _BeginCriticalSection lock(updateLock);
  DebugString("DBUpdate::Update - Starting Update from version " + fromVersion.Formatted() + " to " +
                  toVersion.Formatted(),
              kSourcePath, __LINE__);
  const VersionInfo stored = database.Version();
  if (!(stored == fromVersion))
    ThrowXmsg("DBUpdate::DoUpdate: Error - database version of " + stored.Formatted() + " <> " +
              fromVersion.Formatted());
  if (nukeDBS) NukeDBS(database);
  RecordList records;
  if (HasPreGenericCustomRestructure() || HasPostGenericCustomRestructure()) {
    DebugString("DBUpdate::Update - has custom restructure - calling ReadRecords", kSourcePath, __LINE__);
    if (recordSelection != nullptr) {
      StringList tables;
      bool all = false;
      recordSelection(tables, all);
      database.ReadRecords(records, all ? nullptr : &tables);
    }
    DebugString("DBUpdate::Update - ReadRecords done, numRecords=" + DWord2Str(records.Count()), kSourcePath,
                __LINE__);
  }
  if (HasPreGenericCustomRestructure()) {
    DebugString("DBUpdate::Update - calling PreGenericCustomRestructureDatabase", kSourcePath, __LINE__);
    PreGenericCustomRestructureDatabase(database, records);
    DebugString("DBUpdate::Update - PreGenericCustomRestructureDatabase done", kSourcePath, __LINE__);
  }
  GenericRestructureDatabase(database);
  if (HasPostGenericCustomRestructure()) {
    DebugString("DBUpdate::Update - calling PostGenericCustomRestructureDatabase", kSourcePath, __LINE__);
    PostGenericCustomRestructureDatabase(database, records);
    DebugString("DBUpdate::Update - PostGenericCustomRestructureDatabase done", kSourcePath, __LINE__);
  }
  DebugString("DBUpdate::Update - Finished Update from version " + fromVersion.Formatted() + " to " +
                  toVersion.Formatted(),
              kSourcePath, __LINE__);
}

DBUpdateManager::DBUpdateManager() : data(std::make_unique<UpdateGraph>()) {}
DBUpdateManager::~DBUpdateManager() = default;

void DBUpdateManager::AddDBUpdate(DBUpdate*& update) {
  KS_REQUIRE(data != NULL);
  if (data->FindNode(update->FromVersion()) == nullptr) data->InsertNode(new VersionInfo(update->FromVersion()));
  if (data->FindNode(update->ToVersion()) == nullptr) data->InsertNode(new VersionInfo(update->ToVersion()));
  data->InsertEdge(update->FromVersion(), update->ToVersion(), update);
  update = nullptr;
}

std::vector<DBUpdate*> DBUpdateManager::Path(const VersionInfo& from, const VersionInfo& to) const {
  std::vector<DBUpdate*> steps;
  if (data->FindNode(from) == nullptr || data->FindNode(to) == nullptr) return steps;
  GraphBase::EdgePath path;
  data->FindShortestPath(path, from, to);
  for (DWORD i = 0; i < path.Count(); ++i) steps.push_back(UpdateGraph::EdgeItem(path[i]));
  return steps;
}

void DBUpdateManager::Update(Database& database, const VersionInfo& from, const VersionInfo& to) {
  _BeginCriticalSection lock(updateLock);
  KS_REQUIRE(data != NULL);
  DebugString("DBUpdateManager::Update - starting update on " + database.Params().Description() + " from version " +
                  from.Formatted() + " to " + to.Formatted(),
              kSourcePath, __LINE__);
  const std::vector<DBUpdate*> path = Path(from, to);
  LString chosen;
  for (const DBUpdate* step : path)
    chosen += "(" + step->FromVersion().Formatted() + ", " + step->ToVersion().Formatted() + ")  ";
  DebugString("DBUpdateManager::DoUpdate - From Version=" + from.Formatted() + ", ToVersion=" + to.Formatted() +
                  ", Chosen path is : " + chosen,
              kSourcePath, __LINE__);
  if (path.empty())
    LogAndThrow("DBUpdateManager Error - Could not find a path from version " + from.Formatted() + " to " +
                    to.Formatted(),
                __LINE__);

  const LString restoreLocation = database.Params().location;
  const LString restoreName = AddBackSlash(database.Params().name) + "backup/update_" + from.FolderName() + "_" +
                              DateTime::GetUTCSystemDateTime().CollapsedString();
  Database::Parameters backup(restoreLocation, restoreName, LString());
  backup.description = "Update Backup Database";
  backup.initParams = database.Params().initParams;
  if (!database.CopyTo(backup, true, true))
    LogAndThrow("DBUpdateManager::Update: Error: backup copy failed. restoreLocation=" + restoreLocation +
                    ", restoreName=" + restoreName,
                __LINE__);
  WriteUpdateJournal(database.Params(), restoreName);
  try {
    for (DBUpdate* step : path) step->DoUpdate(database);
  } catch (...) {
    DebugString("DBUpdateManager::Update Error - Unknown Exception tossed during update.  Starting Clone Restore",
                kSourcePath, __LINE__);
    const Database::Parameters original = database.Params();
    bool killed = false;
    try {
      killed = database.Kill();
    } catch (...) {
      killed = false;
    }
    if (killed) {
      Database::Parameters target = original;
      Database source;
      source = backup;
      if (!source.CopyTo(target, true, true)) {
        DebugString("DBUpdateManager::Update Error - Failed restore of " + backup.Description(), kSourcePath,
                    __LINE__);
      } else {
        RemoveUpdateJournal(original);
        if (!database.Open(true)) {
          // Without the version check: the restored database is still old, and checking would
          // start this update again from inside its own restore.
          DebugString("DBUpdateManager::Update Error - Failed open of restored " + original.Description(),
                      kSourcePath, __LINE__);
        }
      }
    }
    throw;
  }
  RemoveUpdateJournal(database.Params());
  try {
    Database done;
    done = backup;
    done.Kill();
  } catch (...) {
    DebugString("DBUpdateManager::Update: Error: Failed to kill the backup db after update. restoreLocation=" +
                    restoreLocation + ", restoreName=" + restoreName,
                kSourcePath, __LINE__);
  }
}

// ---------------------------------------------------------------------------------------------
// Backdates

DBBackdate::DBBackdate(const unsigned int& toMajor, const unsigned int& toMinor, const LString& b64TableStreamName,
                       const DBVersionManager* mgr)
    : toVersion(MajorMinor(toMajor, toMinor)), b64TableStreamName(b64TableStreamName), mgr(mgr) {
  KS_REQUIRE(mgr != NULL);
  KS_REQUIRE(b64TableStreamName.length() > 0);
  if (mgr->FindB64TableStream(b64TableStreamName).length() == 0)
    LogAndThrow("DBBackdate Error: Can not find b64TableStream Name=" + b64TableStreamName, __LINE__);
}

DBBackdate::~DBBackdate() = default;

LString DBBackdate::B64TableStreamString() const {
  KS_REQUIRE(mgr != NULL);
  KS_REQUIRE(b64TableStreamName.length() > 0);
  return mgr->FindB64TableStream(b64TableStreamName);
}

void DBBackdate::DoBackdate(Database& database) {
  _BeginCriticalSection lock(updateLock);
  DebugString("DBBackdate::DoBackdate - Starting Backdate to version " + toVersion.Formatted(), kSourcePath,
              __LINE__);
  const VersionInfo originalDBCodeVersion = database.Version();
  KS_REQUIRE(originalDBCodeVersion == GetProgramVersion());
  ListOfTableBase tables;
  GetListOfTableBase(tables, B64TableStreamString());
  database.Restructure(MajorMinor(toVersion.MajorVersion(), toVersion.MinorVersion()), &tables);
  database.Close();
  DebugString("DBBackdate::Backdate - Finished Backdate to version " + toVersion.Formatted(), kSourcePath,
              __LINE__);
}

VersionId DBBackdate::StreamListOfTableBase(InStream& sink) {
  ListOfTableBase tables;
  GetListOfTableBase(tables, B64TableStreamString());
  tables >> sink;
  return tables.GetLoadVersion();
}

DBBackdateManager::DBBackdateManager() : data(std::make_unique<std::vector<std::unique_ptr<DBBackdate>>>()) {}
DBBackdateManager::~DBBackdateManager() = default;

void DBBackdateManager::AddDBBackdate(DBBackdate*& backdate) {
  KS_REQUIRE(data != NULL);
  data->emplace_back(backdate);
  backdate = nullptr;
}

DBBackdate* DBBackdateManager::Find(const VersionInfo& to) const {
  for (const auto& backdate : *data)
    if (backdate->ToVersion() == to) return backdate.get();
  return nullptr;
}

void DBBackdateManager::Backdate(Database& database, const VersionInfo& to) {
  _BeginCriticalSection lock(updateLock);
  KS_REQUIRE(data != NULL);
  DebugString("DBBackdateManager::Backdate - starting backdate on " + database.Params().Description() +
                  " from code version " + GetProgramVersion().Formatted() + " to version " + to.Formatted(),
              kSourcePath, __LINE__);
  DBBackdate* backdate = Find(to);
  if (backdate == nullptr)
    LogAndThrow("DBBackdateManager Error - Could not find a backdate to version " + to.Formatted(), __LINE__);
  const bool opened = database.Open(false);
  KS_REQUIRE(opened);
  backdate->DoBackdate(database);
}

VersionId DBBackdateManager::StreamListOfTableBase(const VersionInfo& to, InStream& sink) {
  KS_REQUIRE(data != NULL);
  DBBackdate* backdate = Find(to);
  if (backdate == nullptr)
    LogAndThrow("DBBackdateManager::StreamListOfTableBase Error - Could not find a backdate to version " +
                    to.Formatted(),
                __LINE__);
  return backdate->StreamListOfTableBase(sink);
}

// ---------------------------------------------------------------------------------------------
// The manager

DBVersionManager::DBVersionManager()
    : updateMgr(std::make_unique<DBUpdateManager>()),
      backdateMgr(std::make_unique<DBBackdateManager>()),
      b64TableStreamMgr(std::make_unique<B64TableStreamManager>()) {}

DBVersionManager::~DBVersionManager() = default;

void DBVersionManager::AddB64TableStream(B64TableStream*& image) {
  KS_REQUIRE(b64TableStreamMgr != NULL);
  b64TableStreamMgr->AddB64TableStream(image);
}

LString DBVersionManager::FindB64TableStream(const LString& name) const {
  KS_REQUIRE(b64TableStreamMgr != NULL);
  return b64TableStreamMgr->FindB64TableStream(name);
}

void DBVersionManager::AddDBUpdate(DBUpdate*& update) {
  KS_REQUIRE(updateMgr != NULL);
  updateMgr->AddDBUpdate(update);
}

void DBVersionManager::DoUpdate(Database& database, const VersionInfo& from, const VersionInfo& to) {
  KS_REQUIRE(updateMgr != NULL);
  updateMgr->Update(database, from, to);
}

void DBVersionManager::AddDBBackdate(DBBackdate*& backdate) {
  KS_REQUIRE(backdateMgr != NULL);
  backdateMgr->AddDBBackdate(backdate);
}

void DBVersionManager::DoBackdate(Database& database, const VersionInfo& to) {
  KS_REQUIRE(backdateMgr != NULL);
  backdateMgr->Backdate(database, to);
}

VersionId DBVersionManager::StreamListOfTableBase(const VersionInfo& to, InStream& sink) {
  KS_REQUIRE(backdateMgr != NULL);
  return backdateMgr->StreamListOfTableBase(to, sink);
}
