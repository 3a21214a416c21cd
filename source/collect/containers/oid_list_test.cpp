#include "collect/containers/oid_list.h"

#include <gtest/gtest.h>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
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

TEST(OIDList, NamedValuesHoldTheIdentifiersInOrder) {
  BaseOIDList list;
  list._Append(OId(DWORD(5)));
  list._Append(OId(DWORD(9)));
  Variable value;
  list >> value;
  const VarArray entries{static_cast<TwoTupleList>(value)};
  ASSERT_EQ(entries.Count(), 1u);
  const VarArray data{static_cast<TwoTupleList>(*entries.Find("data"))};
  ASSERT_EQ(data.Count(), 2u);
  EXPECT_EQ(data[0].Name(), "0");
  EXPECT_EQ(data[1].Name(), "1");
  EXPECT_EQ(data[1].Value().Type(), 9u);
  EXPECT_EQ(static_cast<OId>(data[1].Value()).Number(), 9u);

  BaseOIDList back;
  back._Append(OId(DWORD(1)));
  back << value;  // empties the list, then appends in order
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back._At(0).Number(), 5u);
  EXPECT_EQ(back._At(1).Number(), 9u);
}

TEST(OIDList, NamedValuesNestTheBaseList) {
  OIDList list;
  for (DWORD id : {0u, 7u, 7u}) list.Append(OId(id));
  Variable value;
  list >> value;
  const VarArray entries{static_cast<TwoTupleList>(value)};
  ASSERT_EQ(entries.Count(), 1u);
  const VarArray base{static_cast<TwoTupleList>(*entries.Find("BaseOIDList"))};
  EXPECT_EQ(static_cast<TwoTupleList>(*base.Find("data")).Count(), 3u);
  OIDList back;
  back << value;
  ASSERT_EQ(back.Count(), 3u);
  EXPECT_EQ(back._At(0).Number(), 0u);
  EXPECT_EQ(back._At(2).Number(), 7u);
  EXPECT_NE(dynamic_cast<OIDList*>(DataDefinition::CreateInstance("OIDList").get()), nullptr);
  EXPECT_EQ(&OIDList::MyDataDefinition(), DataDefinition::FindDefinition("OIDList"));
}

}  // namespace
