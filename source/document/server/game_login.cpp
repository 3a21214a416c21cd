#include "document/server/game_login.h"

#include "document/dataclass/data_record_impl.h"
#include "document/scenario/logic_types.h"

#define kSourcePath "source\\document\\gamelogin"

KS_DEFINE_TYPED_ITEM(GamData2)

GamData2::GamData2() : canOffline(true), offlineMaxRollForward(0xFFFFFFFF), offlineMaxRollBack(0xFFFFFFFF) {}

void GamData2::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}
