#include "network/base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/debug_log_capture.h"

namespace {

std::string Decoded(const LString& text, bool& failed) {
  Base64String b64;
  b64.SetBase64Str(text, false);
  unsigned int length = 0;
  std::unique_ptr<BYTE[]> bytes = b64.Decode(length, failed);
  return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

}  // namespace

// RFC 4648, section 10.
TEST(Base64, Rfc4648Vectors) {
  const char* const vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                    {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                    {"foobar", "Zm9vYmFy"}};
  for (const auto& v : vectors) {
    EXPECT_EQ(Base64EncodeStr(v[0]), v[1]) << v[0];
    bool failed = true;
    EXPECT_EQ(Decoded(v[1], failed), v[0]) << v[1];
    EXPECT_FALSE(failed) << v[1];
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  unsigned char all[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(255 - i);
  for (unsigned int n = 1; n <= 256; n += 17) {
    Base64String b64;
    b64.Encode(all, n);
    EXPECT_EQ(b64.Base64Str().length(), 4 * ((n + 2) / 3));
    bool failed = true;
    unsigned int length = 0;
    std::unique_ptr<BYTE[]> bytes = b64.Decode(length, failed);
    ASSERT_FALSE(failed);
    ASSERT_EQ(length, n);
    EXPECT_EQ(std::memcmp(bytes.get(), all, n), 0);
  }
}

TEST(Base64, MalformedTextsStopAtTheBadGroup) {
  DebugLogCapture log;
  struct Case {
    const char* text;
    const char* bytes;
    bool failed;
  } const cases[] = {
      {"YWJj", "abc", false},
      {"YWI=", "ab", false},
      {"YWJjZA==", "abcd", false},
      {"YWJj ZGVm", "abc", true},   // a space is outside the alphabet
      {"YWJjZ", "abc", false},      // a single trailing character is ignored
      {"YWJjZG", "abc", true},      // two or three left over: a short group
      {"YWJjZGV", "abc", true},
      {"=WJj", "", true},           // padding first or second
      {"Y=Jj", "", true},
      {"YQ==YWJj", "a", false},     // decoding ends after a padded group
      {"Y", "", true},
      {"YWJj\r\nZGVm", "abc", true}, // line breaks are outside the alphabet
  };
  for (const Case& c : cases) {
    bool failed = !c.failed;
    EXPECT_EQ(Decoded(c.text, failed), c.bytes) << c.text;
    EXPECT_EQ(failed, c.failed) << c.text;
  }
  EXPECT_TRUE(log.Contains("sixBits != size_t(-1) && sixBits < 64"));
  EXPECT_TRUE(log.Contains("inputLen >= 4"));
  EXPECT_TRUE(log.Contains("i > 1"));
}

TEST(Base64, EncodesTheUnreadBytesOfABuffer) {
  MemBufferOut buffer;
  buffer.Store("xxfoobar", 8);
  buffer.Release(2);
  Base64String b64;
  b64.Encode(buffer);
  EXPECT_EQ(b64.Base64Str(), "Zm9vYmFy");
  EXPECT_EQ(buffer.Len(), 6u);
}

TEST(Base64, BinaryStrEndsAtTheFirstZeroByte) {
  Base64String b64;
  const unsigned char bytes[] = {'a', 'b', 0, 'c'};
  b64.Encode(bytes, 4);
  EXPECT_EQ(b64.BinaryStr(), "ab");
}

TEST(Base64, LineBreaksEvery76CharactersAreStrippedOnlyWhenAsked) {
  DebugLogCapture log;
  std::string plain(300, 'x');
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>('a' + i % 26);
  std::string encoded = Base64EncodeStr(plain.c_str()).c_str();
  std::string broken;
  for (std::size_t i = 0; i < encoded.size(); i += 76) broken += encoded.substr(i, 76) + "\r\n";
  EXPECT_EQ(Base64String(broken.c_str()).BinaryStr(), plain.c_str());
  // Kept as given, the first CR ends decoding after the first line's groups.
  EXPECT_EQ(std::string(Base64DecodeStr(broken.c_str()).c_str()), plain.substr(0, 57));
}

TEST(Base64, AddCRLFCutsLinesOf990) {
  // 1,000 bytes give 1,336 characters: a line of 990 and one of 346, each with CR LF.
  std::string bytes(1000, '\x5a');
  LString text = Base64EncodeStr(bytes.c_str());
  ASSERT_EQ(text.length(), 1336u);
  LString lines = Base64String::AddCRLF(text);
  ASSERT_EQ(lines.length(), 1340u);
  std::string s = lines.c_str();
  EXPECT_EQ(s.find("\r\n"), 990u);
  EXPECT_EQ(s.rfind("\r\n"), 990u + 2 + 346);
  EXPECT_EQ(Base64String::StripCRLF(lines), text);
  // Exact multiples get no empty line.
  EXPECT_EQ(Base64String::AddCRLF(LString('A', 1980)).length(), 1984u);
}

TEST(Base64, StripCRLFKeepsLoneBreaks) {
  EXPECT_EQ(Base64String::StripCRLF("ab\r\ncd\ref\ngh\n\r"), "abcd\ref\ngh\n\r");
}
