#include "document/decisions/decision_item.h"

#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"
#include "document/decisions/decision_test_bytes.h"

namespace {

using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;

DecisionItem SampleFirmDecision(LONG id, short period) {
  DecisionItem item;
  item.OID(id);
  item.Period(period);
  item.FirmOID(9);
  return item;
}

TEST(DecisionItem, BinaryFormWithAndWithoutVersion) {
  EXPECT_EQ(RecordHex(DecisionItem()), "00 00 FF 00 00 00 00 0F 00 00 00 00 00 00 00 00 00 00 00 00");
  const std::string current = "00 00 FF 00 00 00 00 0F 00 00 00 05 00 00 00 03 00 00 00 09";
  EXPECT_EQ(RecordHex(SampleFirmDecision(5, 3)), current);

  // A stream without a version reads as version 0 and is written back so.
  const std::string old = "00 00 00 05 00 00 00 03 00 00 00 09";
  DecisionItem read;
  ReadRecordHex(old, read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(read.OID().Number(), 5u);
  EXPECT_EQ(read.Period(), 3);
  EXPECT_EQ(read.FirmOID().Number(), 9u);
  EXPECT_EQ(RecordHex(read), old);

  // A copy starts at the current version; assignment keeps the target's.
  DecisionItem copy(read);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 15u);
  DecisionItem target;
  target.ForceLoadVersion(0);
  target = copy;
  EXPECT_EQ(target.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(RecordHex(target), old);
  EXPECT_EQ(static_cast<const OID_Decision&>(target).Number(), 5u);
}

TEST(DecisionList, FindsTheFirstOfEqualIdentifiersAndReportsAbsence) {
  DecisionList list;
  list.Append(SampleFirmDecision(4, 1));
  list.Append(SampleFirmDecision(7, 2));
  list.Append(SampleFirmDecision(7, 3));
  EXPECT_EQ(list.GetIndexOfItem(7), 1);
  EXPECT_EQ(list.GetItem(7).Period(), 2);
  EXPECT_EQ(list.GetIndexOfItem(8), -1);
  EXPECT_FALSE(list.HasItem(8));
  EXPECT_FATAL(list.GetItem(8), "i < data->Count()");

  EXPECT_TRUE(list.Modify(SampleFirmDecision(7, 9)));
  EXPECT_EQ(list[1].Period(), 9);
  EXPECT_EQ(list[2].Period(), 3);
  EXPECT_FALSE(list.Modify(SampleFirmDecision(8, 9)));
  list.RemoveByOID(7);
  EXPECT_EQ(list.GetItem(7).Period(), 3);

  list.RemoveByIndex(list.Count());
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_FATAL(list[list.Count()], "index < data->Count()");

  list.ForceLoadVersion(3);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 3u);
  list.Append(SampleFirmDecision(1, 1));
  EXPECT_EQ(list[2].GetLoadVersion().Number(), 15u);
}

TEST(DecisionList, ItemsReadAtAnOlderVersionAreWrittenBackInThatForm) {
  // A current list holding an item in the form without a version (version 0), then one in the
  // current form.
  const std::string stored =
      "00 00 FF 00 00 00 00 0F 00 00 00 02 00 00 00 05 00 00 00 03 00 00 00 09 "
      "00 00 FF 00 00 00 00 0F 00 00 00 06 00 00 00 04 00 00 00 09";
  DecisionList read;
  ReadRecordHex(stored, read);
  ASSERT_EQ(read.Count(), 2u);
  EXPECT_EQ(read[0].GetLoadVersion().Number(), 0u);
  EXPECT_EQ(read[1].GetLoadVersion().Number(), 15u);
  EXPECT_EQ(read[0].Period(), 3);
  EXPECT_EQ(read[1].OID().Number(), 6u);
  EXPECT_EQ(RecordHex(read), stored);
}

TEST(DecisionList, EmptyListStreamsItsVersionAndNoItems) {
  DecisionList list;
  list.ForceLoadVersion(12);
  EXPECT_EQ(RecordHex(list), "00 00 FF 00 00 00 00 0C 00 00 00 00");
  DecisionList read;
  read.Append(SampleFirmDecision(1, 1));
  ReadRecordHex(RecordHex(list), read);
  EXPECT_EQ(read.Count(), 0u);
  EXPECT_EQ(read.GetLoadVersion().Number(), 12u);
}

}  // namespace
