#include "document/firm/firm_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collect/containers/two_tuple.h"
#include "collect_testing/expect_fatal.h"
#include "standard/string_stream.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

// "id:name " for each item.
std::string FirmNamesText(const FirmNameList& list) {
  std::string text;
  for (DWORD i = 0; i < list.Count(); ++i)
    text += std::to_string(list[i].OID().Number()) + ":" + Str(list[i].Name()) + " ";
  return text;
}

FirmNameList TwoFirmNames() {
  FirmNameList list;
  list.Append(FirmNameItem(OId(3), "Ace"));
  list.Append(FirmNameItem(OId(7), "Bolt Bikes"));
  list.OfflineFirmOID(OId(7));
  list.OfflineGame_EventNonce("Nonce");
  return list;
}

TEST(FirmNameList, StreamsItsItemsThenTheOfflineFirmAndNonceWithoutAVersion) {
  FirmNameItem item(OId(3), "Ace");
  EXPECT_EQ(XdrHexOf(item), "00 00 00 03 00 00 00 03 41 63 65 00");

  const FirmNameList list = TwoFirmNames();
  const std::string bytes =
      "00 00 00 02 "                                         // two items
      "00 00 00 03 00 00 00 03 41 63 65 00 "                 // 3 "Ace"
      "00 00 00 07 00 00 00 0A 42 6F 6C 74 20 42 69 6B 65 73 00 00 "  // 7 "Bolt Bikes"
      "00 00 00 07 "                                         // the offline firm
      "00 00 00 05 4E 6F 6E 63 65 00 00 00";                 // "Nonce"
  EXPECT_EQ(XdrHexOf(list), bytes);
  FirmNameList read;
  ReadXdrHex(bytes, read);
  EXPECT_TRUE(read == list);
  EXPECT_EQ(FirmNamesText(read), "3:Ace 7:Bolt Bikes ");
  EXPECT_EQ(Str(read.OfflineGame_EventNonce()), "Nonce");

  // An empty list: a zero count, no firm, an empty nonce.
  EXPECT_EQ(XdrHexOf(FirmNameList()), "00 00 00 00 00 00 00 00 00 00 00 00");

  // Named mode: the items first, then the two fields, each under its name.
  StructuredStringInStream text;
  text << list;
  const std::string named = Str(text.Text());
  EXPECT_LT(named.find("data[1]"), named.find("eventNonce")) << named;
  EXPECT_EQ(named.find("version"), std::string::npos) << named;
  StructuredStringOutStream source;
  source = text.Text();
  FirmNameList again;
  source >> again;
  EXPECT_EQ(XdrHexOf(again), bytes);

  // The field table holds the streamed fields in stream order.
  std::string fields;
  for (const DataDefinition::Element* e = FirmNameList::MyDataDefinition().FirstElement(); e != nullptr; e = e->next)
    fields += std::string(e->name) + " ";
  EXPECT_EQ(fields, "data offlineFirmOID eventNonce ");
}

TEST(FirmNameList, ClearKeepsTheOfflineFirmAndCopiesHoldEverything) {
  FirmNameList list = TwoFirmNames();
  FirmNameList copy(list);
  FirmNameList assigned;
  assigned.Append(FirmNameItem(OId(1), "Old"));
  assigned = list;
  for (const FirmNameList* other : {&copy, &assigned}) {
    EXPECT_EQ(FirmNamesText(*other), "3:Ace 7:Bolt Bikes ");
    EXPECT_EQ(other->OfflineFirmOID().Number(), 7);
    EXPECT_EQ(Str(other->OfflineGame_EventNonce()), "Nonce");
  }

  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(Str(list.OfflineGame_EventNonce()), "");
  EXPECT_EQ(list.OfflineFirmOID().Number(), 7);
  EXPECT_EQ(copy.Count(), 2u);

  EXPECT_FATAL(list[0], "index < data->Count()");
  copy[1].Name("Renamed");
  EXPECT_EQ(FirmNamesText(copy), "3:Ace 7:Renamed ");
}

TEST(FirmNameList, ConvertsToAndFromNamedValues) {
  FirmNameList list = TwoFirmNames();
  list.Append(FirmNameItem(OId(3), "Ace Again"));
  // One pair per identifier: the later name wins.
  const TwoTupleList pairs = static_cast<TwoTupleList>(list);
  ASSERT_EQ(pairs.Count(), 2u);
  ASSERT_NE(pairs.Find("3"), nullptr);
  EXPECT_EQ(Str(static_cast<LString>(*pairs.Find("3"))), "Ace Again");
  EXPECT_EQ(Str(static_cast<LString>(*pairs.Find("7"))), "Bolt Bikes");

  // Back: each identifier once, the nonce emptied, the offline firm kept.
  FirmNameList back;
  back.OfflineFirmOID(OId(9));
  back.OfflineGame_EventNonce("old");
  back = pairs;
  std::vector<std::string> items;
  for (DWORD i = 0; i < back.Count(); ++i) items.push_back(std::to_string(back[i].OID().Number()) + ":" + Str(back[i].Name()));
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"3:Ace Again", "7:Bolt Bikes"}));
  EXPECT_EQ(Str(back.OfflineGame_EventNonce()), "");
  EXPECT_EQ(back.OfflineFirmOID().Number(), 9);

  back = TwoTupleList();
  EXPECT_EQ(back.Count(), 0u);
}

}  // namespace
