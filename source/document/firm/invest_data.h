// A firm's finance decision for one period with what the finance screens show beside it: the
// decisions (dividend, debt raised and repaid, equity issued and repurchased, investor
// relations, borrowing from and repaying an owning firm), last period's values, the balance
// sheet figures and each decision's bounds.
//
// A data class (data_record.h) registered as "Invest_Data", current version 2, version name
// "loadVersion". Version 1 is the old form: no marker but the header "tag" 110 and "version" 1
// (tagged_old_form.h), and without "investorPRMin" and "investorPRMax". A record of version 1
// (read from an old stream, or forced) writes the old form; version 0 is no valid load version
// (fatal "::BaseType(a.loadVersion) == INVESTMENT_DATA_VERSION" when it streams). Copies start
// at version 2; assignment copies every field but the load version; `ForceLoadVersion` may only
// lower the version (fatal "::Compare(x, loadVersion) <= 0"). A value owned by one thread.
#pragma once

#include "document/firm/tagged_old_form.h"
#include "gen/model/modeloid.h"

#define KS_INVEST_DATA_FIELDS(X)                                                                  \
  X(FIELD, OID_InvestmentDecision, oid, OID, "oid", Always)                                       \
  X(FIELD, double, dividend, Dividend, "dividend", Always)                                        \
  X(FIELD, double, debtRaised, DebtRaised, "debtRaised", Always)                                  \
  X(FIELD, double, debtRepayed, DebtRepayed, "debtRepayed", Always)                               \
  X(FIELD, double, equityIssued, EquityIssued, "equityIssued", Always)                            \
  X(FIELD, double, equityRepurchased, EquityRepurchased, "equityRepurchased", Always)             \
  X(FIELD, double, oldDebt, OldDebt, "oldDebt", Always)                                           \
  X(FIELD, double, oldEquity, OldEquity, "oldEquity", Always)                                     \
  X(FIELD, LONG, sharesOutstanding, SharesOutstanding, "sharesOutstanding", Always)               \
  X(FIELD, double, oldDividend, OldDividend, "oldDividend", Always)                               \
  X(FIELD, double, equityExpansionLimit, EquityExpansionLimit, "equityExpansionLimit", Always)    \
  X(FIELD, double, sharePrice, SharePrice, "sharePrice", Always)                                  \
  X(FIELD, double, equityContractionLimit, EquityContractionLimit, "equityContractionLimit", Always) \
  X(FIELD, double, upperDividendLimit, UpperDividendLimit, "upperDividendLimit", Always)          \
  X(FIELD, double, longTermDebt, LongTermDebt, "longTermDebt", Always)                            \
  X(FIELD, double, debtEquityLimit, DebtEquityLimit, "debtEquityLimit", Always)                   \
  X(FIELD, double, overdraft, Overdraft, "overdraft", Always)                                     \
  X(FIELD, double, shareHolderFunds, ShareHolderFunds, "shareHolderFunds", Always)                \
  X(FIELD, double, oweRaised, OweRaised, "oweRaised", Always)                                     \
  X(FIELD, double, oweRepayed, OweRepayed, "oweRepayed", Always)                                  \
  X(FIELD, double, oldOwe, OldOwe, "oldOwe", Always)                                              \
  X(FIELD, double, interestRepayed, InterestRepayed, "interestRepayed", Always)                   \
  X(FIELD, double, oldInterest, OldInterest, "oldInterest", Always)                               \
  X(FIELD, bool, hasOwner, HasOwner, "hasOwner", Always)                                          \
  X(FIELD, double, marketEquity, MarketEquity, "marketEquity", Always)                            \
  X(FIELD, double, minEquityIssue, MinEquityIssue, "minEquityIssue", Always)                      \
  X(FIELD, double, maxEquityIssue, MaxEquityIssue, "maxEquityIssue", Always)                      \
  X(FIELD, double, minEquityRepurchase, MinEquityRepurchase, "minEquityRepurchase", Always)       \
  X(FIELD, double, maxEquityRepurchase, MaxEquityRepurchase, "maxEquityRepurchase", Always)       \
  X(FIELD, double, minDebtRaise, MinDebtRaise, "minDebtRaise", Always)                            \
  X(FIELD, double, maxDebtRaise, MaxDebtRaise, "maxDebtRaise", Always)                            \
  X(FIELD, double, minDebtRepay, MinDebtRepay, "minDebtRepay", Always)                            \
  X(FIELD, double, maxDebtRepay, MaxDebtRepay, "maxDebtRepay", Always)                            \
  X(FIELD, double, investorPR, InvestorPR, "investorPR", Always)                                  \
  X(FIELD, double, oldInvestorPR, OldInvestorPR, "oldInvestorPR", Always)                         \
  X(FIELD, double, investorPRMin, InvestorPRMin, "investorPRMin", Since(2))                       \
  X(FIELD, double, investorPRMax, InvestorPRMax, "investorPRMax", Since(2))

// The old form of `Invest_Data`.
struct InvestDataOldForm {
  static constexpr DWORD kTag = 110;
  static constexpr DWORD kWord = 1;
  static constexpr DWORD kCurrent = 2;
  static constexpr const char* kVersionCheck = "::BaseType(a.loadVersion) == INVESTMENT_DATA_VERSION";
};

class Invest_Data : public DataRecord<Invest_Data, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "Invest_Data";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  using LegacyHeader = TaggedOldForm<InvestDataOldForm>;
  KS_RECORD_FIELDS(Invest_Data, KS_INVEST_DATA_FIELDS)

  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(Invest_Data)
