#include "standard/directory.h"

#include <gtest/gtest.h>

#include "standard/memory_stream.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;

TEST(DirectoryEntry, DescribesAPathOrTheFirstMatch) {
  ScratchFolder scratch;
  scratch.Put("data/a.log", "12345");
  DirectoryEntry entry;
  ASSERT_TRUE(GetDirectoryEntry(scratch / "data/*.log", entry));
  EXPECT_EQ(entry.Name(), "a.log");
  EXPECT_EQ(entry.Size(), 5u);
  EXPECT_EQ(entry.Type(), DirectoryEntry::file);
  EXPECT_TRUE(entry.Archive());
  EXPECT_FALSE(entry.ReadOnly());
  EXPECT_LE(DateTime::Now() - entry.TimeStamp(), Duration(5));

  ASSERT_TRUE(GetDirectoryEntry(scratch / "data", entry));
  EXPECT_EQ(entry.Name(), "data");
  EXPECT_EQ(entry.Type(), DirectoryEntry::directory);

  EXPECT_FALSE(GetDirectoryEntry(scratch / "missing", entry));
  EXPECT_EQ(entry.Name(), "data");
}

TEST(DirectoryEntry, StreamsNameSizeAndTypeOnly) {
  DirectoryEntry entry(DirectoryEntry::file);
  entry.Name("report.rpt");
  entry.Size(4096);
  entry.Attribute(33);
  entry.TimeStamp(DateTime(Date(5, 3, 2024), Time(14, 5, 0)));
  DirectoryEntry copy(entry);
  EXPECT_EQ(copy.TimeStamp(), entry.TimeStamp());

  XDRInOutStream stream;
  static_cast<InStream&>(stream) << entry;
  // XDR: the counted name padded to 4 bytes, then size and type as 32-bit big-endian words.
  EXPECT_EQ(stream.Len(), 4u + 12u + 4u + 4u);
  DirectoryEntry back;
  static_cast<const OutStream&>(stream) >> back;
  EXPECT_EQ(back.Name(), "report.rpt");
  EXPECT_EQ(back.Size(), 4096u);
  EXPECT_EQ(back.Type(), DirectoryEntry::file);
  EXPECT_EQ(back.Attribute(), 0u);
  EXPECT_EQ(back.TimeStamp(), DateTime(Date(1, 1, 1980), Time(0, 0, 0)));
}
