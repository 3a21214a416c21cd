// Project decisions, projects and bond decisions: their forms by version, the project's field
// table order, the bond list's Prepend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "document/decisions/bond_decision.h"
#include "document/decisions/decision_test_bytes.h"
#include "document/decisions/project_decision.h"

namespace {

using testing_decisions::DoubleHex;
using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;
using testing_decisions::VersionHex;

std::vector<std::string> DecisionTableNames(const DataDefinition& definition) {
  std::vector<std::string> names;
  for (const DataDefinition::Element* e = definition.FirstElement(); e != nullptr; e = e->next) names.push_back(e->name);
  return names;
}

TEST(ProjectDecisionItem, SegmentAboveVersion0AndDistanceAbove12) {
  ProjectDecisionItem item;
  item.OID(1);
  item.DecisionOID(2);
  item.Period(3);
  item.FirmOID(4);
  item.ProjectOID(5);
  item.ProjectExpenditure(6);
  item.ProjectName("p");
  item.TargetCost(8);
  item.TargetSCU(9);
  item.AttrTechnical(10);
  item.AttrStyle(11);
  item.RobotPos(12);
  item.ForProductOID(13);
  item.ForSegmentOID(14);
  item.DistanceIndex(0.5);
  const std::string body = "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 " + DoubleHex(6) +
                           " 00 00 00 01 70 00 00 00 " + DoubleHex(8) + " " + DoubleHex(9) + " " + DoubleHex(10) +
                           " " + DoubleHex(11) + " 00 00 00 0C 00 00 00 0D";
  struct ProjectDecisionGate {
    DWORD version;
    std::string bytes;
  } gates[] = {{0, body},
               {1, VersionHex(1) + body + " 00 00 00 0E"},
               {12, VersionHex(12) + body + " 00 00 00 0E"},
               {13, VersionHex(13) + body + " 00 00 00 0E " + DoubleHex(0.5)},
               {15, VersionHex(15) + body + " 00 00 00 0E " + DoubleHex(0.5)}};
  for (const ProjectDecisionGate& gate : gates) {
    SCOPED_TRACE(gate.version);
    ProjectDecisionItem forced = item;
    forced.ForceLoadVersion(gate.version);
    EXPECT_EQ(RecordHex(forced), gate.bytes);
    ProjectDecisionItem read;
    ReadRecordHex(gate.bytes, read);
    EXPECT_EQ(RecordHex(read), gate.bytes);
    EXPECT_EQ(read.ForSegmentOID().Number(), gate.version > 0 ? 14u : 0u);
    EXPECT_EQ(read.DistanceIndex(), gate.version > 12 ? 0.5 : 0.0);
  }
  EXPECT_EQ(DecisionTableNames(ProjectDecisionItem::MyDataDefinition()).size(), 16u);
}

TEST(ProjectItem, SegmentProductAndDistanceByVersionAndTheTableOrder) {
  ProjectItem item;
  item.OID(1);
  item.Period(2);
  item.FirmOID(3);
  item.BasedOnProjectID(4);
  item.AchievedPc(5);
  item.DesiredPrimeCost(6);
  item.AchievedPrimeCost(7);
  item.ProjectName("p");
  item.ProjectBudget(9);
  item.RobotPos(10);
  item.StandardCapacity(11);
  item.Attribute1Value(12);
  item.Attribute1Name("a");
  item.Attribute2Value(14);
  item.Attribute2Name("b");
  item.ForSegmentOID(16);
  item.ForProductOID(17);
  item.DistanceIndex(0.5);
  const std::string body = "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 " + DoubleHex(5) + " " + DoubleHex(6) +
                           " " + DoubleHex(7) + " 00 00 00 01 70 00 00 00 " + DoubleHex(9) + " 00 00 00 0A " +
                           DoubleHex(11) + " " + DoubleHex(12) + " 00 00 00 01 61 00 00 00 " + DoubleHex(14) +
                           " 00 00 00 01 62 00 00 00";
  struct ProjectGate {
    DWORD version;
    std::string bytes;
  } gates[] = {{0, body},
               {6, VersionHex(6) + body + " 00 00 00 10"},
               {7, VersionHex(7) + body + " 00 00 00 10 00 00 00 11"},
               {12, VersionHex(12) + body + " 00 00 00 10 00 00 00 11"},
               {13, VersionHex(13) + body + " 00 00 00 10 00 00 00 11 " + DoubleHex(0.5)}};
  for (const ProjectGate& gate : gates) {
    SCOPED_TRACE(gate.version);
    ProjectItem forced = item;
    forced.ForceLoadVersion(gate.version);
    EXPECT_EQ(RecordHex(forced), gate.bytes);
    ProjectItem read;
    ReadRecordHex(gate.bytes, read);
    EXPECT_EQ(RecordHex(read), gate.bytes);
    EXPECT_EQ(read.ForProductOID().Number(), gate.version >= 7 ? 17u : 0u);
  }
  const std::vector<std::string> names = DecisionTableNames(ProjectItem::MyDataDefinition());
  ASSERT_EQ(names.size(), 19u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
            (std::vector<std::string>{"segmentOID", "distanceIndex", "forProductOID"}));
}

BondDecisionItem NamedBondDecision(LONG id) {
  BondDecisionItem item;
  item.OID(id);
  item.Name(LString(static_cast<char>('A' + id)));
  return item;
}

TEST(BondDecisionItem, EveryVersionHoldsAllSixteenFields) {
  BondDecisionItem item;
  item.OID(1);
  item.DecisionOID(2);
  item.Period(3);
  item.FirmOID(4);
  item.BondOID(5);
  item.MaturityPeriod(6);
  item.FirstCallPeriod(7);
  item.CouponRate(8);
  item.FaceValueOfIssue(9);
  item.MaxFaceValueOfIssue(10);
  item.ActualValueOfIssue(11);
  item.CallPremiumPc(12);
  item.Name("n");
  item.FaceValueToCall(14);
  item.CurrentFaceValueOutstanding(15);
  item.CurrentMarketValue(16);
  std::string body = "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07";
  for (double d : {8, 9, 10, 11, 12}) body += " " + DoubleHex(d);
  body += " 00 00 00 01 6E 00 00 00";
  for (double d : {14, 15, 16}) body += " " + DoubleHex(d);
  for (DWORD version : {0u, 3u, 15u}) {
    SCOPED_TRACE(version);
    BondDecisionItem forced = item;
    forced.ForceLoadVersion(version);
    EXPECT_EQ(RecordHex(forced), VersionHex(version) + body);
    BondDecisionItem read;
    ReadRecordHex(VersionHex(version) + body, read);
    EXPECT_EQ(read.CurrentMarketValue(), 16.0);
  }
  BondDecisionItem old = item;
  old.ForceLoadVersion(3);
  BondDecisionItem copy(old);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 15u);
  old = copy;
  EXPECT_EQ(old.GetLoadVersion().Number(), 3u);
}

TEST(BondDecisionList, PrependPutsACopyFirst) {
  BondDecisionList list;
  list.Prepend(NamedBondDecision(1));
  ASSERT_EQ(list.Count(), 1u);
  list.Append(NamedBondDecision(2));
  BondDecisionItem old = NamedBondDecision(3);
  old.ForceLoadVersion(2);
  list.Prepend(old);
  ASSERT_EQ(list.Count(), 3u);
  std::string names;
  for (DWORD i = 0; i < list.Count(); ++i) names += list[i].Name().c_str();
  EXPECT_EQ(names, "DBC");
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 15u);
  EXPECT_EQ(list.GetIndexOfItem(3), 0);
}

}  // namespace
