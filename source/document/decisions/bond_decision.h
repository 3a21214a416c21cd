// A firm's bond decision for one period: a new issue (face value, actual value, coupon rate,
// maturity and first call period, call premium), the face value of an outstanding bond to call
// back, and three context values the model fills in (the largest face value the firm may issue,
// the outstanding bond's face value and market value). `BondDecisionList` holds the bond
// decisions of one firm decision and can put an item in front.
//
// Both are data classes (data_record.h), current version 15, without version gates. Item stream
// and field table: "version", then the entries of KS_BOND_DECISION_ITEM_FIELDS in order. List
// stream and field table: "version", "data".
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/modeloid.h"

#define KS_BOND_DECISION_ITEM_FIELDS(X)                                                             \
  X(FIELD, OID_BondDecision, objectId, OID, "objectId", Always)                                    \
  X(FIELD, OID_Decision, decisionOID, DecisionOID, "decisionOID", Always)                          \
  X(FIELD, short, period, Period, "period", Always)                                                \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                          \
  X(FIELD, OID_Bond, bondOID, BondOID, "bondOID", Always)                                          \
  X(FIELD, short, maturityPeriod, MaturityPeriod, "maturityPeriod", Always)                        \
  X(FIELD, short, firstCallPeriod, FirstCallPeriod, "firstCallPeriod", Always)                     \
  X(FIELD, double, couponRate, CouponRate, "couponRate", Always)                                   \
  X(FIELD, double, faceValueOfIssue, FaceValueOfIssue, "faceValueOfIssue", Always)                 \
  X(FIELD, double, maxFaceValueOfIssue, MaxFaceValueOfIssue, "maxFaceValueOfIssue", Always)        \
  X(FIELD, double, actualValueOfIssue, ActualValueOfIssue, "actualValueOfIssue", Always)           \
  X(FIELD, double, callPremiumPc, CallPremiumPc, "callPremiumPc", Always)                          \
  X(FIELD, LString, name, Name, "name", Always)                                                    \
  X(FIELD, double, faceValueToCall, FaceValueToCall, "faceValueToCall", Always)                    \
  X(FIELD, double, currentFaceValueOutstanding, CurrentFaceValueOutstanding, "currentFaceValueOutstanding", Always) \
  X(FIELD, double, currentMarketValue, CurrentMarketValue, "currentMarketValue", Always)

class BondDecisionItem : public TypedItem<BondDecisionItem, OID_BondDecision> {
 public:
  static constexpr char kClassName[] = "BondDecisionItem";
  KS_RECORD_FIELDS(BondDecisionItem, KS_BOND_DECISION_ITEM_FIELDS)
};

class BondDecisionList : public DataList<BondDecisionList, BondDecisionItem, OID_BondDecision> {
 public:
  static constexpr char kClassName[] = "BondDecisionList";
  // Puts a copy of the item before the first item.
  void Prepend(const BondDecisionItem& item);
};

KS_DECLARE_TYPED_ITEM(BondDecisionItem)
KS_DECLARE_DATA_LIST(BondDecisionList)
