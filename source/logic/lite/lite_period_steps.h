// What the lite bicycle product adds to the creation and removal of a period's decision data:
// the model proposes research projects to every firm as project decisions of the new period,
// and limits each product's planned production.
//
// `LiteKelkPeriodSteps` holds the period just calculated (`oldPeriod`), the period being made
// (`newPeriod`, oldPeriod + 1) and an optional progress notifier. `CreateLiteDecisionData` runs
// after the ordinary carry-over of decisions into the new period:
//   1. new-product projects: for every segment of the new period and every firm, one project
//      decision per project template of the segment, placed at the template's distance from
//      the segment's ideal point, or copied from the firm's best project for the segment when
//      that one is worth more;
//   2. improvement projects: for every product decision of the new period and every segment its
//      project serves, a design improvement, a cost improvement and both together;
//   3. the planned production of every product with demand is limited to the product's maximum
//      production, rounded to three significant figures.
// `DeleteLiteDecisionData` runs after the ordinary removal and removes every project decision of
// the new period.
//
// Broken pre-conditions stop the work with `Xfatal`; project decisions inserted before a failure
// stay (the caller's error path removes the period). A refused insert raises `Xmsg`. The two
// warnings are debug lines. Runs on the calling thread's model database.
#pragma once

#include "collect/containers/number_lists.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "standard/lstring.h"

class baseNotifier;

class LiteKelkPeriodSteps {
 public:
  LiteKelkPeriodSteps(short oldPeriod, short newPeriod, baseNotifier* notifier = nullptr)
      : oldPeriod(oldPeriod), newPeriod(newPeriod), notifier(notifier) {}

  void CreateLiteDecisionData();
  void DeleteLiteDecisionData();

  // The new-product projects of one segment for one firm.
  void CreateNewProjects(const OID_Segment& segmentOID, const OID_Firm& firmOID);
  // One improvement project of the product's project for the target segment period.
  void CreateImprovementProject(const OID_Product& forProductOID, const OID_Project& basedOnProjectOID,
                                const OID_SegmentPeriod& forSegmentPeriodOID, const bool& doSpecImprovement,
                                const bool& doCostImprovement);

  // The design spend that reaches the point's distance from the segment's ideal point in
  // the period, and the cost spend that reaches the prime cost.
  static double SpecSpendForPoint(const double& style, const double& tech, const OID_Segment& segmentOID,
                                  const short& period);
  static double CostSpendForPrimeCost(const double& primeCost, const OID_Segment& segmentOID);
  // Whether a project decision of the period has that name, ignoring case.
  static bool ProjectNameUsed(const LString& projectName, const short& period);
  // "A" for 1 up to "Z" for 26.
  static LString ProjectLetter(const int& num);

  const short oldPeriod;
  const short newPeriod;

 private:
  void Activity(const char* text);
  void LimitPlannedProduction();
  // A name not yet used in the new period: the candidate, else the candidate with "_A", "_B"...
  LString FreeProjectName(const LString& candidate) const;
  // Inserts a project decision for the firm's Decision row of the new period.
  void InsertProjectDecision(ProjectDecision& decision, const OID_Firm& firm);

  baseNotifier* notifier;
};
