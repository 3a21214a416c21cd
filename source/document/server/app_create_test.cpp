#include "document/server/app_create.h"

#include <gtest/gtest.h>

#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

AppCreateItem App(DWORD id, const char* name) {
  AppCreateItem item;
  item.AppOID(OId(id));
  item.AppName(name);
  return item;
}

TEST(AppCreateItem, StreamsItsNestedListsWithoutVersions) {
  AppCreateItem item = App(4, "W");
  item.AddFirmName(OId(7), "Ace");
  item.AddUserFirm(OId(2), OId(7));
  FirmNameList firms = item.GetFirms();
  firms.OfflineFirmOID(OId(7));
  firms.OfflineGame_EventNonce("N");
  item.SetFirms(firms);
  const std::string bytes =
      "00 00 00 04 00 00 00 01 57 00 00 00 "                            // 4, "W"
      "00 00 00 01 00 00 00 07 00 00 00 03 41 63 65 00 "                // one firm: 7 "Ace"
      "00 00 00 07 00 00 00 01 4E 00 00 00 "                            // offline firm 7, "N"
      "00 00 00 01 00 00 00 02 00 00 00 07";                            // one pair: user 2, firm 7
  EXPECT_EQ(XdrHexOf(item), bytes);
  AppCreateItem read;
  ReadXdrHex(bytes, read);
  EXPECT_TRUE(read == item);
  EXPECT_EQ(Str(read.GetFirms().OfflineGame_EventNonce()), "N");
  EXPECT_EQ(read.GetUserFirms()[0].UserOID().Number(), 2u);
}

TEST(AppCreateList, SearchesActOnTheFirstOfAnIdentifier) {
  AppCreateList list;
  list.Append(App(4, "first"));
  list.Append(App(5, "other"));
  list.Append(App(4, "second"));
  EXPECT_EQ(list.GetIndexOfItem(OId(4)), 0);
  EXPECT_EQ(list.GetIndexOfItem(OId(6)), -1);
  EXPECT_FALSE(list.HasItem(OId(6)));
  EXPECT_TRUE(list.Modify(App(4, "changed")));
  EXPECT_EQ(Str(list[0].AppName()), "changed");
  EXPECT_EQ(Str(list[2].AppName()), "second");
  list.RemoveByOID(OId(4));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(Str(list[1].AppName()), "second");
  list.RemoveByIndex(9);
  EXPECT_EQ(list.Count(), 2u);
}

}  // namespace
