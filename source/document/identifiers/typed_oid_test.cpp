#include "document/identifiers/typed_oid.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "collect_testing/expect_fatal.h"
#include "gen/model/converseoid.h"
#include "gen/model/gameoid.h"
#include "gen/model/modeloid.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/lstring_text.h"

namespace {

// A record that streams one identifier under the field name "someOID".
template <class Id>
struct Holder {
  Id id;
  static void _Streamer(InStream* in, OutStream* out, Holder& holder) {
    static const char kSourcePath[] = "test\\holder";
    KS_CHECK_STREAMS(in, out);
    StreamGroup group(StreamOf(in, out), "Holder");
    StreamMember(in, out, "someOID", holder.id);
    group.End();
  }
};

using testing_support::Str;

std::string XdrBytes(const OId& id) {
  XDRInOutStream stream;
  stream << id;
  return testing_bytes::Hex(std::string(stream.DataPtr(), stream.Len()));
}

// Everything every kind promises, for the kind `Id` named `name`.
template <class Id>
void CheckKind(const char* name) {
  SCOPED_TRACE(name);
  static_assert(std::is_base_of_v<OId, Id> && sizeof(Id) == sizeof(OId));
  static_assert(std::is_convertible_v<LONG, Id> && std::is_convertible_v<Id, OId>);
  static_assert(!std::is_convertible_v<OId, Id>);

  const Id none;
  EXPECT_EQ(none.Number(), 0u);
  EXPECT_FALSE(Valid(none));
  EXPECT_EQ(XdrBytes(none), "00 00 00 00");

  Id greatest = -1;
  EXPECT_EQ(greatest.Number(), 4294967295u);
  EXPECT_TRUE(Valid(greatest));
  const Id high(static_cast<LONG>(0x80000000u)), one(1);
  EXPECT_EQ(Compare(high, one), 1);
  EXPECT_EQ(Compare(one, greatest), -1);
  EXPECT_EQ(Compare(Id(7), OID_Product(7)), 0);  // the kind plays no part
  EXPECT_EQ(Id(7), OID_Product(7));
  greatest = 3;
  EXPECT_EQ(greatest.Number(), 3u);

  // Binary: the number alone, four bytes, most significant first; it reads back into any kind
  // and into a plain OId.
  XDRInOutStream binary;
  binary << Id(0x01020304);
  EXPECT_EQ(testing_bytes::Hex(std::string(binary.DataPtr(), binary.Len())), "01 02 03 04");
  binary << Id(0x05060708);
  OID_Firm firm;
  OId plain;
  binary >> firm >> plain;
  EXPECT_EQ(firm.Number(), 0x01020304u);
  EXPECT_EQ(plain.Number(), 0x05060708u);

  // Named mode: the group is named after the field and the class, or with an empty field path
  // just " (<class>)"; reading does not test the kind.
  StructuredStringInStream named;
  Holder<Id> holder{Id(42)};
  named << holder;
  EXPECT_NE(Str(named.Text()).find("someOID (" + std::string(name) + ")"), std::string::npos) << named.Text().c_str();
  StructuredStringOutStream source;
  source = named.Text();
  Holder<OID_World> other;
  source >> other;
  EXPECT_EQ(other.id.Number(), 42u);

  StructuredStringInStream alone;
  alone << Id(9);
  EXPECT_EQ(Str(alone.Text()).find("//  (" + std::string(name) + ")"), 79u) << alone.Text().c_str();
}

#define KS_CHECK_KIND(kind) \
  CheckKind<OID_##kind>("OID_" #kind); \
  ++kinds;

TEST(TypedOId, EveryKindHoldsItsNumberAloneAndStreamsItUnderItsName) {
  int kinds = 0;
  KS_CONVERSEOID_KINDS(KS_CHECK_KIND)
  KS_GAMEOID_KINDS(KS_CHECK_KIND)
  KS_MODELOID_KINDS(KS_CHECK_KIND)
  EXPECT_EQ(kinds, 3 + 19 + 71);
}

TEST(TypedOId, NamedFormIsTheGroupHoldingOIdAndOid) {
  StructuredStringInStream sink;
  sink << OID_Firm(5);
  const std::string text = Str(sink.Text());
  std::string expected = "{";
  expected.append(78, ' ').append("//  (OID_Firm)\n   5,").append(74, ' ').append("// oid\n}\n");
  EXPECT_EQ(text, expected);

  // Without the group's braces the text does not read.
  StructuredStringOutStream bare;
  bare = LString("5,");
  OID_Firm firm;
  EXPECT_THROW(bare >> firm, Xmsg);
}

TEST(TypedOId, StreamerNeedsExactlyOneStream) {
  OID_Firm firm(3);
  XDRInOutStream stream;
  EXPECT_FATAL(OID_Firm::_Streamer(nullptr, nullptr, firm), "inStream != NULL || outStream != NULL");
  EXPECT_FATAL(OID_Firm::_Streamer(&stream, &stream, firm), "Pre-condition failure in gen\\model\\modeloid at line");
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(firm.Number(), 3u);
}

}  // namespace
