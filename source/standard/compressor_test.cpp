#include "standard/compressor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/zlib_wrapper.h"

using testing_bytes::Bytes;
using testing_bytes::Hex;

namespace {

// 300 bytes of "ABCDEFGH" repeated: deflate level 5 makes 20 bytes of them.
std::string Sample300() {
  std::string bytes;
  while (bytes.size() < 300) bytes += "ABCDEFGH";
  return bytes.substr(0, 300);
}

std::string RawCompress(const std::string& data, int level) {
  uLongf length = compressBound(data.size());
  std::string out(length, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                      reinterpret_cast<const Bytef*>(data.data()), data.size(), level),
            Z_OK);
  out.resize(length);
  return out;
}

std::string Block(const std::string& data, Compressor::Level level = Compressor::Level2) {
  MemBufferOut from;
  from.Store(data.data(), static_cast<unsigned int>(data.size()));
  MemBufferIn to;
  Compressor::Compress(from, to, "ZL", level);
  EXPECT_EQ(from.Len(), 0u);
  return std::string(to.DataPtr(), to.Len());
}

std::string Restore(const std::string& block) {
  MemBufferOut from;
  from.Store(block.data(), static_cast<unsigned int>(block.size()));
  MemBufferIn to;
  Compressor::Decompress(from, to);
  return std::string(to.DataPtr(), to.Len());
}

// The text of the Xmsg that decompressing `block` raises; the source must stay unconsumed
// when `untouched` is set.
std::string Refusal(const std::string& block, bool untouched) {
  MemBufferOut from;
  from.Store(block.data(), static_cast<unsigned int>(block.size()));
  MemBufferIn to;
  try {
    Compressor::Decompress(from, to);
  } catch (const Xfatal& fatal) {
    return std::string("FATAL ") + fatal.why().c_str();
  } catch (const Xmsg& failure) {
    if (untouched) {
      EXPECT_EQ(from.Len(), block.size());
    }
    EXPECT_EQ(to.Len(), 0u);
    return failure.why().c_str();
  }
  return "no exception";
}

}  // namespace

TEST(ZLCompressor, HeaderOfAKnownInput) {
  const std::string block = Block(Sample300());
  ASSERT_EQ(block.size(), 30u);
  EXPECT_EQ(Hex(block.substr(0, 10)), "5A 4C 00 00 01 2C 00 00 00 14");
  EXPECT_EQ(block.substr(10), RawCompress(Sample300(), 5));
  EXPECT_EQ(Restore(block), Sample300());

  // The same block as made by Python 3.11's zlib module (zlib.compress(data, 5)) behind the
  // header: any RFC 1950 stream of the right length decodes.
  const std::string python = Bytes(
      "5A 4C 00 00 01 2C 00 00 00 14 "
      "78 5e 73 74 72 76 71 75 73 f7 70 1c a5 09 d2 00 2e e9 50 3f");
  EXPECT_EQ(Restore(python), Sample300());
}

TEST(ZLCompressor, LevelsMapOntoZLibLevels) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "period " + std::to_string(i % 37) + " bicycles sold; ";
  // zlib's header names the level class: 01 fastest, 5E fast, DA best (RFC 1950 FLEVEL).
  const struct {
    Compressor::Level level;
    int zlibLevel;
    const char* header;
  } cases[] = {{Compressor::Level0, 1, "78 01"},
               {Compressor::Level1, 3, "78 5E"},
               {Compressor::Level2, 5, "78 5E"},
               {Compressor::Level3, 7, "78 DA"},
               {Compressor::Level4, 9, "78 DA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zlibLevel);
    const std::string block = Block(text, c.level);
    EXPECT_EQ(Hex(block.substr(10, 2)), c.header);
    EXPECT_EQ(block.substr(10), RawCompress(text, c.zlibLevel));
    EXPECT_EQ(Restore(block), text);
  }
  EXPECT_THROW(Block(text, static_cast<Compressor::Level>(5)), Xfatal);
}

TEST(ZLCompressor, NamesAndTagsAreExact) {
  MemBufferOut from;
  from.Store("abc", 3);
  MemBufferIn to;
  try {
    Compressor::Compress(from, to, "zl", Compressor::Level2);
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), "Unknown compressor 'zl'");
  }
  EXPECT_EQ(from.Len(), 3u);

  EXPECT_EQ(Refusal("XY\x00\x00", true), "Unknown decompressor 'XY'");
  EXPECT_EQ(Refusal(std::string("Z\0L", 3), true), "Unknown decompressor 'Z'");
  EXPECT_EQ(Refusal("Z", true), "Unknown decompressor 'Z'");
  EXPECT_EQ(Refusal("", true), "Unknown decompressor ''");
  std::string lower = Block("data");
  lower[0] = 'z';
  lower[1] = 'l';
  EXPECT_EQ(Refusal(lower, true), "Unknown decompressor 'zl'");

  // An empty source makes no block.
  MemBufferOut empty;
  try {
    Compressor::Compress(empty, to, "ZL", Compressor::Level2);
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), "QFZLib_Compress failed");
  }
  EXPECT_EQ(to.Len(), 0u);
}

// Blocks from outside: every length is checked against the bytes that are there.
TEST(ZLCompressor, MalformedBlocksRaiseWithoutHugeAllocations) {
  const std::string good = Block(Sample300());
  EXPECT_EQ(Refusal(good.substr(0, 7), true), "Truncated compressed block: 7 bytes, less than its header");
  EXPECT_EQ(Refusal(good.substr(0, 25), true), "Truncated compressed block: 20 bytes stored, 15 present");
  EXPECT_EQ(Refusal(good + "xyz", true), "Compressed block followed by 3 further bytes");

  std::string huge = good;  // compressed length 0xFFFFFFF0: far more than is there
  huge.replace(6, 4, Bytes("FF FF FF F0"));
  EXPECT_EQ(Refusal(huge, true), "Truncated compressed block: 4294967280 bytes stored, 20 present");

  std::string zero = good;
  zero.replace(2, 4, Bytes("00 00 00 00"));
  EXPECT_EQ(Refusal(zero, true), "Corrupt compressed block: a stored length is 0");

  // A stored uncompressed length that disagrees with the stream (4 GiB, 301, 299) fails in
  // the inflate step; 4 GiB is refused before anything is allocated for it. A sound header
  // over a bad stream leaves the source whole too.
  for (const char* length : {"FF FF FF FF", "00 00 01 2D", "00 00 01 2B"}) {
    std::string wrong = good;
    wrong.replace(2, 4, Bytes(length));
    EXPECT_EQ(Refusal(wrong, true), "QFZLib_Uncompress failed") << length;
  }

  std::string damaged = good;
  damaged[14] ^= 0x55;
  EXPECT_EQ(Refusal(damaged, true), "QFZLib_Uncompress failed");
}

TEST(ZLCompressor, LargeBlocksGrowTheirOutput) {
  // 5 MB of one byte compress about 1000:1, beyond the first output block of the inflate.
  const std::string data(5 * 1024 * 1024, 'q');
  const std::string block = Block(data, Compressor::Level4);
  EXPECT_LT(block.size(), 10000u);
  EXPECT_EQ(Restore(block), data);
}

TEST(ZLibWrapper, ResultNames) {
  EXPECT_EQ(ZLibResultText(Z_OK), "Z_OK");
  EXPECT_EQ(ZLibResultText(Z_STREAM_END), "Z_STREAM_END");
  EXPECT_EQ(ZLibResultText(Z_NEED_DICT), "Z_NEED_DICT");
  EXPECT_EQ(ZLibResultText(Z_ERRNO), "Z_ERRNO");
  EXPECT_EQ(ZLibResultText(Z_STREAM_ERROR), "Z_STREAM_ERROR");
  EXPECT_EQ(ZLibResultText(Z_DATA_ERROR), "Z_DATA_ERROR");
  EXPECT_EQ(ZLibResultText(Z_MEM_ERROR), "Z_MEM_ERROR");
  EXPECT_EQ(ZLibResultText(Z_BUF_ERROR), "Z_BUF_ERROR");
  EXPECT_EQ(ZLibResultText(Z_VERSION_ERROR), "Z_VERSION_ERROR");
  EXPECT_EQ(ZLibResultText(-7), "Unknown(4294967289)");
  EXPECT_EQ(ZLibResultText(5), "Unknown(5)");
}

TEST(ZLibWrapper, WrapperAnswersFalseAndNeverThrows) {
  std::unique_ptr<BYTE[]> dest;
  DWORD length = 0;
  const BYTE bytes[] = {1, 2, 3};
  EXPECT_FALSE(QFZLib_Compress(dest, length, bytes, 0, 5));
  EXPECT_FALSE(QFZLib_Compress(dest, length, bytes, 3, 42));  // deflateInit refuses the level
  EXPECT_EQ(dest, nullptr);
  ASSERT_TRUE(QFZLib_Compress(dest, length, bytes, 3, 9));
  // A destination that is not empty fails the check inside; the wrapper answers false.
  DWORD again = 0;
  EXPECT_FALSE(QFZLib_Compress(dest, again, bytes, 3, 9));
  EXPECT_EQ(dest, nullptr);
  EXPECT_EQ(again, 0u);
}

// The blocks are made and read where the bytes lie: a sink that already holds bytes gets the
// output appended, an empty one takes the output array itself, and one buffer may be both the
// source and the sink (an in-out stream).
TEST(ZLCompressor, SinksThatHoldBytesAndBuffersThatAreBoth) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "units " + std::to_string(i % 91) + "; ";
  const std::string block = Block(text);

  MemBufferOut source;
  source.Store(block.data(), static_cast<unsigned int>(block.size()));
  MemBufferIn sink;
  sink.Put("head", 4);
  Compressor::Decompress(source, sink);
  EXPECT_EQ(source.Len(), 0u);
  EXPECT_EQ(std::string(sink.DataPtr(), sink.Len()), "head" + text);

  XDRInOutStream both;
  both.Store(text.data(), static_cast<unsigned int>(text.size()));
  Compressor::Compress(both, both, "ZL", Compressor::Level2);
  EXPECT_EQ(std::string(both.DataPtr(), both.Len()), block);
  Compressor::Decompress(both, both);
  EXPECT_EQ(std::string(both.DataPtr(), both.Len()), text);

  // A block whose stream fails to inflate leaves the source and the sink as they were.
  std::string damaged = block;
  damaged[20] ^= 0x55;
  MemBufferOut bad;
  bad.Store(damaged.data(), static_cast<unsigned int>(damaged.size()));
  MemBufferIn untouched;
  untouched.Put("x", 1);
  EXPECT_THROW(Compressor::Decompress(bad, untouched), Xmsg);
  EXPECT_EQ(std::string(bad.DataPtr(), bad.Len()), damaged);
  EXPECT_EQ(std::string(untouched.DataPtr(), untouched.Len()), "x");
}
