#include "model/firm.h"
#include "model/firm_channel.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "model/world.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "db_testing/test_databases.h"
#include "standard/exceptions.h"
#include "support/model_table_database.h"
#include "support/xmsg_text.h"

using testing_support::ModelTableDatabase;
using testing_support::XmsgText;

namespace {

// The periods a range cursor walks from its first record, as "3 4 5".
template <class Cursor>
std::string RangeWalkPeriods(const Cursor& cursor) {
  std::unique_ptr<baseCursor> walk = cursor.Clone();
  std::string periods;
  const baseCursor& current = *walk;
  for (walk->ToFirst(); walk->Valid(); (*walk)++) {
    const auto& record = static_cast<const typename Cursor::Entity&>(current.Buffer());
    periods += (periods.empty() ? "" : " ") + std::to_string(record.Period());
  }
  return periods;
}

class RangeCursors : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(model.Created()); }

  OID_Firm AddRangeFirm(const char* name) {
    return testing_support::InsertModelRecord<FirmObjectCursor>([&](Firm& firm) { firm.FirmName(name); });
  }
  void AddFirmPeriod(const OID_Firm& firm, short period) {
    FirmPeriod record;
    record.Firm_OID(firm);
    record.Period(period);
    FirmPeriodObjectCursor cursor;
    EXPECT_TRUE(cursor.Insert(record));
  }
  OID_Product AddRangeProduct(const OID_Firm& firm) {
    return testing_support::InsertModelRecord<ProductObjectCursor>([&](Product& product) { product.Firm_OID(firm); });
  }
  void AddProductPeriod(const OID_Product& product, short period, LONG state) {
    ProductPeriod record;
    record.Product_OID(product);
    record.Period(period);
    record.State(state);
    ProductPeriodObjectCursor cursor;
    EXPECT_TRUE(cursor.Insert(record));
  }

  ModelTableDatabase model{db_testing::BackEndModule()};
};

}  // namespace

TEST_F(RangeCursors, PeriodBoundsFilterAFirmsPeriodsAndRestartTheWalk) {
  const OID_Firm firm = AddRangeFirm("Alpha");
  const OID_Firm other = AddRangeFirm("Beta");
  for (short period = 1; period <= 6; ++period) AddFirmPeriod(firm, period);
  AddFirmPeriod(other, 4);

  FirmPeriod::PeriodRangeCursor periods;
  periods.Restrict(FirmPeriodFirmKey(firm));
  EXPECT_EQ(RangeWalkPeriods(periods), "1 2 3 4 5 6");
  periods.FromPeriod(3);
  ASSERT_TRUE(periods.Valid());
  EXPECT_EQ(std::as_const(periods)->Period(), 3);  // setting a bound moves to the first passing record
  EXPECT_EQ(RangeWalkPeriods(periods), "3 4 5 6");
  periods.ToPeriod(4);
  EXPECT_EQ(RangeWalkPeriods(periods), "3 4");

  // A copy and a clone keep the bounds; a cursor made from a plain one starts open.
  const FirmPeriod::PeriodRangeCursor copy(periods);
  EXPECT_EQ(RangeWalkPeriods(copy), "3 4");
  const FirmPeriodFirmCursor plain{FirmPeriodFirmKey(firm)};
  const FirmPeriod::PeriodRangeCursor fromPlain{static_cast<const baseCursor&>(plain)};
  EXPECT_EQ(fromPlain->Period(), 1);

  // Bounds that exclude each other pass nothing.
  periods.FromPeriod(5);
  periods.ToPeriod(2);
  EXPECT_FALSE(periods.Valid());

  // Unrestricted, the bounds apply to every firm.
  FirmPeriod::PeriodRangeCursor all;
  all.FromPeriod(4);
  all.ToPeriod(4);
  EXPECT_EQ(RangeWalkPeriods(all), "4 4");
}

TEST_F(RangeCursors, ChannelProjectAndWorldPeriodRangesUseTheirOwnPeriods) {
  const OID_Firm firm = AddRangeFirm("Alpha");
  for (short period : {1, 2, 3, 4}) {
    FirmChannel channel;
    channel.Firm_OID(firm);
    channel.Period(period);
    FirmChannelObjectCursor channels;
    ASSERT_TRUE(channels.Insert(channel));
    Project project;
    project.Firm_OID(firm);
    project.Period(period);
    ProjectObjectCursor projects;
    ASSERT_TRUE(projects.Insert(project));
    WorldPeriod worldPeriod;
    worldPeriod.Period(static_cast<short>(period + 10));
    WorldPeriodObjectCursor worldPeriods;
    ASSERT_TRUE(worldPeriods.Insert(worldPeriod));
  }
  FirmChannel::FirmChannelPeriodRangeCursor channels;
  channels.ToPeriod(3);
  EXPECT_EQ(RangeWalkPeriods(channels), "1 2 3");
  Project::FirmPeriodRangeCursor projects;
  projects.Restrict(ProjectFirmPeriodKey(firm));
  projects.FromPeriod(2);
  projects.ToPeriod(2);
  EXPECT_EQ(RangeWalkPeriods(projects), "2");
  WorldPeriod::WorldPeriodPeriodRangeCursor worlds;
  EXPECT_TRUE(worlds.FromPeriod(13));
  EXPECT_EQ(RangeWalkPeriods(worlds), "13 14");
  // The forms with a result tell whether a period passes; the constant ones move all the same.
  EXPECT_FALSE(worlds.ToPeriod(12));
  EXPECT_FALSE(worlds.Valid());
  EXPECT_TRUE(worlds.FromPeriod(-1));
  EXPECT_EQ(RangeWalkPeriods(worlds), "11 12");
  const WorldPeriod::WorldPeriodPeriodRangeCursor& fixed = worlds;
  fixed.ToPeriod(-1);
  fixed.FromPeriod(14);
  EXPECT_EQ(RangeWalkPeriods(worlds), "14");

  World world;
  EXPECT_EQ(world.StartPeriod(), 11);
}

TEST_F(RangeCursors, ProductCursorsPassOneFirmsProductsAndSkipDeletedOnes) {
  const OID_Firm alpha = AddRangeFirm("Alpha");
  const OID_Firm beta = AddRangeFirm("Beta");
  const OID_Product kept = AddRangeProduct(alpha);
  const OID_Product dropped = AddRangeProduct(alpha);
  const OID_Product others = AddRangeProduct(beta);
  // Inserted product by product, walked period by period.
  for (short period : {1, 2, 3}) AddProductPeriod(kept, period, 0x1C);  // new, redeveloped, repackaged
  for (short period : {1, 2, 3}) AddProductPeriod(dropped, period, period >= 2 ? 0x1 : 0);
  for (short period : {1, 2, 3}) AddProductPeriod(others, period, 0);
  ProductPeriodObjectCursor any;
  any.ToFirst();
  ASSERT_TRUE(any.Valid());
  EXPECT_FALSE(any->IsDeleted());

  // Period order: per period the products in identifier order.
  ProductPeriod::FirmPeriodProductCursor byPeriod;
  EXPECT_EQ(RangeWalkPeriods(byPeriod), "1 1 1 2 2 2 3 3 3");
  byPeriod.SetFirm(alpha);
  EXPECT_EQ(RangeWalkPeriods(byPeriod), "1 1 2 2 3 3");
  byPeriod.ExcludeDeleted(true);
  EXPECT_EQ(RangeWalkPeriods(byPeriod), "1 1 2 3");
  byPeriod.FromPeriod(2);
  EXPECT_EQ(RangeWalkPeriods(byPeriod), "2 3");
  ASSERT_TRUE(byPeriod.Valid());
  EXPECT_EQ(std::as_const(byPeriod)->Product_OID(), kept);

  // Product order, one product restricted, every firm.
  ProductPeriod::FirmProductPeriodCursor byProduct;
  byProduct.Restrict(ProductPeriodProductKey(dropped));
  EXPECT_EQ(RangeWalkPeriods(byProduct), "1 2 3");
  byProduct.ExcludeDeleted(true);
  EXPECT_EQ(RangeWalkPeriods(byProduct), "1");
  byProduct.SetFirm(beta);
  EXPECT_FALSE(byProduct.Valid());

  // Product segments of one firm in a period.
  for (const OID_Product& product : {kept, others}) {
    ProductSegment segment;
    segment.Product_OID(product);
    segment.Period(2);
    ProductSegmentObjectCursor segments;
    ASSERT_TRUE(segments.Insert(segment));
  }
  ProductSegment::FirmSegmentPeriodCursor segments;
  segments.Restrict(ProductSegmentPeriodKey(short{2}));
  EXPECT_EQ(RangeWalkPeriods(segments), "2 2");
  segments.SetFirm(beta);
  EXPECT_EQ(RangeWalkPeriods(segments), "2");
  EXPECT_EQ(std::as_const(segments)->Product_OID(), others);
}

TEST_F(RangeCursors, AProductPeriodWithoutItsProductFailsTheFirmTest) {
  const OID_Firm alpha = AddRangeFirm("Alpha");
  AddProductPeriod(OID_Product(LONG{999}), 1, 0);
  ProductPeriod::FirmPeriodProductCursor cursor;
  EXPECT_NE(XmsgText([&] { cursor.SetFirm(alpha); }).find("product.Valid()"), std::string::npos);
}

TEST_F(RangeCursors, TheStartPeriodNeedsAWorldPeriod) {
  const World world;
  EXPECT_THROW(world.StartPeriod(), Xfatal);
}
