// The period bookkeeping of `PeriodData` and the creation of a period's non-decision rows.
//
// A "copy" is a record built from the old row (every field, blobs included) with the named
// fields changed, inserted as a new row; the database gives it a fresh ObjectId. A "new row" is
// a cleared record with only the named fields set. The 24 steps run in a fixed order because
// later steps look up the rows of earlier ones (shopping habits need the new segment and channel
// periods, segment points the new attribute periods, product segments the new product periods).
#include "logic/period_data.h"

#include <string>
#include <utility>

#include "logic/period_rows.h"
#include "logic/period_services.h"
#include "model/bond.h"
#include "model/capacity.h"
#include "model/channels.h"
#include "model/decision_children.h"
#include "model/firm.h"
#include "model/firm_channel.h"
#include "model/industry.h"
#include "model/interest.h"
#include "model/media_habit.h"
#include "model/ownership.h"
#include "model/product.h"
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

namespace period_rows {

void Refused(const char* what, const char* table) {
  ThrowXmsg(LString("The database refused to ") + what + " a " + table + " record");
}

LString Decimal(long long number) { return LString(std::to_string(number).c_str()); }

}  // namespace period_rows

namespace {

using period_rows::Insert;
using period_rows::Row;

// A fatal check whose text is given (for checks shared by several tables).
void RequireNamed(bool holds, const char* text, int line) {
  ::CheckCondition(!holds, kSourcePath, line, text, ::kPreCondition, true);
}

// Copies every row of `oldPeriod` on the cursor's Period index into `newPeriod`. `check` is the
// text of the row's period check (null: none); `adjust` changes the copy and answers whether
// it is carried at all.
template <class Cursor, class Adjust>
void CopyPeriodRows(short oldPeriod, short newPeriod, const char* check, const char* table, Adjust adjust) {
  Cursor walk;
  walk.Restrict(typename Cursor::KeyType(oldPeriod));
  Cursor inserter;
  for (walk.ToFirst(); walk.Valid(); walk++) {
    const auto& row = Row(walk);
    if (check != nullptr) RequireNamed(row.Period() == oldPeriod, check, __LINE__);
    typename Cursor::EntityType copy(row);
    copy.Period(newPeriod);
    if (adjust(copy)) Insert(inserter, copy, table);
  }
}

template <class Cursor>
void CopyPeriodRows(short oldPeriod, short newPeriod, const char* check, const char* table) {
  CopyPeriodRows<Cursor>(oldPeriod, newPeriod, check, table, [](auto&) { return true; });
}

void CreateIndustryPeriods(short oldPeriod, short newPeriod) {
  IndustryPeriodPeriodCursor walk;
  walk.Restrict(IndustryPeriodPeriodKey(oldPeriod));
  const IndustryPeriodPeriodCursor& inds = walk;
  IndustryPeriodObjectCursor inserter;
  for (walk.ToFirst(); walk.Valid(); walk++) {
    const WorldPeriodObjectCursor oldWorldPeriod{WorldPeriodObjectKey(inds->WorldPeriod_OID())};
    WorldPeriodWorldCursor cursor;
    cursor.Restrict(WorldPeriodWorldKey(Row(oldWorldPeriod).World_OID(), newPeriod));
    KS_REQUIRE(cursor.Items() == 1);
    KS_REQUIRE(inds->Period() == oldPeriod);
    IndustryPeriod copy(*inds);
    copy.Period(newPeriod);
    copy.WorldPeriod_OID(Row(cursor).ObjectId());
    Insert(inserter, copy, "IndustryPeriod");
  }
}

void CreateProductPeriods(short oldPeriod, short newPeriod) {
  ProductPeriodPeriodCursor walk;
  walk.Restrict(ProductPeriodPeriodKey(oldPeriod));
  const ProductPeriodPeriodCursor& prods = walk;
  for (walk.ToFirst(); walk.Valid(); walk++) {
    if (prods->IsDeleted()) continue;
    KS_REQUIRE(prods->Period() == oldPeriod);
    const OID_ProductPeriod oldId = prods->ObjectId();
    ProductPeriod copy(*prods);
    copy.Period(newPeriod);
    copy.ClearState();
    ProductPeriodObjectCursor inserted;
    Insert(inserted, copy, "ProductPeriod");
    const OID_ProductPeriod newId = Row(inserted).ObjectId();

    ProductAttributeProductAttributeCursor attributes;
    attributes.Restrict(ProductAttributeProductAttributeKey(oldId));
    ProductAttributeObjectCursor attributeInserter;
    for (attributes.ToFirst(); attributes.Valid(); attributes++) {
      ProductAttribute attribute(Row(attributes));
      attribute.ProductPeriod_OID(newId);
      Insert(attributeInserter, attribute, "ProductAttribute");
    }

    ProductMediaProductCursor media;
    media.Restrict(ProductMediaProductKey(oldId));
    ProductMediaObjectCursor mediaInserter;
    for (media.ToFirst(); media.Valid(); media++) {
      ProductMedia medium(Row(media));
      medium.ProductPeriod_OID(newId);
      medium.Period(newPeriod);
      Insert(mediaInserter, medium, "ProductMedia");
    }

    ProductChannelProductPeriodChannelCursor channels;
    channels.Restrict(ProductChannelProductPeriodChannelKey(oldId));
    ProductChannelObjectCursor channelInserter;
    for (channels.ToFirst(); channels.Valid(); channels++) {
      ProductChannel channel(Row(channels));
      channel.ProductPeriod_OID(newId);
      channel.Period(newPeriod);
      // The period's own results start again; the decided terms are carried.
      channel.WholesalePrice(0);
      channel.RetailerMarginPc(0);
      channel.EstChannelSupport(0);
      channel.EstNumberOfOrders(0);
      channel.Coverage(0);
      channel.UnitSales(0);
      Insert(channelInserter, channel, "ProductChannel");
    }
  }
}

void CreateBondPeriods(short oldPeriod, short newPeriod) {
  BondPeriodPeriodFirmCursor walk;
  walk.Restrict(BondPeriodPeriodFirmKey(oldPeriod));
  const BondPeriodPeriodFirmCursor& bonds = walk;
  BondPeriodObjectCursor inserter;
  for (walk.ToFirst(); walk.Valid(); walk++) {
    if (bonds->IsRetired()) continue;  // redeemed: not carried
    KS_REQUIRE(bonds->Period() == oldPeriod);
    BondPeriod fresh;
    fresh.Firm_OID(bonds->Firm_OID());
    fresh.Bond_OID(bonds->Bond_OID());
    fresh.Period(newPeriod);
    Insert(inserter, fresh, "BondPeriod");
  }
}

void CreateSegmentPeriods(short oldPeriod, short newPeriod) {
  SegmentPeriodPeriodCursor walk;
  walk.Restrict(SegmentPeriodPeriodKey(oldPeriod));
  const SegmentPeriodPeriodCursor& segments = walk;
  for (walk.ToFirst(); walk.Valid(); walk++) {
    KS_REQUIRE(segments->Period() == oldPeriod);
    const OID_SegmentPeriod oldId = segments->ObjectId();
    SegmentPeriod copy(*segments);
    copy.Period(newPeriod);
    SegmentPeriodObjectCursor inserted;
    Insert(inserted, copy, "SegmentPeriod");
    const OID_SegmentPeriod newSegPerOID = Row(inserted).ObjectId();

    SegmentServiceSegmentCursor services;
    services.Restrict(SegmentServiceSegmentKey(oldId));
    SegmentServiceObjectCursor serviceInserter;
    for (services.ToFirst(); services.Valid(); services++) {
      RequireNamed(Compare(Row(services).SegmentPeriod_OID(), newSegPerOID) != 0,
                   "!Compare(cursor->SegmentPeriod_OID(), newSegPerOID) == 0", __LINE__);
      SegmentService service(Row(services));
      service.SegmentPeriod_OID(newSegPerOID);
      Insert(serviceInserter, service, "SegmentService");
    }

    SegmentProjectSegPeriodCursor projects;
    projects.Restrict(SegmentProjectSegPeriodKey(oldId));
    SegmentProjectObjectCursor projectInserter;
    for (projects.ToFirst(); projects.Valid(); projects++) {
      SegmentProject project(Row(projects));
      project.SegmentPeriod_OID(newSegPerOID);
      project.Period(newPeriod);
      Insert(projectInserter, project, "SegmentProject");
    }
  }
}

void CreateShoppingHabits(short oldPeriod, short newPeriod) {
  SegmentPeriodPeriodCursor segments;
  segments.Restrict(SegmentPeriodPeriodKey(oldPeriod));
  ChannelPeriodPeriodCursor channels;
  channels.Restrict(ChannelPeriodPeriodKey(oldPeriod));
  ShoppingObjectCursor inserter;
  for (segments.ToFirst(); segments.Valid(); segments++) {
    const SegmentPeriod& s = Row(segments);
    const OID_SegmentPeriod oldSegment = s.ObjectId();
    SegmentPeriodPeriodCursor new_segper;
    new_segper.Restrict(SegmentPeriodPeriodKey(newPeriod, s.Segment_OID()));
    KS_REQUIRE(new_segper.Valid());
    const OID_SegmentPeriod newSegment = Row(new_segper).ObjectId();
    for (channels.ToFirst(); channels.Valid(); channels++) {
      const ChannelPeriod& c = Row(channels);
      ChannelPeriodPeriodCursor new_chper;
      new_chper.Restrict(ChannelPeriodPeriodKey(newPeriod, c.Channel_OID()));
      KS_REQUIRE(new_chper.Valid());
      ShoppingSegmentChannelCursor cursor;
      cursor.Restrict(ShoppingSegmentChannelKey(oldSegment, c.ObjectId()));
      KS_REQUIRE(cursor.Valid());
      Shopping copy(Row(cursor));
      copy.SegmentPeriod_OID(newSegment);
      copy.ChannelPeriod_OID(Row(new_chper).ObjectId());
      Insert(inserter, copy, "Shopping");
    }
  }
}

void CreateSegmentDistributions(short newPeriod) {
  SegmentPeriodPeriodCursor segments;
  segments.Restrict(SegmentPeriodPeriodKey(newPeriod));
  FirmPeriodPeriodCursor firms;
  firms.Restrict(FirmPeriodPeriodKey(newPeriod));
  SegmentDistributionObjectCursor inserter;
  for (segments.ToFirst(); segments.Valid(); segments++) {
    for (firms.ToFirst(); firms.Valid(); firms++) {
      SegmentDistribution fresh;
      fresh.SegmentPeriod_OID(Row(segments).ObjectId());
      fresh.FirmPeriod_OID(Row(firms).ObjectId());
      Insert(inserter, fresh, "SegmentDistribution");
    }
  }
}

void CreateSegmentPoints(short oldPeriod, short newPeriod) {
  // Pass 1: points that lack their segment get it, and its period, from their segment period.
  SegmentPointSegmentAttributeCursor points;
  for (points.ToFirst(); points.Valid(); points++) {
    if (::Valid(Row(points).Segment_OID())) continue;
    const SegmentPeriodObjectCursor segmentPeriod{SegmentPeriodObjectKey(Row(points).SegmentPeriod_OID())};
    KS_REQUIRE(segmentPeriod.Valid());
    points().Segment_OID(Row(segmentPeriod).Segment_OID());
    points().Period(Row(segmentPeriod).Period());
    points.Update();
  }

  // Pass 2: each (segment, attribute) of the new period gets its point.
  SegmentPeriodPeriodCursor segments;
  segments.Restrict(SegmentPeriodPeriodKey(newPeriod));
  AttributePeriodPeriodCursor attributes;
  attributes.Restrict(AttributePeriodPeriodKey(newPeriod));
  SegmentPointObjectCursor inserter;
  for (segments.ToFirst(); segments.Valid(); segments++) {
    const SegmentPeriod& s = Row(segments);
    const OID_SegmentPeriod segmentPeriodId = s.ObjectId();
    const OID_Segment segmentId = s.Segment_OID();
    for (attributes.ToFirst(); attributes.Valid(); attributes++) {
      const OID_Attribute attribute = Row(attributes).Attrib_OID();
      SegmentPointSegAttrPerCursor existing;
      existing.Restrict(SegmentPointSegAttrPerKey(segmentId, attribute, newPeriod));
      const DWORD count = existing.Items();
      if (count == 0) {
        SegmentPointSegAttrPerCursor prevsegpoint;
        prevsegpoint.Restrict(SegmentPointSegAttrPerKey(segmentId, attribute, oldPeriod));
        KS_REQUIRE(prevsegpoint.Valid());
        SegmentPoint copy(Row(prevsegpoint));
        copy.SegmentPeriod_OID(segmentPeriodId);
        copy.Period(newPeriod);
        Insert(inserter, copy, "SegmentPoint");
      } else if (count == 1) {
        // Specified in advance by the scenario: it keeps its values and joins the new period.
        const SegmentObjectCursor segment{SegmentObjectKey(segmentId)};
        KS_REQUIRE(segment->PreSpecifiedSegPoints());
        existing.ToFirst();
        existing().SegmentPeriod_OID(segmentPeriodId);
        existing.Update();
      } else {
        ThrowXmsg("More than one new segpoint record exists for this (segment,attr,period) combination");
      }
    }
  }
}

void CreateCurves(short oldPeriod, short newPeriod) {
  SCurveObjectCursor walk;
  SCurveObjectCursor inserter;
  for (walk.ToFirst(); walk.Valid(); walk++) {
    if (Row(walk).Period() != oldPeriod) continue;
    SCurve copy(Row(walk));
    copy.Period(newPeriod);
    Insert(inserter, copy, "SCurve");
  }
}

void CreateProductSegments(short oldPeriod, short newPeriod) {
  ProductPeriodPeriodCursor products;
  products.Restrict(ProductPeriodPeriodKey(newPeriod));
  SegmentPeriodPeriodCursor segments;
  segments.Restrict(SegmentPeriodPeriodKey(newPeriod));
  ProductSegmentObjectCursor inserter;
  for (products.ToFirst(); products.Valid(); products++) {
    if (Row(products).IsDeleted()) continue;
    const ProductObjectCursor product = Row(products).Product();
    for (segments.ToFirst(); segments.Valid(); segments++) {
      const SegmentObjectCursor segment = Row(segments).Segment();
      ProductSegmentProductSegmentPeriodCursor old;
      old.Restrict(ProductSegmentProductSegmentPeriodKey(oldPeriod, Row(product).ObjectId(), Row(segment).ObjectId()));
      if (!old.Valid()) {
        ThrowXmsg("Can't find product segment for product " + Row(product).ProdName() + " segment " +
                  Row(segment).SegmentName() + " period " + period_rows::Decimal(oldPeriod));
      }
      const OID_ProductSegment oldId = Row(old).ObjectId();
      ProductSegment copy(Row(old));
      copy.SetProduct(product);
      copy.SetSegment(segment);
      copy.Period(newPeriod);
      copy.Demand(0);
      copy.SegmentUnitShare(0);
      copy.UnitSales(0);
      Insert(inserter, copy, "ProductSegment");
      const OID_ProductSegment newProdSegOID = Row(inserter).ObjectId();

      ProdSegmentCapacityProductSegmentCursor capacities;
      capacities.Restrict(ProdSegmentCapacityProductSegmentKey(oldId));
      ProdSegmentCapacityObjectCursor capacityInserter;
      for (capacities.ToFirst(); capacities.Valid(); capacities++) {
        RequireNamed(Compare(Row(capacities).ProductSegment_OID(), newProdSegOID) != 0,
                     "!Compare(cursor->ProductSegment_OID(), newProdSegOID) == 0", __LINE__);
        ProdSegmentCapacity capacity(Row(capacities));
        capacity.ProductSegment_OID(newProdSegOID);
        Insert(capacityInserter, capacity, "ProdSegmentCapacity");
      }
    }
  }
}

void CreateFirmSegmentChannels(short newPeriod) {
  FirmObjectCursor firms;
  SegmentObjectCursor segments;
  ChannelObjectCursor channels;
  FirmSegmentChannelObjectCursor inserter;
  for (firms.ToFirst(); firms.Valid(); firms++) {
    for (segments.ToFirst(); segments.Valid(); segments++) {
      for (channels.ToFirst(); channels.Valid(); channels++) {
        FirmSegmentChannel fresh;
        fresh.Period(newPeriod);
        fresh.Firm_OID(Row(firms).ObjectId());
        fresh.Segment_OID(Row(segments).ObjectId());
        fresh.Channel_OID(Row(channels).ObjectId());
        fresh.SalesProportion(0);
        Insert(inserter, fresh, "FirmSegmentChannel");
      }
    }
  }
}

}  // namespace

PeriodData::PeriodData(baseNotifier& n) : notifier(n) { SetPeriod(WorldNextPeriod()); }

PeriodData::~PeriodData() = default;

void PeriodData::SetPeriod(short period) {
  newPeriod = period;
  oldPeriod = static_cast<short>(period - 1);
}

void PeriodData::Doing(const LString& text) { notifier.Doing(text); }

short PeriodData::WorldNextPeriod() {
  WorldObjectCursor cursor;
  KS_REQUIRE(cursor.Items() == 1);
  cursor.ToFirst();
  return Row(cursor).NextPeriod();
}

void PeriodData::SetWorldNextPeriod(short period) {
  WorldObjectCursor world;
  KS_REQUIRE(world.Items() == 1);
  world.ToFirst();
  KS_REQUIRE(world->NextPeriod() > 0);
  world().NextPeriod(period);
  world.Update();
}

void PeriodData::CreateNewPeriodData() {
  CreateNonDecisionData();
  CreateDecisionData();
  try {
    LoadWorldLookupData();
  } catch (...) {
    DebugString(
        "PeriodData::CreateNewPeriodData - unknown exception tossed while trying a dummy load of GetMacroWorldData",
        kSourcePath, __LINE__);
  }
}

void PeriodData::CreateNonDecisionData() {
  notifier.Process("Creating non-decision data for period " + period_rows::Decimal(newPeriod));
  const short o = oldPeriod;
  const short n = newPeriod;
  auto carried = [](auto&) { return true; };

  Doing("World Periods");
  CopyPeriodRows<WorldPeriodPeriodCursor>(o, n, "worlds->Period() == oldPeriod", "WorldPeriod");
  Doing("Industry Periods");
  CreateIndustryPeriods(o, n);
  Doing("Interest Periods");
  CopyPeriodRows<InterestPeriodPeriodCursor>(o, n, "interests->Period() == oldPeriod", "InterestPeriod");
  Doing("Product Periods");
  CreateProductPeriods(o, n);
  Doing("Bond Periods");
  CreateBondPeriods(o, n);
  Doing("Firm Periods");
  CopyPeriodRows<FirmPeriodPeriodCursor>(o, n, "firms->Period() == oldPeriod", "FirmPeriod");
  Doing("Segment Periods");
  CreateSegmentPeriods(o, n);
  Doing("Channel Periods");
  CopyPeriodRows<ChannelPeriodPeriodCursor>(o, n, "channels->Period() == oldPeriod", "ChannelPeriod");
  Doing("Shopping Habits");
  CreateShoppingHabits(o, n);
  Doing("Attribute Periods");
  CopyPeriodRows<AttributePeriodPeriodCursor>(o, n, "attribs->Period() == oldPeriod", "AttributePeriod");
  Doing("Segment Distributions");
  CreateSegmentDistributions(n);
  Doing("Segment Points");
  CreateSegmentPoints(o, n);
  Doing("Firm Channels");
  CopyPeriodRows<FirmChannelPeriodCursor>(o, n, nullptr, "FirmChannel");
  Doing("Curves");
  CreateCurves(o, n);
  Doing("Product Segments");
  CreateProductSegments(o, n);
  Doing("Industry Decisions");
  CopyPeriodRows<IndustryDecisionPeriodIndustryCursor>(o, n, nullptr, "IndustryDecision", [](IndustryDecision& r) {
    r.RMQualShockFactor(1.0);
    r.RMStockShockFactor(1.0);
    return true;
  });
  Doing("Segment Decisions");
  CopyPeriodRows<SegmentDecisionPeriodSegmentCursor>(o, n, nullptr, "SegmentDecision", [](SegmentDecision& r) {
    r.SizeShockFactor(1.0);
    return true;
  });
  Doing("Media Habit");
  CopyPeriodRows<MediaHabitPeriodSegmentMediaCursor>(o, n, nullptr, "MediaHabit", carried);
  Doing("Firm Segment Channel Period");
  CreateFirmSegmentChannels(n);
  Doing("Firm Ownership Period");
  CopyPeriodRows<FirmOwnershipPeriodPeriodOwnerFirmCursor>(o, n, nullptr, "FirmOwnershipPeriod",
                                                           [](FirmOwnershipPeriod& r) {
                                                             if (r.Sold()) return false;
                                                             r.TakeoverPremium(0);
                                                             return true;
                                                           });
  Doing("Firm Staff Period");
  CopyPeriodRows<FirmStaffPeriodCursor>(o, n, "firmstaffs->Period() == oldPeriod", "FirmStaff");
  Doing("Staff Period");
  CopyPeriodRows<StaffPeriodPeriodCursor>(o, n, "staffs->Period() == oldPeriod", "StaffPeriod");
  Doing("Firm Capacity Period");
  CopyPeriodRows<FirmCapacityPeriodCursor>(o, n, "firmcapacities->Period() == oldPeriod", "FirmCapacity");
  Doing("Capacity Period");
  CopyPeriodRows<CapacityPeriodPeriodCursor>(o, n, "capperiods->Period() == oldPeriod", "CapacityPeriod");
}
