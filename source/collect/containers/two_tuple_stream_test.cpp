#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/example_registry.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"
#include "standard/memory_stream.h"
#include "standard/time_of_day.h"

namespace {

std::vector<unsigned char> TupleSinkBytes(XDRInStream& sink) {
  std::vector<unsigned char> bytes(sink.Len());
  sink.Peek(bytes.data(), sink.Len());
  return bytes;
}

// Big-endian 32-bit words, the XDR items.
std::vector<unsigned char> Words(std::initializer_list<unsigned int> words) {
  std::vector<unsigned char> bytes;
  for (unsigned int w : words)
    bytes.insert(bytes.end(), {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                               static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)});
  return bytes;
}

// A counted string: length, bytes, zero padding to four.
void String(std::vector<unsigned char>& bytes, const char* text) {
  std::string s(text);
  auto length = Words({static_cast<unsigned int>(s.size())});
  bytes.insert(bytes.end(), length.begin(), length.end());
  bytes.insert(bytes.end(), s.begin(), s.end());
  while (bytes.size() % 4 != 0) bytes.push_back(0);
}

void Append(std::vector<unsigned char>& bytes, const std::vector<unsigned char>& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

TEST(TwoTupleListStream, CurrentFormBytes) {
  TwoTupleList list;
  list += TwoTuple("a", DWORD(5));
  XDRInStream sink;
  sink << list;
  // list version, count, pair version, record version, name, type word 3, the unsigned 5
  std::vector<unsigned char> expected = Words({0xFF00, 11, 1, 0xFF00, 11, 0xFF00, 11});
  String(expected, "a");
  Append(expected, Words({3, 5}));
  EXPECT_EQ(TupleSinkBytes(sink), expected);

  TwoTupleList back;
  XDROutStream source(sink);
  source >> back;
  EXPECT_TRUE(back == list);
  EXPECT_EQ(back.GetLoadVersion(), 11u);
}

// A settings text inside a pair: type word 11, then its own form: the version (marker, number)
// and its bytes as one counted block.
TEST(TwoTupleListStream, SettingsTextValueBytes) {
  TwoTupleList list;
  list += TwoTuple("s", IniResource("k=v", 3));
  XDRInStream sink;
  sink << list;
  std::vector<unsigned char> expected = Words({0xFF00, 11, 1, 0xFF00, 11, 0xFF00, 11});
  String(expected, "s");
  Append(expected, Words({11, 0xFF00, 2}));
  String(expected, "k=v");
  EXPECT_EQ(TupleSinkBytes(sink), expected);

  TwoTupleList back;
  XDROutStream source(sink);
  source >> back;
  EXPECT_TRUE(back == list);
  const IniResource settings = static_cast<IniResource>(back.Find("s")->Value());
  EXPECT_EQ(std::string(settings.Buffer(), settings.Len()), "k=v");
}

TEST(TwoTupleListStream, OldFormBytesCarryTheFormatLevel) {
  TwoTupleList list;
  list += TwoTuple("a", DWORD(5));
  list += TwoTuple("i", IniResource("k=v", 3));
  list.ForceLoadVersion(VersionId(0));
  EXPECT_EQ(list.TTVersion(), 3u);
  XDRInStream sink;
  sink << list;
  std::vector<unsigned char> expected = Words({3});
  String(expected, "__TTVersion");
  Append(expected, Words({3, 3}));
  String(expected, "a");
  Append(expected, Words({3, 5}));
  String(expected, "i");
  Append(expected, Words({11, 0xFF00, 1}));  // an old list's settings text is at version 1
  String(expected, "k=v");
  EXPECT_EQ(TupleSinkBytes(sink), expected);

  TwoTupleList back;
  XDROutStream source(sink);
  source >> back;
  EXPECT_EQ(back.TTVersion(), 3u);
  EXPECT_EQ(back.GetLoadVersion(), 0u);
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back[0].Name(), "a");
  EXPECT_EQ(back[1].Value().IniResourceValue()->GetLoadVersion(), 1u);
}

TEST(TwoTupleListStream, OldFormWithoutFormatLevelLeavesOutNestedValues) {
  TwoTupleList inner;
  inner += TwoTuple("x", LONG(1));
  inner.ForceLoadVersion(VersionId(11));
  TwoTupleList list;
  list += TwoTuple("n", inner);
  StringList strings;
  strings.Append("s");
  list += TwoTuple("s", strings);
  list += TwoTuple("d", DWORD(1));
  list += TwoTuple("i", IniResource("k=v", 3));
  list.ForceLoadVersion(VersionId(9));
  list.TTVersion(0);
  XDRInStream sink;
  sink << list;
  std::vector<unsigned char> expected = Words({1});
  String(expected, "d");
  Append(expected, Words({3, 1}));
  EXPECT_EQ(TupleSinkBytes(sink), expected);
  TwoTupleList back;
  XDROutStream source(sink);
  source >> back;
  EXPECT_EQ(back.TTVersion(), 0u);
  EXPECT_EQ(back.GetLoadVersion(), 0u);
}

TEST(TwoTupleListStream, WritingTheOldFormChangesNothing) {
  TwoTupleList inner;
  inner += TwoTuple("x", LONG(1));
  TwoTupleList list;
  list += TwoTuple("n", inner);
  TwoTupleList sharer(list);
  list.ForceLoadVersion(VersionId(0));  // the sharer keeps version 11 everywhere
  XDRInStream sink;
  sink << list;
  EXPECT_EQ(list.TTVersion(), 3u);
  EXPECT_EQ(list.Find("n")->Value().ListValue()->TTVersion(), 3u);
  EXPECT_EQ(sharer.Find("n")->Record()->GetLoadVersion(), 11u);
  EXPECT_EQ(inner.GetLoadVersion(), 11u);
  TwoTupleList back;
  XDROutStream source(sink);
  source >> back;
  EXPECT_EQ(static_cast<LONG>(*back.Find("n")->Value().ListValue()->Find("x")), 1);
}

TEST(TwoTupleListStream, RecordVersionWordOnlyFromTen) {
  TwoTuple::Data record;
  record.name = "r";
  XDRInStream current;
  current << record;
  EXPECT_EQ(TupleSinkBytes(current).size(), 8u + 8u + 4u);  // version, name, type 0
  record.ForceLoadVersion(VersionId(9));
  XDRInStream old;
  old << record;
  EXPECT_EQ(TupleSinkBytes(old).size(), 8u + 4u);
  TwoTuple::Data back;
  XDROutStream source(old);
  source >> back;
  EXPECT_EQ(back.GetLoadVersion(), 0u);
  EXPECT_EQ(back.name, "r");
}

TEST(TwoTupleListStream, EveryValueTypeRoundTrips) {
  TwoTupleList example;
  example.LoadExample();
  example += TwoTuple("Buffer", MemoryBuffer("xyz", 3));
  example += TwoTuple("Version", VersionId(7));
  XDRInStream sink;
  sink << example;
  TwoTupleList back;
  XDROutStream source(sink);
  source >> back;
  EXPECT_TRUE(back == example);
  const MemoryBuffer buffer = static_cast<MemoryBuffer>(back.Find("Buffer")->Value());
  EXPECT_EQ(std::string(buffer.DataPtr(), buffer.Len()), "xyz");
}

TEST(TwoTupleListStream, VarArrayAndTwoTupleListReadEachOther) {
  VarArray array;
  array.Append(Variable("k"), Variable(LONG(3)));
  XDRInStream sink;
  sink << static_cast<const TwoTupleList&>(array);
  TwoTupleList list;
  XDROutStream source(sink);
  source >> list;
  EXPECT_EQ(static_cast<LONG>(*list.Find("k")), 3);
}

TEST(TwoTupleListStream, OutsideInputWithEqualNamesOrDeepNestingRaisesXmsg) {
  XDRInStream twice;
  twice << 0xFF00u << 11u << 2u;
  for (const char* name : {"Port", "PORT"}) {
    twice << 0xFF00u << 11u << 0xFF00u << 11u << LString(name) << 3u << 1u;
  }
  TwoTupleList list;
  XDROutStream source(twice);
  EXPECT_XMSG(source >> list, "failed insert in ListStreamable<T>::In");

  XDRInStream deep;
  const int levels = 100;
  for (int i = 0; i < levels; ++i) deep << 0xFF00u << 11u << 1u << 0xFF00u << 11u << 0xFF00u << 11u << LString("n") << 10u;
  deep << 0xFF00u << 11u << 0u;
  TwoTupleList nested;
  XDROutStream deepSource(deep);
  EXPECT_XMSG(deepSource >> nested, "TwoTupleList: lists nested too deep");

  XDRInStream unknown;
  unknown << 0xFF00u << 11u << 1u << 0xFF00u << 11u << 0xFF00u << 11u << LString("n") << 99u;
  XDROutStream unknownSource(unknown);
  EXPECT_XMSG(unknownSource >> nested, "Variable: unsupported value type 99");
}

// A date, time or date-time read from a stream must have its compact text, which every Variable
// of the type converts to; the bytes after the type word come from a fuzzing run.
TEST(VariableStream, DayAndSecondCountsWithoutACompactTextRaiseXmsg) {
  struct Case {
    std::vector<unsigned int> words;
    const char* message;
  };
  const Case cases[] = {
      {{7, 0x00100000}, "Variable: the second count 1048576 is not a Time value"},
      {{6, 0xfc000000}, "Variable: the day number 4227858432 is not a Date value"},
      {{6, 1}, "Variable: the day number 1 is not a Date value"},  // a year before 0
      {{8, 0x00253d8c, 0x00100000}, "Variable: day 2440588, second 1048576 is not a DateTime value"},
      {{8, 0xffffff00, 0}, "Variable: day 4294967040, second 0 is not a DateTime value"},
  };
  for (const Case& c : cases) {
    XDRInStream sink;
    for (unsigned int word : c.words) sink << word;
    XDROutStream source(sink);
    Variable value;
    EXPECT_XMSG(source >> value, c.message);
  }
  // The limits that still have a compact text, and the null values.
  const Variable fine[] = {Variable(Date(31, 12, 9999)), Variable(Time(99, 59, 59)), Variable(Date()),
                           Variable(Time()),            Variable(DateTime()),
                           Variable(DateTime(Date(1, 1, 1), Time(0, 0, 0))), Variable(DateTime::Max)};
  for (const Variable& value : fine) {
    XDRInStream sink;
    sink << value;
    XDROutStream source(sink);
    Variable back;
    source >> back;
    EXPECT_EQ(static_cast<LString>(back), static_cast<LString>(value));
  }
}

TEST(StringListStream, RoundTripAndExample) {
  std::unique_ptr<BaseExample> example = BaseExample::CreateInstance("StringList");
  ASSERT_NE(example, nullptr);
  example->LoadExample();
  XDRInStream sink;
  example->Stream(sink);
  StringList back;
  XDROutStream source(sink);
  source >> back;
  EXPECT_EQ(back.Count(), 3u);
  EXPECT_EQ(back[2], "String3");
  StringDict dict(false, true);
  dict.Add("b");
  dict.Add("a");
  XDRInStream dictSink;
  dictSink << dict;
  StringDict dictBack(true, false);
  XDROutStream dictSource(dictSink);
  dictSource >> dictBack;
  EXPECT_EQ(dictBack.Count(), 2u);
  EXPECT_EQ(dictBack[0], "a");
  EXPECT_NE(BaseExample::CreateInstance("TwoTupleList"), nullptr);
}

}  // namespace
