#include "pubdata/connections/transfer_location.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/xdr_hex.h"

namespace {

TransferLocation Location(DWORD id, const char* name) {
  TransferLocation location;
  location.OID(OId(id));
  location.LogicalName(name);
  location.ServerAddress("ftp.example.org");
  location.AdminLogin("root");
  location.AdminPassword("pw");
  location.InternalUse(true);
  return location;
}

// The fields of a new location in stream order: from version 2 logicalName, filesAtLocation,
// oid, serverAddress, path, login, password, active, priority; from version 3 adminLogin,
// adminPassword, internalUse.
const char kVersion2Fields[] =
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 01 FF FF FF FF";
const char kVersion3Fields[] = "00 00 00 00 00 00 00 00 00 00 00 00";

}  // namespace

TEST(TransferLocation, NewAndOldStreamFormsByteForByte) {
  const TransferLocation fresh;
  const std::string current = std::string("00 00 FF 00 00 00 00 04 ") + kVersion2Fields + " " + kVersion3Fields;
  EXPECT_EQ(testing_bytes::XdrHexOf(fresh), current);
  TransferLocation back;
  testing_bytes::ReadXdrHex(current, back);
  EXPECT_TRUE(back.Active());
  EXPECT_EQ(back.Priority(), 4294967295u);
  EXPECT_FALSE(back.InternalUse());
  EXPECT_EQ(back.OID(), OId());
  EXPECT_EQ(back.FilesAtLocation(), 0u);

  // Version 2: no marker, the number as a plain word, the nine fields of version 2.
  TransferLocation old = Location(5, "old");
  old.ForceLoadVersion(2);
  const std::string version2 = testing_bytes::XdrHexOf(old);
  EXPECT_EQ(version2.substr(0, 11), "00 00 00 02");
  TransferLocation fromOld;
  testing_bytes::ReadXdrHex(version2, fromOld);
  EXPECT_EQ(fromOld.GetLoadVersion(), 2u);
  EXPECT_EQ(fromOld.LogicalName(), "old");
  EXPECT_EQ(fromOld.AdminLogin(), "");
  EXPECT_EQ(fromOld.AdminPassword(), "");
  EXPECT_FALSE(fromOld.InternalUse());

  // Version 1: the number only.
  old.ForceLoadVersion(1);
  EXPECT_EQ(testing_bytes::XdrHexOf(old), "00 00 00 01");
  TransferLocation fromOne;
  testing_bytes::ReadXdrHex("00 00 00 01", fromOne);
  EXPECT_EQ(fromOne.GetLoadVersion(), 1u);

  // Versions 3 and 4 carry the same fields.
  TransferLocation three = Location(5, "x");
  three.ForceLoadVersion(3);
  const std::string version3 = testing_bytes::XdrHexOf(three);
  EXPECT_EQ(version3.substr(0, 23), "00 00 FF 00 00 00 00 03");
  EXPECT_EQ(version3.substr(24), testing_bytes::XdrHexOf(Location(5, "x")).substr(24));
  TransferLocation fromThree;
  testing_bytes::ReadXdrHex(version3, fromThree);
  EXPECT_EQ(fromThree.GetLoadVersion(), 3u);
  EXPECT_EQ(fromThree.AdminPassword(), "pw");

  EXPECT_FATAL(three.ForceLoadVersion(5), "::Compare(x, versionTransferLocationData) <= 0");
}

TEST(TransferLocation, CopiesAndNamedValues) {
  TransferLocation source = Location(5, "a");
  source.ForceLoadVersion(2);
  const TransferLocation copy(source);
  EXPECT_EQ(copy.GetLoadVersion(), 4u);
  EXPECT_EQ(copy.AdminLogin(), "root");
  TransferLocation assigned;
  assigned.ForceLoadVersion(3);
  assigned = source;
  EXPECT_EQ(assigned.GetLoadVersion(), 3u);

  std::string names;
  for (const DataDefinition::Element* e = TransferLocation::MyDataDefinition().FirstElement(); e; e = e->next)
    names += std::string(e->name) + " ";
  EXPECT_EQ(names,
            "loadVersion logicalName filesAtLocation oid serverAddress path login password active priority "
            "adminLogin adminPassword internalUse ");
  Variable value;
  copy >> value;
  TransferLocation back;
  back << value;
  EXPECT_EQ(back.LogicalName(), "a");
  EXPECT_EQ(back.OID(), OId(DWORD{5}));
  EXPECT_TRUE(back.InternalUse());
}

TEST(TransferLocationList, FindModifyAndTheirChecks) {
  TransferLocationList list;
  list.Add(Location(0, "unsaved"));
  list.Append(Location(5, "first"));
  list.Append(Location(5, "second"));
  EXPECT_EQ(list.Find(OId(DWORD{5})), 1);
  EXPECT_EQ(list.Find(OId(DWORD{6})), -1);
  EXPECT_FATAL(list.Find(OId()), "::Valid(oid)");

  TransferLocation changed = Location(5, "changed");
  list.Modify(changed);
  EXPECT_EQ(list[1].LogicalName(), "changed");
  EXPECT_EQ(list[2].LogicalName(), "second");
  EXPECT_FATAL(list.Modify(Location(9, "nowhere")), "pos >= 0");

  list.Remove(0);
  EXPECT_EQ(list.Count(), 2u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
}

TEST(TransferLocationList, ForcedVersionsAndCopies) {
  TransferLocationList list;
  list.Append(Location(1, "a"));
  list.Append(Location(2, "b"));
  EXPECT_FATAL(list.ForceLoadVersion(1), "::Compare(x, 0) == 0 || ::Compare(x, 3) >= 0");
  EXPECT_FATAL(list.ForceLoadVersion(2), "::Compare(x, 0) == 0 || ::Compare(x, 3) >= 0");
  EXPECT_FATAL(list.ForceLoadVersion(5), "::Compare(x, versionTransferLocationData) <= 0");

  // Forced to 0: no marker for the list, and its locations in the old form of version 2.
  list.ForceLoadVersion(0);
  EXPECT_EQ(list[0].GetLoadVersion(), 2u);
  const std::string zero = testing_bytes::XdrHexOf(list);
  EXPECT_EQ(zero, "00 00 00 02 " + testing_bytes::XdrHexOf(list[0]) + " " + testing_bytes::XdrHexOf(list[1]));
  TransferLocationList fromZero;
  testing_bytes::ReadXdrHex(zero, fromZero);
  EXPECT_EQ(fromZero.GetLoadVersion(), 0u);
  ASSERT_EQ(fromZero.Count(), 2u);
  EXPECT_EQ(fromZero[1].LogicalName(), "b");
  EXPECT_EQ(fromZero[1].AdminLogin(), "");

  list.ForceLoadVersion(3);
  EXPECT_EQ(list[1].GetLoadVersion(), 3u);
  const TransferLocationList copy(list);
  EXPECT_EQ(copy.GetLoadVersion(), 4u);
  EXPECT_EQ(copy[0].GetLoadVersion(), 4u);
  EXPECT_EQ(copy[1].GetLoadVersion(), 4u);
}

TEST(TransferLocationList, ShuffleKeepsEveryLocationOnce) {
  TransferLocationList empty;
  empty.Shuffle();
  EXPECT_EQ(empty.Count(), 0u);
  TransferLocationList one;
  one.Append(Location(1, "only"));
  one.Shuffle();
  EXPECT_EQ(one[0].LogicalName(), "only");

  TransferLocationList list;
  for (DWORD id = 1; id <= 50; ++id) list.Append(Location(id, "x"));
  list.Shuffle();
  ASSERT_EQ(list.Count(), 50u);
  std::set<DWORD> seen;
  bool moved = false;
  for (DWORD i = 0; i < 50; ++i) {
    seen.insert(list[i].OID().Number());
    moved = moved || list[i].OID().Number() != i + 1;
    EXPECT_EQ(list[i].AdminPassword(), "pw");
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_TRUE(moved);
}

TEST(RemoteFileGetParams, StreamsEveryPartAndRefusesALaterVersion) {
  ConnectionItem proxy;
  proxy.Name("Socks");
  proxy.SetConnectType(ConnectionItem::SOCKS4);
  const RemoteFileGetParams request(Location(5, "mirror"), "upgrade.bin", MD5Hash(LString("abc")), proxy);
  XDRInOutStream stream;
  stream << request;
  EXPECT_EQ(testing_bytes::Hex(static_cast<const MemBuffer&>(stream)).substr(0, 11), "00 00 00 01");
  RemoteFileGetParams back;
  stream >> back;
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(back.Location().LogicalName(), "mirror");
  EXPECT_EQ(back.FileName(), "upgrade.bin");
  EXPECT_EQ(back.CheckSum(), MD5Hash(LString("abc")));
  EXPECT_EQ(back.Proxy().Name(), "Socks");

  RemoteFileGetParams copy;
  copy = request;
  EXPECT_EQ(copy.Proxy().GetConnectType(), ConnectionItem::SOCKS4);

  XDRInOutStream later;
  later << 2u;
  RemoteFileGetParams refused;
  EXPECT_XMSG(later >> refused, "version <= versionRemoteFileGetParams");
}
