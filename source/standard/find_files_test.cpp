#include "standard/find_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "platform/os.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;

namespace {

// The names a walk finds, sorted.
std::set<std::string> Walk(const LString& pattern, long mask) {
  std::set<std::string> names;
  FFblk block;
  for (int found = FindFirst(pattern, &block, mask); found == 0; found = FindNext(&block))
    names.insert(block.ff_filename);
  return names;
}

}  // namespace

TEST(FindFiles, PatternsAndAttributeMasks) {
  ScratchFolder scratch;
  scratch.Put("a.log", "1");
  scratch.Put("B.LOG", "22");
  scratch.Put("c.txt", "333");
  scratch.Put("sub/d.log", "4");
  using Names = std::set<std::string>;
  EXPECT_EQ(Walk(scratch / "*.log", 0), (Names{"B.LOG", "a.log"}));
  EXPECT_EQ(Walk(scratch / "?.txt", 0), (Names{"c.txt"}));
  EXPECT_EQ(Walk(scratch / "*", 16), (Names{".", "..", "sub"}));
  EXPECT_EQ(Walk(scratch / "*.*", 1 | 2 | 4 | 32 | 128), (Names{"B.LOG", "a.log", "c.txt"}));
  EXPECT_EQ(Walk(scratch / "*", 0), (Names{".", "..", "B.LOG", "a.log", "c.txt", "sub"}));
  EXPECT_EQ(Walk(scratch / "b.log", 0), (Names{"B.LOG"}));  // case is ignored
  EXPECT_TRUE(Walk(scratch / "*.none", 0).empty());
  EXPECT_TRUE(Walk(scratch / "missing/*", 0).empty());
  // Read-only files only.
  ASSERT_TRUE(SetFileToReadOnly(scratch / "c.txt"));
  EXPECT_EQ(Walk(scratch / "*", 1), (Names{"c.txt"}));
}

TEST(FindFiles, FillsTheRecord) {
  ScratchFolder scratch;
  scratch.Put("data.bin", "12345");
  FFblk block;
  ASSERT_EQ(FindFirst(scratch / "data.bin", &block, 0), 0);
  EXPECT_EQ(block.ff_size, 5);
  EXPECT_EQ(block.ff_attr, static_cast<DWORD>(kAttributeArchive));
  EXPECT_STREQ(block.ff_filename, "data.bin");
  platform::CalendarTime now = platform::LocalNow();
  EXPECT_EQ(block.ff_date >> 9, now.year - 1980);
  EXPECT_EQ((block.ff_date >> 5) & 15, now.month);
  EXPECT_EQ(FindNext(&block), -1);
  // One block serves one search.
  EXPECT_THROW(FindFirst(scratch / "*", &block, 0), Xfatal);
  FFblk unused;
  EXPECT_THROW(FindNext(&unused), Xfatal);
}

TEST(FindFiles, SizeKeepsTheLow32Bits) {
  ScratchFolder scratch;
  scratch.Put("huge", "");
  std::error_code error;
  std::filesystem::resize_file(scratch.Native("huge"), (std::uintmax_t(1) << 32) + 10, error);
  if (error) GTEST_SKIP() << "no sparse files here";
  FFblk block;
  ASSERT_EQ(FindFirst(scratch / "huge", &block, 0), 0);
  EXPECT_EQ(block.ff_size, 10);
  EXPECT_EQ(GetFileSize(scratch / "huge"), 10u);
}

TEST(FindFiles, PacksDosDateAndTime) {
  WORD date = 0, time = 0;
  PackDosDateTime(0, date, time);  // 1970: before the DOS epoch
  EXPECT_EQ(date, (1 << 5) | 1);
  EXPECT_EQ(time, 0);
  platform::CalendarTime local{2011, 7, 14, 13, 45, 31, 0, 0};
  PackDosDateTime(platform::LocalToUnix(local), date, time);
  EXPECT_EQ(date, ((2011 - 1980) << 9) | (7 << 5) | 14);
  EXPECT_EQ(time, (13 << 11) | (45 << 5) | 15);
}

TEST(FindFiles, TimeStampAsDateTime) {
  WORD date = ((2011 - 1980) << 9) | (7 << 5) | 14;
  WORD time = (13 << 11) | (45 << 5) | 15;
  EXPECT_EQ(DosDateTime(date, time).CollapsedString(), "20110714134530");
  EXPECT_TRUE(DosDateTime(0, 0).IsNull());

  ScratchFolder scratch;
  scratch.Put("f", "x");
  FFblk block;
  ASSERT_EQ(FindFirst(scratch / "f", &block, 0), 0);
  DateTime stamp;
  stamp << block;
  EXPECT_EQ(stamp, GetFileDateTime(scratch / "f"));
  EXPECT_LE(DateTime::Now() - stamp, Duration(5));
  EXPECT_TRUE(GetFileDateTime(scratch / "*").IsNull());
  EXPECT_TRUE(GetFileDateTime(scratch / "missing").IsNull());
}
