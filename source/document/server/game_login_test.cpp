#include "document/server/game_login.h"

#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;

TEST(GamData2, RollLimitsJoinAtVersionOne) {
  GamData2 data;
  EXPECT_TRUE(data.CanOffline());
  data.CourseOID(OID_Course(1));
  data.GameOID(OID_Game(2));
  data.InstitutionOID(OID_Institution(3));
  data.CourseLogical("c");
  // Flags, the limits, three empty names, course, game, institution, then the logical names.
  const std::string tail =
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 01 63 00 00 00 00 00 00 00";
  EXPECT_EQ(XdrHexOf(data), "00 00 FF 00 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 00 FF FF FF FF FF FF FF FF " + tail);
  data.OfflineMaxRollForward(3);
  data.ForceLoadVersion(VersionId(0));
  const std::string old = "00 00 00 00 00 00 00 01 00 00 00 00 " + tail;
  EXPECT_EQ(XdrHexOf(data), old);
  GamData2 read;
  ReadXdrHex(old, read);
  EXPECT_EQ(read.OfflineMaxRollForward(), 0xFFFFFFFFu);
  EXPECT_EQ(read.GameOID().Number(), 2u);
  EXPECT_FATAL(read.ForceLoadVersion(VersionId(2)), "::Compare(x, loadVersion) <= 0");
}

}  // namespace
