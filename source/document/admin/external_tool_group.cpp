#include "document/admin/external_tool_group.h"

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/logic_types.h"

#define kSourcePath "source\\document\\exttoolgroup"

KS_DEFINE_TYPED_ITEM(ExternalToolGroupItem)
KS_DEFINE_DATA_LIST(ExternalToolGroupList)

ExternalToolGroupItem::ExternalToolGroupItem()
    : externalToolType(ettDefault), whenMade(DateTime::GetUTCSystemDateTime()) {}

void ExternalToolGroupItem::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

void ExternalToolGroupList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  Shape::ForceLoadVersion(version);
}
