#include "model/scurve_shape.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/xmsg_text.h"

using testing::HasSubstr;
using testing_support::XmsgText;

namespace {

// Floor 10, ceiling 90, midpoint 50, slope 2.
constexpr SCurveShape kRisingCurve{10, 90, 2, 50};

}  // namespace

TEST(SCurveShape, ResponseIdentities) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    SCurveShape curve;
    double x;
    double expected;
  };
  const Case cases[] = {
      {"zero input takes the floor", kRisingCurve, 0, 10},
      {"negative input takes the floor", kRisingCurve, -5, 10},
      {"NaN input takes the floor", kRisingCurve, nan, 10},
      {"the midpoint gives the middle", kRisingCurve, 50, 50},
      {"the midpoint of a steep curve", {0, 1, 7.5, 3}, 3, 0.5},
      {"the midpoint of a falling curve", {0, 1, -2, 3}, 3, 0.5},
      {"slope 0 is flat at the middle", {10, 90, 0, 50}, 1234, 50},
      {"slope 0 with midpoint 0 is flat at the middle", {10, 90, 0, 0}, 0.001, 50},
      {"midpoint 0 jumps to the ceiling", {10, 90, 2, 0}, 0.001, 90},
      {"x = c / 2 with slope 2: 1/5 of the way", kRisingCurve, 25, 10 + 80 * 0.2},
      {"a falling curve tends to the floor", {0, 1, -2, 1}, 2, 0.2},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(SCurveResponse(c.curve, c.x), c.expected) << c.what;
}

TEST(SCurveShape, ResponseWithBothPowersVanishingFails) {
  // Midpoint 0 and an input whose power underflows: x^s + c^s is 0.
  EXPECT_THAT(XmsgText([] { SCurveResponse({0, 1, 400, 0}, 1e-300); }), HasSubstr("!IsFloatZero(t1 + t2)"));
}

TEST(SCurveShape, InverseIdentitiesAndFailures) {
  EXPECT_DOUBLE_EQ(SCurveInput(kRisingCurve, 10), 0);   // the floor comes from input 0
  EXPECT_DOUBLE_EQ(SCurveInput(kRisingCurve, 50), 50);  // the middle from the midpoint
  EXPECT_THAT(XmsgText([] { SCurveInput(kRisingCurve, 90); }), HasSubstr("!IsFloatZero(b)"));
  EXPECT_THAT(XmsgText([] { SCurveInput({10, 90, 0, 50}, 30); }), HasSubstr("!IsFloatZero(Slope())"));
  EXPECT_THAT(XmsgText([] { SCurveInput({10, 90, 0, 50}, 30); }), HasSubstr("source\\model\\scurve"));
}

TEST(SCurveShape, InverseUndoesTheResponseOverAGrid) {
  const SCurveShape curves[] = {kRisingCurve, {0, 1, 0.5, 3}, {-2, 5, 4, 0.25}, {100, 1000, 1.3, 2000}};
  for (const SCurveShape& curve : curves) {
    for (int step = 1; step < 50; ++step) {
      const double y = curve.minimum + (curve.maximum - curve.minimum) * step / 50.0;
      const double x = SCurveInput(curve, y);
      EXPECT_NEAR(SCurveResponse(curve, x), y, 1e-9 * std::fabs(curve.maximum - curve.minimum))
          << "slope " << curve.slope << " y " << y;
    }
  }
}
