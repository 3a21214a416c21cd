#include "document/server/server_manager_info.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

ServerManagerInfo Manager() {
  ServerManagerInfo info;
  info.NetAddress("m:1");
  info.NumApps(3);
  info.NumRunningApps(2);
  info.NumSleepingApps(1);
  info.ServerManagerOID(OID_ServerManagerEntry(9));
  info.ProcessId(77);
  info.Status(1);
  info.AcceptPlayerType(5);
  info.MemTotalPhysical(8);
  info.MemAvailPhysical(2);
  return info;
}

TEST(ServerManagerInfo, FieldsJoinAndLeaveAtTheirVersions) {
  // "loadVersion", "m:1", "" (name), 3, 2, [1 from 6], 9, [77 from 7], 0 (active state), ""
  // (path), [0 place holder below 8], 1 (status), [5 from 9], 8.0, 2.0.
  const std::string head = "00 00 00 03 6D 3A 31 00 00 00 00 00 00 00 00 03 00 00 00 02 ";
  const std::string memory = "40 20 00 00 00 00 00 00 40 00 00 00 00 00 00 00";
  struct Form {
    DWORD version;
    std::string fields;
  } forms[] = {
      {9, head + "00 00 00 01 00 00 00 09 00 00 00 4D 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 05 " + memory},
      {8, head + "00 00 00 01 00 00 00 09 00 00 00 4D 00 00 00 00 00 00 00 00 00 00 00 01 " + memory},
      {7, head + "00 00 00 01 00 00 00 09 00 00 00 4D 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 " + memory},
      {6, head + "00 00 00 01 00 00 00 09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 " + memory},
      {5, head + "00 00 00 09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 " + memory},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.version);
    ServerManagerInfo info = Manager();
    info.ForceLoadVersion(VersionId(form.version));
    char version[32];
    std::snprintf(version, sizeof version, "00 00 FF 00 00 00 00 %02X ", form.version);
    EXPECT_EQ(XdrHexOf(info), version + form.fields);
    ServerManagerInfo read;
    ReadXdrHex(version + form.fields, read);
    EXPECT_EQ(read.AcceptPlayerType(), form.version >= 9 ? 5u : 0u);
    EXPECT_EQ(read.ProcessId(), form.version >= 7 ? 77u : 0u);
    EXPECT_EQ(read.NumSleepingApps(), form.version >= 6 ? 1u : 0u);
  }
  // Versions up to 4 are refused as input, never read as a newer form.
  ServerManagerInfo old;
  EXPECT_XMSG(ReadXdrHex("00 00 FF 00 00 00 00 04 " + head, old), "ServerManagerInfo: unsupported version 4");
  ServerManagerInfoList list;
  EXPECT_XMSG(ReadXdrHex("00 00 00 00", list), "ServerManagerInfoList: unsupported version 0");
  EXPECT_FATAL(old.ForceLoadVersion(VersionId(10)), "::Compare(x, loadVersion) <= 0");
}

TEST(ServerManagerInfo, StatusAndPlayerBits) {
  ServerManagerInfo info;
  info.Status(4);
  info.AcceptApp(true);
  EXPECT_EQ(info.Status(), 1u);
  EXPECT_FALSE(info.RemoveAllApps());
  info.IsDisabled(true);
  info.IsDisabled(false);
  EXPECT_TRUE(info.IsDisabled());
  info.AcceptPlayerType(1);
  info.AcceptSP(true);
  info.AcceptMP(false);
  EXPECT_EQ(info.AcceptPlayerType(), 2u);
  EXPECT_FALSE(info.AcceptOffline());
}

TEST(ServerManagerInfo, PlannerBooksMemoryForActiveApplications) {
  ServerManagerInfo info;
  info.MemTotalPhysical(100000000);
  info.MemAvailPhysical(10000000);
  info.AddApp(true);
  EXPECT_EQ(info.MemAvailPhysical(), 4500000);
  info.AddApp(true);
  EXPECT_EQ(info.MemAvailPhysical(), 1.0);
  info.AddApp(false);
  EXPECT_EQ(info.AppsToAdd(), 3u);
  EXPECT_EQ(info.CalcNumActiveApps(), 2u);

  // An active application leaves: its memory comes back, up to the total less one.
  ServerInfoList apps;
  ServerInfo active(4096, OId(1));
  active.ActiveState(ServerInfo::canLogin);
  active.TargetActiveState(ServerInfo::canLogin);
  apps.Append(active);
  apps.Append(ServerInfo(4096, OId(2)));
  ServerManagerInfo planner;
  planner.MemTotalPhysical(10000000);
  planner.MemAvailPhysical(6000000);
  planner.SetAppList(apps);
  EXPECT_FATAL(planner.SetAppList(apps), "appList == NULL");
  EXPECT_EQ(planner.NumApps(), 2u);
  EXPECT_EQ(planner.CalcNumActiveApps(), 1u);
  EXPECT_EQ(planner.CalcNumInactiveApps(), 1u);
  EXPECT_EQ(planner.RemoveApp().OID().Number(), 1u);
  EXPECT_EQ(planner.MemAvailPhysical(), 9999999);
  ServerManagerInfo copy(planner);
  EXPECT_EQ(copy.RemoveApp().OID().Number(), 2u);
  EXPECT_EQ(planner.GetAppList().Count(), 1u);  // the copy had its own list
  EXPECT_FATAL(copy.RemoveApp(), "cursor.Valid()");
}

TEST(ServerManagerInfo, MemoryShareWarnsAboveEightyFivePercent) {
  ServerManagerInfo info;
  info.MemTotalPhysical(200);
  info.MemAvailPhysical(100);
  EXPECT_EQ(info.MemPercentPhysicalUsed(), 50);
  info.MemAvailPhysical(20);
  EXPECT_EQ(info.MemPercentPhysicalUsed(), 90);
  EXPECT_FATAL(ServerManagerInfo().MemPercentPhysicalUsed(), "MemTotalPhysical() > 0");

  ServerManagerInfoList list;
  list.Append(Manager());
  EXPECT_EQ(list.Find(OID_ServerManagerEntry(9)), 0);
  EXPECT_EQ(list.Find(OID_ServerManagerEntry(8)), -1);
  list.ForceLoadVersion(VersionId(7));
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 7u);
}

}  // namespace
