#include "collect/dbbase/table_instance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "collect/dbbase/table_pages.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/file_base.h"
#include "standard/md5.h"
#include "standard/memory_stream.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/xmsg_text.h"

using testing_bytes::Hex;

namespace {

using Places = std::vector<DWORD>;

void CollectPlace(void* context, DWORD place) { static_cast<Places*>(context)->push_back(place); }

std::string Record(DWORD length, unsigned seed) {
  std::string bytes(length, '\0');
  for (DWORD i = 0; i < length; ++i) bytes[i] = static_cast<char>((seed * 131 + i * 7) & 0xFF);
  return bytes;
}

class TableInstanceTest : public ::testing::Test {
 protected:
  LString Name() const { return folder / "data/table.dbx"; }

  // A new file with an owner's block of `headerLength` bytes.
  std::unique_ptr<TableInstance> Create(WORD headerLength = 100) {
    auto table = std::make_unique<TableInstance>();
    EXPECT_TRUE(table->Init(Name(), false, false, false));
    std::string block(headerLength, 'h');
    table->SetHeader(block.data(), headerLength);
    return table;
  }

  // Reopens the file, rebuilds the directory by a load scan and notes the places it reported.
  std::unique_ptr<TableInstance> Reopen(Places* places = nullptr) {
    auto table = std::make_unique<TableInstance>();
    EXPECT_FALSE(table->Init(Name(), false, true, false));
    Places scanned;
    table->LoadScan(&scanned, &CollectPlace);
    if (places) *places = scanned;
    return table;
  }

  std::string FileBytes() const { return folder.Get("data/table.dbx"); }
  void Patch(DWORD at, const std::string& bytes) const {
    std::fstream file(folder.Native("data/table.dbx"), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(at);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  static std::string Get(TableInstance& table, DWORD place) {
    DWORD length = 0;
    std::unique_ptr<char[]> bytes = table.Get(place, length);
    return bytes ? std::string(bytes.get(), length) : std::string();
  }

  testing_support::ScratchFolder folder;
};

// ---------------------------------------------------------------------------------------------
// The worked numbers of the format

TEST_F(TableInstanceTest, NewFileHeaderAndFirstRecordFollowTheLayout) {
  TableInstance table;
  EXPECT_TRUE(table.Init(Name(), false, false, false));
  EXPECT_EQ(table.CurrentState(), TableInstance::creating);
  std::string block(100, 'h');
  table.SetHeader(block.data(), 100);
  EXPECT_EQ(table.CurrentState(), TableInstance::normal);

  std::string bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 154u);  // 34 header bytes, 100 block bytes, 20 zeros
  EXPECT_EQ(Hex(bytes.substr(0, 34)),
            "1A 41 4C 4F 53 45 47 00 02 00 9A 00 00 00 19 00 00 00 22 00 00 00 64 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(bytes.substr(34, 100), block);
  EXPECT_EQ(bytes.substr(134), std::string(20, '\0'));

  const std::string record = "0123456789";
  const DWORD place = table.Put(0, record.data(), 10);
  EXPECT_EQ(place, 178u);  // page 0 at 154, slot 0's header at 172, its data at 178
  bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 666u);
  EXPECT_EQ(Hex(bytes.substr(154, 3)), "44 10 00");  // 'D', slot size 16
  std::string slot = record + std::string(6, '\0');
  BYTE expectedHeader[6] = {0x15, 0x00};  // used, length 10
  PutDWordLE(expectedHeader + 2, RecordChecksum(slot.data(), 16));
  EXPECT_EQ(Hex(bytes.substr(172, 6)), Hex(expectedHeader, 6));
  EXPECT_EQ(bytes.substr(178, 16), slot);
  EXPECT_EQ(Get(table, place), slot);
}

TEST_F(TableInstanceTest, LongHeaderBlockMovesPageZeroOnlyOnANewFile) {
  {
    TableInstance table;
    table.Init(Name(), false, false, false);
    std::string block(200, 'x');
    table.SetHeader(block.data(), 200);
    EXPECT_EQ(table.Offset(), 234u);
    std::string back(200, '\0');
    table.GetHeader(back.data(), 200);
    EXPECT_EQ(back, block);
  }
  std::filesystem::remove(folder.Native("data/table.dbx"));
  Create(100).reset();
  auto table = Reopen();
  EXPECT_EQ(table->Offset(), 154u);
  std::string block(200, 'y');
  EXPECT_FATAL(table->SetHeader(block.data(), 200), "header->external_offset + length <= header->offset");
}

TEST_F(TableInstanceTest, RecordSizesChooseSlotsAndChains) {
  auto table = Create();
  struct Case {
    DWORD length;
    DWORD lengthBack;  // a slot gives its whole size back
    char pageType;
  };
  const Case cases[] = {{0, 16, 'D'}, {15, 16, 'D'}, {16, 32, 'D'}, {224, 240, 'D'}, {225, 225, 'E'}};
  for (const Case& c : cases) {
    std::string record = Record(c.length, c.length);
    const DWORD place = table->Put(0, record.data(), c.length);
    DWORD length = 0;
    std::unique_ptr<char[]> back = table->Get(place, length);
    EXPECT_EQ(length, c.lengthBack) << c.length;
    EXPECT_EQ(std::string(back.get(), c.length), record) << c.length;
    const DWORD page = (place - 154) / 512;
    EXPECT_EQ(FileBytes()[154 + 512 * page], c.pageType) << c.length;
  }
  // Slot counts: 22 slots of 16 bytes, one of 240.
  EXPECT_EQ(table->PageDirectory().Page(0).RecordCount(), 22u);
  EXPECT_EQ(table->PageDirectory().Page(2).RecordCount(), 1u);
}

TEST_F(TableInstanceTest, ThousandByteRecordSpansThreePages) {
  auto table = Create();
  const std::string record = Record(1000, 3);
  const DWORD place = table->Put(0, record.data(), 1000);
  EXPECT_EQ(place, 154u + 24);
  const std::string bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 154u + 3 * 512);
  const DWORD stored[] = {488, 488, 24};
  for (DWORD i = 0; i < 3; ++i) {
    const BYTE* header = reinterpret_cast<const BYTE*>(bytes.data()) + 154 + 512 * i;
    EXPECT_EQ(header[0], 'E');
    EXPECT_EQ(GetWordLE(header + 1), stored[i]);
    EXPECT_EQ(GetDWordLE(header + 3), place);
    EXPECT_EQ(GetDWordLE(header + 7), i < 2 ? place + 512 * (i + 1) : 0u);
    EXPECT_EQ(GetDWordLE(header + 11), RecordChecksum(record.data() + 488 * i, stored[i]));
  }
  EXPECT_EQ(Get(*table, place), record);
}

// A chain whose first page lies apart from the others: each run of neighbouring pages is read
// on its own, and a damaged piece in the second run is still found.
TEST_F(TableInstanceTest, ChainOfPagesApartIsReadBack) {
  DWORD place = 0;
  const std::string record = Record(1000, 5);
  {
    auto table = Create();
    const std::string one = Record(300, 1), other = Record(300, 2);
    const DWORD first = table->Put(0, one.data(), 300);
    table->Put(0, other.data(), 300);
    table->Remove(first);
    place = table->Put(0, record.data(), 1000);
    EXPECT_EQ(place, first);  // the freed page, then two new ones behind the other record
    EXPECT_EQ(Get(*table, place), record);
  }
  auto table = Reopen();
  EXPECT_EQ(Get(*table, place), record);
  table.reset();
  const DWORD lastPiece = 154 + 3 * 512 + 24 + 3;  // a byte on the chain's third page
  const std::string original = FileBytes().substr(lastPiece, 1);
  Patch(lastPiece, std::string(1, static_cast<char>(original[0] ^ 0x40)));
  table = Reopen();
  DWORD length = 99;
  EXPECT_XMSG(table->Get(place, length), "There is corruption in the data system");
}

TEST_F(TableInstanceTest, PutOverAnOldPlaceFreesItAndClearsTheControlData) {
  auto table = Create();
  const std::string first = Record(40, 1), second = Record(40, 2);
  const DWORD oldPlace = table->Put(0, first.data(), 40);
  const DWORD newPlace = table->Put(oldPlace, second.data(), 40);
  EXPECT_NE(newPlace, oldPlace);
  EXPECT_FALSE(table->Valid(oldPlace));
  EXPECT_TRUE(table->Valid(newPlace));
  EXPECT_EQ(Hex(FileBytes().substr(25, 9)), "00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(Get(*table, newPlace).substr(0, 40), second);
}

// With frees kept until the commit, a rewrite and a removal leave the old records in place
// (on the disk and in the directory) and note them in the journal, 12 bytes each; the commit
// frees them, empties the journal, and only then are their places given out again. Many kept
// frees bring the commit forward.
TEST_F(TableInstanceTest, KeptFreesWaitForTheCommitAndAreJournaled) {
  auto table = Create();
  const LString journal = folder / "data/table.dbp";
  table->KeepFreesUntilCommit(journal);
  EXPECT_TRUE(table->StoredFrees().empty());
  const std::string first = Record(40, 1);
  const DWORD place = table->Put(0, first.data(), 40);
  const std::string second = Record(40, 2);
  const DWORD moved = table->Put(place, second.data(), 40);
  const DWORD blob = table->Put(0, first.data(), 40);
  table->RemoveOnceGone(blob, moved);
  EXPECT_TRUE(table->HoldsRecord(place));
  EXPECT_EQ(Get(*table, place).substr(0, 40), first);
  BYTE expected[24];
  for (const auto& [at, word] : std::vector<std::pair<int, DWORD>>{
           {0, place}, {4, moved}, {8, 1}, {12, blob}, {16, moved}, {20, 2}})
    PutDWordLE(expected + at, word);
  EXPECT_EQ(Hex(folder.Get("data/table.dbp")), Hex(expected, sizeof expected));
  table->Flush();
  EXPECT_FALSE(table->HoldsRecord(place));
  EXPECT_FALSE(table->HoldsRecord(blob));
  EXPECT_EQ(folder.Get("data/table.dbp"), "");
  EXPECT_EQ(table->Put(0, first.data(), 40), place);  // given out again after the commit

  // Rewriting one record over and over: the commits brought forward keep the file small.
  DWORD at = moved;
  for (int i = 0; i < 10000; ++i) at = table->Put(at, second.data(), 40);
  EXPECT_LT(folder.Get("data/table.dbx").size(), 154u + 512u * 700u);  // 1112 pages without them
}

TEST_F(TableInstanceTest, ChangedDataByteIsReportedAsCorruption) {
  DWORD slotPlace, chainPlace;
  {
    auto table = Create();
    const std::string small = Record(50, 1), large = Record(700, 2);
    slotPlace = table->Put(0, small.data(), 50);
    chainPlace = table->Put(0, large.data(), 700);
  }
  for (DWORD at : {slotPlace + 3, chainPlace + 488 + 24 + 5}) {  // a slot byte; a byte on the chain's 2nd page
    const std::string original = FileBytes().substr(at, 1);
    Patch(at, std::string(1, static_cast<char>(original[0] ^ 0x40)));
    auto table = Reopen();
    DWORD length = 99;
    const DWORD place = at < chainPlace ? slotPlace : chainPlace;
    EXPECT_XMSG(table->Get(place, length), "There is corruption in the data system");
    table.reset();
    Patch(at, original);
  }
  auto table = Reopen();
  EXPECT_EQ(Get(*table, chainPlace), Record(700, 2));
}

TEST_F(TableInstanceTest, BadFilesAreRefusedWithTheirReasons) {
  const LString name = Name();
  auto init = [&](bool mustExist, bool mustNotExist) {
    TableInstance table;
    return table.Init(name, false, mustExist, mustNotExist);
  };
  EXPECT_XMSG(init(true, false), (name + " does not exist as expected").c_str());
  folder.Put("data/table.dbx", std::string(9, 'x'));
  EXPECT_XMSG(init(false, false), (name + " is too short to be any kind of database file").c_str());
  EXPECT_XMSG(init(false, true), (name + " does exist - but should NOT be present").c_str());

  std::string header = testing_bytes::Bytes("1A 41 4C 4F 53 45 47 00 01 00") + std::string(30, '\0');
  folder.Put("data/table.dbx", header);
  EXPECT_XMSG(init(false, false), "Old format - no supported upgrade");
  header[8] = 3;
  folder.Put("data/table.dbx", header);
  EXPECT_XMSG(init(false, false), (name + " is of a model that the program cannot handle").c_str());
  header[1] = 'B';
  folder.Put("data/table.dbx", header);
  EXPECT_XMSG(init(false, false), (name + " had a bad signature").c_str());
}

// Headers from outside are checked against the file before anything is written: a page
// offset beyond the end of the file (near 4 GiB the first record would grow the file to 4 GiB
// and wrap its places; on a file with records the next writes would land on them), a moving
// flag other than 0 and 1, control data naming a place outside the pages.
TEST_F(TableInstanceTest, DamagedHeadersAreRefusedBeforeAnyWrite) {
  const LString name = Name();
  const std::string beyond = std::string(name.c_str()) + " has a header whose page offset lies beyond the end of the file";
  const std::string layout = std::string(name.c_str()) + " has a header that does not describe its layout";
  const std::string control = std::string(name.c_str()) + " has control data that names a place outside its pages";
  const std::string opens = "(no exception)";
  auto refusal = [&]() {
    TableInstance table;
    return testing_support::XmsgText([&] { table.Init(name, false, true, false); });
  };

  // A valid signature and no pages, page offset 0xFFFFFFE8.
  const std::string nearFourGiB = testing_bytes::Bytes(
      "1a414c4f53454700 0200 e8ffffff 19000000 22000000 0000 00 00 00000000 00000000");
  folder.Put("data/table.dbx", nearFourGiB);
  EXPECT_EQ(refusal(), beyond);
  EXPECT_EQ(FileBytes(), nearFourGiB);

  struct Case {
    DWORD at;
    const char* bytes;
    const std::string& message;
  };
  const Case cases[] = {
      {10, "00 FF FF FF", beyond},          // the offset field overwritten on a file with records
      {10, "00 00 00 80", beyond},          // 2 GiB
      {25, "02", layout},                   // a moving flag that is neither 0 nor 1
      // A move whose new place lies beyond the file: the pages added for it were lost (a power
      // loss), so nothing of it is there and the file opens.
      {25, "01 00 00 00 00 FF FF 00 00", opens},
      {25, "01 10 00 00 00 00 00 00 00", control},  // a move whose old place lies in the header
  };
  for (const Case& c : cases) {
    std::filesystem::remove(folder.Native("data/table.dbx"));
    {
      auto table = Create();
      for (DWORD i = 0; i < 4; ++i) {
        const std::string record = Record(100 + 300 * i, i);
        table->Put(0, record.data(), 100 + 300 * i);
      }
    }
    Patch(c.at, testing_bytes::Bytes(c.bytes));
    const std::string before = FileBytes();
    EXPECT_EQ(refusal(), c.message) << c.at << ": " << c.bytes;
    EXPECT_EQ(FileBytes(), before);
  }
}

// A file of nearly 2 GiB takes no page that would reach past it (the file is sparse).
TEST_F(TableInstanceTest, FileNeverGrowsPastTwoGiB) {
  const std::string header = testing_bytes::Bytes(
      "1a414c4f53454700 0200 00feff7f 19000000 22000000 0000 00 00 00000000 00000000");
  folder.Put("data/table.dbx", header);
  std::filesystem::resize_file(folder.Native("data/table.dbx"), 0x7FFFFE00);
  auto table = Reopen();
  const std::string record = Record(20, 1);
  EXPECT_XMSG(table->Put(0, record.data(), 20), (Name() + " is full: a table file holds less than 2 GiB").c_str());
  EXPECT_EQ(std::filesystem::file_size(folder.Native("data/table.dbx")), 0x7FFFFE00u);
}

// Damage in the pages that would hide a record is reported by the load, not passed over.
TEST_F(TableInstanceTest, PagesThatBelongToNoRecordAreReportedAsDamage) {
  DWORD chain = 0;
  {
    auto table = Create();
    const std::string small = Record(50, 1), large = Record(1000, 2);
    table->Put(0, small.data(), 50);    // page 0
    chain = table->Put(0, large.data(), 1000);  // pages 1 to 3
  }
  const std::string sound = FileBytes();
  struct Case {
    DWORD at;
    const char* bytes;
    const char* message;  // after the file name
  };
  const Case cases[] = {
      {154 + 512 + 3, "00 00 00 00", " is damaged: page 1 belongs to no record"},  // the first-page field
      {154 + 512 + 7, "00 00 00 00", " is damaged: page 2 belongs to no record"},  // the link to page 2
      {154 + 1024, "00", "unhandled page type"},  // a page of no type that holds bytes
  };
  for (const Case& c : cases) {
    folder.Put("data/table.dbx", sound);
    Patch(c.at, testing_bytes::Bytes(c.bytes));
    const std::string before = FileBytes();
    TableInstance table;
    table.Init(Name(), false, true, false);
    Places places;
    const std::string expected = c.message[0] == ' ' ? std::string(Name().c_str()) + c.message : c.message;
    EXPECT_EQ(testing_support::XmsgText([&] { table.LoadScan(&places, &CollectPlace); }), expected) << c.at;
    EXPECT_EQ(FileBytes(), before);
    // The directory is not whole: nothing may be changed until a load succeeds.
    const std::string record = Record(30, 3);
    EXPECT_NE(testing_support::XmsgText([&] { table.Put(0, record.data(), 30); }).find("cannot be changed until a load scan succeeds"),
              std::string::npos);
  }
  folder.Put("data/table.dbx", sound);
  Places places;
  Reopen(&places);
  EXPECT_EQ(places.size(), 2u);
  EXPECT_NE(std::find(places.begin(), places.end(), chain), places.end());
}

// What a cut-short write leaves is freed by the load: a gap where the file grew (a page of
// zeros), a segmented page with no used slot, an empty first page of a chain, and bytes left on
// a free page; the records stay.
TEST_F(TableInstanceTest, PagesThatHoldNothingAreFreedByTheLoad) {
  DWORD place = 0;
  {
    auto table = Create();
    const std::string record = Record(50, 1);
    place = table->Put(0, record.data(), 50);  // page 0
  }
  std::string emptySegmented(512, '\0'), emptyChain(512, '\0'), dirtyFree(512, '\x5A');
  emptySegmented[0] = 'D';
  emptySegmented[1] = 0x40;
  emptyChain[0] = 'E';
  PutDWordLE(reinterpret_cast<BYTE*>(emptyChain.data()) + 3, 154 + 3 * 512 + 24);
  dirtyFree[0] = 'C';
  Patch(154 + 512, std::string(512, '\0') + emptySegmented + emptyChain + dirtyFree);
  Places places;
  auto table = Reopen(&places);
  EXPECT_EQ(places, Places{place});
  const std::string bytes = FileBytes();
  for (DWORD page = 1; page < 5; ++page) {
    EXPECT_EQ(bytes[154 + 512 * page], 'C') << page;
    EXPECT_EQ(bytes.substr(155 + 512 * page, 511), std::string(511, '\0')) << page;
    EXPECT_TRUE(table->PageDirectory().Page(page).type == pageFree) << page;
  }
}

TEST_F(TableInstanceTest, FlushCommitsToDisk) {
  auto table = Create();
  const std::string record = Record(700, 1);
  const DWORD place = table->Put(0, record.data(), 700);
  table->Flush();
  EXPECT_EQ(Get(*table, place), record);
}

TEST_F(TableInstanceTest, ZeroExternalOffsetIsReadAsThirtyFourAndLogged) {
  Create().reset();
  Patch(18, std::string(4, '\0'));
  DebugLogCapture log;
  auto table = Reopen();
  EXPECT_EQ(table->Header().external_offset, 34u);
  EXPECT_TRUE(log.Contains("TableInstance::Init - 5.4x bug encountered.  Reseting header->external_offset to 34"));
  EXPECT_EQ(table->HeaderLength(), 100);
  EXPECT_EQ(FileBytes().substr(18, 4), std::string(4, '\0'));  // until the header is written again
}

TEST_F(TableInstanceTest, RecreateStartsAnEmptyFile) {
  {
    auto table = Create();
    const std::string record = Record(300, 1);
    table->Put(0, record.data(), 300);
  }
  TableInstance table;
  EXPECT_TRUE(table.Init(Name(), true, true, false));
  table.SetHeader("abc", 3);
  EXPECT_EQ(FileBytes().size(), 154u);
  Places places;
  table.LoadScan(&places, &CollectPlace);
  EXPECT_TRUE(places.empty());
}

TEST_F(TableInstanceTest, PlaceBeyondTheLastPageDoesNotTranslate) {
  auto table = Create();
  const std::string record = Record(20, 1);
  table->Put(0, record.data(), 20);
  DWORD length = 0;
  EXPECT_XMSG(table->Get(154 + 512 + 24, length), "Pages::AddressToPage: Error - place does not translate to a page");
  EXPECT_XMSG(table->Get(20, length), "Pages::AddressToPage: Error - place does not translate to a page");
}

TEST_F(TableInstanceTest, CloneAndHashCoverTheWholeFile) {
  auto table = Create();
  const std::string record = Record(500, 9);
  table->Put(0, record.data(), 500);
  MD5Hash hash;
  table->GetFileHash(hash);
  MD5Hash::Context expected;
  const std::string bytes = FileBytes();
  expected.Update(bytes.data(), bytes.size());
  EXPECT_EQ(hash, expected.Finish());

  PhysicalFile clone;
  ASSERT_TRUE(clone.OpenReadWrite(folder / "clone.dbx", fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__));
  table->CloneFile(clone);
  clone.Close();
  EXPECT_EQ(folder.Get("clone.dbx"), bytes);
}

// ---------------------------------------------------------------------------------------------
// The page directory

TEST_F(TableInstanceTest, FreeingTheLastSlotOfAPageZeroesItForReuse) {
  auto table = Create();
  const std::string record = Record(10, 1);
  const DWORD place = table->Put(0, record.data(), 10);
  table->Remove(place);
  const std::string bytes = FileBytes();
  EXPECT_EQ(bytes[154], 'C');
  EXPECT_EQ(bytes.substr(155, 511), std::string(511, '\0'));
  const std::string large = Record(600, 2);
  EXPECT_EQ(table->Put(0, large.data(), 600), 154u + 24);  // the free page comes first
  EXPECT_EQ(FileBytes().size(), 154u + 2 * 512);
}

TEST_F(TableInstanceTest, FullPageLeavesItsListUntilTheDirectoryIsRebuilt) {
  auto table = Create();
  const std::string record = Record(20, 1);  // size class 1: 32-byte slots, 12 per page
  Places places;
  for (int i = 0; i < 13; ++i) places.push_back(table->Put(0, record.data(), 20));
  for (int i = 0; i < 12; ++i) EXPECT_EQ((places[i] - 154) / 512, 0u);
  EXPECT_EQ((places[12] - 154) / 512, 1u);  // the thirteenth starts a new page

  table->Remove(places[5]);
  EXPECT_EQ((table->Put(0, record.data(), 20) - 154) / 512, 1u);  // not back into the full page
  table.reset();

  table = Reopen();
  // After a rebuild the pages are listed from the last one down: page 1 first, then page 0.
  for (int i = 0; i < 10; ++i) table->Put(0, record.data(), 20);
  EXPECT_EQ(table->Put(0, record.data(), 20), places[5]);
}

TEST(PageInfo, FirstFreeSlotPrefersLowBitsThenTheHighest) {
  struct Case {
    BYTE firstByte;
    DWORD slot;
  };
  for (const Case& c : {Case{0x18, 4}, Case{0x19, 0}, Case{0xC0, 7}, Case{0x0A, 1}, Case{0x01, 0}, Case{0x80, 7}}) {
    PageInfo page;
    page.Address(0);
    page.MakeSegmented(16);  // 22 slots: 3 flag bytes, 6 bits in the last
    const BYTE flags[3] = {c.firstByte, 0, 0};
    ASSERT_TRUE(page.SetFlags(flags, 3, 0x3F));
    EXPECT_EQ(page.FirstFreeSlot(), page.SlotPlace(c.slot)) << int(c.firstByte);
  }
  PageInfo full;
  full.Address(512);
  full.MakeSegmented(16);
  const BYTE none[3] = {0, 0, 0xC0};  // bits beyond the 22nd slot do not count
  ASSERT_TRUE(full.SetFlags(none, 3, 0x3F));
  EXPECT_EQ(full.FirstFreeSlot(), 0u);
}

TEST_F(TableInstanceTest, LoadScanReportsEveryRecordOnceInAChangingOrder) {
  std::set<DWORD> stored;
  {
    auto table = Create();
    for (DWORD i = 0; i < 10; ++i) {
      const std::string record = Record(i * 90, i);  // slots and chains
      stored.insert(table->Put(0, record.data(), i * 90));
    }
  }
  Places first, second;
  Reopen(&first).reset();
  Reopen(&second).reset();
  EXPECT_EQ(std::set<DWORD>(first.begin(), first.end()), stored);
  EXPECT_EQ(first.size(), stored.size());
  EXPECT_EQ(std::set<DWORD>(second.begin(), second.end()), stored);
  EXPECT_NE(first, second);
}

TEST_F(TableInstanceTest, StreamFormRebuildsTheSameDirectory) {
  XDRInOutStream stream;
  std::string firstForm;
  {
    auto table = Create();
    std::vector<DWORD> places;
    for (DWORD i = 0; i < 40; ++i) {
      const std::string record = Record((i * 37) % 700, i);
      places.push_back(table->Put(0, record.data(), static_cast<DWORD>(record.size())));
    }
    for (DWORD i = 0; i < 40; i += 3) table->Remove(places[i]);
    *table >> stream;
    firstForm = std::string(stream.DataPtr(), stream.Len());
  }
  Places scanned;
  Reopen(&scanned).reset();
  auto streamed = std::make_unique<TableInstance>();
  streamed->Init(Name(), false, true, false);
  *streamed << stream;
  EXPECT_EQ(stream.Len(), 0u);

  const Pages& pages = streamed->PageDirectory();
  XDRInOutStream again;
  *streamed >> again;
  EXPECT_EQ(std::string(again.DataPtr(), again.Len()), firstForm);
  for (DWORD place : scanned) EXPECT_TRUE(streamed->Valid(place));
  EXPECT_GT(pages.PageCount(), 10u);
  // The form starts with the marker, the signature and the model.
  EXPECT_EQ(Hex(firstForm.substr(0, 24)), "00 00 04 D3 00 00 00 07 1A 41 4C 4F 53 45 47 00 00 00 00 02 00 00 00 10");
}

TEST_F(TableInstanceTest, MalformedStreamFormIsRefusedWithXmsg) {
  auto table = Create();
  XDRInOutStream stream;
  stream << WORD{1234};
  try {
    *table << stream;
    ADD_FAILURE() << "no exception";
  } catch (const Xfatal& fatal) {
    ADD_FAILURE() << fatal.why().c_str();
  } catch (const Xmsg& failure) {
    EXPECT_NE(std::string(failure.why().c_str()).find("testw == 1235"), std::string::npos);
  }
}

// ---------------------------------------------------------------------------------------------
// Random changes checked against a map, then the file reopened both ways

TEST_F(TableInstanceTest, RandomChangesSurviveReopeningByScanAndByStream) {
  std::mt19937 random(20261217);
  std::map<DWORD, std::string> model;
  XDRInOutStream directory;
  {
    auto table = Create();
    auto check = [&](DWORD place) {
      const std::string& expected = model[place];
      const std::string back = Get(*table, place);
      ASSERT_GE(back.size(), expected.size());
      EXPECT_EQ(back.substr(0, expected.size()), expected);
      EXPECT_EQ(back.substr(expected.size()), std::string(back.size() - expected.size(), '\0'));
    };
    for (int step = 0; step < 3000; ++step) {
      const int action = std::uniform_int_distribution<int>(0, 9)(random);
      const DWORD length = std::uniform_int_distribution<int>(0, 3)(random) == 0
                               ? std::uniform_int_distribution<DWORD>(225, 2000)(random)
                               : std::uniform_int_distribution<DWORD>(0, 224)(random);
      if (model.empty() || action < 4) {
        const std::string record = Record(length, step);
        const DWORD place = table->Put(0, record.data(), length);
        ASSERT_EQ(model.count(place), 0u);
        model[place] = record;
      } else {
        auto it = std::next(model.begin(), std::uniform_int_distribution<size_t>(0, model.size() - 1)(random));
        const DWORD place = it->first;
        if (action < 6) {
          table->Remove(place);
          model.erase(it);
        } else if (action < 8) {
          const std::string record = Record(length, step);
          const DWORD newPlace = table->Put(place, record.data(), length);
          model.erase(it);
          ASSERT_EQ(model.count(newPlace), 0u);
          model[newPlace] = record;
        } else {
          check(place);
        }
      }
    }
    for (const auto& entry : model) check(entry.first);
    *table >> directory;
  }

  Places scanned;
  auto table = Reopen(&scanned);
  std::set<DWORD> expectedPlaces;
  for (const auto& entry : model) expectedPlaces.insert(entry.first);
  EXPECT_EQ(std::set<DWORD>(scanned.begin(), scanned.end()), expectedPlaces);
  EXPECT_EQ(scanned.size(), model.size());
  for (const auto& entry : model) EXPECT_EQ(Get(*table, entry.first).substr(0, entry.second.size()), entry.second);
  table.reset();

  table = std::make_unique<TableInstance>();
  table->Init(Name(), false, true, false);
  *table << directory;
  for (const auto& entry : model) {
    EXPECT_TRUE(table->Valid(entry.first));
    EXPECT_EQ(Get(*table, entry.first).substr(0, entry.second.size()), entry.second);
  }
  // The restored directory keeps allocating soundly.
  const std::string record = Record(1200, 77);
  const DWORD place = table->Put(0, record.data(), 1200);
  EXPECT_EQ(model.count(place), 0u);
  EXPECT_EQ(Get(*table, place), record);
}

// ---------------------------------------------------------------------------------------------
// Repair of a move that was cut short

class InterruptedMoveTest : public TableInstanceTest {
 protected:
  void SetMoving(DWORD oldPlace, DWORD newPlace) {
    BYTE control[9] = {1};
    PutDWordLE(control + 1, oldPlace);
    PutDWordLE(control + 5, newPlace);
    Patch(25, std::string(reinterpret_cast<char*>(control), 9));
  }
  char PageType(DWORD page) const { return FileBytes()[154 + 512 * page]; }
};

TEST_F(InterruptedMoveTest, WholeOldCopyWinsAndTheNewCopyIsFreed) {
  DWORD oldPlace, newPlace;
  {
    auto table = Create();
    const std::string first = Record(1000, 1), second = Record(1000, 2);
    oldPlace = table->Put(0, first.data(), 1000);
    newPlace = table->Put(0, second.data(), 1000);  // both copies whole: cut before the old one was freed
  }
  SetMoving(oldPlace, newPlace);
  Places places;
  auto table = Reopen(&places);
  EXPECT_EQ(places, Places{oldPlace});
  EXPECT_EQ(Get(*table, oldPlace), Record(1000, 1));
  for (DWORD page = 3; page < 6; ++page) EXPECT_EQ(PageType(page), 'C');
  EXPECT_EQ(Hex(FileBytes().substr(25, 9)), "00 00 00 00 00 00 00 00 00");
}

TEST_F(InterruptedMoveTest, NewChainCutShortIsFreedWithItsUnlinkedPages) {
  DWORD oldPlace, newPlace;
  {
    auto table = Create();
    const std::string first = Record(100, 1), second = Record(1000, 2);
    oldPlace = table->Put(0, first.data(), 100);
    newPlace = table->Put(0, second.data(), 1000);  // pages 1 to 3
  }
  Patch(154 + 512 * 2 + 7, std::string(4, '\0'));  // the second page does not yet point at the third
  SetMoving(oldPlace, newPlace);
  Places places;
  auto table = Reopen(&places);
  EXPECT_EQ(places, Places{oldPlace});
  for (DWORD page = 1; page < 4; ++page) EXPECT_EQ(PageType(page), 'C');
}

TEST_F(InterruptedMoveTest, PartlyFreedOldChainLosesToTheNewCopy) {
  DWORD oldPlace, newPlace;
  {
    auto table = Create();
    const std::string first = Record(1000, 1), second = Record(40, 2);
    oldPlace = table->Put(0, first.data(), 1000);  // pages 0 to 2
    newPlace = table->Put(0, second.data(), 40);   // page 3
  }
  std::string freePage(512, '\0');
  freePage[0] = 'C';
  Patch(154, freePage);  // the old chain's first page was already freed
  SetMoving(oldPlace, newPlace);
  Places places;
  auto table = Reopen(&places);
  EXPECT_EQ(places, Places{newPlace});
  for (DWORD page = 0; page < 3; ++page) EXPECT_EQ(PageType(page), 'C');
  const std::string again = Record(1400, 3);
  table->Put(0, again.data(), 1400);  // reuses the three freed pages
  EXPECT_EQ(FileBytes().size(), 154u + 4 * 512);
}

TEST_F(InterruptedMoveTest, NewSlotNotYetWrittenLeavesTheOldRecord) {
  DWORD oldPlace;
  {
    auto table = Create();
    const std::string first = Record(10, 1);
    oldPlace = table->Put(0, first.data(), 10);
  }
  SetMoving(oldPlace, oldPlace + 22);  // the next slot, never written
  Places places;
  auto table = Reopen(&places);
  EXPECT_EQ(places, Places{oldPlace});
  EXPECT_EQ(table->Header().moving, 0);
}

TEST_F(InterruptedMoveTest, RepairAlsoRunsWhenTheDirectoryComesFromItsStreamForm) {
  DWORD oldPlace, newPlace;
  XDRInOutStream directory;
  {
    auto table = Create();
    const std::string first = Record(30, 1), second = Record(30, 2);
    oldPlace = table->Put(0, first.data(), 30);
    newPlace = table->Put(0, second.data(), 30);
    *table >> directory;
  }
  SetMoving(oldPlace, newPlace);
  TableInstance table;
  table.Init(Name(), false, true, false);
  table << directory;
  EXPECT_TRUE(table.Valid(oldPlace));
  EXPECT_FALSE(table.Valid(newPlace));
  EXPECT_EQ(Hex(FileBytes().substr(25, 9)), "00 00 00 00 00 00 00 00 00");
}

}  // namespace
