// Scenario tweaks: optional numeric parameters of a world, with which an administrator
// overrides constants of the scenario, held as named values.
//
// A data class (data_record.h) registered as "ScenarioTweaks", current version 1: stream
// "loadVersion", "data" (the named values through their own streaming routine). Each key has a
// getter named like the key that gives the stored value or the key's default when absent, a
// setter of that name that stores the value (replacing any earlier value of the key) and a
// query `Has<key>`. The values are doubles, except "ScenarioTweaksType", an unsigned 32-bit
// code (default 1, `ns_Standard`). Copies start at version 1; assignment copies the values
// only; the load version may only be lowered. One thread at a time.
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/dataclass/data_record.h"

// The numeric keys, in the order of the model's tweak tab.
#define KS_SCENARIO_TWEAK_KEYS(K)     \
  K(MaxNumDecisionPeriods)            \
  K(MaxNumProducts)                   \
  K(MaxNumProductsPerSegment)         \
  K(MaxNumProjectsPerPeriod)          \
  K(DemandResponsiveness)             \
  K(BrandWeighting)                   \
  K(BrandingMax)                      \
  K(EqRepurchPcIssuedShares)          \
  K(EqRepurchPcNewIssuedShares)       \
  K(EqIssuePcIssuedShares)            \
  K(MinNumberShares)                  \
  K(MinSharePriceForEquityRepurchase) \
  K(MinSharePriceForDividend)         \
  K(MinIssueSharePrice)               \
  K(UnitFinGoodsHoldingCost)          \
  K(DumpedInventoryValuePc)           \
  K(DistributionMarginMax)            \
  K(DistributionMarginMin)            \
  K(DistributionMarginNorm)           \
  K(AntiTrustSalesLimit)              \
  K(DivMaxPcRetainedEarnings)

#define KS_SCENARIO_TWEAKS_FIELDS(X) X(FIELD, TwoTupleList, data, Data, "data", Always)

#define KS_SCENARIO_TWEAK_ACCESSORS_(Key) \
  double Key() const;                     \
  void Key(const double& value);          \
  bool Has##Key() const;

class ScenarioTweaks : public DataRecord<ScenarioTweaks, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ScenarioTweaks";
  static constexpr DWORD kCurrentVersion = 1;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(ScenarioTweaks, KS_SCENARIO_TWEAKS_FIELDS)

  // How the model applies the record; it applies only the standard way.
  enum ENUM_ScenarioTweaksType : DWORD { ns_Standard = 1 };

  ENUM_ScenarioTweaksType ScenarioTweaksType() const;
  void ScenarioTweaksType(const ENUM_ScenarioTweaksType& type);
  KS_SCENARIO_TWEAK_KEYS(KS_SCENARIO_TWEAK_ACCESSORS_)

  void ForceLoadVersion(const VersionId& version) override;

 private:
  double Number(const char* key) const;
  void SetNumber(const char* key, const double& value);
  bool Has(const char* key) const;
};

#undef KS_SCENARIO_TWEAK_ACCESSORS_

KS_DECLARE_TYPED_ITEM(ScenarioTweaks)
