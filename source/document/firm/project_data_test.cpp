#include "document/firm/project_data.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "document/firm/firm_test_bytes.h"
#include "standard/memory_stream.h"
#include "support/lstring_text.h"
#include "support/xmsg_text.h"

namespace {

using testing_firm::DoubleHex;
using testing_firm::HexPieces;
using testing_firm::MarkerHex;
using testing_firm::ReadRecordHex;
using testing_firm::RecordHex;
using testing_firm::TextHex;
using testing_firm::WordHex;
using testing_firm::ZeroDoublesHex;
using testing_support::Str;

GLProjectAttributeData Attribute(const char* name, LONG low, LONG high, LONG aim) {
  GLProjectAttributeData attribute;
  attribute.Name(name);
  attribute.MinValue(low);
  attribute.MaxValue(high);
  attribute.DesiredValue(aim);
  return attribute;
}

// Project "Light" with the attribute "Wt" (1, 9, 5), spending 100, decision 3, project 4, the
// spending floor 5, used and new, and the three later limits 200, 1 and 2.
GLProjectData LightProject() {
  GLProjectData project;
  project.Append(Attribute("Wt", 1, 9, 5));
  project.Name("Light");
  project.NextPeriodExpenditure(100);
  project.OID(OID_ProjectDecision(3));
  project.ProjectOID(OID_Project(4));
  project.ExpenditureMin(5);
  project.BeingUsed(true);
  project.IsNew(true);
  project.ExpenditureMax(200);
  project.TargetCostMin(1);
  project.TargetCostMax(2);
  return project;
}

std::string AttributeFieldsHex() { return HexPieces({TextHex("Wt"), WordHex(1), WordHex(9), WordHex(5)}); }

// The project's bytes at version 2 or 1 (each attribute in the project's form).
std::string LightProjectHex(DWORD version) {
  const std::string head = version == 2 ? MarkerHex(2) : HexPieces({WordHex(106), WordHex(1)});
  const std::string attribute = HexPieces({version == 2 ? MarkerHex(2) : HexPieces({WordHex(105), WordHex(1)}),
                                         AttributeFieldsHex()});
  return HexPieces({head, WordHex(1), attribute, TextHex("Light"), TextHex(""), DoubleHex(100), DoubleHex(0),
                  WordHex(3), WordHex(4), DoubleHex(0), DoubleHex(5), WordHex(1), WordHex(1), WordHex(0), WordHex(0),
                  version == 2 ? HexPieces({DoubleHex(200), DoubleHex(1), DoubleHex(2)}) : ""});
}

TEST(GLProjectAttributeData, GoldenBytesOfBothForms) {
  const GLProjectAttributeData empty;
  EXPECT_EQ(RecordHex(empty), HexPieces({MarkerHex(2), TextHex(""), WordHex(0), WordHex(0), WordHex(0)}));
  GLProjectAttributeData attribute = Attribute("Wt", 1, 9, 5);
  attribute.ForceLoadVersion(1);
  const std::string old = HexPieces({WordHex(105), WordHex(1), AttributeFieldsHex()});
  EXPECT_EQ(RecordHex(attribute), old);
  for (const std::string& bytes : {old, HexPieces({WordHex(77), WordHex(1), AttributeFieldsHex()})}) {
    GLProjectAttributeData read;
    ReadRecordHex(bytes, read);
    EXPECT_EQ(read.GetLoadVersion().Number(), 1u);
    EXPECT_EQ(read.DesiredValue(), 5);
    EXPECT_EQ(RecordHex(read), old);
  }
  GLProjectAttributeData zero;
  zero.ForceLoadVersion(0);
  EXPECT_FATAL(RecordHex(zero), "::BaseType(a.loadVersion) == GL_PROJECT_ATTRIBUTE_VERSION");
}

TEST(GLProjectData, GoldenBytesOfBothFormsAndTheSharedSpendingFloor) {
  GLProjectData project = LightProject();
  EXPECT_EQ(project.MinDandDSpend(), 5.0);
  EXPECT_EQ(RecordHex(project), LightProjectHex(2));
  project.ForceLoadVersion(1);
  EXPECT_EQ(project[0].GetLoadVersion().Number(), 1u);
  EXPECT_EQ(RecordHex(project), LightProjectHex(1));

  // A legacy stream leaves the limits as they were and writes back the same bytes.
  GLProjectData read;
  read.TargetCostMax(9);
  ReadRecordHex(LightProjectHex(1), read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(read[0].GetLoadVersion().Number(), 1u);
  EXPECT_EQ(read.TargetCostMax(), 9.0);
  EXPECT_EQ(read.ExpenditureMax(), 0.0);
  EXPECT_EQ(RecordHex(read), HexPieces({LightProjectHex(1)}));
  // A copy is current, with current attributes.
  const GLProjectData copy(read);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 2u);
  EXPECT_EQ(copy[0].GetLoadVersion().Number(), 2u);

  GLProjectData current;
  ReadRecordHex(LightProjectHex(2), current);
  EXPECT_EQ(Str(current[0].Name()), "Wt");
  EXPECT_EQ(current.TargetCostMin(), 1.0);
  EXPECT_EQ(RecordHex(current), LightProjectHex(2));
}

TEST(GLProjectData, MalformedHeadersAndBadVersions) {
  XDRInOutStream stream;
  const std::string bytes = testing_bytes::Bytes(HexPieces({WordHex(106), WordHex(2), WordHex(0)}));
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  GLProjectData read;
  EXPECT_NE(testing_support::XmsgText([&] { stream >> read; }).find("GLProjectData: malformed record"),
            std::string::npos);
  GLProjectData zero;
  zero.ForceLoadVersion(0);
  EXPECT_FATAL(RecordHex(zero), "::BaseType(a.loadVersion) == GL_PROJECT_DATA_VERSION");
  EXPECT_FATAL(GLProjectData().ForceLoadVersion(3), "::Compare(x, loadVersion) <= 0");
}

TEST(GLProjectList, ForcedToZeroItWritesTheOldFormsThroughout) {
  GLProjectList list;
  list.Append(LightProject());
  EXPECT_EQ(RecordHex(list), HexPieces({MarkerHex(2), WordHex(1), LightProjectHex(2)}));
  list.ForceLoadVersion(0);
  const std::string old = HexPieces({WordHex(1), LightProjectHex(1)});
  EXPECT_EQ(RecordHex(list), old);

  GLProjectList read;
  ReadRecordHex(old, read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(read[0].GetLoadVersion().Number(), 1u);
  EXPECT_EQ(RecordHex(read), old);
  EXPECT_EQ(GLProjectList(read)[0].GetLoadVersion().Number(), 2u);
}

TEST(GLProjectList, RemoveMovesLaterProjectsDown) {
  GLProjectList list;
  for (const char* name : {"A", "B", "C"}) {
    GLProjectData project;
    project.Name(name);
    list.Append(project);
  }
  list.Remove(0);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(Str(list[0].Name()), "B");
  EXPECT_EQ(Str(list[1].Name()), "C");
  EXPECT_FATAL(list[2], "index < array->Count()");
  list.Empty();
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
