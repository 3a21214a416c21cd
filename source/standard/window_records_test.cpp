#include "standard/window_records.h"

#include <gtest/gtest.h>

#include "hex_bytes.h"
#include "standard/memory_stream.h"

using testing_bytes::Hex;

namespace {

template <class Record>
std::string Written(const Record& record) {
  XDRInStream sink;
  sink << record;
  return Hex(sink);
}

template <class Record>
Record RoundTrip(const Record& record) {
  XDRInOutStream s;
  s << record;
  Record back;
  s >> back;
  EXPECT_EQ(s.Len(), 0u);
  return back;
}

}  // namespace

TEST(WindowRecords, GeometryForms) {
  const RectData rect(1, -2, 300, 400);
  EXPECT_EQ(Written(rect), "00 00 FF 00 00 00 00 02 00 00 00 01 FF FF FF FE 00 00 01 2C 00 00 01 90");
  const RectData r = RoundTrip(rect);
  EXPECT_EQ(r.Left(), 1);
  EXPECT_EQ(r.Top(), -2);
  EXPECT_EQ(r.Right(), 300);
  EXPECT_EQ(r.Bottom(), 400);
  EXPECT_EQ(Written(PointData(5, 6)), "00 00 FF 00 00 00 00 02 00 00 00 05 00 00 00 06");
  SizeData size;
  size.Width(640);
  size.Height(480);
  EXPECT_EQ(RoundTrip(size).Height(), 480);
}

TEST(WindowRecords, FontAndColour) {
  EXPECT_EQ(Written(FontData()),
            "00 00 FF 00 00 00 00 02 00 00 00 00 "              // version, empty face name
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // five longs
            "00 00 00 00 00 00 00 00 00 00 00 00 "              // three bools
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");  // five 32-bit words

  // Escapement (3) streams before orientation (4); the byte arguments travel as 32-bit words.
  const FontData font(-12, 0, 3, 4, 700, 1, 0, 1, 0xEE, 2, 3, 5, 0x22, "Arial");
  EXPECT_EQ(Written(font),
            "00 00 FF 00 00 00 00 02 00 00 00 05 41 72 69 61 6C 00 00 00 "
            "FF FF FF F4 00 00 00 00 00 00 00 03 00 00 00 04 00 00 02 BC "
            "00 00 00 01 00 00 00 00 00 00 00 01 "
            "00 00 00 EE 00 00 00 02 00 00 00 03 00 00 00 05 00 00 00 22");
  const FontData back = RoundTrip(font);
  EXPECT_EQ(back.faceName, "Arial");
  EXPECT_EQ(back.escapement, 3);
  EXPECT_EQ(back.orientation, 4);
  EXPECT_TRUE(back.strikeout);
  EXPECT_EQ(back.charSet, 0xEEu);

  const ColourData colour(255, 128, 0);
  EXPECT_EQ(colour.r, 255.0);
  EXPECT_EQ(Written(colour),
            "00 00 FF 00 00 00 00 02 40 6F E0 00 00 00 00 00 40 60 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00");
  EXPECT_EQ(RoundTrip(colour).g, 128.0);
}

TEST(WindowRecords, CopiesHaveTheCurrentVersionAssignmentsKeepTheirs) {
  RectData old(1, 2, 3, 4);
  old.ForceLoadVersion(1);
  const RectData copy(old);
  EXPECT_EQ(DWORD(copy.GetLoadVersion()), 2u);
  EXPECT_EQ(copy.Right(), 3);
  RectData target;
  target.ForceLoadVersion(5);
  target = old;
  EXPECT_EQ(DWORD(target.GetLoadVersion()), 5u);
  EXPECT_EQ(target.Bottom(), 4);

  // Every field is read whatever the version read.
  XDRInOutStream s;
  s << 1 << 2 << 3 << 4;  // no version marker: version 0
  RectData read;
  s >> read;
  EXPECT_EQ(DWORD(read.GetLoadVersion()), 0u);
  EXPECT_EQ(read.Left(), 1);
}
