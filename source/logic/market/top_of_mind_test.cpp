// Top-of-mind awareness: the reach of a segment divided among its products as a table of cases
// (a segment where nobody is known included), the component over a model world with one segment,
// and the message multipliers (the industry's minimum without messages, the floor, the messages'
// values).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/decisions/option_lists.h"
#include "document/values/tagged_value_list.h"
#include "logic/logicdoc.h"
#include "logic/market/top_of_mind.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/segment.h"
#include "model/world.h"
#include "support/model_entity_fixture.h"
#include "support/string_list_of.h"
#include "system/notifier.h"

namespace {

using testing_support::StringListOf;

TEST(TopOfMindValues, ReachSharedByWeightedAwareness) {
  struct Case {
    std::vector<double> weighted, expected;
  } cases[] = {
      {{0.5, 0.5}, {0.375, 0.375}},      // reach 0.75
      {{0.2}, {0.2}},
      {{0.6, 0.2, 0}, {0.51, 0.17, 0}},  // reach 0.68 in 3 : 1 : 0
      {{0, 0}, {0.001, 0.001}},          // nobody known
      {{}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> indexes = TopOfMindIndexes(c.weighted);
    ASSERT_EQ(indexes.size(), c.expected.size());
    for (size_t i = 0; i < indexes.size(); ++i) EXPECT_NEAR(indexes[i], c.expected[i], 1e-12) << i;
  }
}

class SilentTopOfMindNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class TopOfMind : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    ResetLogicTables();
    Add<WorldObjectCursor>([](World& w) { w.NextPeriod(3); });
    Add<IndustryObjectCursor>([](Industry& i) { i.MessageSubCatMultMin(0.05); });
    segment = Add<SegmentObjectCursor>([](Segment&) {});
    Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(3);
      AdvertMessageList messages;
      for (const auto& [logical, value] : {std::pair{"Speed", 0.3}, std::pair{"Tiny", 0.01}}) {
        AdvertMessageItem message;
        message.Logical(logical);
        TaggedValueList values;
        values.Append(TaggedValueItem("Value", value));
        message.Values(values);
        messages.Append(message);
      }
      p.Messages(messages);
    });
    const OID_Firm firm = AddFirm("Alpha");
    AddFirmPeriod(firm, 3);
    known = AddProduct(firm, 0, StringListOf({"speed"}), 0.5, 1);
    other = AddProduct(firm, 0, StringListOf({"tiny"}), 0.5, 1);
    silent = AddProduct(firm, 0, StringList(), 0.4, 0.5);
    deleted = AddProduct(firm, kProductDeleted, StringList(), 0.9, 1);
  }
  void TearDown() override { ResetLogicTables(); }

  OID_Product AddProduct(const OID_Firm& firm, LONG state, const StringList& messages, double awareness,
                         double multiplier) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
      p.Product_OID(product);
      p.Period(3);
      p.State(state);
      p.SelectedMessages(messages);
    });
    Add<ProductSegmentObjectCursor>([&](ProductSegment& s) {
      s.Period(3);
      s.Product_OID(product);
      s.Segment_OID(segment);
      s.Awareness(awareness);
      s.MessageMultiplier(multiplier);
    });
    return product;
  }
  void Compute(const char* className) {
    const CreationEntry* entry = ClassTable().Find(className);
    ASSERT_NE(entry, nullptr);
    entry->creator(&doc, StringList(), OIDList())->Recalc();  // owned by the instance table
  }
  ProductSegment RecordOf(const OID_Product& product) {
    const ProductSegmentProductSegmentPeriodCursor cursor{ProductSegmentProductSegmentPeriodKey(3, product, segment)};
    return *std::as_const(cursor);
  }

  OID_Segment segment;
  OID_Product known, other, silent, deleted;
  SilentTopOfMindNotifier notifier;
  LogicDoc doc{notifier, Context()};
};

TEST_F(TopOfMind, AwarenessBecomesTopOfMind) {
  // w = 0.5, 0.5, 0.2: reach 1 - 0.5 x 0.5 x 0.8 = 0.8, shared 5 : 5 : 2.
  Compute("MAdvertTOMCalcs");
  const struct {
    OID_Product product;
    double unaided, topOfMind;
  } expected[] = {{known, 0.5, 0.8 * 5 / 12}, {other, 0.5, 0.8 * 5 / 12}, {silent, 0.4, 0.8 * 2 / 12}};
  for (const auto& e : expected) {
    const ProductSegment record = RecordOf(e.product);
    EXPECT_DOUBLE_EQ(record.UnaidedAwarenessIndex(), e.unaided);
    EXPECT_NEAR(record.TOMAwarenessIndex(), e.topOfMind, 1e-12);
    EXPECT_EQ(record.Awareness(), record.TOMAwarenessIndex());
  }
  EXPECT_DOUBLE_EQ(RecordOf(deleted).Awareness(), 0.9);
}

TEST_F(TopOfMind, MessageMultipliers) {
  if (!db_testing::OnTableFileEngine()) GTEST_SKIP() << "the test back-end keeps no blobs";
  Compute("MAdvertMessageSubCatCalcs");
  EXPECT_DOUBLE_EQ(RecordOf(known).MessageMultiplier(), 0.3);
  EXPECT_DOUBLE_EQ(RecordOf(other).MessageMultiplier(), 0.05);   // 0.01 raised to the minimum
  EXPECT_DOUBLE_EQ(RecordOf(silent).MessageMultiplier(), 0.05);  // no messages: the minimum
  EXPECT_DOUBLE_EQ(RecordOf(deleted).MessageMultiplier(), 1);
}

}  // namespace
