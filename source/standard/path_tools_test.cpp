#include "standard/path_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/file_system.h"
#include "support/scratch_folder.h"
#include "standard/exceptions.h"

namespace {

struct PathCase {
  const char* function;
  std::function<LString()> call;
  const char* expected;
};

std::string Text(const LString& s) { return std::string(s.c_str(), s.length()); }

}  // namespace

// The string tools on "/" paths and on Windows forms from stored data ("\" separators, a drive
// at the start). One row per case.
TEST(PathTools, StringFunctionsTable) {
  const PathCase cases[] = {
      {"AddBackSlash", [] { return AddBackSlash(""); }, "/"},
      {"AddBackSlash", [] { return AddBackSlash("/data"); }, "/data/"},
      {"AddBackSlash", [] { return AddBackSlash("/data/"); }, "/data/"},
      {"AddBackSlash", [] { return AddBackSlash("C:\\data\\"); }, "C:\\data\\"},
      {"AddBackSlash", [] { return AddBackSlash("C:"); }, "C:/"},
      {"ForceBackSlash", [] { return ForceBackSlash("a/b\\c/"); }, "a\\b\\c\\"},
      {"ForceForwardSlash", [] { return ForceForwardSlash("a\\b/c\\"); }, "a/b/c/"},
      {"JustExtension", [] { return JustExtension("/a/b.txt"); }, "txt"},
      {"JustExtension", [] { return JustExtension("file."); }, ""},
      {"JustExtension", [] { return JustExtension("dir.old\\file"); }, ""},
      {"JustFileName", [] { return JustFileName("C:\\a\\b.txt"); }, "b.txt"},
      {"JustFileName", [] { return JustFileName("/a/b.txt"); }, "b.txt"},
      {"JustFileName", [] { return JustFileName("C:b.txt"); }, "b.txt"},
      {"JustFileName", [] { return JustFileName("C:\\a\\"); }, ""},
      {"JustFileName", [] { return JustFileName("b.txt"); }, "b.txt"},
      {"JustFileName", [] { return JustFileName("ab:c.txt"); }, "ab:c.txt"},  // not a drive
      {"JustFileName", [] { return JustFileName("x/a:b"); }, "a:b"},
      {"JustName", [] { return JustName("a.b.c"); }, "a.b"},
      {"JustName", [] { return JustName("/x/report.rpt"); }, "report"},
      {"JustName", [] { return JustName("dir.old/file"); }, "file"},
      {"JustPathName", [] { return JustPathName("C:\\a\\b.txt"); }, "C:\\a\\"},
      {"JustPathName", [] { return JustPathName("/a/b.txt"); }, "/a/"},
      {"JustPathName", [] { return JustPathName("C:b.txt"); }, "C:"},
      {"JustPathName", [] { return JustPathName("file.txt"); }, ""},
      {"JustDriveName", [] { return JustDriveName("C:\\a"); }, "C:"},
      {"JustDriveName", [] { return JustDriveName("/a/b"); }, ""},
      {"JustPath", [] { return JustPath("C:\\a\\b.txt"); }, "\\a\\"},
      {"JustPath", [] { return JustPath("/a/b.txt"); }, "/a/"},
      {"DefaultExtension", [] { return DefaultExtension("C:\\a\\", "txt"); }, "C:\\a\\"},
      {"DefaultExtension", [] { return DefaultExtension("/a/", "txt"); }, "/a/"},
      {"DefaultExtension", [] { return DefaultExtension("C:", "txt"); }, "C:"},
      {"DefaultExtension", [] { return DefaultExtension("a", ""); }, "a."},
      {"DefaultExtension", [] { return DefaultExtension("a", "txt"); }, "a.txt"},
      {"DefaultExtension", [] { return DefaultExtension("a", ".txt"); }, "a.txt"},
      {"DefaultExtension", [] { return DefaultExtension("a.doc", "txt"); }, "a.doc"},
      {"DefaultExtension", [] { return DefaultExtension("", "txt"); }, ""},
      {"ForceExtension", [] { return ForceExtension("a.doc", ".txt"); }, "a.txt"},
      {"ForceExtension", [] { return ForceExtension("a.doc", "txt"); }, "a.txt"},
      {"ForceExtension", [] { return ForceExtension("", "txt"); }, ""},
      {"ForceExtension", [] { return ForceExtension("/a/", "txt"); }, "/a/"},
      {"ForceExtension", [] { return ForceExtension("/a/b", "txt"); }, "/a/b.txt"},
      {"DefaultPath", [] { return DefaultPath("b.txt", "/data"); }, "/data/b.txt"},
      {"DefaultPath", [] { return DefaultPath("x/b.txt", "/data"); }, "x/b.txt"},
      {"DefaultPath", [] { return DefaultPath("C:b.txt", "/data"); }, "C:b.txt"},
      {"FileNameMerge", [] { return FileNameMerge("C", "\\a", "b", "txt"); }, "C:\\a/b.txt"},
      {"FileNameMerge", [] { return FileNameMerge("", "/a/", "b", ".txt"); }, "/a/b.txt"},
      {"FileNameMerge", [] { return FileNameMerge("", "", "b", ""); }, "b"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(Text(c.call()), c.expected) << c.function << " gave the wrong result";
  }
}

TEST(PathTools, ExtensionPositions) {
  EXPECT_EQ(HasExtension("dir.old\\file"), -1);
  EXPECT_EQ(HasExtension("dir.old/file"), -1);
  EXPECT_EQ(HasExtension("file."), 4);
  EXPECT_EQ(HasExtension("C:file.txt"), 6);  // a colon does not end the search
  EXPECT_EQ(HasExtension("noext"), -1);
}

TEST(PathTools, FileNameSplitReportsItsParts) {
  LString drive, folder, name, extension;
  EXPECT_EQ(FileNameSplit("C:\\a\\b\\c.txt", drive, folder, name, extension),
            kSplitDrive | kSplitDirectory | kSplitFileName | kSplitExtension);
  EXPECT_EQ(drive, "C:");
  EXPECT_EQ(folder, "\\a\\b\\");
  EXPECT_EQ(name, "c");
  EXPECT_EQ(extension, ".txt");

  EXPECT_EQ(FileNameSplit("/a/*.log", drive, folder, name, extension),
            kSplitWildcards | kSplitDirectory | kSplitFileName | kSplitExtension);
  EXPECT_EQ(drive, "");
  EXPECT_EQ(folder, "/a/");
  EXPECT_EQ(name, "*");

  EXPECT_EQ(FileNameSplit("/a/b/", drive, folder, name, extension), kSplitDirectory);
  EXPECT_EQ(folder, "/a/b/");
  EXPECT_EQ(name, "");
}

TEST(PathTools, SplitPathTakesBothSeparators) {
  auto parts = [](const char* path) {
    std::string joined;
    for (const LString& p : SplitPathComponents(path)) joined += "[" + Text(p) + "]";
    return joined;
  };
  EXPECT_EQ(parts("a\\\\b"), "[a][][b]");
  EXPECT_EQ(parts("a//b"), "[a][][b]");
  EXPECT_EQ(parts("\\\\server\\share\\dir\\"), "[][server][share][dir]");
  EXPECT_EQ(parts("/a/b/"), "[a][b]");
  EXPECT_EQ(parts("a/b\\c"), "[a][b][c]");
  EXPECT_EQ(parts(""), "[]");
  StringList list = SplitPath("\\\\server\\share\\dir\\");
  ASSERT_EQ(list.Count(), 4u);
  EXPECT_EQ(list[0], "");
  EXPECT_EQ(list[3], "dir");
}

TEST(PathTools, StaysBelowRefusesRootedPathsAndParentSteps) {
  EXPECT_TRUE(StaysBelow("a/b.txt"));
  EXPECT_TRUE(StaysBelow("a\\..b\\c"));
  EXPECT_FALSE(StaysBelow("/a"));
  EXPECT_FALSE(StaysBelow("\\a"));
  EXPECT_FALSE(StaysBelow("a/../../b"));
  EXPECT_FALSE(StaysBelow("a\\..\\b"));
}

TEST(PathTools, NextPathTakesTheFirstField) {
  LString list = "a;b;c";
  EXPECT_EQ(NextPath(list, ";"), "a");
  EXPECT_EQ(list, "b;c");
  list = "a::b";
  EXPECT_EQ(NextPath(list, "::"), "a");
  EXPECT_EQ(list, "b");
  EXPECT_EQ(NextPath(list, ";"), "b");
  EXPECT_EQ(list, "");
  EXPECT_THROW(NextPath(list, ";"), Xfatal);
}

TEST(PathTools, WildCards) {
  EXPECT_TRUE(isWildCard("/a/*.txt"));
  EXPECT_TRUE(isWildCard("a?"));
  EXPECT_FALSE(isWildCard("/a/b.txt"));
}

TEST(PathTools, FullPathNameResolvesAgainstTheCurrentFolder) {
  testing_support::ScratchFolder scratch;
  EXPECT_EQ(FullPathName("/a/./b/../c"), "/a/c");
  EXPECT_EQ(FullPathName("\\a\\b\\"), "/a/b/");
  EXPECT_EQ(FullPathName("/a//b"), "/a/b");
  EXPECT_EQ(FullPathName("/.."), "/");
  EXPECT_EQ(FullPathName("\\\\server\\share\\x"), "//server/share/x");
  std::string current = platform::CurrentDirectory();
  EXPECT_EQ(Text(FullPathName("x/y.txt")), current + "/x/y.txt");
}

TEST(PathTools, IsDirIgnoresOneTrailingSeparator) {
  testing_support::ScratchFolder scratch;
  scratch.Put("f.txt", "x");
  EXPECT_TRUE(isDir(scratch.Path()));
  EXPECT_TRUE(isDir(scratch / "."));
  EXPECT_FALSE(isDir(scratch / "f.txt"));
  EXPECT_FALSE(isDir(scratch / "missing"));
}

TEST(PathTools, ExecutablePathEndsInASeparator) {
  LString path = GetExecutablePath();
  ASSERT_GT(path.length(), 1u);
  EXPECT_EQ(path[path.length() - 1], '/');
  EXPECT_TRUE(isDir(path));
}
