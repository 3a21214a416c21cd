#include "standard/binary_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/text_stream.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;

namespace {

constexpr char kBinaryStreamTest[] = "binary_stream_test";

}  // namespace

TEST(BinaryStream, ValuesInMachineOrderAndStrings) {
  ScratchFolder folder;
  const LString path = folder / "values.bin";
  {
    BinaryStream out;
    ASSERT_TRUE(out.OpenWriteOnly(path, fm_Binary, false, fc_CreateOrTruncate, kBinaryStreamTest, __LINE__));
    out << LONG(-2) << DWORD(0x01020304) << short(-3) << static_cast<unsigned short>(7) << 'x'
        << LString("abc") << LString();
    LString zero("a");
    zero += '\0';
    zero += "b";
    out << zero;
    EXPECT_EQ(out.Length(), 4 + 4 + 2 + 2 + 1 + 7 + 4 + 7);  // pending bytes count
  }
  EXPECT_EQ(folder.Get("values.bin"),
            std::string("\xFE\xFF\xFF\xFF\x04\x03\x02\x01\xFD\xFF\x07\x00x\x03\x00\x00\x00" "abc"
                        "\x00\x00\x00\x00\x03\x00\x00\x00" "a\0b",
                        31));
  BinaryStream in;
  ASSERT_TRUE(in.OpenReadOnly(path, fm_Binary, false, kBinaryStreamTest, __LINE__));
  LONG l;
  DWORD d;
  short s;
  unsigned short us;
  char c;
  LString abc, empty("old"), cut;
  in >> l >> d >> s >> us >> c >> abc >> empty >> cut;
  EXPECT_EQ(l, -2);
  EXPECT_EQ(d, 0x01020304u);
  EXPECT_EQ(s, -3);
  EXPECT_EQ(us, 7);
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(abc, "abc");
  EXPECT_EQ(empty, "");
  EXPECT_EQ(cut, "a");  // cut at the embedded zero
}

// Outside data: a value or string that runs past the end raises; no huge allocation.
TEST(BinaryStream, ShortDataRaises) {
  const char bytes[] = {1, 0};
  BinaryStream in(bytes, sizeof bytes);
  LONG value = 5;
  try {
    in >> value;
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), "Unexpected end of Buffer: 4 bytes asked, 2 read");
  }
  const char huge[] = {'\xF0', '\xFF', '\xFF', '\x7F', 'a'};
  BinaryStream lengths(huge, sizeof huge);
  LString text;
  try {
    lengths >> text;
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), "String of 2147483632 bytes, but only 1 bytes left in Buffer");
  }
}

TEST(BinaryStream, ReadsAtTheEndDeliverWhatIsThere) {
  ScratchFolder folder;
  folder.Put("six.bin", "abcdef");
  BinaryStream in;
  ASSERT_TRUE(in.OpenReadOnly(folder / "six.bin", fm_Binary, false, kBinaryStreamTest, __LINE__));
  char four[4];
  EXPECT_EQ(in.Read(four, 4), 4);
  EXPECT_EQ(in.Read(four, 4), 2);  // the two bytes left, not lost
  EXPECT_EQ(std::string(four, 2), "ef");
  EXPECT_EQ(in.Read(four, 4), 0);
  EXPECT_EQ(in.Position(), 6);

  EXPECT_EQ(in.Position(2), 2);  // inside the buffered bytes
  EXPECT_EQ(in.Read(four, 2), 2);
  EXPECT_EQ(std::string(four, 2), "cd");
  EXPECT_THROW(in.Position(7), Xmsg);
  EXPECT_TRUE(in.Rebuffer());
  EXPECT_EQ(in.Position(), 4);
}

TEST(BinaryStream, LargeTransfersBypassTheBuffer) {
  ScratchFolder folder;
  const LString path = folder / "large.bin";
  std::string data(200000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  {
    BinaryStream out;
    ASSERT_TRUE(out.OpenWriteOnly(path, fm_Binary, false, fc_CreateOrTruncate, kBinaryStreamTest, __LINE__));
    out.Write(data.data(), 10);
    EXPECT_EQ(out.Position(), 10);
    out.Write(data.data() + 10, 150000);  // straight to the file, after the pending 10
    out.Write(data.data() + 150010, static_cast<int>(data.size() - 150010));
    EXPECT_EQ(out.Length(), static_cast<LONG>(data.size()));
    EXPECT_THROW(out.Position(0), Xmsg);  // "set position called in write binary stream"
  }
  EXPECT_EQ(folder.Get("large.bin"), data);

  BinaryStream in;
  ASSERT_TRUE(in.OpenReadOnly(path, fm_Binary, false, kBinaryStreamTest, __LINE__));
  std::string back(data.size(), '\0');
  EXPECT_EQ(in.Read(back.data(), 3), 3);
  EXPECT_EQ(in.Read(back.data() + 3, 150000), 150000);
  EXPECT_EQ(in.Read(back.data() + 150003, 100000), static_cast<int>(data.size() - 150003));
  EXPECT_EQ(back, data);
}

TEST(BinaryStream, OpensAndNames) {
  BinaryStream closed;
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_EQ(closed.Name(), "(empty)");
  EXPECT_FALSE(closed.OpenReadOnly("/nonexistent/folder/x.bin", fm_Binary, false, kBinaryStreamTest, __LINE__));
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_THROW(BinaryStream(nullptr, 3), Xmsg);
  BinaryStream memory("ab", 2);
  EXPECT_EQ(memory.Name(), "Buffer");
  EXPECT_EQ(memory.Length(), 2);
}

TEST(TextStream, LengthLinesAndAll) {
  ScratchFolder folder;
  folder.Put("ten.txt", "line1\nab\nc");
  ReadTextStream text(folder / "ten.txt", false, kBinaryStreamTest, __LINE__);
  EXPECT_EQ(text.length(), 9);  // one less than the window
  EXPECT_EQ(text.readline(), "line1");
  EXPECT_EQ(text.position(), 6);
  EXPECT_EQ(text.peek(), 'a');
  EXPECT_EQ(text.read(), 'a');
  EXPECT_EQ(text.readline(), "b");
  EXPECT_EQ(text.readline(), "c");
  EXPECT_TRUE(text.eof());
  EXPECT_THROW(text.peek(), Xmsg);  // "Error - peek called on eof"
  text.goto_sof();
  EXPECT_EQ(text.ReadAll(), "line1\nab\nc");
  EXPECT_EQ(text.ReadAll(), "");
  try {
    text.position(-1);
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), "trying to set position beyond beginning of file");
  }
  EXPECT_THROW(text.position(11), Xmsg);
  text.close();
  EXPECT_EQ(text.get_sof(), -1);
  EXPECT_THROW(text.position(), Xmsg);  // "file not open"

  try {
    ReadTextStream missing(folder / "missing.txt", false, kBinaryStreamTest, __LINE__);
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), folder / "missing.txt" + " does not exist");
  }
}

TEST(TextStream, LogicalWindow) {
  ScratchFolder folder;
  folder.Put("window.txt", "0123456789");
  ReadTextStream text(folder / "window.txt", false, kBinaryStreamTest, __LINE__);
  text.set_sof(2);
  text.set_eof(6);
  EXPECT_TRUE(text.IsLogicalFile());
  EXPECT_EQ(text.position(), 0);
  EXPECT_EQ(text.length(), 3);
  EXPECT_EQ(text.ReadAll(), "2345");
  char buffer[8];
  text.position(1);
  EXPECT_EQ(text.read(buffer, 8), 3u);  // no further than the end mark, rest zero-filled
  EXPECT_EQ(std::string(buffer, 8), std::string("345\0\0\0\0\0", 8));
  text.position(0);
  EXPECT_EQ(text.read_to_delim('9'), "2345");

  EXPECT_THROW(text.set_eof(2), Xmsg);  // before start + 1
  EXPECT_THROW(text.set_eof(11), Xmsg);
  EXPECT_THROW(text.set_sof(10), Xmsg);
  text.reset_file_limits();
  EXPECT_FALSE(text.IsLogicalFile());
  EXPECT_EQ(text.ReadAll(), "0123456789");

  text.set_sof(0);
  text.set_eof(0);  // taken as 1
  EXPECT_EQ(text.get_eof(), 1);
}

TEST(TextStream, MemoryLinesDropTheCarriageReturn) {
  const char bytes[] = "a\r\nb";
  ReadTextStream text(bytes, 4);
  EXPECT_EQ(text.readline(), "a");
  EXPECT_EQ(text.readline(), "b");
  EXPECT_EQ(text.peek(), 0);
}

TEST(TextStream, WritingBuffersAndCopies) {
  ScratchFolder folder;
  const LString path = folder / "out.txt";
  {
    WriteTextStream out(path, false, kBinaryStreamTest, __LINE__);
    out << LString("first") << ' ';
    out.write_line("line");
    EXPECT_EQ(folder.Get("out.txt"), "");  // still in the buffer
    const std::string big(70000, 'z');
    out.Write(big.data(), static_cast<int>(big.size()));  // straight to the file
    EXPECT_EQ(folder.Get("out.txt").size(), 12u + 70000u);  // "first line\r\n" and the run
  }
  // Text mode on the disk: LF becomes CR LF.
  EXPECT_EQ(folder.Get("out.txt").substr(0, 12), "first line\r\n");

  folder.Put("source.txt", "copy me\n");
  ReadTextStream source(folder / "source.txt", false, kBinaryStreamTest, __LINE__);
  WriteTextStream copy(folder / "copy.txt", false, kBinaryStreamTest, __LINE__);
  copy << source;
  copy.close();
  EXPECT_EQ(folder.Get("copy.txt"), "copy me\r\n");
}
