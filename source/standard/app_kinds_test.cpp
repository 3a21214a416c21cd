#include "standard/app_kinds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "collect_testing/expect_fatal.h"

namespace {

// One query and its expected answer, both as text so that one table holds them all.
struct QueryCase {
  const char* what;
  std::function<std::string()> ask;
  std::string expected;
};

std::string Num(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}
std::string Flag(bool value) { return value ? "true" : "false"; }
std::string Text(const LString& value) { return value.c_str(); }

}  // namespace

TEST(AppKinds, QueriesAnswerFromTheTable) {
  const QueryCase cases[] = {
      {"IsClient of the login server", [] { return Flag(IsClient(0x00010003)); }, "true"},
      {"ClientProduct of the login server", [] { return Num(ClientProduct(0x00010003)); }, "0x00010003"},
      {"IsSolo of a server", [] { return Flag(IsSolo(0x00010003)); }, "false"},
      {"IsOffline of a server", [] { return Flag(IsOffline(0x0FFF0001)); }, "false"},
      {"ClientProduct of an updater", [] { return Num(ClientProduct(0x00020002)); }, "0x00000000"},
      {"SoloProduct of an updater", [] { return Num(SoloProduct(0x00020003)); }, "0x00000000"},
      {"OfflineProduct of an updater", [] { return Num(OfflineProduct(0x00020004)); }, "0x00000000"},
      {"SoloProduct of the Advanced client", [] { return Num(SoloProduct(0x10000002)); }, "0x10000001"},
      {"OfflineProduct of a retired sibling", [] { return Num(OfflineProduct(0x10000001)); }, "0x10000003"},
      {"ClientProduct of Tunecart offline", [] { return Num(ClientProduct(0x10020007)); }, "0x10020002"},
      {"DisplayName of a retired kind", [] { return Text(DisplayName(0x10000003)); },
       "Gearloft Advanced Offline (Retired)"},
      {"DisplayName of the World server", [] { return Text(DisplayName(0x0FFF0001)); }, "World Server"},
      {"DisplayName of the web row", [] { return Text(DisplayName(0x20000001)); }, "Website General (Retired)"},
      {"PrimaryDisplayName of Edition X", [] { return Text(PrimaryDisplayName(0x10020004)); },
       "Tunecart (Edition X)"},
      {"LogicalName", [] { return Text(LogicalName(0x10030006)); }, "SwckCW"},
      {"GetProductType", [] { return Num(GetProductType(0x10050002)); }, "0x00001005"},
      {"SubType", [] { return Num(SubType(0x10030013)); }, "0x00000013"},
      {"GetPlayerType of a server", [] { return Num(GetPlayerType(0x00010001)); }, "0x00000008"},
      {"IsRetired", [] { return Flag(IsRetired(0x10010003)); }, "true"},
      {"ServerParent", [] { return Num(ServerParent(0x20000001)); }, "0x0FFF0002"},
      {"ProdTypeFromLogicalName by update name", [] { return Num(ProdTypeFromLogicalName("ClientKelk")); },
       "0x10000002"},
      {"ProdTypeFromLogicalName in mixed case", [] { return Num(ProdTypeFromLogicalName("cLiEnTkElK")); },
       "0x10000002"},
      {"ProdTypeFromLogicalName by logical name", [] { return Num(ProdTypeFromLogicalName("aDvCi")); },
       "0x10000002"},
      {"TranslateOldUpdateName of a logical name", [] { return Num(TranslateOldUpdateName("AdvCI")); },
       "0x00000000"},
      {"ProdTypeFromLogicalName is not trimmed", [] { return Num(ProdTypeFromLogicalName("AdvCI ")); },
       "0x00000000"},
      {"the shared update name finds the offline row first",
       [] { return Num(TranslateOldUpdateName("NetHarmel")); }, "0x10020008"},
      {"ProdTypeToIndustryType of Accounting", [] { return Num(ProdTypeToIndustryType(0x10050002)); },
       "0x00000000"},
      {"ProdTypeToIndustryType of Intro", [] { return Num(ProdTypeToIndustryType(0x10010001)); }, "0x00000002"},
      {"IndustryTypeToProdType of Signwick", [] { return Num(IndustryTypeToProdType(industrySignwick)); },
       "0x10030002"},
      {"AppServerModule of the World server", [] { return Text(AppServerModule(0x0FFF0001)); }, "ksmproc.dll"},
      {"AppServerModule of a Tunecart client", [] { return Text(AppServerModule(0x10020002)); }, "ksmproc.dll"},
      {"AppServerModule without a server parent", [] { return Text(AppServerModule(0x10030001)); }, ""},
      {"AppServerModule of the web row", [] { return Text(AppServerModule(0x20000001)); }, ""},
      {"AppServerNotifier", [] { return Num(AppServerNotifier(0x10000002)); }, "0x00002710"},
      {"PlayerTypeStr of 3", [] { return Text(PlayerTypeStr(3)); }, "MP, SP"},
      {"PlayerTypeStr of 15", [] { return Text(PlayerTypeStr(15)); }, "MP, SP, Offline, Server"},
      {"PlayerTypeStr of 16", [] { return Text(PlayerTypeStr(16)); }, ""},
      {"PlayerTypeStr of 0", [] { return Text(PlayerTypeStr(0)); }, "Unknown"},
      {"ClientTypeStr of 3", [] { return Text(ClientTypeStr(3)); }, "Win32 + WebApp"},
      {"ClientTypeStr of 2", [] { return Text(ClientTypeStr(2)); }, "WebApp"},
      {"ClientTypeStr of 0", [] { return Text(ClientTypeStr(0)); }, "None"},
  };
  for (const QueryCase& c : cases) EXPECT_EQ(c.ask(), c.expected) << c.what;
}

TEST(AppKinds, AKindNotInTheTableAnswersNothing) {
  const DWORD unknown = 0x10020010;
  EXPECT_FALSE(Exists(unknown));
  EXPECT_EQ(GetProductType(unknown), productNone);
  EXPECT_EQ(SubType(unknown), 0);
  EXPECT_EQ(GetPlayerType(unknown), playerNone);
  EXPECT_FALSE(IsClient(unknown) || IsSolo(unknown) || IsOffline(unknown) || IsRetired(unknown));
  EXPECT_EQ(ClientProduct(unknown) | SoloProduct(unknown) | OfflineProduct(unknown) | ServerParent(unknown), 0u);
  EXPECT_TRUE(PrimaryDisplayName(unknown).empty() && DisplayName(unknown).empty() && LogicalName(unknown).empty());
  EXPECT_EQ(ProdTypeToIndustryType(unknown), industryGearloft);
  EXPECT_TRUE(AppServerModule(unknown).empty());
}

TEST(AppKinds, EveryRowIsUniqueAndItsSiblingsExist) {
  ProdTypes all;
  for (DWORD product : {0x0001u, 0x0002u, 0x0FFFu, 0x1000u, 0x1001u, 0x1002u, 0x1003u, 0x1005u, 0x2000u}) {
    const ProdTypes kinds = GetProdTypes(static_cast<ProductType>(product));
    for (unsigned int i = 0; i < kinds.Count(); ++i) {
      EXPECT_FALSE(all.Has(kinds[i])) << Num(kinds[i]);
      all.Append(kinds[i]);
    }
  }
  ASSERT_EQ(all.Count(), 47u);
  for (unsigned int i = 0; i < all.Count(); ++i) {
    const DWORD kind = all[i];
    EXPECT_EQ(ProdTypeFromLogicalName(LogicalName(kind)), kind) << Num(kind);
    for (DWORD sibling : {ClientProduct(kind), SoloProduct(kind), OfflineProduct(kind)})
      if (sibling != 0) {
        EXPECT_TRUE(Exists(sibling)) << Num(kind) << " -> " << Num(sibling);
      }
  }
}

TEST(AppKinds, ListsComeInWalkOrder) {
  const ProdTypes signwick = GetProdTypes(productSignwick);
  ASSERT_EQ(signwick.Count(), 12u);
  EXPECT_EQ(signwick[0], 0x10030012u);
  EXPECT_EQ(signwick[11], 0x10030001u);
  EXPECT_EQ(GetProdTypes(static_cast<ProductType>(3)).Count(), 0u);

  const ProdTypes clients = GetClientProdTypes();
  ASSERT_EQ(clients.Count(), 21u);
  EXPECT_EQ(clients[0], 0x20000001u);
  EXPECT_EQ(clients[20], 0x10050001u);
  for (unsigned int i = 0; i < clients.Count(); ++i) EXPECT_FALSE(IsOffline(clients[i]));
}

TEST(AppKinds, ProdTypesListAndFatalCases) {
  ProdTypes list;
  EXPECT_FALSE(list.Has(7));
  list.Append(7);
  list.Append(7);
  EXPECT_EQ(list.Count(), 2u);
  ProdTypes copy(list);
  list.Clear();
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_TRUE(copy.Has(7));
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FATAL(IndustryTypeToProdType(static_cast<IndustryType>(1)), "false");
  EXPECT_FATAL(IndustryTypeToProdType(static_cast<IndustryType>(5)), "false");
}
