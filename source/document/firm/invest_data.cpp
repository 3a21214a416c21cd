#include "document/firm/invest_data.h"

#include "document/dataclass/data_record_impl.h"
#include "document/scenario/logic_types.h"

#define kSourcePath "source\\document\\investdata"

KS_DEFINE_TYPED_ITEM(Invest_Data)

void Invest_Data::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}
