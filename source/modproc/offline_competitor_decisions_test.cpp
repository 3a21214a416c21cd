#include "modproc/offline_competitor_decisions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_rows.h"
#include "model/product_decision.h"
#include "modproc/model_services.h"
#include "modproc/product_line_functions.h"
#include "standard/app_kinds.h"
#include "support/lstring_text.h"
#include "support/model_entity_fixture.h"
#include "support/xmsg_text.h"
#include "system/change_codes.h"
#include "system/notify_change.h"

namespace {

using testing_support::Str;
using testing_support::XmsgText;

constexpr short kDecisionPeriod = 4;
constexpr DWORD kClientKind = 0x10000002;
constexpr LONG kChannel = 7;
constexpr LONG kMedia = 9;

std::vector<std::string> offlineAnnouncements;
void RecordOfflineAnnouncement(const WhatsChanged& change) {
  offlineAnnouncements.push_back(std::to_string(change.TargetWhat()) + ":" +
                                 std::to_string(change.TargetOID().Number()) + ":" + std::to_string(change.State()));
}

// A world of one industry with the decision period's shocks, and firms whose decisions of the
// decision period differ from those of the period before in every way the preparation undoes.
class OfflineCompetitorDecisionsTest : public testing_support::ModelEntityTest {
 protected:
  struct FirmRows {
    OID_Firm firm;
    OID_Decision decision;
    OID_InvestmentDecision investment;
    OID_DecisionModifiers modifiers;
    OID_DistributionDecision distribution;
    OID_ProductDecision bike;         // an existing product with a project
    OID_ProductDecision previousBike;
    OID_ProductDecision lite;         // an existing product from a project decision
    OID_ProductDecision launched;     // new in the decision period
    OID_MediaDecision bikeMedia;
    OID_ProdChannelDecision bikeChannel;
    OID_MediaDecision launchedMedia;
    OID_ProdChannelDecision launchedChannel;
    OID_Project liteProject;
  };

  void SetUp() override {
    ModelEntityTest::SetUp();
    world = Add<WorldObjectCursor>([](World& w) {
      w.NextPeriod(kDecisionPeriod);
      w.ScenarioProdType(kClientKind);
    });
    Add<IndustryDecisionObjectCursor>([](IndustryDecision& d) {
      d.Period(kDecisionPeriod - 1);
      d.Industry_OID(OID_Industry(1));
      d.RMQualShockFactor(0.5);
    });
    firstIndustryShock = Add<IndustryDecisionObjectCursor>([](IndustryDecision& d) {
      d.Period(kDecisionPeriod);
      d.Industry_OID(OID_Industry(1));
      d.RMQualShockFactor(0.6);
      d.RMStockShockFactor(0.6);
    });
    lastIndustryShock = Add<IndustryDecisionObjectCursor>([](IndustryDecision& d) {
      d.Period(kDecisionPeriod);
      d.Industry_OID(OID_Industry(2));
      d.RMQualShockFactor(0.7);
      d.RMStockShockFactor(0.8);
    });
    for (short period : {short(kDecisionPeriod - 1), kDecisionPeriod})
      for (LONG segment : {1, 2})
        segmentShocks.push_back(Add<SegmentDecisionObjectCursor>([&](SegmentDecision& d) {
          d.Period(period);
          d.Segment_OID(OID_Segment(segment));
          d.SizeShockFactor(0.5);
        }));
    player = AddFirmRows("Player", 100);
    competitor = AddFirmRows("Rival", 200);
  }

  template <class ObjectCursor, class Id>
  typename ObjectCursor::EntityType Row(const Id& id) {
    return model_rows::RowOf<ObjectCursor>(id);
  }
  template <class ObjectCursor, class Id>
  bool Exists(const Id& id) {
    const ObjectCursor cursor{typename ObjectCursor::KeyType(id)};
    return cursor.Valid();
  }

  // Every row of a firm in both periods; `base` tells the firms' numbers apart.
  FirmRows AddFirmRows(const char* name, LONG base) {
    FirmRows rows;
    rows.firm = AddFirm(name);
    const OID_Decision previous = AddDecision(rows.firm, kDecisionPeriod - 1);
    rows.decision = AddDecision(rows.firm, kDecisionPeriod);
    auto investment = [&](const OID_Decision& decision, short period, double scale) {
      return Add<InvestmentDecisionObjectCursor>([&](InvestmentDecision& d) {
        d.Decision_OID(decision);
        d.Firm_OID(rows.firm);
        d.Period(period);
        d.Maintenance(10 * scale);
        d.Training(20 * scale);
        d.SalaryLevel(30 * scale);
        d.DividendPerShare(1 * scale);
        d.SCUPurchased(5 * scale);
        d.WorkersHired(static_cast<LONG>(6 * scale));
        d.BudgetCapacity(7 * scale);
        d.OwningCoSoldUs(true);
      });
    };
    investment(previous, kDecisionPeriod - 1, 1);
    rows.investment = investment(rows.decision, kDecisionPeriod, 2);
    rows.modifiers = Add<DecisionModifiersObjectCursor>([&](DecisionModifiers& m) {
      m.Decision_OID(rows.decision);
      m.Firm_OID(rows.firm);
      m.Period(kDecisionPeriod);
      m.AdvertisingMod(0.5);
      m.PromotionMod(1.5);
    });
    auto distribution = [&](const OID_Decision& decision, short period, LONG reps) {
      return Add<DistributionDecisionObjectCursor>([&](DistributionDecision& d) {
        d.Decision_OID(decision);
        d.Firm_OID(rows.firm);
        d.Period(period);
        d.Channel_OID(OID_Channel(kChannel));
        d.SalesReps(reps);
        d.HireDistributors(reps);
        d.FireDistributors(1);
      });
    };
    distribution(previous, kDecisionPeriod - 1, 3);
    rows.distribution = distribution(rows.decision, kDecisionPeriod, 9);

    auto product = [&](const OID_Decision& decision, short period, LONG productNumber, double price, LONG state,
                       auto fill) {
      return Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
        d.Decision_OID(decision);
        d.Firm_OID(rows.firm);
        d.Period(period);
        d.Product_OID(OID_Product(productNumber));
        d.Price(price);
        d.Advertising(price * 2);
        d.State(state);
        fill(d);
      });
    };
    auto media = [&](const OID_ProductDecision& decision, short period, double spend) {
      return Add<MediaDecisionObjectCursor>([&](MediaDecision& m) {
        m.ProductDecision_OID(decision);
        m.Media_OID(OID_Media(kMedia));
        m.Firm_OID(rows.firm);
        m.Period(period);
        m.Expenditure(spend);
        m.Proportion(spend / 100);
      });
    };
    auto channel = [&](const OID_ProductDecision& decision, short period, double discount) {
      return Add<ProdChannelDecisionObjectCursor>([&](ProdChannelDecision& c) {
        c.ProductDecision_OID(decision);
        c.Channel_OID(OID_Channel(kChannel));
        c.Firm_OID(rows.firm);
        c.Period(period);
        c.DiscountPc(discount);
        c.DontUseThisChannel(discount > 10);
      });
    };
    const OID_Project project(base + 1);
    rows.previousBike = product(previous, kDecisionPeriod - 1, base + 1, 100, 0, [&](ProductDecision& d) {
      d.ProductName("Old Name");
      d.Project_OID(project);
    });
    rows.bike = product(rows.decision, kDecisionPeriod, base + 1, 150, ProductDecision::kDeleted,
                        [&](ProductDecision& d) {
                          d.ProductName("New Name");
                          d.Project_OID(OID_Project(base + 2));
                        });
    media(rows.previousBike, kDecisionPeriod - 1, 40);
    rows.bikeMedia = media(rows.bike, kDecisionPeriod, 80);
    channel(rows.previousBike, kDecisionPeriod - 1, 5);
    rows.bikeChannel = channel(rows.bike, kDecisionPeriod, 15);

    rows.liteProject = OID_Project(base + 3);
    const OID_ProjectDecision projectDecision = Add<ProjectDecisionObjectCursor>([&](ProjectDecision& d) {
      d.Firm_OID(rows.firm);
      d.Period(kDecisionPeriod - 1);
      d.Project_OID(rows.liteProject);
    });
    product(previous, kDecisionPeriod - 1, base + 2, 50, 0,
            [&](ProductDecision& d) { d.ProjectDecision_OID(projectDecision); });
    rows.lite = product(rows.decision, kDecisionPeriod, base + 2, 60, 0,
                        [&](ProductDecision& d) { d.Project_OID(OID_Project(base + 4)); });

    rows.launched = product(rows.decision, kDecisionPeriod, 0, 70, ProductDecision::kNew,
                            [&](ProductDecision& d) { d.Project_OID(OID_Project(base + 5)); });
    rows.launchedMedia = media(rows.launched, kDecisionPeriod, 10);
    rows.launchedChannel = channel(rows.launched, kDecisionPeriod, 2);

    Add<OwnershipDecisionObjectCursor>([&](OwnershipDecision& o) {
      o.Decision_OID(rows.decision);
      o.Firm_OID(rows.firm);
      o.Period(kDecisionPeriod);
    });
    return rows;
  }

  size_t OwnershipDecisionsOf(const OID_Firm& firm) {
    return model_rows::RowIds<OwnershipDecisionFirmPeriodCursor>(OwnershipDecisionFirmPeriodKey(firm, kDecisionPeriod))
        .size();
  }

  OID_World world;
  OID_IndustryDecision firstIndustryShock;
  OID_IndustryDecision lastIndustryShock;
  std::vector<OID_SegmentDecision> segmentShocks;
  FirmRows player;
  FirmRows competitor;
};

TEST_F(OfflineCompetitorDecisionsTest, CompetitorsPlayOnFromThePreviousPeriodAndShocksTurnNeutral) {
  OId playerFirm = player.firm;
  OfflineCompetitorDecisions(playerFirm);

  const World w = Row<WorldObjectCursor>(world);
  EXPECT_EQ(w.OfflineDecisionPeriod(), w.NextPeriod());
  EXPECT_EQ(w.ScenarioProdType(), OfflineProduct(kClientKind));

  // Only the last industry decision is neutral; every segment decision of the period is.
  EXPECT_EQ(Row<IndustryDecisionObjectCursor>(lastIndustryShock).RMQualShockFactor(), 1.0);
  EXPECT_EQ(Row<IndustryDecisionObjectCursor>(lastIndustryShock).RMStockShockFactor(), 1.0);
  EXPECT_EQ(Row<IndustryDecisionObjectCursor>(firstIndustryShock).RMQualShockFactor(), 0.6);
  const std::vector<double> sizeShocks{0.5, 0.5, 1.0, 1.0};
  for (size_t i = 0; i < segmentShocks.size(); ++i)
    EXPECT_EQ(Row<SegmentDecisionObjectCursor>(segmentShocks[i]).SizeShockFactor(), sizeShocks[i]) << i;

  // Investment: the previous period's settings, no one-off amounts, the current row kept.
  const InvestmentDecision investment = Row<InvestmentDecisionObjectCursor>(competitor.investment);
  EXPECT_EQ(investment.ObjectId(), competitor.investment);
  EXPECT_EQ(investment.Decision_OID(), competitor.decision);
  EXPECT_EQ(investment.Period(), kDecisionPeriod);
  EXPECT_EQ(investment.Maintenance(), 10);
  EXPECT_EQ(investment.SalaryLevel(), 30);
  EXPECT_EQ(investment.DividendPerShare() + investment.SCUPurchased() + investment.BudgetCapacity(), 0);
  EXPECT_EQ(investment.WorkersHired(), 0);
  EXPECT_FALSE(investment.OwningCoSoldUs());
  EXPECT_EQ(model_rows::AllRowIds<InvestmentDecisionObjectCursor>().size(), 4u);

  const DecisionModifiers modifiers = Row<DecisionModifiersObjectCursor>(competitor.modifiers);
  EXPECT_EQ(modifiers.AdvertisingMod(), 1.0);
  EXPECT_EQ(modifiers.PromotionMod(), 1.0);
  EXPECT_EQ(modifiers.FinanceMod(), 1.0);

  const DistributionDecision distribution = Row<DistributionDecisionObjectCursor>(competitor.distribution);
  EXPECT_EQ(distribution.SalesReps(), 3);
  EXPECT_EQ(distribution.HireDistributors() + distribution.FireDistributors(), 0);
  EXPECT_EQ(distribution.Period(), kDecisionPeriod);
  EXPECT_EQ(distribution.Decision_OID(), competitor.decision);

  // The existing product takes the previous decision; the lite one names its project.
  const ProductDecision bike = Row<ProductDecisionObjectCursor>(competitor.bike);
  EXPECT_EQ(bike.Price(), 100);
  EXPECT_EQ(bike.Advertising(), 200);
  EXPECT_EQ(Str(bike.ProductName()), "Old Name");
  EXPECT_EQ(bike.Project_OID(), OID_Project(201));
  EXPECT_EQ(bike.State(), 0);
  EXPECT_EQ(bike.Period(), kDecisionPeriod);
  EXPECT_EQ(bike.Decision_OID(), competitor.decision);
  const ProductDecision lite = Row<ProductDecisionObjectCursor>(competitor.lite);
  EXPECT_EQ(lite.Project_OID(), competitor.liteProject);
  EXPECT_FALSE(::Valid(lite.ProjectDecision_OID()));
  EXPECT_EQ(lite.Price(), 50);

  const MediaDecision media = Row<MediaDecisionObjectCursor>(competitor.bikeMedia);
  EXPECT_EQ(media.Expenditure(), 40);
  EXPECT_EQ(media.Proportion(), 0.4);
  EXPECT_EQ(media.Period(), kDecisionPeriod);
  const ProdChannelDecision channel = Row<ProdChannelDecisionObjectCursor>(competitor.bikeChannel);
  EXPECT_EQ(channel.DiscountPc(), 5);
  EXPECT_FALSE(channel.DontUseThisChannel());
  EXPECT_EQ(channel.ProductDecision_OID(), competitor.bike);
  EXPECT_EQ(channel.Period(), kDecisionPeriod);

  // The product launched in the period goes with its media and channel decisions.
  EXPECT_FALSE(Exists<ProductDecisionObjectCursor>(competitor.launched));
  EXPECT_FALSE(Exists<MediaDecisionObjectCursor>(competitor.launchedMedia));
  EXPECT_FALSE(Exists<ProdChannelDecisionObjectCursor>(competitor.launchedChannel));
  EXPECT_EQ(OwnershipDecisionsOf(competitor.firm), 0u);

  // The player's own decisions stay as they were.
  EXPECT_EQ(Row<InvestmentDecisionObjectCursor>(player.investment).Maintenance(), 20);
  EXPECT_EQ(Row<DecisionModifiersObjectCursor>(player.modifiers).AdvertisingMod(), 0.5);
  EXPECT_EQ(Row<DistributionDecisionObjectCursor>(player.distribution).SalesReps(), 9);
  EXPECT_EQ(Row<ProductDecisionObjectCursor>(player.bike).Price(), 150);
  EXPECT_EQ(Row<ProductDecisionObjectCursor>(player.bike).State(), ProductDecision::kDeleted);
  EXPECT_EQ(Row<MediaDecisionObjectCursor>(player.bikeMedia).Expenditure(), 80);
  EXPECT_TRUE(Exists<ProductDecisionObjectCursor>(player.launched));
  EXPECT_TRUE(Exists<MediaDecisionObjectCursor>(player.launchedMedia));
  EXPECT_EQ(OwnershipDecisionsOf(player.firm), 1u);
}

TEST_F(OfflineCompetitorDecisionsTest, TheLibraryRegistersItAsTheOfflinePreparation) {
  const OfflineDecisionsRemover registered = SetOfflineDecisionsRemover(nullptr);
  SetOfflineDecisionsRemover(registered);
  ASSERT_NE(registered, nullptr);
  OId playerFirm = player.firm;
  OfflineRemoveCompetitorDecisions(playerFirm);
  EXPECT_FALSE(Exists<ProductDecisionObjectCursor>(competitor.launched));
  EXPECT_TRUE(Exists<ProductDecisionObjectCursor>(player.launched));
}

// The text of the check that stops the preparation.
std::string OfflineFailure(const OID_Firm& player) {
  OId playerFirm = player;
  return XmsgText([&] { OfflineCompetitorDecisions(playerFirm); });
}

TEST_F(OfflineCompetitorDecisionsTest, AWorldOfNoClientFailsBeforeAnyDecisionIsTouched) {
  {
    WorldObjectCursor w{WorldObjectKey(world)};
    w->ScenarioProdType(0x10000001);
    w.Update();
  }
  EXPECT_NE(OfflineFailure(player.firm).find("::IsClient(world->ScenarioProdType())"), std::string::npos);
  EXPECT_EQ(Row<IndustryDecisionObjectCursor>(lastIndustryShock).RMQualShockFactor(), 0.7);
  EXPECT_EQ(Row<SegmentDecisionObjectCursor>(segmentShocks.back()).SizeShockFactor(), 0.5);
  EXPECT_TRUE(Exists<ProductDecisionObjectCursor>(competitor.launched));
  EXPECT_EQ(Row<InvestmentDecisionObjectCursor>(competitor.investment).Maintenance(), 20);
}

TEST_F(OfflineCompetitorDecisionsTest, AProductWithoutAPreviousDecisionFails) {
  {
    ProductDecisionObjectCursor d{ProductDecisionObjectKey(competitor.bike)};
    d->Product_OID(OID_Product(999));
    d.Update();
  }
  EXPECT_NE(OfflineFailure(player.firm).find("prevProdDecn.Valid()"), std::string::npos);
}

TEST_F(OfflineCompetitorDecisionsTest, AChannelWithoutAPreviousDistributionDecisionFails) {
  {
    DistributionDecisionObjectCursor d{DistributionDecisionObjectKey(competitor.distribution)};
    d->Channel_OID(OID_Channel(kChannel + 1));
    d.Update();
  }
  EXPECT_NE(OfflineFailure(player.firm).find("prevDistDecn.Valid()"), std::string::npos);
}

TEST_F(OfflineCompetitorDecisionsTest, ThePeriodWithoutAnIndustryDecisionFails) {
  for (const auto& id : {firstIndustryShock, lastIndustryShock}) {
    IndustryDecisionObjectCursor d{IndustryDecisionObjectKey(id)};
    d->Period(kDecisionPeriod - 1);
    d.Update();
  }
  EXPECT_NE(OfflineFailure(player.firm).find("decn->Period() == decisionPeriod"), std::string::npos);
}

TEST_F(OfflineCompetitorDecisionsTest, ZapRemovesOnlyNewProductsAndAnnouncesEachRow) {
  const NotifyChangeFunc previous = SetNotifyChangeFunc(&RecordOfflineAnnouncement);
  offlineAnnouncements.clear();
  EXPECT_NE(XmsgText([&] { ZapGLProduct(competitor.bike); }).find("cursor->IsNew()"), std::string::npos);
  EXPECT_NE(XmsgText([&] { ZapGLProduct(OID_ProductDecision(9999)); }).find("cursor.Valid()"), std::string::npos);
  EXPECT_TRUE(offlineAnnouncements.empty());
  ZapGLProduct(competitor.launched);
  SetNotifyChangeFunc(previous);
  EXPECT_FALSE(Exists<ProductDecisionObjectCursor>(competitor.launched));
  EXPECT_TRUE(Exists<MediaDecisionObjectCursor>(competitor.bikeMedia));
  const auto number = [](const OId& id) { return std::to_string(id.Number()); };
  EXPECT_EQ(offlineAnnouncements,
            (std::vector<std::string>{std::to_string(whMediaDecision) + ":" + number(competitor.launchedMedia) + ":36",
                                      std::to_string(whHarmelProdChannelDecision) + ":" +
                                          number(competitor.launchedChannel) + ":36",
                                      std::to_string(whProductDecision) + ":" + number(competitor.launched) + ":36",
                                      "101:" + number(competitor.firm) + ":0"}));
}

}  // namespace

namespace {

TEST_F(OfflineCompetitorDecisionsTest, ProductNamesAreTakenByProductsAndTheDecisionPeriodsDecisions) {
  Add<ProductObjectCursor>([&](Product& p) {
    p.ProdName("Road Star");
    p.Firm_OID(competitor.firm);
  });
  bool exists = false;
  ProductExists(exists, player.firm, "Road Star");
  EXPECT_TRUE(exists);
  // Decisions of the decision period count whatever the letter case; the previous period's do not.
  ProductExists(exists, player.firm, "new name");
  EXPECT_TRUE(exists);
  ProductExists(exists, player.firm, "Old Name");
  EXPECT_FALSE(exists);
  ProductExists(exists, player.firm, "Nothing");
  EXPECT_FALSE(exists);
}

}  // namespace
