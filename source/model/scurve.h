// The S-curves of an industry: `SCurve`, one curve row (the response function and its inverse
// on the row's Minimum, Maximum, Slope and XCompression), and `SCurves`, the curves of one
// industry in one period, found by the kind of effect they describe.
//
// Lookups open a fresh cursor and hand out a copy of the row; nothing is cached. A curve that
// is missing or doubled for (period, industry, type) stops the caller with the fatal check
// "cursor.Items() == 1" (source "source\model\scurve"); `SCurves::Exists` is the one question
// that answers such a case. Curves and cursors belong to the thread whose model database they
// read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/scurve_shape.h"

class SCurve : public SCurveData {
 public:
  // The response at x and the input whose response is y (see scurve_shape.h).
  double Y(const double& x) const;
  double X(const double& y) const;
  // The names under which the logic components call the same two functions.
  double Value(const double& x) const { return Y(x); }
  double InverseValue(const double& y) const { return X(y); }

  // The curve's industry (fatal "::Valid(Industry_OID())", "cursor.Items() == 1").
  IndustryObjectCursor Industry() const;

  SCurveShape Shape() const { return {Minimum(), Maximum(), Slope(), XCompression()}; }
};

class SCurves {
 public:
  // Fatal "::Valid(i)" and "i.Valid()".
  SCurves(short period, const OID_Industry& i);
  SCurves(short period, const IndustryObjectCursor& i);
  SCurves(const SCurves&) = default;
  SCurves& operator=(const SCurves&) = default;
  virtual ~SCurves() = default;

  // Whether exactly one curve of the type exists.
  bool Exists(const LString& type) const;
  // The curve of the type (fatal "cursor.Items() == 1").
  SCurve Curve(const LString& type) const;
  // The curve of a medium (its Name as type) and of public relations in it ("PR" + Name).
  SCurve MediaCurve(const OID_Media& medium) const;
  SCurve MediaPRCurve(const OID_Media& medium) const;

  SCurve AdvertCurve() const { return Curve("Advert"); }
  SCurve MaintenanceCurve() const { return Curve("Maintenance"); }
  SCurve SetUpCurve() const { return Curve("SetUp"); }
  SCurve SuppRelCurve() const { return Curve("SuppRel"); }
  SCurve TrainingCurve() const { return Curve("Training"); }
  SCurve DistnCurve() const { return Curve("Distn"); }
  SCurve DistnFSCurve() const { return Curve("DistnFS"); }
  SCurve BrandingCurve() const { return Curve("Branding"); }
  SCurve AProdRemCurve() const { return Curve("AProdRem"); }
  SCurve SalMotivCurve() const { return Curve("SalMotiv"); }
  SCurve JobSecCurve() const { return Curve("JobSec"); }
  SCurve StaffTurnCurve() const { return Curve("StaffTurn"); }
  SCurve NewSkillLevelCurve() const { return Curve("NewSkillLevel"); }
  SCurve QualSysCurve() const { return Curve("QualSys"); }
  SCurve EfficiencyCurve() const { return Curve("Efficiency"); }
  SCurve DelivTimeCurve() const { return Curve("DelivTime"); }
  SCurve PCannibalCurve() const { return Curve("PCannibal"); }
  SCurve PRFinanceCurve() const { return Curve("PRFinance"); }
  SCurve NewServCurve() const { return Curve("NewServ"); }
  SCurve ServShortfallCurve() const { return Curve("ServShortfall"); }
  SCurve SalesRepSalaryCurve() const { return Curve("SalesRepSalary"); }
  SCurve SalesRepNumCurve() const { return Curve("SalesRepNum"); }
  SCurve SalesPromotionCurve() const { return Curve("SalesPromotion"); }
  SCurve CustServiceCurve() const { return Curve("CustService"); }

 private:
  SCurvePeriodIndustryTypeCursor Curves(const LString& type) const;
  SCurve MediumCurve(const OID_Media& medium, const LString& prefix) const;

  OID_Industry industry_OID;
  short period;
};
