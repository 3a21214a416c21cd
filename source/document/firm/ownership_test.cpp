#include "document/firm/ownership.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "document/firm/firm_test_bytes.h"
#include "support/lstring_text.h"

namespace {

using testing_firm::DoubleHex;
using testing_firm::HexPieces;
using testing_firm::MarkerHex;
using testing_firm::ReadRecordHex;
using testing_firm::RecordHex;
using testing_firm::TextHex;
using testing_firm::WordHex;
using testing_firm::ZeroDoublesHex;

// A firm owned by the viewing firm: book equity 1000, 100 shares, dividend 2, long-term debt
// 400, overdraft 100, and each later limit set to its own number (11 to 16, the owner 6).
OwnerDec_Data OwnedFirmView() {
  OwnerDec_Data data;
  data.ThisFirmOID(OID_Firm(5));
  data.MyFirmOID(OID_Firm(6));
  data.DecisionPeriod(3);
  data.IconState(OwnerDec_Data::ownedDirectly);
  data.BidState(OwnerDec_Data::ownedByUs);
  data.TakeoverBid(1);
  data.Dividend(2);
  data.BookEquity(1000);
  data.LongTermDebt(400);
  data.Overdraft(100);
  data.NumberShares(100);
  data.CompanyName("Beta");
  data.InvestorPRMin(11);
  data.InvestorPRMax(12);
  data.DividendMin(13);
  data.DividendMax(14);
  data.MaxDebtToOwningCoPc(15);
  data.TakeoverBidMax(16);
  data.OwnerFirmOID(OID_Firm(6));
  return data;
}

// Rows 1 to 48 of that firm.
std::string OwnedFirmRowsHex() {
  return HexPieces({WordHex(0), WordHex(0), WordHex(5), WordHex(6), WordHex(3), WordHex(3), WordHex(3), DoubleHex(1),
                  WordHex(0), ZeroDoublesHex(2), DoubleHex(2), ZeroDoublesHex(2), ZeroDoublesHex(13), DoubleHex(1000),
                  ZeroDoublesHex(2), DoubleHex(400), DoubleHex(100), ZeroDoublesHex(2), WordHex(100),
                  ZeroDoublesHex(10), TextHex(""), TextHex("Beta"), TextHex("")});
}

// The rows a version adds after the version.
std::string OwnedFirmLaterRowsHex(DWORD version) {
  return HexPieces({version >= 1 ? HexPieces({DoubleHex(11), DoubleHex(12), DoubleHex(13), DoubleHex(14)}) : "",
                  version >= 2 ? DoubleHex(15) : "", version >= 3 ? HexPieces({DoubleHex(16), WordHex(6)}) : ""});
}

TEST(OwnerDecData, DefaultsOfANewRecord) {
  const OwnerDec_Data data;
  EXPECT_EQ(data.IconState(), OwnerDec_Data::otherCompany);
  EXPECT_EQ(data.BidState(), OwnerDec_Data::availableNoBid);
  EXPECT_EQ(data.DecisionPeriod(), 0);
  EXPECT_FALSE(data.SellInterest());
  EXPECT_EQ(data.GetLoadVersion().Number(), 3u);
  OwnerDec_Data read;
  ReadRecordHex(RecordHex(data), read);
  EXPECT_EQ(RecordHex(read), RecordHex(data));
}

TEST(OwnerDecData, GoldenBytesPerVersionWithTheVersionAfterTheOwnerName) {
  for (DWORD version : {3u, 2u, 1u, 0u}) {
    SCOPED_TRACE(version);
    const std::string bytes =
        HexPieces({OwnedFirmRowsHex(), version == 0 ? "" : MarkerHex(version), OwnedFirmLaterRowsHex(version)});
    OwnerDec_Data data = OwnedFirmView();
    data.ForceLoadVersion(version);
    EXPECT_EQ(RecordHex(data), bytes);
    // A new reader takes the version it meets and the rows of that version; the rest stay 0.
    OwnerDec_Data read;
    ReadRecordHex(bytes, read);
    EXPECT_EQ(read.GetLoadVersion().Number(), version);
    EXPECT_EQ(read.InvestorPRMin(), version >= 1 ? 11.0 : 0.0);
    EXPECT_EQ(read.DividendMax(), version >= 1 ? 14.0 : 0.0);
    EXPECT_EQ(read.MaxDebtToOwningCoPc(), version >= 2 ? 15.0 : 0.0);
    EXPECT_EQ(read.TakeoverBidMax(), version >= 3 ? 16.0 : 0.0);
    EXPECT_EQ(read.OwnerFirmOID().Number(), version >= 3 ? 6u : 0u);
    EXPECT_EQ(read.BidState(), OwnerDec_Data::ownedByUs);
    EXPECT_EQ(RecordHex(read), bytes);
  }
  // Forcing is unchecked: up again to 3 writes every row.
  OwnerDec_Data data = OwnedFirmView();
  data.ForceLoadVersion(0);
  data.ForceLoadVersion(3);
  EXPECT_EQ(RecordHex(data), HexPieces({OwnedFirmRowsHex(), MarkerHex(3), OwnedFirmLaterRowsHex(3)}));
}

TEST(OwnerDecData, TheFieldTableFollowsTheDeclarationOrder) {
  const std::string names = testing_firm::FieldTableNames(OwnedFirmView());
  EXPECT_EQ(names.substr(0, names.find(" sellInterest")),
            "ownershipDecOID thisFirmPeriodOID thisFirmOID myFirmOID decPeriod iconState bidState takeoverBid "
            "takeoverBidMax");
  EXPECT_NE(names.find("debtToOwningCoPc maxDebtToOwningCoPc prevDebtToOwningCoPc"), std::string::npos);
  EXPECT_EQ(names.substr(names.find(" ownerName")),
            " ownerName ownerFirmOID investorPRMin investorPRMax dividendMin dividendMax version");
  EXPECT_EQ(testing_firm::FieldTableNames(ShareInvest_Data()).substr(0, 6), "secReq");
}

TEST(OwnerDecData, DebtToEquityRatioAfterTheDecisions) {
  // Columns: book equity, increase and decrease of equity, dividend per share, shares;
  // long-term debt, its increase and decrease, overdraft, debt to owner, loan increase and
  // decrease; the ratio.
  struct DERatioCase {
    double bookEquity, increaseEquity, decreaseEquity, dividend;
    LONG shares;
    double longTermDebt, increaseLTDebt, decreaseLTDebt, overdraft, debtToOwner, increaseLoan, decreaseLoan;
    double ratio;
  } cases[] = {
      // The worked example: (400 + 100) / (1000 - 2 * 100) = 500 / 800.
      {1000, 0, 0, 2, 100, 400, 0, 0, 100, 0, 0, 0, 0.625},
      // Equity exactly 0 (1000 - 10 * 100), and negative equity, whatever the debt.
      {1000, 0, 0, 10, 100, 400, 0, 0, 0, 0, 0, 0, 100},
      {100, 0, 50, 0, 0, 1e9, 0, 0, 0, 0, 0, 0, 100},
      {-5, 0, 0, 0, 0, -1e9, 0, 0, 0, 0, 0, 0, 100},
      // A ratio of 250 is capped; exactly 100 stays 100.
      {10, 0, 0, 0, 0, 2500, 0, 0, 0, 0, 0, 0, 100},
      {10, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0, 100},
      // Every decision in its place: equity 1000 + 200 - 100 - 1 * 100 = 1000; debt 300 + 50 -
      // 25 + 75 + 100 + 20 - 20 = 500.
      {1000, 200, 100, 1, 100, 300, 50, 25, 75, 100, 20, 20, 0.5},
      // A negative debt with positive equity stays negative.
      {1000, 0, 0, 0, 0, -500, 0, 0, 0, 0, 0, 0, -0.5},
  };
  for (const DERatioCase& c : cases) {
    OwnerDec_Data data;
    data.BookEquity(c.bookEquity);
    data.IncreaseEquity(c.increaseEquity);
    data.DecreaseEquity(c.decreaseEquity);
    data.Dividend(c.dividend);
    data.NumberShares(c.shares);
    data.LongTermDebt(c.longTermDebt);
    data.IncreaseLTDebt(c.increaseLTDebt);
    data.DecreaseLTDebt(c.decreaseLTDebt);
    data.Overdraft(c.overdraft);
    data.DebtToOwner(c.debtToOwner);
    data.IncreaseLoan(c.increaseLoan);
    data.DecreaseLoan(c.decreaseLoan);
    EXPECT_DOUBLE_EQ(data.CalcDERatio(), c.ratio) << c.bookEquity << " " << c.longTermDebt;
  }
}

TEST(SECRequirements, TheVersionStandsLast) {
  SECRequirements rules;
  rules.PercentOfMarket(0.5);
  rules.SECMessage("Divest");
  const std::string fields = HexPieces({DoubleHex(0.5), ZeroDoublesHex(2), TextHex("Divest")});
  EXPECT_EQ(RecordHex(rules), HexPieces({fields, MarkerHex(3)}));
  rules.ForceLoadVersion(0);
  EXPECT_EQ(RecordHex(rules), fields);
  SECRequirements read;
  ReadRecordHex(fields, read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(testing_support::Str(read.SECMessage()), "Divest");
}

TEST(ShareInvestData, StreamsTheRulesTheRecordsAndThenItsVersion) {
  ShareInvest_Data share;
  EXPECT_EQ(RecordHex(share), HexPieces({RecordHex(SECRequirements()), WordHex(0), MarkerHex(3)}));
  share.Empty();
  EXPECT_EQ(share.Count(), 0u);
  share.Append(OwnedFirmView());
  OwnerDec_Data other;
  other.ThisFirmOID(OID_Firm(9));
  share.Append(other);
  EXPECT_EQ(share[0].ThisFirmOID().Number(), 5u);
  EXPECT_FATAL(share[2], "index < ownerDecArray->Count()");

  // Forced to 1: the rules and every record at version 1.
  share.ForceLoadVersion(1);
  SECRequirements rules1;
  rules1.ForceLoadVersion(1);
  OwnerDec_Data firm1 = OwnedFirmView(), other1 = other;
  firm1.ForceLoadVersion(1);
  other1.ForceLoadVersion(1);
  const std::string bytes1 = HexPieces({RecordHex(rules1), WordHex(2), RecordHex(firm1), RecordHex(other1), MarkerHex(1)});
  EXPECT_EQ(RecordHex(share), bytes1);
  EXPECT_EQ(RecordHex(firm1), HexPieces({OwnedFirmRowsHex(), MarkerHex(1), OwnedFirmLaterRowsHex(1)}));
  EXPECT_FATAL(share.ForceLoadVersion(3), "::Compare(loadVersion, version) <= 0");
  EXPECT_EQ(share.GetLoadVersion().Number(), 1u);

  // Read back in that form; a copy has records at version 3 again.
  ShareInvest_Data read;
  read.Append(other);
  ReadRecordHex(bytes1, read);
  ASSERT_EQ(read.Count(), 2u);
  EXPECT_EQ(read[0].GetLoadVersion().Number(), 1u);
  EXPECT_EQ(read.GetSECRequirements().GetLoadVersion().Number(), 1u);
  EXPECT_EQ(RecordHex(read), bytes1);
  const ShareInvest_Data copy(read);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 3u);
  EXPECT_EQ(copy[0].GetLoadVersion().Number(), 3u);
  EXPECT_EQ(copy[0].TakeoverBidMax(), 0.0);  // not in the version-1 stream
  ShareInvest_Data assigned;
  assigned = read;
  EXPECT_EQ(assigned[1].GetLoadVersion().Number(), 3u);
  EXPECT_EQ(assigned.GetLoadVersion().Number(), 3u);
}

}  // namespace
