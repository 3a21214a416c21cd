#include "standard/file_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "hex_bytes.h"
#include "support/scratch_folder.h"

using testing_bytes::Hex;
using testing_support::ScratchFolder;

namespace {

constexpr char kFileStreamTest[] = "file_stream_test";

std::string StreamPattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 13 + 1);
  return bytes;
}

}  // namespace

TEST(FileStream, RecordsThroughAFile) {
  ScratchFolder folder;
  const LString path = folder / "record.xdr";
  {
    FileInStream sink;
    ASSERT_TRUE(sink.Open(path, true, kFileStreamTest, __LINE__));
    sink << 1 << short(-2) << true << LString("abc");
  }
  EXPECT_EQ(Hex(folder.Get("record.xdr")), "00 00 00 01 00 00 FF FE 00 00 00 01 00 00 00 03 61 62 63 00");

  FileOutStream source;
  EXPECT_TRUE(source.EndOfFile());  // closed
  ASSERT_TRUE(source.Open(path, true, kFileStreamTest, __LINE__));
  EXPECT_FALSE(source.EndOfFile());
  EXPECT_TRUE(source.TestDWord(1));
  EXPECT_FALSE(source.TestDWord(2));
  int one;
  short minusTwo;
  bool yes;
  LString abc;
  source >> one >> minusTwo >> yes >> abc;
  EXPECT_EQ(one, 1);
  EXPECT_EQ(minusTwo, -2);
  EXPECT_TRUE(yes);
  EXPECT_EQ(abc, "abc");
  EXPECT_TRUE(source.EndOfFile());
  EXPECT_FALSE(source.TestDWord(0));  // nothing left: no marker, no failed check
}

// A truncated file raises instead of yielding zeros.
TEST(FileStream, ShortFilesRaise) {
  ScratchFolder folder;
  folder.Put("short.xdr", std::string("\x00\x00\x01", 3));
  FileOutStream source;
  ASSERT_TRUE(source.Open(folder / "short.xdr", true, kFileStreamTest, __LINE__));
  EXPECT_FALSE(source.TestDWord(0x100));
  int value = 7;
  try {
    source >> value;
    FAIL();
  } catch (const XDRStreamError& e) {
    EXPECT_EQ(e.Code(), 1u);
  }
  folder.Put("block.xdr", std::string("\x7F\xFF\xFF\xF0" "ab", 6));
  FileOutStream blocks;
  ASSERT_TRUE(blocks.Open(folder / "block.xdr", true, kFileStreamTest, __LINE__));
  LString text;
  try {
    blocks >> text;
    FAIL();
  } catch (const XDRStreamError& e) {
    EXPECT_EQ(e.why(), "Counted block of 2147483632 bytes, but only 2 bytes are left in the stream");
  }
}

TEST(FileStream, EmbeddedFiles) {
  ScratchFolder folder;
  folder.Put("data.bin", StreamPattern(2500));
  folder.Put("empty.bin", "");
  {
    FileInStream sink;
    ASSERT_TRUE(sink.Open(folder / "embedded.xdr", true, kFileStreamTest, __LINE__));
    sink.PutFile(folder / "data.bin");
    sink.PutFile(folder / "empty.bin");
    EXPECT_THROW(sink.PutFile(folder / "missing.bin"), Xmsg);
  }
  const std::string stream = folder.Get("embedded.xdr");
  // total 2500, piece size 1024, blocks of 1024, 1024 and 452; then 0 and 1024 for the empty file
  ASSERT_EQ(stream.size(), 8u + (4 + 1024) * 2 + (4 + 452) + 8u);
  EXPECT_EQ(Hex(stream.substr(0, 12)), "00 00 09 C4 00 00 04 00 00 00 04 00");
  EXPECT_EQ(Hex(stream.substr(8 + 2 * 1028, 4)), "00 00 01 C4");
  EXPECT_EQ(Hex(stream.substr(stream.size() - 8)), "00 00 00 00 00 00 04 00");

  FileOutStream source;
  ASSERT_TRUE(source.Open(folder / "embedded.xdr", true, kFileStreamTest, __LINE__));
  source.GetFile(folder / "copy.bin");
  source.GetFile(folder / "copy_empty.bin");
  EXPECT_EQ(folder.Get("copy.bin"), StreamPattern(2500));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("copy_empty.bin")));
  EXPECT_EQ(folder.Get("copy_empty.bin"), "");

  PhysicalFile text;
  ASSERT_TRUE(text.OpenReadOnly(folder / "data.bin", fm_Text, false, kFileStreamTest, __LINE__));
  FileInStream sink;
  ASSERT_TRUE(sink.Open(folder / "other.xdr", true, kFileStreamTest, __LINE__));
  EXPECT_THROW(sink.PutFile(text), Xfatal);  // "file.GetFileMode() == fm_Binary"
}

TEST(FileStream, OpeningAndReopening) {
  ScratchFolder folder;
  FileInStream sink;
  EXPECT_FALSE(sink.Valid());
  EXPECT_FALSE(sink.Open("/nonexistent/folder/x.xdr", true, kFileStreamTest, __LINE__));
  ASSERT_TRUE(sink.Open(folder / "a.xdr", true, kFileStreamTest, __LINE__));
  sink << 1;
  ASSERT_TRUE(sink.Open(folder / "b.xdr", true, kFileStreamTest, __LINE__));  // closes a.xdr
  EXPECT_EQ(folder.Get("a.xdr").size(), 4u);
  EXPECT_FALSE(sink.Open("/nonexistent/folder/x.xdr", true, kFileStreamTest, __LINE__));
  EXPECT_TRUE(sink.Valid());  // the previous file stays
  sink.Close();
  EXPECT_FALSE(sink.Valid());
}
