#include "document/decisions/market_research.h"

#include <gtest/gtest.h>

#include <string>

#include "document/decisions/decision_test_bytes.h"
#include "standard/memory_stream.h"

namespace {

using testing_decisions::DoubleHex;
using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;
using testing_decisions::VersionHex;

MarketResearchData ResearchOffer(LONG id, const char* logicalName, const char* subjectType, DWORD subject,
                                 DWORD period) {
  MarketResearchData offer;
  offer.OID(id);
  offer.LogicalName(logicalName);
  offer.SubjectType(subjectType);
  offer.Subject_OID(OId(subject));
  offer.Period(period);
  return offer;
}

TEST(MarketResearchData, SubjectTypePeriodAndIconFromVersion4) {
  MarketResearchData offer = ResearchOffer(1, "R", "S", 7, 3);
  offer.Name("n");
  offer.Cost(2);
  offer.Icon("i");
  XDRInOutStream contextStream;
  contextStream << Context(static_cast<const Context&>(offer));  // a copied context has version 0
  const std::string body = "00 00 00 01 00 00 00 01 6E 00 00 00 00 00 00 01 52 00 00 00 00 00 00 00 00 00 00 00 " +
                           DoubleHex(2) + " 00 00 00 07 " + testing_bytes::Hex(contextStream);
  const std::string tail = " 00 00 00 01 53 00 00 00 00 00 00 03 00 00 00 01 69 00 00 00";
  struct ResearchGate {
    DWORD version;
    std::string bytes;
  } gates[] = {{0, body}, {3, VersionHex(3) + body}, {4, VersionHex(4) + body + tail}, {15, VersionHex(15) + body + tail}};
  for (const ResearchGate& gate : gates) {
    SCOPED_TRACE(gate.version);
    MarketResearchData forced = offer;
    forced.ForceLoadVersion(gate.version);
    EXPECT_EQ(RecordHex(forced), gate.bytes);
    // Fields the form lacks keep what the object had.
    MarketResearchData read = ResearchOffer(9, "x", "old", 1, 8);
    ReadRecordHex(gate.bytes, read);
    EXPECT_EQ(RecordHex(read), gate.bytes);
    EXPECT_EQ(std::string(read.SubjectType().c_str()), gate.version >= 4 ? "S" : "old");
    EXPECT_EQ(read.Period(), gate.version >= 4 ? 3u : 8u);
  }
  // A copy of an offer read at version 3 writes all twelve fields again.
  MarketResearchData old;
  ReadRecordHex(gates[1].bytes, old);
  MarketResearchList list;
  list.Append(old);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 15u);
  EXPECT_EQ(RecordHex(list[0]), VersionHex(15) + body + " 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(MarketResearchData, DeletedMarkLivesInTheContext) {
  MarketResearchData offer;
  EXPECT_FALSE(offer.Deleted());
  offer.Deleted(true);
  EXPECT_TRUE(offer.Deleted());
  offer.Deleted(false);
  EXPECT_FALSE(offer.Deleted());
  EXPECT_NE(static_cast<const Context&>(offer).Exists("ReportDeleted"), rc_unknown);
  offer.Deleted(true);
  offer.Name("kept");
  offer = Context();
  EXPECT_FALSE(offer.Deleted());
  EXPECT_EQ(std::string(offer.Name().c_str()), "kept");
}

TEST(MarketResearchList, SignaturesAndFinders) {
  struct SignatureCase {
    const char* logicalName;
    const char* subjectType;
    DWORD subject, period;
    const char* signature;
  } cases[] = {
      {"SegmentReport", "Segment", 17, 3, "segmentreport:segment:17:3"},
      {"SegmentReport", "", 0, 0, "segmentreport::0:0"},
      {"Big", "Firm", 4294967295u, 4294967295u, "big:firm:4294967295:4294967295"},
  };
  for (const SignatureCase& c : cases)
    EXPECT_EQ(std::string(ResearchOffer(1, c.logicalName, c.subjectType, c.subject, c.period)._Signature().c_str()),
              c.signature);

  MarketResearchList list;
  list.Append(ResearchOffer(5, "A", "Segment", 1, 2));
  list.Append(ResearchOffer(6, "a", "SEGMENT", 1, 2));  // the same signature
  list.Append(ResearchOffer(6, "B", "", 0, 0));
  EXPECT_EQ(list.FindSignature("a:segment:1:2"), 0);
  EXPECT_EQ(list.FindSignature("A:segment:1:2"), -1);
  EXPECT_EQ(list.FindSignature("b::0:0"), 2);
  EXPECT_EQ(list.FindIndex(6), 1);
  EXPECT_EQ(list.FindIndex(7), -1);

  list.RemoveByOID(7);
  EXPECT_FALSE(list.Modify(ResearchOffer(7, "x", "", 0, 0)));
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_TRUE(list.Modify(ResearchOffer(6, "m", "", 0, 0)));
  EXPECT_EQ(std::string(list[1].LogicalName().c_str()), "m");
  EXPECT_EQ(std::string(list[2].LogicalName().c_str()), "B");
  list.RemoveByOID(6);
  EXPECT_EQ(list.FindSignature("b::0:0"), 1);
}

}  // namespace
