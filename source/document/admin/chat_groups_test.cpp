#include "document/admin/chat_groups.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

ChatGroupItem Node(DWORD conversation, const char* name) {
  ChatGroupItem item;
  item.ConversationOID(OID_Conversation(conversation));
  item.Name(name);
  return item;
}

TEST(ChatGroupItem, MessageCountsJoinAtVersionTwo) {
  ChatGroupItem item = Node(7, "");
  item.What(whCourse);
  item.MessageCount(5);
  item.UnreadImportantMessageCount(1);
  OIDList children;
  children.Append(OId(8));
  item.SubNodes(children);
  const std::string v2 = XdrHexOf(item);
  item.ForceLoadVersion(VersionId(1));
  const std::string v1 = XdrHexOf(item);
  // The two counts (5 and 0) stand just before the child list in version 2 only.
  EXPECT_EQ(v2.size(), v1.size() + 24);
  EXPECT_NE(v2.find("00 00 00 01 00 00 00 05 00 00 00 00 "), std::string::npos);
  ChatGroupItem read;
  ReadXdrHex(v1, read);
  EXPECT_EQ(read.MessageCount(), 0u);
  EXPECT_EQ(read.What(), whCourse);
  EXPECT_EQ(read.SubNodes().Count(), 1u);
  item.ForceLoadVersion(VersionId(7));  // any version for an item
  EXPECT_EQ(item.GetLoadVersion().Number(), 7u);
}

TEST(ChatGroupList, FindsByValidConversationsOnly) {
  ChatGroupList list;
  list.Append(Node(0, "none"));
  list.Append(Node(7, "first"));
  list.Append(Node(7, "second"));
  EXPECT_EQ(list.Find(OID_Conversation(7)), 1u);
  EXPECT_EQ(list.Find(OID_Conversation(9)), ChatGroupList::NPOS);
  EXPECT_FATAL(list.Find(OID_Conversation(0)), "::Valid(a)");
  list.Modify(Node(7, "changed"));
  EXPECT_EQ(Str(list[1].Name()), "changed");
  EXPECT_EQ(Str(list[2].Name()), "second");
  EXPECT_FATAL(list.Modify(Node(9, "x")), "pos != NPOS");
  list.Remove(Node(0, ""));
  EXPECT_EQ(Str(list[0].Name()), "changed");
  EXPECT_FATAL(list.Remove(2), "index < data->Count()");
  list.ForceLoadVersion(VersionId(1));
  EXPECT_EQ(ChatGroupList(list)[0].GetLoadVersion().Number(), 2u);
  EXPECT_FATAL(list.ForceLoadVersion(VersionId(2)), "::Compare(x, loadVersion) <= 0");
}

}  // namespace
