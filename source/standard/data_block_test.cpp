#include "standard/data_block.h"

#include <gtest/gtest.h>

#include <string>

#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

using testing_bytes::Bytes;
using testing_bytes::Hex;

namespace {

std::string Written(const DataBlock& block) {
  XDRInStream sink;
  sink << block;
  return Hex(sink);
}

DataBlock Read(const std::string& hex) {
  const std::string bytes = Bytes(hex);
  XDROutStream source(MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())));
  DataBlock block;
  source >> block;
  EXPECT_EQ(source.Len(), 0u);
  return block;
}

}  // namespace

TEST(DataBlock, NewAndEmptyForms) {
  DataBlock block;
  block.Set("abc", 3);
  EXPECT_EQ(Written(block), "00 00 FF 00 00 00 00 02 00 00 00 01 00 00 FF 00 00 00 00 02 00 00 00 03 61 62 63 00");
  EXPECT_EQ(Written(DataBlock()), "00 00 FF 00 00 00 00 02 00 00 00 00");

  DataBlock back = Read(Written(block));
  EXPECT_EQ(std::string(back.CharPtr(), back.Size()), "abc");
  EXPECT_EQ(DWORD(back.GetLoadVersion()), 2u);
  DataBlock empty = Read(Written(DataBlock()));
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_EQ(empty.VoidPtr(), nullptr);
}

TEST(DataBlock, OldFormReadsAndWritesBackTheSame) {
  // No marker, the word 1, true, then the Data without marker and its counted bytes.
  const std::string old = "00 00 00 01 00 00 00 01 00 00 00 02 68 69 00 00";
  DataBlock block = Read(old);
  EXPECT_EQ(DWORD(block.GetLoadVersion()), 1u);
  EXPECT_EQ(std::string(block.CharPtr(), block.Size()), "hi");
  EXPECT_EQ(Written(block), old);

  DataBlock fresh;
  fresh.Set("hi", 2);
  fresh.ForceLoadVersion(1);
  EXPECT_EQ(Written(fresh), "00 00 00 01 00 00 00 01 00 00 FF 00 00 00 00 01 00 00 00 02 68 69 00 00");

  // Stored data in the old form whose word is not 1 is refused with a message.
  const std::string bytes = Bytes("00 00 00 02 00 00 00 00");
  XDROutStream source(MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())));
  DataBlock bad;
  try {
    source >> bad;
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), "DataBlock: old form with version word 2, 1 expected");
  }
}

TEST(DataBlock, SettersCopiesAndBuffers) {
  DataBlock block;
  block.Set(static_cast<const char*>(nullptr), 5);
  EXPECT_EQ(block.Size(), 0u);
  block.Set("abc", 0);
  EXPECT_EQ(block.VoidPtr(), nullptr);

  MemBufferOut buffer;
  buffer.Store("xyz", 3);
  block = buffer;
  EXPECT_EQ(buffer.Len(), 3u);  // left unread, in place
  EXPECT_EQ(std::string(block.CharPtr(), block.Size()), "xyz");
  MemBufferIn into;
  into.Store("a", 1);
  block.Get(into);
  EXPECT_EQ(std::string(into.DataPtr(), into.Len()), "axyz");

  block.ForceLoadVersion(1);
  DataBlock copy(block);
  EXPECT_EQ(DWORD(copy.GetLoadVersion()), 2u);
  DataBlock assigned;
  assigned.ForceLoadVersion(7);
  assigned = block;
  EXPECT_EQ(DWORD(assigned.GetLoadVersion()), 7u);
  EXPECT_EQ(std::string(assigned.CharPtr(), assigned.Size()), "xyz");
}

TEST(DataBlock, StructuredText) {
  DataBlock block;
  block.Set("ab", 2);
  StructuredStringInStream sink;
  sink << block;
  StructuredStringOutStream source;
  source = sink.Text();
  DataBlock back;
  source >> back;
  EXPECT_EQ(std::string(back.CharPtr(), back.Size()), "ab");
  EXPECT_NE(std::string(sink.Text().c_str()).find("// data (DataBlock::Data)"), std::string::npos);
}
