// Services and packages of a firm (slots "slotService" and "slotPackage", one firm each): the
// budget given to each service becomes its implementation index through the industry's "NewServ"
// curve, and each package created in the period takes the mean index of the services it bundles.
#pragma once

#include <vector>

#include "logic/firm_calcs.h"

// budget / setup cost, the point of the "NewServ" curve; an `Xmsg` for a setup cost of 0, where
// the ratio has no value.
double ServiceBudgetRatio(double budget, double setupCost);
// The mean of the services' indexes; 0 for a package without services.
double PackageImplementationIndex(const std::vector<double>& serviceIndexes);

class ServiceCalcs : public FirmCalcs {
 public:
  ServiceCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};

class PackageCalcs : public FirmCalcs {
 public:
  PackageCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override {}
  bool Recalc() override;
};
