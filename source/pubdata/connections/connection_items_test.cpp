#include "pubdata/connections/connection_items.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "pubdata/connections/connection_lists.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::Hex;

RouterItem Router(const char* name, const char* address = "") {
  RouterItem item;
  item.Name(name);
  item.SetAddress(address);
  return item;
}

ConnectionItem Socks5Proxy() {
  ConnectionItem item;
  item.Name("P");
  item.SetAddress("inet:tcp:h:1");
  item.SetConnectType(ConnectionItem::SOCKS5);
  item.Socks_Login(true);
  item.Socks_Username("u");
  item.Socks_Password("pw");
  item.KeepAliveInterval(45);
  item.UsePrimaryRouterOnly(true);
  return item;
}

// The byte layout of the records, written out by hand from the field tables: a VersionId is
// 00 00 FF 00 and the number, strings are counted and padded to four bytes, flags and numbers
// are one 32-bit word each.
const char kRouterP[] =
    "00 00 FF 00 00 00 00 0V "  // version
    "00 00 00 01 50 00 00 00 "  // name "P"
    "00 00 00 00 "              // desc ""
    "00 00 00 01 "              // editable
    "00 00 00 0C 69 6E 65 74 3A 74 63 70 3A 68 3A 31";  // address "inet:tcp:h:1"
const char kConnectionTail[] =
    "00 00 00 02 "              // connType SOCKS5
    "00 00 00 01 "              // socks_login
    "00 00 00 01 75 00 00 00 "  // socks_username "u"
    "00 00 00 02 70 77 00 00";  // socks_password "pw"

std::string WithVersion(std::string hex, char version) {
  for (char& c : hex)
    if (c == 'V') c = version;
  return hex;
}

}  // namespace

TEST(RouterItem, DefaultsCopiesAndStreamForm) {
  RouterItem item = Router("P", "inet:tcp:h:1");
  EXPECT_TRUE(item.Editable());
  EXPECT_EQ(item.GetLoadVersion(), 4u);
  EXPECT_EQ(testing_bytes::XdrHexOf(item), WithVersion(kRouterP, '4'));

  item.ForceLoadVersion(2);
  RouterItem copy(item);
  EXPECT_EQ(copy.GetLoadVersion(), 4u);  // a copy has the current version
  RouterItem assigned;
  assigned.ForceLoadVersion(1);
  assigned = item;
  EXPECT_EQ(assigned.GetLoadVersion(), 1u);  // assignment keeps the target's
  EXPECT_EQ(assigned.Name(), "P");

  RouterItem back;
  testing_bytes::ReadXdrHex(WithVersion(kRouterP, '3'), back);
  EXPECT_EQ(back.GetLoadVersion(), 3u);
  EXPECT_EQ(back.GetAddress(), "inet:tcp:h:1");
}

TEST(RouterItem, DashesInGroupsOfTwo) {
  const RouterItem item;
  const struct {
    const char* text;
    const char* dashed;
  } cases[] = {{"AB-CD", "AB-CD"}, {"ABC", "AB-C"}, {"AB", "AB"}, {"", ""},
               {"ABCDEFG", "AB-CD-EF-G"}, {"A-B-C-D", "AB-CD"}, {"ABCD", "AB-CD"}};
  for (const auto& c : cases) EXPECT_EQ(item.AddDash(c.text), c.dashed) << c.text;
  EXPECT_EQ(item.RemoveDash("-A-B--C-"), "ABC");
}

TEST(ConnectionItem, KeepAliveIntervalHasAFloorOfFifteen) {
  const struct {
    unsigned int set, stored;
  } cases[] = {{0, 0}, {1, 15}, {14, 15}, {15, 15}, {16, 16}, {50, 50}};
  for (const auto& c : cases) {
    ConnectionItem item;
    item.KeepAliveInterval(c.set);
    EXPECT_EQ(item.KeepAliveInterval(), c.stored) << c.set;
  }
}

// Version 1 holds neither the keep-alive interval nor the primary-router flag and writes its
// router entry at version 1; versions 2 and 3 add the interval (the router entry at 1 for 2, at
// 3 for 3); version 4 adds the flag.
TEST(ConnectionItem, VersionGatedStreamsByteForByte) {
  const ConnectionItem proxy = Socks5Proxy();
  const struct {
    DWORD version;
    char routerVersion;
    const char* gated;
  } cases[] = {
      {1, '1', ""},
      {2, '1', " 00 00 00 2D"},
      {3, '3', " 00 00 00 2D"},
      {4, '4', " 00 00 00 2D 00 00 00 01"},
  };
  for (const auto& c : cases) {
    ConnectionItem item(proxy);
    item.ForceLoadVersion(c.version);
    const std::string expected = "00 00 FF 00 00 00 00 0" + std::to_string(c.version) + " " +
                                 WithVersion(kRouterP, c.routerVersion) + " " + kConnectionTail + c.gated;
    EXPECT_EQ(testing_bytes::XdrHexOf(item), expected) << "version " << c.version;

    // Read into an item whose gated fields differ: fields the stream lacks keep their values.
    ConnectionItem back;
    back.KeepAliveInterval(99);
    testing_bytes::ReadXdrHex(expected, back);
    EXPECT_EQ(back.GetLoadVersion(), c.version);
    EXPECT_EQ(back.Socks_Password(), "pw");
    EXPECT_EQ(back.GetConnectType(), ConnectionItem::SOCKS5);
    EXPECT_EQ(back.KeepAliveInterval(), c.version > 1 ? 45u : 99u);
    EXPECT_EQ(back.UsePrimaryRouterOnly(), c.version > 3);
  }
}

TEST(ConnectionItem, TypeNamesStatusNamesAndTheirChecks) {
  const char* const names[] = {"Direct", "SOCKS4 Proxy", "SOCKS5 Proxy", "HTTP Port", "HTTP Port + Proxy",
                               "FTP Port + Proxy"};
  for (unsigned int type = 0; type < 6; ++type) {
    EXPECT_EQ(GetConnectTypeStr(type), names[type]);
    ConnectionItem item;
    item.SetConnectType(static_cast<ConnectionItem::ConnectType>(type));
    EXPECT_EQ(item.GetConnectTypeStr(), names[type]);
  }
  EXPECT_FATAL(GetConnectTypeStr(6), "index < 6");
  ConnectionItem bad;
  bad.SetConnectType(static_cast<ConnectionItem::ConnectType>(6));
  EXPECT_FATAL(bad.GetConnectTypeStr(), "typeIndex <= FTPPROXY");

  DefaultConnectionItem choice;
  const char* const statuses[] = {"Never Tested", "Success", "Failed", "???"};
  for (DWORD status = 0; status < 4; ++status) {
    choice.ConnectionStatus(static_cast<DefaultConnectionItem::ConnectStatus>(status));
    EXPECT_EQ(choice.ConnectionStatusName(), statuses[status]);
  }
}

TEST(ConnectionItem, DialogFlagIsCopiedButNeverStreamed) {
  ConnectionItem item = Socks5Proxy();
  item.IsDefaultSetting(true);
  EXPECT_TRUE(ConnectionItem(item).IsDefaultSetting());
  ConnectionItem back;
  XDRInOutStream stream;
  stream << item;
  stream >> back;
  EXPECT_FALSE(back.IsDefaultSetting());
}

TEST(DefaultConnectionItem, StreamForm) {
  DefaultConnectionItem choice;
  choice.ConnectionStatus(DefaultConnectionItem::failed);
  choice.SelectedRouterName("R");
  choice.SelectedConnectName("C");
  const std::string expected = "00 00 FF 00 00 00 00 04 00 00 00 02 00 00 00 01 52 00 00 00 00 00 00 01 43 00 00 00";
  EXPECT_EQ(testing_bytes::XdrHexOf(choice), expected);
  DefaultConnectionItem back;
  testing_bytes::ReadXdrHex(expected, back);
  EXPECT_EQ(back.ConnectionStatus(), DefaultConnectionItem::failed);
  EXPECT_EQ(back.SelectedConnectName(), "C");
}

TEST(CourseSettingItem, ModesGuardTheirFieldsAndCopiesDropTheLocalTexts) {
  CourseSettingItem item;
  item.SettingName("S");
  item.SelectedRouter("R");
  item.ConnectionStatus(DefaultConnectionItem::success);
  EXPECT_EQ(item.ConnectionStatusName(), "Success");
  EXPECT_FATAL(item.GameFile(), "mode == local");

  item.SetLocal("/store", "game.ksg", "World", "Firm 1", "Ann");
  EXPECT_EQ(item.GetMode(), CourseSettingItem::local);
  EXPECT_EQ(item.GameFile(), "game.ksg");
  EXPECT_FATAL(item.SelectedRouter(), "mode == net");

  const CourseSettingItem copy(item);
  EXPECT_EQ(copy.GetMode(), CourseSettingItem::local);
  EXPECT_EQ(copy.SettingName(), "S");
  EXPECT_EQ(copy.GameFile(), "");
  EXPECT_EQ(copy.PlayerName(), "");

  // The stream carries the mode and the net fields, not the local texts.
  CourseSettingItem back;
  XDRInOutStream stream;
  stream << item;
  EXPECT_EQ(stream.Len(), 8u + 4 + 8 + 4 + 4 + 4 + 8 + 4);
  stream >> back;
  EXPECT_EQ(back.GetMode(), CourseSettingItem::local);
  EXPECT_EQ(back.StorageFolder(), "");
}

TEST(RouterList, AppendRenamesClashingNamesIgnoringCase) {
  RouterList routers;
  routers.Append(Router("router1"));
  routers.Append(Router("Router1 (2)"));
  routers.Append(Router("Router1"));
  routers.Append(Router("ROUTER1"));
  ASSERT_EQ(routers.Count(), 4u);
  EXPECT_EQ(routers[2].Name(), "Router1 (3)");
  EXPECT_EQ(routers[3].Name(), "ROUTER1 (4)");

  ConnectionList connections;
  ConnectionItem direct;
  direct.Name("Direct Connection");
  connections.Append(direct);
  connections.Append(direct);
  EXPECT_EQ(connections[1].Name(), "Direct Connection (2)");
  EXPECT_EQ(connections.FindByName("DIRECT CONNECTION"), 0);
  EXPECT_EQ(connections.FindByName("direct connection (2)"), 1);
  EXPECT_EQ(connections.FindByName("Missing"), -1);
  EXPECT_TRUE(connections.Exist("direct CONNECTION"));
  EXPECT_FALSE(connections.Exist("Direct"));

  // The course list keeps names as they come.
  CourseSettingList courses;
  CourseSettingItem course;
  course.SettingName("A");
  courses.Append(course);
  courses.Append(course);
  EXPECT_EQ(courses[1].SettingName(), "A");
}

TEST(RouterList, IndexesAreChecked) {
  RouterList routers;
  routers.Append(Router("A"));
  EXPECT_FATAL(routers[1], "index < Count()");
  EXPECT_FATAL(routers.Remove(1), "index < Count()");
  routers.Remove(0);
  EXPECT_EQ(routers.Count(), 0u);
}

TEST(RouterList, StreamsVersionCountAndItems) {
  RouterList routers;
  routers.Append(Router("P", "inet:tcp:h:1"));
  const std::string expected = "00 00 FF 00 00 00 00 04 00 00 00 01 " + WithVersion(kRouterP, '4');
  EXPECT_EQ(testing_bytes::XdrHexOf(routers), expected);

  RouterList back;
  back.Append(Router("stale"));
  testing_bytes::ReadXdrHex(expected, back);
  ASSERT_EQ(back.Count(), 1u);  // reading empties the array first
  EXPECT_EQ(back[0].Name(), "P");

  // In named mode the array's count carries the array's tag.
  StructuredStringInStream named;
  named << routers;
  const std::string text = named.Text().c_str();
  EXPECT_NE(text.find("(RouterList)"), std::string::npos) << text;
  EXPECT_NE(text.find("routerArray.count"), std::string::npos) << text;
  EXPECT_NE(text.find("(RouterItem)"), std::string::npos) << text;
  StructuredStringOutStream source;
  source = named.Text();
  RouterList fromText;
  source >> fromText;
  EXPECT_EQ(fromText[0].GetAddress(), "inet:tcp:h:1");
}

TEST(ConnectionList, ForcingAVersionReachesEveryItemAndCopiesAreIndependent) {
  ConnectionList list;
  list.Append(Socks5Proxy());
  list.Append(Socks5Proxy());
  list.ForceLoadVersion(1);
  EXPECT_EQ(list.GetLoadVersion(), 1u);
  EXPECT_EQ(list[1].GetLoadVersion(), 1u);
  EXPECT_EQ(list[1].Router().GetLoadVersion(), 1u);

  ConnectionList copy(list);
  copy[0].Socks_Password("changed");
  EXPECT_EQ(list[0].Socks_Password(), "pw");
  EXPECT_EQ(copy.Count(), 2u);

  ConnectionList assigned;
  assigned.Append(Socks5Proxy());
  assigned = assigned;
  EXPECT_EQ(assigned.Count(), 1u);
  assigned = list;
  EXPECT_EQ(assigned.Count(), 2u);
  EXPECT_EQ(assigned[1].Name(), "P (2)");
}
