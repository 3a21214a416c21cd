#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "document/firm/branding_strategy.h"
#include "document/firm/firm_test_bytes.h"
#include "document/firm/invest_data.h"
#include "standard/memory_stream.h"
#include "support/xmsg_text.h"

namespace {

using testing_firm::DoubleHex;
using testing_firm::HexPieces;
using testing_firm::MarkerHex;
using testing_firm::ReadRecordHex;
using testing_firm::RecordHex;
using testing_firm::WordHex;
using testing_support::XmsgText;

// Identifier 4, dividend 2, shares 1000, owner set, the investor-relations bounds 5 and 6.
Invest_Data SampleInvestment() {
  Invest_Data data;
  data.OID(OID_InvestmentDecision(4));
  data.Dividend(2);
  data.SharesOutstanding(1000);
  data.HasOwner(true);
  data.InvestorPR(3);
  data.InvestorPRMin(5);
  data.InvestorPRMax(6);
  return data;
}

// Rows 1 to 35 of the sample.
std::string InvestmentFieldsHex() {
  return HexPieces({WordHex(4), DoubleHex(2), testing_firm::ZeroDoublesHex(6), WordHex(1000),
                  testing_firm::ZeroDoublesHex(14), WordHex(1), testing_firm::ZeroDoublesHex(9), DoubleHex(3),
                  DoubleHex(0)});
}

const std::string kInvestmentOldHeader = HexPieces({WordHex(110), WordHex(1)});

TEST(InvestData, GoldenBytesOfTheCurrentAndTheOldForm) {
  Invest_Data data = SampleInvestment();
  const std::string current = HexPieces({MarkerHex(2), InvestmentFieldsHex(), DoubleHex(5), DoubleHex(6)});
  const std::string old = HexPieces({kInvestmentOldHeader, InvestmentFieldsHex()});
  EXPECT_EQ(RecordHex(data), current);
  data.ForceLoadVersion(1);
  EXPECT_EQ(RecordHex(data), old);
  EXPECT_EQ(data.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(RecordHex(data), old);

  // Read back: each form into a new record, written again as it was read.
  Invest_Data fromCurrent, fromOld;
  ReadRecordHex(current, fromCurrent);
  EXPECT_EQ(fromCurrent.InvestorPRMax(), 6.0);
  EXPECT_EQ(RecordHex(fromCurrent), current);
  ReadRecordHex(old, fromOld);
  EXPECT_EQ(fromOld.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(fromOld.InvestorPRMin(), 0.0);
  EXPECT_EQ(fromOld.SharesOutstanding(), 1000);
  EXPECT_EQ(RecordHex(fromOld), old);
  // The tag is not tested; a marker holding 1 reads as version 1 without a header.
  Invest_Data otherTag, markedOld;
  ReadRecordHex(HexPieces({WordHex(7), WordHex(1), InvestmentFieldsHex()}), otherTag);
  EXPECT_EQ(otherTag.GetLoadVersion().Number(), 1u);
  ReadRecordHex(HexPieces({MarkerHex(1), InvestmentFieldsHex()}), markedOld);
  EXPECT_EQ(markedOld.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(RecordHex(markedOld), old);
  // A copy of an old record writes the current form.
  EXPECT_EQ(RecordHex(Invest_Data(fromOld)), HexPieces({MarkerHex(2), InvestmentFieldsHex(), DoubleHex(0), DoubleHex(0)}));
}

TEST(InvestData, NamedValuesHoldTheFieldsWithoutTheOldHeader) {
  Invest_Data data = SampleInvestment();
  data.ForceLoadVersion(1);
  const std::string names = testing_firm::FieldTableNames(data);
  EXPECT_EQ(names.substr(0, 29), "loadVersion oid dividend debt");
  EXPECT_EQ(names.substr(names.size() - 27), "investorPRMin investorPRMax");
  EXPECT_EQ(names.find("tag"), std::string::npos);
  Variable named;
  data >> named;
  Invest_Data back;
  back << named;
  EXPECT_EQ(back.InvestorPRMax(), 6.0);
  EXPECT_EQ(back.SharesOutstanding(), 1000);
}

TEST(InvestData, MalformedOldHeadersAndBadVersions) {
  // An old version word other than 1 comes from outside: Xmsg, not a fatal check.
  XDRInOutStream stream;
  const std::string bytes = testing_bytes::Bytes(HexPieces({WordHex(110), WordHex(2), InvestmentFieldsHex()}));
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  Invest_Data read;
  EXPECT_NE(XmsgText([&] { stream >> read; }).find("Invest_Data: malformed record"), std::string::npos);
  // A record forced to 0 cannot stream; forcing above the version is refused.
  Invest_Data zero;
  zero.ForceLoadVersion(0);
  EXPECT_FATAL(RecordHex(zero), "::BaseType(a.loadVersion) == INVESTMENT_DATA_VERSION");
  EXPECT_FATAL(Invest_Data().ForceLoadVersion(3), "::Compare(x, loadVersion) <= 0");
}

BrandingData SampleBranding() {
  BrandingData data;
  data.OID(OID_InvestmentDecision(9));
  data.Branding(1);
  data.PrevBranding(2);
  data.BrandingMin(3);
  data.BrandingMax(4);
  return data;
}

TEST(BrandingData, TheVersionStandsAfterTheThirdFieldAndReadersMeetTheirForm) {
  const std::string three = HexPieces({WordHex(9), DoubleHex(1), DoubleHex(2)});
  const std::string current = HexPieces({three, MarkerHex(1), DoubleHex(3), DoubleHex(4)});
  BrandingData data = SampleBranding();
  EXPECT_EQ(RecordHex(data), current);
  data.ForceLoadVersion(0);
  EXPECT_EQ(RecordHex(data), three);

  BrandingData read;
  ReadRecordHex(current, read);
  EXPECT_EQ(read.BrandingMax(), 4.0);
  EXPECT_EQ(RecordHex(read), current);
  // A reader forced to 0 reads the three fields and keeps its bounds.
  BrandingData old;
  old.BrandingMin(7);
  old.ForceLoadVersion(0);
  ReadRecordHex(three, old);
  EXPECT_EQ(old.BrandingMin(), 7.0);
  EXPECT_EQ(old.PrevBranding(), 2.0);
  EXPECT_EQ(RecordHex(old), three);
  // Forcing is unchecked; a version above 1 streams as version 1 and is stored as its number.
  data.ForceLoadVersion(5);
  EXPECT_EQ(RecordHex(data), HexPieces({three, MarkerHex(5), DoubleHex(3), DoubleHex(4)}));
  // Assignment copies the values and keeps the target's version.
  BrandingData target;
  target = old;
  EXPECT_EQ(target.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(target.BrandingMin(), 7.0);
}

TEST(BrandingData, TheFieldTableHoldsTheVersionInItsStreamPlace) {
  EXPECT_EQ(testing_firm::FieldTableNames(SampleBranding()),
            "oid branding prevBranding version brandingMin brandingMax");
}

TEST(StrategyDocData, TheBytesStreamAndCopyWhole) {
  StrategyDocData doc;
  doc.StrategyPeriodOID(OID_StrategyPeriod(3));
  doc.FirmOID(OID_Firm(4));
  doc.Period(-2);
  EXPECT_EQ(RecordHex(doc), HexPieces({WordHex(3), WordHex(4), "00 00 FF FE", WordHex(0)}));
  doc.Data(MemoryBuffer("{\\rtf1}", 7));
  const std::string full = HexPieces({WordHex(3), WordHex(4), "00 00 FF FE", WordHex(7), "7B 5C 72 74 66 31 7D 00"});
  EXPECT_EQ(RecordHex(doc), full);

  // Reading replaces the bytes a record held; a copy owns its own bytes.
  StrategyDocData read = doc;
  ReadRecordHex(full, read);
  EXPECT_EQ(testing_bytes::Hex(read.Data()), "7B 5C 72 74 66 31 7D");
  StrategyDocData copy(read);
  copy.Data(MemoryBuffer("x", 1));
  EXPECT_EQ(read.Data().Len(), 7u);
  StrategyDocData empty;
  ReadRecordHex(RecordHex(StrategyDocData()), empty);
  EXPECT_EQ(empty.Data().Len(), 0u);
}

}  // namespace
