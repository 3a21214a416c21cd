#include "standard/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "standard/exceptions.h"
#include "standard/file_exception.h"
#include "standard/file_operations.h"
#include "standard/path_tools.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;

namespace {
// Two lower-case letters, then four digits.
bool IsFreshName(const std::string& name) {
  if (name.size() != 6) return false;
  for (size_t i = 0; i < 6; ++i) {
    const char c = name[i];
    if (i < 2 ? !(c >= 'a' && c <= 'z') : !(c >= '0' && c <= '9')) return false;
  }
  return true;
}
}  // namespace

TEST(CreatePath, CreatesTheFolderPartOnly) {
  ScratchFolder scratch;
  LString created;
  ASSERT_TRUE(CreatePath(scratch / "a/b/c", created));
  EXPECT_TRUE(isDir(scratch / "a/b"));
  EXPECT_FALSE(Exists(scratch / "a/b/c"));
  EXPECT_EQ(created, scratch / "a/b/");
  ASSERT_TRUE(CreatePath(scratch / "a\\b\\c\\"));
  EXPECT_TRUE(isDir(scratch / "a/b/c"));
  EXPECT_TRUE(DirMake(scratch / "d"));
  EXPECT_TRUE(isDir(scratch / "d"));
  // Through an existing file nothing is created.
  scratch.Put("file", "x");
  EXPECT_FALSE(CreatePath(scratch / "file/sub/"));
  EXPECT_FALSE(Exists(scratch / "file/sub"));
  EXPECT_FALSE(CreatePath(scratch / "wild*/x/"));
}

TEST(CreatePath, RandomComponentsBecomeFreshNames) {
  ScratchFolder scratch;
  LString created;
  ASSERT_TRUE(CreatePath(scratch / "data/%RANDOM%/x/", created));
  std::string tail = std::string(created.c_str()).substr((scratch / "data/").length());
  ASSERT_EQ(tail.size(), 9u) << tail;
  EXPECT_TRUE(IsFreshName(tail.substr(0, 6))) << tail;
  EXPECT_EQ(tail.substr(6), "/x/");
  EXPECT_TRUE(isDir(created));
  EXPECT_FALSE(CreatePath(scratch / "data/%random%/x/"));
}

TEST(CreatePath, NetworkShareMustExist) {
  DebugLogCapture log;
  EXPECT_FALSE(CreatePath("\\\\noserver\\noshare\\dir\\"));
  EXPECT_TRUE(log.Contains("Error: CreatePath - sharepoint //noserver/noshare does not exist"));
}

TEST(CreateEmptyFile, FreshAndFixedNames) {
  ScratchFolder scratch;
  LString created;
  ASSERT_TRUE(CreateEmptyFile(scratch / "base", "sub\\%random%.dat", created));
  std::string name = created.c_str();
  ASSERT_EQ(name.size(), std::string("sub/ab1234.dat").size()) << name;
  EXPECT_EQ(name.substr(0, 4), "sub/");
  EXPECT_TRUE(IsFreshName(name.substr(4, 6))) << name;
  EXPECT_EQ(name.substr(10), ".dat");
  EXPECT_TRUE(Exists(scratch / "base/" + created));
  EXPECT_EQ(FileLength(scratch / "base/" + created), 0u);

  ASSERT_TRUE(CreateEmptyFile(scratch / "base", "fixed.txt", created));
  EXPECT_EQ(created, "fixed.txt");
  EXPECT_FALSE(CreateEmptyFile(scratch / "base", "fixed.txt", created));
}

TEST(CreateEmptyFile, RelativeNamesStayBelowTheBase) {
  ScratchFolder scratch;
  LString created;
  EXPECT_FALSE(CreateEmptyFile(scratch / "base", "../escape.txt", created));
  EXPECT_FALSE(CreateEmptyFile(scratch / "base", "sub/../../escape.txt", created));
  EXPECT_FALSE(CreateEmptyFile(scratch / "base", "/etc/escape.txt", created));
  EXPECT_FALSE(CreateEmptyFile(scratch / "base", "C:\\escape.txt", created));
  EXPECT_FALSE(Exists(scratch / "escape.txt"));
}

TEST(DirNuke, DeletesFilesAndOptionallySubfolders) {
  ScratchFolder scratch;
  scratch.Put("top/a.txt", "a");
  scratch.Put("top/sub/b.txt", "b");
  ASSERT_TRUE(SetFileToReadOnly(scratch / "top/a.txt"));
  EXPECT_TRUE(DirNuke(scratch / "top", false));
  EXPECT_FALSE(Exists(scratch / "top/a.txt"));
  EXPECT_TRUE(Exists(scratch / "top/sub/b.txt"));
  EXPECT_TRUE(DirNuke(scratch / "top", true));
  EXPECT_FALSE(Exists(scratch / "top"));
  EXPECT_FALSE(DirNuke(scratch / "top", true));
}

TEST(DirNuke, RemovesLinksWithoutEnteringThem) {
  ScratchFolder scratch;
  scratch.Put("outside/keep.txt", "keep");
  scratch.Put("top/a.txt", "a");
  std::filesystem::create_directory_symlink(scratch.Native("outside"), scratch.Native("top/link"));
  EXPECT_TRUE(DirNuke(scratch / "top", true));
  EXPECT_FALSE(Exists(scratch / "top"));
  EXPECT_EQ(scratch.Get("outside/keep.txt"), "keep");
}

TEST(DirCopy, CopiesAndMovesTrees) {
  ScratchFolder scratch;
  scratch.Put("src/a.txt", "a");
  scratch.Put("src/sub/b.txt", "b");
  scratch.Put("src/.hidden/c.txt", "c");
  EXPECT_TRUE(DirCopy(scratch / "src", scratch / "copy", true));
  EXPECT_EQ(scratch.Get("copy/a.txt"), "a");
  EXPECT_EQ(scratch.Get("copy/sub/b.txt"), "b");
  EXPECT_FALSE(Exists(scratch / "copy/.hidden"));

  // Files set to normal (no attribute bit at all) are copied too.
  ASSERT_TRUE(SetFileAttributeWord(scratch / "src/a.txt", kAttributeNormal));
  EXPECT_TRUE(DirCopy(scratch / "src", scratch / "flat", false));
  EXPECT_EQ(scratch.Get("flat/a.txt"), "a");
  EXPECT_FALSE(Exists(scratch / "flat/sub"));

  EXPECT_TRUE(DirMove(scratch / "src", scratch / "moved", true));
  EXPECT_EQ(scratch.Get("moved/sub/b.txt"), "b");
  EXPECT_FALSE(Exists(scratch / "src/a.txt"));
  EXPECT_FALSE(Exists(scratch / "src/sub/b.txt"));
  EXPECT_TRUE(isDir(scratch / "src/sub"));

  EXPECT_FALSE(DirCopy(scratch / "missing", scratch / "x", true));
}

TEST(DirCopy, RefusesToCopyATreeIntoItself) {
  ScratchFolder scratch;
  scratch.Put("a/f.txt", "f");
  DebugLogCapture log;
  EXPECT_FALSE(DirCopy(scratch / "a", scratch / "a/b", true));
  EXPECT_TRUE(isDir(scratch / "a/b"));
  EXPECT_TRUE(log.Contains("DirCopy - trying to move directory tree to a subdirectory of tree"));
  EXPECT_FALSE(DirMove(scratch / "a", scratch / "a/b", true));
  EXPECT_TRUE(log.Contains("DirMove - trying to move directory tree to a subdirectory of tree"));
  EXPECT_TRUE(DirCopy(scratch / "a", scratch / "a/b", false));
  EXPECT_EQ(scratch.Get("a/b/f.txt"), "f");
}

TEST(DirRemove, LogsWhatTheSystemRefused) {
  ScratchFolder scratch;
  scratch.Put("full/f", "x");
  DebugLogCapture log;
  EXPECT_EQ(DirRemove(scratch / "full"), -1);
  EXPECT_TRUE(log.Contains("Failed directory remove on " + std::string((scratch / "full").c_str()) +
                      " - Directory not empty"));
  EXPECT_EQ(DirRemove(scratch / "full/"), -1);
  DirMake(scratch / "empty");
  EXPECT_EQ(DirRemove(scratch / "empty"), 0);
}

TEST(Folders, CurrentFolderAndDrives) {
  EXPECT_EQ(GetDefaultDisk(), "");
  LString current = DirCWD();
  EXPECT_FALSE(current.empty());
  EXPECT_EQ(GetDefaultDir(""), AddBackSlash(current));
  try {
    GetDefaultDir("C:");
    FAIL();
  } catch (const FileException& e) {
    EXPECT_EQ(e.why(), "Failed Drive Access3");
  }
  EXPECT_EQ(MatchDriveTypes(kDiskFixed), 0u);
  EXPECT_EQ(DiskType('C'), static_cast<DWORD>(kDiskNoRoot));
}

TEST(Folders, VolumeFacts) {
  ScratchFolder scratch;
  EXPECT_GT(DiskFree(scratch.Path()), 0u);
  EXPECT_EQ(DiskFree(scratch / "missing/"), 0u);
  EXPECT_FALSE(VolumeFileSystem(scratch.Path()).empty());
  EXPECT_EQ(VolumeFileSystem(scratch / "missing/"), "");
  EXPECT_EQ(VolumeSerial(scratch.Path()), VolumeSerial(scratch / "."));
  DWORD kind = DiskTypeOfPath(scratch / "not/yet/there/");
  EXPECT_NE(kind, static_cast<DWORD>(kDiskNoRoot));
}
