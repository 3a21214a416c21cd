#include "model/media_habit.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/variant.h"
#include "collect_testing/expect_fatal.h"
#include "document/values/aged_value_list.h"
#include "model/channels.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/scurve.h"
#include "support/model_entity_fixture.h"

namespace {

// A habit of period 2 for the medium Radio, whose curves in that period top out at 0.8
// (advertising) and 0.5 (public relations); sub-category lists for ages 1, 2 and 4.
class MediaHabitEntity : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    const OID_Industry industry = Add<IndustryObjectCursor>([](Industry&) {});
    Add<IndustryPeriodObjectCursor>([&](IndustryPeriod& p) {
      p.Period(2);
      p.Industry_OID(industry);
    });
    const OID_Media radio = Add<MediaObjectCursor>([](Media& m) { m.Name("Radio"); });
    for (const auto& [type, maximum] : {std::pair{"Radio", 0.8}, std::pair{"PRRadio", 0.5}})
      Add<SCurveObjectCursor>([&](SCurve& curve) {
        curve.Period(2);
        curve.Industry_OID(industry);
        curve.Type(type);
        curve.Maximum(maximum);
        curve.Slope(3);
        curve.XCompression(7);
      });
    const OID_Segment segment = Add<SegmentObjectCursor>([](Segment& s) { s.SegmentName("Commuters"); });
    habit = Add<MediaHabitObjectCursor>([&](MediaHabit& h) {
      h.Period(2);
      h.SegmentOID(segment);
      h.Media_OID(radio);
      h.AudienceHabit(0.4);
      h.PRAudienceHabit(0.5);
    });
  }
  // A habit holding sub-category lists for the ages, each list one value of 10 x the age (or
  // `value` when given).
  static MediaHabit WithAges(std::initializer_list<DWORD> ages, double value = 0) {
    AgedValueList list;
    for (DWORD age : ages) {
      TaggedValueList values;
      values.Append(TaggedValueItem("Age" + DWord2Str(age), value != 0 ? value : age * 10.0));
      list.Append(AgedValueItem(age, values));
    }
    MediaHabit h;
    h.AdvtgSubCat(list);
    return h;
  }
  MediaHabit Habit() { return *MediaHabitObjectCursor(MediaHabitObjectKey(habit)); }
  static VariantList Age(DWORD age) {
    Variant value;
    value = age;
    return VariantList(&value);
  }

  OID_MediaHabit habit;
};

std::string HabitXmsg(const std::function<void()>& action) {
  try {
    action();
  } catch (const Xmsg& error) {
    return error.why().c_str();
  }
  return "(no exception)";
}

}  // namespace

TEST_F(MediaHabitEntity, ReachAndNames) {
  const MediaHabit h = Habit();
  EXPECT_DOUBLE_EQ(h.AdvtgMaxReach(), 0.32);
  EXPECT_DOUBLE_EQ(h.PRMaxReach(), 0.25);
  EXPECT_EQ(std::string(h.SegmentName().c_str()), "Commuters");
  EXPECT_EQ(std::string(h.MediaName().c_str()), "Radio");
  Add<IndustryPeriodObjectCursor>([](IndustryPeriod& p) { p.Period(2); });
  EXPECT_FATAL(h.AdvtgMaxReach(), "industryPeriod.Items() == 1");
}

TEST_F(MediaHabitEntity, SubCategoryListsByAge) {
  const MediaHabit h = WithAges({1, 2, 4});
  EXPECT_EQ(h.LowAdvtgSubCat(), 1u);
  EXPECT_EQ(h.HighAdvtgSubCat(), 4u);
  EXPECT_EQ(HabitXmsg([&] { h.AdvtgSubCatValues(Age(0)); }), "MediaHabit::AdvtgSubCatValues: Error - 0 is out of range");
  EXPECT_EQ(HabitXmsg([&] { h.AdvtgSubCatValues(Age(5)); }), "MediaHabit::AdvtgSubCatValues: Error - 5 is out of range");
  EXPECT_EQ(HabitXmsg([&] { h.AdvtgSubCatValues(Age(3)); }), "GetAdvtgSubCat: Error - unable to get list for age 3");
  EXPECT_EQ(HabitXmsg([&] { h.AdvtgSubCatValues(VariantList()); }),
            "MediaHabit::AdvtgSubCatValues: Error - 0 is out of range");  // no parameter asks for age 0
  const TaggedValueObjectCursor two = h.AdvtgSubCatValues(Age(2));
  ASSERT_TRUE(two.Valid());
  EXPECT_EQ(two.Get().Value(), 20);
  EXPECT_EQ(std::string(two.Get().Tag().c_str()), "Age2");

  MediaHabit empty;
  EXPECT_EQ(empty.LowAdvtgSubCat(), 0u);
  EXPECT_EQ(empty.HighAdvtgSubCat(), 0u);
  EXPECT_EQ(HabitXmsg([&] { empty.AdvtgSubCatValues(Age(0)); }),
            "MediaHabit::AdvtgSubCatValues: Error - 0 is out of range");
}

TEST_F(MediaHabitEntity, CachedListsFollowTheRecord) {
  MediaHabit h = WithAges({2});
  const TaggedValueObjectCursor first = h.AdvtgSubCatValues(Age(2));
  // The object keeps the list it decoded while it holds the same record; given another record
  // (as a cursor's object is when it moves) it decodes that record's list.
  const MediaHabit other = WithAges({2}, 99);
  EXPECT_EQ(h.AdvtgSubCatValues(Age(2)).Get().Value(), 20);
  h = other;
  EXPECT_EQ(h.AdvtgSubCatValues(Age(2)).Get().Value(), 99);
  MediaHabit viaTypeBuffer = WithAges({2});
  EXPECT_EQ(viaTypeBuffer.AdvtgSubCatValues(Age(2)).Get().Value(), 20);
  MediaHabit_TB().Assign(viaTypeBuffer, other);
  EXPECT_EQ(viaTypeBuffer.AdvtgSubCatValues(Age(2)).Get().Value(), 99);
  EXPECT_EQ(first.Get().Value(), 20);  // a cursor handed out keeps its list
}

TEST_F(MediaHabitEntity, ProductMediaAndChannelRowsReadTheirProductPeriod) {
  const OID_Product product = Add<ProductObjectCursor>([](Product& p) { p.ProdName("Tune"); });
  const OID_ProductPeriod period = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
    p.Product_OID(product);
    p.State(0x1);
  });
  const OID_Channel channel = Add<ChannelObjectCursor>([](Channel& c) { c.Name("Online"); });
  ProductChannel channelRow;
  channelRow.ProductPeriod_OID(period);
  channelRow.Channel_OID(channel);
  TaggedValueList split;
  split.Append(TaggedValueItem("Coupons", 0.25));
  channelRow.SalesPromotionSubCat(split);
  EXPECT_EQ(std::string(channelRow.ProductName().c_str()), "Tune");
  EXPECT_EQ(std::string(channelRow.ChannelName().c_str()), "Online");
  EXPECT_TRUE(channelRow.IsDeleted());
  EXPECT_EQ(channelRow.SalesPromotionSubCatValues().Get().Value(), 0.25);

  ProductMedia mediaRow;
  mediaRow.ProductPeriod_OID(period);
  EXPECT_TRUE(mediaRow.IsDeleted());
  EXPECT_FALSE(mediaRow.AdvtgSubCatValues().Valid());  // an empty list
  mediaRow.ProductPeriod_OID(OID_ProductPeriod(999));
  EXPECT_FATAL(mediaRow.ProductName(), "cursor.Items() == 1");
}
