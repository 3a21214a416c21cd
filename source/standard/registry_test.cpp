#include "standard/registry.h"

#include <gtest/gtest.h>

#include "collect/containers/string_list_tools.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/os.h"
#include "support/debug_log_capture.h"
#include "support/registry_folder.h"

namespace {

RegistryValue Value(DWORD type, const std::string& bytes) {
  RegistryValue value;
  value.type = type;
  value.data.append(bytes.data(), 0, static_cast<unsigned>(bytes.size()));
  return value;
}

class RegistryTest : public ::testing::Test {
 protected:
  TestRegistryFolder registryFolder_;
  _Registry key_{2, "Software\\Orbweave\\Test"};
};

TEST_F(RegistryTest, TextAndNumbersRoundTrip) {
  key_.SetString("name", "Bicycle Works");
  key_.SetDWord("count", 4294967295u);
  LString value;
  ASSERT_TRUE(key_.GetString("NAME", value));
  EXPECT_EQ(value, "Bicycle Works");
  ASSERT_TRUE(key_.GetString("count", value));
  EXPECT_EQ(value, "4294967295");
  EXPECT_FALSE(key_.GetString("missing", value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(_Registry(2, "software\\orbweave").KeyExists("TEST"));
  EXPECT_FALSE(_Registry(4, "Software\\Orbweave\\Test").KeyExists());
}

TEST_F(RegistryTest, ReadsValuesAsTextByTypeAndSize) {
  ::setenv("KS_REGISTRY_TEST_HOME", "/home/player", 1);
  struct Case {
    const char* name;
    RegistryValue stored;
    bool readable;
    const char* text;  // the text read, or a line the log must hold
  };
  const Case cases[] = {
      {"dword1", Value(REG_DWORD, std::string("\xFF", 1)), true, "255"},
      {"dword2", Value(REG_DWORD, std::string("\x34\x12", 2)), true, "4660"},
      {"dword4", Value(REG_DWORD, std::string("\x01\x00\x00\x80", 4)), true, "2147483649"},
      {"dword8", Value(REG_DWORD, std::string(8, '\x01')),
       false, "Winini accessed unhandled registry type REG_DWORD on dword8 - unhandled size = 8"},
      {"zero-cut", Value(REG_SZ, std::string("abc\0def", 7)), true, "abc"},
      {"exact", Value(REG_SZ, std::string(2048, 'x')), true, nullptr},
      {"too long", Value(REG_SZ, std::string(2049, 'x')), false, nullptr},
      {"multi", Value(REG_MULTI_SZ, std::string("a\0b\0\0", 5)),
       false, "Winini accessed unhandled registry type REG_MULTI_SZ on multi"},
      {"binary", Value(REG_BINARY, "abc"), false, "Winini accessed unhandled registry type REG_BINARY on binary"},
      {"odd", Value(99, "abc"), false, "Winini accessed unhandled registry type (99) on odd"},
      {"expand", Value(REG_EXPAND_SZ, "%KS_REGISTRY_TEST_HOME%\\games %UNSET_KS_VARIABLE% 5%"),
       true, "/home/player\\games %UNSET_KS_VARIABLE% 5%"},
  };
  for (const Case& c : cases) key_.SetValue(c.name, c.stored);
  for (const Case& c : cases) {
    DebugLogCapture log;
    LString value;
    EXPECT_EQ(key_.GetString(c.name, value), c.readable) << c.name;
    if (c.readable) {
      EXPECT_EQ(value, c.text ? LString(c.text) : LString('x', 2048)) << c.name;
    } else {
      EXPECT_EQ(value, "") << c.name;
      if (c.text) {
        EXPECT_TRUE(log.Contains(c.text)) << c.name;
      }
    }
  }
  ::unsetenv("KS_REGISTRY_TEST_HOME");
}

TEST_F(RegistryTest, ExpansionThatDoesNotFitKeepsTheStoredText) {
  ::setenv("KS_REGISTRY_TEST_LONG", std::string(2000, 'v').c_str(), 1);
  key_.SetValue("long", Value(REG_EXPAND_SZ, "%KS_REGISTRY_TEST_LONG%/%KS_REGISTRY_TEST_LONG%"));
  DebugLogCapture log;
  LString value;
  ASSERT_TRUE(key_.GetString("long", value));
  EXPECT_EQ(value, "%KS_REGISTRY_TEST_LONG%/%KS_REGISTRY_TEST_LONG%");
  EXPECT_TRUE(log.Contains("REG_EXPAND_SZ on long - buffer too small"));
  ::unsetenv("KS_REGISTRY_TEST_LONG");
}

TEST_F(RegistryTest, BinaryValues) {
  key_.SetValue("placement", Value(REG_BINARY, std::string("\x01\x02\x00\x04", 4)));
  key_.SetString("text", "abc");
  EXPECT_EQ(key_.GetBinarySize("placement"), 4u);
  EXPECT_EQ(key_.GetBinarySize("text"), 0u);
  EXPECT_EQ(key_.GetBinarySize("missing"), 0u);
  unsigned char buffer[6] = {9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(key_.GetBinary("placement", buffer, 6));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), std::string("\x01\x02\x00\x04\x09\x09", 6));
  unsigned char small[2] = {0, 0};
  EXPECT_TRUE(key_.GetBinary("placement", small, 2));  // larger than the buffer still answers true
  EXPECT_EQ(small[1], 2);
  EXPECT_FALSE(key_.GetBinary("text", buffer, 6));
  EXPECT_FALSE(key_.GetBinary("missing", buffer, 6));
}

TEST_F(RegistryTest, ListingsEndAtANameTooLongForTheBuffer) {
  key_.SetString("first", "1");
  key_.SetString(LString('n', 511), "2");
  key_.SetString(LString('m', 512), "3");
  key_.SetString("last", "4");
  StringList names = key_.ValueNames();
  ASSERT_EQ(names.Count(), 2u);
  EXPECT_EQ(names[1].length(), 511u);
  _Registry(2, "Software\\Orbweave\\Test\\Sub").CreateKey();
  EXPECT_EQ(MakeDelimitedString(key_.SubKeys(), ","), "Sub");
  EXPECT_EQ(_Registry(2, "Nowhere").SubKeys().Count(), 0u);
}

TEST_F(RegistryTest, ChangesThatFailThrowTheirTexts) {
  struct Case {
    std::function<void()> change;
    const char* text;
  };
  key_.SetString("v", "1");
  _Registry(2, "Software\\Orbweave\\Test\\Sub").CreateKey();
  const Case cases[] = {
      {[] { _Registry(2, "Software\\Nowhere").DeleteValue("v"); }, "Failed to find key"},
      {[this] { key_.DeleteValue("w"); }, "Failed to delete item in key"},
      {[] { _Registry(2, "").DeleteKey("Software\\Orbweave\\Test"); }, "failed key removal"},
      {[] { _Registry(2, "").DeleteKey("Software\\Nowhere"); }, "failed key removal"},
      {[] { _Registry(2, LString('k', 256)).CreateKey(); }, "Unable to create registry key kkk"},
      {[] { _Registry(2, LString('k', 256)).SetString("v", "1"); }, "Unable to create registry key kkk"},
      {[this] { key_.SetValue("big", Value(REG_BINARY, std::string((1u << 20) + 1, 'b'))); },
       "failed to store key value in registry key Software\\Orbweave\\Test"},
  };
  for (const Case& c : cases) {
    try {
      c.change();
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const Xmsg& error) {
      EXPECT_EQ(error.why().find(c.text), 0u) << error.why();
    }
  }
  key_.DeleteValue("V");
  EXPECT_FALSE(key_.ValueExists("v"));
  _Registry(2, "").DeleteKey("software\\orbweave\\test\\sub");
  EXPECT_FALSE(key_.KeyExists("Sub"));
}

TEST(RegistryAreas, UnknownAreaIsFatal) {
  TestRegistryFolder folder;
  EXPECT_THROW(_Registry(8, "Software"), Xfatal);
  EXPECT_THROW(_Registry(3, "Software"), Xfatal);
}

}  // namespace
