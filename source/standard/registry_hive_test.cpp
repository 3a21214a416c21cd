#include "standard/registry_hive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/os.h"
#include "standard/formatters.h"

namespace {

class RegistryHiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("ks_registry_hive_" + std::to_string(platform::CurrentProcessId()) + "_" +
               std::to_string(counter++));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  RegistryHive Hive() const { return RegistryHive(folder_.string().c_str(), "current_user"); }
  std::string StoreBytes() const {
    std::ifstream in(folder_ / "current_user.hive", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void PutStoreBytes(const std::string& bytes) const {
    std::ofstream(folder_ / "current_user.hive", std::ios::binary | std::ios::trunc) << bytes;
  }
  static RegistryValue Value(DWORD type, const std::string& bytes) {
    RegistryValue value;
    value.type = type;
    value.data.append(bytes.data(), 0, static_cast<unsigned>(bytes.size()));
    return value;
  }

  std::filesystem::path folder_;
};

TEST_F(RegistryHiveTest, MissingStoreIsAnEmptyHive) {
  RegistryHive hive = Hive();
  EXPECT_TRUE(hive.KeyExists(""));
  EXPECT_FALSE(hive.KeyExists("Software"));
  RegistryValue value;
  EXPECT_EQ(hive.QueryValue("Software", "x", value), RegistryHive::Query::noKey);
  EXPECT_FALSE(std::filesystem::exists(folder_));
}

TEST_F(RegistryHiveTest, EveryValueTypeRoundTrips) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  const Case cases[] = {
      {"text", REG_SZ, "hello world"},
      {"empty", REG_SZ, ""},
      {"expand", REG_EXPAND_SZ, "%HOME%\\games"},
      {"binary", REG_BINARY, std::string("\x00\x01\xFF\x00", 4)},
      {"dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
      {"short", REG_DWORD, std::string("\x02", 1)},
      {"multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
      {"odd type", 77, "x"},
  };
  RegistryHive hive = Hive();
  LString error;
  for (const Case& c : cases) ASSERT_TRUE(hive.SetValue("Software\\Test", c.name, Value(c.type, c.bytes), error)) << error;
  RegistryHive again = Hive();
  for (const Case& c : cases) {
    RegistryValue value;
    ASSERT_EQ(again.QueryValue("software\\TEST\\", LString(c.name), value), RegistryHive::Query::found) << c.name;
    EXPECT_EQ(value.type, c.type) << c.name;
    EXPECT_EQ(std::string(value.data.c_str(), value.data.length()), c.bytes) << c.name;
  }
}

TEST_F(RegistryHiveTest, NamesKeepTheirFirstCaseAndMatchInAny) {
  RegistryHive hive = Hive();
  LString error;
  ASSERT_TRUE(hive.SetValue("Software\\Orbweave", "Width", Value(REG_SZ, "1"), error));
  ASSERT_TRUE(hive.SetValue("SOFTWARE\\orbweave", "WIDTH", Value(REG_SZ, "2"), error));
  std::vector<LString> names;
  ASSERT_TRUE(hive.SubKeys("", names));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Software");
  ASSERT_TRUE(hive.ValueNames("software\\ORBWEAVE", names));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Width");
  RegistryValue value;
  ASSERT_EQ(hive.QueryValue("Software\\Orbweave", "width", value), RegistryHive::Query::found);
  EXPECT_EQ(value.data, "2");
}

TEST_F(RegistryHiveTest, ListsSubKeysByNameAndValuesInWrittenOrder) {
  RegistryHive hive = Hive();
  LString error;
  for (const char* key : {"b", "C", "a"}) ASSERT_TRUE(hive.CreateKey(LString("Root\\") + key, error));
  for (const char* name : {"z", "x", "Y"}) ASSERT_TRUE(hive.SetValue("Root", name, Value(REG_SZ, "v"), error));
  std::vector<LString> names;
  ASSERT_TRUE(hive.SubKeys("Root", names));
  EXPECT_EQ(names, (std::vector<LString>{"a", "b", "C"}));
  ASSERT_TRUE(hive.ValueNames("Root", names));
  EXPECT_EQ(names, (std::vector<LString>{"z", "x", "Y"}));
  EXPECT_FALSE(hive.SubKeys("Nowhere", names));
}

TEST_F(RegistryHiveTest, RefusesNamesAndValuesBeyondTheLimits) {
  RegistryHive hive = Hive();
  LString error;
  EXPECT_TRUE(hive.CreateKey(LString('k', 255), error));
  EXPECT_FALSE(hive.CreateKey(LString('k', 256), error));
  EXPECT_NE(error.find("255"), LString::npos);
  LString deep;
  for (int i = 0; i < 513; ++i) deep += "k\\";
  EXPECT_FALSE(hive.CreateKey(deep, error));
  EXPECT_TRUE(hive.SetValue("K", LString('n', 16383), Value(REG_SZ, "v"), error));
  EXPECT_FALSE(hive.SetValue("K", LString('n', 16384), Value(REG_SZ, "v"), error));
  EXPECT_TRUE(hive.SetValue("K", "big", Value(REG_BINARY, std::string(1u << 20, 'b')), error));
  EXPECT_FALSE(hive.SetValue("K", "big", Value(REG_BINARY, std::string((1u << 20) + 1, 'b')), error));
  RegistryValue value;
  ASSERT_EQ(hive.QueryValue("K", "big", value), RegistryHive::Query::found);
  EXPECT_EQ(value.data.length(), 1u << 20);
}

TEST_F(RegistryHiveTest, DeletesValuesAndLeafKeys) {
  RegistryHive hive = Hive();
  LString error;
  ASSERT_TRUE(hive.SetValue("A\\B", "v", Value(REG_SZ, "1"), error));
  EXPECT_EQ(hive.DeleteValue("A\\X", "v", error), RegistryHive::Delete::noKey);
  EXPECT_EQ(hive.DeleteValue("A\\B", "w", error), RegistryHive::Delete::noValue);
  EXPECT_EQ(hive.DeleteValue("a\\b", "V", error), RegistryHive::Delete::deleted);
  EXPECT_EQ(hive.DeleteKey("A", error), RegistryHive::Delete::hasSubKeys);
  EXPECT_EQ(hive.DeleteKey("A\\C", error), RegistryHive::Delete::noKey);
  EXPECT_EQ(hive.DeleteKey("", error), RegistryHive::Delete::isRoot);
  EXPECT_EQ(hive.DeleteKey("A\\B", error), RegistryHive::Delete::deleted);
  EXPECT_EQ(hive.DeleteKey("A", error), RegistryHive::Delete::deleted);
  EXPECT_FALSE(hive.KeyExists("A"));
}

// The bytes of a store holding the key "K" with the REG_DWORD value "v" = 1 (layout in
// registry_hive.cpp); the CRC-32 is the one Python's zlib.crc32 gives for the bytes before it.
TEST_F(RegistryHiveTest, StoreFileHasTheDocumentedLayout) {
  RegistryHive hive = Hive();
  LString error;
  ASSERT_TRUE(hive.SetValue("K", "v", Value(REG_DWORD, std::string("\x01\x00\x00\x00", 4)), error));
  const std::string expected(
      "KSREGHIV"
      "\x01\x00\x00\x00"  // version
      "\x2A\x00\x00\x00"  // root record length 42
      "\x00\x00\x00\x00"  // root name ""
      "\x00\x00\x00\x00"  // no values
      "\x01\x00\x00\x00"  // one sub-key
      "\x01\x00\x00\x00"
      "K"
      "\x01\x00\x00\x00"  // one value
      "\x01\x00\x00\x00"
      "v"
      "\x04\x00\x00\x00"  // REG_DWORD
      "\x04\x00\x00\x00"
      "\x01\x00\x00\x00"
      "\x00\x00\x00\x00"  // no sub-keys
      "\x63\x3C\xA7\x0F",  // CRC-32
      8 + 4 + 4 + 42 + 4);
  EXPECT_EQ(StoreBytes(), expected);
}

TEST_F(RegistryHiveTest, DamagedStoreReadsEmptyAndIsNeverOverwritten) {
  RegistryHive hive = Hive();
  LString error;
  ASSERT_TRUE(hive.SetValue("K", "v", Value(REG_SZ, "kept"), error));
  std::string good = StoreBytes();
  const std::string damaged[] = {
      good.substr(0, good.size() - 1),                      // cut short
      good.substr(0, 20) + char(good[20] ^ 1) + good.substr(21),  // a flipped bit
      "KSREGHIV",                                           // header only
      std::string("\xFF\xFF\xFF\xFF", 4) + good.substr(4),  // wrong magic
  };
  for (const std::string& bytes : damaged) {
    PutStoreBytes(bytes);
    EXPECT_FALSE(hive.KeyExists("K"));
    EXPECT_FALSE(hive.SetValue("K", "v", Value(REG_SZ, "new"), error));
    EXPECT_FALSE(hive.CreateKey("Other", error));
    EXPECT_EQ(StoreBytes(), bytes);
  }
  // A sub-key count far beyond the data is refused without a huge allocation.
  std::string huge = good;
  huge[24] = '\xFF', huge[25] = '\xFF', huge[26] = '\xFF', huge[27] = '\x7F';
  PutStoreBytes(huge);
  EXPECT_FALSE(hive.KeyExists("K"));
}

TEST_F(RegistryHiveTest, InterruptedWriteLeavesThePreviousStore) {
  RegistryHive hive = Hive();
  LString error;
  ASSERT_TRUE(hive.SetValue("K", "v", Value(REG_SZ, "before"), error));
  const std::string before = StoreBytes();
  EXPECT_EXIT(
      {
        platform::testing::InterruptNextReplaceAfter(20, 86);
        LString ignored;
        hive.SetValue("K", "v", Value(REG_SZ, "after, a longer value than before"), ignored);
      },
      ::testing::ExitedWithCode(86), "");
  EXPECT_EQ(StoreBytes(), before);
  RegistryValue value;
  ASSERT_EQ(hive.QueryValue("K", "v", value), RegistryHive::Query::found);
  EXPECT_EQ(value.data, "before");
  // The half-written temporary file is cleared away by the next change.
  int leftovers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++leftovers;
  EXPECT_EQ(leftovers, 1);
  ASSERT_TRUE(hive.SetValue("K", "v", Value(REG_SZ, "again"), error));
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
  ASSERT_EQ(hive.QueryValue("K", "v", value), RegistryHive::Query::found);
  EXPECT_EQ(value.data, "again");
}

TEST_F(RegistryHiveTest, ConcurrentWritersLoseNoChange) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([this, t] {
      RegistryHive hive = Hive();
      LString error;
      for (int i = 0; i < 8; ++i)
        hive.SetValue("K", DWord2Str(t * 100 + i), Value(REG_SZ, "x"), error);
    });
  }
  for (std::thread& writer : writers) writer.join();
  std::vector<LString> names;
  ASSERT_TRUE(Hive().ValueNames("K", names));
  EXPECT_EQ(names.size(), 32u);
}

}  // namespace
