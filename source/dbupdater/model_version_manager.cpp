#include "dbupdater/model_version_manager.h"

#include <memory>

#include "collect/database/schema_versions.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\dbupdater\\model_version_manager"

namespace {

constinit ModuleOwned<DBVersionManager> g_modelVersionManager;

void CreateModelVersionManager() { g_modelVersionManager.Reset(std::make_unique<DBVersionManager>()); }
void DestroyModelVersionManager() { g_modelVersionManager.Reset(); }

// Made before the snapshots and steps are registered into it; released after every other exit
// of the library has run.
baseClassInit g_modelVersionManagerInit(&CreateModelVersionManager, &DestroyModelVersionManager, 100, kSourcePath,
                                        __LINE__);

}  // namespace

DBVersionManager* GetDBVersionManager() { return g_modelVersionManager.get(); }
