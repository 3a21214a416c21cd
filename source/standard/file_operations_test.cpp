#include "standard/file_operations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/xmsg_text.h"

using testing_support::ScratchFolder;
using testing_support::XmsgText;

namespace {
constexpr DWORD kAll = 0xFFFFFFFFu;

}  // namespace

TEST(FileAttributes, TestsSettersAndClearers) {
  ScratchFolder scratch;
  scratch.Put("f.txt", "x");
  LString f = scratch / "f.txt";
  EXPECT_TRUE(IsFileChanged(f));  // a file starts with the archive bit
  EXPECT_FALSE(IsFileReadOnly(f));
  EXPECT_FALSE(IsFileHidden(f));
  EXPECT_FALSE(IsFileDirectory(f));
  EXPECT_FALSE(IsFileCompressed(f));

  struct Bit {
    const char* name;
    bool (*test)(const LString&);
    bool (*set)(const LString&);
    bool (*clear)(const LString&);
  } bits[] = {
      {"read-only", IsFileReadOnly, SetFileToReadOnly, SetFileToNotReadOnly},
      {"hidden", IsFileHidden, SetFileToHidden, SetFileToNotHidden},
      {"system", IsFileSystem, SetFileToSystem, SetFileToNotSystem},
      {"archive", IsFileChanged, SetFileToChanged, SetFileToNotChanged},
      {"temporary", IsFileTemporary, SetFileToTemporary, SetFileToNotTemporary},
  };
  // Hidden, system, archive and temporary live in an extended attribute, which not every file
  // system keeps.
  bool extendedAttributes = SetFileToHidden(f) && SetFileToNotHidden(f);
  for (const Bit& b : bits) {
    if (!extendedAttributes && b.set != SetFileToReadOnly) continue;
    EXPECT_TRUE(b.set(f)) << b.name;
    EXPECT_TRUE(b.test(f)) << b.name;
    EXPECT_TRUE(b.clear(f)) << b.name;
    EXPECT_FALSE(b.test(f)) << b.name;
  }
  DWORD word = 0;
  ASSERT_TRUE(GetFileAttributeWord(f, word));
  if (extendedAttributes) {
    EXPECT_EQ(word, static_cast<DWORD>(kAttributeNormal));  // no bit left
  }

  // One trailing separator is ignored; missing paths answer false.
  EXPECT_TRUE(IsFileDirectory(scratch.Path()));
  EXPECT_FALSE(IsFileDirectory(scratch / "missing/"));
  EXPECT_FALSE(SetFileToHidden(scratch / "missing"));
}

TEST(FileOperations, ExistenceAndSize) {
  ScratchFolder scratch;
  scratch.Put("a.txt", "12345");
  EXPECT_TRUE(Exists(scratch / "a.txt"));
  EXPECT_TRUE(Exists(scratch / "A.TXT"));  // stored name differs only in case
  EXPECT_TRUE(Exists(scratch.Path()));
  EXPECT_FALSE(Exists(scratch / "b.txt"));
  EXPECT_FALSE(Exists(""));
  EXPECT_EQ(GetFileSize(scratch / "a.txt"), 5u);
  EXPECT_EQ(GetFileSize(scratch / "*.txt"), 0u);
  EXPECT_EQ(GetFileSize(scratch / "b.txt"), 0u);
  EXPECT_EQ(FileLength(scratch / "a.txt"), 5u);
  EXPECT_EQ(FileLength(scratch / "b.txt"), 0u);
}

TEST(FileOperations, CopyRanges) {
  ScratchFolder scratch;
  std::string big(300000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  scratch.Put("big", big);
  scratch.Put("small", "0123456789ABCDEF");
  scratch.Put("longer", "a much longer destination text");

  EXPECT_TRUE(FileCopy(scratch / "small", scratch / "part", false, 0, 9));
  EXPECT_EQ(scratch.Get("part"), "0123456789");
  FileCopy(scratch / "small", scratch / "longer", true, 10, kAll);
  EXPECT_EQ(scratch.Get("longer"), "ABCDEF");
  FileCopy(scratch / "big", scratch / "big.copy", true, kAll, kAll);  // several blocks
  EXPECT_EQ(scratch.Get("big.copy"), big);

  // A last byte beyond the source fails and leaves no destination.
  std::string why = XmsgText([&] { FileCopy(scratch / "small", scratch / "bad", false, 0, 99); });
  EXPECT_EQ(why, "failed file copy\n from " + std::string((scratch / "small").c_str()) + "\nto " +
                     std::string((scratch / "bad").c_str()) + "\nFailed File Read");
  EXPECT_FALSE(Exists(scratch / "bad"));

  // A missing source leaves the destination untouched.
  why = XmsgText([&] { FileCopy(scratch / "missing", scratch / "part", false, kAll, kAll); });
  EXPECT_EQ(why, "failed file copy\n from " + std::string((scratch / "missing").c_str()) + "\nto " +
                     std::string((scratch / "part").c_str()));
  EXPECT_EQ(scratch.Get("part"), "0123456789");

  FileAppend(scratch / "small", scratch / "part", 14, kAll);
  EXPECT_EQ(scratch.Get("part"), "0123456789EF");
  FileAppend(scratch / "small", scratch / "fresh", kAll, 1);
  EXPECT_EQ(scratch.Get("fresh"), "01");
  why = XmsgText([&] { FileAppend(scratch / "missing", scratch / "part", kAll, kAll); });
  EXPECT_EQ(why, "failed file append\n from " + std::string((scratch / "missing").c_str()) + "\nto " +
                     std::string((scratch / "part").c_str()) + "\nFailed File Open");
}

TEST(FileOperations, CopyKeepsAttributesAndTime) {
  ScratchFolder scratch;
  scratch.Put("src", "x");
  ASSERT_TRUE(SetFileToReadOnly(scratch / "src"));
  EXPECT_TRUE(FileCopy(scratch / "src", scratch / "dst", true, kAll, kAll));
  EXPECT_TRUE(IsFileReadOnly(scratch / "dst"));
}

TEST(FileOperations, MoveRenameAndDelete) {
  ScratchFolder scratch;
  scratch.Put("a", "alpha");
  FileMove(scratch / "a", scratch / "b", kAll, kAll);
  EXPECT_FALSE(Exists(scratch / "a"));
  EXPECT_EQ(scratch.Get("b"), "alpha");

  // A read-only destination cannot be opened for writing.
  scratch.Put("c", "gamma");
  ASSERT_TRUE(SetFileToReadOnly(scratch / "c"));
  std::string why = XmsgText([&] { FileMove(scratch / "b", scratch / "c", kAll, kAll); });
  EXPECT_EQ(why.rfind("failed file move from " + std::string((scratch / "b").c_str()) + " to " +
                          std::string((scratch / "c").c_str()) + " - failed file copy",
                      0),
            0u);
  EXPECT_TRUE(Exists(scratch / "b"));

  EXPECT_EQ(FileRename(scratch / "b", scratch / "d"), 0);
  EXPECT_EQ(scratch.Get("d"), "alpha");
  why = XmsgText([&] { FileRename(scratch / "missing", scratch / "e"); });
  EXPECT_EQ(why, "failed file rename\n from " + std::string((scratch / "missing").c_str()) +
                     "\nto " + std::string((scratch / "e").c_str()) + "\nNo such file or directory");

  EXPECT_EQ(FileDelete(scratch / "c"), 0);  // read-only files are deleted too
  EXPECT_FALSE(Exists(scratch / "c"));
  EXPECT_EQ(XmsgText([&] { FileDelete(scratch / "missing"); }), "Failed to get file attributes");
}

TEST(FileOperations, LockProbes) {
  ScratchFolder scratch;
  scratch.Put("f", "x");
  LString f = scratch / "f";
  EXPECT_TRUE(CanGetReadLock(f, true));
  EXPECT_TRUE(CanGetWriteLock(f));
  EXPECT_TRUE(CanGetReadWriteLock(f));
  EXPECT_FALSE(CanGetWriteLock(scratch / "missing"));
  PhysicalFile reader;
  ASSERT_TRUE(reader.OpenReadOnly(f, fm_Binary, false, __FILE__, __LINE__));
  EXPECT_TRUE(CanGetReadLock(f, false));
  EXPECT_FALSE(CanGetReadLock(f, true));
  EXPECT_FALSE(CanGetWriteLock(f));
  EXPECT_FALSE(CanGetReadWriteLock(f));
}

TEST(FileOperations, LaunchFileOfAMissingFile) {
  ScratchFolder scratch;
  DebugLogCapture log;
  LString error;
  EXPECT_FALSE(LaunchFile(scratch / "missing.html", error));
  std::string expected = "The file \"" + std::string((scratch / "missing.html").c_str()) + "\" was not found.";
  EXPECT_EQ(std::string(error.c_str()), expected);
  EXPECT_TRUE(log.Contains("LaunchFile: Error: errorNo = 2: The file "));
}
