// The bicycle product's manufacturing decisions of one firm for one period: workers hired and
// fired, plant capacity bought and sold (in SCU), training, maintenance, supplier relations,
// set-up time, batch size, end inventory, inspection, salary and quality; for each the previous
// period's value and the lowest and highest value allowed. "oid" names the firm's investment
// decision of the period, which holds them.
//
// A data class (data_record.h) registered as "GLManufacturingData", current version 2, version
// name "loadVersion". Version 1 is the old form: no marker but the header "tag" 107 and
// "version" 1 (tagged_old_form.h), and without the limits. The limits stream hired before fired
// while the decisions stream fired before hired; both orders are the stored form. A record of
// load version 0 cannot stream (fatal "::BaseType(a.loadVersion) ==
// GL_MANUFACTURING_DATA_VERSION"). Copies start at version 2; assignment copies all but the load
// version; `ForceLoadVersion` may only lower the version (fatal "::Compare(x, loadVersion) <=
// 0"). A value owned by one thread at a time.
#pragma once

#include "document/firm/tagged_old_form.h"
#include "gen/model/modeloid.h"

#define KS_GL_MANUFACTURING_DATA_FIELDS(X)                                                       \
  X(FIELD, OID_InvestmentDecision, oid, OID, "oid", Always)                                      \
  X(FIELD, LONG, oldWorkforceSize, OldWorkforceSize, "oldWorkforceSize", Always)                 \
  X(FIELD, LONG, oldPlantSCU, OldPlantSCU, "oldPlantSCU", Always)                                \
  X(FIELD, double, oldTrainingHours, OldTrainingHours, "oldTrainingHours", Always)               \
  X(FIELD, double, oldMaintenance, OldMaintenance, "oldMaintenance", Always)                     \
  X(FIELD, double, oldSupplierRelations, OldSupplierRelations, "oldSupplierRelations", Always)   \
  X(FIELD, double, oldSetupTime, OldSetupTime, "oldSetupTime", Always)                           \
  X(FIELD, double, oldBatchSize, OldBatchSize, "oldBatchSize", Always)                           \
  X(FIELD, double, oldInventory, OldInventory, "oldInventory", Always)                           \
  X(FIELD, double, oldInspectionPercent, OldInspectionPercent, "oldInspectionPercent", Always)   \
  X(FIELD, LONG, scuChunkSize, SCUChunkSize, "scuChunkSize", Always)                             \
  X(FIELD, LONG, workersFired, WorkersFired, "workersFired", Always)                             \
  X(FIELD, LONG, workersHired, WorkersHired, "workersHired", Always)                             \
  X(FIELD, LONG, sCUPurchased, SCUPurchased, "sCUPurchased", Always)                             \
  X(FIELD, LONG, sCUSold, SCUSold, "sCUSold", Always)                                            \
  X(FIELD, double, trainingHours, TrainingHours, "trainingHours", Always)                        \
  X(FIELD, double, maintenance, Maintenance, "maintenance", Always)                              \
  X(FIELD, double, supplierRelations, SupplierRelations, "supplierRelations", Always)            \
  X(FIELD, double, setupTime, SetupTime, "setupTime", Always)                                    \
  X(FIELD, double, batchSize, BatchSize, "batchSize", Always)                                    \
  X(FIELD, short, endInventory, EndInventory, "endInventory", Always)                            \
  X(FIELD, double, inspectionPercent, InspectionPercent, "inspectionPercent", Always)            \
  X(FIELD, double, averageSalary, AverageSalary, "averageSalary", Always)                        \
  X(FIELD, double, oldAverageSalary, OldAverageSalary, "oldAverageSalary", Always)               \
  X(FIELD, double, quality, Quality, "quality", Always)                                          \
  X(FIELD, double, oldQuality, OldQuality, "oldQuality", Always)                                 \
  X(FIELD, LONG, workersHiredMin, WorkersHiredMin, "workersHiredMin", Since(2))                  \
  X(FIELD, LONG, workersHiredMax, WorkersHiredMax, "workersHiredMax", Since(2))                  \
  X(FIELD, LONG, workersFiredMin, WorkersFiredMin, "workersFiredMin", Since(2))                  \
  X(FIELD, LONG, workersFiredMax, WorkersFiredMax, "workersFiredMax", Since(2))                  \
  X(FIELD, LONG, sCUPurchasedMin, SCUPurchasedMin, "sCUPurchasedMin", Since(2))                  \
  X(FIELD, LONG, sCUPurchasedMax, SCUPurchasedMax, "sCUPurchasedMax", Since(2))                  \
  X(FIELD, LONG, sCUSoldMin, SCUSoldMin, "sCUSoldMin", Since(2))                                 \
  X(FIELD, LONG, sCUSoldMax, SCUSoldMax, "sCUSoldMax", Since(2))                                 \
  X(FIELD, double, trainingHoursMin, TrainingHoursMin, "trainingHoursMin", Since(2))             \
  X(FIELD, double, trainingHoursMax, TrainingHoursMax, "trainingHoursMax", Since(2))             \
  X(FIELD, double, maintenanceMin, MaintenanceMin, "maintenanceMin", Since(2))                   \
  X(FIELD, double, maintenanceMax, MaintenanceMax, "maintenanceMax", Since(2))                   \
  X(FIELD, double, supplierRelationsMin, SupplierRelationsMin, "supplierRelationsMin", Since(2)) \
  X(FIELD, double, supplierRelationsMax, SupplierRelationsMax, "supplierRelationsMax", Since(2)) \
  X(FIELD, double, setupTimeMin, SetupTimeMin, "setupTimeMin", Since(2))                         \
  X(FIELD, double, setupTimeMax, SetupTimeMax, "setupTimeMax", Since(2))                         \
  X(FIELD, double, batchSizeMin, BatchSizeMin, "batchSizeMin", Since(2))                         \
  X(FIELD, double, batchSizeMax, BatchSizeMax, "batchSizeMax", Since(2))                         \
  X(FIELD, short, endInventoryMin, EndInventoryMin, "endInventoryMin", Since(2))                 \
  X(FIELD, short, endInventoryMax, EndInventoryMax, "endInventoryMax", Since(2))                 \
  X(FIELD, double, inspectionPercentMin, InspectionPercentMin, "inspectionPercentMin", Since(2)) \
  X(FIELD, double, inspectionPercentMax, InspectionPercentMax, "inspectionPercentMax", Since(2)) \
  X(FIELD, double, averageSalaryMin, AverageSalaryMin, "averageSalaryMin", Since(2))             \
  X(FIELD, double, averageSalaryMax, AverageSalaryMax, "averageSalaryMax", Since(2))             \
  X(FIELD, double, qualityMin, QualityMin, "qualityMin", Since(2))                               \
  X(FIELD, double, qualityMax, QualityMax, "qualityMax", Since(2))

struct GLManufacturingOldForm {
  static constexpr DWORD kTag = 107;
  static constexpr DWORD kWord = 1;
  static constexpr DWORD kCurrent = 2;
  static constexpr const char* kVersionCheck = "::BaseType(a.loadVersion) == GL_MANUFACTURING_DATA_VERSION";
};

class GLManufacturingData : public DataRecord<GLManufacturingData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "GLManufacturingData";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  using LegacyHeader = TaggedOldForm<GLManufacturingOldForm>;
  KS_RECORD_FIELDS(GLManufacturingData, KS_GL_MANUFACTURING_DATA_FIELDS)

  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(GLManufacturingData)
