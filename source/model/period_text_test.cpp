// Periods shown as the world's text by the firm, firm capacity and firm service entities, and the
// subject kind name of a bought market research study.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "model/capacity.h"
#include "model/decision_children.h"
#include "model/firm.h"
#include "model/product.h"
#include "model/service.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"

namespace {

// A converter pair for these tests: "Term n" and back.
LString TermText(const WORD& period) { return LString(("Term " + std::to_string(period)).c_str()); }
WORD TermNumber(const LString& text) { return static_cast<WORD>(std::stoi(std::string(text.c_str()).substr(5))); }
const PeriodConverterRegistration kTermToText("PeriodTextTestToText", &TermText);
const PeriodConverterRegistration kTermToPeriod("PeriodTextTestToPeriod", &TermNumber);

class PeriodTexts : public testing_support::ModelEntityTest {
 protected:
  void AddTermWorld() {
    Add<WorldObjectCursor>([](World& world) {
      world.ConverterModule("ksmproc");
      world.Period2StringConverter("PeriodTextTestToText");
      world.String2PeriodConverter("PeriodTextTestToPeriod");
    });
  }
  OID_FirmService AddFirmService(const OID_Firm& firm, const OID_Service& service, short period) {
    return Add<FirmServiceObjectCursor>([&](FirmService& fs) {
      fs.Firm_OID(firm);
      fs.Service_OID(service);
      fs.Period(period);
    });
  }
};

std::string PeriodTextOf(const LString& text) { return text.c_str(); }

}  // namespace

TEST_F(PeriodTexts, EveryEntityNeedsTheWorldRow) {
  FirmPeriod firmPeriod;
  FirmCapacity capacity;
  FirmService service;
  EXPECT_FATAL(firmPeriod.PeriodString(), "world.Valid()");
  EXPECT_FATAL(FirmPeriod::PeriodString(short{2}), "world.Valid()");
  EXPECT_FATAL(capacity.PeriodString(), "world.Valid()");
  EXPECT_FATAL(capacity.String2Period("Term 2"), "world.Valid()");
  EXPECT_FATAL(service.Period2String(short{2}), "world.Valid()");
  EXPECT_FATAL(service.String2Period("Term 2"), "world.Valid()");
  EXPECT_FATAL(ProductPeriod().PeriodString(), "world.Valid()");
  EXPECT_FATAL(ProductPeriod::String2Period("Term 2"), "world.Valid()");
}

TEST_F(PeriodTexts, PeriodsReadAsTheWorldsText) {
  AddTermWorld();
  struct Case {
    short period;
    const char* text;
  };
  const std::vector<Case> cases = {{0, "Term 0"}, {1, "Term 1"}, {12, "Term 12"}, {300, "Term 300"}};
  for (const Case& c : cases) {
    FirmPeriod firmPeriod;
    firmPeriod.Period(c.period);
    FirmCapacity capacity;
    capacity.Period(c.period);
    FirmService service;
    service.Period(c.period);
    EXPECT_EQ(PeriodTextOf(firmPeriod.PeriodString()), c.text) << c.period;
    EXPECT_EQ(PeriodTextOf(FirmPeriod::PeriodString(c.period)), c.text) << c.period;
    EXPECT_EQ(PeriodTextOf(capacity.PeriodString()), c.text) << c.period;
    EXPECT_EQ(PeriodTextOf(capacity.Period2String(c.period)), c.text) << c.period;
    EXPECT_EQ(PeriodTextOf(service.PeriodString()), c.text) << c.period;
    EXPECT_EQ(capacity.String2Period(c.text), c.period) << c.text;
    EXPECT_EQ(service.String2Period(c.text), c.period) << c.text;
    ProductPeriod product;
    product.Period(c.period);
    EXPECT_EQ(PeriodTextOf(product.PeriodString()), c.text) << c.period;
    EXPECT_EQ(PeriodTextOf(ProductPeriod::PeriodString(c.period)), c.text) << c.period;
    EXPECT_EQ(ProductPeriod::String2Period(c.text), c.period) << c.text;
  }
}

TEST_F(PeriodTexts, ReportsReadThePeriodTexts) {
  AddTermWorld();
  const OID_Firm firm = AddFirm("A");
  AddFirmPeriod(firm, 4);
  const FirmPeriodFirmCursor firmPeriod{FirmPeriodFirmKey(firm, short{4})};
  EXPECT_EQ(PeriodTextOf(firmPeriod.GetStringFromFieldName("PeriodString")), "Term 4");
  Add<FirmCapacityObjectCursor>([&](FirmCapacity& fc) {
    fc.Firm_OID(firm);
    fc.Period(3);
  });
  const FirmCapacityFirmCursor capacity{FirmCapacityFirmKey(firm, short{3})};
  EXPECT_EQ(PeriodTextOf(capacity.GetStringFromFieldName("PeriodString")), "Term 3");
  // A product period shows the period its product was created in.
  const OID_Product product = Add<ProductObjectCursor>([&](Product& p) {
    p.Firm_OID(firm);
    p.PeriodCreated(2);
  });
  const OID_ProductPeriod row = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
    p.Product_OID(product);
    p.Period(5);
  });
  const ProductPeriodObjectCursor productPeriod{ProductPeriodObjectKey(row)};
  EXPECT_EQ(PeriodTextOf(productPeriod.GetStringFromFieldName("PeriodCreatedString")), "Term 2");
  EXPECT_EQ(PeriodTextOf(productPeriod->PeriodString()), "Term 5");
}

TEST_F(PeriodTexts, ImplementationPeriodIsTheFirmsFirstPeriodWithTheService) {
  AddTermWorld();
  const OID_Firm firm = AddFirm("A");
  const OID_Firm other = AddFirm("B");
  const OID_Service service = Add<ServiceObjectCursor>([](Service& s) { s.Name("Mail"); });
  const OID_Service unused = Add<ServiceObjectCursor>([](Service& s) { s.Name("Web"); });
  for (short period : {5, 2, 3}) AddFirmService(firm, service, period);
  AddFirmService(other, service, 1);
  const FirmServiceObjectCursor latest{FirmServiceObjectKey(AddFirmService(firm, service, 6))};
  EXPECT_EQ(PeriodTextOf(latest->ImplementationPeriod()), "Term 2");
  EXPECT_EQ(PeriodTextOf(latest.GetStringFromFieldName("ImplementationPeriod")), "Term 2");
  // A record not stored finds no period of its firm and service.
  FirmService loose;
  loose.Firm_OID(firm);
  loose.Service_OID(unused);
  EXPECT_FATAL(loose.ImplementationPeriod(), "cursor.Valid()");
}

TEST_F(PeriodTexts, SubjectTypeNameIsTheWhatChangedName) {
  struct Case {
    DWORD code;
    const char* name;  // nullptr: the code is not listed and the call stops
  };
  const std::vector<Case> cases = {
      {1000u, "whBoss"}, {14204u, "whHarmelMarketResearchDecision"}, {0u, nullptr}, {999999u, nullptr}};
  for (const Case& c : cases) {
    MarketResearchDecision study;
    study.Subject_OIDType(c.code);
    if (c.name != nullptr)
      EXPECT_EQ(PeriodTextOf(study.SubjectTypeName()), c.name) << c.code;
    else
      EXPECT_FATAL(study.SubjectTypeName(), "s != \"Unknown\"");
  }
}
