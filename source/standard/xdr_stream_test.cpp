#include "standard/xdr_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "hex_bytes.h"
#include "standard/memory_stream.h"

using testing_bytes::Bytes;
using testing_bytes::Hex;

namespace {

XDROutStream SourceOf(const std::string& bytes) {
  MemoryBuffer buffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
  return XDROutStream(buffer);
}

}  // namespace

// The system's own worked example: int 1, short -2, true, double 1.0, long double 1.0, "abc".
TEST(XDR, WorkedExampleByteForByte) {
  XDRInOutStream s;
  s << 1 << short(-2) << true << 1.0 << 1.0L << LString("abc");
  EXPECT_EQ(Hex(s),
            "00 00 00 01 00 00 FF FE 00 00 00 01 3F F0 00 00 00 00 00 00 "
            "3F FF 80 00 00 00 00 00 00 00 00 00 00 03 61 62 63 00");
  EXPECT_EQ(s.Len(), 38u);

  int i = 0;
  short sh = 0;
  bool b = false;
  double d = 0;
  long double ld = 0;
  LString text;
  s >> i >> sh >> b >> d >> ld >> text;
  EXPECT_EQ(i, 1);
  EXPECT_EQ(sh, -2);
  EXPECT_TRUE(b);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(ld, 1.0L);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(s.Len(), 0u);
}

// The standard types against RFC 4506; the bytes were produced with Python 3.11's xdrlib:
// pack_int(-2), pack_uint(0xDEADBEEF), pack_float(1.5), pack_double(-2.0), pack_bool(True),
// pack_opaque(b'hello'), pack_string(b'abcd'), pack_opaque(b'').
TEST(XDR, StandardTypesMatchRfc4506) {
  const std::string expected = Bytes(
      "ff ff ff fe de ad be ef 3f c0 00 00 c0 00 00 00 00 00 00 00 00 00 00 01 "
      "00 00 00 05 68 65 6c 6c 6f 00 00 00 00 00 00 04 61 62 63 64 00 00 00 00");
  XDRInOutStream s;
  s << -2 << 0xDEADBEEFu << 1.5f << -2.0 << true;
  s.PutData("hello", 5);
  s << LString("abcd") << LString();
  EXPECT_EQ(Hex(s), Hex(expected));

  XDROutStream source = SourceOf(expected);
  int i;
  unsigned int u;
  float f;
  double d;
  bool b;
  LString hello, abcd, empty("x");
  source >> i >> u >> f >> d >> b >> hello >> abcd >> empty;
  EXPECT_EQ(i, -2);
  EXPECT_EQ(u, 0xDEADBEEFu);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -2.0);
  EXPECT_TRUE(b);
  EXPECT_EQ(hello, "hello");
  EXPECT_EQ(abcd, "abcd");
  EXPECT_EQ(empty, "");
}

// The system's departures from RFC 4506: 16-bit values zero-filled, bool read from the low 16
// bits, long double as 10 bytes of the 80-bit extended format with no padding.
TEST(XDR, SixteenBitValuesAreZeroFilled) {
  struct Case {
    const char* bytes;
    short asShort;
    unsigned short asUnsigned;
    bool asBool;
  };
  const Case cases[] = {
      {"00 00 FF FF", -1, 65535, true},
      {"00 00 FF FE", -2, 65534, true},
      {"00 00 00 01", 1, 1, true},
      {"00 00 00 02", 2, 2, true},
      {"00 01 00 00", 0, 0, false},  // only the low 16 bits count
      {"FF FF 80 00", -32768, 32768, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    short s;
    unsigned short u;
    bool b;
    SourceOf(Bytes(c.bytes)) >> s;
    SourceOf(Bytes(c.bytes)) >> u;
    SourceOf(Bytes(c.bytes)) >> b;
    EXPECT_EQ(s, c.asShort);
    EXPECT_EQ(u, c.asUnsigned);
    EXPECT_EQ(b, c.asBool);
  }
  XDRInStream sink;
  sink << short(-1) << static_cast<unsigned short>(65535) << short(-32768) << true << false;
  EXPECT_EQ(Hex(sink), "00 00 FF FF 00 00 FF FF 00 00 80 00 00 00 00 01 00 00 00 00");
}

TEST(XDR, LongDoubleIsTenBytesOfExtendedFormat) {
  struct Case {
    long double value;
    const char* bytes;
  };
  // The x87 extended patterns: sign and 15-bit exponent (bias 16383), then the significand
  // with its explicit integer bit.
  const Case cases[] = {
      {1.0L, "3F FF 80 00 00 00 00 00 00 00"},
      {-2.0L, "C0 00 80 00 00 00 00 00 00 00"},
      {0.1L, "3F FB CC CC CC CC CC CC CC CD"},
      {0.0L, "00 00 00 00 00 00 00 00 00 00"},
      {std::numeric_limits<long double>::infinity(), "7F FF 80 00 00 00 00 00 00 00"},
      {std::numeric_limits<long double>::denorm_min(), "00 00 00 00 00 00 00 00 00 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    XDRInOutStream s;
    s << c.value;
    EXPECT_EQ(Hex(s), c.bytes);
    long double back = 7;
    s >> back;
    EXPECT_EQ(back, c.value);
  }

  // Nothing re-aligns the stream after a long double: the int that follows is at offset 10.
  XDRInOutStream s;
  s << 1.0L << 0x01020304;
  EXPECT_EQ(Hex(s), "3F FF 80 00 00 00 00 00 00 00 01 02 03 04");
}

TEST(XDR, FloatingPatterns) {
  XDRInStream s;
  s << 1.0 << 1.0f << 0.1 << -0.0f << std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Hex(s), "3F F0 00 00 00 00 00 00 3F 80 00 00 3F B9 99 99 99 99 99 9A 80 00 00 00 "
                    "7F F8 00 00 00 00 00 00");
}

TEST(XDR, CountedBlocksArePaddedToFourBytes) {
  struct Case {
    unsigned int length;
    const char* bytes;
  };
  const Case cases[] = {
      {0, "00 00 00 00"},
      {3, "00 00 00 03 41 42 43 00"},
      {4, "00 00 00 04 41 42 43 44"},
      {5, "00 00 00 05 41 42 43 44 45 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    XDRInOutStream s;
    s.PutData("ABCDE", c.length);
    EXPECT_EQ(Hex(s), c.bytes);
    StreamBlock block = ReadBlock(s);
    ASSERT_NE(block.bytes, nullptr);  // also for an empty block
    EXPECT_EQ(block.length, c.length);
    EXPECT_EQ(std::string(block.bytes.get(), block.length), std::string("ABCDE", c.length));
    EXPECT_EQ(s.Len(), 0u);
  }
}

TEST(XDR, CountedBlockIntoCallerBuffer) {
  XDROutStream s = SourceOf(Bytes("00 00 00 03 61 62 63 00 00 00 00 03 61 62 63 00"));
  char buffer[10];
  std::memset(buffer, 'x', sizeof buffer);
  void* data = buffer;
  unsigned int length = sizeof buffer;
  s.GetData(data, length);
  EXPECT_EQ(length, 10u);  // the caller's length is not changed
  EXPECT_EQ(std::string(buffer, 10), std::string("abc\0\0\0\0\0\0\0", 10));

  // A stored block longer than the caller's field is bad data, not a broken program.
  char small[2];
  data = small;
  length = sizeof small;
  try {
    s.GetData(data, length);
    FAIL();
  } catch (const XDRStreamError& e) {
    EXPECT_EQ(e.Code(), 1u);
    EXPECT_EQ(e.why(), "Counted block of 3 bytes does not fit its field of 2 bytes");
  }

  // Mixed pointer and length is a caller's mistake.
  data = nullptr;
  length = 4;
  EXPECT_THROW(s.GetData(data, length), Xfatal);
}

// Outside input: a stored length larger than the data is refused before anything is allocated
// for it, and a short read raises instead of yielding garbage.
TEST(XDR, LengthsAndShortReadsAreBoundedByTheData) {
  {
    XDROutStream s = SourceOf(Bytes("FF FF FF F0 61 62"));
    try {
      ReadBlock(s);
      FAIL();
    } catch (const XDRStreamError& e) {
      EXPECT_EQ(e.Code(), 1u);
      EXPECT_EQ(e.why(), "Counted block of 4294967280 bytes, but only 2 bytes are left in the stream");
    }
  }
  {
    XDROutStream s = SourceOf(Bytes("00 00 00 03 61 62 63"));  // padding missing
    EXPECT_THROW(ReadBlock(s), XDRStreamError);
  }
  {
    XDROutStream s = SourceOf(Bytes("00 00 01"));
    int value = 5;
    try {
      s >> value;
      FAIL();
    } catch (const XDRStreamError& e) {
      EXPECT_EQ(e.Code(), 1u);
      EXPECT_EQ(e.why(), "Unexpected end of the data: 4 bytes asked, 3 left");
    }
    EXPECT_EQ(value, 5);
    EXPECT_EQ(s.Len(), 3u);  // nothing consumed
  }
  {
    XDROutStream s = SourceOf(Bytes("3F F0 00 00"));
    double d;
    long double ld;
    EXPECT_THROW(s >> d, XDRStreamError);
    EXPECT_THROW(s >> ld, XDRStreamError);
  }
}

TEST(XDR, TestDWordPeeksWithoutConsuming) {
  XDROutStream s = SourceOf(Bytes("00 00 FF 00 00 00 00 01"));
  EXPECT_TRUE(s.TestDWord(0xFF00));
  EXPECT_FALSE(s.TestDWord(0xFF01));
  unsigned int marker, version;
  s >> marker >> version;
  EXPECT_EQ(marker, 0xFF00u);
  EXPECT_EQ(version, 1u);
  EXPECT_FALSE(s.TestDWord(0));  // exhausted
  XDROutStream shortSource = SourceOf(Bytes("00 00 FF"));
  EXPECT_FALSE(shortSource.TestDWord(0xFF));
}

namespace {

// A sink whose medium fails after a number of bytes.
class FailingSink : public BaseXDRInStream {
 public:
  explicit FailingSink(unsigned int room) : room_(room) {}
  void Put(const void*, const unsigned int& length) override {
    if (length > room_) throw Xmsg("disk full");
    room_ -= length;
  }

 private:
  unsigned int room_;
};

}  // namespace

TEST(XDR, MediumFailureInsideABlockIsAWriteError) {
  FailingSink sink(6);
  try {
    sink.PutData("abcdef", 6);
    FAIL();
  } catch (const XDRStreamError& e) {
    EXPECT_EQ(e.Code(), 0u);
    EXPECT_EQ(e.why(), "disk full");
  }
  FailingSink tiny(2);
  EXPECT_THROW(tiny << 1, Xmsg);  // plain values pass the medium's exception unchanged
}

namespace {

// The general coders over a plain byte string (as the file streams use them), to hold the
// memory streams' own paths to the same bytes.
class StringSink : public BaseXDRInStream {
 public:
  void Put(const void* data, const unsigned int& length) override { bytes.append(static_cast<const char*>(data), length); }
  std::string bytes;
};

class StringSource : public BaseXDROutStream {
 public:
  explicit StringSource(std::string data) : bytes_(std::move(data)) {}
  void Get(void* data, const unsigned int& length) const override {
    if (length > bytes_.size() - at_) throw XDRStreamError(1);
    std::memcpy(data, bytes_.data() + at_, length);
    at_ += length;
  }
  bool TestDWord(const unsigned int&) const override { return false; }
  QWord Available() const override { return bytes_.size() - at_; }

 private:
  std::string bytes_;
  mutable std::size_t at_ = 0;
};

template <class Sink>
void WriteAll(Sink& sink, int round) {
  sink << round << static_cast<unsigned int>(0x80000000u + round) << static_cast<short>(-round)
       << static_cast<unsigned short>(round * 3) << (round % 2 == 0) << round * 0.5 << static_cast<float>(round) / 4
       << LString(std::string(static_cast<std::size_t>(round % 7), 'x').c_str());
  sink.PutData("block", 5);
}

template <class Source>
std::string ReadAll(const Source& source, int rounds) {
  std::string text;
  for (int r = 0; r < rounds; ++r) {
    int i;
    unsigned int u;
    short s;
    unsigned short us;
    bool b;
    double d;
    float f;
    LString name;
    source >> i >> u >> s >> us >> b >> d >> f >> name;
    StreamBlock block = ReadBlock(source);
    text += std::to_string(i) + "," + std::to_string(u) + "," + std::to_string(s) + "," + std::to_string(us) + "," +
            std::to_string(b) + "," + std::to_string(d) + "," + std::to_string(f) + "," + name.c_str() + "," +
            std::string(block.bytes.get(), block.length) + ";";
  }
  return text;
}

}  // namespace

// The memory streams store and take their values in one buffer operation each; the bytes and
// the values read back are those of the general coders, also past the first few values (where
// the buffer's lock takes its short path).
TEST(XDR, MemoryStreamsAgreeWithTheGeneralCoders) {
  constexpr int kRounds = 200;
  XDRInOutStream memory;
  StringSink general;
  for (int r = 0; r < kRounds; ++r) {
    WriteAll(memory, r);
    WriteAll(general, r);
  }
  ASSERT_EQ(std::string(memory.DataPtr(), memory.Len()), general.bytes);
  const std::string expected = ReadAll(StringSource(general.bytes), kRounds);
  EXPECT_EQ(ReadAll(memory, kRounds), expected);
  EXPECT_EQ(memory.Len(), 0u);

  // A short read on the short path consumes nothing, like the general one.
  XDRInOutStream values;
  for (int i = 0; i < 101; ++i) values << i;
  for (int i = 0; i < 100; ++i) {
    int value;
    values >> value;
  }
  double d = 0;
  EXPECT_THROW(values >> d, XDRStreamError);
  EXPECT_EQ(values.Len(), 4u);
  int last = 0;
  values >> last;
  EXPECT_EQ(last, 100);
  LString text;
  XDRInOutStream partial;
  for (int i = 0; i < 100; ++i) partial << i;
  partial << 9u << 7u;  // a counted block of 9 bytes with only 4 of them there
  for (int i = 0; i < 100; ++i) {
    int value;
    partial >> value;
  }
  try {
    partial >> text;
    FAIL();
  } catch (const XDRStreamError& e) {
    EXPECT_EQ(e.why(), "Counted block of 9 bytes, but only 4 bytes are left in the stream");
  }
}
