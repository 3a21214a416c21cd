#include "document/scenario/robot_data.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"
#include "support/xmsg_text.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;
using testing_support::XmsgText;

FirmRobotData FirmRobotAssignment(const char* name, LONG robot, short from, short to, LONG level) {
  FirmRobotData data;
  data.Name(name);
  data.Robot_OID(OID_Robot(robot));
  data.FromPeriod(from);
  data.ToPeriod(to);
  data.Level(level);
  return data;
}

RobotDescription RobotDescriptionOf(const char* name, LONG robot) {
  RobotDescription description;
  description.Name(name);
  description.Robot_OID(OID_Robot(robot));
  description.IsScenarioScriptingOnly(true);
  description.IsRandomRangeBot(true);
  return description;
}

TEST(FirmRobotData, CurrentFormAndTheOldFormOfCopies) {
  const FirmRobotData data = FirmRobotAssignment("B", 3, 2, 9, -1);
  const std::string fields = "00 00 00 01 42 00 00 00 00 00 00 03 00 00 00 02 00 00 00 09 FF FF FF FF";
  EXPECT_EQ(XdrHexOf(data), "00 00 FF 00 00 00 00 04 " + fields);

  // A copy starts at version 0: written without the marker and with the word 1, version 1 after.
  FirmRobotData copy(data);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(XdrHexOf(copy), "00 00 00 01 " + fields);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 1u);

  FirmRobotData old;
  ReadXdrHex("00 00 00 01 " + fields, old);
  EXPECT_EQ(old.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(old.Level(), -1);
  XDRInOutStream wrongWord;
  const std::string bytes = testing_bytes::Bytes("00 00 00 02 " + fields);
  wrongWord.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  EXPECT_NE(XmsgText([&] { wrongWord >> old; }).find("version == 1"), std::string::npos);
}

TEST(FirmRobotList, StreamsItsItemsThenThePeriodsAndRemovesByIndex) {
  FirmRobotList list;
  list.StartPeriod(3);
  list.EndPeriod(33);
  EXPECT_EQ(XdrHexOf(list), "00 00 FF 00 00 00 00 04 00 00 00 00 00 00 00 03 00 00 00 21");
  list.Append(FirmRobotAssignment("A", 1, 3, 4, 1));
  list.Append(FirmRobotAssignment("B", 2, 3, 4, 2));
  list.Append(FirmRobotAssignment("C", 3, 3, 4, 3));
  // The items keep the version of what was appended: the current form.
  EXPECT_EQ(XdrHexOf(list).substr(0, 71), "00 00 FF 00 00 00 00 04 00 00 00 03 00 00 FF 00 00 00 00 04 00 00 00 01");
  FirmRobotData copy0(list[0]);
  list.Append(copy0);  // a copy at version 0 stays in the old form
  EXPECT_EQ(list[3].GetLoadVersion().Number(), 0u);
  list.Remove(3);
  XDRInOutStream stream;
  stream << list;
  FirmRobotList read;
  stream >> read;
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(read.Count(), 3u);
  EXPECT_EQ(read.EndPeriod(), 33);
  read.Remove(0);
  EXPECT_EQ(read.Count(), 2u);
  EXPECT_EQ(Str(read[0].Name()), "B");
  EXPECT_EQ(Str(read[1].Name()), "C");
  EXPECT_FATAL(read[2], "index < data->Count()");
  FirmRobotList copy(read);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 4u);
  EXPECT_EQ(copy.Count(), 2u);
  copy.ForceLoadVersion(2);
  EXPECT_EQ(copy[1].GetLoadVersion().Number(), 2u);
}

TEST(RobotDescription, FlagsFollowTheVersionGates) {
  RobotDescription full = RobotDescriptionOf("Fix", 5);
  full.ForceLoadVersion(4);
  XDRInOutStream stream4;
  stream4 << full;
  struct GateCase {
    DWORD version;
    bool scripting, randomRange;
  } cases[] = {{2, false, false}, {3, true, false}, {4, true, true}};
  for (const GateCase& c : cases) {
    RobotDescription written = RobotDescriptionOf("Fix", 5);
    written.ForceLoadVersion(c.version);
    XDRInOutStream stream;
    stream << written;
    RobotDescription read;
    stream >> read;
    EXPECT_EQ(stream.Len(), 0u);
    EXPECT_EQ(read.GetLoadVersion().Number(), c.version);
    EXPECT_EQ(read.IsScenarioScriptingOnly(), c.scripting) << c.version;
    EXPECT_EQ(read.IsRandomRangeBot(), c.randomRange) << c.version;
  }
  // Version 2 is two flag bytes shorter than version 3, which is one shorter than 4.
  RobotDescription two = RobotDescriptionOf("Fix", 5), three = RobotDescriptionOf("Fix", 5);
  two.ForceLoadVersion(2);
  three.ForceLoadVersion(3);
  EXPECT_EQ(XdrHexOf(three).size() - XdrHexOf(two).size(), XdrHexOf(full).size() - XdrHexOf(three).size());
  EXPECT_EQ(RobotDescription(full).GetLoadVersion().Number(), 0u);
}

TEST(RobotDescriptionList, FindsTheFirstDescriptionOfARobotAndForcesVersions) {
  RobotDescriptionList list;
  list.Append(RobotDescriptionOf("first", 7));
  list.Append(RobotDescriptionOf("second", 7));
  list.Append(RobotDescriptionOf("other", 8));
  EXPECT_EQ(Str(list.GetRobotDescription(OID_Robot(7)).Name()), "first");
  EXPECT_EQ(Str(list.GetRobotDescription(OID_Robot(8)).Name()), "other");
  EXPECT_FATAL(list.GetRobotDescription(OID_Robot(9)), "false");

  list.ForceLoadVersion(1);
  for (DWORD i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list[i].GetLoadVersion().Number(), 1u);
    EXPECT_EQ(list[i].Data().GetLoadVersion().Number(), 1u);
  }
  list.ForceLoadVersion(3);
  EXPECT_EQ(list[0].Data().GetLoadVersion().Number(), 2u);
  // Items keep the version they were appended with; in the old form the list is the word 1,
  // the count and the items.
  EXPECT_EQ(RobotDescriptionList(list)[0].GetLoadVersion().Number(), 3u);
  list.ForceLoadVersion(1);
  EXPECT_EQ(XdrHexOf(list).substr(0, 23), "00 00 00 01 00 00 00 03");
}

}  // namespace
