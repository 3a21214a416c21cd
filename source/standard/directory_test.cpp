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

namespace {

std::string Listing(const Directory& directory) {
  std::string text;
  for (Directory::Cursor c(directory); c.Valid(); c++) {
    text += std::string(c().Name().c_str()) + (c().Type() == DirectoryEntry::directory ? "/" : "") + " ";
  }
  return text;
}

}  // namespace

TEST(Directory, ListsSubfoldersThenFiles) {
  ScratchFolder scratch;
  scratch.Put("top/a.txt", "aa");
  scratch.Put("top/sub/b.txt", "b");
  Directory directory;
  directory.Append(DirectoryEntry(DirectoryEntry::file));  // cleared by GetDirectory
  GetDirectory(scratch / "top", directory);
  EXPECT_EQ(directory.Name(), scratch / "top");
  EXPECT_EQ(Listing(directory), "sub/ a.txt ");
  Directory::Cursor last(directory);
  last++;
  EXPECT_EQ(last().Size(), 2u);
  EXPECT_TRUE(last().Archive());

  Directory folders;
  GetDirectoryWithAttrib(16, scratch / "top", folders);
  std::string text = Listing(folders);
  EXPECT_NE(text.find("./ "), std::string::npos);
  EXPECT_NE(text.find("../ "), std::string::npos);
  EXPECT_NE(text.find("sub/ "), std::string::npos);

  Directory files;
  GetFilesInDirectory(scratch / "top/sub/..", files);
  EXPECT_EQ(Listing(files), "a.txt ");
  scratch.Put("only/dir1/.keep", "");
  GetFilesInDirectory(scratch / "only", files);
  EXPECT_EQ(files.Count(), 1u);  // the a.txt from before; "only" adds nothing

  try {
    GetDirectory(scratch / "missing", directory);
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), "Path '" + (scratch / "missing") + "' does not exist.");
  }
}

TEST(Directory, CopiesStreamsAndCursors) {
  Directory directory;
  directory.Name("/data/");
  DirectoryEntry entry(DirectoryEntry::file);
  entry.Name("one.dbx");
  entry.Size(10);
  entry.Attribute(1);
  directory.Append(entry);
  entry.Name("two");
  entry.Type(DirectoryEntry::directory);
  directory.Append(entry);

  Directory copy(directory);
  directory.Clear();
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.Name(), "/data/");
  directory = copy;
  EXPECT_EQ(Listing(directory), "one.dbx two/ ");

  XDRInOutStream stream;
  static_cast<InStream&>(stream) << copy;
  Directory back;
  back.Append(entry);  // replaced by what is read
  static_cast<const OutStream&>(stream) >> back;
  EXPECT_EQ(Listing(back), "one.dbx two/ ");
  EXPECT_EQ(back.Name(), "");
  Directory::Cursor first(back);
  EXPECT_EQ(first().Size(), 10u);
  EXPECT_EQ(first().Attribute(), 0u);
  EXPECT_EQ(first().TimeStamp(), DateTime(Date(1, 1, 1980), Time(0, 0, 0)));

  Directory::Cursor other(copy);
  Directory::Cursor same(back);
  same++;
  first = same;
  EXPECT_EQ(first().Name(), "two");
  EXPECT_THROW(first = other, Xfatal);
}
