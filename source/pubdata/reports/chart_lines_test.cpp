#include "pubdata/reports/chart_lines.h"

#include <gtest/gtest.h>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"

namespace {

TEST(ChartLines, ExtremesStartFromTheirOwnBoundsNotTheLimitsOfADouble) {
  LineArray empty;
  EXPECT_EQ(empty.MaxY(), 9e-307);
  EXPECT_EQ(empty.MinY(), 9e307);
  empty.AddLine("no points");
  EXPECT_EQ(empty.MaxX(), 9e-307);
  EXPECT_EQ(empty.MinX(), 9e307);

  LineArray negative;
  negative.Add(0, -5, -2);
  negative.Add(0, -1, -7);
  const Line& line = negative[0];
  EXPECT_EQ(line.MaxX(), 9e-307);
  EXPECT_EQ(line.MinX(), -5);
  EXPECT_EQ(line.MaxY(), 9e-307);
  EXPECT_EQ(line.MinY(), -7);

  negative.AddLine("second");
  negative.Add(1, 4, 3);
  EXPECT_EQ(negative.MaxX(), 4);
  EXPECT_EQ(negative.MinY(), -7);
}

TEST(ChartLines, AddAppendsALineAtTheCountAndRefusesBeyondIt) {
  LineArray lines;
  lines.Add(0, 1.5, 2.5);
  ASSERT_EQ(lines.Count(), 1u);
  EXPECT_EQ(lines[0].GetText(), "");
  EXPECT_TRUE(lines[0].Enabled());
  EXPECT_EQ(lines[0].X(0), 1.5);
  EXPECT_EQ(lines[0].Y(0), 2.5);
  EXPECT_XMSG(lines.Add(2, 0, 0), "Invalid index 2 in LineArray");
  EXPECT_EQ(lines.Count(), 1u);
  EXPECT_XMSG(lines[1], "Invalid index 1 in LineArray");
  EXPECT_XMSG(lines.LineCount(5), "Invalid index 5 in LineArray");
  EXPECT_XMSG(lines[0].X(1), "1 is out  of bounds in Line");
}

TEST(ChartLines, LinesInsertAndPointsInsertInPlace) {
  LineArray lines;
  lines.AddLine("a");
  lines.AddLine("b");
  EXPECT_EQ(lines.AddLine("c"), 2u);
  EXPECT_EQ(lines.AddLine("d"), 3u);
  EXPECT_EQ(lines.InsertLine(0, "first"), 0);
  EXPECT_EQ(lines[0].GetText(), "first");
  EXPECT_EQ(static_cast<const LString&>(lines[1]), "a");
  EXPECT_EQ(lines.Count(), 5u);

  lines.Add(1, 1, 10);
  lines.Add(1, 3, 30);
  lines.Insert(1, 1, 2, 20);
  ASSERT_EQ(lines.LineCount(1), 3u);
  EXPECT_EQ(lines[1].X(1), 2);
  // An insertion into a line past the end extends the array with default lines.
  lines.Insert(7, 0, 9, 9);
  EXPECT_EQ(lines.Count(), 8u);
  EXPECT_EQ(lines.LineCount(7), 1u);
  EXPECT_XMSG(lines.Insert(1, 9, 0, 0), "9 is out  of bounds in Line");
  EXPECT_XMSG(lines.InsertLine(20, "x"), "Invalid index 20 in LineArray");
}

TEST(ChartLines, CopiesAreDeep) {
  LineArray original;
  original.Add(0, 1, 1);
  LineArray copy(original);
  copy.Add(0, 2, 2);
  copy[0].Enabled(false);
  EXPECT_EQ(original.LineCount(0), 1u);
  EXPECT_TRUE(original[0].Enabled());
  LineArray assigned;
  assigned = copy;
  copy.Clear();
  EXPECT_EQ(assigned.LineCount(0), 2u);
  EXPECT_EQ(copy.Count(), 0u);
}

// The stream form: the lines' count, then each line: its points' count, each point as two XDR
// doubles, the enabled flag as a 4-byte bool and the label as a counted string.
TEST(ChartLines, StreamFormIsCountsPointsFlagAndLabel) {
  LineArray lines;
  lines.AddLine("Q");
  lines.Add(0, 1.0, -2.0);
  lines[0].Enabled(false);
  XDRInStream sink;
  sink << lines;
  EXPECT_EQ(testing_bytes::Hex(sink),
            "00 00 00 01 "                                      // one line
            "00 00 00 01 3F F0 00 00 00 00 00 00 C0 00 00 00 00 00 00 00 "  // one point (1, -2)
            "00 00 00 00 "                                      // not enabled
            "00 00 00 01 51 00 00 00");                         // "Q"

  lines.AddLine("second");
  lines.Add(1, 5, 6);
  XDRInStream again;
  again << lines;
  XDROutStream source(again);
  LineArray read;
  read.AddLine("replaced");
  source >> read;
  ASSERT_EQ(read.Count(), 2u);
  EXPECT_EQ(read[0].GetText(), "Q");
  EXPECT_FALSE(read[0].Enabled());
  EXPECT_EQ(read[0].Y(0), -2.0);
  EXPECT_EQ(read[1].GetText(), "second");
  EXPECT_TRUE(read[1].Enabled());
  EXPECT_EQ(read[1].X(0), 5);
  EXPECT_EQ(source.Len(), 0u);
}

TEST(ChartLines, ATruncatedStreamRaisesXmsg) {
  LineArray lines;
  lines.Add(0, 1, 2);
  XDRInStream sink;
  sink << lines;
  const std::string bytes = testing_bytes::Bytes(testing_bytes::Hex(sink));
  XDROutStream source(MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size() - 3)));
  LineArray read;
  EXPECT_THROW(source >> read, Xmsg);
}

TEST(ChartLines, NamedValuesRoundTrip) {
  LineArray lines;
  lines.AddLine("L");
  lines.Add(0, 3, 4);
  Variable values;
  lines >> values;
  LineArray back;
  back << values;
  ASSERT_EQ(back.Count(), 1u);
  EXPECT_EQ(back[0].GetText(), "L");
  EXPECT_EQ(back[0].Y(0), 4);
}

}  // namespace
