// The remote function "CalcInvestmentDecisionValues": seven derived values of an investment
// decision sent by a caller of the remote-call layer.
//
// The record comes from outside, so everything the calculations would take as a broken
// pre-condition, or could not turn into a count, is checked first and answered with `Xmsg`
// (the call then fails as a whole with that text and no result).
#include <cmath>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "document/decisions/investment_decision.h"
#include "network/rpc_table.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\document\\decisions\\investrpc"

namespace {

constexpr char kInvestmentValuesName[] = "CalcInvestmentDecisionValues";

[[noreturn]] void RefuseInvestmentRecord(const LString& why) {
  ThrowXmsg(LString(kInvestmentValuesName) + ": the investment decision cannot be used: " + why);
}

// Refuses a record holding a number that is not finite.
class FiniteInvestmentFields {
 public:
  explicit FiniteInvestmentFields(const InvestmentDecisionItem& item) : item_(item) {}
  template <auto Member>
  void Field(const char* name, const FieldSpec&) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(item_.*Member)>, double>)
      if (!std::isfinite(item_.*Member)) RefuseInvestmentRecord(LString(name) + " is not a finite number");
  }
  template <class T>
  void Slot(const char*, const FieldSpec&) {}
  template <class Base>
  void Part(const char*, const FieldSpec&) {}
  void Version() {}

 private:
  const InvestmentDecisionItem& item_;
};

// What the calculations need of a record from outside.
void CheckInvestmentRecord(const InvestmentDecisionItem& item) {
  FiniteInvestmentFields finite(item);
  InvestmentDecisionItem::ForEachField(finite);
  if (item.CurrentSCUCapacity() + item.SCUPurchased() - item.SCUSold() != 0 && !(item.CurrentPlantSCUCost() > 0))
    RefuseInvestmentRecord("currentPlantSCUCost > 0 does not hold");
  if (item.InterestRates().Count() == 0) RefuseInvestmentRecord("it holds no interest-rate steps");
  if (item.EquityRaisedDollars() > 0 && !(item.IssueDiscountPC() >= 0 && item.IssueDiscountPC() < 1))
    RefuseInvestmentRecord("issueDiscountPC >= 0 && issueDiscountPC < 1 does not hold");
  if ((item.EquityRaisedDollars() > 0 || item.EquityRepurchasedDollars() > 0) && !(item.IssueSharePrice() > 0))
    RefuseInvestmentRecord("shares are issued or bought back at an issue price that is not above 0");
}

void CalcInvestmentDecisionValues(Variable& result, const VarArray& params) {
  if (params.Count() != 1) RefuseInvestmentRecord("the call takes exactly one parameter (params.Count() == 1)");
  InvestmentDecisionItem item;
  item << params[Variable("0")];
  CheckInvestmentRecord(item);

  VarArray values;
  values.Append("efficiencyIndex", item.CalcEfficiencyIndex());
  values.Append("qualSysIndex", item.CalcQualSysIndex());
  values.Append("deRatio", item.CalcDERatio());
  values.Append("longTermInterestRate", item.CalcLongTermInterestRate());
  values.Append("numSharesIssued", item.CalcNumSharesIssued());
  values.Append("numSharesRepurchased", item.CalcNumSharesRepurchased());
  values.Append("shareIssueRepurchCost", item.CalcShareIssueRepurchCost());
  result = static_cast<const TwoTupleList&>(values);
}

_CreateRPC g_calcInvestmentDecisionValues(kInvestmentValuesName, &CalcInvestmentDecisionValues, &typeid(VarArray),
                                          RPCParamTypes<InvestmentDecisionItem>::list, __stdPackage());

}  // namespace
