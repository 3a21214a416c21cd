// Database: binding the back-end, opening with the version check, closing, flags, cache items
// and sleeping.
#include "collect/database/database.h"

#include "collect/database/base_db.h"
#include "collect/database/schema_versions.h"
#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/db_functions.h"
#include "collect/dbbase/schema.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/duration.h"
#include "standard/exceptions.h"
#include "standard/path_tools.h"
#include "standard/program_version.h"
#include "standard/support_contact.h"
#include "standard/version_info.h"
#include "system/message_box.h"
#include "system/ticks.h"
#include "system/timer.h"
#include "system/yield.h"

#define kSourcePath "source\\collect\\database\\database"

DatabaseSleepNotifier::~DatabaseSleepNotifier() = default;

// The one-shot timer that puts an idle database to sleep.
class Database::SleepTimer : public Timer {
 public:
  explicit SleepTimer(Database& owner) : Timer(Timer::once), owner(owner) {}
  ~SleepTimer() override { StopTimer(); }

  void Start() {
    const DBSettings settings = owner.Params().GetDBSettings();
    if (!settings.CanSleep()) return;
    initial = true;
    SetTimer(settings.SleepInitialTimeOutSecs() * 1000);
    StartTimer();
  }
  void Stop() {
    initial = false;
    StopTimer();
  }
  void TimeOut() override {
    if (!owner.IsOpen() || owner.IsSleeping()) return;
    if (owner.ShouldSleep(initial)) {
      owner.Sleep();
    } else {
      const DBSettings settings = owner.Params().GetDBSettings();
      if (settings.CanSleep()) {
        SetTimer(settings.SleepTimeOutSecs() * 1000);
        StartTimer();
      }
    }
    initial = false;
  }

 private:
  Database& owner;
  bool initial = false;
};

Database::Database() : sleepTimer(std::make_unique<SleepTimer>(*this)) {}

Database::~Database() {
  sleepNotifier = nullptr;
  Close();
  sleepTimer.reset();
  params.reset();
  backupLocation.reset();
  tipBackupLocation.reset();
  Drop();
}

Database& Database::operator=(const Parameters& parameters) {
  if (IsOpen() && !Close()) ThrowXmsg("Database::operator = Error - failed to close");
  params = std::make_unique<Parameters>(parameters);
  return *this;
}

Database::Parameters& Database::Params() {
  KS_REQUIRE(params != NULL);
  return *params;
}

const Database::Parameters& Database::Params() const {
  KS_REQUIRE(params != NULL);
  return *params;
}

Database::Parameters Database::BackupLocation() const { return backupLocation ? *backupLocation : Parameters(); }
void Database::BackupLocation(const Parameters& parameters) { backupLocation = std::make_unique<Parameters>(parameters); }
Database::Parameters Database::TipBackupLocation() const {
  return tipBackupLocation ? *tipBackupLocation : Parameters();
}
void Database::TipBackupLocation(const Parameters& parameters) {
  tipBackupLocation = std::make_unique<Parameters>(parameters);
}

// ---------------------------------------------------------------------------------------------
// Binding

bool Database::Attach() const {
  if (dbModule.Loaded()) return true;
  if (!params) {
    DebugString("Database::Attach: Warning - no params", kSourcePath, __LINE__);
    return false;
  }
  // An explicit module of the owner, else the setting for table-file locations.
  LString module = params->module;
  if (params->Type() == "tabledb") {
    const LString setting = params->GetDBSettings().DataBaseType();
    if (setting.length() > 0) module = setting;
  }
  if (module.length() == 0) {
    DebugString("Database::Attach: Warning - no module", kSourcePath, __LINE__);
    return false;
  }
  KS_REQUIRE(!dbModule.Loaded());
  try {
    LString path = DefaultExtension(module, "dll");
    const LString withExtension = path;
    if (!SearchExecutable(path)) ThrowXmsg(withExtension + " not found for database module");
    dbModule = AttachToExecutable(path);
    KS_REQUIRE(dbModule.Loaded());
    auto create = reinterpret_cast<CreateDBFunctionFn>(GetExecutableEntry(dbModule, kCreateDBFunctionEntry));
    destroyFunction = reinterpret_cast<DestroyDBFunctionFn>(GetExecutableEntry(dbModule, kDestroyDBFunctionEntry));
    if (create == nullptr || destroyFunction == nullptr) {
      destroyFunction = nullptr;
      ThrowXmsg("Was unable to access entry points in " + module);
    }
    dbFunctions = create();
  } catch (const Xmsg& failure) {
    DebugString("Error in Database Attach - " + failure.why() + " - rethrowing", kSourcePath, __LINE__);
    destroyFunction = nullptr;
    dbModule.Drop();
    throw;
  } catch (...) {
    DebugString("Unknown error in Database Attach - rethrowing", kSourcePath, __LINE__);
    destroyFunction = nullptr;
    dbModule.Drop();
    throw;
  }
  return dbFunctions != nullptr;
}

void Database::Drop() const {
  if (dbModule.Loaded()) {
    if (dbFunctions != nullptr && destroyFunction != nullptr) {
      try {
        destroyFunction(dbFunctions);
      } catch (...) {
        DebugString("Error destroying dbFunctions", kSourcePath, __LINE__);
      }
    }
    dbFunctions = nullptr;
    destroyFunction = nullptr;
    dbModule.Drop();
  }
  dbFunctions = nullptr;
  KS_ENSURE(!dbModule.Loaded());
}

DBFunctions& Database::Functions(const bool& resume) {
  if (resume && !Resume()) ThrowXmsg("Database::Functions: Error: failed Resume");
  if (dbFunctions == nullptr && !Attach()) ThrowXmsg("Database::Functions: Error: failed Attach");
  KS_ENSURE(dbFunctions != NULL);
  return *dbFunctions;
}

DBFunctions& Database::Functions(const bool& resume) const {
  // Waking and binding change only the back-end state, not what the database describes.
  return const_cast<Database*>(this)->Functions(resume);
}

bool Database::Handle() const { return Functions(true).Open(); }

// ---------------------------------------------------------------------------------------------
// Opening and closing

bool Database::Open(const bool& skipVersionCheck) {
  StopYield noYield;
  try {
    return OpenChecked(skipVersionCheck);
  } catch (const Xmsg& failure) {
    DebugString("Database::Open: Error Exception: " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Database::Open: Error Exception: unknown error", kSourcePath, __LINE__);
  }
  Close();
  return false;
}

bool Database::OpenChecked(const bool& skipVersionCheck) {
  if (!Attach()) return false;
  if (IsOpen()) return true;
  // A schema update that died half-way is undone before anything reads the database.
  if (RestoreInterruptedUpdate(*this) && !Attach()) return false;
  DBFunctions& functions = *dbFunctions;
  if (!functions.InitDatabase(params->location, params->name, params->dbParams, params->initParams)) {
    DebugString("Database::Open: Error - failed Functions().InitDatabase", kSourcePath, __LINE__);
    Close();
    return false;
  }
  if (!skipVersionCheck) {
    const VersionInfo program = GetProgramVersion();
    VersionInfo stored;
    if (!functions.GetDBCodeVersion(stored)) {
      DebugString("Database::Open: Error - failed Functions().GetDBCodeVersion", kSourcePath, __LINE__);
      Close();
      return false;
    }
    if (stored < program) {
      DBVersionManager* manager = GetDBVersionManager();
      if (manager == nullptr) {
        DebugString("Database::Open Error - No DBUpdate defined.  DB Version is " + stored.Formatted() +
                        ", Code Version is " + program.Formatted(),
                    kSourcePath, __LINE__);
        Close();
        return false;
      }
      manager->DoUpdate(*this, stored, program);
    } else if (stored > program) {
      DebugString("Database::Open Error - dbCodeVersion < currentCodeVersion.  DB Version is " +
                      stored.Formatted() + ", Code Version is " + program.Formatted(),
                  kSourcePath, __LINE__);
      MsgBox(0,
             "Sorry, this database was created with the " + stored.Formatted() +
                 " version of our software, but you are using version " + program.Formatted() + "\n\n" +
                 "This usually happens when you copy a save game file between computers which have different "
                 "versions of our software installed.\n\n" +
                 "Contact " + GetHelpSupportEmail() + " if you require further assistance.",
             "Database Version Error", 0x2010);
      Close();
      return false;
    }
  }
  sleeping = false;
  KS_REQUIRE(sleepTimer != NULL);
  sleepTimer->Stop();
  sleepTimer->Start();
  return true;
}

bool Database::Close() {
  StopYield noYield;
  KS_REQUIRE(sleepTimer != NULL);
  sleepTimer->Stop();
  sleeping = false;
  if (dbFunctions != nullptr && dbFunctions->Open()) {
    KillAllDB();
    try {
      dbFunctions->CloseDatabase();
    } catch (const Xmsg& failure) {
      DebugString("Database::Close: Error Exception: " + failure.why(), kSourcePath, __LINE__);
    } catch (...) {
      DebugString("Database::Close: Error Exception: unknown error", kSourcePath, __LINE__);
    }
  }
  Drop();
  return true;
}

bool Database::IsOpen() const {
  if (sleeping) return true;
  return dbFunctions != nullptr && dbFunctions->Open();
}

bool Database::Exists() {
  if (IsOpen()) return true;
  if (!Attach()) return false;
  return dbFunctions->Exists(params->location, params->name, params->dbParams);
}

bool Database::Kill() {
  if (IsOpen() && !Close()) ThrowXmsg("Database::Kill: Error - failed to close " + Params().Description());
  if (params && Attach()) return dbFunctions->Kill(params->location, params->name, params->dbParams);
  return false;
}

VersionInfo Database::Version() {
  if (!IsOpen() && !Open(true)) ThrowXmsg("Database::Version: Error - Failed to open database");
  VersionInfo version;
  Functions(true).GetDBCodeVersion(version);
  return version;
}

// ---------------------------------------------------------------------------------------------
// Flags and times

bool Database::Changed() const {
  if (sleeping) return sleepChanged;
  if (!IsOpen()) return false;
  return Functions(true).Changed();
}

void Database::Changed(const bool& changed) {
  if (!IsOpen()) return;
  Functions(true).Changed(changed);
}

bool Database::NeedBackup() const {
  if (sleeping) return sleepNeedBackup;
  if (!IsOpen()) return false;
  return Functions(true).NeedBackup();
}

void Database::NeedBackup(const bool& need) {
  if (sleeping) {
    sleepNeedBackup = need;
    return;
  }
  if (!IsOpen()) return;
  Functions(true).NeedBackup(need);
}

namespace {

// Now (UTC) less the age of a tick count.
DateTime AtTick(DWORD tick) {
  return DateTime::GetUTCSystemDateTime() - Duration(TimeDiff(tick, SystemMillisecs()) / 1000);
}

}  // namespace

DateTime Database::LastModifiedAt() const {
  if (sleeping) return AtTick(sleepChangeTick);
  KS_REQUIRE(IsOpen());
  return AtTick(Functions(true).LastChangeTick());
}

DateTime Database::LastAccessedAt() const {
  if (sleeping) return AtTick(sleepAccessTick);
  KS_REQUIRE(IsOpen());
  return AtTick(Functions(true).LastAccessTick());
}

void Database::Accessed() { Functions(true).Accessed(); }

// ---------------------------------------------------------------------------------------------
// Cache items and examining

bool Database::CacheStore(const CacheData& item) {
  CacheList list;
  list.Append(item);
  return CacheStore(list);
}

bool Database::CacheStore(const CacheList& items) {
  if (!Open(false)) return false;
  return Functions(true).CacheStore(items);
}

bool Database::GetCache(CacheList& items, const LString& type, const LString& name) const {
  if (!const_cast<Database*>(this)->Open(false)) return false;
  return Functions(true).CacheItems(items, type, name);
}

unsigned Database::CacheCount(const LString& type, const LString& name) const {
  if (!const_cast<Database*>(this)->Open(false)) return 0;
  return Functions(true).CacheCount(type, name);
}

bool Database::DropCache(const LString& type, const LString& name) {
  const bool wasOpen = IsOpen();
  if (!wasOpen && !Open(true)) {
    DebugString("Database::DropCache: Error: Failed to open database " + Params().Description(), kSourcePath,
                __LINE__);
    return false;
  }
  const bool dropped = Functions(true).CacheDrop(type, name);
  if (!wasOpen) Close();
  return dropped;
}

bool Database::DropCache() { return DropCache(LString(), LString()); }

bool Database::Examine(ListOfTableBase& tables) {
  if (!Open(false)) {
    DebugString("Database::Examine: Warning - failed to open " + Params().Description(), kSourcePath, __LINE__);
    return false;
  }
  return Functions(true).ExamineDatabase(tables);
}

// ---------------------------------------------------------------------------------------------
// Sleeping

bool Database::ShouldSleep(const bool& initial) const {
  const DBSettings settings = Params().GetDBSettings();
  if (!settings.CanSleep()) return false;
  const DWORD threshold = initial ? settings.SleepInitialThresholdSecs() : settings.SleepThresholdSecs();
  const DateTime limit = DateTime::GetUTCSystemDateTime() - Duration(threshold);
  return LastAccessedAt() < limit;
}

bool Database::Sleep() {
  DebugString("Database::Sleep: " + Params().AsString(), kSourcePath, __LINE__);
  KS_REQUIRE(IsOpen());
  if (sleeping) {
    DebugString("Database::Sleep: Database was already sleeping: " + Params().AsString(), kSourcePath, __LINE__);
    return true;
  }
  KS_REQUIRE(!IsSleeping());
  sleepChanged = Changed();
  sleepNeedBackup = NeedBackup();
  sleepChangeTick = Functions(true).LastChangeTick();
  sleepAccessTick = Functions(true).LastAccessTick();
  if (!Close()) {
    DebugString("Database::Sleep: Warning: Close failed.  Expect problems :(", kSourcePath, __LINE__);
    return false;
  }
  sleeping = true;
  if (sleepNotifier != nullptr) {
    try {
      sleepNotifier->Sleeping();
    } catch (...) {
      DebugString("Database::Sleep: Exception: Notification Failed", kSourcePath, __LINE__);
    }
  }
  return true;
}

bool Database::Resume() {
  StopYield noYield;
  if (!sleeping) return true;
  DebugString("Database::Resume " + Params().AsString(), kSourcePath, __LINE__);
  sleeping = false;
  const bool opened = Open(false);
  if (opened) {
    Changed(sleepChanged);
    NeedBackup(sleepNeedBackup);
    if (sleepNotifier != nullptr) {
      try {
        sleepNotifier->Resumed();
      } catch (...) {
        DebugString("Database::Resume: Exception: Notification Failed", kSourcePath, __LINE__);
      }
    }
  } else {
    DebugString("Database::Resume: Error: Resume failed", kSourcePath, __LINE__);
  }
  return opened;
}

NamedCursorAccess* Database::GetNamedCursorAccess() const {
  constexpr bool FALSE = false;
  KS_ASSERT(FALSE);
  return nullptr;
}

DBVersionManager* Database::GetDBVersionManager() const { return nullptr; }
