#include "standard/chm_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect_testing/expect_fatal.h"
#include "support/chm_fixture.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::HelpFile;
using testing_support::Ivb;

const std::string kStrings = std::string("\0a/b.htm\0c.htm\0", 15);  // a/b.htm at 1, c.htm at 9

std::string Text(const MemoryBuffer& buffer) { return std::string(buffer.DataPtr(), buffer.Len()); }

}  // namespace

TEST(ChmFile, ContextIdsLeadToPages) {
  testing_support::ScratchFolder dir;
  dir.Put("help.chm", HelpFile({{"/#IVB", Ivb({{1000, 1}, {1000, 9}, {1002, 9}})},
                                {"/#STRINGS", kStrings},
                                {"/a/", ""},
                                {"/a/b.htm", "<p>page b</p>"},
                                {"/c.htm", "<p>page c</p>"}}));
  ChmFile help;
  ASSERT_TRUE(help.Open(dir / "help.chm"));
  EXPECT_TRUE(help.HasContext(1000));
  EXPECT_EQ(Text(help.GetItem(1000u)), "<p>page b</p>");  // the first entry of an id stays
  EXPECT_EQ(Text(help.GetItem(1002u)), "<p>page c</p>");
  EXPECT_EQ(help.GetItem(1001u).Len(), 0u);
  EXPECT_EQ(Text(help.GetItem(LString("c.htm"))), "<p>page c</p>");
  EXPECT_EQ(Text(help.GetItem(LString("a\\b.htm"))), "<p>page b</p>");
  const StringList names = help.GetStreamNames();
  ASSERT_EQ(names.Count(), 4u);
  EXPECT_EQ(names[2], LString("a\\b.htm"));

  DebugLogCapture log;
  EXPECT_EQ(help.ReadStream("missing.htm").Len(), 0u);
  EXPECT_TRUE(log.Contains("ChmFile::ReadStream: Error - failed to open missing.htm"));

  // A second open closes the first; a failed one leaves nothing open.
  EXPECT_FALSE(help.Open(dir / "nothing.chm"));
  EXPECT_FALSE(help.HasContext(1000));
  EXPECT_FATAL(help.ReadStream("c.htm"), "storage != NULL");
}

TEST(ChmFile, FilesWithoutAUsableMap) {
  testing_support::ScratchFolder dir;
  // Only the unused word: an empty map, yet the file opens.
  dir.Put("empty.chm", HelpFile({{"/#IVB", Ivb({})}, {"/#STRINGS", kStrings}}));
  dir.Put("noivb.chm", HelpFile({{"/#STRINGS", kStrings}}));
  dir.Put("zero.chm", HelpFile({{"/#IVB", Ivb({{0, 1}})}, {"/#STRINGS", kStrings}}));
  dir.Put("outside.chm", HelpFile({{"/#IVB", Ivb({{5, 15}})}, {"/#STRINGS", kStrings}}));
  ChmFile help;
  EXPECT_TRUE(help.Open(dir / "empty.chm"));
  EXPECT_FALSE(help.HasContext(1000));
  DebugLogCapture log;
  EXPECT_FALSE(help.Open(dir / "noivb.chm"));
  EXPECT_TRUE(log.Contains("ChmFile::ReadStream: Error - failed to open #IVB"));
  EXPECT_TRUE(log.Contains("ChmFile::Open: Error - Failed to load context map"));
  EXPECT_NE(testing_support::XmsgText([&] { help.Open(dir / "zero.chm"); }).find("contextId != 0"), std::string::npos);
  EXPECT_NE(testing_support::XmsgText([&] { help.Open(dir / "outside.chm"); }).find("stringIndex < bufferStrings.Len()"),
            std::string::npos);
  EXPECT_FALSE(help.HasContext(5));
  dir.Put("junk.chm", "ITSF but nothing else");
  EXPECT_FALSE(help.Open(dir / "junk.chm"));
}

// Sizes in the headers that the help library would allocate unchecked: the file fails to open
// (or the stream to read) instead of asking for hundreds of megabytes.
TEST(ChmFile, DamagedSizesAreRefusedBeforeAllocating) {
  testing_support::ScratchFolder dir;
  const std::string sound = HelpFile({{"/#IVB", Ivb({{7, 1}})}, {"/#STRINGS", kStrings}, {"/a/b.htm", "b"}});
  const std::size_t directory = 0x78, fileDirectoryLength = 0x50;  // the ITSP header; the ITSF field
  const auto patched = [&](std::size_t at, std::uint32_t value) {
    std::string bytes = sound;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
  };
  dir.Put("sound.chm", sound);
  dir.Put("chunk.chm", patched(directory + 0x10, 0x232F05FF));  // a directory chunk of 590 MB
  dir.Put("chunks.chm", patched(directory + 0x28, 1000));      // more chunks than the directory holds
  dir.Put("directory.chm", patched(fileDirectoryLength, 0x7FFFFFFF));
  ChmFile help;
  EXPECT_TRUE(help.Open(dir / "sound.chm"));
  for (const char* name : {"chunk.chm", "chunks.chm", "directory.chm"}) {
    DebugLogCapture log;
    EXPECT_FALSE(help.Open(dir / name)) << name;
    EXPECT_TRUE(log.Contains("is not a compiled help file that can be opened")) << name;
  }
  // A stream whose directory entry claims more bytes than the file holds.
  std::string longer = sound;
  const std::size_t entry = longer.find("/a/b.htm") + 8;  // section, offset, then the length
  ASSERT_EQ(longer.substr(entry + 2, 4), std::string("\x01\0\0\0", 4));  // the last entry, then padding
  longer.replace(entry + 2, 4, "\x8F\xFF\xFF\x7F");
  dir.Put("long.chm", longer);
  ASSERT_TRUE(help.Open(dir / "long.chm"));
  DebugLogCapture log;
  EXPECT_EQ(help.ReadStream("a/b.htm").Len(), 0u);
  EXPECT_TRUE(log.Contains("stream too large: a/b.htm"));
}

TEST(ChmFile, PrivilegeNames) {
  const std::unique_ptr<VarArray> list = ChmFile::GetUserPrivList();
  ASSERT_EQ(list->Count(), 9u);
  EXPECT_EQ((*list)[0].Name(), LString("1"));
  EXPECT_EQ(static_cast<LString>((*list)[0]), LString("privNormal"));
  EXPECT_EQ((*list)[6].Name(), LString("16384"));
  EXPECT_EQ(static_cast<LString>((*list)[6]), LString("privInternalAdmin"));
  EXPECT_EQ((*list)[8].Name(), LString("32768"));
  EXPECT_EQ(static_cast<LString>((*list)[8]), LString("privSuper"));
}
