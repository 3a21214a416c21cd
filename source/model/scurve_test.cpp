#include "model/scurve.h"

#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"
#include "support/model_entity_fixture.h"

namespace {

class SCurveEntity : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    industry = Add<IndustryObjectCursor>([](Industry&) {});
  }
  void AddCurve(short period, const char* type, double minimum, double maximum) {
    Add<SCurveObjectCursor>([&](SCurve& curve) {
      curve.Period(period);
      curve.Industry_OID(industry);
      curve.Type(type);
      curve.Minimum(minimum);
      curve.Maximum(maximum);
      curve.Slope(2);
      curve.XCompression(10);
    });
  }
  OID_Media AddMedium(const char* name) {
    return Add<MediaObjectCursor>([&](Media& medium) { medium.Name(name); });
  }

  OID_Industry industry;
};

}  // namespace

TEST_F(SCurveEntity, CurvesAreFoundByPeriodIndustryAndType) {
  AddCurve(3, "Efficiency", 0.5, 1.5);
  AddCurve(4, "Efficiency", 0.25, 0.75);
  AddCurve(3, "Training", 0, 2);
  const SCurves curves(3, industry);
  EXPECT_TRUE(curves.Exists("Efficiency"));
  const SCurve efficiency = curves.EfficiencyCurve();
  EXPECT_EQ(efficiency.Maximum(), 1.5);
  EXPECT_DOUBLE_EQ(efficiency.Y(10), 1.0);  // the midpoint
  EXPECT_DOUBLE_EQ(efficiency.X(1.0), 10);
  EXPECT_EQ(efficiency.Value(0), 0.5);
  EXPECT_EQ(curves.TrainingCurve().Maximum(), 2);
  EXPECT_EQ(SCurves(4, IndustryObjectCursor(IndustryObjectKey(industry))).EfficiencyCurve().Maximum(), 0.75);
  EXPECT_EQ(efficiency.Industry()->ObjectId(), industry);
}

TEST_F(SCurveEntity, MissingAndDoubledCurves) {
  AddCurve(3, "Branding", 0, 1);
  AddCurve(3, "Branding", 0, 2);
  const SCurves curves(3, industry);
  EXPECT_FALSE(curves.Exists("Branding"));  // two rows
  EXPECT_FALSE(curves.Exists("Advert"));    // none
  EXPECT_FATAL(curves.BrandingCurve(), "cursor.Items() == 1");
  EXPECT_FATAL(curves.AdvertCurve(), "cursor.Items() == 1");
  EXPECT_FATAL(SCurves(3, OID_Industry()), "::Valid(i)");
  EXPECT_FATAL(SCurves(3, IndustryObjectCursor(IndustryObjectKey(OID_Industry(999)))), "i.Valid()");
  EXPECT_FATAL(SCurve().Industry(), "::Valid(Industry_OID())");
}

TEST_F(SCurveEntity, MediumCurvesUseTheMediumsName) {
  const OID_Media radio = AddMedium("Radio");
  AddCurve(2, "Radio", 0, 0.8);
  AddCurve(2, "PRRadio", 0, 0.3);
  const SCurves curves(2, industry);
  EXPECT_EQ(curves.MediaCurve(radio).Maximum(), 0.8);
  EXPECT_EQ(curves.MediaPRCurve(radio).Maximum(), 0.3);
  const OID_Media press = AddMedium("Press");
  EXPECT_FATAL(curves.MediaCurve(press), "curve.Items() == 1");
  EXPECT_FATAL(curves.MediaCurve(OID_Media(999)), "mediaCursor.Valid()");
}
