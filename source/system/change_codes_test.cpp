#include "system/change_codes.h"

#include <gtest/gtest.h>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "system/whats_changed.h"

namespace {

TEST(WhatNames, CodesAndNamesBothWays) {
  struct Case {
    std::uint32_t code;
    const char* name;
  } cases[] = {{10010, "whCourse"}, {50, "whMultiple"}, {210012, "whGraphicControl"}, {500000, "whSignificantStateChange"},
               {11500, "whProcessRequestEntry"}, {170001, "whStrategyPeriod"}, {210011, "Unknown"}, {10040, "Unknown"},
               {1004, "Unknown"}, {0, "Unknown"}};
  for (const Case& c : cases)
    EXPECT_EQ(std::string(ModelWhatChangedText(static_cast<ModelWhatChanged>(c.code)).c_str()), c.name) << c.code;
  EXPECT_EQ(ModelWhatsChangedValue("whCourse"), 10010u);
  EXPECT_EQ(ModelWhatsChangedValue("WHCOURSE"), 0u);
  EXPECT_EQ(ModelWhatsChangedValue("Unknown"), 0u);
}

TEST(WhatNames, ListRunsInTableOrder) {
  const VarArray list = GetWhatNotList();
  ASSERT_GT(list.Count(), 2u);
  EXPECT_EQ(static_cast<DWORD>(Variable(list[0u].Name())), 50u);
  EXPECT_EQ(std::string(static_cast<LString>(list[0u].Value()).c_str()), "whMultiple");
  EXPECT_EQ(std::string(static_cast<LString>(list[1u].Value()).c_str()), "whBoss");
  EXPECT_EQ(std::string(static_cast<LString>(list[list.Count() - 1].Value()).c_str()), "whSignificantStateChange");
}

TEST(WhatNames, DebugLineOfAnAnnouncement) {
  WhatsChanged single(10010, OId(7u), WhatsChanged::modified);
  EXPECT_EQ(std::string(DebugWhatNot(single).c_str()), "whCourse 7 modified  ");
  WhatsChanged more(WhatTuple(10000, OId(3u), "g"), WhatsChanged::inserted);
  more.Add(10010, OId(4u));
  more.Add(210011, OId(5u));
  EXPECT_EQ(std::string(DebugWhatNot(more).c_str()), "whGame 3 inserted  g {whCourse 4} {Unknown 5}");
}

TEST(WhatNames, CodesStreamAsUnsigned32BitWords) {
  XDRInOutStream stream;
  InStream& sink = stream;
  sink << whCourse << static_cast<ModelWhatChanged>(0x01020304u);
  EXPECT_EQ(testing_bytes::Hex(stream), "00 00 27 1A 01 02 03 04");
  ModelWhatChanged a{}, b{};
  const OutStream& source = stream;
  source >> a >> b;
  EXPECT_EQ(a, whCourse);
  EXPECT_EQ(static_cast<std::uint32_t>(b), 0x01020304u);
}

}  // namespace
