#include "standard/version_block.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/elf_section.h"
#include "standard/file_version.h"
#include "standard/path_tools.h"
#include "standard/program_facts.h"
#include "standard/version_info.h"
#include "support/debug_log_capture.h"
#include "support/elf_fixture.h"
#include "support/scratch_folder.h"

using platform::ElfSectionResult;
using testing_support::ElfImage;

namespace {

// The fixed words of a block with the given product and file versions (most, least).
void FixedWords(DWORD (&words)[VersionBlock::kFixedWords], DWORD productMS, DWORD productLS, DWORD fileMS = 0x00010000,
                DWORD fileLS = 0) {
  const DWORD fixed[VersionBlock::kFixedWords] = {VersionBlock::kSignature, 0x00010000, fileMS, fileLS, productMS,
                                                  productLS, 0x3F, 0, 0x40004, 2, 0, 0, 0};
  std::memcpy(words, fixed, sizeof fixed);
}

std::string Block(DWORD productMS, DWORD productLS, const std::vector<std::pair<std::string, std::string>>& fields,
                  std::vector<DWORD> translations = {0x04E40409}) {
  DWORD words[VersionBlock::kFixedWords];
  FixedWords(words, productMS, productLS, 0x00070001, 0x00020003);
  return VersionBlock::Build(words, translations, fields);
}

}  // namespace

TEST(VersionBlock, ParsesWhatItBuildsAndAnswersTheQueryPaths) {
  VersionBlock block;
  ASSERT_TRUE(block.Parse(Block(0x00060054, 0x000A000F, {{"ProductName", "Kelk"}, {"RobotModule", "true"}})));
  DWORD fixed[VersionBlock::kFixedWords];
  ASSERT_TRUE(block.QueryFixed(fixed));
  EXPECT_EQ(fixed[4], 0x00060054u);
  DWORD translation = 0;
  ASSERT_TRUE(block.QueryTranslation(translation));
  EXPECT_EQ(translation, 0x04E40409u);
  LString value;
  EXPECT_TRUE(block.QueryString("\\StringFileInfo\\040904E4\\ProductName", value));
  EXPECT_EQ(value, LString("Kelk"));
  EXPECT_TRUE(block.QueryString("\\StringFileInfo\\040904e4\\robotmodule", value));
  EXPECT_FALSE(block.QueryString("\\StringFileInfo\\040904E4\\CompanyName", value));
  EXPECT_FALSE(block.QueryString("\\StringFileInfo\\04090000\\ProductName", value));
}

TEST(VersionBlock, RefusesDamagedBlocks) {
  const std::string good = Block(0x00060054, 0, {{"InternalName", "A"}});
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string longer = good;  // a length word beyond the bytes
  longer[8] = static_cast<char>(good.size() + 1);
  std::string manyFields = good;  // a field count beyond what the bytes can hold
  manyFields[72] = 100;
  std::string unterminated = good.substr(0, good.size() - 1);
  unterminated[8] = static_cast<char>(unterminated.size());
  std::string manyTranslations = good;
  manyTranslations[64] = static_cast<char>(0xFF);
  std::string badSignature = good;
  badSignature[12] = 0;
  for (const std::string& bytes :
       {badMagic, longer, manyFields, unterminated, manyTranslations, badSignature, good.substr(0, 40), std::string()}) {
    VersionBlock block;
    EXPECT_FALSE(block.Parse(bytes));
    LString value;
    EXPECT_FALSE(block.QueryString("\\StringFileInfo\\040904E4\\InternalName", value));
  }
}

TEST(ElfSection, FindsNamedSectionsAndSurvivesDamage) {
  const std::string image = ElfImage({{".other", "xyz"}, {".ksversion", "block bytes"}});
  std::string bytes;
  EXPECT_EQ(platform::FindElfSection(image, ".ksversion", bytes), ElfSectionResult::found);
  EXPECT_EQ(bytes, "block bytes");
  EXPECT_EQ(platform::FindElfSection(image, ".missing", bytes), ElfSectionResult::noSection);
  EXPECT_EQ(platform::FindElfSection("MZ not an elf file at all....................................", ".x", bytes),
            ElfSectionResult::notElf);
  // Every cut of the image and every single damaged byte gives an answer, never a crash.
  for (std::size_t cut = 0; cut < image.size(); cut += 7) platform::FindElfSection(image.substr(0, cut), ".ksversion", bytes);
  for (std::size_t at = 0; at < image.size(); ++at) {
    std::string damaged = image;
    damaged[at] = static_cast<char>(0xFF);
    platform::FindElfSection(damaged, ".ksversion", bytes);
  }
}

// The block that the build writes into every module reads back from the built files.
TEST(FileVersionInfo, ReadsTheBlockWrittenIntoTheBuiltLibrary) {
  const LString library = GetExecutableDirectory() + "libksbase.so";
  const FileVersionInfo info(library);
  ASSERT_TRUE(info.Valid());
  EXPECT_EQ(info.InternalName(), LString("ksbase"));
  EXPECT_EQ(info.OriginalFilename(), LString("libksbase.so"));
  EXPECT_EQ(info.CompanyName(), LString("Orbweave"));
  EXPECT_FALSE(info.ProductVersion().empty());
  const VersionInfo release(info.ProductVersion());
  EXPECT_EQ(info.MajorVersion(), release.MajorVersion());
  EXPECT_EQ(info.MinorVersion(), release.MinorVersion());
  EXPECT_EQ(info.SubVersion1(), release.SubVersion1());
  EXPECT_EQ(info.SubVersion2(), release.SubVersion2());
  EXPECT_GT(info.MajorVersion(), 0);

  const FileVersionInfo program(GetExecutableName());
  ASSERT_TRUE(program.Valid());
  EXPECT_EQ(program.InternalName(), LString("ksbase_tests"));
  EXPECT_EQ(program.ProductVersion(), info.ProductVersion());
}

TEST(FileVersionInfo, ReadsProductVersionAndFieldsOfAFile) {
  testing_support::ScratchFolder dir;
  DebugLogCapture log;
  dir.Put("full", ElfImage({{".ksversion", Block(0x00060054, 0x000A000F, {{"InternalName", "A"}})}}));
  const FileVersionInfo full(dir / "full");
  ASSERT_TRUE(full.Valid());
  EXPECT_EQ(full.MajorVersion(), 6);  // the product version, not the file version 7.1.2.3
  EXPECT_EQ(full.MinorVersion(), 84);
  EXPECT_EQ(full.SubVersion1(), 10);
  EXPECT_EQ(full.SubVersion2(), 15);
  EXPECT_EQ(full.InternalName(), LString("A"));
  EXPECT_TRUE(full.ProductName().empty());  // no such field: valid, empty

  // No file, no block, not an ELF file: invalid without a log line.
  dir.Put("plain", ElfImage({{".data", "x"}}));
  dir.Put("text", "just some text");
  for (const char* name : {"missing", "plain", "text"}) {
    const FileVersionInfo none(dir / name);
    EXPECT_FALSE(none.Valid()) << name;
    EXPECT_TRUE(none.InternalName().empty() && none.CompanyName().empty() && none.ProductVersion().empty());
  }
  EXPECT_TRUE(log.Lines("FileVersionInfo").empty());

  // A block without a translation: the third message, and invalid.
  dir.Put("untranslated", ElfImage({{".ksversion", Block(0x00060054, 0, {{"InternalName", "A"}}, {})}}));
  const LString untranslated = dir / "untranslated";
  EXPECT_FALSE(FileVersionInfo(untranslated).Valid());
  EXPECT_TRUE(log.Contains("FileVersionInfo Error - VerQueryValue \\VarFileInfo\\Translation failed for file " +
                           std::string(untranslated.c_str())));
  // A damaged block: the first message.
  dir.Put("damaged", ElfImage({{".ksversion", "KSVERINF too short"}}));
  EXPECT_FALSE(FileVersionInfo(dir / "damaged").Valid());
  EXPECT_TRUE(log.Contains("FileVersionInfo Error - GetFileVersionInfo failed for file "));
}

TEST(FileVersionInfo, KindOfTheInternalName) {
  testing_support::ScratchFolder dir;
  dir.Put("old", ElfImage({{".ksversion", Block(0x00060054, 0, {{"InternalName", "ClientKelk"}})}}));
  dir.Put("new", ElfImage({{".ksversion", Block(0x00060054, 0, {{"InternalName", "AdvSI"}})}}));
  dir.Put("other", ElfImage({{".ksversion", Block(0x00060054, 0, {{"InternalName", "ksbase"}})}}));
  EXPECT_EQ(FileVersionInfo(dir / "old").GetProdType(), 0x10000002u);
  EXPECT_EQ(FileVersionInfo(dir / "new").GetProdType(), 0x10000001u);
  EXPECT_EQ(FileVersionInfo(dir / "other").GetProdType(), 0u);
}

TEST(GetExecutablesWithVersionTag, KeepsOnlyFilesTaggedAsRobotModules) {
  testing_support::ScratchFolder dir;
  dir.Put("caps.so", ElfImage({{".ksversion", Block(0x00060054, 0, {{"RobotModule", "TRUE"}})}}));
  dir.Put("yes.so", ElfImage({{".ksversion", Block(0x00060054, 0, {{"RobotModule", "yes"}})}}));
  dir.Put("none.so", ElfImage({{".data", "x"}}));
  const std::string folder = dir.Path().c_str();
  EXPECT_EQ(GetExecutablesWithVersionTag((folder + "caps.so").c_str()).Count(), 1u);
  EXPECT_EQ(GetExecutablesWithVersionTag((folder + "yes.so").c_str()).Count(), 0u);
  EXPECT_EQ(GetExecutablesWithVersionTag((folder + "none.so").c_str()).Count(), 0u);
  EXPECT_EQ(GetExecutablesWithVersionTag((folder + "absent.so").c_str()).Count(), 0u);

  // Without a folder: the program's folder, the current folder and "PATH"; a folder reached
  // twice lists its files once.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const std::string programFolder = GetExecutableDirectory().c_str();
  setenv("PATH", (folder + ":" + programFolder + ":" + folder).c_str(), 1);
  const StringList found = GetExecutablesWithVersionTag("*.so");
  setenv("PATH", oldPath.c_str(), 1);
  StringList names;
  for (DWORD i = 0; i < found.Count(); ++i) names.Append(JustFileName(found[i]));
  // The tagged test modules of the program's folder (the robot support's test plug-in is there
  // when the model library's tests were built), each once.
  bool caps = false, robot = false;
  for (DWORD i = 0; i < names.Count(); ++i) {
    caps = caps || names[i] == "caps.so";
    robot = robot || names[i] == "libksrobottest.so";  // a test module built with the tag
    EXPECT_TRUE(names[i] == "caps.so" || names[i] == "libksrobottest.so" || names[i] == "libksrobotplug.so")
        << names[i].c_str();
    for (DWORD j = 0; j < i; ++j) EXPECT_FALSE(names[i] == names[j]) << names[i].c_str();
  }
  EXPECT_TRUE(caps);
  EXPECT_TRUE(robot);
}
