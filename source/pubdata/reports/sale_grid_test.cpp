#include "pubdata/reports/sale_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"

namespace {

template <class Record>
std::string Written(const Record& record) {
  XDRInStream sink;
  sink << record;
  return testing_bytes::Hex(sink);
}

template <class Record>
void ReadInto(Record& record, const std::string& hex) {
  const std::string bytes = testing_bytes::Bytes(hex);
  XDROutStream source(MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())));
  source >> record;
  EXPECT_EQ(source.Len(), 0u);
}

SaleGrid_Data SmallGrid() {
  SaleGrid_Data grid;
  grid.Firm(OId(DWORD{9}), "F");
  grid.Append(SG_Product("P", OId(DWORD{5}), OId(DWORD{6}), 1.0, 2.0));
  grid.Append(SG_Design("D", OId(DWORD{6}), 3.0, 4.0));
  grid.Append(SG_Segment("S", OId(DWORD{7}), 0.5, 5.0, 6.0));
  return grid;
}

// A grid written for version 1: each record's version, the old form's "test" flag, and the
// segment's identifier (segments are forced to version 2).
const char kGridAtVersion1[] =
    "00 00 FF 00 00 00 00 01  00 00 00 01 "                                 // version 1, test true
    "00 00 FF 00 00 00 00 01  00 00 00 09  00 00 00 01 46 00 00 00 "        // grid: version, firm 9, "F"
    "00 00 00 01  00 00 FF 00 00 00 00 01  00 00 00 01 50 00 00 00  00 00 00 05  00 00 00 06 "
    "3F F0 00 00 00 00 00 00  40 00 00 00 00 00 00 00 "                      // product "P" 5, 6, 1, 2
    "00 00 00 01  00 00 FF 00 00 00 00 01  00 00 00 01 44 00 00 00  00 00 00 06 "
    "40 08 00 00 00 00 00 00  40 10 00 00 00 00 00 00 "                      // design "D" 6, 3, 4
    "00 00 00 01  00 00 FF 00 00 00 00 02  00 00 00 01 53 00 00 00 "
    "3F E0 00 00 00 00 00 00  40 14 00 00 00 00 00 00  40 18 00 00 00 00 00 00  00 00 00 07";  // segment

std::string Canonical(const char* hex) { return testing_bytes::Hex(testing_bytes::Bytes(hex)); }

TEST(SaleGrid, ADefaultGridIsEmptyAndRoundTrips) {
  const SaleGrid_Data grid;
  EXPECT_EQ(grid.Firm(), OId());
  EXPECT_EQ(grid.Name(), "");
  EXPECT_EQ(grid.NumProducts() + grid.NumDesigns() + grid.NumSegments(), 0u);
  const std::string written = Written(grid);
  EXPECT_EQ(written, Canonical("00 00 FF 00 00 00 00 04  00 00 FF 00 00 00 00 04  00 00 00 00  00 00 00 00 "
                               "00 00 00 00  00 00 00 00  00 00 00 00"));
  SaleGrid_Data read = SmallGrid();
  ReadInto(read, written);
  EXPECT_EQ(Written(read), written);
}

TEST(SaleGrid, VersionOneStillCarriesSegmentIdentifiersButVersionZeroDoesNot) {
  SaleGrid_Data grid = SmallGrid();
  grid.ForceLoadVersion(1);
  EXPECT_EQ(Written(grid), Canonical(kGridAtVersion1));
  SaleGrid_Data read;
  ReadInto(read, kGridAtVersion1);
  EXPECT_EQ(read.GetLoadVersion(), 1u);
  EXPECT_EQ(read.Firm(), OId(DWORD{9}));
  EXPECT_EQ(read.Segment(0).OID(), OId(DWORD{7}));
  // Elements are stored as copies, and copies have version 4.
  EXPECT_EQ(read.Product(0).GetLoadVersion(), 4u);
  EXPECT_EQ(read.Segment(0).GetLoadVersion(), 4u);
  EXPECT_EQ(SaleGrid_Data(read).GetLoadVersion(), 4u);

  grid.ForceLoadVersion(0);
  const std::string atZero = Written(grid);
  EXPECT_EQ(atZero.substr(0, 11), "00 00 00 01");                   // no version, the test flag
  EXPECT_EQ(atZero.substr(atZero.size() - 23), "40 18 00 00 00 00 00 00");  // ends with the segment's tech
}

TEST(SaleGrid, ASegmentOfVersionOneHasNoIdentifier) {
  SG_Segment segment("S", OId(DWORD{7}), 0.5, 5.0, 6.0);
  segment.ForceLoadVersion(1);
  SG_Segment read("other", OId(DWORD{3}), 0, 0, 0);
  ReadInto(read, Written(segment));
  EXPECT_EQ(read.GetLoadVersion(), 1u);
  EXPECT_EQ(read.OID(), OId(DWORD{3}));  // not in the stream: left as it was
  SG_Segment fresh;
  ReadInto(fresh, Written(segment));
  EXPECT_EQ(fresh.OID(), OId());
  segment.ForceLoadVersion(2);
  ReadInto(fresh, Written(segment));
  EXPECT_EQ(fresh.OID(), OId(DWORD{7}));
  EXPECT_EQ(fresh.SegmentName(), "S");
  EXPECT_EQ(fresh.InfluenceRadius(), 0.5);
}

TEST(SaleGrid, AnOldStreamWithoutAGridLeavesTheContents) {
  SaleGrid_Data read = SmallGrid();
  ReadInto(read, "00 00 FF 00 00 00 00 03  00 00 00 00");
  EXPECT_EQ(read.GetLoadVersion(), 3u);
  EXPECT_EQ(read.NumProducts(), 1u);
  EXPECT_EQ(read.Name(), "F");
}

TEST(SaleGrid, ElementsAreCopiedInAndOut) {
  SaleGrid_Data grid = SmallGrid();
  grid.Append(grid.Product(0));
  ASSERT_EQ(grid.NumProducts(), 2u);
  EXPECT_EQ(grid.Product(1).ProductName(), "P");
  EXPECT_EQ(grid.Product(1).ProjectOID(), OId(DWORD{6}));
  grid.ClearDesigns();
  EXPECT_EQ(grid.NumDesigns(), 0u);
  EXPECT_EQ(grid.NumProducts(), 2u);
  EXPECT_EQ(grid.NumSegments(), 1u);
  EXPECT_FATAL(grid.Product(2), "i < NumProducts()");
  EXPECT_FATAL(grid.Design(0), "i < NumDesigns()");
  grid.ClearProducts();
  grid.ClearSegments();
  EXPECT_EQ(grid.NumProducts() + grid.NumSegments(), 0u);
}

TEST(SaleGrid, AListWithoutItsArrayCountsAsEmpty) {
  List_SaleGrid_Data list;
  ReadInto(list, "00 00 FF 00 00 00 00 04  00 00 00 00");
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FATAL(list[0], "data != NULL");
  EXPECT_EQ(Written(list), Canonical("00 00 FF 00 00 00 00 04  00 00 00 00"));
  List_SaleGrid_Data assigned;
  assigned.Append(SmallGrid());
  assigned = list;
  EXPECT_EQ(assigned.Count(), 0u);
  list.Append(SmallGrid());
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(Written(list).substr(24, 11), "00 00 00 01");
  EXPECT_FATAL(list[1], "cursor.Valid()");
}

TEST(SaleGrid, ListsRoundTripWithGridsOfTheCurrentVersion) {
  List_SaleGrid_Data list;
  list.Append(SmallGrid());
  SaleGrid_Data second = SmallGrid();
  second.Firm(OId(DWORD{10}), "Second");
  second.Append(SG_Segment("T", OId(DWORD{8}), 1, 1, 1));
  list.Append(second);
  list.ForceLoadVersion(3);
  EXPECT_EQ(list[1].GetLoadVersion(), 3u);
  List_SaleGrid_Data read;
  ReadInto(read, Written(list));
  EXPECT_EQ(read.GetLoadVersion(), 3u);
  ASSERT_EQ(read.Count(), 2u);
  EXPECT_EQ(read[0].Name(), "F");
  EXPECT_EQ(read[1].Firm(), OId(DWORD{10}));
  EXPECT_EQ(read[1].NumSegments(), 2u);
  EXPECT_EQ(read[1].Segment(1).OID(), OId(DWORD{8}));
  EXPECT_EQ(read[1].GetLoadVersion(), 4u);
  EXPECT_EQ(read[1].Segment(1).GetLoadVersion(), 4u);
  const List_SaleGrid_Data copy(read);
  EXPECT_EQ(copy.GetLoadVersion(), 4u);
  EXPECT_EQ(copy.Count(), 2u);
}

TEST(SaleGrid, NamedValuesRoundTrip) {
  const SaleGrid_Data grid = SmallGrid();
  Variable values;
  grid >> values;
  SaleGrid_Data back;
  back << values;
  EXPECT_EQ(Written(back), Written(grid));
}

}  // namespace
