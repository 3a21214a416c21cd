// `RobotDoc`: what a computer-controlled firm (a robot) sees of the model: a small value that
// names one firm, one decision period, optionally the robot record that drives the firm, and the
// context of the run. Every query opens its own cursors on the calling thread's model database
// and caches nothing, so each call sees the database as it is at that moment.
//
// The decision period is the period whose decisions the robot makes; the game period (one
// before it) is the last period the model has computed. Fatal checks report broken
// preconditions (a missing world, firm or robot record); a document is used by one thread.
#pragma once

#include "collect/containers/number_lists.h"
#include "collect/containers/string_list.h"
#include "collect/dbbase/context.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "robot/robot_heuristics.h"
#include "standard/ini_resource.h"
#include "standard/lstring.h"

class RobotDoc {
 public:
  RobotDoc(const OID_Firm& firm, const short& decisionPeriod, const OID_Robot& robot, const Context& context);
  RobotDoc(const OID_Firm& firm, const short& decisionPeriod, const Context& context);
  RobotDoc(const RobotDoc& other) = default;
  RobotDoc& operator=(const RobotDoc& other) = default;
  virtual ~RobotDoc();

  // A copy for the same firm and context `step` periods earlier (fatal precondition
  // "decPeriod-i >= StartPeriod()") or later, built without a robot.
  RobotDoc operator-=(unsigned short step) const;
  RobotDoc operator+=(unsigned short step) const;

  short DecisionPeriod() const { return decisionPeriod; }
  short GamePeriod() const { return static_cast<short>(decisionPeriod - 1); }
  // The world's first period (fatal when there is no World record).
  short StartPeriod() const;
  OID_Firm Firm_OID() const { return firm; }
  OID_Robot Robot_OID() const { return robot; }
  const Context& CurrentContext() const { return context; }

  FirmObjectCursor Firm() const;    // fatal "firm.Valid()"
  RobotObjectCursor Robot() const;  // fatal "cursor.Valid()"
  WorldObjectCursor WorldCursor() const;  // fatal "world.Valid()"
  IndustryObjectCursor IndustryCursor() const;  // fatal "industry.Valid()"
  LString FirmName() const;

  // The robot record's fields (the document must have been built with a robot).
  void RobotType(LString& type) const;
  void RobotName(LString& name) const;
  // The robot's fixed-robot profile (an empty settings text when none is stored).
  IniResource FixbotData() const;
  bool IsRandomRangeBot() const;

  // Name lists of the game period (projects: every period; media: all), in index order. The
  // "other" lists leave out the names whose firm is named like the document's firm.
  StringList GetAttributeNames() const;
  StringList GetProductNames() const;
  StringList GetChannelNames() const;
  StringList GetProjectNames() const;
  StringList GetOtherFirmNames() const;
  StringList GetOtherProductNames() const;
  StringList GetMediaNames() const;
  StringList GetSegmentNames() const;

  // Counts of the game period's records (projects: every period; media: all).
  int NumberOfOurProducts() const;
  int NumberOfOtherProducts() const;
  int NumberOfAllProducts() const { return NumberOfOurProducts() + NumberOfOtherProducts(); }
  int NumberOfFirms() const;
  int NumberOfOtherFirms() const { return NumberOfFirms() - 1; }
  int NumberOfOurProjects() const;
  int NumberOfSegments() const;
  int NumberOfChannels() const;
  int NumberOfAttributes() const;
  int NumberOfMedia() const;

  // Record lookups by name (game period); a name that finds nothing throws Xmsg with the name.
  FirmPeriod GetFirmPeriod() const;
  FirmPeriod GetFirmPeriod(const LString& firmName) const;
  void GetProductPeriod(ProductPeriod& record, const LString& productName) const;
  void GetSegmentPeriod(SegmentPeriod& record, const LString& segmentName) const;
  void GetSegment(Segment& record, const LString& segmentName) const;
  void GetChannelPeriod(ChannelPeriod& record, const LString& channelName) const;
  void GetProductSegment(ProductSegment& record, const LString& productName, const LString& segmentName) const;
  void GetIndustry(Industry& record) const;
  void GetWorld(World& record) const;
  void ProductsFirm(LString& firmName, const LString& productName) const;
  void GetProjectAttributes(FloatList& values, const LString& projectName) const;

  // Identifier lookups (decision records of the decision period).
  OID_InvestmentDecision GetInvestmentDecisionOID() const;
  OID_BondDecision GetBondDecisionOID() const;
  OID_DistributionDecision GetDistributionDecisionOID(const LString& channelName) const;
  OID_DistributionDecision GetChannelDecnOID(const LString& channelName) const;
  OID_ProductDecision GetProductDecisionOID(const LString& productName) const;
  OID_Product GetProductOID(const LString& productName) const;
  OID_Project GetProjectOID(const LString& projectName) const;             // empty when none
  OID_ProjectDecision GetProjectDecisionOID(const LString& projectName) const;  // lowest period; empty when none
  OID_Firm GetFirmOID(const LString& firmName) const;
  OID_Segment GetSegmentOID(const LString& segmentName) const;
  OID_Industry GetIndustryOID() const;

  // Product and project heuristics, in the attribute space of style (first attribute) and
  // technology (second). Broken preconditions are fatal checks.
  PositionValuesList FigureOutTargetLocations(const OID_Industry& industry) const;
  void FigureOutTargetCost(PositionValuesList& positions) const;
  void FigureOutProjectExpenditure(PositionValuesList& positions) const;
  void FigureOutPotentialSales(PositionValuesList& positions) const;
  PositionValuesList DiscardProjects(const PositionValuesList& positions) const;
  PositionValuesList RankProjects(const PositionValuesList& positions) const;
  short NumOfProjects(const OID_Segment& segment) const;
  LString GetSegmentName(const OID_Segment& segment) const;
  OID_Segment GetNearestSegmentOID(const OID_Project& project) const;
  OID_Segment GetNearestSegmentOID(const OID_Product& product) const;
  double GetNearestDistance(const OID_Project& project) const;
  bool IsProjectBeingUsed(const OID_Project& project) const;
  AvailableProjectList FigureOutAvailableProjectList() const;
  void FigureOutPotentialSales(AvailableProjectList& projects) const;
  double GetPotentialBenefit(const AvailableProjectValues& project) const;
  // Best first; the argument is left empty.
  AvailableProjectList RankAvailableProject(AvailableProjectList& projects) const;
  bool IsLaunchingProduct(const OID_Segment& segment) const;
  double FigureOutBenefitOfLaunchGLProducts(const AvailableProjectValues& project) const;
  BenefitCostList RankBenefitCostByBenefit(const BenefitCostList& list) const;
  // The segment's media weights; a segment whose habits sum to 0 gets proportions of 0.
  MediaProportionList GetMediaProportionList(const OID_Segment& segment) const;

 private:
  // The game period's product periods that are not deleted, of the firm only or of the others.
  template <class Visit>
  void VisitProductPeriods(bool ours, Visit visit) const;

  OID_Firm firm;
  OID_Robot robot;
  short decisionPeriod;
  Context context;
};
