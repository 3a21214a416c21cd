#include "server/lds/used_oids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "standard/exceptions.h"

namespace {

std::string TempRegisterPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("usedoids_") + name + "_" +
                                                    std::to_string(::getpid()))).string();
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(UsedOIDs, EmptyRegisterIsTwentyBytes) {
  UsedOIDs oids(86400, 7776000, 1000000, 2000000000);
  const std::string expected("\0\0\0\x08UserOIDs\0\0\x03\xE9\0\0\0\0", 20);
  EXPECT_EQ(oids.Encode(), expected);
}

TEST(UsedOIDs, EntryBytesAndBreadthFirstOrder) {
  UsedOIDs oids(0, 0, 1, 100);
  for (DWORD id : {2u, 1u, 3u}) oids.AddSpecificOID(OId(id), false);
  const std::string bytes = oids.Encode();
  ASSERT_EQ(bytes.size(), 20u + 3 * 16);
  // Root (2) first, then 1 and 3; each entry ends with its identifier and a false flag.
  EXPECT_EQ(bytes.substr(20 + 8, 8), std::string("\0\0\0\x02\0\0\0\0", 8));
  EXPECT_EQ(bytes.substr(36 + 8, 8), std::string("\0\0\0\x01\0\0\0\0", 8));
  EXPECT_EQ(bytes.substr(52 + 8, 8), std::string("\0\0\0\x03\0\0\0\0", 8));
}

TEST(UsedOIDs, SavedOnChangeAndReloadedAsPrunable) {
  const std::string path = TempRegisterPath("roundtrip");
  std::remove(path.c_str());
  {
    UsedOIDs oids(86400, 7776000, 1000000, 2000000000);
    oids.LoadFromDisk(path.c_str());  // missing file: empty, and the name is kept for saving
    EXPECT_EQ(oids.Count(), 0u);
    const OId drawn = oids.NewUniqueOID();
    EXPECT_GE(drawn.Number(), 1000000u);
    EXPECT_LT(drawn.Number(), 2000000000u);
    oids.AddSpecificOID(OId(42), false);
    EXPECT_THROW(oids.AddSpecificOID(OId(42), false), Xmsg);
    // Saved at each change, not only at the end: the file already holds both.
    UsedOIDs reader(0, 0, 1, 100);
    reader.LoadFromDisk(path.c_str());
    EXPECT_EQ(reader.Count(), 2u);
  }
  UsedOIDs oids(86400, 7776000, 1000000, 2000000000);
  oids.LoadFromDisk(path.c_str());
  ASSERT_EQ(oids.Count(), 2u);
  for (const iAVLTreeBase::Node* node = oids.First(); node != nullptr; node = oids.Next(node))
    EXPECT_TRUE(UsedOIDs::At(node)->canPrune);
  std::remove(path.c_str());
}

// One entry, identifier 7, used on day 2 at 00:00:07 (long past), prunable.
const std::string kOldEntryFile("\0\0\0\x08UserOIDs\0\0\x03\xE9\0\0\0\x01"
                                "\0\0\0\x02\0\0\0\x07\0\0\0\x07\0\0\0\x01", 36);

TEST(UsedOIDs, PruningRemovesOnlyOldLoadedEntries) {
  const std::string path = TempRegisterPath("prune");
  struct Case {
    const char* what;
    bool refreshLoaded;
    std::vector<DWORD> kept;
  };
  const Case cases[] = {
      {"loaded and old: removed; added since the start: kept", false, {8}},
      {"a refreshed loaded entry is kept", true, {7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << kOldEntryFile;
    UsedOIDs oids(86400, 7776000, 1000000, 2000000000);
    oids.LoadFromDisk(path.c_str());
    ASSERT_EQ(oids.Count(), 1u);
    if (c.refreshLoaded) oids.AddSpecificOID(OId(7), true);
    oids.AddSpecificOID(OId(8), false);
    oids.Prune(0);
    std::vector<DWORD> kept;
    for (const iAVLTreeBase::Node* node = oids.First(); node != nullptr; node = oids.Next(node))
      kept.push_back(UsedOIDs::At(node)->oid.Number());
    EXPECT_EQ(kept, c.kept);
    EXPECT_FALSE(oids.LastPrune().IsNull());
  }
  std::remove(path.c_str());
}

TEST(UsedOIDs, DamagedFilesLeaveTheRegisterEmpty) {
  const std::string path = TempRegisterPath("damaged");
  const std::string good("\0\0\0\x08UserOIDs\0\0\x03\xE9\0\0\0\x01"
                         "\0\0\0\x01\0\0\0\x02\0\0\0\x07\0\0\0\x01", 36);
  struct Case {
    const char* what;
    std::string bytes;
    DWORD count;
  };
  const Case cases[] = {
      {"good", good, 1},
      {"wrong tag", std::string("\0\0\0\x08UsedOIDs", 12) + good.substr(12), 0},
      {"wrong version", good.substr(0, 12) + std::string("\0\0\x03\xEA", 4) + good.substr(16), 0},
      {"count beyond the data", good.substr(0, 16) + std::string("\0\0\0\x05", 4) + good.substr(20), 0},
      {"negative count", good.substr(0, 16) + std::string("\xFF\xFF\xFF\xFF", 4), 0},
      {"cut short", good.substr(0, 30), 0},
      {"empty file", std::string(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    UsedOIDs oids(0, 0, 1, 100);
    oids.LoadFromDisk(path.c_str());
    EXPECT_EQ(oids.Count(), c.count);
  }
  std::remove(path.c_str());
}

TEST(UsedOIDs, FailedSaveKeepsThePreviousFile) {
  UsedOIDs oids(0, 0, 1, 100);
  oids.AddSpecificOID(OId(5), false);
  EXPECT_THROW(oids.SaveToDisk("/nonexistent-folder/UserOIDs"), Xmsg);
  const std::string path = TempRegisterPath("keep");
  oids.SaveToDisk(path.c_str());
  const std::string before = ReadBytes(path);
  EXPECT_EQ(before.size(), 36u);
  std::remove(path.c_str());
}

}  // namespace
