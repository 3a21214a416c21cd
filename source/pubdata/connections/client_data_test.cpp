#include "pubdata/connections/client_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

namespace {

std::vector<unsigned int> Positions(const ClientData& client) {
  std::vector<unsigned int> positions;
  for (DWORD i = 0; i < client.Count(); ++i) positions.push_back(client.PositionAt(i));
  return positions;
}

}  // namespace

TEST(ClientData, TableWalksInPositionOrderAfterAStream) {
  ClientData client;
  client.Client(17);
  client.Name("lab-3");
  client.Connected(true);
  client.Add(7, OId(DWORD{70}), "seven");
  client.Add(2, OId(DWORD{20}), "two");
  client.Add(5, OId(DWORD{50}), "five");

  XDRInOutStream stream;
  stream << client;
  // "connectionName", "connected", "id", then the tree: count 3 and the root entry first.
  const std::string bytes = testing_bytes::Hex(static_cast<const MemBuffer&>(stream));
  EXPECT_EQ(bytes.substr(0, 3 * 28),
            "00 00 00 05 6C 61 62 2D 33 00 00 00 00 00 00 01 00 00 00 11 00 00 00 03 00 00 00 05 ");
  ClientData back;
  back.Add(9, OId(DWORD{90}), "stale");
  stream >> back;
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(Positions(back), (std::vector<unsigned int>{2, 5, 7}));
  EXPECT_EQ(back[5].Name(), "five");
  EXPECT_EQ(back[7].Number(), OId(DWORD{70}));
  EXPECT_EQ(back.Client(), 17u);
  EXPECT_TRUE(back.Connected());

  // The named form reads back too.
  StructuredStringInStream named;
  named << client;
  StructuredStringOutStream source;
  source = named.Text();
  ClientData fromText;
  source >> fromText;
  EXPECT_EQ(Positions(fromText), (std::vector<unsigned int>{2, 5, 7}));
}

TEST(ClientData, ReplaceAddAndMissingPositions) {
  ClientData client;
  client.Replace(4, OId(DWORD{1}), "new");  // no entry yet: added
  client.Replace(4, OId(DWORD{2}), "renamed");
  EXPECT_EQ(Positions(client), (std::vector<unsigned int>{4}));
  EXPECT_EQ(client[4].Name(), "renamed");
  EXPECT_EQ(client[4].Number(), OId(DWORD{2}));
  EXPECT_TRUE(client.Exists(4));
  EXPECT_FALSE(client.Exists(3));
  EXPECT_XMSG(client[3], "ClientData[] does not have an element at 3");
  const ClientData& constant = client;
  EXPECT_XMSG(constant[4000000000u], "ClientData[] does not have an element at 4000000000");
  EXPECT_THROW(client.Add(4, ClientData::Id(OId(DWORD{3}), "again")), Xmsg);
  EXPECT_EQ(client[4].Name(), "renamed");
}

TEST(ClientData, CopiesOwnTheirTables) {
  ClientData source;
  source.Add(1, OId(DWORD{10}), "one");
  source.Add(2, OId(DWORD{20}), "two");
  ClientData target;
  target.Add(2, OId(DWORD{99}), "old");
  target.Add(3, OId(DWORD{30}), "three");
  target = source;
  EXPECT_EQ(Positions(target), (std::vector<unsigned int>{1, 2}));
  EXPECT_EQ(target[2].Name(), "two");

  ClientData copy(source);
  copy[1] = LString("changed");
  EXPECT_EQ(source[1].Name(), "one");
  target = target;
  EXPECT_EQ(target.Count(), 2u);
}

TEST(ClientDataList, GrowsOnIndexingAndStreams) {
  ClientDataList list;
  ClientData client;
  client.Name("a");
  client.Add(1, OId(DWORD{1}), "x");
  list.Append(client);
  EXPECT_EQ(list[2].Name(), "");
  EXPECT_EQ(list.Count(), 3u);
  list.Remove(1);
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_FATAL(list.Remove(2), "index < list->Count()");

  XDRInOutStream stream;
  stream << list;
  ClientDataList back;
  stream >> back;
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back[0][1].Name(), "x");
  ClientDataList copy(back);
  back[0].Name("changed");
  EXPECT_EQ(copy[0].Name(), "a");
}

TEST(ClientData, OutsideBytesWithTwoEntriesUnderOnePositionAreRefused) {
  XDRInOutStream stream;
  stream << LString("c") << false << 1u << 2;  // name, connected, number, two entries
  for (int i = 0; i < 2; ++i) stream << 5u << 1u << LString("dup");
  ClientData client;
  EXPECT_THROW(stream >> client, Xmsg);
}
