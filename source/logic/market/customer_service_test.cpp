// Options chosen among a segment's offer, and customer service over a model world with two
// firms and two segments: the index of chosen options as a table of cases (names not offered,
// names in another case, a sum of exactly 1, a sum above 1, an option without "Value"), the
// indexes and spending totals the component writes, and a bad option leaving every record alone.
#include <gtest/gtest.h>

#include <string>

#include "document/decisions/option_lists.h"
#include "document/values/tagged_value_list.h"
#include "logic/logicdoc.h"
#include "logic/market/customer_service.h"
#include "logic/market/option_index.h"
#include "model/product.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "support/xmsg_text.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;
using testing_support::XmsgText;

// An offer of options, each a logical name with its tagged values.
AdvertMessageList Offer(std::initializer_list<std::pair<const char*, TaggedValueItem>> options) {
  AdvertMessageList offer;
  for (const auto& [logical, item] : options) {
    AdvertMessageItem option;
    option.Logical(logical);
    TaggedValueList values;
    values.Append(item);
    option.Values(values);
    offer.Append(option);
  }
  return offer;
}

double ServiceIndexOf(const StringList& chosen, const AdvertMessageList& offer) {
  return ChosenOptionsIndex(chosen, offer, "CustServiceOptionCalcs", "custServiceItemTVL.ExistsItem(\"Value\")",
                            "custServiceIndex <= 1.0");
}

TEST(ChosenOptionsIndexValue, SumOfTheOfferedValues) {
  const AdvertMessageList offer = Offer({{"A", TaggedValueItem("Value", 0.25)},
                                         {"B", TaggedValueItem("Value", 0.75)},
                                         {"C", TaggedValueItem("value", 1e-7)},
                                         {"Z", TaggedValueItem("Value", 0)}});
  struct Case {
    std::initializer_list<const char*> chosen;
    double expected;
  } cases[] = {
      {{}, 0.001},          // nothing chosen
      {{"X"}, 0.001},       // not offered
      {{"Z"}, 0.001},       // worth nothing: raised to the floor
      {{"a"}, 0.25},        // names compare ignoring case
      {{"A", "X"}, 0.25},
      {{"A", "B"}, 1.0},    // exactly 1 passes
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ServiceIndexOf(StringListOf(c.chosen), offer), c.expected);

  EXPECT_EQ(XmsgText([&] { ServiceIndexOf(StringListOf({"A", "B", "C"}), offer); }),
            "CustServiceOptionCalcs: the chosen options are worth 1.0000001 in a segment, more than 1 "
            "(custServiceIndex <= 1.0)");
  const AdvertMessageList noValue = Offer({{"A", TaggedValueItem("Weight", 0.5)}});
  EXPECT_EQ(XmsgText([&] { ServiceIndexOf(StringListOf({"A"}), noValue); }),
            "CustServiceOptionCalcs: the segment's option A has no \"Value\" (custServiceItemTVL.ExistsItem(\"Value\"))");
}

class SilentServiceNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class CustomerService : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    // The chosen and offered options are blobs, which only the table-file engine stores.
    if (!db_testing::OnTableFileEngine()) GTEST_SKIP() << "the test back-end keeps no blobs";
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    first = AddSegment(Offer({{"A", TaggedValueItem("Value", 0.25)}}));
    second = AddSegment(Offer({{"B", TaggedValueItem("Value", 0.75)}}));
    alpha = AddFirm("Alpha");
    beta = AddFirm("Beta");
    AddFirmPeriod(alpha, 3, [](FirmPeriod& f) { f.TotalCustServiceExp(99); });
    AddFirmPeriod(beta, 3, [](FirmPeriod& f) { f.TotalCustServiceExp(99); });
    chooser = AddProduct(alpha, 0, StringListOf({"A"}), 100);
    idle = AddProduct(alpha, 0, StringList(), 50);
    deleted = AddProduct(alpha, kProductDeleted, StringListOf({"B"}), 1000);
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Segment AddSegment(const AdvertMessageList& offer) {
    const OID_Segment segment = Add<SegmentObjectCursor>([](Segment&) {});
    Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(3);
      p.CustServiceOptions(offer);
    });
    return segment;
  }
  OID_Product AddProduct(const OID_Firm& firm, LONG state, const StringList& chosen, double spending) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
      p.CustServiceSelOptions(chosen);
      p.CustServiceExpenditure(spending);
    });
    for (const OID_Segment& segment : {first, second})
      Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
        s.Period(3);
        s.Product_OID(product);
        s.Segment_OID(segment);
        s.ServiceIndex(0.33);
      });
    return product;
  }
  void Compute(const char* className) {
    const CreationEntry* entry = ClassTable().Find(className);
    ASSERT_NE(entry, nullptr);
    entry->creator(&doc, StringList(), OIDList())->Recalc();  // owned by the instance table
  }
  double IndexOf(const OID_Product& product, const OID_Segment& segment) {
    const ProductSegmentProductSegmentPeriodCursor cursor{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
    return std::as_const(cursor)->ServiceIndex();
  }

  OID_Segment first, second;
  OID_Firm alpha, beta;
  OID_Product chooser, idle, deleted;
  SilentServiceNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(CustomerService, IndexesPerSegmentAndSpendingPerFirm) {
  Compute("CustServiceOptionCalcs");
  EXPECT_DOUBLE_EQ(IndexOf(chooser, first), 0.25);
  EXPECT_DOUBLE_EQ(IndexOf(chooser, second), 0.001);  // not offered there
  EXPECT_DOUBLE_EQ(IndexOf(idle, first), 0.001);
  EXPECT_DOUBLE_EQ(IndexOf(idle, second), 0.001);
  EXPECT_DOUBLE_EQ(IndexOf(deleted, second), 0.33);  // deleted: untouched
  EXPECT_DOUBLE_EQ(FirmPeriodOf(alpha, 3).TotalCustServiceExp(), 150);
  EXPECT_DOUBLE_EQ(FirmPeriodOf(beta, 3).TotalCustServiceExp(), 0);  // no products
}

TEST_F(CustomerService, TheDummyAndABadOptionLeaveEveryRecordAlone) {
  Compute("ServiceDummyCalcs");
  EXPECT_DOUBLE_EQ(IndexOf(chooser, first), 0.33);
  AddProduct(beta, 0, StringListOf({"A", "A", "A", "A", "A"}), 10);  // 1.25 in the first segment
  EXPECT_NE(XmsgText([&] { Compute("CustServiceOptionCalcs"); }).find("custServiceIndex <= 1.0"), std::string::npos);
  EXPECT_DOUBLE_EQ(IndexOf(chooser, first), 0.33);
  EXPECT_DOUBLE_EQ(FirmPeriodOf(alpha, 3).TotalCustServiceExp(), 99);
}

}  // namespace
