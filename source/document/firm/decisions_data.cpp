#include "document/firm/decisions_data.h"

#include "document/dataclass/data_record_impl.h"
#include "document/scenario/logic_types.h"

#define kSourcePath "source\\document\\decisionsdata"

KS_DEFINE_TYPED_ITEM(Decisions_Data)

void Decisions_Data::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}
