// Distribution and media decisions: their forms by version, the placeholder, the order of the
// limits, the sales force's cost.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "document/decisions/decision_test_bytes.h"
#include "document/decisions/distribution_decision.h"
#include "document/decisions/media_decision.h"
#include "standard/string_stream.h"

namespace {

using testing_decisions::DoubleHex;
using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;
using testing_decisions::VersionHex;
using testing_decisions::WordHex;

DistributionDecisionItem SampleDistributionDecision() {
  DistributionDecisionItem item;
  item.OID(1);
  item.DecisionOID(2);
  item.Period(3);
  item.FirmOID(4);
  item.ChannelOID(5);
  item.ChannelName("abc");
  item.FireDistributors(7);
  item.HireDistributors(8);
  item.RetailerMarginPc(0.25);
  item.MinRetailerMarginPc(0.125);
  item.MaxRetailerMarginPc(0.5);
  item.ExtraChannelSupport(1);
  item.MinExtraChannelSupport(2);
  item.MaxExtraChannelSupport(4);
  item.RobotPos(16);
  item.MaxDistributors(18);
  item.CurrentNumDistributors(19);
  item.SalesReps(20);
  item.MaxSalesReps(21);
  item.MinSalesReps(22);
  item.SalesRepSalary(23);
  item.MaxSalesRepSalary(24);
  item.MinSalesRepSalary(25);
  item.ForecastRevenue(26);
  item.ActualRevenue(27);
  item.MaxStoresPerSalesRep(28);
  return item;
}

std::string SampleDistributionBytes(DWORD version, DWORD placeholder = 0) {
  std::string bytes = VersionHex(version) + "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 " +
                      "00 00 00 03 61 62 63 00 00 00 00 07 00 00 00 08 " + DoubleHex(0.25) + " " +
                      DoubleHex(0.125) + " " + DoubleHex(0.5) + " " + DoubleHex(1) + " " + DoubleHex(2) + " " +
                      DoubleHex(4) + " 00 00 00 10 " + WordHex(placeholder) + " 00 00 00 12 00 00 00 13";
  if (version > 0) {
    bytes += " 00 00 00 14 00 00 00 15 00 00 00 16";
    for (double d : {23, 24, 25, 26, 27}) bytes += " " + DoubleHex(d);
    bytes += " 00 00 00 1C";
  }
  return bytes;
}

TEST(DistributionDecisionItem, SalesForceBlockFromVersion1AndPlaceholderWrittenAsZero) {
  for (DWORD version : {0u, 1u, 15u}) {
    SCOPED_TRACE(version);
    DistributionDecisionItem item = SampleDistributionDecision();
    item.ForceLoadVersion(version);
    EXPECT_EQ(RecordHex(item), SampleDistributionBytes(version));

    // A number of distributors in the stream leaves no trace.
    DistributionDecisionItem read;
    ReadRecordHex(SampleDistributionBytes(version, 0x12345678), read);
    EXPECT_EQ(read.GetLoadVersion().Number(), version);
    EXPECT_EQ(RecordHex(read), SampleDistributionBytes(version));
    EXPECT_EQ(read.MaxStoresPerSalesRep(), version > 0 ? 28u : 0u);
    EXPECT_EQ(read.Cost(), version > 0 ? 20 * 23.0 : 0.0);
  }
  // A default item: 27 values after the version (doubles in two words each).
  EXPECT_EQ(testing_bytes::Bytes(RecordHex(DistributionDecisionItem())).size(), 8u + 4 * (27 + 11));

  // A copy of an item read at version 0 writes the whole block, as zeros.
  DistributionDecisionItem old;
  ReadRecordHex(SampleDistributionBytes(0), old);
  DistributionDecisionItem copy(old);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 15u);
  EXPECT_EQ(testing_bytes::Bytes(RecordHex(copy)).size(), testing_bytes::Bytes(SampleDistributionBytes(15)).size());
  EXPECT_EQ(copy.SalesReps(), 0u);
}

TEST(DistributionDecisionItem, CostAndNamedOrderOfTheLimits) {
  DistributionDecisionItem item;
  item.SalesReps(3);
  item.SalesRepSalary(250.5);
  EXPECT_EQ(item.Cost(), 751.5);
  item.SalesReps(0);
  EXPECT_EQ(item.Cost(), 0.0);

  StructuredStringInStream text;
  text << SampleDistributionDecision();
  const std::string named = text.Text().c_str();
  // Where the name stands among the names in the lines' comments ("// a,b,c").
  const auto at = [&](const char* name) {
    const std::string key(name);
    for (std::size_t p = named.find(key); p != std::string::npos; p = named.find(key, p + 1)) {
      const char before = named[p - 1], after = named[p + key.size()];
      if ((before == ',' || before == ' ') && !std::isalnum(static_cast<unsigned char>(after))) return p;
    }
    return std::string::npos;
  };
  EXPECT_LT(at("minRetailerMarginPc"), at("maxRetailerMarginPc"));
  EXPECT_LT(at("minExtraChannelSupport"), at("maxExtraChannelSupport"));
  EXPECT_LT(at("maxSalesReps"), at("minSalesReps"));
  EXPECT_LT(at("maxSalesRepSalary"), at("minSalesRepSalary"));
  EXPECT_LT(at("actualRevenue"), at("maxStoresPerSalesRep"));
  EXPECT_NE(at("maxStoresPerSalesRep"), std::string::npos);
  EXPECT_NE(named.find("numDistributors"), std::string::npos);
  // The field table leaves the placeholder out.
  int entries = 0;
  for (const DataDefinition::Element* e = DistributionDecisionItem::MyDataDefinition().FirstElement(); e != nullptr;
       e = e->next, ++entries)
    EXPECT_STRNE(e->name, "numDistributors");
  EXPECT_EQ(entries, 27);
}

TEST(MediaDecisionItem, MinimumsStandLastFromVersion7) {
  MediaDecisionItem item;
  item.OID(1);
  item.ProductDecisionOID(2);
  item.Period(3);
  item.FirmOID(4);
  item.MediaOID(5);
  item.MediaName("tv");
  item.Expenditure(7);
  item.MaxExpenditure(8);
  item.Proportion(0.5);
  item.PRExpenditure(10);
  item.MaxPRExpenditure(11);
  item.PRProportion(0.25);
  item.RobotPos(13);
  item.MinExpenditure(14);
  item.MinPRExpenditure(15);
  const std::string body = "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 02 74 76 00 00 " +
                           DoubleHex(7) + " " + DoubleHex(8) + " " + DoubleHex(0.5) + " " + DoubleHex(10) + " " +
                           DoubleHex(11) + " " + DoubleHex(0.25) + " 00 00 00 0D";
  struct MediaGate {
    DWORD version;
    std::string bytes;
  } gates[] = {{0, body},
               {6, VersionHex(6) + body},
               {7, VersionHex(7) + body + " " + DoubleHex(14) + " " + DoubleHex(15)},
               {15, VersionHex(15) + body + " " + DoubleHex(14) + " " + DoubleHex(15)}};
  for (const MediaGate& gate : gates) {
    SCOPED_TRACE(gate.version);
    MediaDecisionItem forced = item;
    forced.ForceLoadVersion(gate.version);
    EXPECT_EQ(RecordHex(forced), gate.bytes);
    MediaDecisionItem read;
    ReadRecordHex(gate.bytes, read);
    EXPECT_EQ(RecordHex(read), gate.bytes);
    EXPECT_EQ(read.MinPRExpenditure(), gate.version >= 7 ? 15.0 : 0.0);
  }
  // A copy of an item read at version 6 writes both minimums, as 0.
  MediaDecisionItem old;
  ReadRecordHex(gates[1].bytes, old);
  EXPECT_EQ(RecordHex(MediaDecisionItem(old)), VersionHex(15) + body + " " + DoubleHex(0) + " " + DoubleHex(0));
}

}  // namespace
