#include "standard/string_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/dbbase/oid.h"
#include "standard/string_tools.h"

namespace {

struct Sub {
  bool b = true;
  static void _Streamer(InStream* in, OutStream* out, Sub& sub) {
    static const char kSourcePath[] = "test\\sub";
    KS_CHECK_STREAMS(in, out);
    StreamGroup group(StreamOf(in, out), "Sub");
    StreamMember(in, out, "b", sub.b);
    group.End();
  }
};

struct TextItem {
  int a = 1;
  Sub sub;
  DWORD c = 7;
  static void _Streamer(InStream* in, OutStream* out, TextItem& item) {
    static const char kSourcePath[] = "test\\item";
    KS_CHECK_STREAMS(in, out);
    StreamGroup group(StreamOf(in, out), "TextItem");
    StreamMember(in, out, "a", item.a);
    StreamMember(in, out, "sub", item.sub);
    StreamMember(in, out, "c", item.c);
    group.End();
  }
};

// A line of the structured form: the text, blanks up to column 80, the comment.
std::string Line(const std::string& text, const std::string& names) {
  return text + std::string(text.size() < 79 ? 79 - text.size() : 2, ' ') + "// " + names + "\n";
}

}  // namespace

TEST(StructuredStringStream, WorkedExample) {
  StructuredStringInStream sink;
  TextItem item;
  item.a = 1;
  item.c = 7;
  sink << item;
  const std::string expected = Line("{", " (TextItem)") + Line("   1,", "a") + Line("   {", "sub (Sub)") +
                               Line("      true,", "b") + "   }\n" + Line("7,", "c") + "}\n";
  EXPECT_EQ(std::string(sink.Text().c_str()), expected);

  StructuredStringOutStream source;
  source = sink.Text();
  EXPECT_EQ(FlattenString(sink.Text()), "{1,{true,}7,}");
  TextItem back;
  back.a = 0;
  back.sub.b = false;
  back.c = 0;
  source >> back;
  EXPECT_EQ(back.a, 1);
  EXPECT_TRUE(back.sub.b);
  EXPECT_EQ(back.c, 7u);
  EXPECT_TRUE(source.Eof());

  StringInStream flat;
  flat << item;
  EXPECT_EQ(flat.Text(), "1,true,7,");
}

TEST(StructuredStringStream, EditedTextReadsBackAndBadBracesAreRefused) {
  StructuredStringOutStream source;
  source = LString("{ 5, // a\n  { false, } // sub\n 9, }\n");
  TextItem item;
  source >> item;
  EXPECT_EQ(item.a, 5);
  EXPECT_FALSE(item.sub.b);
  EXPECT_EQ(item.c, 9u);

  source = LString("{1,true,7,}");  // a brace missing
  try {
    source >> item;
    FAIL();
  } catch (const XStringStream& e) {
    EXPECT_EQ(e.why(), "Expected '{' at position 3");
  }
}

// A text with "//" inside and backslashes at its end is written as a quoted field whose escaped
// backslashes stand before the closing quote; the comment the structured form puts after it
// is dropped, the text read back whole.
TEST(StructuredStringStream, QuotedTextEndingInBackslashesReadsBack) {
  for (const char* text : {"a // b\\", "\\", "x\\\" // y \\"}) {
    StructuredStringInStream sink;
    sink.IncIndent();
    sink << LString(text) << 7;
    sink.DecIndent();
    StructuredStringOutStream source;
    source = sink.Text();
    LString back;
    int after = 0;
    source.IncIndent();
    source >> back >> after;
    source.DecIndent();
    EXPECT_EQ(std::string(back.c_str()), text) << sink.Text().c_str();
    EXPECT_EQ(after, 7);
  }
}

TEST(StringStream, FlatValues) {
  StringStream s;
  s << -5 << 4294967295u << short(-32768) << static_cast<unsigned short>(65535) << true << false;
  s << 1.5 << 2.0 << -0.25 << 0.5f << 3.0L;
  EXPECT_EQ(s.Text(), "-5,4294967295,-32768,65535,true,false,1.500000,2.0,-0.250000,0.500000,3.0,");
  int i;
  unsigned int u;
  short sh;
  unsigned short us;
  bool t, f;
  double d1, d2, d3;
  float fl;
  long double ld;
  s >> i >> u >> sh >> us >> t >> f >> d1 >> d2 >> d3 >> fl >> ld;
  EXPECT_EQ(i, -5);
  EXPECT_EQ(u, 4294967295u);
  EXPECT_EQ(sh, -32768);
  EXPECT_EQ(us, 65535);
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  EXPECT_EQ(d1, 1.5);
  EXPECT_EQ(d2, 2.0);
  EXPECT_EQ(d3, -0.25);
  EXPECT_EQ(fl, 0.5f);
  EXPECT_EQ(ld, 3.0L);
  EXPECT_TRUE(s.Eof());
  try {
    s >> i;
    FAIL();
  } catch (const XStringStream& e) {
    EXPECT_EQ(e.why(), "Invalid field in stream");
  }
}

// Six decimals would turn 1e-07 into 0.0: such values are written exactly instead.
TEST(StringStream, SmallRealsKeepTheirValue) {
  StringStream s;
  s << 0.0000001 << 1e-7f << 0.1 << 123456.7890123;
  EXPECT_EQ(s.Text(), "1e-07,1e-07,0.100000,123456.7890123,");
  double a, c, d;
  float b;
  s >> a >> b >> c >> d;
  EXPECT_EQ(a, 0.0000001);
  EXPECT_EQ(b, 1e-7f);
  EXPECT_EQ(c, 0.1);
  EXPECT_EQ(d, 123456.7890123);
}

TEST(StringStream, BoolAndRangeRules) {
  StringStream s;
  s = LString("TRUE,yes,40000,-1,70000,12x,");
  bool a, b;
  s >> a >> b;
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  short sh;
  unsigned short us;
  int i;
  try {
    s >> sh;
    FAIL();
  } catch (const XStringStream& e) {
    EXPECT_EQ(e.why(), "Value 40000 out of range for short");
  }
  s >> i >> sh;  // the failed field was not consumed
  EXPECT_EQ(i, 40000);
  EXPECT_EQ(sh, -1);
  EXPECT_THROW(s >> us, XStringStream);  // 70000
  s >> i;
  try {
    s >> i;
    FAIL();
  } catch (const XStringStream& e) {
    EXPECT_EQ(e.why(), "Invalid number '12x' in stream");
  }
}

TEST(StringStream, BlocksQuotedOrListed) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  const Case cases[] = {
      {"ABC", "\"ABC\","},
      {std::string("a\nb,c\td\"e\\f"), "\"a\\nb\\,c\\td\\\"e\\\\f\","},
      {std::string("ab\0", 3), nullptr},  // the last byte may be anything: still quoted
      {"", "\"\","},
      {std::string("\x01\x02", 2), "2,1:2:,"},
      {std::string("x\xC8y", 3), "3,120:200:121:,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    StringStream s;
    s.PutData(c.bytes.data(), static_cast<unsigned int>(c.bytes.size()));
    if (c.text) {
      EXPECT_EQ(s.Text(), c.text);
    }
    StreamBlock block = ReadBlock(s);
    EXPECT_EQ(std::string(block.bytes.get(), block.length), c.bytes);
    EXPECT_TRUE(s.Eof());
  }
  // A quoted block drops CR.
  StringStream s;
  s.PutData("a\r\nb", 4);
  EXPECT_EQ(s.Text(), "\"a\\nb\",");
  EXPECT_EQ(ReadBlock(s).length, 3u);

  StringStream strings;
  strings << LString("ab") << LString("x,y");
  EXPECT_EQ(strings.Text(), "\"ab\",\"x\\,y\",");
  LString first, second;
  strings >> first >> second;
  EXPECT_EQ(first, "ab");
  EXPECT_EQ(second, "x,y");
}

TEST(StringStream, MalformedBlocksRaise) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"\"abc", "Unterminated quoted string"},
      {"\"abc\"x", "No separator after the quoted field at position 0"},
      {"\"ab\\q\",", "Unknown ESC sequence \\q"},
      {"3,1:2:,", "Invalid str in stream"},
      {"1,70000:,", "Invalid byte '70000' in stream"},
      {"999999,1:,", "Invalid str in stream"},
      {"x,1:,", "Invalid number 'x' in stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    StringOutStream s;
    s = LString(c.text);
    try {
      ReadBlock(s);
      ADD_FAILURE() << "no exception";
    } catch (const Xmsg& e) {
      EXPECT_EQ(e.why(), c.message);
    }
  }
  // A caller's field too small for the block.
  StringOutStream s;
  s = LString("\"abc\",");
  char two[2];
  void* data = two;
  unsigned int length = 2;
  EXPECT_THROW(s.GetData(data, length), XStringStream);
  char ten[10];
  data = ten;
  length = 10;
  s.GetData(data, length);
  EXPECT_EQ(std::string(ten, 10), std::string("abc\0\0\0\0\0\0\0", 10));
}

TEST(StringStream, StoredVersions) {
  StringStream s;
  s << VersionId(3) << 7;
  EXPECT_EQ(s.Text(), "<3>,7,");
  VersionId version;
  EXPECT_TRUE(s >> version);
  EXPECT_EQ(DWORD(version), 3u);
  EXPECT_FALSE(s >> version);  // 7 is not a version: nothing consumed
  EXPECT_TRUE(s.TestDWord(7));
  EXPECT_FALSE(s.TestDWord(8));
  int seven;
  s >> seven;
  EXPECT_EQ(seven, 7);
  EXPECT_FALSE(s.TestDWord(7));  // exhausted

  for (const char* bad : {"<3", "<3a>,", "<3>x", "<>,"}) {
    StringOutStream source;
    source = LString(bad);
    VersionId v(9);
    EXPECT_FALSE(source >> v) << bad;
    EXPECT_EQ(DWORD(v), 9u);
  }
}

TEST(StringStream, MakeStringField) {
  EXPECT_EQ(StringInStream::MakeStringField(LString("a,b")), "\"a\\,b\"");
  char small[4];
  EXPECT_EQ(StringInStream::MakeStringField("a,b", small, sizeof small), 7u);
  char enough[7];
  EXPECT_EQ(StringInStream::MakeStringField("a,b", enough, sizeof enough), 0u);
  EXPECT_STREQ(enough, "\"a\\,b\"");
  StringInStream sink;
  EXPECT_THROW(sink.Put("x", 1), Xfatal);
}

TEST(StringStream, VersionsInsideRecordsUseTheTextForm) {
  StringStream s;
  VersionId two(2), none;
  StreamMember(&s, nullptr, "version", two);
  StreamMember(&s, nullptr, "version", none);  // nothing for 0
  s << 5;
  EXPECT_EQ(s.Text(), "<2>,5,");
  VersionId a, b(9);
  StreamMember(nullptr, &s, "version", a);
  StreamMember(nullptr, &s, "version", b);  // 5 is not a version: 0, nothing consumed
  EXPECT_EQ(a.Number(), 2u);
  EXPECT_EQ(b.Number(), 0u);
  int five;
  s >> five;
  EXPECT_EQ(five, 5);
}
