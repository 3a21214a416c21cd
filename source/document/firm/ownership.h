// A firm's ownership decisions and the facts behind them, between the model and the screens.
//
//   SECRequirements    the market regulator's rules: three numbers and a message
//   OwnerDec_Data      what the viewing firm (`MyFirmOID`) sees of one firm of its industry
//                      (`ThisFirmOID`) in a decision period: takeover and ownership state, its
//                      bid or sale offer, the figures of a sale or takeover, the firm's capital
//                      transfers of the period with their limits; `CalcDERatio`
//   ShareInvest_Data   the whole answer for a viewing firm and a period: the requirements and
//                      one `OwnerDec_Data` per firm, in the order appended (readers scan)
//
// Data classes (data_record.h) registered under their names, current version 3; the version
// stands late in the stream under "version": last in the requirements and the share
// investment, after "ownerName" in `OwnerDec_Data`, whose rows after it follow its gates
// (1: the investor-relations and dividend limits, 2: the owning-company debt limit, 3: the
// takeover-bid limit and the owner). A reader takes the version it meets there. Copies start at
// version 3 (a share investment's records too); assignment copies all but the load version.
// `ForceLoadVersion` is unchecked in the requirements and `OwnerDec_Data`; a share investment
// may only lower its version (fatal "::Compare(loadVersion, version) <= 0") and forces its
// requirements and records with it. Values owned by one thread at a time; a position at or past
// the count is a fatal check.
#pragma once

#include "document/dataclass/data_record.h"
#include "document/scenario/owned_records.h"
#include "gen/model/modeloid.h"

#define KS_SEC_REQUIREMENTS_FIELDS(X)                                              \
  X(FIELD, double, percentOfMarket, PercentOfMarket, "percentOfMarket", Always)   \
  X(FIELD, double, maxGroupSales, MaxGroupSales, "maxGroupSales", Always)         \
  X(FIELD, double, requiredToDivest, RequiredToDivest, "requiredToDivest", Always) \
  X(FIELD, LString, secMessage, SECMessage, "secMessage", Always)                 \
  X(VERSION)

class SECRequirements : public DataRecord<SECRequirements, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "SECRequirements";
  static constexpr DWORD kCurrentVersion = 3;
  static constexpr bool kVersionInFields = true;
  KS_RECORD_FIELDS(SECRequirements, KS_SEC_REQUIREMENTS_FIELDS)
};

#define KS_OWNER_DEC_DATA_FIELDS(X)                                                                  \
  X(FIELD, OID_OwnershipDecision, ownershipDecOID, OwnershipDecisionOID, "ownershipDecOID", Always) \
  X(FIELD, OID_FirmPeriod, thisFirmPeriodOID, ThisFirmPeriodOID, "thisFirmPeriodOID", Always)       \
  X(FIELD, OID_Firm, thisFirmOID, ThisFirmOID, "thisFirmOID", Always)                               \
  X(FIELD, OID_Firm, myFirmOID, MyFirmOID, "myFirmOID", Always)                                     \
  X(FIELD, short, decPeriod, DecisionPeriod, "decPeriod", Always)                                   \
  X(MEMBER, DWORD, iconState, "iconState", Always)                                                  \
  X(MEMBER, DWORD, bidState, "bidState", Always)                                                    \
  X(FIELD, double, takeoverBid, TakeoverBid, "takeoverBid", Always)                                 \
  X(FIELD, bool, sellInterest, SellInterest, "sellInterest", Always)                                \
  X(FIELD, double, increaseEquity, IncreaseEquity, "increaseEquity", Always)                        \
  X(FIELD, double, decreaseEquity, DecreaseEquity, "decreaseEquity", Always)                        \
  X(FIELD, double, dividend, Dividend, "dividend", Always)                                          \
  X(FIELD, double, increaseLoan, IncreaseLoan, "increaseLoan", Always)                              \
  X(FIELD, double, decreaseLoan, DecreaseLoan, "decreaseLoan", Always)                              \
  X(FIELD, double, increaseLTDebt, IncreaseLTDebt, "increaseLTDebt", Always)                        \
  X(FIELD, double, decreaseLTDebt, DecreaseLTDebt, "decreaseLTDebt", Always)                        \
  X(FIELD, double, companyValue, CompanyValue, "companyValue", Always)                              \
  X(FIELD, double, sharesOwned, SharesOwned, "sharesOwned", Always)                                 \
  X(FIELD, double, takeoverPremium, TakeoverPremium, "takeoverPremium", Always)                     \
  X(FIELD, double, salesRealisation, SalesRealisation, "salesRealisation", Always)                  \
  X(FIELD, double, debtWrittenOff, DebtWrittenOff, "debtWrittenOff", Always)                        \
  X(FIELD, double, shareValuePurchased, ShareValuePurchased, "shareValuePurchased", Always)         \
  X(FIELD, double, shareValueSoldBack, ShareValueSoldBack, "shareValueSoldBack", Always)            \
  X(FIELD, double, dividendReceived, DividendReceived, "dividendReceived", Always)                  \
  X(FIELD, double, increaseInValue, IncreaseInValue, "increaseInValue", Always)                     \
  X(FIELD, double, loanBalance, LoanBalance, "loanBalance", Always)                                 \
  X(FIELD, double, prevDividend, PrevDividend, "prevDividend", Always)                              \
  X(FIELD, double, bookEquity, BookEquity, "bookEquity", Always)                                    \
  X(FIELD, double, marketEquity, MarketEquity, "marketEquity", Always)                              \
  X(FIELD, double, debtToOwner, DebtToOwner, "debtToOwner", Always)                                 \
  X(FIELD, double, longTermDebt, LongTermDebt, "longTermDebt", Always)                              \
  X(FIELD, double, overdraft, Overdraft, "overdraft", Always)                                       \
  X(FIELD, double, minimumBid, MinimumRealisticBid, "minimumBid", Always)                           \
  X(FIELD, double, returnToShareholders, ReturnToShareholders, "returnToShareholders", Always)       \
  X(FIELD, LONG, numberShares, NumberShares, "numberShares", Always)                                \
  X(FIELD, double, decisionCash, DecisionCash, "decisionCash", Always)                              \
  X(FIELD, double, maxLTDebtDecrease, MaxLTDebtDecrease, "maxLTDebtDecrease", Always)               \
  X(FIELD, double, maxLTDebtIncrease, MaxLTDebtIncrease, "maxLTDebtIncrease", Always)               \
  X(FIELD, double, maxEquityInvest, MaxEquityInvest, "maxEquityInvest", Always)                     \
  X(FIELD, double, maxEquityDivest, MaxEquityDivest, "maxEquityDivest", Always)                     \
  X(FIELD, double, debtToOwningCoPc, DebtToOwningCoPc, "debtToOwningCoPc", Always)                  \
  X(FIELD, double, prevDebtToOwningCoPc, PrevDebtToOwningCoPc, "prevDebtToOwningCoPc", Always)      \
  X(FIELD, double, debtEquityLimit, DebtEquityLimit, "debtEquityLimit", Always)                     \
  X(FIELD, double, investorPR, InvestorPR, "investorPR", Always)                                    \
  X(FIELD, double, prevInvestorPR, PrevInvestorPR, "prevInvestorPR", Always)                        \
  X(FIELD, LString, bidFailedMsg, BidFailedMsg, "bidFailedMsg", Always)                             \
  X(FIELD, LString, companyName, CompanyName, "companyName", Always)                                \
  X(FIELD, LString, ownerName, OwnerName, "ownerName", Always)                                      \
  X(VERSION)                                                                                        \
  X(FIELD, double, investorPRMin, InvestorPRMin, "investorPRMin", Since(1))                         \
  X(FIELD, double, investorPRMax, InvestorPRMax, "investorPRMax", Since(1))                         \
  X(FIELD, double, dividendMin, DividendMin, "dividendMin", Since(1))                               \
  X(FIELD, double, dividendMax, DividendMax, "dividendMax", Since(1))                               \
  X(FIELD, double, maxDebtToOwningCoPc, MaxDebtToOwningCoPc, "maxDebtToOwningCoPc", Since(2))       \
  X(FIELD, double, takeoverBidMax, TakeoverBidMax, "takeoverBidMax", Since(3))                      \
  X(FIELD, OID_Firm, ownerFirmOID, OwnerFirmOID, "ownerFirmOID", Since(3))

class OwnerDec_Data : public DataRecord<OwnerDec_Data, NamedVersioned> {
 public:
  // The picture and state of the firm's row (see the share-investment list).
  enum IconStates : DWORD {
    ourCompany = 0,
    ourCompanyOwned = 1,
    otherCompany = 2,
    ownedDirectly = 3,
    otherCompanyOwned = 4,
    ownedThroughSubsidiary = 5,
    ownedOfferedForSale = 6,
  };
  // Takeover availability and ownership.
  enum BidStates : DWORD {
    notAvailable = 0,
    availableNoBid = 1,
    availableWithBid = 2,
    ownedByUs = 3,
    ownedOfferedByUs = 4,
  };

  static constexpr char kClassName[] = "OwnerDec_Data";
  static constexpr DWORD kCurrentVersion = 3;
  static constexpr bool kVersionInFields = true;
  KS_RECORD_FIELDS(OwnerDec_Data, KS_OWNER_DEC_DATA_FIELDS)
  // The field table's order: the later limits beside the values they bound, the version last.
  static constexpr const char* kTableOrder[] = {
      "ownershipDecOID", "thisFirmPeriodOID", "thisFirmOID", "myFirmOID", "decPeriod", "iconState", "bidState",
      "takeoverBid", "takeoverBidMax", "sellInterest", "increaseEquity", "decreaseEquity", "dividend",
      "increaseLoan", "decreaseLoan", "increaseLTDebt", "decreaseLTDebt", "companyValue", "sharesOwned",
      "takeoverPremium", "salesRealisation", "debtWrittenOff", "shareValuePurchased", "shareValueSoldBack",
      "dividendReceived", "increaseInValue", "loanBalance", "prevDividend", "bookEquity", "marketEquity",
      "debtToOwner", "longTermDebt", "overdraft", "minimumBid", "returnToShareholders", "numberShares",
      "decisionCash", "maxLTDebtDecrease", "maxLTDebtIncrease", "maxEquityInvest", "maxEquityDivest",
      "debtToOwningCoPc", "maxDebtToOwningCoPc", "prevDebtToOwningCoPc", "debtEquityLimit", "investorPR",
      "prevInvestorPR", "bidFailedMsg", "companyName", "ownerName", "ownerFirmOID", "investorPRMin",
      "investorPRMax", "dividendMin", "dividendMax", "version"};

  OwnerDec_Data();

  IconStates IconState() const { return static_cast<IconStates>(iconState); }
  void IconState(IconStates state) { iconState = state; }
  BidStates BidState() const { return static_cast<BidStates>(bidState); }
  void BidState(BidStates state) { bidState = state; }

  // The debt-to-equity ratio after the period's decisions: debt over equity (both after the
  // decisions, the dividend paid on every share), capped at 100; 100 when the equity is not
  // positive.
  double CalcDERatio() const;
};

class OwnerDecDataArray;
extern template class OwnedRecords<OwnerDecDataArray>;  // in ownership.cpp

#define KS_SHARE_INVEST_DATA_FIELDS(X)                                                      \
  X(MEMBER, SECRequirements, secReq, "secReq", Always)                                   \
  X(MEMBER, OwnedRecords<OwnerDecDataArray>, ownerDecArray, "ownerDecArray", StreamOnly) \
  X(VERSION)

class ShareInvest_Data : public DataRecord<ShareInvest_Data, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ShareInvest_Data";
  static constexpr DWORD kCurrentVersion = 3;
  static constexpr bool kVersionInFields = true;
  KS_RECORD_FIELDS(ShareInvest_Data, KS_SHARE_INVEST_DATA_FIELDS)
  static constexpr const char* kTableOrder[] = {"secReq", "ownerDecArray", "version"};

  DWORD Count() const;
  OwnerDec_Data& operator[](unsigned int index);
  const OwnerDec_Data& operator[](unsigned int index) const;
  void Append(const OwnerDec_Data& record);
  void Empty();
  const SECRequirements& GetSECRequirements() const { return secReq; }
  void SetSECRequirements(const SECRequirements& requirements) { secReq = requirements; }

  void ForceLoadVersion(const VersionId& version) override;

 protected:
  friend class DataRecord<ShareInvest_Data, NamedVersioned>;
  static void DescribeTail(RecordTable<ShareInvest_Data>& table);
};

KS_DECLARE_TYPED_ITEM(SECRequirements)
KS_DECLARE_TYPED_ITEM(OwnerDec_Data)
KS_DECLARE_TYPED_ITEM(ShareInvest_Data)
