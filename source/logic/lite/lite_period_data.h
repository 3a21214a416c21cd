// The period data of the lite product variants: the plain period's decision data, then the
// lite product's design projects and production limits (LiteKelkPeriodSteps). Registered with
// the period calculation when the library loads.
#pragma once

#include "logic/period_data.h"

class LiteKelkPeriodData : public PeriodData {
 public:
  using PeriodData::PeriodData;
  void CreateDecisionData() override;
  void DeleteDecisionData() override;
};
