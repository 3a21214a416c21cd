#include "document/decisions/investment_decision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect_testing/expect_fatal.h"
#include "document/decisions/decision_test_bytes.h"
#include "support/xmsg_text.h"

namespace {

using testing_decisions::DoubleHex;
using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;
using testing_decisions::VersionHex;
using testing_decisions::WordHex;

// The fields by number (2 to 101), as the record lists them: their kinds; the numbers of the
// words (identifiers, counts, short, bools) and of the list, every other field being a double.
const std::set<int> kInvestmentWordFields = {2, 3, 4, 5, 6, 22, 23, 33, 52, 71};
constexpr int kInterestRatesField = 67;

// A record whose every field holds its own number (the bools true).
InvestmentDecisionItem NumberedInvestmentDecision() {
  InvestmentDecisionItem item;
  item.OID(2);
  item.DecisionOID(3);
  item.Period(4);
  item.FirmOID(5);
  item.BatchSize(6);
  item.WorkersFired(22);
  item.WorkersHired(23);
  item.OwningCoSoldUs(true);
  item.CurrentNumberOfShares(52.75);
  item.UseNewBetaLeveredAndNewDERatioCalc(true);
  return item;
}

// The fields each load version streams, from the record's table of forms.
std::vector<int> InvestmentFieldsOfVersion(DWORD version) {
  std::vector<int> fields;
  for (int n = 2; n <= 101; ++n) {
    bool streamed = true;
    if (n == 54) streamed = version >= 15;
    if (n == 61 || n == 62 || (n >= 66 && n <= 69)) streamed = version >= 9;
    if (n == 70 || n == 71) streamed = version >= 10;
    if (n >= 87 && n <= 92) streamed = version >= 14;
    if (n == 93 || n == 94) streamed = version >= 13;
    if (n >= 95) streamed = version >= 1;
    if (streamed) fields.push_back(n);
  }
  return fields;
}

TEST(InvestmentDecisionItem, EachVersionGateHasItsForm) {
  // Doubles get their field number as value through the named values of the field table.
  InvestmentDecisionItem sample = NumberedInvestmentDecision();
  Variable values;
  sample >> values;
  TwoTupleList list = static_cast<TwoTupleList>(values);
  VarArray numbered(list);
  int n = 1;
  for (DWORD i = 0; i < list.Count(); ++i, ++n) {
    if (n == 1 || kInvestmentWordFields.count(n) != 0 || n == kInterestRatesField) continue;
    numbered.Append(Variable(list[i].Name()), Variable(static_cast<double>(n)));
  }
  sample << Variable(static_cast<const TwoTupleList&>(numbered));
  ASSERT_EQ(sample.CurrentSharePrice(), 54.0);
  ASSERT_EQ(sample.BudgetAvailableCash(), 101.0);

  XDRInOutStream emptyList;
  emptyList << TwoTupleList();
  const std::string emptyListHex = testing_bytes::Hex(emptyList);

  for (DWORD version : {0u, 1u, 8u, 9u, 10u, 12u, 13u, 14u, 15u}) {
    SCOPED_TRACE(version);
    std::string expected = VersionHex(version);
    for (int field : InvestmentFieldsOfVersion(version)) {
      if (field == kInterestRatesField) expected += emptyListHex + " ";
      else if (field == 33 || field == 71) expected += WordHex(1) + " ";
      else if (kInvestmentWordFields.count(field) != 0) expected += WordHex(static_cast<std::uint32_t>(field)) + " ";
      else expected += DoubleHex(field) + " ";
    }
    expected.pop_back();
    InvestmentDecisionItem item = sample;
    item.ForceLoadVersion(version);
    EXPECT_EQ(RecordHex(item), expected);

    InvestmentDecisionItem read;
    ReadRecordHex(expected, read);
    EXPECT_EQ(read.GetLoadVersion().Number(), version);
    EXPECT_EQ(RecordHex(read), expected);
    // Fields after the gated ones are still read in order.
    EXPECT_EQ(read.CurrentSCUCapacity(), 72.0);
    EXPECT_EQ(read.CurrentSharePrice(), version >= 15 ? 54.0 : 0.0);
    EXPECT_EQ(read.NewPlantAccumulatedQualSysPerSCU(), version >= 13 ? 94.0 : 0.0);
  }
}

TEST(InvestmentDecisionItem, LocksAreNeitherStreamedNorTabledButCopied) {
  InvestmentDecisionItem item;
  item.BudgetCapacityLocked(true);
  item.BudgetFinancialLocked(true);
  InvestmentDecisionItem copy(item);
  EXPECT_TRUE(copy.BudgetCapacityLocked());
  InvestmentDecisionItem assigned;
  assigned = item;
  EXPECT_TRUE(assigned.BudgetFinancialLocked());
  EXPECT_FALSE(assigned.BudgetProductionLocked());

  InvestmentDecisionItem read;
  ReadRecordHex(RecordHex(item), read);
  EXPECT_FALSE(read.BudgetCapacityLocked());
  EXPECT_FALSE(read.BudgetFinancialLocked());
  EXPECT_EQ(InvestmentDecisionItem::MyDataDefinition().FirstElement() != nullptr, true);
  std::vector<std::string> names;
  for (const DataDefinition::Element* e = InvestmentDecisionItem::MyDataDefinition().FirstElement(); e != nullptr;
       e = e->next)
    names.push_back(e->name);
  EXPECT_EQ(names.size(), 101u);
  EXPECT_EQ(names[66], "interestRates");
}

TEST(InvestmentDecisionItem, NumberOfSharesTakesTheIntegerPartOfACount) {
  InvestmentDecisionItem item;
  item.CurrentNumberOfShares(12.9);
  EXPECT_EQ(item.CurrentNumberOfShares(), 12u);
  item.CurrentNumberOfShares(4294967295.5);
  EXPECT_EQ(item.CurrentNumberOfShares(), 4294967295u);
  for (double bad : {-1.0, 4294967296.0, static_cast<double>(NAN), static_cast<double>(INFINITY)}) {
    EXPECT_NE(testing_support::XmsgText([&] { item.CurrentNumberOfShares(bad); }), "(no exception)") << bad;
    EXPECT_EQ(item.CurrentNumberOfShares(), 4294967295u);
  }
}

TEST(InvestmentDecisionItem, InterestRatesReplaceTheWholeListAndComeFromVersion9) {
  VarArray steps;
  VarArray step;
  step.Append("DebtInterestRate", 5.0);
  step.Append("MaxDERatioForThisRate", 0.0);
  steps.Append(step);
  steps.Append(step);
  InvestmentDecisionItem item;
  item.InterestRates(steps);
  EXPECT_EQ(item.InterestRates().Count(), 2u);
  item.ForceLoadVersion(8);
  InvestmentDecisionItem read;
  ReadRecordHex(RecordHex(item), read);
  EXPECT_EQ(read.InterestRates().Count(), 0u);
  item.ForceLoadVersion(9);
  ReadRecordHex(RecordHex(item), read);
  EXPECT_EQ(read.InterestRates().Count(), 2u);

  // A copy of a version-9 record is at 15; assigning it to a version-9 record keeps 9.
  InvestmentDecisionItem copy(read);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 15u);
  read = copy;
  EXPECT_EQ(read.GetLoadVersion().Number(), 9u);
}

TEST(InvestmentDecisionList, ItemsReadAtAnOlderVersionAreWrittenBackInThatForm) {
  InvestmentDecisionList list;
  list.Append(NumberedInvestmentDecision());
  list.ForceLoadVersion(12);
  const std::string stored = RecordHex(list);
  InvestmentDecisionList read;
  ReadRecordHex(stored, read);
  ASSERT_EQ(read.Count(), 1u);
  EXPECT_EQ(read[0].GetLoadVersion().Number(), 12u);
  EXPECT_EQ(read[0].WorkersHired(), 23);
  EXPECT_EQ(RecordHex(read), stored);
}

TEST(InvestmentDecisionList, ForceLoadVersionGivesItemsOneForZeroAndRefusesOne) {
  InvestmentDecisionList list;
  list.ForceLoadVersion(1);  // an empty list takes any version
  EXPECT_EQ(list.GetLoadVersion().Number(), 1u);
  InvestmentDecisionItem item;
  item.OID(1);
  list.Append(item);
  item.OID(2);
  list.Append(item);
  list.ForceLoadVersion(0);
  EXPECT_EQ(list.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 1u);
  EXPECT_EQ(list[1].GetLoadVersion().Number(), 1u);
  list.ForceLoadVersion(12);
  EXPECT_EQ(list[1].GetLoadVersion().Number(), 12u);
  EXPECT_FATAL(list.ForceLoadVersion(1), "::Compare(version,1)!= 0");
  EXPECT_EQ(list.GetIndexOfItem(3), -1);
  EXPECT_FATAL(list.GetItem(3), "i < data->Count()");
}

}  // namespace
