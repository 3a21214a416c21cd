#include "collect/oid_list.h"

#include <gtest/gtest.h>

#include "standard/memory_stream.h"

namespace {

class FirmId : public OId {
 public:
  using OId::OId;
};

TEST(OIDList, FindSkipsZeroAndGivesTheFirstIndex) {
  OIDList list;
  EXPECT_EQ(list.Find(OId(DWORD(5))), 0xFFFFFFFFu);
  for (DWORD id : {0u, 5u, 9u, 5u}) list.Append(OId(id));
  EXPECT_EQ(list.Find(OId(DWORD(5))), 1u);
  EXPECT_EQ(list.Find(OId(DWORD(0))), 0xFFFFFFFFu);
  list.Remove(1);
  EXPECT_EQ(list.Find(OId(DWORD(5))), 2u);
  ListOID<FirmId> firms;
  firms.Append(FirmId(DWORD(3)));
  EXPECT_EQ(firms.At(0).Number(), 3u);
}

TEST(OIDList, StreamsCountAndIdentifiers) {
  OIDList list;
  list.Append(OId(DWORD(5)));
  list.Append(OId(DWORD(9)));
  XDRInStream sink;
  sink << static_cast<const BaseOIDList&>(list);
  EXPECT_EQ(sink.Len(), 12u);
  OIDList back;
  back.Append(OId(DWORD(1)));
  XDROutStream source(sink);
  source >> static_cast<BaseOIDList&>(back);
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back._At(1).Number(), 9u);
  OIDList copy(back);
  copy.Clear();
  EXPECT_EQ(back.Count(), 2u);
}

}  // namespace
