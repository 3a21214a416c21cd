#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/lds/client_lds.h"
#include "server/lds/server_lds.h"
#include "standard/exceptions.h"
#include "system/change_codes.h"

namespace {

std::uint32_t fakeTicks = 0;
std::uint32_t FakeTicks() { return fakeTicks; }

ServerRegistrationData Registration(const std::string& address) {
  ServerRegistrationData data(ServerRegistrationData::sctServerManager);
  data.AppListeningAddress(address.c_str());
  return data;
}

WebSiteItem Site(const char* name, const char* url) {
  WebSiteItem site;
  site.LogicalName(name);
  site.Append(Variable("url"), Variable(url));
  return site;
}

std::vector<DWORD> DeltaIds(const KnownServerDeltaTransferList& list) {
  std::vector<DWORD> ids;
  for (DWORD i = 0; i < list.Count(); ++i) ids.push_back(list[i].DeltaId());
  return ids;
}

std::vector<DWORD> Actions(const KnownServerDeltaTransferList& list) {
  std::vector<DWORD> actions;
  for (DWORD i = 0; i < list.Count(); ++i) actions.push_back(list[i].Action());
  return actions;
}

class KnownServers : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeTicks = 1000;
    store.SetTickSource(&FakeTicks);
  }
  ServerLDS store;
};

TEST_F(KnownServers, ReRegistrationAtAKnownAddressKeepsTheIdentifier) {
  const DWORD first = store.ServerAdd(Registration("tcp:alpha:4000"), OID_KnownServer(1234567));
  EXPECT_EQ(first, 1234567u);
  const DWORD again = store.ServerAdd(Registration("tcp:alpha:4000"), OID_KnownServer(7654321));
  EXPECT_EQ(again, first);
  EXPECT_EQ(store.KnownServers3().Count(), 1u);
  EXPECT_EQ(store.GetKnownServerIdFromAddress("tcp:alpha:4000").Number(), first);

  // Drawn identifiers come from the register's range; no address means no registration.
  const DWORD drawn = store.ServerAdd(Registration("tcp:beta:4000"), OID_KnownServer());
  EXPECT_GE(drawn, 1000000u);
  EXPECT_EQ(store.ServerAdd(Registration("<null>"), OID_KnownServer()), 0u);
  EXPECT_EQ(store.LastTicker(), 3u);
  EXPECT_THROW(store.ServerAdd(ServerRegistrationData(), OID_KnownServer()), Xfatal);
}

TEST_F(KnownServers, DeltasAfterALastSeenIdentifierOrTheFullList) {
  for (int i = 1; i <= 5; ++i) store.ServerAdd(Registration("tcp:s" + std::to_string(i) + ":1"), OID_KnownServer());
  KnownServerDeltaTransferList list;
  store.GetKnownServerDeltas(list, OId(3));
  EXPECT_EQ(DeltaIds(list), (std::vector<DWORD>{4, 5}));

  store.GetKnownServerDeltas(list, OId(5));
  EXPECT_EQ(list.Count(), 0u);

  store.GetKnownServerDeltas(list, OId());
  EXPECT_EQ(Actions(list), (std::vector<DWORD>{ksdaClear, ksdaAdd, ksdaAdd, ksdaAdd, ksdaAdd, ksdaAdd}));
  EXPECT_EQ(DeltaIds(list), (std::vector<DWORD>(6, 0)));
}

TEST_F(KnownServers, MoreDeltasThanServersResetTheList) {
  for (int i = 1; i <= 3; ++i) store.ServerAdd(Registration("tcp:s" + std::to_string(i) + ":1"), OID_KnownServer());
  store.ServerAdd(Registration("tcp:s1:1"), OID_KnownServer());  // an update: four deltas
  KnownServerDeltaTransferList list;
  store.GetKnownServerDeltas(list, OId(1));
  EXPECT_EQ(Actions(list), (std::vector<DWORD>{ksdaClear, ksdaAdd, ksdaAdd, ksdaAdd}));
  ASSERT_EQ(store.KnownServerDeltas().Count(), 1u);
  EXPECT_EQ(store.KnownServerDeltas()[0].Action(), ksdaClear);
  EXPECT_EQ(store.KnownServerDeltas()[0].DeltaId(), 4u);
}

TEST_F(KnownServers, OldDeltasExpireButNotTheNewest) {
  store.ServerAdd(Registration("tcp:s1:1"), OID_KnownServer());
  store.ServerAdd(Registration("tcp:s2:1"), OID_KnownServer());
  struct Case {
    std::uint32_t age;
    DWORD kept;
  };
  for (const Case c : {Case{600000, 2}, Case{600001, 1}}) {
    fakeTicks = 1000 + c.age;
    store.CompactKnownServerDeltas();
    EXPECT_EQ(store.KnownServerDeltas().Count(), c.kept) << c.age;
  }
  EXPECT_EQ(store.KnownServerDeltas()[0].DeltaId(), 2u);
  // The tick count wraps without harm: a delta made just before the wrap is young after it.
  fakeTicks = 0xFFFFFF00u;
  store.ServerAdd(Registration("tcp:s3:1"), OID_KnownServer());
  store.ServerAdd(Registration("tcp:s4:1"), OID_KnownServer());
  fakeTicks = 0x100u;
  store.CompactKnownServerDeltas();
  ASSERT_EQ(store.KnownServerDeltas().Count(), 2u);
  EXPECT_EQ(store.KnownServerDeltas()[0].DeltaId(), 3u);
}

TEST_F(KnownServers, RemovalByAddress) {
  const DWORD id = store.ServerAdd(Registration("tcp:s1:1"), OID_KnownServer());
  store.ServerRemove(Registration("tcp:nowhere:1"));
  EXPECT_EQ(store.LastTicker(), 1u);
  store.ServerRemove(Registration("tcp:s1:1"));
  EXPECT_EQ(store.KnownServers3().Count(), 0u);
  EXPECT_FALSE(::Valid(store.GetKnownServerIdFromAddress("tcp:s1:1")));
  EXPECT_EQ(store.LastTicker(), 2u);
  EXPECT_THROW(store.Remove(OID_KnownServer(id)), Xfatal);
}

TEST_F(KnownServers, WebSitesShareTheCounterAndMatchNamesWithoutCase) {
  store.ServerAdd(Registration("tcp:s1:1"), OID_KnownServer());
  store.ServerAdd(Registration("tcp:s2:1"), OID_KnownServer());
  EXPECT_EQ(store.ServerAdd(Site("Shop", "https://a")), 3u);
  EXPECT_EQ(store.ServerAdd(Site("SHOP", "https://b")), 3u);  // an update: not counted
  EXPECT_EQ(store.LastTicker(), 3u);
  EXPECT_EQ(store.WebSites().Count(), 1u);
  EXPECT_EQ(static_cast<LString>(*store.GetWebSite(OID_WebSite(3)).Find("url")), LString("https://b"));
  EXPECT_EQ(store.ServerAdd(Site("", "https://c")), 0u);

  store.ServerRemove(Site("shop", ""));
  EXPECT_EQ(store.WebSites().Count(), 0u);
  EXPECT_EQ(store.LastTicker(), 4u);
  try {
    store.GetWebSite(OID_WebSite(3));
    ADD_FAILURE();
  } catch (const Xmsg& error) {
    EXPECT_EQ(error.why(), LString("CoreLDS::GetWebSite: Error - failed to locate"));
  }
}

TEST_F(KnownServers, RemoteReportContextOfAWorldAndOfAFirm) {
  ServerInfo world;
  world.OID(OID_Game(5));
  world.GetGameLocation().SetNetAddress("tcp:game:9");
  world.ProductType(4096);
  store.Add(world);
  Firm_Data firm;
  firm.GameFirmOID(OID_GameFirm(8));
  firm.GameOID(OID_Game(5));
  firm.FirmOID(OId(2));
  firm.Name("Velo");
  store.Add(firm);
  const DWORD server = store.ServerAdd(Registration("tcp:game:9"), OID_KnownServer());

  EXPECT_EQ(store.GetRemoteReportContext(whGame, OId(5)).Count(), 3u);
  const VarArray context = store.GetRemoteReportContext(whGameFirm, OId(8));
  ASSERT_EQ(context.Count(), 5u);
  EXPECT_EQ(context[0].Name(), LString("appattachtooid"));
  EXPECT_EQ(static_cast<LString>(context[1]), LString("Velo"));
  EXPECT_EQ(static_cast<DWORD>(static_cast<const Variable&>(context[4])), 4096u);
  EXPECT_EQ(store.GetKnownServerIdFromOID(whGameFirm, OId(8)).Number(), server);
  EXPECT_EQ(store.GetKnownServerIds(ServerRegistrationData::sctServerManager).Count(), 1u);
  EXPECT_EQ(store.GetKnownServers(ServerRegistrationData::sctUnknown).Count(), 0u);
  EXPECT_THROW(store.GetKnownServerIdFromOID(whCourse, OId(5)), Xfatal);
}

// Known servers and web sites reach a replica through full loads and incremental packages.
TEST_F(KnownServers, ReplicaReceivesServersAndSites) {
  store.ServerAdd(Registration("tcp:s1:1"), OID_KnownServer());
  store.ServerAdd(Site("Shop", "https://a"));
  store.Started();
  ClientLDS2 replica;
  auto catchUp = [&] {
    for (int round = 0; round < 100; ++round) {
      const CoreLDS::Package package = store.Extract(replica.LastId());
      bool ended = false;
      for (unsigned int i = 0; i < package.Count(); ++i) {
        XDROutStream stream(package[i]);
        unsigned int op = 0;
        stream >> op;
        ended = replica.StreamItem(stream, op);
      }
      if (ended) return;
    }
  };
  catchUp();
  EXPECT_EQ(replica.KnownServers3().Count(), 1u);
  EXPECT_EQ(replica.GetWebSiteIdFromName("shop").Number(), 2u);

  store.ServerAdd(Registration("tcp:s2:1"), OID_KnownServer());
  store.ServerAdd(Registration("tcp:s1:1"), OID_KnownServer());
  store.ServerRemove(Registration("tcp:s2:1"));
  store.ServerAdd(Site("Shop", "https://b"));
  store.ServerAdd(Site("Blog", "https://c"));
  catchUp();
  EXPECT_EQ(replica.KnownServers3().Count(), 1u);
  EXPECT_EQ(static_cast<LString>(*replica.GetWebSite(OID_WebSite(2)).Find("url")), LString("https://b"));
  EXPECT_TRUE(::Valid(replica.GetWebSiteIdFromName("blog")));
}

}  // namespace
