#include "document/server/server_info.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

ServerInfo WithStates(LONG active, LONG target, LONG process = 0, bool pending = false) {
  ServerInfo info;
  info.ActiveState(static_cast<ServerInfo::ActiveStateType>(active));
  info.TargetActiveState(static_cast<ServerInfo::ActiveStateType>(target));
  info.ProcessState(static_cast<ServerInfo::ProcessStateType>(process));
  info.PendingProcess(pending);
  return info;
}

TEST(ServerInfo, ANewRecordIsAsleepWithTheDefaultsOfItsKeys) {
  const ServerInfo info;
  EXPECT_EQ(info.Status(), 0u);
  EXPECT_FALSE(info.IsActive() || info.CanLogin() || info.Running() || info.Starting() || info.Stopping() ||
               info.RunningProcess());
  EXPECT_TRUE(info.IsSleep());
  EXPECT_EQ(info.ActiveTransition(), 0);
  EXPECT_TRUE(info.CanOffline() && info.CollectHOFData() && info.DoCourseEvents());
  EXPECT_FALSE(info.CanCompetitor() || info.IsArchive());
  EXPECT_EQ(info.OfflineMaxRollForward(), 0xFFFFFFFFu);
  EXPECT_EQ(info.OfflineMaxRollBack(), 0xFFFFFFFFu);
  EXPECT_EQ(info.MaxStartAttempts(), 1u);
  EXPECT_TRUE(info.WhenMade().IsNull());
  EXPECT_EQ(info.OfflineGameOID().Number(), 0u);
  EXPECT_EQ(static_cast<const TwoTupleList&>(info).Count(), 0u);
}

TEST(ServerInfo, StateWordTruthTable) {
  struct Row {
    LONG active, target, process;
    bool pending;
    bool isActive, canLogin, starting, stopping;
  } rows[] = {
      {2, 2, 0, false, true, true, false, false},
      {1, 1, 0, false, true, false, false, false},
      {4, 4, 0, false, true, false, false, false},
      {2, 2, 3, false, false, false, false, false},
      {2, 2, 0, true, false, false, false, false},
      {0, 2, 0, false, false, false, true, false},
      {2, 0, 0, false, true, true, false, true},
      {0, 0, 0, false, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.active << "/" << row.target << "/" << row.process << "/" << row.pending);
    const ServerInfo info = WithStates(row.active, row.target, row.process, row.pending);
    EXPECT_EQ(info.IsActive(), row.isActive);
    EXPECT_EQ(info.CanLogin(), row.canLogin);
    EXPECT_EQ(info.Starting(), row.starting);
    EXPECT_EQ(info.Stopping(), row.stopping);
  }
  // The reserved bits 8-11 stop a record from being active; they come back from a stream.
  ServerInfo reserved = WithStates(2, 2);
  ReadXdrHex(XdrHexOf(reserved).substr(0, XdrHexOf(reserved).size() - 11) + "00 01 F5 22", reserved);
  EXPECT_FALSE(reserved.IsActive());
  EXPECT_EQ(reserved.Status(), 0x1F522u);
  EXPECT_TRUE(reserved.PendingProcess());
  EXPECT_EQ(reserved.ProcessState(), static_cast<ServerInfo::ProcessStateType>(-1));
}

TEST(ServerInfo, TwoDifferentActiveStatesBreakTheStateModel) {
  const ServerInfo info = WithStates(1, 2);
  EXPECT_FATAL(info.ActiveTransition(), "false");
  EXPECT_FATAL(info.Starting(), "false");
}

TEST(ServerInfo, StateSettersKeepTheRestOfTheWord) {
  ServerInfo info = WithStates(1, 0, 5, true);
  info.TargetActiveState(ServerInfo::canLogin);
  EXPECT_EQ(info.ActiveState(), ServerInfo::active);
  EXPECT_EQ(info.ProcessState(), static_cast<ServerInfo::ProcessStateType>(5));
  EXPECT_EQ(info.Status(), 0x15021u);
  info.ActiveState(ServerInfo::condemned);
  EXPECT_EQ(info.ActiveState(), ServerInfo::notActive);
  info.PendingProcess(false);
  EXPECT_EQ(info.Status(), 0x5020u);
  ServerInfo copy;
  ServerInfo::CopyStatus(copy, info);
  EXPECT_EQ(copy.Status(), info.Status());
  EXPECT_EQ(Str(ServerInfo::ActiveStateTypeStr(ServerInfo::condemned)), "condemned");
  EXPECT_EQ(Str(ServerInfo::ActiveStateTypeStr(static_cast<ServerInfo::ActiveStateType>(3))), "unknown");
}

TEST(ServerInfo, KeysReplaceTheirValueAndIdentityGoesToBothLocations) {
  ServerInfo info(4096, OId(12));
  info.Port(80);
  info.Port(8080);
  const TwoTupleList& values = info;
  EXPECT_EQ(values.Count(), 1u);
  EXPECT_EQ(info.Port(), 8080u);
  info.Name("Bikes");
  EXPECT_EQ(Str(info.GetGameLocation().Name()), "Bikes");
  EXPECT_EQ(Str(info.GetDbLocation().Name()), "Bikes");
  EXPECT_EQ(info.GetDbLocation().OID().Number(), 12u);
  info.OfflineGameOID(OID_Game(33));
  EXPECT_EQ(info.OfflineGameOID().Number(), 33u);

  ServerInfo scenario;
  scenario.ScenarioProdType(4096);
  EXPECT_EQ(static_cast<const TwoTupleList&>(scenario).Count(), 2u);
  EXPECT_NE(static_cast<const TwoTupleList&>(scenario).Find("ScenarioType"), nullptr);
  EXPECT_FATAL(scenario.MaxStartAttempts(2), "a == 1");

  info.Password("hidden");
  EXPECT_EQ(Str(info.DatabasePassword()), "hidden");
  EXPECT_EQ(ServerInfo::StateText(info, "L").find("hidden"), LString::npos);
  EXPECT_EQ(Str(ServerInfo::StateText(WithStates(2, 2), "L")),
            "ServerInfoState-L, oid=0, sta=false, sto=false, run=false, pen=false, can=true, isa=true, iss=false");
}

TEST(ServerInfo, OldVersionsWriteTheNestedRecordsInTheirOldestForm) {
  ServerInfo info(4096, OId(12));
  info.Port(80);
  // Version 11: the list (version, count, the pair), both locations at 11, the word.
  const std::string current = XdrHexOf(info);
  EXPECT_EQ(current.substr(0, 48), "00 00 FF 00 00 00 00 0B 00 00 FF 00 00 00 00 0B ");
  info.ForceLoadVersion(VersionId(9));
  EXPECT_EQ(info.GetGameLocation().GetLoadVersion().Number(), 0u);
  EXPECT_EQ(info.GetDbLocation().GetLoadVersion().Number(), 0u);
  EXPECT_EQ(static_cast<const TwoTupleList&>(info).GetLoadVersion().Number(), 0u);
  ServerInfo read;
  ReadXdrHex(XdrHexOf(info), read);
  EXPECT_EQ(read.Port(), 80u);
  EXPECT_EQ(read.OID().Number(), 12u);
  EXPECT_EQ(read.ProductType(), kWorldServerProdType);  // the old form carries 1
  info.ForceLoadVersion(VersionId(10));
  EXPECT_EQ(info.GetGameLocation().GetLoadVersion().Number(), 10u);
  EXPECT_EQ(info.GetDbLocation().GetLoadVersion().Number(), 10u);
}

TEST(ServerInfoList, FindsTheFirstOfAnIdentifierAndRefusesTheAbsent) {
  ServerInfoList list;
  for (DWORD id : {3u, 5u, 3u}) {
    ServerInfo info(4096, OId(id));
    info.Port(id * 10 + list.Count());
    list.Append(info);
  }
  struct Case {
    DWORD id;
    int index;
  } cases[] = {{3, 0}, {5, 1}, {4, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.Find(OId(c.id)), c.index);
    EXPECT_EQ(list.Has(OId(c.id)), c.index >= 0);
    EXPECT_EQ(list.FindCursor(OId(c.id)).Valid(), c.index >= 0);
  }
  EXPECT_EQ(list.Get(OId(3)).Port(), 30u);
  EXPECT_FATAL(list.Get(OId(4)), "");
  EXPECT_FATAL(list.Remove(3), "i < Count()");
  ServerInfoList::Cursor cursor(list);
  cursor.Remove();
  EXPECT_EQ(list.Get(OId(3)).Port(), 32u);
  list.ForceLoadVersion(VersionId(10));
  EXPECT_EQ(list[0].GetGameLocation().GetLoadVersion().Number(), 10u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
