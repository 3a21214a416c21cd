#include "pubdata/reports/oid_name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

namespace {

// A typed list as the login data store derives one: it reaches the protected operations.
class Names : public OIDNameList {
 public:
  using OIDNameList::_Find;
  using OIDNameList::_Insert;
  using OIDNameList::_Remove;
  using OIDNameList::_RemoveIndex;
  Names& Add(DWORD oid, const char* name) {
    _Insert(OIDName(OId(oid), name));
    return *this;
  }
};

std::vector<std::string> Order(const OIDNameList& list) {
  std::vector<std::string> entries;
  for (DWORD i = 0; i < list.Count(); ++i)
    entries.push_back(std::to_string(list.At(i).Oid().Number()) + " " + list.At(i).Name().c_str());
  return entries;
}

std::string Written(const OIDNameList& list) {
  XDRInStream sink;
  sink << list;
  return testing_bytes::Hex(sink);
}

void ReadInto(OIDNameList& list, const std::string& hex) {
  const std::string bytes = testing_bytes::Bytes(hex);
  XDROutStream source(MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())));
  source >> list;
}

TEST(OIDNameList, PositionsCountByIdentifierOrByNameIgnoringCase) {
  Names list;
  list.Add(7, "beta").Add(3, "Alpha").Add(5, "alpha");
  EXPECT_EQ(Order(list), (std::vector<std::string>{"3 Alpha", "5 alpha", "7 beta"}));
  list.SortByName();
  EXPECT_EQ(Order(list), (std::vector<std::string>{"3 Alpha", "5 alpha", "7 beta"}));
  list.Add(1, "ALPHA").Add(2, "Aardvark");
  EXPECT_EQ(Order(list), (std::vector<std::string>{"2 Aardvark", "3 Alpha", "5 alpha", "1 ALPHA", "7 beta"}));
  list.SortByOID();
  EXPECT_EQ(list.At(0).Name(), "ALPHA");
  EXPECT_FATAL(list.At(5), "i < Count()");
}

TEST(OIDNameList, RemovalFollowsTheCurrentOrder) {
  Names list;
  list.Add(7, "beta").Add(3, "Alpha").Add(5, "gamma");
  list.SortByName();
  list._RemoveIndex(0);
  EXPECT_EQ(Order(list), (std::vector<std::string>{"7 beta", "5 gamma"}));
  EXPECT_EQ(list._Find(OId(DWORD{3})), nullptr);
  EXPECT_EQ(list.Count(), 2u);
  ASSERT_NE(list._Find(OId(DWORD{5})), nullptr);
  EXPECT_EQ(list._Find(OId(DWORD{5}))->Name(), "gamma");
  list._Remove(OId(DWORD{5}));
  EXPECT_EQ(Order(list), (std::vector<std::string>{"7 beta"}));
  EXPECT_FATAL(list._Remove(OId(DWORD{5})), "p != NULL");
}

TEST(OIDNameList, AnIdentifierIsListedOnce) {
  Names list;
  list.Add(4, "one");
  EXPECT_XMSG(list.Add(4, "two"), "OIDNameList: the identifier 4 is already in the list");
  EXPECT_EQ(Order(list), (std::vector<std::string>{"4 one"}));
}

TEST(OIDNameList, CopiesTakeTheEntriesButNotTheOrderSetting) {
  Names byName;
  byName.Add(9, "b").Add(8, "a");
  byName.SortByName();
  const OIDNameList copy(byName);
  EXPECT_EQ(Order(copy), (std::vector<std::string>{"8 a", "9 b"}));  // in identifier order
  Names target;
  target.Add(1, "z");
  target = byName;
  EXPECT_EQ(Order(target), (std::vector<std::string>{"8 a", "9 b"}));
  target.Add(2, "c");
  EXPECT_EQ(byName.Count(), 2u);
}

// Every entry travels three times: in each index level by level from its root, and in
// insertion order.
TEST(OIDNameList, StreamFormHoldsBothIndexesAndTheEntries) {
  EXPECT_EQ(Written(OIDNameList()), "00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00");
  Names list;
  list.Add(7, "b").Add(3, "a");
  const std::string seven = "00 00 00 07 00 00 00 01 62 00 00 00 ";
  const std::string three = "00 00 00 03 00 00 00 01 61 00 00 00";
  const std::string section = "00 00 00 02 " + seven + three;
  EXPECT_EQ(Written(list), "00 00 00 01 " + section + " " + section + " " + section);

  list.SortByName();
  Names read;
  read.Add(1, "old");
  ReadInto(read, Written(list));
  EXPECT_EQ(Order(read), (std::vector<std::string>{"3 a", "7 b"}));
  read.Add(5, "c");
  read._Remove(OId(DWORD{7}));
  EXPECT_EQ(Order(read), (std::vector<std::string>{"3 a", "5 c"}));
}

TEST(OIDNameList, StreamsWhoseSectionsDisagreeAreRefused) {
  const std::string a = "00 00 00 03 00 00 00 01 61 00 00 00";
  const std::string b = "00 00 00 04 00 00 00 01 62 00 00 00";
  Names read;
  read.Add(1, "kept?");
  EXPECT_XMSG(ReadInto(read, "00 00 00 01  00 00 00 01 " + a + "  00 00 00 01 " + b + "  00 00 00 01 " + a),
              "OIDNameList: the index sections do not hold the entries of the list");
  EXPECT_EQ(read.Count(), 0u);
  EXPECT_XMSG(ReadInto(read, "00 00 00 01  00 00 00 02 " + a + a + "  00 00 00 02 " + a + a + "  00 00 00 02 " + a + a),
              "OIDNameList: the identifier 3 is already in the list");
  EXPECT_EQ(read.Count(), 0u);
  EXPECT_THROW(ReadInto(read, "00 00 00 01  00 00 00 05 " + a), Xmsg);
}

TEST(OIDNameList, StructuredTextRoundTrips) {
  Names list;
  list.Add(7, "a").Add(3, "b").Add(9, "c");
  list.SortByName();
  StructuredStringInStream sink;
  sink << list;
  const std::string text = static_cast<const LString&>(sink).c_str();
  EXPECT_NE(text.find("oids (OIDName)"), std::string::npos) << text;
  EXPECT_NE(text.find("data.count"), std::string::npos) << text;
  StructuredStringOutStream source;
  source = static_cast<const LString&>(sink);
  Names read;
  source >> read;
  EXPECT_EQ(Order(read), (std::vector<std::string>{"7 a", "3 b", "9 c"}));  // still in name order
  read.SortByOID();
  EXPECT_EQ(Order(read), (std::vector<std::string>{"3 b", "7 a", "9 c"}));
}

TEST(OIDNameList, NamedValuesRebuildTheIndexes) {
  Names list;
  list.Add(7, "b").Add(3, "a");
  Variable values;
  list >> values;
  Names back;
  back << values;
  EXPECT_EQ(Order(back), (std::vector<std::string>{"3 a", "7 b"}));
  back._Remove(OId(DWORD{3}));
  EXPECT_EQ(Order(back), (std::vector<std::string>{"7 b"}));
}

}  // namespace
