#include "standard/buffered_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "standard/exceptions.h"
#include "support/scratch_folder.h"
#include "support/xmsg_text.h"

using testing_support::ScratchFolder;
using testing_support::XmsgText;

TEST(BufferedFiles, WriteANewFileThenReadItBack) {
  ScratchFolder scratch;
  LString path = scratch / "out.bin";
  std::string data(70000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);
  {
    WriteBufferedFile out;
    ASSERT_TRUE(out.Open(path, __FILE__, __LINE__));
    EXPECT_TRUE(out.IsOpen());
    EXPECT_EQ(out.GetFileMode(), fm_Binary);
    EXPECT_EQ(out.Write(data.data(), 1000), 1000u);
    EXPECT_EQ(out.Write(data.data() + 1000, static_cast<DWORD>(data.size() - 1000)), data.size() - 1000);
  }  // written out when destroyed
  EXPECT_EQ(scratch.Get("out.bin"), data);

  ReadBufferedFile in;
  ASSERT_TRUE(in.Open(path, __FILE__, __LINE__));
  EXPECT_EQ(in.Length(), data.size());
  std::string back(data.size() + 10, '\0');
  EXPECT_EQ(in.Read(back.data(), 10), 10u);
  EXPECT_EQ(in.Position(), 10u);
  EXPECT_EQ(in.Position(69990), 69990u);
  EXPECT_EQ(in.Read(back.data(), 100), 10u);  // what remains
  EXPECT_EQ(back.substr(0, 10), data.substr(69990));
  EXPECT_EQ(in.Read(back.data(), 100), 0u);
  EXPECT_EQ(XmsgText([&] { in.Position(80000); }), "set position beyond end of physical file");
  EXPECT_TRUE(in.Close());
  EXPECT_FALSE(in.IsOpen());
}

TEST(BufferedFiles, OpenFailuresThrow) {
  ScratchFolder scratch;
  scratch.Put("exists", "x");
  WriteBufferedFile out;
  EXPECT_EQ(XmsgText([&] { out.Open(scratch / "exists", __FILE__, __LINE__); }),
            "Error - PhysicalFile::OpenWriteOnly returned false");
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(scratch.Get("exists"), "x");
  ReadBufferedFile in;
  EXPECT_EQ(XmsgText([&] { in.Open(scratch / "missing", __FILE__, __LINE__); }),
            "Error - PhysicalFile::OpenReadOnly returned false");
}

TEST(BufferedFiles, RefusedOperationsAreFatal) {
  ScratchFolder scratch;
  scratch.Put("f", "abc");
  ReadBufferedFile in;
  ASSERT_TRUE(in.Open(scratch / "f", __FILE__, __LINE__));
  EXPECT_THROW(in.Eof(), Xfatal);
  EXPECT_THROW(in.ReadLine(), Xfatal);
  EXPECT_THROW(in.Write("x", 1), Xfatal);
  EXPECT_THROW(in.Truncate(), Xfatal);
  WriteBufferedFile out;
  ASSERT_TRUE(out.Open(scratch / "g", __FILE__, __LINE__));
  EXPECT_THROW(out.Length(), Xfatal);
  char c;
  EXPECT_THROW(out.Read(&c, 1), Xfatal);
  ReadBufferedFile closed;
  EXPECT_THROW(closed.Length(), Xfatal);
}
