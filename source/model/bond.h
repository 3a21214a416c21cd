// A firm's bonds: an issued bond (`Bond`), its state in each period (`BondPeriod`) and a bond
// decision of a period (`BondDecision`), which either issues a new bond or calls part of an
// existing one.
//
// Lookups that must find one record, and a decision that both issues and calls, stop with a
// fatal pre-condition (`Xfatal`).
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class Bond : public BondData {
 public:
  // The bond's period rows in period order.
  BondPeriodBondPeriodCursor Periods() const;
};

class BondPeriod : public BondPeriodData {
 public:
  BondObjectCursor BondLink() const;  // fatal "cursor.Items() == 1"
  short IssuePeriod() const;
  short MaturityPeriod() const;
  double CouponRate() const;
  double CallPremiumPc() const;
  // Paid off after this period's call: at most 5.0 of face value left outstanding.
  bool IsRetired() const;
  // The issue period's row: the bond's face value at par and its coupon rate as the yield; the
  // yield to maturity starts as the face value of the issue and is carried unchanged.
  void InitFromIssue();
  // The values of the bond's row of the period before ("cursor.Items() == 1").
  void InitFromPreviousPeriod();
};

class BondDecision : public BondDecisionData {
 public:
  DecisionObjectCursor DecisionLink() const;  // fatal "cursor.Items() == 1"
  bool IsIssue() const;
  bool IsCall() const;
};
