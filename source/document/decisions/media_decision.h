// A firm's spending in one medium for one product decision in one period: advertising and
// public-relations expenditure, each with its share of the product's total (0 to 1, set by the
// item's users) and its limits, the medium by identifier and name. It names its product
// decision in "productDecisionOID". `MediaDecisionList` holds any number of them. The item
// checks none of its values.
//
// Both are data classes (data_record.h), current version 15. Item stream and field table:
// "version", then the entries of KS_MEDIA_DECISION_ITEM_FIELDS in order; the two minimums stand
// last, after "robotPos", and are streamed from version 7. List stream and field table:
// "version", "data".
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/modeloid.h"

#define KS_MEDIA_DECISION_ITEM_FIELDS(X)                                                         \
  X(FIELD, OID_MediaDecision, objectId, OID, "objectId", Always)                                \
  X(FIELD, OID_ProductDecision, productDecisionOID, ProductDecisionOID, "productDecisionOID", Always) \
  X(FIELD, short, period, Period, "period", Always)                                             \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                       \
  X(FIELD, OID_Media, mediaOID, MediaOID, "mediaOID", Always)                                   \
  X(FIELD, LString, mediaName, MediaName, "mediaName", Always)                                  \
  X(FIELD, double, expenditure, Expenditure, "expenditure", Always)                             \
  X(FIELD, double, maxExpenditure, MaxExpenditure, "maxExpenditure", Always)                    \
  X(FIELD, double, proportion, Proportion, "proportion", Always)                                \
  X(FIELD, double, prExpenditure, PRExpenditure, "prExpenditure", Always)                       \
  X(FIELD, double, maxPRExpenditure, MaxPRExpenditure, "maxPRExpenditure", Always)              \
  X(FIELD, double, prProportion, PRProportion, "prProportion", Always)                          \
  X(FIELD, short, robotPos, RobotPos, "robotPos", Always)                                       \
  X(FIELD, double, minExpenditure, MinExpenditure, "minExpenditure", Since(7))                  \
  X(FIELD, double, minPRExpenditure, MinPRExpenditure, "minPRExpenditure", Since(7))

class MediaDecisionItem : public TypedItem<MediaDecisionItem, OID_MediaDecision> {
 public:
  static constexpr char kClassName[] = "MediaDecisionItem";
  KS_RECORD_FIELDS(MediaDecisionItem, KS_MEDIA_DECISION_ITEM_FIELDS)
};

class MediaDecisionList : public DataList<MediaDecisionList, MediaDecisionItem, OID_MediaDecision> {
 public:
  static constexpr char kClassName[] = "MediaDecisionList";
};

KS_DECLARE_TYPED_ITEM(MediaDecisionItem)
KS_DECLARE_DATA_LIST(MediaDecisionList)
