#include "model/scurve_shape.h"

#include "model/model_zero.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\scurve"

double SCurveResponse(const SCurveShape& curve, const double& x) {
  // Written as "not greater than" so that a NaN input takes the floor as well.
  if (!(x > 0)) return curve.minimum;
  const double t1 = static_cast<double>(fixedpowl(x, curve.slope));
  const double t2 = static_cast<double>(fixedpowl(curve.xCompression, curve.slope));
  KS_REQUIRE(!IsFloatZero(t1 + t2));
  return curve.minimum + (curve.maximum - curve.minimum) * (t1 / (t1 + t2));
}

double SCurveInput(const SCurveShape& curve, const double& y) {
  const double a = y - curve.minimum;
  const double b = curve.maximum - y;
  KS_REQUIRE(!IsFloatZero(b));
  // The condition text names the record's accessor, as the curve entity reports it.
  ::CheckCondition(IsFloatZero(curve.slope), kSourcePath, __LINE__, "!IsFloatZero(Slope())", ::kPreCondition, true);
  return curve.xCompression * static_cast<double>(fixedpowl(a / b, 1 / curve.slope));
}
