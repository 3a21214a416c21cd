#include "document/admin/institution_item.h"

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/logic_types.h"
#include "standard/check.h"

#define kSourcePath "source\\document\\institution"

KS_DEFINE_TYPED_ITEM(InstitutionItem)
KS_DEFINE_DATA_LIST(InstitutionList)
KS_DEFINE_TYPED_ITEM(AdminControlItem)

void InstitutionItem::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

void InstitutionList::Remove(const unsigned int& index) {
  ::CheckCondition(index >= Count(), kSourcePath, __LINE__, "index < instArray->Count()", kPreCondition, true);
  RemoveByIndex(index);
}

void InstitutionList::Remove(const InstitutionItem& item) {
  if (item.InstitutionOID().Number() != 0) RemoveByOID(item.InstitutionOID());
}

void InstitutionList::Modify(const InstitutionItem& item) {
  if (item.InstitutionOID().Number() != 0) Shape::Modify(item);
}

int InstitutionList::Find(const OID_Institution& a) const {
  ::CheckCondition(a.Number() == 0, kSourcePath, __LINE__, "::Valid(a)", kPreCondition, true);
  return GetIndexOfItem(a);
}

void InstitutionList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
  for (DWORD i = 0; i < Count(); ++i) (*this)[i].ForceLoadVersion(version);
}

bool AdminControlItem::operator==(const AdminControlItem& other) const {
  return universalPassword == other.universalPassword && enableMoveApp == other.enableMoveApp &&
         moveAppWhenNoConnections == other.moveAppWhenNoConnections &&
         moveAppSetDurationSecs == other.moveAppSetDurationSecs && moveAppSetDelaySecs == other.moveAppSetDelaySecs &&
         benchUpdaterTipVersionOID == other.benchUpdaterTipVersionOID &&
         internalMinVersionOID == other.internalMinVersionOID && disableExpiredCourses == other.disableExpiredCourses;
}
