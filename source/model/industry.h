// The industry of a game and its periods: `Industry` (the single INDUSTRY row: the logic type
// selectors, the takeover settings, the standard cost split of one capacity unit (SCU) and
// product-dependent minimums) and `IndustryPeriod` (one row per period: its lookups and the
// industry totals over the period's firms, computed once per object and kept in it).
//
// Fatal checks report the source "source\model\industry". Rows, caches and cursors belong to
// the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/scurve.h"

class Industry : public IndustryData {
 public:
  // A new industry: marketing, operations, product development and finance logic types 900,
  // takeovers 0.
  Industry();

  // The takeover valuation model: the low two bits of takeoversType, or when they are 0, 1 with
  // firm ownership rows and 2 without (fatal "cursor.Items() == 1").
  static LONG TakeoversType();
  // Stores that choice in the single industry row when none is stored yet.
  static void InitTakeoversType();
  // The Maintenance of the single World row (fatal "cursor.Items() == 1").
  static double WorldMaintenance();

  // The standard cost split of one SCU.
  double StdPrimeCostPerSCU() const;
  double StdLaborCostPerSCU() const;
  double StdMaterialCostPerSCU() const;
  double MaterialsPcOfPrimeCost() const;
  double CogmPercentage() const { return MaterialsPcOfPrimeCost(); }

  bool TakeoversOn() const { return IndustryData::TakeoversType() >= 900; }
  DWORD GetTakeoverValuationModel() const { return static_cast<DWORD>(TakeoversType()); }
  // By the world's product type: the bicycle product keeps 5000 SCU and 15 workers.
  double MinPlantSCU() const;
  DWORD MinWorkers() const;
  // 50,000,000 with the world's TunecartNov2012 flag, else 0.
  double GetBudgetMax() const;

  AttributeIndustryCursor Attributes() const;
  ChannelIndustryCursor Channels() const;
  SegmentIndustryCursor Segments() const;
  WorldObjectCursor World() const;
};

class IndustryPeriod : public IndustryPeriodData {
 public:
  // The curves of this industry and period.
  ::SCurves SCurves() const { return ::SCurves(Period(), Industry_OID()); }
  AttributePeriodPeriodCursor AttributePeriods() const;
  IndustryObjectCursor Industry() const;
  void Industry_OID(const IndustryObjectCursor& i);
  using IndustryPeriodData::Industry_OID;
};
