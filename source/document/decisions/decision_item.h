// The firm's decision of one period: its identifier, the period and the firm. It holds no
// decided values; the other decisions of that period name it by its identifier. A
// `DecisionList` holds any number of them. Both are data classes (data_record.h) at current
// version 15 without version gates.
//
// Item stream and field table: "version", "objectId", "period", "firmOID".
// List stream and field table: "version", "data" (record_lists.h for its operations).
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/modeloid.h"

#define KS_DECISION_ITEM_FIELDS(X)                            \
  X(FIELD, OID_Decision, objectId, OID, "objectId", Always) \
  X(FIELD, short, period, Period, "period", Always)         \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)

class DecisionItem : public TypedItem<DecisionItem, OID_Decision> {
 public:
  static constexpr char kClassName[] = "DecisionItem";
  KS_RECORD_FIELDS(DecisionItem, KS_DECISION_ITEM_FIELDS)
};

class DecisionList : public DataList<DecisionList, DecisionItem, OID_Decision> {
 public:
  static constexpr char kClassName[] = "DecisionList";
};

KS_DECLARE_TYPED_ITEM(DecisionItem)
KS_DECLARE_DATA_LIST(DecisionList)
