// The removal of a period's rows and the rollback of the world.
//
// Rows are removed in three ways: all rows of the period on a table's Period index; rows whose
// parent row belongs to the period or no longer exists ("by parent", walking the whole table);
// and the products, projects, bonds and packages made in the period, whose deciding rows lose
// their link so that the next rollover makes them again. The order of the steps is fixed: a
// step by parent runs while the parents still carry their period, and orphans are swept after
// their parents went.
#include <utility>

#include "logic/period_data.h"
#include "logic/period_rows.h"
#include "logic/period_services.h"
#include "model/bond.h"
#include "model/capacity.h"
#include "model/channels.h"
#include "model/decision.h"
#include "model/decision_children.h"
#include "model/events.h"
#include "model/firm.h"
#include "model/firm_channel.h"
#include "model/industry.h"
#include "model/interest.h"
#include "model/investment_decision.h"
#include "model/media_habit.h"
#include "model/ownership.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/product_segment.h"
#include "model/project.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "model/service.h"
#include "model/staff.h"
#include "model/world.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "system/notifier.h"

#define kSourcePath "source\\logic\\calclog"

namespace {

using period_rows::Decimal;
using period_rows::RemoveAll;
using period_rows::RemoveAndStep;
using period_rows::Row;

template <class Cursor>
void RemovePeriodRows(short period, const char* table) {
  Cursor cursor;
  cursor.Restrict(typename Cursor::KeyType(period));
  RemoveAll(cursor, table);
}

// Removes every row whose parent (found by `parentOf` on the parent table's object index) is
// of `period` or is gone.
template <class Cursor, class ParentCursor, class ParentOf>
void RemoveRowsByParent(short period, const char* table, ParentOf parentOf) {
  Cursor walk;
  walk.ToFirst();
  while (walk.Valid()) {
    const ParentCursor parent{typename ParentCursor::KeyType(parentOf(Row(walk)))};
    if (parent.Valid() && Row(parent).Period() != period) {
      walk++;
    } else {
      RemoveAndStep(walk, table);
    }
  }
}

template <class Cursor>
void RemoveChildrenOf(OID_Decision decision, const char* table) {
  Cursor cursor;
  cursor.Restrict(typename Cursor::KeyType(decision));
  RemoveAll(cursor, table);
}

// Segment points: a point of a segment whose points the scenario specifies survives the removal
// of its segment period (it joins the period again when the period is made again). A point whose
// segment period is gone already is judged by its own segment the same way.
void RemoveSegmentPoints(short period) {
  SegmentPointObjectCursor walk;
  walk.ToFirst();
  while (walk.Valid()) {
    const SegmentPoint& point = Row(walk);
    const SegmentPeriodObjectCursor segmentPeriod{SegmentPeriodObjectKey(point.SegmentPeriod_OID())};
    bool keep = false;
    if (segmentPeriod.Valid() && Row(segmentPeriod).Period() != period) {
      keep = true;
    } else {
      const OID_Segment segmentId = segmentPeriod.Valid() ? Row(segmentPeriod).Segment_OID() : point.Segment_OID();
      const SegmentObjectCursor segment{SegmentObjectKey(segmentId)};
      keep = segment.Valid() && Row(segment).PreSpecifiedSegPoints();
    }
    if (keep) {
      walk++;
    } else {
      RemoveAndStep(walk, "SegmentPoint");
    }
  }
}

void RemoveProjectAttributes(short period) {
  ProjectAttributeObjectCursor walk;
  walk.ToFirst();
  while (walk.Valid()) {
    if (Row(walk).ProjectPeriod() == period) {
      RemoveAndStep(walk, "ProjectAttribute");
    } else {
      walk++;
    }
  }
}

void RemoveProjectsMadeIn(short period) {
  ProjectPeriodCursor walk;
  walk.Restrict(ProjectPeriodKey(period));
  walk.ToFirst();
  while (walk.Valid()) {
    ProjectDecisionProjectCursor project;
    project.Restrict(ProjectDecisionProjectKey(Row(walk).ObjectId(), period));
    KS_REQUIRE(project.Items() == 1);
    project.ToFirst();
    project().Project_OID(OID_Project());
    project.Update();
    RemoveAndStep(walk, "Project");
  }
}

void RemoveProductsMadeIn(short period) {
  ProductPeriodCursor walk;
  walk.Restrict(ProductPeriodKey(period));
  walk.ToFirst();
  while (walk.Valid()) {
    ProductDecisionProductCursor product;
    product.Restrict(ProductDecisionProductKey(Row(walk).ObjectId(), period));
    KS_REQUIRE(product.Items() == 1);
    product.ToFirst();
    product().Product_OID(OID_Product());
    product.Update();
    RemoveAndStep(walk, "Product");
  }
}

void RemoveBondsMadeIn(short period) {
  BondPeriodFirmCursor walk;
  walk.Restrict(BondPeriodFirmKey(period));
  walk.ToFirst();
  while (walk.Valid()) {
    BondDecisionBondPeriodCursor bond;
    bond.Restrict(BondDecisionBondPeriodKey(Row(walk).ObjectId(), period));
    KS_REQUIRE(bond.Items() == 1);
    bond.ToFirst();
    bond().Bond_OID(OID_Bond());
    bond.Update();
    RemoveAndStep(walk, "Bond");
  }
}

void RemovePackagesMadeIn(short period) {
  PackagePeriodCursor walk;
  walk.Restrict(PackagePeriodKey(period));
  walk.ToFirst();
  while (walk.Valid()) {
    PackageDecisionPackageCursor package;
    package.Restrict(PackageDecisionPackageKey(Row(walk).ObjectId(), period));
    KS_REQUIRE(package.Items() == 1);
    package.ToFirst();
    package().Package_OID(OID_Package());
    package.Update();
    RemoveAndStep(walk, "Package");
  }
}

}  // namespace

void PeriodData::ResetTakeoverStates(short period) {
  OwnershipDecisionPeriodOwnedFirmCursor cursor;
  cursor.Restrict(OwnershipDecisionPeriodOwnedFirmKey(period));
  for (cursor.ToFirst(); cursor.Valid(); cursor++) {
    if (Row(cursor).TakeoverState() == 0) continue;
    cursor().TakeoverState(0);
    cursor.Update();
  }
}

void PeriodData::DeletePeriod() {
  DeleteDecisionData();
  DeleteNonDecisionData();
}

void PeriodData::ResetPeriodResults() {
  ResetTakeoverStates(newPeriod);
  DeleteNonDecisionData();
  CreateNonDecisionData();
}

void PeriodData::DeleteDecisionData() {
  DecisionPeriodFirmCursor decisions;
  decisions.Restrict(DecisionPeriodFirmKey(newPeriod));
  decisions.ToFirst();
  while (decisions.Valid()) {
    const OID_Decision decision = Row(decisions).ObjectId();
    const OID_Firm firm = Row(decisions).Firm_OID();
    RemoveChildrenOf<InvestmentDecisionDecisionCursor>(decision, "InvestmentDecision");
    RemoveChildrenOf<MarketResearchDecisionDecisionCursor>(decision, "MarketResearchDecision");
    RemoveChildrenOf<DecisionModifiersDecisionCursor>(decision, "DecisionModifiers");
    RemoveChildrenOf<DistributionDecisionDecisionCursor>(decision, "DistributionDecision");
    RemoveChildrenOf<ProjectDecisionDecisionCursor>(decision, "ProjectDecision");
    RemoveChildrenOf<OwnershipDecisionDecisionCursor>(decision, "OwnershipDecision");
    ProductDecisionDecisionCursor products;
    products.Restrict(ProductDecisionDecisionKey(decision));
    for (products.ToFirst(); products.Valid(); products++) {
      const OID_ProductDecision product = Row(products).ObjectId();
      MediaDecisionProductDecisionMediaCursor media;
      media.Restrict(MediaDecisionProductDecisionMediaKey(product));
      RemoveAll(media, "MediaDecision");
      ProdChannelDecisionProductDecisionChannelCursor channels;
      channels.Restrict(ProdChannelDecisionProductDecisionChannelKey(product));
      RemoveAll(channels, "ProdChannelDecision");
    }
    RemoveChildrenOf<ProductDecisionDecisionCursor>(decision, "ProductDecision");
    RemoveChildrenOf<BondDecisionDecisionCursor>(decision, "BondDecision");
    RemoveChildrenOf<PackageDecisionDecisionCursor>(decision, "PackageDecision");
    RemoveChildrenOf<ServiceDecisionDecisionCursor>(decision, "ServiceDecision");
    RemoveChildrenOf<StaffDecisionDecisionCursor>(decision, "StaffDecision");
    RemoveChildrenOf<CapacityDecisionDecisionCursor>(decision, "CapacityDecision");
    StrategyPeriodFirmCursor strategies;
    strategies.Restrict(StrategyPeriodFirmKey(firm, newPeriod));
    RemoveAll(strategies, "StrategyPeriod");
    RemoveAndStep(decisions, "Decision");
  }
}

void PeriodData::DeleteNonDecisionData() {
  notifier.Process("Deleting non-decision data for period " + Decimal(newPeriod));
  const short n = newPeriod;
  RemovePeriodRows<IndustryDecisionPeriodIndustryCursor>(n, "IndustryDecision");
  RemovePeriodRows<SegmentDecisionPeriodSegmentCursor>(n, "SegmentDecision");
  Doing("World Period");
  RemovePeriodRows<WorldPeriodPeriodCursor>(n, "WorldPeriod");
  Doing("Interest");
  RemovePeriodRows<InterestPeriodPeriodCursor>(n, "InterestPeriod");
  Doing("Shopping");
  RemoveRowsByParent<ShoppingObjectCursor, SegmentPeriodObjectCursor>(
      n, "Shopping", [](const Shopping& r) { return r.SegmentPeriod_OID(); });
  Doing("Segment Point");
  RemoveSegmentPoints(n);
  Doing("Segment Distribution");
  RemoveRowsByParent<SegmentDistributionObjectCursor, SegmentPeriodObjectCursor>(
      n, "SegmentDistribution", [](const SegmentDistribution& r) { return r.SegmentPeriod_OID(); });
  Doing("Segment Period");
  RemovePeriodRows<SegmentPeriodPeriodCursor>(n, "SegmentPeriod");
  Doing("Segment Project");
  RemovePeriodRows<SegmentProjectPeriodCursor>(n, "SegmentProject");
  Doing("Product Segment");
  RemovePeriodRows<ProductSegmentPeriodCursor>(n, "ProductSegment");
  Doing("Product Segment Capacity");
  RemoveRowsByParent<ProdSegmentCapacityObjectCursor, ProductSegmentObjectCursor>(
      n, "ProdSegmentCapacity", [](const ProdSegmentCapacity& r) { return r.ProductSegment_OID(); });
  Doing("Curves");
  RemovePeriodRows<SCurvePeriodIndustryTypeCursor>(n, "SCurve");
  Doing("Project Attribute");
  RemoveProjectAttributes(n);
  Doing("Project");
  RemoveProjectsMadeIn(n);
  Doing("Product Attribute");
  RemoveRowsByParent<ProductAttributeObjectCursor, ProductPeriodObjectCursor>(
      n, "ProductAttribute", [](const ProductAttribute& r) { return r.ProductPeriod_OID(); });
  Doing("Product Media");
  RemoveRowsByParent<ProductMediaObjectCursor, ProductPeriodObjectCursor>(
      n, "ProductMedia", [](const ProductMedia& r) { return r.ProductPeriod_OID(); });
  Doing("Product Channels");
  RemoveRowsByParent<ProductChannelObjectCursor, ProductPeriodObjectCursor>(
      n, "ProductChannel", [](const ProductChannel& r) { return r.ProductPeriod_OID(); });
  Doing("Product Period");
  RemovePeriodRows<ProductPeriodPeriodCursor>(n, "ProductPeriod");
  Doing("Product");
  RemoveProductsMadeIn(n);
  Doing("Bond Period");
  RemovePeriodRows<BondPeriodPeriodFirmCursor>(n, "BondPeriod");
  Doing("Bond");
  RemoveBondsMadeIn(n);
  Doing("Industry Period");
  RemovePeriodRows<IndustryPeriodPeriodCursor>(n, "IndustryPeriod");
  Doing("Firm/Channel");
  RemovePeriodRows<FirmChannelPeriodCursor>(n, "FirmChannel");
  Doing("Channel Period");
  RemovePeriodRows<ChannelPeriodPeriodCursor>(n, "ChannelPeriod");
  Doing("Attribute Period");
  RemovePeriodRows<AttributePeriodPeriodCursor>(n, "AttributePeriod");
  Doing("Firm Period");
  RemovePeriodRows<FirmPeriodPeriodCursor>(n, "FirmPeriod");
  Doing("Media habit");
  RemovePeriodRows<MediaHabitPeriodSegmentMediaCursor>(n, "MediaHabit");
  Doing("Firm Segment Channel Period");
  RemovePeriodRows<FirmSegmentChannelPeriodFirmSegmentCursor>(n, "FirmSegmentChannel");
  Doing("Firm Ownership Period");
  RemovePeriodRows<FirmOwnershipPeriodPeriodOwnerFirmCursor>(n, "FirmOwnershipPeriod");
  Doing("Staff Period");
  RemovePeriodRows<StaffPeriodPeriodCursor>(n, "StaffPeriod");
  Doing("Firm Staff Period");
  RemovePeriodRows<FirmStaffPeriodCursor>(n, "FirmStaff");
  Doing("Firm Capacity Period");
  RemovePeriodRows<FirmCapacityPeriodCursor>(n, "FirmCapacity");
  Doing("Capacity Period");
  RemovePeriodRows<CapacityPeriodPeriodCursor>(n, "CapacityPeriod");
  Doing("Firm Service Period");
  RemovePeriodRows<FirmServicePeriodCursor>(n, "FirmService");
  Doing("Segment Service Period");
  RemoveRowsByParent<SegmentServiceObjectCursor, SegmentPeriodObjectCursor>(
      n, "SegmentService", [](const SegmentService& r) { return r.SegmentPeriod_OID(); });
  Doing("Package");
  RemovePackagesMadeIn(n);
}

void PeriodData::RollBack(short count) {
  notifier.NumberOfOperations(static_cast<unsigned int>(count) * 60u);
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid() && world.Items() == 1);
  const short offline = Row(world).OfflineDecisionPeriod();
  short cur = newPeriod;
  const short firstDecisionPeriod = Row(world).FirstDecisionPeriod() > 0
                                        ? Row(world).FirstDecisionPeriod()
                                        : static_cast<short>(Row(world).StartPeriod() + 2);
  if (cur - count < firstDecisionPeriod) {
    DebugString("_CalculateLogic::Rollback: Can't rollback past " + Decimal(firstDecisionPeriod) + " period.",
                kSourcePath, __LINE__);
    ThrowXmsg("Can't rollback past " + Decimal(firstDecisionPeriod) + " period.");
  }
  for (short i = 0; i < count; ++i) {
    if (offline == 0 || (offline > 0 && offline < cur)) {
      DeletePeriod();
    } else {
      DebugString("PeriodData::RollBack: (Offline) Skipped Full Delete as Period " + Decimal(cur) +
                      " <= OfflineDecisionPeriod " + Decimal(offline),
                  kSourcePath, __LINE__);
    }
    cur = static_cast<short>(cur - 1);
    SetPeriod(cur);
  }
  if (offline == 0 || (offline > 0 && offline <= cur)) {
    ResetPeriodResults();
  } else {
    DebugString("PeriodData::RollBack: (Offline) Skipped Takeover / Non Decision Data recalc as Period " +
                    Decimal(cur) + " < OfflineDecisionPeriod " + Decimal(offline),
                kSourcePath, __LINE__);
  }
  SetWorldNextPeriod(cur);
  try {
    LoadWorldLookupData();
  } catch (...) {
  }
  notifier.Process("Rollback Finished");
  DebugString("periodData.RollBack finish", kSourcePath, __LINE__);
}
