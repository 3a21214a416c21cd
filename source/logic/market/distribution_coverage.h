// Distribution coverage of the period (slot "slotDistributionCoverage", one instance): for every
// firm and channel, how many of the channel's stores carry the firm's products, how well that
// presence reaches each segment (`ProductSegment.DistributionIndex`,
// `SegmentDistribution.PcfSegFirmDistReached`) and how the firm's sales in a segment split over
// its channels (`FirmSegmentChannel.SalesProportion`). Three interchangeable classes: firms
// competing for shelf space with the margin and support they offer (`DistrCovgFirmMarginCalcs`),
// products competing with their own margin, discount and sales reps
// (`DistrCovgProdMarginCalcs`), and stores following the distributors hired and fired
// (`DistrCovgNumStoresCalcs`).
#pragma once

#include "gen/model/modeloid.h"
#include "logic/compbase.h"

// The number of equally strong supporters a channel stocks: the shelf-space response, capped at
// total / max (the number of supporters the support amounts to); 0 when nobody supports.
double StockedSupportersOf(double total, double max, double shelfResponse);

// A product's wholesale price and the retail value share it gives the channel, for a retailer
// margin R and a discount D: (1 - R) x price x (1 - D) and 1 - (1 - R)(1 - D).
double DiscountedWholesalePrice(double price, double retailerMargin, double discount);
double ChannelSupportFraction(double retailerMargin, double discount);

class DistributionCoverage : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  DistributionCoverage(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 0; }
  void Init() override {}
};

class DistrCovgFirmMarginCalcs : public DistributionCoverage {
 public:
  DistrCovgFirmMarginCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

class DistrCovgNumStoresCalcs : public DistributionCoverage {
 public:
  DistrCovgNumStoresCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

class DistrCovgProdMarginCalcs : public DistributionCoverage {
 public:
  DistrCovgProdMarginCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // Sales promotion comes first (its multiplier scales coverage).
  void Init() override;
  bool Recalc() override;
};
