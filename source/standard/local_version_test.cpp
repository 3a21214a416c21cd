#include "standard/local_version.h"

#include <gtest/gtest.h>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/program_facts.h"
#include "standard/program_version.h"
#include "standard/version_block.h"
#include "support/debug_log_capture.h"
#include "support/elf_fixture.h"
#include "support/scratch_folder.h"
#include "support/xmsg_text.h"

using testing_bytes::Hex;
using testing_support::ElfImage;

namespace {

std::string ProgramFile(DWORD productMS, DWORD productLS, const char* internalName) {
  const DWORD fixed[VersionBlock::kFixedWords] = {VersionBlock::kSignature, 0x00010000, 0, 0, productMS, productLS, 0, 0,
                                                  0, 1, 0, 0, 0};
  std::vector<std::pair<std::string, std::string>> fields;
  if (internalName) fields.emplace_back("InternalName", internalName);
  return ElfImage({{kVersionSectionName, VersionBlock::Build(fixed, {0x04E40409}, fields)}});
}

void PutBytes(XDRInOutStream& stream, const char* hex) {
  const std::string bytes = testing_bytes::Bytes(hex);
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

}  // namespace

TEST(ScanEXEs, ListsTheProgramFilesOfAFolder) {
  testing_support::ScratchFolder dir;
  EXPECT_EQ(LocalVersionListStr(ScanEXEs(dir.Path())), LString("Client Versions: "));

  DebugLogCapture log;
  dir.Put("a", ProgramFile(0x00060054, 0x000A000F, "A"));
  dir.Put("noname", ProgramFile(0x00060054, 0x000A000F, ""));
  dir.Put("zero", ProgramFile(0x00000054, 0x000A000F, "Z"));
  dir.Put("plain", ElfImage({{".data", "x"}}));
  dir.Put("readme.txt", "text");
  dir.Put("sub/b", ProgramFile(0x00060054, 0x000A000F, "B"));  // folders are not entered
  const LocalVersionList list = ScanEXEs(dir.Path());
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list[0].LogicalName(), LString("A"));
  EXPECT_EQ(list[0].Version().Compare(VersionInfo(6, 84, 10, 15)), 0);
  EXPECT_TRUE(log.Lines("AppendVersions").empty());

  dir.Put("b", ProgramFile(0x00060054, 0x000A000F, "B"));
  const LString text = LocalVersionListStr(ScanEXEs(dir.Path()));
  EXPECT_TRUE(text == "Client Versions: A=6.84.10.15, B=6.84.10.15, " ||
              text == "Client Versions: B=6.84.10.15, A=6.84.10.15, ")
      << text.c_str();
}

TEST(ScanEXEs, AppendVersionsNamesTheEntry) {
  testing_support::ScratchFolder dir;
  dir.Put("a", ProgramFile(0x00060054, 0x000A000F, "A"));
  LocalVersionList list;
  EXPECT_TRUE(AppendVersions(list, dir / "a", "ClientKelk"));
  EXPECT_TRUE(AppendVersions(list, dir / "a", ""));
  EXPECT_FALSE(AppendVersions(list, dir / "missing", "X"));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0].LogicalName(), LString("ClientKelk"));
  EXPECT_EQ(list[1].LogicalName(), LString("A"));
}

// The program folder holds the built libraries and this test program, each with its block.
TEST(ScanEXEs, FindsTheBuiltModules) {
  const LocalVersionList list = ScanEXEs(GetExecutableDirectory());
  bool library = false, program = false;
  for (unsigned int i = 0; i < list.Count(); ++i) {
    library = library || list[i].LogicalName() == "ksbase";
    program = program || list[i].LogicalName() == "ksbase_tests";
  }
  EXPECT_TRUE(library);
  EXPECT_TRUE(program);
}

TEST(LocalVersion, LoadVersionsAndTheOlderForm) {
  LocalVersion entry("A", VersionInfo(6, 84, 10, 15));
  EXPECT_EQ(entry.GetLoadVersion().Number(), 3u);
  EXPECT_FATAL(entry.ForceLoadVersion(VersionId(4)), "::Compare(x, versionUpgradeData) <= 0");
  for (DWORD v : {3u, 2u, 1u, 0u}) {
    entry.ForceLoadVersion(VersionId(v));
    EXPECT_EQ(entry.GetLoadVersion().Number(), v);
  }

  // Current form: marker, number, name, version.
  entry.ForceLoadVersion(VersionId(3));
  XDRInOutStream current;
  current << entry;
  EXPECT_EQ(Hex(current).substr(0, 24), "00 00 FF 00 00 00 00 03 ");

  // Forced to 1: the plain word 1, name and version; read back as load version 1.
  entry.ForceLoadVersion(VersionId(1));
  XDRInOutStream older;
  older << entry;
  EXPECT_EQ(Hex(older).substr(0, 12), "00 00 00 01 ");
  XDRInOutStream copy;
  copy.Put(older.DataPtr(), older.Len());
  LocalVersion back;
  older >> back;
  EXPECT_EQ(back.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(back.LogicalName(), LString("A"));
  EXPECT_EQ(back.Version().Compare(VersionInfo(6, 84, 10, 15)), 0);

  // Read into an entry forced to 0, the word 1 does not match.
  LocalVersion forced;
  forced.ForceLoadVersion(VersionId(0));
  const std::string error = testing_support::XmsgText([&] { copy >> forced; });
  EXPECT_NE(error.find("version == saveVer"), std::string::npos) << error;

  // The plain word 0 alone: load version 0, name and version untouched.
  XDRInOutStream zero;
  PutBytes(zero, "00 00 00 00");
  LocalVersion kept("K", VersionInfo(1, 2, 3, 4));
  zero >> kept;
  EXPECT_EQ(zero.Len(), 0u);
  EXPECT_EQ(kept.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(kept.LogicalName(), LString("K"));
  XDRInOutStream again;
  again << kept;
  EXPECT_EQ(Hex(again), "00 00 00 00");
}

TEST(LocalVersionList, ForcingChangesEveryEntryAndListsStream) {
  LocalVersionList list;
  list.Append(LocalVersion("A", VersionInfo("6.84.10.15")));
  list.Append(LocalVersion("B", VersionInfo("6.84.10.15")));
  EXPECT_FATAL(list.ForceLoadVersion(VersionId(4)), "::Compare(x, versionUpgradeData) <= 0");
  list.ForceLoadVersion(VersionId(2));
  EXPECT_EQ(list.GetLoadVersion().Number(), 2u);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 2u);
  EXPECT_EQ(list[1].GetLoadVersion().Number(), 2u);

  XDRInOutStream stream;
  stream << list;
  LocalVersionList back;
  stream >> back;
  EXPECT_EQ(back.GetLoadVersion().Number(), 2u);
  EXPECT_EQ(LocalVersionListStr(back), LString("Client Versions: A=6.84.10.15, B=6.84.10.15, "));
  back.Remove(0);
  EXPECT_EQ(back.Count(), 1u);
  EXPECT_FATAL(back.Remove(1), "pos < list->Count()");

  Variable value;
  list >> value;
  LocalVersionList fromValue;
  fromValue << value;
  EXPECT_EQ(LocalVersionListStr(fromValue), LocalVersionListStr(list));
}

TEST(ProgramVersion, NameGivesTheKindAndStreams) {
  ProgramVersion version;
  version.Name("ClientKelk");
  version.MajorVersion(6);
  version.MinorVersion(84);
  EXPECT_EQ(version.GetProdType(), 0x10000002u);
  EXPECT_EQ(ProgramVersion().GetProdType(), 0u);

  XDRInOutStream stream;
  stream << version;
  ProgramVersion back;
  stream >> back;
  EXPECT_EQ(back.Name(), LString("ClientKelk"));
  EXPECT_STREQ(back.Formatted().c_str(), "6.84.0.0");

  Variable value;
  version >> value;
  ProgramVersion fromValue;
  fromValue << value;
  EXPECT_EQ(fromValue.Name(), LString("ClientKelk"));
  EXPECT_EQ(fromValue.MinorVersion(), 84u);
}

TEST(ProgramVersion, SetOnceThenOverwritten) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool refused = false;
        try {
          GetProgramVersion();
        } catch (const Xfatal& failure) {
          refused = std::string(failure.why().c_str()).find("version != NULL") != std::string::npos;
        }
        ProgramVersion first;
        first.Name("AdvSI");
        first.MajorVersion(1);
        SetProgramVersion(first);
        ProgramVersion second = first;
        second.MajorVersion(2);
        SetProgramVersion(second);
        std::exit(refused && GetProgramVersion().MajorVersion() == 2 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
