// A world's logic types and how the selectors of several worlds combine.
//
// `LogicTypeData` holds nine selectors, each a level from 0 (the area reduced or off) to 900
// (the area in full): marketing, operations, finance, product development, takeovers, demand,
// strategy, personnel and products. A data class (data_record.h) registered as
// "LogicTypeData", current version 1; every version streams "loadVersion" and the nine
// selectors, so a stream of any version (0 included: no marker) fills them all. Copies start at
// version 1; assignment copies the selectors only; `ForceLoadVersion` may only lower the
// version (fatal "::Compare(x, loadVersion) <= 0").
//
// `Acculmulate` adds one world's record to a running sum and keeps a mask
// (`LogicTypeDataFields`) of the selectors on which the worlds differ; `AverageCulmulative`
// divides the sum by the number of worlds (a count of 0 gives all zeros, never a division by
// zero). Records are values owned by one thread at a time.
#pragma once

#include "document/dataclass/data_record.h"

// One bit per selector, in field order.
enum LogicTypeDataFields : DWORD {
  MARKETING_TYPE = 1,
  OPERATIONS_TYPE = 2,
  FINANCE_TYPE = 4,
  PRODDEV_TYPE = 8,
  TAKEOVERS_TYPE = 16,
  DEMAND_TYPE = 32,
  STRATEGY_TYPE = 64,
  PERSONNEL_TYPE = 128,
  PRODUCTS_TYPE = 256,
};

#define KS_LOGIC_TYPE_DATA_FIELDS(X)                                            \
  X(FIELD, DWORD, marketingType, MarketingType, "marketingType", Always)       \
  X(FIELD, DWORD, operationsType, OperationsType, "operationsType", Always)    \
  X(FIELD, DWORD, financeType, FinanceType, "financeType", Always)             \
  X(FIELD, DWORD, prodDevType, ProdDevType, "prodDevType", Always)             \
  X(FIELD, DWORD, takeoversType, TakeoversType, "takeoversType", Always)       \
  X(FIELD, DWORD, demandType, DemandType, "demandType", Always)                \
  X(FIELD, DWORD, strategyType, StrategyType, "strategyType", Always)          \
  X(FIELD, DWORD, personnelType, PersonnelType, "personnelType", Always)       \
  X(FIELD, DWORD, productsType, ProductsType, "productsType", Always)

class LogicTypeData : public DataRecord<LogicTypeData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "LogicTypeData";
  static constexpr DWORD kCurrentVersion = 1;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr DWORD kSelectorCount = 9;
  KS_RECORD_FIELDS(LogicTypeData, KS_LOGIC_TYPE_DATA_FIELDS)

  // The standard levels: 900 for marketing, operations, finance and product development, 0
  // for the rest.
  void ResetToDefault();
  // All nine selectors equal (the load version is not compared).
  bool IsEqualTo(const LogicTypeData& other) const;
  bool operator==(const LogicTypeData& other) const { return IsEqualTo(other); }

  // The selector at a field position (0 marketing ... 8 products).
  DWORD& Selector(DWORD index);
  const DWORD& Selector(DWORD index) const;

  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(LogicTypeData)

// Adds `item` to `sum`; `count` is the number of records added before. With count 0 the flags
// are cleared first; otherwise a selector's bit is set when the running average (the sum's
// selector divided by count) differs from the item's.
void Acculmulate(LogicTypeData& sum, unsigned int& flags, const unsigned int& count, const LogicTypeData& item);
// The sum divided selector by selector by count (remainder dropped; all 0 for count 0),
// at load version 1.
LogicTypeData AverageCulmulative(const LogicTypeData& sum, const unsigned int& count);
// Whether every bit of the mask is set in the flags.
bool IsLogicTypeDataFlag(const unsigned int& flags, const LogicTypeDataFields& mask);

// Fatal pre-condition "::Compare(x, loadVersion) <= 0" unless `requested` is at most `current`:
// the records of this folder may only lower their load version.
void RequireLowerLoadVersion(const VersionId& requested, const VersionId& current);
