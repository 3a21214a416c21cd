#include "modproc/model_data_system.h"

#include <memory>

#include "collect/database/schema_versions.h"
#include "collect/database/thread_data_system.h"
#include "dbupdater/model_version_manager.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "modproc/decision_cursors.h"
#include "modproc/model_schema.h"
#include "network/transport_address.h"
#include "pubdata/reports/image_cache.h"
#include "report/server_image_cache.h"
#include "report/server_report_cache.h"
#include "standard/check.h"
#include "system/class_init.h"

#define kSourcePath "source\\modproc\\model_data_system"

namespace {

// Released by the library's exit; a trivially destructible holder.
constinit ThreadDataSystems<ModelDataSystem> modelDataSystems("ModelDataSystem", "theDatabase");

void DeleteModelDatabaseResource() { modelDataSystems.Release(); }

baseClassInit g_modelDatabaseResourceExit(nullptr, &DeleteModelDatabaseResource, 9999, kSourcePath, __LINE__);

}  // namespace

ModelDataSystem::ModelDataSystem() : DataSystem(&MakeDecisionCursorGenerator) {}
ModelDataSystem::~ModelDataSystem() = default;

DBVersionManager* ModelDataSystem::GetDBVersionManager() const { return ::GetDBVersionManager(); }

ModelDataSystem* ThreadModelDataSystem() {
  bool made = false;
  ModelDataSystem* database = modelDataSystems.Get(made);
  if (made) RegisterModelSchema(*database);
  return database;
}

// ---------------------------------------------------------------------------------------------
// The access table and the forwarding entries

int ModelDataSystemShut(DataSystem** place) { return ThreadOwnedDataSystemShut<ModelDataSystem>(place); }

int ModelDataSystemAccessPoint(DataSystemAccessTable* table) {
  if (table == nullptr) return 0;
  FillDataSystemAccessTable(table, ThreadModelDataSystem());
  table->shut = &ModelDataSystemShut;
  return 1;
}

void ModelDoReport(const Context& context, const LString& name, ReportData& data) {
  ThreadModelDataSystem()->ReportCache().Report(context, name, data);
}

void ModelDoReportString(const Context& context, const LString& name, LString& text) {
  ThreadModelDataSystem()->ReportCache().ExportReport(context, name, text);
}

void ModelDoTrigger(const Context& context, const LString& name, TriggerBlockList& blocks) {
  ThreadModelDataSystem()->ReportCache().Trigger(context, name, blocks);
}

void ModelDoWebTrigger(const Context& context, const LString& name, MemBuffer& page, LString& contentType,
                       TwoTupleList& headers) {
  ThreadModelDataSystem()->ReportCache().WebTrigger(context, name, page, contentType, headers);
}

void ModelDoImage(const Context& context, const LString& name, ImageData& image) {
  const TransportAddress noServer;
  ThreadModelDataSystem()->ImageCache().GetImage(image, context, name, noServer);
}

void ModelDoAppTigName(LString& name) {
  ThreadModelDataSystem();
  WorldObjectCursor cursor;
  KS_ASSERT(cursor.Items() == 1);
  cursor.ToFirst();
  const World world = *static_cast<const WorldObjectCursor&>(cursor);
  name = world.AppTigName();
}

// The C entries, under the names that loaders look up.
extern "C" __attribute__((visibility("default"))) ModelDataSystem* ExportedTheDatabase() __asm__("TheDatabase");
extern "C" __attribute__((visibility("default"))) int ExportedAccessPoint(DataSystemAccessTable*) __asm__(
    "DataSystemAccessPoint");
extern "C" __attribute__((visibility("default"))) void ExportedDoReport(const Context&, const LString&,
                                                                        ReportData&) __asm__("DoReport");
extern "C" __attribute__((visibility("default"))) void ExportedDoReportString(const Context&, const LString&,
                                                                              LString&) __asm__("DoReportString");
extern "C" __attribute__((visibility("default"))) void ExportedDoTrigger(const Context&, const LString&,
                                                                         TriggerBlockList&) __asm__("DoTrigger");
extern "C" __attribute__((visibility("default"))) void ExportedDoWebTrigger(const Context&, const LString&,
                                                                            MemBuffer&, LString&,
                                                                            TwoTupleList&) __asm__("DoWebTrigger");
extern "C" __attribute__((visibility("default"))) void ExportedDoImage(const Context&, const LString&,
                                                                       ImageData&) __asm__("DoImage");
extern "C" __attribute__((visibility("default"))) void ExportedDoAppTigName(LString&) __asm__("DoAppTigName");

ModelDataSystem* ExportedTheDatabase() { return ThreadModelDataSystem(); }
int ExportedAccessPoint(DataSystemAccessTable* table) { return ModelDataSystemAccessPoint(table); }
void ExportedDoReport(const Context& c, const LString& n, ReportData& d) { ModelDoReport(c, n, d); }
void ExportedDoReportString(const Context& c, const LString& n, LString& t) { ModelDoReportString(c, n, t); }
void ExportedDoTrigger(const Context& c, const LString& n, TriggerBlockList& b) { ModelDoTrigger(c, n, b); }
void ExportedDoWebTrigger(const Context& c, const LString& n, MemBuffer& p, LString& t, TwoTupleList& h) {
  ModelDoWebTrigger(c, n, p, t, h);
}
void ExportedDoImage(const Context& c, const LString& n, ImageData& i) { ModelDoImage(c, n, i); }
void ExportedDoAppTigName(LString& name) { ModelDoAppTigName(name); }
