// Performance evaluation of a firm for the period (slot "slotPerformanceEvaluation", one instance
// per firm): the period's long-term spending capitalised into three amortised pools, adjusted
// earnings per share smoothed over the periods, a share price from the smoothed earnings by
// growth in perpetuity at a required return from the capital asset pricing model, and from the
// share price the shareholder value, its cumulative change, the overdraft limit and the minimum
// takeover bid. The steps below work on record copies, so that the component stores nothing
// when a step finds bad data.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "logic/firm_calcs.h"

// Training expenses + labour cost x training time (taken unscaled).
double TrainingSpendOf(const FirmPeriodData& current);

// The pools, adjusted profit, smoothed earnings per share (limited to 0; `limited` says whether
// it was) and the required return on equity, into `current`. `Xmsg` errors: no shares
// outstanding, a negative debt-equity ratio, a risk intercept outside 0 to the threshold.
void SmoothedEarnings(FirmPeriodData& current, const FirmPeriodData& previous, const IndustryData& industry,
                      const WorldData& world, LONG takeoversType, double trainingSpend, bool& limited);

// Share price (with its floor at the book value, the finance PR multiplier and the 0.01 minimum)
// and the accumulated dividends, into `current`. `Xmsg` when the required return equals the
// growth.
void ShareValue(FirmPeriodData& current, const FirmPeriodData& previous, const IndustryData& industry,
                const WorldData& world);

// Shareholder value, overdraft limit and minimum takeover bid from the market price of a share.
void ShareholderValueFrom(FirmPeriodData& current, double marketPrice, const WorldData& world);

// 1 up to the end of the grace period; after it, last period's change times the ratio of the
// shareholder values (`Xmsg` when last period's value is 0).
double CumulativeValueChangeOf(short period, short endOfGracePeriod, double shareholderValue,
                               double previousShareholderValue, double previousChange);

class PerformanceEvaluationCalcs : public FirmCalcs {
 public:
  PerformanceEvaluationCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes,
                             const OIDList& oids);
  // Costing, finance PR, interest, training, production volume, advertising and PR cost,
  // takeovers and finance come first.
  void Init() override;

 protected:
  // Every step but the training spend, which the variant computes first.
  void Evaluate();
  double trainingSpend = 0;
};

class PerformanceEvaluationCalcsGL : public PerformanceEvaluationCalcs {
 public:
  PerformanceEvaluationCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};
