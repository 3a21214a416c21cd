// A firm's distribution decision for one channel in one period: distributors fired and hired,
// retailer margin (a fraction), extra channel support, sales representatives and their salary,
// each with the limits the model supplies, and the context the screens and robots show (the
// channel's name, current and largest number of distributors, stores per representative,
// forecast and actual revenue). It names the firm's decision of the period in "decisionOID".
// `DistributionDecisionList` holds any number of them. The item checks none of its values.
//
// Both are data classes (data_record.h), current version 15. Item stream: "version", then the
// entries of KS_DISTRIBUTION_DECISION_ITEM_FIELDS in order; "numDistributors" is a place only
// (written as 0, read and discarded, not in the field table); the sales-force block from
// "salesReps" on is streamed only above version 0. The margin and support limits stand as
// minimum, maximum; those of the representatives and the salary as maximum, minimum.
// List stream and field table: "version", "data".
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/modeloid.h"

#define KS_DISTRIBUTION_DECISION_ITEM_FIELDS(X)                                                           \
  X(FIELD, OID_DistributionDecision, objectId, OID, "objectId", Always)                                  \
  X(FIELD, OID_Decision, decisionOID, DecisionOID, "decisionOID", Always)                                \
  X(FIELD, short, period, Period, "period", Always)                                                      \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                                \
  X(FIELD, OID_Channel, channelOID, ChannelOID, "channelOID", Always)                                    \
  X(FIELD, LString, channelName, ChannelName, "channelName", Always)                                     \
  X(FIELD, DWORD, fireDistributors, FireDistributors, "fireDistributors", Always)                        \
  X(FIELD, DWORD, hireDistributors, HireDistributors, "hireDistributors", Always)                        \
  X(FIELD, double, retailerMarginPc, RetailerMarginPc, "retailerMarginPc", Always)                       \
  X(FIELD, double, minRetailerMarginPc, MinRetailerMarginPc, "minRetailerMarginPc", Always)              \
  X(FIELD, double, maxRetailerMarginPc, MaxRetailerMarginPc, "maxRetailerMarginPc", Always)              \
  X(FIELD, double, extraChannelSupport, ExtraChannelSupport, "extraChannelSupport", Always)              \
  X(FIELD, double, minExtraChannelSupport, MinExtraChannelSupport, "minExtraChannelSupport", Always)     \
  X(FIELD, double, maxExtraChannelSupport, MaxExtraChannelSupport, "maxExtraChannelSupport", Always)     \
  X(FIELD, short, robotPos, RobotPos, "robotPos", Always)                                                \
  X(SLOT, LONG, "numDistributors", Always)                                                               \
  X(FIELD, DWORD, maxDistributors, MaxDistributors, "maxDistributors", Always)                           \
  X(FIELD, DWORD, currentNumDistributors, CurrentNumDistributors, "currentNumDistributors", Always)      \
  X(FIELD, DWORD, salesReps, SalesReps, "salesReps", Above(0))                                           \
  X(FIELD, DWORD, maxSalesReps, MaxSalesReps, "maxSalesReps", Above(0))                                  \
  X(FIELD, DWORD, minSalesReps, MinSalesReps, "minSalesReps", Above(0))                                  \
  X(FIELD, double, salesRepSalary, SalesRepSalary, "salesRepSalary", Above(0))                           \
  X(FIELD, double, maxSalesRepSalary, MaxSalesRepSalary, "maxSalesRepSalary", Above(0))                  \
  X(FIELD, double, minSalesRepSalary, MinSalesRepSalary, "minSalesRepSalary", Above(0))                  \
  X(FIELD, double, forecastRevenue, ForecastRevenue, "forecastRevenue", Above(0))                        \
  X(FIELD, double, actualRevenue, ActualRevenue, "actualRevenue", Above(0))                              \
  X(FIELD, DWORD, maxStoresPerSalesRep, MaxStoresPerSalesRep, "maxStoresPerSalesRep", Above(0))

class DistributionDecisionItem : public TypedItem<DistributionDecisionItem, OID_DistributionDecision> {
 public:
  static constexpr char kClassName[] = "DistributionDecisionItem";
  KS_RECORD_FIELDS(DistributionDecisionItem, KS_DISTRIBUTION_DECISION_ITEM_FIELDS)

  // The sales force's cost: representatives times salary.
  double Cost() const { return static_cast<double>(salesReps) * salesRepSalary; }
};

class DistributionDecisionList
    : public DataList<DistributionDecisionList, DistributionDecisionItem, OID_DistributionDecision> {
 public:
  static constexpr char kClassName[] = "DistributionDecisionList";
};

KS_DECLARE_TYPED_ITEM(DistributionDecisionItem)
KS_DECLARE_DATA_LIST(DistributionDecisionList)
