// A research project of the period (slot "slotProj", one instance per project): among the firm's
// projects of earlier periods, the base design from which the wanted design is cheapest to reach
// (a change of attributes plus a cost-reduction curve); the budget buys a fraction of that cost,
// which moves the attributes from the base towards the wanted values and sets the prime cost
// reached; half of any budget beyond the full cost lowers the prime cost further along the curve.
#pragma once

#include <vector>

#include "gen/model/modeloid.h"
#include "logic/compbase.h"

// The industry's attribute cost rows and cost-reduction curve: the spend that brings the cost
// ratio from 1 to r is intercept x (r^-slope - 1).
struct ProjectCostTerms {
  std::vector<double> unitProductionCost;
  std::vector<double> unitChangeCost;
  double slope = 0;
  double intercept = 0;
};

// The budget needed to reach the wanted design from a base, and the cost ratio the design starts
// from on that base. `Xmsg` errors: a design of no production cost, a curve at 0.
struct ProjectBase {
  double cost = 0;
  double start = 0;
};
ProjectBase ProjectBaseCostOf(const std::vector<double>& baseValues, double basePrimeCost,
                              const std::vector<double>& desired, double desiredPrimeCost, const ProjectCostTerms& terms);

// What the funds achieve from the best base.
struct ProjectOutcome {
  double achievedPc = 0;
  std::vector<double> achieved;
  double primeCost = 0;
};
ProjectOutcome ProjectOutcomeOf(const std::vector<double>& baseValues, const ProjectBase& base,
                                const std::vector<double>& desired, double desiredPrimeCost, double funds,
                                const ProjectCostTerms& terms);

class ProjCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  ProjCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 1; }
  void Init() override {}
  bool Recalc() override;

 protected:
  OID_Project project;
};
