#include "document/admin/version_records.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

template <class List>
void ExpectProductKindList() {
  using Item = typename List::ItemType;
  List list;
  Item item;
  item.SetProdType(0x10000002);
  list.Append(item);
  EXPECT_FATAL(list.Append(item), "!HasItem(item.GetProdType())");
  list.RemoveByProdType(0x10000002);
  list.Append(item);
  list.RemoveByIndex(list.Count());
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_TRUE(list.HasAll(ProdTypes()));
  EXPECT_TRUE(List().HasAll(ProdTypes()));
  EXPECT_EQ(XdrHexOf(list), "00 00 FF 00 00 00 00 01 00 00 00 01 00 00 FF 00 00 00 00 01 10 00 00 02");

  List other;
  other.LoadExample();
  other.LoadExample();
  EXPECT_EQ(other.Count(), 5u);
  List reversed;
  for (DWORD i = other.Count(); i-- > 0;) reversed.Append(other[i]);
  EXPECT_FALSE(reversed == other);
  EXPECT_EQ(Str(List().ProdTypesStr()), "");
  other.ForceLoadVersion(VersionId(0));
  EXPECT_EQ(List(other).GetLoadVersion().Number(), 1u);
  EXPECT_EQ(List(other)[0].GetLoadVersion().Number(), 1u);
  EXPECT_FATAL(other.ForceLoadVersion(VersionId(2)), "::Compare(x, VersionId(versionUpgradeData)) <= 0");
}

TEST(ProductVersionList, OneItemPerProductKindInBothTwins) {
  ExpectProductKindList<ProductVersionList>();
  ExpectProductKindList<UpgradeProductVersionList>();
  EXPECT_EQ(Str(VersionStatusString(vsSelectable)), "Selectable");
  EXPECT_FATAL(VersionStatusString(static_cast<ENUM_VersionStatus>(3)), "false");
}

TEST(KnownVersionList, SortsByVersionKeepingTheOrderOfEqualVersions) {
  KnownVersionList list;
  const char* versions[] = {"6.2.0.0", "0.0.0.0", "6.1.0.0", "6.2.0.0"};
  DWORD id = 1;
  for (const char* version : versions) {
    KnownVersionItem item;
    item.OID(OID_KnownVersion(id++));
    item.Version(VersionInfo(LString(version)));
    list.Append(item);
  }
  const auto ids = [&list] {
    std::string text;
    for (DWORD i = 0; i < list.Count(); ++i) text += std::to_string(list[i].OID().Number()) + " ";
    return text;
  };
  list.SortByVersionNum(true);
  EXPECT_EQ(ids(), "2 3 1 4 ");
  list.SortByVersionNum(false);
  EXPECT_EQ(ids(), "4 1 3 2 ");
  EXPECT_EQ(list.GetIndexOfItem(OID_KnownVersion(9)), -1);
  EXPECT_FALSE(list.Modify(KnownVersionItem()));

  KnownVersionItem item = list[0];
  item.ForceLoadVersion(VersionId(0));
  KnownVersionItem read;
  ReadXdrHex(XdrHexOf(item), read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(read.OID().Number(), 4u);
}

}  // namespace

namespace {

TEST(UpgradeList, SortsByTargetThenStartWithUnknownStartsFirst) {
  const UpgradeItem fresh;
  EXPECT_TRUE(fresh.IsClientSide() && fresh.IsPatch());
  EXPECT_EQ(fresh.FileSize(), 0u);
  struct Step {
    DWORD id;
    const char* from;
    const char* to;
  } steps[] = {{1, "2.0.0.0", "3.0.0.0"}, {2, "0.0.0.0", "3.0.0.0"}, {3, "1.0.0.0", "2.0.0.0"}, {4, "2.0.0.0", "3.0.0.0"}};
  UpgradeList list;
  for (const Step& step : steps) {
    UpgradeItem item;
    item.OID(OID_Upgrade(step.id));
    item.FromVersion(VersionInfo(LString(step.from)));
    item.ToVersion(VersionInfo(LString(step.to)));
    list.Append(item);
  }
  const auto ids = [&list] {
    std::string text;
    for (DWORD i = 0; i < list.Count(); ++i) text += std::to_string(list[i].OID().Number()) + " ";
    return text;
  };
  list.SortByVersionNum(true);
  EXPECT_EQ(ids(), "3 2 1 4 ");
  list.SortByVersionNum(false);
  EXPECT_EQ(ids(), "4 1 2 3 ");

  UpgradeItem old = list[0];
  old.ForceLoadVersion(VersionId(0));
  const UpgradeItem copy(old);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(copy.UpgradeProductVersions().GetLoadVersion().Number(), 1u);
  UpgradeItem read;
  ReadXdrHex(XdrHexOf(old), read);
  EXPECT_EQ(read.ToVersion().MajorVersion(), 3u);
}

}  // namespace
