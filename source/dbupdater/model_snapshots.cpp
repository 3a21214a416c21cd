#include "dbupdater/model_snapshots.h"

#include <memory>

#include "collect/database/schema_versions.h"
#include "dbupdater/model_snapshot_texts.h"
#include "dbupdater/model_version_manager.h"
#include "standard/check.h"
#include "system/class_init.h"

#define kSourcePath "source\\dbupdater\\dd_mproc"

void RegisterModelSnapshots(DBVersionManager& manager) {
  for (unsigned int i = 0; i < kModelSnapshotCount; ++i) {
    const ModelSnapshotText& snapshot = kModelSnapshotTexts[i];
    auto owned = std::make_unique<B64TableStream>(snapshot.name, snapshot.text, snapshot.length);
    B64TableStream* instance = owned.get();
    manager.AddB64TableStream(instance);
    KS_ENSURE(instance == NULL);
    owned.release();
  }
}

namespace {

void RegisterModelSnapshotsAtStart() {
  KS_REQUIRE(::GetDBVersionManager() != NULL);
  RegisterModelSnapshots(*::GetDBVersionManager());
}

// Priority -2: after everything else of the library, before the version steps (-1).
baseClassInit g_modelSnapshotsInit(&RegisterModelSnapshotsAtStart, nullptr, static_cast<unsigned int>(-2),
                                   kSourcePath, __LINE__);

}  // namespace
