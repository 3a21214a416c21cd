// The music-business variant's advertising, channel and product decisions.
#include <gtest/gtest.h>

#include <string>

#include "document/decisions/decision_test_bytes.h"
#include "document/decisions/music_channel_decisions.h"
#include "document/decisions/music_product_decision.h"
#include "standard/string_stream.h"

namespace {

using testing_decisions::DoubleHex;
using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;
using testing_decisions::VersionHex;

TEST(HarmelAdvertisingDecisionItem, BoundsFromVersion7EqualityAndVersionCascade) {
  HarmelAdvertisingDecisionItem item;
  item.OID(1);
  item.Name("Radio");
  item.ExpenditureMin(5);
  item.ExpenditureMax(9);
  item.ForceLoadVersion(6);
  HarmelAdvertisingDecisionItem read;
  read.ExpenditureMin(1);
  read.ExpenditureMax(2);
  const std::string v6 = RecordHex(item);
  ReadRecordHex(v6, read);
  EXPECT_EQ(read.ExpenditureMin(), 1.0);
  EXPECT_EQ(read.ExpenditureMax(), 2.0);
  item.ForceLoadVersion(7);
  const std::string v7 = RecordHex(item);
  // The sub-categories take the version too.
  std::string expected = v6;
  for (std::size_t at = expected.find(VersionHex(6)); at != std::string::npos; at = expected.find(VersionHex(6)))
    expected.replace(at, VersionHex(6).size(), VersionHex(7));
  EXPECT_EQ(v7, expected + " " + DoubleHex(5) + " " + DoubleHex(9));

  // Equal whatever the versions; names compare with case.
  HarmelAdvertisingDecisionItem copy(item);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 15u);
  EXPECT_EQ(copy.ExpenditureMax(), 9.0);
  EXPECT_TRUE(copy == item);
  copy.Name("radio");
  EXPECT_FALSE(copy == item);

  HarmelAdvertisingDecisionList list, reversed, empty;
  EXPECT_TRUE(empty == HarmelAdvertisingDecisionList());
  list.Append(item);
  list.Append(copy);
  reversed.Append(copy);
  reversed.Append(item);
  EXPECT_FALSE(list == reversed);
  list.ForceLoadVersion(6);
  EXPECT_EQ(list[1].GetLoadVersion().Number(), 6u);
  EXPECT_EQ(list[1].AdvtgSubCat().GetLoadVersion().Number(), 6u);
}

TEST(HarmelProdChannelDecisionItem, DerivedValuesAndForecastBoundsFromVersion7) {
  struct ChannelCase {
    double discount, price;
    DWORD forecast, actual;
    double disc, forecastRevenue, actualRevenue;
  } cases[] = {
      {0.25, 8, 1000, 900, 6, 6000, 5400},
      {1, 8, 1000, 900, 0, 0, 0},
      {0, 1, 4000000000u, 0, 1, 4e9, 0},
  };
  for (const ChannelCase& c : cases) {
    HarmelProdChannelDecisionItem item;
    item.Discount(c.discount);
    item.WholesalePrice(c.price);
    item.ForecastUnits(c.forecast);
    item.ActualUnits(c.actual);
    EXPECT_DOUBLE_EQ(item.WholesalePriceDisc(), c.disc);
    EXPECT_DOUBLE_EQ(item.ForecastRevenue(), c.forecastRevenue);
    EXPECT_DOUBLE_EQ(item.ActualRevenue(), c.actualRevenue);
  }

  HarmelProdChannelDecisionItem item;
  item.ForecastUnitsMin(3);
  item.ForecastUnitsMax(4);
  // Default: identifiers, period, the bool false, name, three doubles, two counts and a double.
  const std::string body = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " +
                           DoubleHex(0) + " " + DoubleHex(0) + " " + DoubleHex(0) + " 00 00 00 00 " + DoubleHex(0) +
                           " 00 00 00 00 00 00 00 00";
  item.ForceLoadVersion(6);
  EXPECT_EQ(RecordHex(item), VersionHex(6) + body);
  item.ForceLoadVersion(7);
  EXPECT_EQ(RecordHex(item), VersionHex(7) + body + " 00 00 00 03 00 00 00 04");
  HarmelProdChannelDecisionItem read;
  read.ForecastUnitsMax(8);
  ReadRecordHex(VersionHex(6) + body, read);
  EXPECT_EQ(read.ForecastUnitsMax(), 8u);
  EXPECT_EQ(HarmelProdChannelDecisionItem(read).GetLoadVersion().Number(), 15u);
}

// The fields a version's stream holds, by the names of the field table.
std::string MusicFieldsOfVersion(DWORD version) {
  HarmelProductDecisionItem item;
  item.ForceLoadVersion(version);
  StructuredStringInStream text;
  text << item;
  return text.Text().c_str();
}

TEST(HarmelProductDecisionItem, VersionGatesDefaultsAndOrderOfTheBounds) {
  HarmelProductDecisionItem item;
  EXPECT_EQ(item.MaxRetailPrice(), 4294967295.0);
  EXPECT_EQ(item.MaxRetailMargin(), 1.0);
  EXPECT_EQ(item.MaxProduction(), 4294967295.0);
  EXPECT_TRUE(item.AgencyStandardPlan());

  struct MusicGate {
    DWORD version;
    bool advertisingBounds, versionFive, actualSales, currentFinishedGoods;
  } gates[] = {{0, false, false, false, false}, {3, false, false, false, false}, {4, true, false, false, false},
               {7, true, true, false, false},   {8, true, true, true, false},    {11, true, true, true, true}};
  const auto has = [](const std::string& text, const char* name) {
    return text.find(std::string(name) + ",") != std::string::npos ||
           text.find(std::string(name) + "\n") != std::string::npos || text.find(std::string(name) + " ") != std::string::npos;
  };
  for (const MusicGate& gate : gates) {
    SCOPED_TRACE(gate.version);
    const std::string text = MusicFieldsOfVersion(gate.version);
    EXPECT_TRUE(has(text, "production"));
    EXPECT_TRUE(has(text, "agencies"));
    EXPECT_EQ(has(text, "maxAdvertising"), gate.advertisingBounds);
    EXPECT_EQ(has(text, "custServiceSelectedOptions"), gate.versionFive);
    EXPECT_EQ(has(text, "unitPrimeCost"), gate.actualSales);
    EXPECT_EQ(has(text, "currentFinishedGoodsUnits"), gate.currentFinishedGoods);

    // Read back into an item whose fields hold other values: those the form lacks stay.
    HarmelProductDecisionItem source;
    source.CurrentFinishedGoodsUnits(3);
    source.ActualSales(4);
    source.ForceLoadVersion(gate.version);
    HarmelProductDecisionItem read;
    read.CurrentFinishedGoodsUnits(7);
    ReadRecordHex(RecordHex(source), read);
    EXPECT_EQ(read.CurrentFinishedGoodsUnits(), gate.currentFinishedGoods ? 3.0 : 7.0);
    EXPECT_EQ(read.ActualSales(), gate.actualSales ? 4.0 : 0.0);
    EXPECT_EQ(RecordHex(read), RecordHex(source));
  }
  // The bounds' order: max before min for price and margin, min before max for promotion.
  const std::string text = MusicFieldsOfVersion(15);
  EXPECT_LT(text.find("maxRetailPrice"), text.find("minRetailPrice"));
  EXPECT_LT(text.find("maxRetailMargin"), text.find("minRetailMargin"));
  EXPECT_LT(text.find("minSalesPromotion"), text.find("maxSalesPromotion"));
  EXPECT_LT(text.find("agencies"), text.find("maxAdvertising"));
}

TEST(HarmelProductDecisionItem, DerivedValuesEqualityVersionsAndTheList) {
  HarmelProductDecisionItem item;
  item.RetailPrice(20);
  EXPECT_EQ(item.WholesalePrice(), 20.0);
  item.RetailMargin(0.25);
  EXPECT_EQ(item.WholesalePrice(), 15.0);
  item.State(5);
  EXPECT_TRUE(item.IsDeleted());
  EXPECT_TRUE(item.IsNew());
  EXPECT_FALSE(item.IsChangedProject());

  HarmelProductDecisionItem other = item;
  other.ForceLoadVersion(4);
  EXPECT_TRUE(other == item);
  EXPECT_EQ(other.Agencies().GetLoadVersion().Number(), 4u);
  EXPECT_EQ(other.CustServiceOptions().GetLoadVersion().Number(), 4u);
  StringList chosen;
  chosen.Append(LString("Log1"));
  other.SelectedMsgs(chosen);
  EXPECT_FALSE(other == item);

  HarmelProductDecisionList list;
  other.OID(3);
  list.Append(other);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 15u);
  EXPECT_FALSE(list.Modify(item));
  EXPECT_EQ(list.Count(), 1u);
  list.RemoveByIndex(1);
  EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
