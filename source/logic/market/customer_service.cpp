#include "logic/market/customer_service.h"

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "document/decisions/option_lists.h"
#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "logic/market/option_index.h"
#include "model/firm.h"
#include "model/product.h"
#include "model/segment.h"
#include "standard/check.h"

#define kSourcePath "source\\logic\\custserv"

namespace {

template <class C>
ComponentBase* CreateCustServiceComponent(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 0);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_serviceDummyCalcs("ServiceDummyCalcs", &CreateCustServiceComponent<ServiceDummyCalcs>);
RegisterLogic g_custServiceOptionCalcs("CustServiceOptionCalcs", &CreateCustServiceComponent<CustServiceOptionCalcs>);

constexpr const char* kCustServiceName = "CustServiceOptionCalcs";

}  // namespace

CustServiceOptionCalcs::CustServiceOptionCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, kCustServiceName, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

ServiceDummyCalcs::ServiceDummyCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, "ServiceDummyCalcs", paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
}

bool CustServiceOptionCalcs::Recalc() {
  // Every index and total is computed before any record is written, so that a bad option leaves
  // the period's records as they were.
  std::vector<std::pair<OID_Segment, AdvertMessageList>> offers;
  for (auto segments = doc->SegmentPeriodsCursor(); segments.Valid(); segments++)
    offers.emplace_back(std::as_const(segments)->Segment_OID(), std::as_const(segments)->CustServiceOptions());
  std::map<DWORD, double> totals;  // by firm number; every firm of the period starts at 0
  for (auto firms = doc->FirmPeriodsCursor(); firms.Valid(); firms++)
    totals[std::as_const(firms)->Firm_OID().Number()] = 0.0;

  std::vector<std::tuple<OID_Product, OID_Segment, double>> indexes;
  for (auto products = doc->ProductPeriodsCursor(); products.Valid(); products++) {
    const ProductPeriod& product = *std::as_const(products);
    if (product.IsDeleted()) continue;
    const StringList selected = product.CustServiceSelOptions();
    for (const auto& [segment, offered] : offers)
      indexes.emplace_back(product.Product_OID(), segment,
                           ChosenOptionsIndex(selected, offered, kCustServiceName,
                                              "custServiceItemTVL.ExistsItem(\"Value\")", "custServiceIndex <= 1.0"));
    totals[doc->ProductFirm(product.Product_OID()).Number()] += product.CustServiceExpenditure();
  }

  for (const auto& [product, segment, index] : indexes) {
    auto productSegment = doc->ProductSegmentCursor(product, segment);
    productSegment.ToFirst();
    productSegment().ServiceIndex(index);
    productSegment.Update();
  }
  for (const auto& [firmNumber, total] : totals) {
    auto firmPeriod = doc->FirmPeriodCursor(OID_Firm(static_cast<LONG>(firmNumber)));
    firmPeriod.ToFirst();
    firmPeriod().TotalCustServiceExp(FiniteField(total, kCustServiceName, "TotalCustServiceExp"));
    firmPeriod.Update();
  }
  return true;
}
