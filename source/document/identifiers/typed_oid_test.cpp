#include "document/identifiers/typed_oid.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// What one kind does, gathered by a small template so that the checks below compile once
// rather than once per kind.
struct KindFacts {
  std::uint32_t noneNumber = 0;
  bool noneValid = false;
  std::string noneXdr;
  std::uint32_t greatestNumber = 0;
  bool greatestValid = false;
  int highAgainstOne = 0, oneAgainstGreatest = 0, againstProduct = 0;
  bool equalsProduct = false;
  std::uint32_t assignedNumber = 0;
  std::string binary;  // Id(0x01020304) then Id(0x05060708)
  std::uint32_t readAsFirm = 0, readAsPlain = 0;
  std::string named;  // Holder{Id(42)} in named mode
  std::uint32_t namedReadBack = 0;
  std::string alone;  // Id(9) in named mode
};

template <class Id>
KindFacts FactsOf() {
  static_assert(std::is_base_of_v<OId, Id> && sizeof(Id) == sizeof(OId));
  static_assert(std::is_convertible_v<LONG, Id> && std::is_convertible_v<Id, OId>);
  static_assert(!std::is_convertible_v<OId, Id>);
  KindFacts facts;
  const Id none;
  facts.noneNumber = none.Number();
  facts.noneValid = Valid(none);
  facts.noneXdr = XdrBytes(none);
  Id greatest = -1;
  facts.greatestNumber = greatest.Number();
  facts.greatestValid = Valid(greatest);
  const Id high(static_cast<LONG>(0x80000000u)), one(1);
  facts.highAgainstOne = Compare(high, one);
  facts.oneAgainstGreatest = Compare(one, greatest);
  facts.againstProduct = Compare(Id(7), OID_Product(7));
  facts.equalsProduct = Id(7) == OID_Product(7);
  greatest = 3;
  facts.assignedNumber = greatest.Number();

  XDRInOutStream binary;
  binary << Id(0x01020304);
  facts.binary = testing_bytes::Hex(std::string(binary.DataPtr(), binary.Len()));
  binary << Id(0x05060708);
  OID_Firm firm;
  OId plain;
  binary >> firm >> plain;
  facts.readAsFirm = firm.Number();
  facts.readAsPlain = plain.Number();

  StructuredStringInStream named;
  Holder<Id> holder{Id(42)};
  named << holder;
  facts.named = Str(named.Text());
  StructuredStringOutStream source;
  source = named.Text();
  Holder<OID_World> other;
  source >> other;
  facts.namedReadBack = other.id.Number();

  StructuredStringInStream alone;
  alone << Id(9);
  facts.alone = Str(alone.Text());
  return facts;
}

// Everything every kind promises, for the kind named `name`.
void CheckKind(const char* name, const KindFacts& facts) {
  SCOPED_TRACE(name);
  EXPECT_EQ(facts.noneNumber, 0u);
  EXPECT_FALSE(facts.noneValid);
  EXPECT_EQ(facts.noneXdr, "00 00 00 00");
  EXPECT_EQ(facts.greatestNumber, 4294967295u);
  EXPECT_TRUE(facts.greatestValid);
  EXPECT_EQ(facts.highAgainstOne, 1);
  EXPECT_EQ(facts.oneAgainstGreatest, -1);
  EXPECT_EQ(facts.againstProduct, 0);  // the kind plays no part
  EXPECT_TRUE(facts.equalsProduct);
  EXPECT_EQ(facts.assignedNumber, 3u);

  // Binary: the number alone, four bytes, most significant first; it reads back into any kind
  // and into a plain OId.
  EXPECT_EQ(facts.binary, "01 02 03 04");
  EXPECT_EQ(facts.readAsFirm, 0x01020304u);
  EXPECT_EQ(facts.readAsPlain, 0x05060708u);

  // Named mode: the group is named after the field and the class, or with an empty field path
  // just " (<class>)"; reading does not test the kind.
  EXPECT_NE(facts.named.find("someOID (" + std::string(name) + ")"), std::string::npos) << facts.named;
  EXPECT_EQ(facts.namedReadBack, 42u);
  EXPECT_EQ(facts.alone.find("//  (" + std::string(name) + ")"), 79u) << facts.alone;
}

#define KS_CHECK_KIND(kind) \
  CheckKind("OID_" #kind, FactsOf<OID_##kind>()); \
  ++kinds;

TEST(TypedOId, EveryKindHoldsItsNumberAloneAndStreamsItUnderItsName) {
  int kinds = 0;
  KS_CONVERSEOID_KINDS(KS_CHECK_KIND)
  KS_GAMEOID_KINDS(KS_CHECK_KIND)
  KS_MODELOID_KINDS(KS_CHECK_KIND)
  EXPECT_EQ(kinds, 3 + 20 + 71);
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
