#include "model/scurve.h"

#include "standard/check.h"

#define kSourcePath "source\\model\\scurve"

double SCurve::Y(const double& x) const { return SCurveResponse(Shape(), x); }

double SCurve::X(const double& y) const { return SCurveInput(Shape(), y); }

IndustryObjectCursor SCurve::Industry() const {
  KS_REQUIRE(::Valid(Industry_OID()));
  IndustryObjectCursor cursor;
  cursor.Restrict(IndustryObjectKey(Industry_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

SCurves::SCurves(short period, const OID_Industry& i) : industry_OID(i), period(period) { KS_REQUIRE(::Valid(i)); }

SCurves::SCurves(short period, const IndustryObjectCursor& i) : period(period) {
  KS_REQUIRE(i.Valid());
  industry_OID = i->ObjectId();
}

SCurvePeriodIndustryTypeCursor SCurves::Curves(const LString& type) const {
  KS_REQUIRE(::Valid(industry_OID));
  SCurvePeriodIndustryTypeCursor cursor;
  cursor.Restrict(SCurvePeriodIndustryTypeKey(period, industry_OID, type));
  return cursor;
}

bool SCurves::Exists(const LString& type) const { return Curves(type).Items() == 1; }

SCurve SCurves::Curve(const LString& type) const {
  const SCurvePeriodIndustryTypeCursor cursor = Curves(type);
  KS_REQUIRE(cursor.Items() == 1);
  return *cursor;
}

SCurve SCurves::MediumCurve(const OID_Media& medium, const LString& prefix) const {
  MediaObjectCursor mediaCursor;
  mediaCursor.SetTo(medium);
  KS_REQUIRE(mediaCursor.Valid());
  const SCurvePeriodIndustryTypeCursor curve = Curves(prefix + mediaCursor->Name());
  KS_REQUIRE(curve.Items() == 1);
  return *curve;
}

SCurve SCurves::MediaCurve(const OID_Media& medium) const { return MediumCurve(medium, ""); }

SCurve SCurves::MediaPRCurve(const OID_Media& medium) const { return MediumCurve(medium, "PR"); }
