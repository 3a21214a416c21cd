#include "standard/chm_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect_testing/expect_fatal.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "support/xmsg_text.h"

namespace {

void Le(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The variable-length numbers of the directory: 7 bits a byte, most significant first, the
// high bit set on every byte but the last.
void EncInt(std::string& out, std::uint64_t value) {
  std::string bytes(1, static_cast<char>(value & 0x7F));
  for (value >>= 7; value != 0; value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  out += bytes;
}

// A compiled help file (ITSF version 3) whose streams all sit uncompressed in section 0: the
// header, the header section, a directory of one listing chunk, then the content.
std::string HelpFile(const std::vector<std::pair<std::string, std::string>>& streams) {
  const std::uint32_t chunk = 4096;
  std::string entries, content;
  for (const auto& [path, bytes] : streams) {
    EncInt(entries, path.size());
    entries += path;
    EncInt(entries, 0);  // section 0: uncompressed
    EncInt(entries, content.size());
    EncInt(entries, bytes.size());
    content += bytes;
  }
  std::string listing = "PMGL";
  Le(listing, chunk - 0x14 - entries.size(), 4);  // free space after the entries
  Le(listing, 0, 4);
  Le(listing, 0xFFFFFFFF, 4);
  Le(listing, 0xFFFFFFFF, 4);
  listing += entries;
  listing.resize(chunk, '\0');

  std::string directory = "ITSP";
  for (std::uint32_t word : {1u, 0x54u, 10u, chunk, 2u, 1u, 0xFFFFFFFFu, 0u, 0u, 1u, 0xFFFFFFFFu, 0x409u})
    Le(directory, word, 4);
  directory.append(32, '\0');
  directory += listing;

  const std::uint64_t directoryAt = 0x60 + 0x18, contentAt = directoryAt + directory.size();
  std::string file = "ITSF";
  for (std::uint32_t word : {3u, 0x60u, 1u, 0u, 0x409u}) Le(file, word, 4);
  file.append(32, '\0');
  Le(file, 0x60, 8);
  Le(file, 0x18, 8);
  Le(file, directoryAt, 8);
  Le(file, directory.size(), 8);
  Le(file, contentAt, 8);
  Le(file, 0x1FE, 4);
  Le(file, 0, 4);
  Le(file, contentAt + content.size(), 8);
  Le(file, 0, 8);
  return file + directory + content;
}

std::string Ivb(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
  std::string ivb;
  Le(ivb, 0, 4);
  for (const auto& [id, offset] : entries) {
    Le(ivb, id, 4);
    Le(ivb, offset, 4);
  }
  return ivb;
}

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
