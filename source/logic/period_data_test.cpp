// The creation of a new period's rows, the carry-over of decisions into it, and the removal of
// periods, over small synthetic worlds.
#include "logic/period_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "db_testing/test_databases.h"
#include "logic/period_rows.h"
#include "logic/period_services.h"
#include "support/debug_log_capture.h"
#include "support/period_world.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::AddRow;
using testing_support::BuildPeriodWorld;
using testing_support::PeriodNotifier;
using testing_support::PeriodWorldIds;
using testing_support::PeriodWorldShape;
using testing_support::Str;

template <class Cursor>
DWORD RowsOfPeriod(short period) {
  Cursor cursor;
  cursor.Restrict(typename Cursor::KeyType(period));
  return cursor.Items();
}

template <class Cursor, class Key>
DWORD RowsOf(const Key& key) {
  Cursor cursor;
  cursor.Restrict(key);
  return cursor.Items();
}

template <class Cursor>
DWORD RowsOfTable() {
  Cursor cursor;
  return cursor.Items();
}

// The text of the failure `run` raises ("" when none).
std::string FailureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const Xmsg& failure) {
    return Str(failure.why());
  }
  return "";
}

// A cursor whose database refuses every insert.
struct RefusingShoppingCursor {
  using EntityType = Shopping;
  bool Insert(const Shopping& record) {
    offered = record.ObjectId();
    return false;
  }
  OID_Shopping offered;
};

TEST(PeriodRows, ACopyIsInsertedAsANewRowAndARefusalFailsWithItsTable) {
  RefusingShoppingCursor cursor;
  Shopping copy;
  copy.ObjectId(OID_Shopping(7));
  EXPECT_EQ(FailureOf([&] { period_rows::Insert(cursor, copy, "Shopping"); }),
            "The database refused to insert a Shopping record");
  EXPECT_FALSE(::Valid(cursor.offered));
}

class PeriodWorldTest : public ::testing::Test {
 protected:
  PeriodWorldTest() : model(db_testing::BackEndModule()) {}

  void Build(const PeriodWorldShape& shape) {
    ASSERT_TRUE(model.Created());
    ids = BuildPeriodWorld(shape, notifier);
  }
  // Makes period `period` from the one before it.
  void CreatePeriod(short period) {
    PeriodData data(notifier);
    data.SetPeriod(period);
    data.CreateNewPeriodData();
  }

  testing_support::ModelTableDatabase model;
  PeriodNotifier notifier;
  PeriodWorldIds ids;
};

class NewPeriod : public PeriodWorldTest {};

TEST_F(NewPeriod, RowCountsFollowTheWorldsShape) {
  struct ShapeCase {
    int firms, products, segments, channels;
  } cases[] = {{4, 1, 3, 2}, {5, 2, 2, 3}};
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.firms) + " firms, " + std::to_string(c.segments) + " segments");
    testing_support::ModelTableDatabase fresh(db_testing::BackEndModule());
    ASSERT_TRUE(fresh.Created());
    PeriodWorldShape shape;
    shape.firms = c.firms;
    shape.productsPerFirm = c.products;
    shape.segments = c.segments;
    shape.channels = c.channels;
    BuildPeriodWorld(shape, notifier);  // makes period 3 from period 2
    const int products = c.firms * c.products;
    const struct {
      const char* table;
      DWORD rows;
      DWORD expected;
    } counts[] = {
        {"WorldPeriod", RowsOfPeriod<WorldPeriodPeriodCursor>(3), 1},
        {"IndustryPeriod", RowsOfPeriod<IndustryPeriodPeriodCursor>(3), 1},
        {"FirmPeriod", RowsOfPeriod<FirmPeriodPeriodCursor>(3), static_cast<DWORD>(c.firms)},
        {"ProductPeriod", RowsOfPeriod<ProductPeriodPeriodCursor>(3), static_cast<DWORD>(products)},
        {"ProductSegment", RowsOfPeriod<ProductSegmentPeriodCursor>(3), static_cast<DWORD>(products * c.segments)},
        {"Shopping", RowsOfTable<ShoppingObjectCursor>(), static_cast<DWORD>(2 * c.segments * c.channels)},
        {"SegmentDistribution", RowsOfTable<SegmentDistributionObjectCursor>(),
         static_cast<DWORD>(c.segments * c.firms)},
        {"FirmSegmentChannel", RowsOfPeriod<FirmSegmentChannelPeriodFirmSegmentCursor>(3),
         static_cast<DWORD>(c.firms * c.segments * c.channels)},
        {"SegmentPoint", RowsOfTable<SegmentPointObjectCursor>(), static_cast<DWORD>(2 * c.segments * 2)},
        {"ProdSegmentCapacity", RowsOfTable<ProdSegmentCapacityObjectCursor>(),
         static_cast<DWORD>(2 * products * c.segments)},
        {"SCurve", RowsOfPeriod<SCurvePeriodIndustryTypeCursor>(3), 1},
        {"Decision", RowsOfPeriod<DecisionPeriodFirmCursor>(3), static_cast<DWORD>(c.firms)},
        {"ProductDecision", RowsOfPeriod<ProductDecisionPeriodCursor>(3), static_cast<DWORD>(products)},
        {"BondDecision", RowsOfTable<BondDecisionObjectCursor>(), static_cast<DWORD>(2 * c.firms)},
    };
    for (const auto& count : counts) EXPECT_EQ(count.rows, count.expected) << count.table;
  }
}

TEST_F(NewPeriod, CarriedValuesAndWhatIsLeftBehind) {
  Build({});
  // Deleted product, bonds near the redemption threshold, a sold holding, an earlier curve.
  {
    ProductPeriodProductCursor deleted;
    deleted.Restrict(ProductPeriodProductKey(ids.products[1], short{3}));
    deleted().State(1);
    deleted.Update();
  }
  const OID_Firm firm = ids.firms[0];
  std::vector<OID_Bond> bonds;
  for (double called : {95.0, 95.5, 94.0}) {
    const OID_Bond bond = AddRow<BondObjectCursor>([&](Bond& r) {
      r.Firm_OID(firm);
      r.MaturityPeriod(20);
    });
    bonds.push_back(bond);
    AddRow<BondPeriodObjectCursor>([&](BondPeriod& r) {
      r.Firm_OID(firm);
      r.Period(3);
      r.Bond_OID(bond);
      r.FaceValueOutstanding(100.0);
      r.DecisionFaceValueToCall(called);
    });
  }
  AddRow<FirmOwnershipPeriodObjectCursor>([&](FirmOwnershipPeriod& r) {
    r.Period(3);
    r.OwnedFirm_OID(ids.firms[1]);
    r.OwnerFirm_OID(firm);
    r.Sold(true);
  });
  CreatePeriod(4);

  // The deleted product has nothing in period 4; the other one everything.
  EXPECT_EQ(RowsOfPeriod<ProductPeriodPeriodCursor>(4), 1u);
  EXPECT_FALSE(ProductPeriodProductCursor(ProductPeriodProductKey(ids.products[1], short{4})).Valid());
  EXPECT_EQ(RowsOfPeriod<ProductSegmentPeriodCursor>(4), 2u);
  const ProductPeriodProductCursor kept{ProductPeriodProductKey(ids.products[0], short{4})};
  ASSERT_TRUE(kept.Valid());
  EXPECT_EQ(kept->State(), 0);
  ProductChannelProductPeriodChannelCursor channels;
  channels.Restrict(ProductChannelProductPeriodChannelKey(kept->ObjectId()));
  EXPECT_EQ(channels.Items(), 2u);
  for (channels.ToFirst(); channels.Valid(); channels++) {
    const ProductChannel& c = *std::as_const(channels);
    EXPECT_EQ(c.Period(), 4);
    EXPECT_EQ(c.WholesalePrice() + c.RetailerMarginPc() + c.EstChannelSupport() + c.EstNumberOfOrders() +
                  c.Coverage() + c.UnitSales(),
              0.0);
    EXPECT_EQ(c.DiscountPc(), 0.1);
    EXPECT_EQ(c.ForecastUnitSales(), 80);
  }
  ProductAttributeProductAttributeCursor attributes;
  attributes.Restrict(ProductAttributeProductAttributeKey(kept->ObjectId()));
  EXPECT_EQ(attributes.Items(), 2u);

  // Redeemed when at most 5.0 stays outstanding; a carried bond starts its values at 0.
  const struct {
    double called;
    bool carried;
  } bondCases[] = {{95.0, false}, {95.5, false}, {94.0, true}};
  for (size_t i = 0; i < bonds.size(); ++i) {
    const BondPeriodBondPeriodCursor next{BondPeriodBondPeriodKey(bonds[i], short{4})};
    EXPECT_EQ(next.Valid(), bondCases[i].carried) << bondCases[i].called;
    if (next.Valid()) {
      EXPECT_EQ(next->FaceValueOutstanding(), 0.0);
    }
  }

  FirmOwnershipPeriodPeriodOwnerFirmCursor holdings;
  holdings.Restrict(FirmOwnershipPeriodPeriodOwnerFirmKey(short{4}));
  ASSERT_EQ(holdings.Items(), 2u);
  for (holdings.ToFirst(); holdings.Valid(); holdings++) {
    EXPECT_FALSE(std::as_const(holdings)->Sold());
    EXPECT_EQ(std::as_const(holdings)->TakeoverPremium(), 0.0);
    EXPECT_EQ(std::as_const(holdings)->SharesOwned(), 100);
  }
  EXPECT_EQ(RowsOfPeriod<SCurvePeriodIndustryTypeCursor>(4), 1u);
  const IndustryDecisionPeriodIndustryCursor shocks{IndustryDecisionPeriodIndustryKey(short{4})};
  EXPECT_EQ(shocks->RMQualShockFactor(), 1.0);
  EXPECT_EQ(shocks->RMStockShockFactor(), 1.0);
  const SegmentDecisionPeriodSegmentCursor size{SegmentDecisionPeriodSegmentKey(short{4})};
  EXPECT_EQ(size->SizeShockFactor(), 1.0);
  const WorldPeriodPeriodCursor worldPeriod{WorldPeriodPeriodKey(short{4})};
  EXPECT_EQ(Str(worldPeriod->LogicTIG()), "");
  // The industry period names the new world period.
  const IndustryPeriodPeriodCursor industryPeriod{IndustryPeriodPeriodKey(short{4})};
  EXPECT_EQ(Compare(industryPeriod->WorldPeriod_OID(), worldPeriod->ObjectId()), 0);
}

TEST_F(NewPeriod, ScenarioPointsJoinTheNewPeriodAndTwoStopIt) {
  Build({});
  {
    SegmentObjectCursor segment{SegmentObjectKey(ids.segments[0])};
    segment().PreSpecifiedSegPoints(true);
    segment.Update();
  }
  AddRow<SegmentPointObjectCursor>([&](SegmentPoint& r) {
    r.Segment_OID(ids.segments[0]);
    r.Attribute_OID(ids.attributes[0]);
    r.Period(4);
    r.CurrentPointAttrValue(9.25);
  });
  CreatePeriod(4);
  const SegmentPeriodPeriodCursor segmentPeriod{SegmentPeriodPeriodKey(short{4}, ids.segments[0])};
  SegmentPointSegAttrPerCursor points;
  points.Restrict(SegmentPointSegAttrPerKey(ids.segments[0], ids.attributes[0], short{4}));
  ASSERT_EQ(points.Items(), 1u);
  EXPECT_EQ(points->CurrentPointAttrValue(), 9.25);
  EXPECT_EQ(Compare(points->SegmentPeriod_OID(), segmentPeriod->ObjectId()), 0);
  points.Restrict(SegmentPointSegAttrPerKey(ids.segments[0], ids.attributes[1], short{4}));
  EXPECT_EQ(points->CurrentPointAttrValue(), 3.5);  // copied from period 3

  for (int i = 0; i < 2; ++i) {
    AddRow<SegmentPointObjectCursor>([&](SegmentPoint& r) {
      r.Segment_OID(ids.segments[0]);
      r.Attribute_OID(ids.attributes[0]);
      r.Period(5);
    });
  }
  EXPECT_EQ(FailureOf([&] { CreatePeriod(5); }),
            "More than one new segpoint record exists for this (segment,attr,period) combination");
}

TEST_F(NewPeriod, MissingRowsOfTheOldPeriodStopTheCreation) {
  struct MissingCase {
    const char* name;
    std::function<void(PeriodWorldIds&)> damage;
    const char* failure;  // the start of the failure's text, or text it holds
  } cases[] = {
      {"shopping row", [](PeriodWorldIds&) {
         ShoppingObjectCursor shopping;
         shopping.ToLast();
         shopping.Remove();
       },
       "cursor.Valid()"},
      {"product segment", [](PeriodWorldIds& w) {
         ProductSegmentProductSegmentPeriodCursor cursor;
         cursor.Restrict(ProductSegmentProductSegmentPeriodKey(short{3}, w.products[0], w.segments[1]));
         cursor.Remove();
       },
       "Can't find product segment for product P0-0 segment Segment 1 period 3"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::ModelTableDatabase fresh(db_testing::BackEndModule());
    ASSERT_TRUE(fresh.Created());
    PeriodWorldIds world = BuildPeriodWorld({}, notifier);
    c.damage(world);
    const std::string failure = FailureOf([&] { CreatePeriod(4); });
    EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
  }
}

void ThrowingWorldLookup() { ThrowXmsg("no lookup data"); }

TEST_F(NewPeriod, AFailedTrialLoadIsOnlyLogged) {
  Build({});
  const WorldLookupLoading previous = SetWorldLookupLoading(&ThrowingWorldLookup);
  DebugLogCapture log;
  EXPECT_EQ(FailureOf([&] { CreatePeriod(4); }), "");
  SetWorldLookupLoading(previous);
  EXPECT_TRUE(log.Contains("PeriodData::CreateNewPeriodData - unknown exception tossed while trying a dummy load of "
                           "GetMacroWorldData"));
  EXPECT_EQ(RowsOfPeriod<FirmPeriodPeriodCursor>(4), 2u);
}

class CarryOver : public PeriodWorldTest {};

TEST_F(CarryOver, DividendCapFollowsRetainedEarningsPerShare) {
  const struct {
    double retainedEarnings;
    LONG shares;
    double carried;
    double expected;
  } cases[] = {{1000000, 250000, 3.0, 2.0},
               {1000000, 250000, 1.5, 1.5},
               {1000000, 250000, 2.0, 2.0},
               {-1, 250000, 0.5, 1.0842021724855041e-19},
               {-1, 250000, 0, 0},
               // No shares outstanding: no per-share limit (never 0 / 0 stored as the dividend).
               {0, 0, 1.5, 1.5},
               {1000, 0, 1.5, 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.retainedEarnings) + " / " + std::to_string(c.shares) + " / " +
                 std::to_string(c.carried));
    testing_support::ModelTableDatabase fresh(db_testing::BackEndModule());
    ASSERT_TRUE(fresh.Created());
    PeriodWorldIds world = BuildPeriodWorld({1, 1, 1, 1}, notifier);
    FirmPeriodFirmCursor firmPeriod{FirmPeriodFirmKey(world.firms[0], short{3})};
    firmPeriod().RetainedEarnings(c.retainedEarnings);
    firmPeriod().NumberSharesOutstanding(c.shares);
    firmPeriod.Update();
    InvestmentDecisionFirmPeriodCursor investment{InvestmentDecisionFirmPeriodKey(world.firms[0], short{3})};
    investment().DividendPerShare(c.carried);
    investment.Update();
    CreatePeriod(4);
    const InvestmentDecisionFirmPeriodCursor carried{InvestmentDecisionFirmPeriodKey(world.firms[0], short{4})};
    ASSERT_TRUE(carried.Valid());
    // The test back-end keeps twelve significant digits of a stored number.
    EXPECT_NEAR(carried->DividendPerShare(), c.expected, c.expected * 1e-11);
  }
}

TEST_F(CarryOver, OneOffActionsAreClearedAndTheRunningPolicyKept) {
  Build({1, 2, 1, 2});
  const OID_Firm firm = ids.firms[0];
  // The second product is dropped in period 3; bonds of period 3 fall due in 3, 4 and 5.
  {
    ProductDecisionProductCursor dropped{ProductDecisionProductKey(ids.products[1], short{3})};
    dropped().State(1);
    dropped().Advertising(1000);
    dropped.Update();
  }
  const double faceValues[] = {100, 200, 400};
  for (short i = 0; i < 3; ++i) {
    const OID_Bond bond = AddRow<BondObjectCursor>([&](Bond& r) {
      r.Firm_OID(firm);
      r.MaturityPeriod(static_cast<short>(3 + i));
    });
    AddRow<BondPeriodObjectCursor>([&](BondPeriod& r) {
      r.Firm_OID(firm);
      r.Period(3);
      r.Bond_OID(bond);
      r.FaceValueOutstanding(faceValues[i]);
    });
  }
  CreatePeriod(4);

  const DecisionDecisionCursor decision{DecisionDecisionKey(firm, short{4})};
  ASSERT_EQ((RowsOf<DecisionDecisionCursor>(DecisionDecisionKey(firm, short{4}))), 1u);
  ProductDecisionFirmPeriodCursor products;
  products.Restrict(ProductDecisionFirmPeriodKey(firm, short{4}));
  ASSERT_EQ(products.Items(), 1u);
  EXPECT_EQ(products->State(), 0);
  EXPECT_EQ(Compare(products->Decision_OID(), decision->ObjectId()), 0);
  MediaDecisionProductDecisionMediaCursor media;
  media.Restrict(MediaDecisionProductDecisionMediaKey(products->ObjectId()));
  EXPECT_EQ(media.Items(), 1u);

  const InvestmentDecisionFirmPeriodCursor investment{InvestmentDecisionFirmPeriodKey(firm, short{4})};
  ASSERT_TRUE(investment.Valid());
  EXPECT_EQ(investment->WorkersHired(), 0);
  EXPECT_EQ(investment->EquityRaisedDollars(), 0.0);
  EXPECT_EQ(investment->Branding(), 50.0);
  const struct {
    const char* budget;
    double value;
    double expected;
  } budgets[] = {
      {"BudgetProductDevelopment", investment->BudgetProductDevelopment(), 0},
      {"BudgetProductPromotion", investment->BudgetProductPromotion(), 15},  // the dropped product not counted
      {"BudgetFirmPromotion", investment->BudgetFirmPromotion(), 75},        // 50 + 10 + 15
      {"BudgetProduction", investment->BudgetProduction(), 10},
      {"BudgetCapacity", investment->BudgetCapacity(), 0},
      {"BudgetFinancial", investment->BudgetFinancial(), 4},
  };
  for (const auto& b : budgets) EXPECT_EQ(b.value, b.expected) << b.budget;

  const DecisionModifiersFirmPeriodCursor modifiers{DecisionModifiersFirmPeriodKey(firm, short{4})};
  ASSERT_TRUE(modifiers.Valid());
  for (double value : {modifiers->AdvertisingMod(), modifiers->DistributionMod(), modifiers->TrainingMod(),
                       modifiers->MaintenanceMod(), modifiers->QualityMod(), modifiers->FinanceMod(),
                       modifiers->ProdDevptMod()})
    EXPECT_EQ(value, 1.0);
  EXPECT_EQ(modifiers->PromotionMod(), 1.3);

  DistributionDecisionFirmPeriodCursor distribution;
  distribution.Restrict(DistributionDecisionFirmPeriodKey(firm, short{4}));
  ASSERT_EQ(distribution.Items(), 2u);
  for (distribution.ToFirst(); distribution.Valid(); distribution++) {
    EXPECT_EQ(std::as_const(distribution)->HireDistributors() + std::as_const(distribution)->FireDistributors(), 0);
  }
  const StaffDecisionFirmCursor staff{StaffDecisionFirmKey(firm, short{4})};
  EXPECT_EQ(staff->WorkersHired() + staff->WorkersFired(), 0);
  EXPECT_EQ(staff->SalaryLevel(), 20.0);
  const CapacityDecisionFirmCursor capacity{CapacityDecisionFirmKey(firm, short{4})};
  EXPECT_EQ(capacity->SCUToAdd() + capacity->SCUToSubtract(), 0);

  // One default issue: the bonds falling due by period 4 (100 + 200), refinanced until 7.
  BondDecisionFirmPeriodCursor bondDecisions;
  bondDecisions.Restrict(BondDecisionFirmPeriodKey(firm, short{4}));
  ASSERT_EQ(bondDecisions.Items(), 1u);
  EXPECT_EQ(bondDecisions->FaceValueOfIssue(), 300.0);
  EXPECT_EQ(bondDecisions->ActualValueOfIssue(), 300.0);
  EXPECT_EQ(bondDecisions->MaturityPeriod(), 7);
  EXPECT_EQ(bondDecisions->FirstCallPeriod(), 7);
  EXPECT_EQ(Str(bondDecisions->Name()), "Jan 7");
  EXPECT_EQ(bondDecisions->CouponRate(), 0.08);
  EXPECT_DOUBLE_EQ(bondDecisions->CallPremiumPc(), 0.08 * 0.2);
  EXPECT_EQ(RowsOfPeriod<DecisionPeriodFirmCursor>(4), 1u);
}

TEST_F(CarryOver, AProductLaunchedFromAProjectDecisionNamesItsProject) {
  Build({1, 1, 1, 1});
  const OID_Firm firm = ids.firms[0];
  const OID_Project project = AddRow<ProjectObjectCursor>([&](Project& r) {
    r.Firm_OID(firm);
    r.Period(3);
  });
  const OID_ProjectDecision projectDecision = AddRow<ProjectDecisionObjectCursor>([&](ProjectDecision& r) {
    r.Firm_OID(firm);
    r.Period(3);
    r.Project_OID(project);
  });
  {
    ProductDecisionProductCursor launched{ProductDecisionProductKey(ids.products[0], short{3})};
    launched().Project_OID(OID_Project());
    launched().ProjectDecision_OID(projectDecision);
    launched().State(4);
    launched.Update();
  }
  CreatePeriod(4);
  const ProductDecisionProductCursor carried{ProductDecisionProductKey(ids.products[0], short{4})};
  ASSERT_TRUE(carried.Valid());
  EXPECT_EQ(Compare(carried->Project_OID(), project), 0);
  EXPECT_FALSE(::Valid(carried->ProjectDecision_OID()));
  EXPECT_EQ(carried->State(), 0);
}

TEST_F(CarryOver, AFirmWithDecisionsOfTheNewPeriodKeepsThem) {
  Build({2, 1, 1, 1});
  // Firm 0 has entered its decisions of period 4 already; firm 1 has not.
  const OID_Decision own = AddRow<DecisionObjectCursor>([&](Decision& r) {
    r.Firm_OID(ids.firms[0]);
    r.Period(4);
  });
  AddRow<InvestmentDecisionObjectCursor>([&](InvestmentDecision& r) {
    r.Decision_OID(own);
    r.Firm_OID(ids.firms[0]);
    r.Period(4);
    r.BudgetFinancial(99);
  });
  CarryOverDecisions(3, 4);
  EXPECT_EQ((RowsOf<DecisionDecisionCursor>(DecisionDecisionKey(ids.firms[0], short{4}))), 1u);
  const InvestmentDecisionFirmPeriodCursor kept{InvestmentDecisionFirmPeriodKey(ids.firms[0], short{4})};
  EXPECT_EQ(kept->BudgetFinancial(), 99.0);
  EXPECT_EQ((RowsOf<BondDecisionFirmPeriodCursor>(BondDecisionFirmPeriodKey(ids.firms[0], short{4}))), 0u);
  EXPECT_EQ((RowsOf<BondDecisionFirmPeriodCursor>(BondDecisionFirmPeriodKey(ids.firms[1], short{4}))), 1u);
  // A second run changes nothing.
  const auto before = testing_support::SnapshotModelTables();
  CarryOverDecisions(3, 4);
  EXPECT_EQ(testing_support::SnapshotModelTables(), before);
}

class PeriodRollback : public PeriodWorldTest {};

TEST_F(PeriodRollback, CreatingAndRemovingAPeriodLeavesEveryTableAsItWas) {
  Build({3, 2, 2, 2});
  const auto before = testing_support::SnapshotModelTables();
  CreatePeriod(4);
  PeriodData::SetWorldNextPeriod(4);
  PeriodData data(notifier);
  data.RollBack(1);
  EXPECT_EQ(PeriodData::WorldNextPeriod(), 3);
  EXPECT_EQ(data.NewPeriod(), 3);
  EXPECT_EQ(notifier.processes.back(), "Rollback Finished");
  const auto after = testing_support::SnapshotModelTables();
  for (const auto& [table, rows] : before) EXPECT_EQ(after.at(table), rows) << table;

  // Two periods back at once: both go and period 3 is made again.
  CreatePeriod(4);
  CreatePeriod(5);
  PeriodData::SetWorldNextPeriod(5);
  PeriodData(notifier).RollBack(2);
  EXPECT_EQ(PeriodData::WorldNextPeriod(), 3);
  const auto twice = testing_support::SnapshotModelTables();
  for (const auto& [table, rows] : before) EXPECT_EQ(twice.at(table), rows) << table;
}

TEST_F(PeriodRollback, TheFirstDecisionPeriodBoundsTheRollback) {
  PeriodWorldShape shape;
  shape.base = 3;  // period 4 made from 3; first decision period 4
  Build(shape);
  const auto before = testing_support::SnapshotModelTables();
  DebugLogCapture log;
  EXPECT_EQ(FailureOf([&] { PeriodData(notifier).RollBack(1); }), "Can't rollback past 4 period.");
  EXPECT_TRUE(log.Contains("_CalculateLogic::Rollback: Can't rollback past 4 period."));
  EXPECT_EQ(testing_support::SnapshotModelTables(), before);

  // Without a first decision period, the first world period + 2.
  {
    WorldObjectCursor world;
    world.ToFirst();
    world().FirstDecisionPeriod(0);
    world.Update();
  }
  EXPECT_EQ(FailureOf([&] { PeriodData(notifier).RollBack(1); }), "Can't rollback past 5 period.");
  CreatePeriod(5);
  PeriodData::SetWorldNextPeriod(5);
  EXPECT_EQ(FailureOf([&] { PeriodData(notifier).RollBack(1); }), "Can't rollback past 5 period.");
  CreatePeriod(6);
  PeriodData::SetWorldNextPeriod(6);
  EXPECT_EQ(FailureOf([&] { PeriodData(notifier).RollBack(1); }), "");
  EXPECT_EQ(PeriodData::WorldNextPeriod(), 5);
}

TEST_F(PeriodRollback, OfflinePeriodsKeepTheirRows) {
  const struct {
    short offline;
    bool removed;  // the rows of period 8 go
    bool reset;    // period 7 is made again from 6
    const char* logged;
  } cases[] = {
      {7, true, true, nullptr},
      {8, false, false, "PeriodData::RollBack: (Offline) Skipped Full Delete as Period 8 <= OfflineDecisionPeriod 8"},
      {-1, false, false, "PeriodData::RollBack: (Offline) Skipped Takeover / Non Decision Data recalc as Period 7 < "
                         "OfflineDecisionPeriod -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offline);
    testing_support::ModelTableDatabase fresh(db_testing::BackEndModule());
    ASSERT_TRUE(fresh.Created());
    PeriodWorldShape shape;
    shape.base = 6;
    BuildPeriodWorld(shape, notifier);
    CreatePeriod(8);
    {
      WorldObjectCursor world;
      world.ToFirst();
      world().NextPeriod(8);
      world().OfflineDecisionPeriod(c.offline);
      world().FirstDecisionPeriod(3);
      world.Update();
    }
    // A marker in period 7's results: gone only when period 7 is made again.
    {
      FirmPeriodPeriodCursor marked{FirmPeriodPeriodKey(short{7})};
      marked().RetainedEarnings(-5);
      marked.Update();
    }
    DebugLogCapture log;
    PeriodData(notifier).RollBack(1);
    EXPECT_EQ(PeriodData::WorldNextPeriod(), 7);
    EXPECT_EQ(RowsOfPeriod<FirmPeriodPeriodCursor>(8) == 0, c.removed);
    EXPECT_EQ(RowsOfPeriod<DecisionPeriodFirmCursor>(8) == 0, c.removed);
    const FirmPeriodPeriodCursor marked{FirmPeriodPeriodKey(short{7})};
    EXPECT_EQ(marked->RetainedEarnings() != -5, c.reset);
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
  }
}

TEST_F(PeriodRollback, ObjectsMadeInThePeriodGoAndTheirDecisionsForgetThem) {
  Build({1, 1, 1, 1});
  CreatePeriod(4);
  PeriodData::SetWorldNextPeriod(4);
  const OID_Firm firm = ids.firms[0];
  const OID_Decision decision = DecisionDecisionCursor(DecisionDecisionKey(firm, short{3}))->ObjectId();
  // Made by the decisions of period 3: a product, a project, a bond and a package.
  const OID_Product product = AddRow<ProductObjectCursor>([&](Product& r) {
    r.Firm_OID(firm);
    r.PeriodCreated(3);
  });
  const OID_Project project = AddRow<ProjectObjectCursor>([&](Project& r) {
    r.Firm_OID(firm);
    r.Period(3);
  });
  const OID_ProductDecision productDecision = AddRow<ProductDecisionObjectCursor>([&](ProductDecision& r) {
    r.Decision_OID(decision);
    r.Firm_OID(firm);
    r.Period(3);
    r.Product_OID(product);
    r.Project_OID(project);
  });
  AddRow<ProjectAttributeObjectCursor>([&](ProjectAttribute& r) { r.Project_OID(project); });
  const OID_ProjectDecision projectDecision = AddRow<ProjectDecisionObjectCursor>([&](ProjectDecision& r) {
    r.Decision_OID(decision);
    r.Firm_OID(firm);
    r.Period(3);
    r.Project_OID(project);
  });
  const OID_Bond bond = AddRow<BondObjectCursor>([&](Bond& r) {
    r.Firm_OID(firm);
    r.Period(3);
  });
  const OID_BondDecision bondDecision = AddRow<BondDecisionObjectCursor>([&](BondDecision& r) {
    r.Decision_OID(decision);
    r.Firm_OID(firm);
    r.Period(3);
    r.Bond_OID(bond);
  });
  const OID_Package package = AddRow<PackageObjectCursor>([&](Package& r) {
    r.Firm_OID(firm);
    r.PeriodCreated(3);
  });
  const OID_PackageDecision packageDecision = AddRow<PackageDecisionObjectCursor>([&](PackageDecision& r) {
    r.Decision_OID(decision);
    r.Firm_OID(firm);
    r.Period(3);
    r.Package_OID(package);
  });
  // Orphans of any period go too.
  AddRow<ShoppingObjectCursor>([](Shopping& r) { r.SegmentPeriod_OID(OID_SegmentPeriod(987654)); });
  AddRow<ProductMediaObjectCursor>([](ProductMedia& r) { r.ProductPeriod_OID(OID_ProductPeriod(987654)); });
  {
    OwnershipDecisionObjectCursor bid;
    OwnershipDecision record;
    record.Decision_OID(decision);
    record.Period(3);
    record.TakeoverState(2);
    ASSERT_TRUE(bid.Insert(record));
  }

  ASSERT_EQ(FailureOf([&] { PeriodData(notifier).RollBack(1); }), "");
  EXPECT_FALSE(ProductObjectCursor(ProductObjectKey(product)).Valid());
  EXPECT_FALSE(ProjectObjectCursor(ProjectObjectKey(project)).Valid());
  EXPECT_FALSE(BondObjectCursor(BondObjectKey(bond)).Valid());
  EXPECT_FALSE(PackageObjectCursor(PackageObjectKey(package)).Valid());
  EXPECT_EQ(RowsOfTable<ProjectAttributeObjectCursor>(), 0u);
  EXPECT_FALSE(::Valid(ProductDecisionObjectCursor(ProductDecisionObjectKey(productDecision))->Product_OID()));
  EXPECT_FALSE(::Valid(ProjectDecisionObjectCursor(ProjectDecisionObjectKey(projectDecision))->Project_OID()));
  EXPECT_FALSE(::Valid(BondDecisionObjectCursor(BondDecisionObjectKey(bondDecision))->Bond_OID()));
  EXPECT_FALSE(::Valid(PackageDecisionObjectCursor(PackageDecisionObjectKey(packageDecision))->Package_OID()));
  EXPECT_EQ(OwnershipDecisionPeriodOwnedFirmCursor(OwnershipDecisionPeriodOwnedFirmKey(short{3}))->TakeoverState(), 0);
  EXPECT_EQ(RowsOfTable<ShoppingObjectCursor>(), 2u);  // one of period 2, one of period 3
  EXPECT_EQ(RowsOfTable<ProductMediaObjectCursor>(), 2u);

  // A project of the period without its deciding row stops the removal.
  CreatePeriod(4);
  PeriodData::SetWorldNextPeriod(4);
  AddRow<ProjectObjectCursor>([&](Project& r) {
    r.Firm_OID(firm);
    r.Period(3);
  });
  EXPECT_NE(FailureOf([&] { PeriodData(notifier).RollBack(1); }).find("project.Items() == 1"), std::string::npos);
}

TEST_F(PeriodRollback, ScenarioPointsSurviveTheRemovalOfTheirPeriod) {
  Build({1, 1, 1, 1});
  {
    SegmentObjectCursor segment{SegmentObjectKey(ids.segments[0])};
    segment().PreSpecifiedSegPoints(true);
    segment.Update();
  }
  AddRow<SegmentPointObjectCursor>([&](SegmentPoint& r) {
    r.Segment_OID(ids.segments[0]);
    r.Attribute_OID(ids.attributes[0]);
    r.Period(4);
    r.CurrentPointAttrValue(9.25);
  });
  CreatePeriod(4);
  PeriodData::SetWorldNextPeriod(4);
  PeriodData(notifier).RollBack(1);
  SegmentPointSegAttrPerCursor points;
  points.Restrict(SegmentPointSegAttrPerKey(ids.segments[0], ids.attributes[0], short{4}));
  ASSERT_EQ(points.Items(), 1u);
  EXPECT_EQ(std::as_const(points)->CurrentPointAttrValue(), 9.25);
  // Its segment period is gone; the period made again takes it up.
  CreatePeriod(4);
  points.Restrict(SegmentPointSegAttrPerKey(ids.segments[0], ids.attributes[0], short{4}));
  ASSERT_EQ(points.Items(), 1u);
  const SegmentPeriodPeriodCursor segmentPeriod{SegmentPeriodPeriodKey(short{4}, ids.segments[0])};
  EXPECT_EQ(Compare(points->SegmentPeriod_OID(), segmentPeriod->ObjectId()), 0);
}

}  // namespace
