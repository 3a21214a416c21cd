// Distribution sales and cost of one firm for the period (slot "slotDistributionSalesAndCost"):
// each product's unit sales per channel from its segment sales and the channels' share of its
// reach there, its sales-weighted wholesale price, and per channel the retail sales, wholesale
// revenue and distribution cost; the firm's total distribution cost.
#pragma once

#include <vector>

#include "logic/firm_calcs.h"

// Unit sales a segment's sales put through one channel: sales x coverage x shopping / reach; 0
// where the product has no reach in the segment.
double ChannelUnitSalesOf(double segmentUnitSales, double coverage, double shopping, double distributionIndex);

// A channel's distribution cost: extra support + cost per distributor x distributors + sales
// reps x their salary.
double ChannelDistributionCostOf(double extraSupport, double distributorCost, double distributors, double salesReps,
                                 double salesRepSalary);

class DistributionSalesAndCostCalcs : public FirmCalcs {
 public:
  DistributionSalesAndCostCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // Coverage and the firm's production volume come first.
  void Init() override;
  bool Recalc() override;
};
