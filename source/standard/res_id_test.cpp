#include "standard/res_id.h"

#include <gtest/gtest.h>

TEST(ResId, NumbersAndNamesFromEachForm) {
  struct Case {
    ResId id;
    bool isName;
    int number;
    const char* readable;
  };
  const Case cases[] = {
      {ResId(), false, 0, "0"},
      {ResId(1050), false, 1050, "1050"},
      {ResId(0xFFFF), false, 0xFFFF, "65535"},
      {ResId(reinterpret_cast<const char*>(1110)), false, 1110, "1110"},  // a number in a pointer's place
      {ResId(static_cast<const char*>(nullptr)), false, 0, "0"},
      {ResId("SOLOKELK"), true, 0, "SOLOKELK"},
      {ResId(LString("12")), true, 0, "12"},  // an LString is always a name
      {ResId(LString("")), false, 0, "0"},    // ... except the empty text
      {ResId(""), false, 0, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.id.IsName(), c.isName) << c.readable;
    EXPECT_EQ(c.id.Number(), c.number) << c.readable;
    EXPECT_EQ(c.id.Readable(), c.readable);
    EXPECT_EQ(c.id.IsNULL(), !c.isName && c.number == 0) << c.readable;
  }
}

TEST(ResId, EqualityIgnoresCaseOfNamesAndNeverMixesKinds) {
  EXPECT_EQ(ResId("SoloKelk"), ResId("SOLOKELK"));
  EXPECT_EQ(ResId(6), ResId(reinterpret_cast<const char*>(6)));
  EXPECT_EQ(ResId(), ResId(0));
  EXPECT_NE(ResId("a"), ResId("b"));
  EXPECT_NE(ResId(LString("12")), ResId(12));
  EXPECT_NE(ResId(1), ResId(2));
  ResId copy = ResId("Name");
  copy = ResId(3);
  EXPECT_EQ(copy, ResId(3));
}

TEST(ResId, NumberOutsideSixteenBitsIsFatal) {
  EXPECT_THROW(ResId(0x10000), Xfatal);
  EXPECT_THROW(ResId(-1), Xfatal);
}
