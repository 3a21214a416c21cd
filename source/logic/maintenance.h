// Maintenance of a firm's plant (slot "slotMaintenance"): the period's spending turned into an
// accumulated level of maintenance per SCU of plant and, through the industry's "Maintenance"
// S-curve, into the firm's maintenance index.
#pragma once

#include "logic/firm_calcs.h"

class MaintenanceCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  // Every input is a decision, an earlier period's value or an industry constant.
  void Init() override {}
};

// The maintenance level carried into the period: the plant bought last period enters at the
// industry's level for new plant, the rest keeps its accumulated level.
double CarriedMaintenanceLevel(double plantSCU, double scuPurchased, double accumulated, double newPlantLevel);

class MaintenanceCalcsGL : public MaintenanceCalcs {
 public:
  MaintenanceCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};
