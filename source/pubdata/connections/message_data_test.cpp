#include "pubdata/connections/message_data.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/xdr_hex.h"

namespace {

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : b.empty() ? a : a + " " + b; }

MessageDat Posted(DWORD id, const char* text) {
  MessageDat message(OId(DWORD{7}), OId(id));
  message = LString(text);
  message.From("ann");
  message.PriorityLevel(5);
  message.TimeStamp(DateTime(QWord{2460000} | (QWord{3600} << 32)));
  return message;
}

}  // namespace

// The body's two forms: above version 10 the text always follows; at 10 and below a flag says
// whether it does.
TEST(MessageBody, VersionGatedFormsByteForByte) {
  const struct {
    DWORD version;
    const char* text;  // null: no content
    const char* bytes;
  } cases[] = {
      {11, nullptr, "00 00 FF 00 00 00 00 0B 00 00 00 00 00 00 00 00"},
      {11, "hi", "00 00 FF 00 00 00 00 0B 00 00 00 01 00 00 00 02 68 69 00 00"},
      {10, nullptr, "00 00 FF 00 00 00 00 0A 00 00 00 00 00 00 00 00"},
      {10, "hi", "00 00 FF 00 00 00 00 0A 00 00 00 01 00 00 00 01 00 00 00 02 68 69 00 00"},
      {0, "hi", "00 00 00 01 00 00 00 01 00 00 00 02 68 69 00 00"},
  };
  for (const auto& c : cases) {
    MessageBody body = c.text != nullptr ? MessageBody(c.text) : MessageBody();
    body.ForceLoadVersion(c.version);
    EXPECT_EQ(testing_bytes::XdrHexOf(body), c.bytes) << c.version;

    // Read into a body holding another text: without a stored text it keeps its own.
    MessageBody back("kept");
    const std::string raw = testing_bytes::Bytes(c.bytes);
    XDRInOutStream stream;
    stream.Put(raw.data(), static_cast<unsigned int>(raw.size()));
    stream >> back;
    EXPECT_EQ(stream.Len(), 0u);
    EXPECT_EQ(back.Valid(), c.text != nullptr);
    if (c.text != nullptr) {
      EXPECT_EQ(static_cast<const LString&>(back), c.text);
    }
    if (c.text == nullptr && c.version <= 10) {
      back.ForceLoadVersion(11);  // the kept text shows in the form that always carries it
      EXPECT_NE(testing_bytes::XdrHexOf(back).find("6B 65 70 74"), std::string::npos) << c.version;
    }
  }
  EXPECT_FATAL((void)static_cast<const LString&>(MessageBody()), "type == bodyString");
}

TEST(MessageBody, CopiesTakeTheTextOnlyFromATextBody) {
  MessageBody target("old");
  target = MessageBody();
  EXPECT_FALSE(target.Valid());
  target = MessageBody("new");
  EXPECT_EQ(static_cast<const LString&>(target), "new");
}

// A message forced below 10 writes its body and attributes at version 0; from 10 at its own.
TEST(MessageDat, ForcedVersionsCascadeToBodyAndAttributes) {
  for (DWORD version : {9u, 10u, 11u}) {
    MessageDat message = Posted(3, "hi");
    message.ForceLoadVersion(version);
    const DWORD inner = version < 10 ? 0 : version;
    EXPECT_EQ(static_cast<const MessageBody&>(message).GetLoadVersion(), inner);
    EXPECT_EQ(static_cast<const TwoTupleList&>(message).GetLoadVersion(), inner);

    const std::string v = testing_bytes::Hex(std::string("\x00\x00\xFF\x00\x00\x00\x00", 7) + char(version));
    const std::string fields =
        "00 00 00 03 00 00 00 07 00 00 00 00 00 00 00 00 "  // messageOID, converseOID, targetOID, targetWhat
        "00 25 89 60 00 00 0E 10 "                          // timeStamp: day 2460000, 3600 s
        "00 00 00 00 00 00 00 05";                          // isRead, priorityLevel
    const std::string expected = Join(Join(Join(v + " " + v, fields), testing_bytes::XdrHexOf(static_cast<const MessageBody&>(message))),
                                      testing_bytes::XdrHexOf(static_cast<const TwoTupleList&>(message)));
    EXPECT_EQ(testing_bytes::XdrHexOf(message), expected) << version;

    XDRInOutStream stream;
    stream << message;
    MessageDat back;
    stream >> back;
    EXPECT_EQ(stream.Len(), 0u);
    EXPECT_EQ(back.GetLoadVersion(), version);
    EXPECT_EQ(back.From(), "ann");
    EXPECT_EQ(static_cast<const LString&>(static_cast<const MessageBody&>(back)), "hi");
  }
}

TEST(MessageDat, CopiesAreAtTheCurrentVersionWithEveryField) {
  MessageDat source = Posted(3, "hi");
  source.IsRead(true);
  source.TargetOID(OId(DWORD{9}));
  source.TargetWhat(4);
  source.ForceLoadVersion(9);
  const MessageDat copy(source);
  EXPECT_EQ(copy.GetLoadVersion(), 11u);
  EXPECT_TRUE(copy.IsRead());
  EXPECT_EQ(copy.TargetOID(), OId(DWORD{9}));
  EXPECT_EQ(copy.TargetWhat(), 4u);
  EXPECT_EQ(copy.PriorityLevel(), 5u);
  EXPECT_EQ(copy.From(), "ann");
  MessageDat assigned;
  assigned.ForceLoadVersion(10);
  assigned = source;
  EXPECT_EQ(assigned.GetLoadVersion(), 10u);
  EXPECT_EQ(assigned.MessageOID(), OId(DWORD{3}));
}

TEST(MessageDat, SenderAndSubjectAttributes) {
  MessageDat message;
  EXPECT_EQ(message.From(), "(Unknown)");
  EXPECT_EQ(message.Subject(), "(Unknown)");
  message += TwoTuple("Shout", true);
  message += TwoTuple("Subject", LString("old"));
  message += TwoTuple("Broadcast", true);
  message.Subject("new");  // in place
  message.From("bob");     // appended
  const TwoTupleList& attributes = message;
  ASSERT_EQ(attributes.Count(), 4u);
  EXPECT_EQ(attributes[1].Name(), "Subject");
  EXPECT_EQ(static_cast<LString>(attributes[1]), "new");
  EXPECT_EQ(attributes[3].Name(), "From");
  EXPECT_EQ(message.Subject(), "new");
}

TEST(MessageDat, TimeStampText) {
  MessageDat message;
  EXPECT_EQ(message.TimeStampString(), DateTime().AsString(true));
  EXPECT_NE(message.TimeStampString(), "(Unknown)");
  message.TimeStamp(DateTime(QWord{2460000} | (QWord{3600} << 32)));
  EXPECT_EQ(message.TimeStampString(), DateTime(QWord{2460000} | (QWord{3600} << 32)).AsString(true));
}

TEST(MessageDat, NamedValuesReachTheInnerRecords) {
  ASSERT_NE(DataDefinition::FindDefinition("MessageDat::Data"), nullptr);
  MessageDat message = Posted(3, "hi");
  Variable value;
  message >> value;
  const VarArray values{static_cast<TwoTupleList>(value)};
  const VarArray data{static_cast<TwoTupleList>(values[Variable("data")])};
  EXPECT_EQ(static_cast<DWORD>(data[Variable("priorityLevel")]), 5u);
  const VarArray body{static_cast<TwoTupleList>(data[Variable("body")])};
  EXPECT_EQ(static_cast<LString>(body[Variable("stringData")]), "hi");

  MessageDat back;
  back << value;
  EXPECT_EQ(back.PriorityLevel(), 5u);
  EXPECT_EQ(back.MessageOID(), OId(DWORD{3}));
  EXPECT_EQ(static_cast<const LString&>(static_cast<const MessageBody&>(back)), "hi");
  EXPECT_EQ(back.From(), "ann");
}

TEST(MessageDat, NamedModeGroupsCarryTheRegisteredNames) {
  StructuredStringInStream named;
  named << Posted(3, "hi");
  const std::string text = named.Text().c_str();
  EXPECT_NE(text.find("data (MessageDat::Data)"), std::string::npos) << text;
  EXPECT_NE(text.find("body (MessageBody)"), std::string::npos) << text;
  StructuredStringOutStream source;
  source = named.Text();
  MessageDat back;
  source >> back;
  EXPECT_EQ(back.From(), "ann");
}

TEST(MessageDataList, FindModifyAndKeepOrder) {
  MessageDataList list;
  MessageDat unsent(OId(DWORD{7}), OId());
  list += unsent;
  list += Posted(3, "a");
  list += Posted(3, "b");  // the same message twice: two entries
  list.Append(Posted(4, "c"));
  ASSERT_EQ(list.Count(), 4u);

  EXPECT_EQ(list.Find(OId(DWORD{3})), 1u);
  EXPECT_EQ(list.Find(OId(DWORD{5})), 4294967295u);
  EXPECT_FATAL(list.Find(OId()), "::Valid(a)");

  MessageDat changed = Posted(4, "changed");
  changed.IsRead(true);
  list.Modify(changed);
  EXPECT_TRUE(list[3].IsRead());
  list.Modify(Posted(5, "nobody"));  // no entry carries 5: nothing changes
  EXPECT_EQ(list.Count(), 4u);

  list.Remove(0);
  EXPECT_EQ(list[0].MessageOID(), OId(DWORD{3}));
  EXPECT_FATAL(list.Remove(3), "index < data->Count()");

  // Indexing at the end grows the list by a default message.
  EXPECT_EQ(list[3].MessageOID(), OId());
  EXPECT_EQ(list.Count(), 4u);

  list += list;
  EXPECT_EQ(list.Count(), 8u);
  list = list;
  EXPECT_EQ(list.Count(), 8u);
}

TEST(MessageDataList, StreamsAndForcesEveryMessage) {
  MessageDataList list;
  list += Posted(3, "a");
  list += Posted(4, "b");
  list.ForceLoadVersion(9);
  EXPECT_EQ(list[1].GetLoadVersion(), 9u);
  const std::string expected = Join("00 00 FF 00 00 00 00 09 00 00 00 02", Join(testing_bytes::XdrHexOf(list[0]), testing_bytes::XdrHexOf(list[1])));
  EXPECT_EQ(testing_bytes::XdrHexOf(list), expected);

  XDRInOutStream stream;
  stream << list;
  MessageDataList back;
  back += Posted(9, "stale");
  stream >> back;
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back[1].MessageOID(), OId(DWORD{4}));
  back.Clear();
  EXPECT_EQ(back.Count(), 0u);
}

TEST(ConversationDat, AttributesFollowTheVersionAtTenOrZero) {
  ConversationDat room(OId(DWORD{12}), "BBS Room");
  room.TypeOf(ConversationDat::bbsRoom);
  room += TwoTuple("ModelType", LString("Firm"));
  room += TwoTuple("ModelOID", OId(DWORD{40}));
  for (const auto& c : {std::pair<DWORD, DWORD>{11, 10}, {10, 10}, {9, 0}}) {
    room.ForceLoadVersion(c.first);
    EXPECT_EQ(static_cast<const TwoTupleList&>(room).GetLoadVersion(), c.second) << c.first;
    XDRInOutStream stream;
    stream << room;
    ConversationDat back;
    stream >> back;
    EXPECT_EQ(stream.Len(), 0u);
    EXPECT_EQ(back.TypeOf(), ConversationDat::bbsRoom);
    EXPECT_EQ(back.Name(), "BBS Room");
    EXPECT_EQ(static_cast<const TwoTupleList&>(back).Count(), 2u);
  }
  const ConversationDat copy(room);
  EXPECT_EQ(copy.GetLoadVersion(), 11u);
  EXPECT_EQ(copy.OID(), OId(DWORD{12}));
  EXPECT_EQ(copy.TypeOf(), ConversationDat::bbsRoom);
  room -= "ModelType";
  EXPECT_EQ(static_cast<const TwoTupleList&>(room).Count(), 1u);
  EXPECT_EQ(ConversationDat("chat").TypeOf(), ConversationDat::plain);
}

TEST(ConversationDat, UnreadCountStaysWithin32Bits) {
  ConversationDat chat("chat");
  chat--;
  EXPECT_EQ(chat.Unread(), 0u);
  chat += 5;
  chat++;
  EXPECT_EQ(chat.Unread(), 6u);
  chat -= 10;
  EXPECT_EQ(chat.Unread(), 0u);
  chat += 0xFFFFFFFEu;
  chat += 1;  // exactly 4294967295 passes
  EXPECT_EQ(chat.Unread(), 0xFFFFFFFFu);
  EXPECT_FATAL(chat++, "data.unread < DWORD_MAX");
  EXPECT_FATAL(chat += 1, "data.unread <= DWORD_MAX - i");
  chat -= 0xFFFFFFFFu;
  EXPECT_EQ(chat.Unread(), 0u);
}

TEST(Conversations, HoldCopiesInOrderAndStream) {
  Conversations list;
  list += ConversationDat(OId(DWORD{1}), "one");
  list += ConversationDat(OId(DWORD{2}), "two");
  list.ForceLoadVersion(9);
  EXPECT_EQ(list[1].GetLoadVersion(), 9u);
  const std::string expected = Join("00 00 FF 00 00 00 00 09 00 00 00 02", Join(testing_bytes::XdrHexOf(list[0]), testing_bytes::XdrHexOf(list[1])));
  EXPECT_EQ(testing_bytes::XdrHexOf(list), expected);

  XDRInOutStream stream;
  stream << list;
  Conversations back;
  stream >> back;
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back[1].Name(), "two");
  Conversations copy(back);
  back.Clear();
  EXPECT_EQ(copy.Count(), 2u);
  copy = copy;
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy[2].Name(), "");  // indexing at the end adds a default conversation
  EXPECT_EQ(copy.Count(), 3u);
}
