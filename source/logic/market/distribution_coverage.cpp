#include "logic/market/distribution_coverage.h"

#include <utility>
#include <vector>

#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "logic/market/market_lists.h"
#include "model/channels.h"
#include "model/decision.h"
#include "model/firm.h"
#include "model/firm_channel.h"
#include "model/industry.h"
#include "model/model_zero.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/product_segment.h"
#include "model/scurve.h"
#include "model/segment.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\mdistrib"

namespace {

template <class C>
ComponentBase* CreateCoverageComponent(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 0);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_distrCovgFirmMarginCalcs("DistrCovgFirmMarginCalcs",
                                         &CreateCoverageComponent<DistrCovgFirmMarginCalcs>);
RegisterLogic g_distrCovgProdMarginCalcs("DistrCovgProdMarginCalcs",
                                         &CreateCoverageComponent<DistrCovgProdMarginCalcs>);
RegisterLogic g_distrCovgNumStoresCalcs("DistrCovgNumStoresCalcs", &CreateCoverageComponent<DistrCovgNumStoresCalcs>);

constexpr const char* kCoverageName = "DistributionCoverage";

std::vector<OID_Channel> CoverageChannels(LogicDoc& doc) {
  std::vector<OID_Channel> channels;
  for (auto cursor = doc.ChannelPeriodsCursor(); cursor.Valid(); cursor++)
    channels.push_back(std::as_const(cursor)->Channel_OID());
  return channels;
}

std::vector<OID_Channel> FirmChannelList(LogicDoc& doc, const OID_Firm& firm) {
  std::vector<OID_Channel> channels;
  for (auto cursor = doc.FirmChannelsCursor(firm); cursor.Valid(); cursor++)
    channels.push_back(std::as_const(cursor)->Channel_OID());
  return channels;
}

double DistributionModOf(LogicDoc& doc, const OID_Firm& firm) {
  auto modifiers = doc.DecisionModifiersCursor(firm);
  modifiers.ToFirst();
  if (!modifiers.Valid()) ThrowXmsg("DistributionCoverage: the firm's decision of the period has no modifiers");
  return std::as_const(modifiers)->DistributionMod();
}

ChannelPeriod ChannelPeriodOf(LogicDoc& doc, const OID_Channel& channel) {
  auto cursor = doc.ChannelPeriodCursor(channel);
  cursor.ToFirst();
  return *std::as_const(cursor);
}

// The checks of a channel before its support is shared: stores and a normal support per store.
void RequireChannelStores(const ChannelPeriod& cp) {
  if (IsFloatZero(static_cast<double>(cp.NumDistributors())))
    ThrowXmsg(LString(kCoverageName) + ": channel " + OID2Str(cp.Channel_OID()) +
              " has no stores (!IsFloatZero(numberOfStores))");
  if (IsFloatZero(cp.NormalSupportPerStore()))
    ThrowXmsg(LString(kCoverageName) + ": channel " + OID2Str(cp.Channel_OID()) +
              " has no normal support per store (!IsFloatZero(channelPer->NormalSupportPerStore()))");
}

// Reach of each firm in each segment, the distribution index of its products there and the split
// of its segment sales over the channels.
void ReachAndSalesSplit(LogicDoc& doc, ShoppingTable& shop, const std::vector<OID_Segment>& segments,
                        const std::vector<OID_Channel>& channels) {
  for (auto firms = doc.FirmPeriodsCursor(); firms.Valid(); firms++) {
    const OID_Firm f = std::as_const(firms)->Firm_OID();
    for (const OID_Segment& s : segments) {
      double reach = 0;
      for (auto fc = doc.FirmChannelsCursor(f); fc.Valid(); fc++)
        reach += std::as_const(fc)->EffectiveCoverage() * shop(s, std::as_const(fc)->Channel_OID());
      reach = FiniteField(reach, kCoverageName, "PcfSegFirmDistReached");
      auto distribution = doc.SegmentDistributionCursor(f, s);
      distribution.ToFirst();
      distribution().PcfSegFirmDistReached(reach);
      distribution.Update();
      for (auto products = doc.FirmProductsCursor(f); products.Valid(); products++) {
        auto ps = doc.ProductSegmentCursor(std::as_const(products)->Product_OID(), s);
        ps.ToFirst();
        ps().DistributionIndex(reach);
        ps.Update();
      }
      for (const OID_Channel& c : channels) {
        auto fc = doc.FirmChannelCursor(f, c);
        fc.ToFirst();
        const double proportion =
            IsFloatZero(reach) ? 0.0 : std::as_const(fc)->EffectiveCoverage() * shop(s, c) / reach;
        auto fsc = doc.FirmSegmentChannelCursor(f, s, c);
        fsc.ToFirst();
        fsc().SalesProportion(proportion);
        fsc.Update();
      }
    }
  }
}

}  // namespace

double StockedSupportersOf(double total, double max, double shelfResponse) {
  if (IsFloatZero(max)) return 0;
  const double supporters = total / max;
  return supporters < shelfResponse ? supporters : shelfResponse;
}

double DiscountedWholesalePrice(double price, double retailerMargin, double discount) {
  return (1.0 - retailerMargin) * (price * (1.0 - discount));
}

double ChannelSupportFraction(double retailerMargin, double discount) {
  return 1.0 - (1.0 - retailerMargin) * (1.0 - discount);
}

DistributionCoverage::DistributionCoverage(LogicDoc* doc, const LString& className, const StringList& paramTypes,
                                           const OIDList& oids)
    : ComponentBase(doc, className, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

DistrCovgFirmMarginCalcs::DistrCovgFirmMarginCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DistributionCoverage(doc, "DistrCovgFirmMarginCalcs", paramTypes, oids) {}

bool DistrCovgFirmMarginCalcs::Recalc() {
  ShoppingTable shop(*doc);
  const std::vector<OID_Segment> segments = SegmentsOfPeriod(*doc);
  const std::vector<OID_Channel> channels = CoverageChannels(*doc);
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurves curves(doc->Period(), OID_Industry(industry));
  const SCurve distn = curves.DistnCurve(), distnFS = curves.DistnFSCurve();

  // A. The support each firm offers each channel, from last period's retail value of its sales
  // (the expected sales of a new product) shared over its channels by the segments' shopping.
  FirmChannelPeriodCursor all;
  all.Restrict(FirmChannelPeriodKey(doc->Period()));
  std::vector<std::pair<OID_FirmChannel, std::pair<double, double>>> offers;
  for (; all.Valid(); all++) {
    const FirmChannel& fc = *std::as_const(all);
    const OID_Firm f = fc.Firm_OID();
    const std::vector<OID_Channel> firmChannels = FirmChannelList(*doc, f);
    double support = 0, retail = 0;
    for (const OID_Segment& s : segments) {
      double total = 0;
      for (const OID_Channel& c : firmChannels) total += shop(s, c);
      const double share = total > 0.0 ? shop(s, fc.Channel_OID()) / total : 0;
      for (auto products = doc->FirmProductsCursor(f); products.Valid(); products++) {
        const ProductPeriod& pp = *std::as_const(products);
        if (pp.IsDeleted()) continue;
        double price = 0, units = 0;
        if (!pp.IsNew()) {
          auto previous = previousDoc.ProductPeriodCursor(pp.Product_OID());
          previous.ToFirst();
          price = std::as_const(previous)->RecRetailPrice();
          auto previousSegment = previousDoc.ProductSegmentCursor(pp.Product_OID(), s);
          previousSegment.ToFirst();
          units = std::as_const(previousSegment)->UnitSales();
        } else {
          price = pp.Price();
          double k = 0.0;
          const ProductDecisionProductCursor decision = pp.ProductDecision();
          if (decision.Items() != 1) ThrowXmsg("DistrCovgFirmMarginCalcs: the new product has no decision record");
          if (decision->Production() > 10.0) {
            auto previousSegPeriod = previousDoc.SegmentPeriodCursor(s);
            previousSegPeriod.ToFirst();
            k = std::as_const(previousSegPeriod)->EstNewProductUnitSales();
          }
          auto ps = doc->ProductSegmentCursor(pp.Product_OID(), s);
          ps.ToFirst();
          units = std::as_const(ps)->SegmentWeight() * k;
        }
        support = support + units * share * (fc.RetailerMarginPc() * price);
        retail = retail + units * share * price;
      }
    }
    offers.emplace_back(fc.ObjectId(),
                        std::make_pair(fc.ExtraChannelSupport() + support,
                                       ChannelPeriodOf(*doc, fc.Channel_OID()).OrdersPerSalesDollar() * retail));
  }
  for (const auto& [id, values] : offers) {
    FirmChannelObjectCursor fc{FirmChannelObjectKey(id)};
    fc().EstChannelSupport(FiniteField(values.first, kCoverageName, "EstChannelSupport"));
    fc().EstNumberOfOrders(FiniteField(values.second, kCoverageName, "EstNumberOfOrders"));
    fc.Update();
  }

  // B. Shelf space of each channel.
  for (auto cps = doc->ChannelPeriodsCursor(); cps.Valid(); cps++) {
    const ChannelPeriod cp = *std::as_const(cps);
    double max = 0, total = 0;
    FirmChannelChannelCursor fcs;
    fcs.Restrict(FirmChannelChannelKey(cp.Channel_OID(), doc->Period()));
    for (; fcs.Valid(); fcs++) {
      const double support = std::as_const(fcs)->EstChannelSupport();
      if (support > max) max = support;
      total = total + support;
    }
    RequireChannelStores(cp);
    const double perStore = total / static_cast<double>(cp.NumDistributors());
    const double ratio = perStore / cp.NormalSupportPerStore();
    const double n = StockedSupportersOf(total, max, distnFS.Value(ratio));
    cps().TotalChannelSupport(total);
    cps().SupportPerStoreRatio(ratio);
    cps().NumFirmsStocked(FiniteField(n, kCoverageName, "NumFirmsStocked"));
    cps.Update();
  }

  // C. Stores and coverage of each firm in each channel.
  all.Restrict(FirmChannelPeriodKey(doc->Period()));
  std::vector<OID_FirmChannel> firmChannelIds;
  for (; all.Valid(); all++) firmChannelIds.push_back(std::as_const(all)->ObjectId());
  for (const OID_FirmChannel& id : firmChannelIds) {
    FirmChannelObjectCursor fc{FirmChannelObjectKey(id)};
    const OID_Firm f = std::as_const(fc)->Firm_OID();
    const OID_Channel c = std::as_const(fc)->Channel_OID();
    const ChannelPeriod cp = ChannelPeriodOf(*doc, c);
    const double stores =
        IsFloatZero(cp.TotalChannelSupport())
            ? 0.0
            : cp.NumDistributors() * (cp.NumFirmsStocked() * (std::as_const(fc)->EstChannelSupport() / cp.TotalChannelSupport()));
    const double coverage = FiniteField(distn.Value(DistributionModOf(*doc, f) * (stores / cp.NumDistributors())),
                                        kCoverageName, "EffectiveCoverage");
    const double margin = std::as_const(fc)->RetailerMarginPc();
    fc().NumDistributors(stores);
    fc().EffectiveCoverage(coverage);
    fc.Update();
    for (auto products = doc->FirmProductsCursor(f); products.Valid(); products++) {
      const ProductPeriod& pp = *std::as_const(products);
      if (pp.IsDeleted()) continue;
      ProductChannelProductPeriodChannelCursor pcs;
      pcs.Restrict(ProductChannelProductPeriodChannelKey(pp.ObjectId(), c));
      for (; pcs.Valid(); pcs++) {
        pcs().WholesalePrice((1.0 - margin) * pp.Price());
        pcs().RetailerMarginPc(margin);
        pcs().Coverage(coverage);
        pcs.Update();
      }
    }
  }

  // D.
  ReachAndSalesSplit(*doc, shop, segments, channels);
  return true;
}

DistrCovgNumStoresCalcs::DistrCovgNumStoresCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DistributionCoverage(doc, "DistrCovgNumStoresCalcs", paramTypes, oids) {}

bool DistrCovgNumStoresCalcs::Recalc() {
  ShoppingTable shop(*doc);
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurve distn = SCurves(doc->Period(), OID_Industry(industry)).DistnCurve();
  FirmChannelPeriodCursor all;
  all.Restrict(FirmChannelPeriodKey(doc->Period()));
  std::vector<OID_FirmChannel> ids;
  for (; all.Valid(); all++) ids.push_back(std::as_const(all)->ObjectId());
  for (const OID_FirmChannel& id : ids) {
    FirmChannelObjectCursor fc{FirmChannelObjectKey(id)};
    const OID_Firm f = std::as_const(fc)->Firm_OID();
    const OID_Channel c = std::as_const(fc)->Channel_OID();
    const ChannelPeriod cp = ChannelPeriodOf(*doc, c);
    // A channel without stores cannot be covered: the same error as the other two forms.
    if (IsFloatZero(static_cast<double>(cp.NumDistributors())))
      ThrowXmsg(LString(kCoverageName) + ": channel " + OID2Str(c) + " has no stores (!IsFloatZero(numberOfStores))");
    auto previous = previousDoc.FirmChannelCursor(f, c);
    previous.ToFirst();
    const double stores = static_cast<double>(std::as_const(fc)->HireDistributors()) +
                          std::as_const(previous)->NumDistributors() -
                          static_cast<double>(std::as_const(fc)->FireDistributors());
    fc().NumDistributors(FiniteField(stores, kCoverageName, "NumDistributors"));
    fc().EffectiveCoverage(FiniteField(distn.Value(DistributionModOf(*doc, f) * (stores / cp.NumDistributors())),
                                       kCoverageName, "EffectiveCoverage"));
    fc.Update();
  }
  ReachAndSalesSplit(*doc, shop, SegmentsOfPeriod(*doc), CoverageChannels(*doc));
  return true;
}

DistrCovgProdMarginCalcs::DistrCovgProdMarginCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : DistributionCoverage(doc, "DistrCovgProdMarginCalcs", paramTypes, oids) {}

void DistrCovgProdMarginCalcs::Init() { Depend("slotSalesPromotion"); }

bool DistrCovgProdMarginCalcs::Recalc() {
  ShoppingTable shop(*doc);
  const std::vector<OID_Segment> segments = SegmentsOfPeriod(*doc);
  const std::vector<OID_Channel> channels = CoverageChannels(*doc);
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto industry = doc->IndustryCursor();
  industry.ToFirst();
  const SCurves curves(doc->Period(), OID_Industry(industry));
  const SCurve distn = curves.DistnCurve(), distnFS = curves.DistnFSCurve();

  // P1. Support and orders per product and channel, summed over the segments.
  for (auto products = doc->ProductPeriodsCursor(); products.Valid(); products++) {
    const ProductPeriod pp = *std::as_const(products);
    if (pp.IsDeleted()) continue;
    for (const OID_Segment& s : segments) {
      auto seg = doc->SegmentCursor(s);
      seg.ToFirst();
      auto ps = doc->ProductSegmentCursor(pp.Product_OID(), s);
      ps.ToFirst();
      const double est = std::as_const(seg)->PriceTarget() *
                         (std::as_const(seg)->EstAvgProductUnitSales() * (std::as_const(ps)->SegmentWeight() * 0.5));
      double value = est;
      if (!pp.IsNew()) {
        auto previous = previousDoc.ProductPeriodCursor(pp.Product_OID());
        previous.ToFirst();
        auto previousSegment = previousDoc.ProductSegmentCursor(pp.Product_OID(), s);
        previousSegment.ToFirst();
        value = std::as_const(previous)->Price() * std::as_const(previousSegment)->UnitSales();
        if (value < est) value = est;
      }
      double total = 0;
      for (const OID_Channel& c : channels) {
        auto pc = doc->ProductChannelCursor(pp.Product_OID(), c);
        pc.ToFirst();
        if (!std::as_const(pc)->DontUseThisChannel()) total += shop(s, c);
      }
      for (auto pcs = doc->ProductChannelsCursor(pp.Product_OID()); pcs.Valid(); pcs++) {
        const ProductChannel pc = *std::as_const(pcs);
        if (pc.DontUseThisChannel()) {
          pcs().EstNumberOfOrders(0);
          pcs().EstChannelSupport(0);
        } else {
          const double r = pp.RetailerMarginPc(), d = pc.DiscountPc();
          const double share = total > 0.0 ? shop(s, pc.Channel_OID()) / total : 0;
          const double orders = pc.EstNumberOfOrders() + ChannelPeriodOf(*doc, pc.Channel_OID()).OrdersPerSalesDollar() * value;
          const double support = pc.EstChannelSupport() + share * value * ChannelSupportFraction(r, d);
          pcs().EstNumberOfOrders(FiniteField(orders, kCoverageName, "EstNumberOfOrders"));
          pcs().RetailerMarginPc(r);
          pcs().WholesalePrice(DiscountedWholesalePrice(pp.Price(), r, d));
          pcs().EstChannelSupport(FiniteField(support, kCoverageName, "EstChannelSupport"));
        }
        pcs.Update();
      }
    }
  }

  // P2. Shelf space of each channel and the stores stocking each product.
  for (auto cps = doc->ChannelPeriodsCursor(); cps.Valid(); cps++) {
    const ChannelPeriod cp = *std::as_const(cps);
    double max = 0, total = 0;
    ProductChannelChannelCursor pcs;
    pcs.Restrict(ProductChannelChannelKey(cp.Channel_OID(), doc->Period()));
    for (; pcs.Valid(); pcs++) {
      const double support = std::as_const(pcs)->EstChannelSupport();
      if (support > max) max = support;
      total = total + support;
    }
    RequireChannelStores(cp);
    const double ratio = (total / static_cast<double>(cp.NumDistributors())) / cp.NormalSupportPerStore();
    const double n = FiniteField(StockedSupportersOf(total, max, distnFS.Value(ratio)), kCoverageName,
                                 "NumProductsStocked");
    cps().SupportPerStoreRatio(ratio);
    cps().NumProductsStocked(n);
    cps.Update();
    pcs.Restrict(ProductChannelChannelKey(cp.Channel_OID(), doc->Period()));
    for (; pcs.Valid(); pcs++) {
      const ProductChannel pc = *std::as_const(pcs);
      if (IsFloatZero(total) || pc.DontUseThisChannel()) {
        pcs().NumberOfStoresStocking(0);
        pcs().Coverage(0);
      } else {
        double stores = (pc.EstChannelSupport() / total) * n * cp.NumDistributors();
        auto fc = doc->FirmChannelCursor(pc.Firm_OID(), cp.Channel_OID());
        fc.ToFirst();
        const double cap = std::as_const(fc)->SalesReps() * cp.MaxStoresPerSalesRep();
        if (cap < stores) stores = cap;
        pcs().NumberOfStoresStocking(stores);
      }
      pcs.Update();
    }
  }

  // P3. A firm's stores in a channel: its best-stocked product's.
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++) {
    const OID_Firm f = std::as_const(firms)->Firm_OID();
    for (auto fcs = doc->FirmChannelsCursor(f); fcs.Valid(); fcs++) {
      double most = 0;
      ProductChannelFirmChannelCursor pcs;
      pcs.Restrict(ProductChannelFirmChannelKey(f, std::as_const(fcs)->Channel_OID(), doc->Period()));
      for (; pcs.Valid(); pcs++)
        if (std::as_const(pcs)->NumberOfStoresStocking() > most) most = std::as_const(pcs)->NumberOfStoresStocking();
      fcs().NumDistributors(most);
      fcs.Update();
    }
  }

  // P4. Coverage per product and channel.
  const double salaryNorm = std::as_const(industry)->SalesRepSalaryNorm();
  if (salaryNorm == 0)
    ThrowXmsg(LString(kCoverageName) + ": the industry's SalesRepSalaryNorm is 0 (industry->SalesRepSalaryNorm()!=0)");
  const SCurve salaryCurve = curves.SalesRepSalaryCurve(), numberCurve = curves.SalesRepNumCurve();
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++) {
    const OID_Firm f = std::as_const(firms)->Firm_OID();
    for (auto fcs = doc->FirmChannelsCursor(f); fcs.Valid(); fcs++) {
      const FirmChannel fc = *std::as_const(fcs);
      const ChannelPeriod cp = ChannelPeriodOf(*doc, fc.Channel_OID());
      const double sal = salaryCurve.Value(fc.SalesRepSalary() / salaryNorm);
      if (cp.MaxStoresPerSalesRep() == 0)
        ThrowXmsg(LString(kCoverageName) + ": channel " + OID2Str(fc.Channel_OID()) +
                  " has MaxStoresPerSalesRep 0 (channelPer->MaxStoresPerSalesRep()!=0)");
      double y = 1.0;
      if (fc.NumDistributors() > 0.0) y = (fc.SalesReps() / fc.NumDistributors()) / (1.0 / cp.MaxStoresPerSalesRep());
      const double num = numberCurve.Value(y);
      ProductChannelFirmChannelCursor pcs;
      pcs.Restrict(ProductChannelFirmChannelKey(f, fc.Channel_OID(), fc.Period()));
      for (; pcs.Valid(); pcs++) {
        const ProductChannel pc = *std::as_const(pcs);
        double coverage = 0;
        if (!pc.DontUseThisChannel() && !IsFloatZero(pc.NumberOfStoresStocking())) {
          auto pp = doc->ProductPeriodCursor(pc.Product_OID());
          pp.ToFirst();
          coverage = distn.Value(DistributionModOf(*doc, pc.Firm_OID()) *
                                 (sal * num * std::as_const(pp)->SalesPromotionMultiplier()) *
                                 (pc.NumberOfStoresStocking() / cp.NumDistributors()));
        }
        pcs().Coverage(FiniteField(coverage, kCoverageName, "Coverage"));
        pcs.Update();
      }
    }
  }

  // P5. Reach per product and segment, over all its channels.
  for (auto products = doc->ProductPeriodsCursor(); products.Valid(); products++) {
    const ProductPeriod& pp = *std::as_const(products);
    if (pp.IsDeleted()) continue;
    for (const OID_Segment& s : segments) {
      double reach = 0;
      for (auto pcs = doc->ProductChannelsCursor(pp.Product_OID()); pcs.Valid(); pcs++)
        reach += std::as_const(pcs)->Coverage() * shop(s, std::as_const(pcs)->Channel_OID());
      auto ps = doc->ProductSegmentCursor(pp.Product_OID(), s);
      ps.ToFirst();
      ps().DistributionIndex(FiniteField(reach, kCoverageName, "DistributionIndex"));
      ps.Update();
    }
  }
  return true;
}
