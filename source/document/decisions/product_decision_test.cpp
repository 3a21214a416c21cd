#include "document/decisions/product_decision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "collect_testing/expect_fatal.h"
#include "document/decisions/decision_test_bytes.h"

namespace {

using testing_decisions::DoubleHex;
using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;
using testing_decisions::VersionHex;
using testing_decisions::WordHex;

ProductDecisionItem SampleProductDecision() {
  ProductDecisionItem item;
  item.OID(5);
  item.DecisionOID(6);
  item.Period(3);
  item.FirmOID(7);
  item.ProductOID(8);
  item.FinGoodsInvWeeks(2);
  item.State(5);
  item.ProductName("ab");
  item.Result_ActualSales(1.0);
  item.Result_ActualProduction(2.0);
  item.CurrentFinishedGoodsUnits(0.5);
  item.MinProduction(1.0);
  item.MaxProduction(2.0);
  item.FinGoodsInvWeeksMin(3);
  item.FinGoodsInvWeeksMax(4);
  item.UnitPrimeCost(0.5);
  return item;
}

const std::string kZero8 = "00 00 00 00 00 00 00 00";
const std::string kZero4 = "00 00 00 00";

// The sample's bytes at a load version: the fields every version holds and the gated ones.
std::string SampleProductBytes(DWORD version) {
  std::string bytes = VersionHex(version) + "00 00 00 05 00 00 00 06 00 00 00 03 00 00 00 07 00 00 00 08 " + kZero8 +
                      " " + kZero8 + " 00 00 00 02 " + kZero4 + " " + kZero4 + " " + kZero8 + " " + kZero8 +
                      " 00 00 00 05 00 00 00 02 61 62 00 00 " + kZero4 + " " + kZero4 + " " + kZero4 + " " + kZero8 +
                      " " + kZero8 + " " + kZero4 + " " + DoubleHex(1.0);
  if (version >= 10) bytes += " " + DoubleHex(2.0);
  bytes += " " + DoubleHex(0.5) + " " + kZero8 + " " + kZero8 + " " + kZero8;
  if (version >= 2) bytes += " " + DoubleHex(1.0) + " " + DoubleHex(2.0);
  if (version >= 7) bytes += " 00 00 00 03 00 00 00 04";
  if (version >= 9) bytes += " " + DoubleHex(0.5);
  return bytes;
}

TEST(ProductDecisionItem, EachVersionGateHasItsForm) {
  struct ProductGate {
    DWORD version;
    std::size_t bytes;  // version 1: the version, 13 words, the name in 8 bytes and 11 doubles
  } gates[] = {{1, 156}, {2, 172}, {6, 172}, {7, 180}, {9, 188}, {10, 196}, {15, 196}};
  for (const ProductGate& gate : gates) {
    SCOPED_TRACE(gate.version);
    const std::string expected = SampleProductBytes(gate.version);
    EXPECT_EQ(testing_bytes::Bytes(expected).size(), gate.bytes);
    ProductDecisionItem item = SampleProductDecision();
    item.ForceLoadVersion(gate.version);
    EXPECT_EQ(RecordHex(item), expected);

    // Read into a new item: the fields the form lacks keep their defaults, and the item writes
    // the same form back.
    ProductDecisionItem read;
    ReadRecordHex(expected, read);
    EXPECT_EQ(read.GetLoadVersion().Number(), gate.version);
    EXPECT_EQ(read.Result_ActualProduction(), gate.version >= 10 ? 2.0 : 0.0);
    EXPECT_EQ(read.MaxProduction(), gate.version >= 2 ? 2.0 : 0.0);
    EXPECT_EQ(read.FinGoodsInvWeeksMax(), gate.version >= 7 ? 4 : 0);
    EXPECT_EQ(read.UnitPrimeCost(), gate.version >= 9 ? 0.5 : 0.0);
    EXPECT_EQ(read.CurrentFinishedGoodsUnits(), 0.5);
    EXPECT_EQ(RecordHex(read), expected);
  }
  // A new item writes all 31 fields at version 15.
  EXPECT_EQ(testing_bytes::Bytes(RecordHex(ProductDecisionItem())).size(), 8u + 15 * 4 + 4 + 15 * 8);
}

TEST(ProductDecisionItem, StateBits) {
  struct StateCase {
    LONG state;
    bool deleted, isNew, changedProject;
  } cases[] = {{0, false, false, false}, {5, true, true, false}, {8, false, false, true}, {-1, true, true, true}};
  for (const StateCase& c : cases) {
    ProductDecisionItem item;
    item.State(c.state);
    EXPECT_EQ(item.IsDeleted(), c.deleted) << c.state;
    EXPECT_EQ(item.IsNew(), c.isNew) << c.state;
    EXPECT_EQ(item.IsChangedProject(), c.changedProject) << c.state;
  }
}

// Merge: the record takes what the screen changed, whatever the record holds meanwhile.
TEST(ProductDecisionItem, MergeTakesOnlyWhatTheScreenChanged) {
  struct MergeCase {
    const char* what;
    double recordPrice, originalPrice, currentPrice, expectedPrice;
  } cases[] = {
      {"changed 10 to 12 while the record holds 11", 11, 10, 12, 12},
      {"unchanged while the record differs", 11, 10, 10, 11},
      {"a NaN on the screen counts as unchanged", 11, NAN, 12, 11},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProductDecisionItem record = SampleProductDecision(), original = SampleProductDecision(),
                        current = SampleProductDecision();
    record.Price(c.recordPrice);
    original.Price(c.originalPrice);
    current.Price(c.currentPrice);
    record.Merge(original, current);
    EXPECT_EQ(record.Price(), c.expectedPrice);
  }
}

TEST(ProductDecisionItem, MergeReplacesWholeFieldsAndLeavesTheContext) {
  ProductDecisionItem record = SampleProductDecision();
  record.State(1 | 16);
  record.ProductName("record");
  record.Advertising(3);
  ProductDecisionItem original = SampleProductDecision(), current = SampleProductDecision();
  original.State(0);
  current.State(4);  // only the new-product bit changed: the whole word is taken
  original.ProductName("ab");
  current.ProductName("AB");  // names compare exactly
  current.ProjectOID(44);
  current.ProjectDecisionOID(45);
  current.ForecastSales(9);
  // Context fields changed on the screen stay the record's.
  current.CurrentMinPrice(99);
  current.Result_ActualSales(99);
  current.MinProduction(99);
  current.UnitPrimeCost(99);
  current.Period(99);
  current.DecisionOID(99);
  record.ForceLoadVersion(9);
  record.Merge(original, current);
  EXPECT_EQ(record.State(), 4);
  EXPECT_EQ(std::string(record.ProductName().c_str()), "AB");
  EXPECT_EQ(record.ProjectOID().Number(), 44u);
  EXPECT_EQ(record.ProjectDecisionOID().Number(), 45u);
  EXPECT_EQ(record.ForecastSales(), 9.0);
  EXPECT_EQ(record.Advertising(), 3.0);
  EXPECT_EQ(record.CurrentMinPrice(), 0.0);
  EXPECT_EQ(record.Result_ActualSales(), 1.0);
  EXPECT_EQ(record.MinProduction(), 1.0);
  EXPECT_EQ(record.UnitPrimeCost(), 0.5);
  EXPECT_EQ(record.Period(), 3);
  EXPECT_EQ(record.DecisionOID().Number(), 6u);
  EXPECT_EQ(record.GetLoadVersion().Number(), 9u);

  // Two equal screen items change nothing.
  const std::string before = RecordHex(record);
  record.Merge(current, current);
  EXPECT_EQ(RecordHex(record), before);
}

TEST(ProductDecisionItem, MergeNeedsTheSameIdentifierEverywhere) {
  ProductDecisionItem record = SampleProductDecision(), other = SampleProductDecision();
  other.OID(6);
  other.Price(50);
  const char* text =
      "::Compare(objectId, screenOriginalItem.OID()) == 0 && ::Compare(objectId, screenCurrentItem.OID()) == 0";
  EXPECT_FATAL(record.Merge(other, SampleProductDecision()), text);
  EXPECT_FATAL(record.Merge(SampleProductDecision(), other), text);
  EXPECT_EQ(record.Price(), 0.0);
}

}  // namespace
