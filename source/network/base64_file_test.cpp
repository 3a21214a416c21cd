#include "network/base64_file.h"

#include <gtest/gtest.h>

#include <string>

#include "network/base64.h"
#include "support/scratch_folder.h"

namespace {

std::string SeededBytes(std::size_t n, unsigned seed = 7) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<char>(seed >> 16);
  }
  return bytes;
}

std::string WithLineBreaks(const testing_support::ScratchFolder& dir, const char* input) {
  PhysicalFile out;
  EXPECT_TRUE(out.OpenWriteOnly(dir / "out.b64", fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__));
  BinaryToB64Stream(dir / input, 0, 0).WriteB64ToStream(out, true);
  out.Close();
  return dir.Get("out.b64");
}

}  // namespace

TEST(Base64File, ThousandBytesGiveTwoLines) {
  testing_support::ScratchFolder dir;
  std::string bytes = SeededBytes(1000);
  dir.Put("in.bin", bytes);
  std::string text = WithLineBreaks(dir, "in.bin");
  ASSERT_EQ(text.size(), 1340u);
  EXPECT_EQ(text.find("\r\n"), 990u);
  EXPECT_EQ(text.substr(1336 + 2), "\r\n");
  EXPECT_EQ(Base64String(text.c_str()).Base64Str(), Base64EncodeStr(LString(bytes.data(), 0, 1000)));
}

TEST(Base64File, ChunksAreBrokenOnTheirOwn) {
  testing_support::ScratchFolder dir;
  // Exactly one chunk: 480,000 characters, no padding.
  dir.Put("one.bin", SeededBytes(360000));
  BinaryToB64Stream(dir / "one.bin", 0, 0).WriteB64File(dir / "one.b64");
  std::string plain = dir.Get("one.b64");
  EXPECT_EQ(plain.size(), 480000u);
  EXPECT_EQ(plain.find('='), std::string::npos);
  // With line breaks a full chunk is 484 lines of 990 and one of 840.
  std::string text = WithLineBreaks(dir, "one.bin");
  std::size_t lines = 0, start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines)
    EXPECT_EQ(end - start, lines < 484 ? 990u : 840u);
  EXPECT_EQ(lines, 485u);
}

TEST(Base64File, RoundTripOverSeveralChunksAndARange) {
  testing_support::ScratchFolder dir;
  std::string bytes = SeededBytes(800001);
  dir.Put("in.bin", bytes);
  BinaryToB64Stream(dir / "in.bin", 0, 0).WriteB64File(dir / "in.b64");
  B64ToBinaryStream(dir / "in.b64", 0, 0).WriteBinaryFile(dir / "back.bin");
  EXPECT_TRUE(dir.Get("back.bin") == bytes);
  // A part from an offset.
  BinaryToB64Stream(dir / "in.bin", 10, 6).WriteB64File(dir / "part.b64");
  EXPECT_EQ(dir.Get("part.b64"), Base64EncodeStr(LString(bytes.data() + 10, 0, 6)).c_str());
  EXPECT_THROW(BinaryToB64Stream(dir / "in.bin", 800000, 5).WriteB64File(dir / "bad.b64"), Xfatal);
}

TEST(Base64File, MissingInputAndMalformedText) {
  testing_support::ScratchFolder dir;
  try {
    BinaryToB64Stream(dir / "missing.bin", 0, 0).WriteB64File(dir / "x.b64");
    FAIL();
  } catch (const Xfatal&) {
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "Error - SimpleReadBinaryStream could not open file " + (dir / "missing.bin"));
  }
  // The bytes before a bad group are written.
  dir.Put("bad.b64", "Zm9vYmFy!!!!Zm9v");
  B64ToBinaryStream(dir / "bad.b64", 0, 0).WriteBinaryFile(dir / "bad.bin");
  EXPECT_EQ(dir.Get("bad.bin"), "foobar");
}
