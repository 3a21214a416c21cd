#include "modproc/admdb/admin_data_system.h"

#include <memory>

#include "collect/database/schema_versions.h"
#include "collect/database/thread_data_system.h"
#include "modproc/admdb/admin_schema_names.h"
#include "network/transport_address.h"
#include "pubdata/reports/image_cache.h"
#include "report/server_image_cache.h"
#include "report/server_report_cache.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\modproc\\admdb"

namespace {

// Released by the library's exits; trivially destructible holders.
constinit ThreadDataSystems<AdminDataSystem> adminDataSystems("AdminDataSystem", "theDatabase");
constinit ModuleOwned<DBVersionManager> adminVersionManager;

void DeleteAdminDatabaseResource() { adminDataSystems.Release(); }

void CreateAdminVersionManager() { AdminVersionManager(); }
void DeleteAdminVersionManager() { adminVersionManager.Reset(); }

// Exits run from the highest priority down: the version manager goes first, then the thread
// resource with every thread's database. The manager is made while the library starts (by the
// first registration that adds to it, else here).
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
  bool made = false;
  AdminDataSystem* database = adminDataSystems.Get(made);
  // The registration calls this function again; it then finds the item and returns it.
  if (made) RegisterAdminSchemaNames();
  return database;
}

Database& TablesDatabase() { return *TheDatabase(); }

}  // namespace admin

// ---------------------------------------------------------------------------------------------
// The access table and the forwarding entries

int AdminDataSystemShut(DataSystem** place) { return ThreadOwnedDataSystemShut<AdminDataSystem>(place); }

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
