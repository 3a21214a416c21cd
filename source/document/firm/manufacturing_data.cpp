#include "document/firm/manufacturing_data.h"

#include "document/dataclass/data_record_impl.h"
#include "document/scenario/logic_types.h"

#define kSourcePath "source\\document\\glmanufactdata"

KS_DEFINE_TYPED_ITEM(GLManufacturingData)

void GLManufacturingData::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}
