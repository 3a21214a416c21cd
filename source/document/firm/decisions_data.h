// A firm's summary sheet for one decision period: the firm's name, the labels of the period
// just completed and of the period being decided, and the key figures of the period just
// completed (every figure, counts included, a 64-bit float). Filled by the model and shown
// beside the decision screens; never written back.
//
// A data class (data_record.h) registered as "Decisions_Data", current version 1, version name
// "loadVersion"; a version-0 stream lacks "shv" and "productionEfficiency". Copies start at
// version 1; assignment copies every field but the load version; `ForceLoadVersion` may only
// lower the version (fatal "::Compare(x, loadVersion) <= 0"). A value owned by one thread.
#pragma once

#include "document/dataclass/data_record.h"

#define KS_DECISIONS_DATA_FIELDS(X)                                                           \
  X(FIELD, LString, firmName, FirmName, "firmName", Always)                                  \
  X(FIELD, double, profit, Profit, "profit", Always)                                         \
  X(FIELD, double, sales, Sales, "sales", Always)                                            \
  X(FIELD, double, capacity, Capacity, "capacity", Always)                                   \
  X(FIELD, LString, gamePeriod, GamePeriod, "gamePeriod", Always)                            \
  X(FIELD, LString, decisionPeriod, DecisionPeriod, "decisionPeriod", Always)                \
  X(FIELD, double, endingCash, EndingCash, "endingCash", Always)                             \
  X(FIELD, double, sharePrice, SharePrice, "sharePrice", Always)                             \
  X(FIELD, double, shv, SHV, "shv", Since(1))                                                \
  X(FIELD, double, externalDefectRate, ExternalDefectRate, "externalDefectRate", Always)     \
  X(FIELD, double, productionUtilization, ProductionUtilization, "productionUtilization", Always) \
  X(FIELD, double, productionEfficiency, ProductionEfficiency, "productionEfficiency", Since(1)) \
  X(FIELD, double, numProducts, NumProducts, "numProducts", Always)                          \
  X(FIELD, double, trainingTime, TrainingTime, "trainingTime", Always)                       \
  X(FIELD, double, numProjects, NumProjects, "numProjects", Always)                          \
  X(FIELD, double, complaintRate, ComplaintRate, "complaintRate", Always)                    \
  X(FIELD, double, systemOverload, SystemOverload, "systemOverload", Always)                 \
  X(FIELD, double, trafficCapacity, TrafficCapacity, "trafficCapacity", Always)              \
  X(FIELD, double, peakTraffic, PeakTraffic, "peakTraffic", Always)                          \
  X(FIELD, double, aveServer, AveServer, "aveServer", Always)                                \
  X(FIELD, double, numServices, NumServices, "numServices", Always)                          \
  X(FIELD, double, plantSCU, PlantSCU, "plantSCU", Always)                                   \
  X(FIELD, double, plantSCUCost, PlantSCUCost, "plantSCUCost", Always)                       \
  X(FIELD, double, plantSaleValuePerSCU, PlantSaleValuePerSCU, "plantSaleValuePerSCU", Always) \
  X(FIELD, double, accumulatedEfficiency, AccumulatedEfficiency, "accumulatedEfficiency", Always) \
  X(FIELD, double, efficiencyDecay, EfficiencyDecay, "efficiencyDecay", Always)

class Decisions_Data : public DataRecord<Decisions_Data, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "Decisions_Data";
  static constexpr DWORD kCurrentVersion = 1;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(Decisions_Data, KS_DECISIONS_DATA_FIELDS)

  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(Decisions_Data)
