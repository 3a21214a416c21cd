#include "standard/scrambler.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

#include "hex_bytes.h"
#include "standard/mem_buffer.h"

using testing_bytes::Hex;

namespace {

std::string Scrambled(std::string text, DWORD seed) {
  SimpleEncrypt(text.data(), static_cast<unsigned int>(text.size()), seed);
  return text;
}

// The key stream's bytes are fixed (stored fields depend on them); these come from an
// independent Python rendering of the formula in scrambler.h.
TEST(Scrambler, KeyStreamIsFixed) {
  EXPECT_EQ(Hex(Scrambled("Password", 0)), "FF AC 6E 08 4E C7 52 86");
  EXPECT_EQ(Hex(Scrambled(std::string("admin\0login", 11), 5)), "0B 2D D1 0D 32 E7 5D D9 F9 50 77");
  EXPECT_EQ(Hex(Scrambled("0123456789ABCDEF!", 0xFFFFFFFFu)), "25 81 F7 58 09 F4 A9 16 FB 11 37 D0 76 21 F0 1C A2");
}

TEST(Scrambler, SameSeedRestoresOtherSeedDoesNot) {
  const std::string text = "USER.Password with \0 zero"s;
  for (DWORD seed : {0u, 5u, 123456u, 0xFFFFFFFFu}) {
    std::string bytes = Scrambled(text, seed);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_NE(bytes, text);
    SimpleDecrypt(bytes.data(), static_cast<unsigned int>(bytes.size()), seed);
    EXPECT_EQ(bytes, text) << seed;
  }
  // Scrambled with handle 5, unscrambled with 6: it does not come back.
  std::string bytes = Scrambled(text, 5);
  SimpleDecrypt(bytes.data(), static_cast<unsigned int>(bytes.size()), 6);
  EXPECT_NE(bytes, text);
}

TEST(Scrambler, APrefixScramblesAsThePrefixOfTheWhole) {
  const std::string text = "login-name-longer-than-its-field";
  const std::string whole = Scrambled(text, 777);
  for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 20u})
    EXPECT_EQ(Scrambled(text.substr(0, n), 777), whole.substr(0, n)) << n;
}

TEST(Scrambler, ScramblesTheUnreadBytesOfABuffer) {
  MemoryBuffer buffer("xxPayload", 9);
  buffer.Release(2);
  SimpleEncrypt(buffer, 42);
  ASSERT_EQ(buffer.Len(), 7u);
  EXPECT_EQ(std::string(buffer.DataPtr(), 7), Scrambled("Payload", 42));
  SimpleDecrypt(buffer, 42);
  EXPECT_EQ(std::string(buffer.DataPtr(), 7), "Payload");
}

}  // namespace
