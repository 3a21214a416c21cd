#include "document/scenario/shocks_effects.h"

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/logic_types.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\document\\shockdata"

KS_DEFINE_TYPED_ITEM(ShockData)
KS_DEFINE_TYPED_ITEM(EffectData)
KS_DEFINE_DATA_LIST(ShockDataList)
KS_DEFINE_DATA_LIST(EffectDataList)
KS_DEFINE_TYPED_ITEM(InjectData)

// ---------------------------------------------------------------------------------------------
// Entries

ShockData::ShockData() { effectFactor = 100; }

void ShockData::SegmentDecisionOID(const OID_SegmentDecision& id) {
  shockType = SEGMENT;
  oid = id;
}

void ShockData::IndustryDecisionOID(const OID_IndustryDecision& id) {
  shockType = INDUSTRY;
  oid = id;
}

OID_SegmentDecision ShockData::SegmentDecisionOID() const {
  RequireRecordCondition(shockType == SEGMENT, "shockType == SEGMENT");
  return OID_SegmentDecision(oid.Number());
}

OID_IndustryDecision ShockData::IndustryDecisionOID() const {
  RequireRecordCondition(shockType == INDUSTRY, "shockType == INDUSTRY");
  return OID_IndustryDecision(oid.Number());
}

bool ShockData::IsEqualTo(const ShockData& other) const {
  return name == other.name && effectFactor == other.effectFactor && shockType == other.shockType &&
         isAverage == other.isAverage;
}

EffectData::EffectData() { effectFactor = 100; }

bool EffectData::IsEqualTo(const EffectData& other) const {
  return name == other.name && effectFactor == other.effectFactor && isAverage == other.isAverage;
}

void InjectData::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

// ---------------------------------------------------------------------------------------------
// Lists and their accumulation

namespace {

bool SameShock(const ShockData& a, const ShockData& b) {
  return a.ShockName() == b.ShockName() && a.ShockTypeCode() == b.ShockTypeCode() &&
         Compare(a.TargetOID(), b.TargetOID()) == 0;
}
bool SameEffect(const EffectData& a, const EffectData& b) { return a.EffectName() == b.EffectName(); }

DWORD ShockOrEffectFactor(const ShockData& entry) { return entry.EffectFactor(); }
DWORD ShockOrEffectFactor(const EffectData& entry) { return static_cast<DWORD>(entry.EffectFactor()); }
void SetShockOrEffectFactor(ShockData& entry, DWORD factor) { entry.EffectFactor(factor); }
void SetShockOrEffectFactor(EffectData& entry, DWORD factor) { entry.EffectFactor(static_cast<LONG>(factor)); }

template <class List, class Same>
void AccumulateWorldList(List& sum, const unsigned int& count, const List& item, Same same, const char* mismatch) {
  if (count == 0) {
    sum = item;
    return;
  }
  for (DWORD i = 0; i < item.Count(); ++i) {
    const auto& given = item[i];
    DWORD match = 0;
    while (match < sum.Count() && !same(sum[match], given)) ++match;
    if (match == sum.Count()) ThrowXmsg(mismatch);
    auto& entry = sum[match];
    if (ShockOrEffectFactor(entry) / count != ShockOrEffectFactor(given) || given.IsAverage()) entry.MarkAverage();
    SetShockOrEffectFactor(entry, ShockOrEffectFactor(entry) + ShockOrEffectFactor(given));
  }
}

template <class List>
List AverageWorldList(const List& sum, const unsigned int& count) {
  List average(sum);
  if (average.Count() == 0) return average;
  if (count == 0) ThrowXmsg(LString(List::kClassName) + " AverageCulmulative: no worlds to average over");
  for (DWORD i = 0; i < average.Count(); ++i) SetShockOrEffectFactor(average[i], ShockOrEffectFactor(average[i]) / count);
  return average;
}

}  // namespace

void ShockDataList::Reset() {
  for (DWORD i = 0; i < Count(); ++i) (*this)[i].EffectFactor(100);
}

void EffectDataList::Reset() {
  for (DWORD i = 0; i < Count(); ++i) (*this)[i].EffectFactor(100);
}

void Acculmulate(ShockDataList& sum, const unsigned int& count, const ShockDataList& item) {
  AccumulateWorldList(sum, count, item, &SameShock, "Mismatch on elements in ShockDataList Acculmulate");
}

void Acculmulate(EffectDataList& sum, const unsigned int& count, const EffectDataList& item) {
  AccumulateWorldList(sum, count, item, &SameEffect, "Mismatch on elements in EffectDataList Acculmulate");
}

ShockDataList AverageCulmulative(const ShockDataList& sum, const unsigned int& count) {
  return AverageWorldList(sum, count);
}

EffectDataList AverageCulmulative(const EffectDataList& sum, const unsigned int& count) {
  return AverageWorldList(sum, count);
}
