#include "modproc/model_helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/scurve.h"
#include "model/world.h"
#include "modproc/model_functions.h"
#include "standard/formatters.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"
#include "support/model_entity_fixture.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;
using testing_support::XmsgText;

bool HelpersFailWith(const std::function<void()>& action, const std::string& text) {
  return XmsgText(action).find(text) != std::string::npos;
}

TEST(ModelHelpers, QuarterAndYearPeriodsReadBackWhatTheyWrite) {
  EXPECT_EQ(Str(QRPQuarterPeriod2String(0)), "1990 1st Quarter");
  EXPECT_EQ(Str(QRPQuarterPeriod2String(22)), "1995 3rd Quarter");
  for (std::uint32_t p = 0; p <= 65535; ++p) {
    const WORD period = static_cast<WORD>(p);
    ASSERT_EQ(QRPQuarterString2Period(QRPQuarterPeriod2String(period)), period) << p;
  }
  EXPECT_EQ(QRPQuarterString2Period("1995 5th"), QRPQuarterString2Period("1996 1st Quarter"));
  EXPECT_TRUE(HelpersFailWith([] { QRPQuarterString2Period("1989 4th Quarter"); }, "yearPart >= 0"));
  EXPECT_TRUE(HelpersFailWith([] { QRPQuarterString2Period("1995 0th"); }, "quarterPart >= 0"));
  EXPECT_TRUE(HelpersFailWith([] { QRPQuarterString2Period("Spring 1995"); }, "false"));
  EXPECT_EQ(Str(GLYearPeriod2String(7)), "7");
  EXPECT_EQ(GLYearString2Period("12"), 12);
  EXPECT_TRUE(HelpersFailWith([] { GLYearString2Period("year"); }, "false"));
}

TEST(ModelHelpers, LimitsClampAndTraceEachCorrection) {
  DebugLogCapture log;
  EXPECT_EQ(CheckLimits(5, 10, 20), 10);
  EXPECT_TRUE(log.Contains("modelfunc CheckLowerLimit Decision < Min."));
  EXPECT_EQ(CheckLimits(25, 10, 20), 20);
  EXPECT_TRUE(log.Contains("modelfunc CheckUpperLimit Decision > Max."));
  EXPECT_EQ(CheckLimits(15, 10, 20), 15);
  EXPECT_TRUE(HelpersFailWith([] { CheckLimits(15, 20, 10); }, "Min <= Max"));
  EXPECT_TRUE(log.Contains("modelfunc CheckLimits Max < Min. Min = "));
}

class ModelHelpersWorld : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    Add<WorldObjectCursor>([](World& w) { w.ScenarioProdType(0x10000002); });
    attribute = Add<AttributeObjectCursor>([](Attribute& a) { a.Name("Design/Style"); });
    Add<AttributePeriodObjectCursor>([&](AttributePeriod& a) {
      a.Period(kHelperPeriod);
      a.Attrib_OID(attribute);
    });
  }
  // A segment around one point of the single attribute.
  OID_SegmentPeriod AddSegment(double point, double radius, double minPrice, double maxPrice, double target) {
    const OID_Segment segment = Add<SegmentObjectCursor>([&](Segment& s) {
      s.InfluenceRadius(radius);
      s.MinPrice(minPrice);
      s.MaxPrice(maxPrice);
      s.PriceTarget(target);
    });
    const OID_SegmentPeriod period = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(kHelperPeriod);
    });
    Add<SegmentPointObjectCursor>([&](SegmentPoint& p) {
      p.SegmentPeriod_OID(period);
      p.Attribute_OID(attribute);
      p.CurrentPointAttrValue(point);
    });
    return period;
  }
  static FloatList Point(double value) {
    FloatList list;
    list.Add(value);
    return list;
  }
  static constexpr short kHelperPeriod = 3;
  OID_Attribute attribute;
};

TEST_F(ModelHelpersWorld, PriceRangesFollowTheSegmentsAroundThePoint) {
  const OID_SegmentPeriod low = AddSegment(2, 1, 100, 200, 0);
  const OID_SegmentPeriod high = AddSegment(4, 1.5, 300, 500, 900);
  double minPrice = -1, maxPrice = -1, price = -1;

  // In no segment: 0 up to the highest MaxPrice, the bicycle's share of it.
  GetPriceRange(kHelperPeriod, Point(10), minPrice, maxPrice, price);
  EXPECT_EQ(minPrice, 0);
  EXPECT_EQ(maxPrice, 500);
  EXPECT_EQ(price, 175);

  // In one segment with a target: the target, even outside the segment's range.
  EXPECT_EQ(SegmentsContainingPoint(kHelperPeriod, Point(5)), std::vector<OID_SegmentPeriod>{high});
  GetPriceRange(kHelperPeriod, Point(5), minPrice, maxPrice, price);
  EXPECT_EQ(minPrice, 300);
  EXPECT_EQ(maxPrice, 500);
  EXPECT_EQ(price, 900);

  // In both: the widest range and the default price in it.
  EXPECT_EQ(SegmentsContainingPoint(kHelperPeriod, Point(2.8)), (std::vector<OID_SegmentPeriod>{low, high}));
  GetPriceRange(kHelperPeriod, Point(2.8), minPrice, maxPrice, price);
  EXPECT_EQ(minPrice, 100);
  EXPECT_EQ(maxPrice, 500);
  EXPECT_EQ(price, 240);

  FloatList twoValues = Point(2);
  twoValues.Add(3);
  EXPECT_TRUE(HelpersFailWith([&] { SegmentsContainingPoint(kHelperPeriod, twoValues); }, "Too few attributes"));
}

TEST_F(ModelHelpersWorld, FirmsAreFoundByAUniqueName) {
  const OID_Firm ace = AddFirm("Ace");
  AddFirm("Twin");
  AddFirm("Twin");
  EXPECT_EQ(GetFirmOID("Ace"), ace);
  EXPECT_TRUE(HelpersFailWith([] { GetFirmOID("Twin"); }, "GetFirmOID: Error - 'Twin' is not unique - probably a robot issue"));
  EXPECT_TRUE(HelpersFailWith([] { GetFirmOID("Nobody"); }, "GetFirmOID: Error - 'Nobody' doesn't exist"));
}

TEST_F(ModelHelpersWorld, WorldsFindTheQuarterConverters) {
  {
    WorldObjectCursor w;
    w.ToFirst();
    w->ConverterModule("ksmproc");
    w->Period2StringConverter("_QRPQuarterPeriod2String");
    w->String2PeriodConverter("_QRPQuarterString2Period");
    w.Update();
  }
  WorldObjectCursor w;
  w.ToFirst();
  EXPECT_EQ(Str(std::as_const(w)->Period2String(22)), "1995 3rd Quarter");
  EXPECT_EQ(std::as_const(w)->String2Period("1995 3rd Quarter"), 22);
}

TEST(ModelHelpers, ListsAndCurvesAsTheLogicUsesThem) {
  FloatList values;
  values.Add(1.5);
  values.Add(2);
  EXPECT_EQ(Str(FloatList2Str(values)), Str(Real2Str(1.5) + "," + Real2Str(2.0)));
  SCurve curve;
  curve.Minimum(10);
  curve.Maximum(30);
  curve.Slope(2);
  curve.XCompression(4);
  EXPECT_EQ(ComputeY(curve, 0), 10);
  EXPECT_EQ(ComputeY(curve, -3), 10);
  EXPECT_DOUBLE_EQ(ComputeY(curve, 4), 20);
  EXPECT_GT(ComputeY(curve, 1000), 29.9);
}

}  // namespace
