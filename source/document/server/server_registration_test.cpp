#include "document/server/known_servers.h"
#include "document/server/server_registration.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "standard/string_stream.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

ServerRegistrationData Registered(DWORD id, const char* address) {
  ServerRegistrationData record(ServerRegistrationData::sctServerManager);
  record.KnownServerOID(OId(id));
  record.AppListeningAddress(address);
  return record;
}

TEST(ServerRegistrationData, ANewRecordHoldsOnlyItsType) {
  const ServerRegistrationData manager(ServerRegistrationData::sctServerManager);
  ASSERT_EQ(manager.PropertyList().Count(), 1u);
  EXPECT_EQ(Str(manager.PropertyList()[0].Name()), "sct_type");
  EXPECT_EQ(Str(ServerRegistrationData::TypeStr(manager.Type())), "whServerManager");
  EXPECT_EQ(Str(ServerRegistrationData::TypeStr(ServerRegistrationData::sctUnknown)), "Unknown");
  EXPECT_EQ(Str(ServerRegistrationData::TypeStr(static_cast<ServerRegistrationData::ServerConnectionType>(7))),
            "Unknown");

  ServerRegistrationData filled = Registered(4, "Host:5000");
  EXPECT_EQ(Str(filled.AppListeningAddress()), "host:5000");
  filled.Serial("S-1");
  filled.Clear();
  ASSERT_EQ(filled.PropertyList().Count(), 1u);
  EXPECT_EQ(filled.Type(), ServerRegistrationData::sctUnknown);

  const ServerManagerRegistrationData newManager;
  EXPECT_EQ(newManager.Type(), ServerRegistrationData::sctServerManager);
  EXPECT_EQ(newManager.Id() + newManager.NumRunningApps() + newManager.NumSleepingApps(), 0u);
  EXPECT_EQ(newManager.MemTotalPhysical(), 0.0);
  const LDSClientRegistrationData client;
  EXPECT_EQ(client.LastTransactionID(), 0xFFFFFFFFu);
  EXPECT_TRUE(client.LastLDSInit().IsNull());
}

TEST(ServerRegistrationData, TheProgramVersionTravelsAsText) {
  ProgramVersion version;
  version.MajorVersion(6);
  version.MinorVersion(84);
  version.Name("ksserver");
  ServerRegistrationData record;
  record.Version(version);
  const ProgramVersion back = record.Version();
  EXPECT_EQ(back.MinorVersion(), 84u);
  EXPECT_EQ(Str(back.Name()), "ksserver");
  EXPECT_EQ(ServerRegistrationData().Version().MajorVersion(), 0u);
}

TEST(ServerRegistrationData, VariablesCarryTheNamedValuesAndMustKeepAType) {
  const ServerRegistrationData record = Registered(4, "a:1");
  const Variable value = record;
  const ServerRegistrationData back(value);
  EXPECT_TRUE(back == record);
  ServerRegistrationData target;
  EXPECT_FATAL(target = Variable(TwoTupleList()), "Type() != sctUnknown");
  EXPECT_FATAL(target = Variable(LString("x")), "var.StorageType() == twoTuple");
}

TEST(ServerRegistrationData, DerivedRecordsStreamTheBaseRecordWhole) {
  LDSClientRegistrationData client(ServerRegistrationData::sctServerManager);
  client.LastTransactionID(7);
  // XDR: the base record alone - "ver", then the named values.
  const ServerRegistrationData& base = client;
  EXPECT_EQ(XdrHexOf(client), XdrHexOf(base));
  StructuredStringInStream text;
  text << client;
  const std::string named = Str(text.Text());
  EXPECT_NE(named.find("ServerRegistrationData (ServerRegistrationData)"), std::string::npos) << named;
  LDSClientRegistrationData read;
  ReadXdrHex(XdrHexOf(client), read);
  EXPECT_EQ(read.LastTransactionID(), 7u);
  client.ForceLoadVersion(VersionId(10));
  EXPECT_EQ(client.GetLoadVersion().Number(), 10u);
  EXPECT_EQ(client.PropertyList().GetLoadVersion().Number(), 10u);
}

// The registry's two indexes, by identifier and by address, through each operation.
TEST(KnownServerList, KeepsBothIndexesThroughUpdatesAndRemovals) {
  KnownServerList list;
  ASSERT_TRUE(list.Insert(Registered(12, "b:1")));
  ASSERT_TRUE(list.Insert(Registered(3, "a:1")));
  EXPECT_FALSE(list.Insert(Registered(12, "c:1")));  // identifier held
  EXPECT_FALSE(list.Insert(Registered(20, "a:1")));  // address held
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Records()[0].KnownServerOID().Number(), 3u);

  struct Step {
    const char* operation;
    DWORD id;                  // identifier given in the record (0: none)
    const char* address;
    DWORD answer;              // identifier returned
    DWORD count;               // records afterwards
  } steps[] = {
      {"update", 0, "z:9", 0, 2},     // unknown address: nothing changes
      {"update", 0, "b:1", 12, 2},    // identifier filled in from the stored record
      {"update", 12, "b:1", 12, 2},
      {"remove", 0, "z:9", 0, 2},
      {"remove", 0, "a:1", 3, 1},
      {"update", 0, "a:1", 0, 1},     // gone from the address index too
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.operation) + " " + step.address);
    ServerRegistrationData record = Registered(step.id, step.address);
    record.Serial(step.operation);
    const OID_KnownServer answer =
        std::string(step.operation) == "update" ? list.UpdateKnownServer(record) : list.RemoveKnownServer(record);
    EXPECT_EQ(answer.Number(), step.answer);
    EXPECT_EQ(list.Count(), step.count);
  }
  const ServerRegistrationData updated = list.FindKnownServer("b:1");
  EXPECT_EQ(updated.KnownServerOID().Number(), 12u);
  EXPECT_EQ(Str(updated.Serial()), "update");
  ASSERT_NE(list.Find(OID_KnownServer(12)), nullptr);
  EXPECT_EQ(list.Find(OID_KnownServer(3)), nullptr);
  EXPECT_EQ(list.FindKnownServer("a:1").Type(), ServerRegistrationData::sctUnknown);
  // Addresses compare byte by byte: capitals do not find the lower-case address.
  EXPECT_EQ(list.FindKnownServer("B:1").KnownServerOID().Number(), 0u);
  EXPECT_FATAL(list.UpdateKnownServer(Registered(13, "b:1")),
               "::Compare(item.KnownServerOID(), found.KnownServerOID()) == 0");

  KnownServerList copy;
  copy = list;
  EXPECT_EQ(copy.RemoveKnownServer(Registered(0, "b:1")).Number(), 12u);
  EXPECT_EQ(list.Count(), 1u);
}

TEST(KnownServerDelta, DescriptionsAndTransfersKeepEveryField) {
  struct Case {
    KnownServerDeltaAction action;
    const char* description;
  } cases[] = {
      {ksdaClear, "Delta: deltaId=7 action=Clear"},
      {ksdaAdd, "Delta: deltaId=7 action=Add address=a:1 delta.KnownServerOID=12"},
      {ksdaUpdate, "Delta: deltaId=7 action=Update address=a:1 delta.KnownServerOID=12"},
      {ksdaRemove, "Delta: deltaId=7 action=Remove address=a:1 delta.KnownServerOID=12"},
      {ksdaWebsite, "Delta: deltaId=7 action=Website"},
  };
  KnownServerDeltaTransferList transfer;
  for (const Case& c : cases) {
    KnownServerDelta delta;
    delta.DeltaId(7);
    delta.Action(c.action);
    delta.WhenMade(1000 + c.action);
    if (c.action != ksdaClear && c.action != ksdaWebsite) delta.Data(Registered(12, "a:1"));
    EXPECT_EQ(Str(KnownServerDelta::Description(delta)), c.description);
    transfer.Append(delta);
  }
  EXPECT_FATAL(KnownServerDeltaActionText(static_cast<KnownServerDeltaAction>(6)), "false");

  // A delta with the default record: no version before the fields.
  KnownServerDelta clear;
  clear.Action(ksdaClear);
  EXPECT_EQ(XdrHexOf(clear),
            "00 00 00 00 00 00 00 01 "                                   // deltaId, action
            "00 00 FF 00 00 00 00 0B 00 00 FF 00 00 00 00 0B 00 00 00 01 "  // "ver", the list
            "00 00 FF 00 00 00 00 0B 00 00 FF 00 00 00 00 0B 00 00 00 08 73 63 74 5F 74 79 70 65 "
            "00 00 00 03 00 00 00 00 "                                   // "sct_type" = 0
            "00 00 00 00");                                              // whenMade
  KnownServerDeltaTransferList read;
  ReadXdrHex(XdrHexOf(transfer), read);
  ASSERT_EQ(read.Count(), 5u);
  for (DWORD i = 0; i < read.Count(); ++i) {
    EXPECT_TRUE(read[i] == transfer[i]);
    EXPECT_EQ(read[i].Action(), cases[i].action);
  }
}

}  // namespace
