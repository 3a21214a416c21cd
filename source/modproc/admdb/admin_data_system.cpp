#include "modproc/admdb/admin_data_system.h"

#include <atomic>
#include <memory>

#include "collect/database/schema_versions.h"
#include "modproc/admdb/admin_schema_names.h"
#include "network/transport_address.h"
#include "platform/os.h"
#include "pubdata/reports/image_cache.h"
#include "report/server_image_cache.h"
#include "report/server_report_cache.h"
#include "standard/check.h"
#include "system/class_init.h"
#include "system/critical_section.h"
#include "system/module_owned.h"
#include "system/thread_resource.h"

#define kSourcePath "source\\modproc\\admdb"

namespace {

// Released by the library's exits; trivially destructible holders.
constinit ModuleOwned<ThreadResource> adminDatabaseResource;
constinit std::atomic<ThreadResource*> adminDatabaseResourceSeen{nullptr};
constinit ModuleOwned<DBVersionManager> adminVersionManager;

class AdminDataSystemMaker : public GetThreadResourceItem {
 public:
  void* Create() const override { return new AdminDataSystem(); }
  static void Destroy(void* item) { delete static_cast<AdminDataSystem*>(item); }
};

ThreadResource& AdminDatabaseResource() {
  if (ThreadResource* seen = adminDatabaseResourceSeen.load(std::memory_order_acquire)) return *seen;
  _BeginCriticalSection guard(ThreadResource::GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  if (!adminDatabaseResource)
    adminDatabaseResource.Reset(std::make_unique<ThreadResource>("AdminDataSystem", "theDatabase"));
  adminDatabaseResourceSeen.store(adminDatabaseResource.get(), std::memory_order_release);
  return *adminDatabaseResource;
}

void DeleteAdminDatabaseResource() {
  adminDatabaseResourceSeen.store(nullptr, std::memory_order_release);
  adminDatabaseResource.Reset();
}

void CreateAdminVersionManager() { AdminVersionManager(); }
void DeleteAdminVersionManager() { adminVersionManager.Reset(); }

// Exits run from the highest priority down: the version manager goes first, then the thread
// resource with every thread's database. The manager is made early in the start, before the
// schema updater's registrations add to it.
baseClassInit g_adminVersionManagerExit(&CreateAdminVersionManager, &DeleteAdminVersionManager, 10000, kSourcePath,
                                        __LINE__);
baseClassInit g_adminDatabaseResourceExit(nullptr, &DeleteAdminDatabaseResource, 9999, kSourcePath, __LINE__);

}  // namespace

AdminDataSystem::AdminDataSystem() : DataSystem(&MakeAdminCursorGenerator) {}
AdminDataSystem::~AdminDataSystem() = default;

DBVersionManager* AdminDataSystem::GetDBVersionManager() const { return AdminVersionManager(); }

DBVersionManager* AdminVersionManager() {
  // No lock: the first call runs while the library starts, before other threads use it.
  if (!adminVersionManager) adminVersionManager.Reset(std::make_unique<DBVersionManager>());
  return adminVersionManager.get();
}

namespace admin {

AdminDataSystem* TheDatabase() {
  ThreadResource& resource = AdminDatabaseResource();
  const DWORD thread = platform::CurrentThreadId();
  const bool existed = ThreadResource::FindResource(thread, resource) != nullptr;
  const AdminDataSystemMaker maker;
  void* item = ThreadResource::AccessResource(thread, resource, maker, &GetThreadResourceItem::Create,
                                              &AdminDataSystemMaker::Destroy, 9999);
  KS_REQUIRE(item != NULL);
  auto* database = static_cast<AdminDataSystem*>(item);
  // The registration calls this function again; it then finds the item and returns it.
  if (!existed) RegisterAdminSchemaNames();
  return database;
}

Database& TablesDatabase() { return *TheDatabase(); }

}  // namespace admin

// ---------------------------------------------------------------------------------------------
// The access table and the forwarding entries

int AdminDataSystemShut(DataSystem** place) {
  if (place == nullptr || *place == nullptr) return 0;
  if (dynamic_cast<AdminDataSystem*>(*place) == nullptr) return DataSystemShut(place);
  // The thread resource owns an administration database: close it, forget the handle.
  if ((*place)->IsOpen()) DataSystemClose(*place);
  *place = nullptr;
  return 1;
}

int AdminDataSystemAccessPoint(DataSystemAccessTable* table) {
  AdminDataSystem* database = admin::TheDatabase();
  if (table == nullptr) return 0;
  FillDataSystemAccessTable(table, database);
  table->shut = &AdminDataSystemShut;
  return 1;
}

void AdminDoReport(const Context& context, const LString& name, ReportData& data) {
  admin::TheDatabase()->ReportCache().Report(context, name, data);
}

void AdminDoReportString(const Context& context, const LString& name, LString& text) {
  admin::TheDatabase()->ReportCache().ExportReport(context, name, text);
}

void AdminDoTrigger(const Context& context, const LString& name, TriggerBlockList& blocks) {
  admin::TheDatabase()->ReportCache().Trigger(context, name, blocks);
}

void AdminDoImage(const Context& context, const LString& name, ImageData& image) {
  const TransportAddress noServer;
  admin::TheDatabase()->ImageCache().GetImage(image, context, name, noServer);
}

void AdminDoAppTigName(LString& name) { name = LString(); }

// The C entries, under the names that loaders look up.
extern "C" __attribute__((visibility("default"))) AdminDataSystem* AdminExportedTheDatabase() __asm__("TheDatabase");
extern "C" __attribute__((visibility("default"))) int AdminExportedAccessPoint(DataSystemAccessTable*) __asm__(
    "DataSystemAccessPoint");
extern "C" __attribute__((visibility("default"))) void AdminExportedDoReport(const Context&, const LString&,
                                                                             ReportData&) __asm__("DoReport");
extern "C" __attribute__((visibility("default"))) void AdminExportedDoReportString(const Context&, const LString&,
                                                                                   LString&) __asm__("DoReportString");
extern "C" __attribute__((visibility("default"))) void AdminExportedDoTrigger(const Context&, const LString&,
                                                                              TriggerBlockList&) __asm__("DoTrigger");
extern "C" __attribute__((visibility("default"))) void AdminExportedDoImage(const Context&, const LString&,
                                                                            ImageData&) __asm__("DoImage");
extern "C" __attribute__((visibility("default"))) void AdminExportedDoAppTigName(LString&) __asm__("DoAppTigName");

AdminDataSystem* AdminExportedTheDatabase() { return admin::TheDatabase(); }
int AdminExportedAccessPoint(DataSystemAccessTable* table) { return AdminDataSystemAccessPoint(table); }
void AdminExportedDoReport(const Context& c, const LString& n, ReportData& d) { AdminDoReport(c, n, d); }
void AdminExportedDoReportString(const Context& c, const LString& n, LString& t) { AdminDoReportString(c, n, t); }
void AdminExportedDoTrigger(const Context& c, const LString& n, TriggerBlockList& b) { AdminDoTrigger(c, n, b); }
void AdminExportedDoImage(const Context& c, const LString& n, ImageData& i) { AdminDoImage(c, n, i); }
void AdminExportedDoAppTigName(LString& name) { AdminDoAppTigName(name); }
