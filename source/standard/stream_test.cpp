#include "standard/stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_bytes.h"
#include "standard/date_time.h"
#include "standard/memory_stream.h"

namespace {

// A named-mode sink that records what a record streamer announces: each value as
// "<full field>=<value>", each opened group as "{<label>" and each closed one as "}".
class RecordingSink : public InStream {
 public:
  RecordingSink() { DoStreamIndents(true); }
  std::vector<std::string> seen;

  using InStream::operator<<;
  InStream& operator<<(const int& v) override { return Note(std::to_string(v)); }
  InStream& operator<<(const unsigned int& v) override { return Note(std::to_string(v)); }
  InStream& operator<<(const short& v) override { return Note(std::to_string(v)); }
  InStream& operator<<(const unsigned short& v) override { return Note(std::to_string(v)); }
  InStream& operator<<(const bool& v) override { return Note(v ? "true" : "false"); }
  InStream& operator<<(const double& v) override { return Note(std::to_string(v)); }
  InStream& operator<<(const float& v) override { return Note(std::to_string(v)); }
  InStream& operator<<(const long double& v) override { return Note(std::to_string(v)); }
  InStream& PutData(const void* d, const unsigned int& n) override {
    return Note(std::string(static_cast<const char*>(d), n));
  }
  void Put(const void*, const unsigned int&) override {}
  void IncIndent() const override {
    const_cast<RecordingSink*>(this)->seen.push_back("{" + std::string(LastField().c_str()));
    InStream::IncIndent();
  }
  void DecIndent() const override {
    const_cast<RecordingSink*>(this)->seen.push_back("}");
    InStream::DecIndent();
  }

 private:
  InStream& Note(const std::string& value) {
    seen.push_back(std::string(FullField().c_str()) + "=" + value);
    return *this;
  }
};

struct StreamedItem {
  int a = 1;
  static void _Streamer(InStream* in, OutStream* out, StreamedItem& item) {
    static const char kSourcePath[] = "test\\item";
    KS_CHECK_STREAMS(in, out);
    StreamGroup group(StreamOf(in, out), "StreamedItem");
    StreamMember(in, out, "a", item.a);
    group.End();
  }
};

struct Holder {
  StreamedItem data;
  static void _Streamer(InStream* in, OutStream* out, Holder& holder) {
    static const char kSourcePath[] = "test\\holder";
    KS_CHECK_STREAMS(in, out);
    StreamGroup group(StreamOf(in, out), "Holder");
    StreamMember(in, out, "data", holder.data);
    group.End();
  }
};

}  // namespace

TEST(StreamIndents, PlainModeHasNoPath) {
  XDRInStream plain;
  plain.Push("a");
  EXPECT_EQ(plain.LastField(), "");
  EXPECT_EQ(plain.FullField(), "");
  plain.Pop();
  plain.IncIndent();
  EXPECT_EQ(plain.Indent(), 0u);
  EXPECT_FALSE(plain.DoStreamIndents());
}

TEST(StreamIndents, PathJoinsNamesAndPopsFromTheTop) {
  XDRInStream s;
  s.DoStreamIndents(true);
  s.Push("a");
  s.Push("b");
  s.Push("c");
  EXPECT_EQ(s.LastField(), "c");
  EXPECT_EQ(s.FullField(), "a.b.c");
  s.Pop();
  EXPECT_EQ(s.LastField(), "b");
  EXPECT_EQ(s.FullField(), "a.b");
  s.Pop();
  s.Pop();
  s.Pop();  // on an empty path: nothing
  EXPECT_EQ(s.FullField(), "");

  s.DecIndent();
  EXPECT_EQ(s.Indent(), 0u);
  s.IncIndent();
  s.IncIndent();
  s.DecIndent();
  EXPECT_EQ(s.Indent(), 1u);
}

TEST(StreamIndents, MisuseFailsItsChecks) {
  XDRInStream s;
  s.DoStreamIndents(false);
  s.DoStreamIndents(true);
  EXPECT_THROW(s.DoStreamIndents(true), Xfatal);
  EXPECT_THROW(s.Push(nullptr), Xfatal);
  StreamedItem item;
  EXPECT_THROW(StreamedItem::_Streamer(nullptr, nullptr, item), Xfatal);
  XDROutStream source;
  EXPECT_THROW(StreamedItem::_Streamer(&s, &source, item), Xfatal);
}

TEST(StreamIndents, RecordStreamerAnnouncesGroupsAndFields) {
  RecordingSink top;
  top << StreamedItem();
  EXPECT_EQ(top.seen, (std::vector<std::string>{"{ (StreamedItem)", " (StreamedItem).a=1", "}"}));
  EXPECT_EQ(top.FullField(), "");

  RecordingSink nested;
  nested << Holder();
  EXPECT_EQ(nested.seen, (std::vector<std::string>{"{ (Holder)", "{data (StreamedItem)",
                                                    " (Holder).data.data (StreamedItem).a=1", "}", "}"}));
  EXPECT_EQ(nested.Indent(), 0u);
}

TEST(StreamIndents, FailedMemberLeavesThePathAsFound) {
  XDROutStream source;  // holds nothing: reading fails inside the nested record
  source.DoStreamIndents(true);
  source.Push("outer");
  Holder holder;
  EXPECT_THROW(source >> holder, XDRStreamError);
  EXPECT_EQ(source.FullField(), "outer");
}

TEST(StreamBuffers, PutBufferWritesOneCountedBlockAndGetBufferAppends) {
  using testing_bytes::Hex;
  XDRInOutStream s;
  MemoryBuffer empty;
  s.PutBuffer(empty);
  EXPECT_EQ(Hex(s), "00 00 00 00");

  MemoryBuffer cd("cd", 2);
  s << cd;
  EXPECT_EQ(cd.Len(), 2u);  // the buffer written is unchanged

  MemoryBuffer target("ab", 2);
  s >> target;  // the empty block
  EXPECT_EQ(target.Len(), 2u);
  s >> target;
  EXPECT_EQ(std::string(target.DataPtr(), target.Len()), "abcd");
  EXPECT_EQ(s.Len(), 0u);
}

TEST(StreamStrings, StringTravelsAsOneCountedBlock) {
  using testing_bytes::Hex;
  XDRInOutStream s;
  s << LString("abc") << LString();
  LString("xy") >> s;
  EXPECT_EQ(Hex(s), "00 00 00 03 61 62 63 00 00 00 00 00 00 00 00 02 78 79 00 00");
  LString a("old"), b("old"), c;
  s >> a >> b >> c;
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(b, "");
  EXPECT_EQ(c, "xy");

  LString zero("a");
  zero += '\0';
  zero += "b";
  s << zero;
  LString back;
  s >> back;
  EXPECT_EQ(back.length(), 3u);
  EXPECT_EQ(back, zero);
}

TEST(StreamDateTime, DayNumberThenSeconds) {
  using testing_bytes::Hex;
  XDRInOutStream s;
  const DateTime noon(Date(2460000u), Time(12u * 3600u));
  s << noon << DateTime::Null;
  EXPECT_EQ(Hex(s), "00 25 89 60 00 00 A8 C0 00 00 00 00 FF FF FF FF");
  DateTime a, b(noon);
  s >> a >> b;
  EXPECT_EQ(a, noon);
  EXPECT_EQ(b, DateTime::Null);

  RecordingSink named;
  named << noon;
  EXPECT_EQ(named.seen, (std::vector<std::string>{"{ (DateTime)", " (DateTime).Julnum=2460000",
                                                  " (DateTime).sec=43200", "}"}));
}
