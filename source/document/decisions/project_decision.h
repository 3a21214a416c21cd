// Product development: a firm's decision on a project in one period (`ProjectDecisionItem`:
// spending, name, target cost and SCU value, target technical and style values, the product and
// segment it is meant for, and the design's distance index as context), and a project as the
// screens see it (`ProjectItem`: what it builds on, budget, desired and achieved prime cost,
// standard capacity, its two attributes by name and value, product and segment). Projects are
// read-only for their users. `ProjectDecisionList` and `ProjectList` hold them.
//
// All four are data classes (data_record.h), current version 15. Streams, after "version", hold
// the entries of the field lists in order:
//   project decision: "forSegmentOID" above version 0, "distanceIndex" above 12; its field
//     table follows the stream;
//   project: "segmentOID" (accessor `ForSegmentOID`) above version 0, "forProductOID" from 7,
//     "distanceIndex" above 12; its field table ends "segmentOID", "distanceIndex",
//     "forProductOID".
// Lists stream and table "version", "data".
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/modeloid.h"

#define KS_PROJECT_DECISION_ITEM_FIELDS(X)                                                       \
  X(FIELD, OID_ProjectDecision, objectId, OID, "objectId", Always)                              \
  X(FIELD, OID_Decision, decisionOID, DecisionOID, "decisionOID", Always)                       \
  X(FIELD, short, period, Period, "period", Always)                                             \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                       \
  X(FIELD, OID_Project, projectOID, ProjectOID, "projectOID", Always)                           \
  X(FIELD, double, projectExpenditure, ProjectExpenditure, "projectExpenditure", Always)        \
  X(FIELD, LString, projectName, ProjectName, "projectName", Always)                            \
  X(FIELD, double, targetCost, TargetCost, "targetCost", Always)                                \
  X(FIELD, double, targetSCU, TargetSCU, "targetSCU", Always)                                   \
  X(FIELD, double, attrTechnical, AttrTechnical, "attrTechnical", Always)                       \
  X(FIELD, double, attrStyle, AttrStyle, "attrStyle", Always)                                   \
  X(FIELD, short, robotPos, RobotPos, "robotPos", Always)                                       \
  X(FIELD, OID_Product, forProductOID, ForProductOID, "forProductOID", Always)                  \
  X(FIELD, OID_Segment, forSegmentOID, ForSegmentOID, "forSegmentOID", Above(0))                \
  X(FIELD, double, distanceIndex, DistanceIndex, "distanceIndex", Above(12))

class ProjectDecisionItem : public TypedItem<ProjectDecisionItem, OID_ProjectDecision> {
 public:
  static constexpr char kClassName[] = "ProjectDecisionItem";
  KS_RECORD_FIELDS(ProjectDecisionItem, KS_PROJECT_DECISION_ITEM_FIELDS)
};

class ProjectDecisionList : public DataList<ProjectDecisionList, ProjectDecisionItem, OID_ProjectDecision> {
 public:
  static constexpr char kClassName[] = "ProjectDecisionList";
};

#define KS_PROJECT_ITEM_FIELDS(X)                                                                \
  X(FIELD, OID_Project, objectId, OID, "objectId", Always)                                      \
  X(FIELD, short, period, Period, "period", Always)                                             \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                                       \
  X(FIELD, OID_Project, basedOnProjectID, BasedOnProjectID, "basedOnProjectID", Always)         \
  X(FIELD, double, achievedPc, AchievedPc, "achievedPc", Always)                                \
  X(FIELD, double, desiredPrimeCost, DesiredPrimeCost, "desiredPrimeCost", Always)              \
  X(FIELD, double, achievedPrimeCost, AchievedPrimeCost, "achievedPrimeCost", Always)           \
  X(FIELD, LString, projectName, ProjectName, "projectName", Always)                            \
  X(FIELD, double, projectBudget, ProjectBudget, "projectBudget", Always)                       \
  X(FIELD, short, robotPos, RobotPos, "robotPos", Always)                                       \
  X(FIELD, double, standardCapacity, StandardCapacity, "standardCapacity", Always)              \
  X(FIELD, double, attribute1Value, Attribute1Value, "attribute1Value", Always)                 \
  X(FIELD, LString, attribute1Name, Attribute1Name, "attribute1Name", Always)                   \
  X(FIELD, double, attribute2Value, Attribute2Value, "attribute2Value", Always)                 \
  X(FIELD, LString, attribute2Name, Attribute2Name, "attribute2Name", Always)                   \
  X(FIELD, OID_Segment, forSegmentOID, ForSegmentOID, "segmentOID", Above(0))                   \
  X(FIELD, OID_Product, forProductOID, ForProductOID, "forProductOID", Since(7))                \
  X(FIELD, double, distanceIndex, DistanceIndex, "distanceIndex", Above(12))

class ProjectItem : public TypedItem<ProjectItem, OID_Project> {
 public:
  static constexpr char kClassName[] = "ProjectItem";
  static constexpr const char* kTableOrder[] = {
      "version",         "objectId",       "period",          "firmOID",         "basedOnProjectID",
      "achievedPc",      "desiredPrimeCost", "achievedPrimeCost", "projectName",   "projectBudget",
      "robotPos",        "standardCapacity", "attribute1Value", "attribute1Name",  "attribute2Value",
      "attribute2Name",  "segmentOID",     "distanceIndex",   "forProductOID"};
  KS_RECORD_FIELDS(ProjectItem, KS_PROJECT_ITEM_FIELDS)
};

class ProjectList : public DataList<ProjectList, ProjectItem, OID_Project> {
 public:
  static constexpr char kClassName[] = "ProjectList";
};

KS_DECLARE_TYPED_ITEM(ProjectDecisionItem)
KS_DECLARE_DATA_LIST(ProjectDecisionList)
KS_DECLARE_TYPED_ITEM(ProjectItem)
KS_DECLARE_DATA_LIST(ProjectList)
