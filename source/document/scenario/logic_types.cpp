#include "document/scenario/logic_types.h"

#include "document/dataclass/data_record_impl.h"

#define kSourcePath "source\\document\\logicdata"

KS_DEFINE_TYPED_ITEM(LogicTypeData)

void RequireLowerLoadVersion(const VersionId& requested, const VersionId& current) {
  RequireRecordCondition(Compare(requested, current) <= 0, "::Compare(x, loadVersion) <= 0");
}

DWORD& LogicTypeData::Selector(DWORD index) {
  DWORD* selectors[kSelectorCount] = {&marketingType, &operationsType, &financeType, &prodDevType, &takeoversType,
                                      &demandType,    &strategyType,   &personnelType, &productsType};
  RequireRecordCondition(index < kSelectorCount, "index < 9");
  return *selectors[index];
}

const DWORD& LogicTypeData::Selector(DWORD index) const { return const_cast<LogicTypeData&>(*this).Selector(index); }

void LogicTypeData::ResetToDefault() {
  for (DWORD i = 0; i < kSelectorCount; ++i) Selector(i) = i < 4 ? 900 : 0;
}

bool LogicTypeData::IsEqualTo(const LogicTypeData& other) const {
  for (DWORD i = 0; i < kSelectorCount; ++i)
    if (Selector(i) != other.Selector(i)) return false;
  return true;
}

void LogicTypeData::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

void Acculmulate(LogicTypeData& sum, unsigned int& flags, const unsigned int& count, const LogicTypeData& item) {
  if (count == 0) {
    flags = 0;
  } else {
    for (DWORD i = 0; i < LogicTypeData::kSelectorCount; ++i) {
      const unsigned int bit = 1u << i;
      if ((flags & bit) == 0 && sum.Selector(i) / count != item.Selector(i)) flags |= bit;
    }
  }
  for (DWORD i = 0; i < LogicTypeData::kSelectorCount; ++i) sum.Selector(i) += item.Selector(i);
}

LogicTypeData AverageCulmulative(const LogicTypeData& sum, const unsigned int& count) {
  LogicTypeData average;
  if (count == 0) return average;
  for (DWORD i = 0; i < LogicTypeData::kSelectorCount; ++i) average.Selector(i) = sum.Selector(i) / count;
  return average;
}

bool IsLogicTypeDataFlag(const unsigned int& flags, const LogicTypeDataFields& mask) {
  return (flags & mask) == static_cast<unsigned int>(mask);
}
