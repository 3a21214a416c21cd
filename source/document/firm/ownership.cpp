#include "document/firm/ownership.h"

#include "document/firm/record_array.h"
#include "document/scenario/owned_records_impl.h"
#include "standard/check.h"

#define kSourcePath "source\\document\\ownerdat"

class OwnerDecDataArray : public RecordArray<OwnerDec_Data> {};

template class OwnedRecords<OwnerDecDataArray>;

// Sample values for the code that handles every registered class alike: two firms.
void FillSampleValue(OwnedRecords<OwnerDecDataArray>& value, int seed, int depth) {
  for (int i = 0; i < 2; ++i) {
    OwnerDec_Data item;
    FillRecordSample(item, depth + 1);
    item.ThisFirmOID(OID_Firm(seed * 10 + i));
    value->Append(item);
  }
}

KS_DEFINE_TYPED_ITEM(SECRequirements)
KS_DEFINE_TYPED_ITEM(OwnerDec_Data)
KS_DEFINE_TYPED_ITEM(ShareInvest_Data)

OwnerDec_Data::OwnerDec_Data() {
  iconState = otherCompany;
  bidState = availableNoBid;
}

double OwnerDec_Data::CalcDERatio() const {
  const double equity = ((bookEquity + increaseEquity) - decreaseEquity) - dividend * static_cast<double>(numberShares);
  double ratio = 100;
  if (equity != 0) {
    const double debt = (((((longTermDebt + increaseLTDebt) - decreaseLTDebt) + overdraft) + debtToOwner) + increaseLoan) -
                        decreaseLoan;
    ratio = debt / equity;
  }
  const double candidate = equity > 0 ? ratio : 100;
  return candidate < 100 ? candidate : 100;
}

DWORD ShareInvest_Data::Count() const { return ownerDecArray->Count(); }

OwnerDec_Data& ShareInvest_Data::operator[](unsigned int index) {
  RequireRecordCondition(index < ownerDecArray->Count(), "index < ownerDecArray->Count()");
  return (*ownerDecArray)[index];
}

const OwnerDec_Data& ShareInvest_Data::operator[](unsigned int index) const {
  return const_cast<ShareInvest_Data&>(*this)[index];
}

void ShareInvest_Data::Append(const OwnerDec_Data& record) { ownerDecArray->Append(record); }

void ShareInvest_Data::Empty() { ownerDecArray->Empty(); }

void ShareInvest_Data::ForceLoadVersion(const VersionId& version) {
  ::CheckCondition(::Compare(version, loadVersion) > 0, kSourcePath, __LINE__, "::Compare(loadVersion, version) <= 0",
                   ::kPreCondition, true);
  loadVersion = version;
  secReq.ForceLoadVersion(version);
  for (DWORD i = 0; i < Count(); ++i) (*ownerDecArray)[i].ForceLoadVersion(version);
}

void ShareInvest_Data::DescribeTail(RecordTable<ShareInvest_Data>& table) {
  table.Collection<&ShareInvest_Data::ownerDecArray>("ownerDecArray");
}
