#include "document/admin/game_list.h"

#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

// A multi-player product played on the world server, and a client tool that runs under none.
constexpr DWORD kGearloftMultiPlayer = 0x10000002;
constexpr DWORD kAdministratorClient = 0x00020001;

GameListItem Entry(DWORD productType, DWORD id, const char* name) {
  GameListItem item(ServerInfo(productType, OId(id)));
  item.Name(name);
  return item;
}

TEST(GameListItem, GameFactsAreNamedValuesOfTheServerInformation) {
  GameListItem item;
  EXPECT_EQ(item.NumFirms(), -1);
  EXPECT_EQ(item.MaxNumDecisionPeriods(), -1);
  EXPECT_TRUE(item.NextEvent().IsNull());
  EXPECT_EQ(item.State(), GameListItem::gsNone);
  item.NumFirms(6);
  item.CurrentPeriod(2);
  item.CurrentPeriod(3);
  EXPECT_EQ(item.NumFirms(), 6);
  EXPECT_EQ(item.PropertyList().Count(), 2u);
  EXPECT_EQ(item.CurrentPeriod(), 3);
  // The entry streams as its server information, facts included.
  const ServerInfo& info = item;
  EXPECT_EQ(XdrHexOf(item), XdrHexOf(info));
  GameListItem read;
  ReadXdrHex(XdrHexOf(item), read);
  EXPECT_EQ(read.NumFirms(), 6);
}

TEST(GameList, IdentifierSearchesSeeGamesOnly) {
  GameList list;
  list.Append(Entry(kGearloftMultiPlayer, 4, "World"));
  list.Append(Entry(kAdministratorClient, 5, "Ledger"));
  EXPECT_TRUE(list.HasGame(OId(4)));
  EXPECT_FALSE(list.HasGame(OId(5)));
  EXPECT_XMSG(list.GetGame(OId(5)), "Game does not exist");
  EXPECT_EQ(list.Find(LString("LEDGER")), 1);
  EXPECT_EQ(list.Find(OID_Game(4)), 0);
  EXPECT_FATAL(list.Find(OID_Game(0)), "::Valid(oid)");
  EXPECT_FALSE(list.Modify(Entry(kGearloftMultiPlayer, 9, "x")));
  EXPECT_FATAL(list.Modify(Entry(kAdministratorClient, 5, "x")), "::ServerParent(modified.ProductType()) == SimServer1");
  list.Remove(OId(9));
  EXPECT_EQ(list.Count(), 2u);
  list.ForceLoadVersion(VersionId(9));
  EXPECT_EQ(list.GetLoadVersion().Number(), 9u);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 2u);
  list.ForceLoadVersion(VersionId(10));
  EXPECT_EQ(list[1].GetLoadVersion().Number(), 10u);
  GameList read;
  ReadXdrHex(XdrHexOf(list), read);
  EXPECT_EQ(Str(read[1].Name()), "Ledger");
}

}  // namespace
