#include "standard/ini_resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/file_operations.h"
#include "standard/mem_buffer.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "standard/profile.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::ScratchFolder;

std::string ResourceBytes(const IniResource& resource) {
  unsigned int length = 0;
  const char* bytes = resource.Buffer(length);
  return std::string(bytes ? bytes : "", length);
}

const char kText[] = "[game]\nname=Demo\nperiods=8\n";

// The compressed form of kText, built independently with Python's zlib (level 5, the zlib
// level of compressor level 2): signature, the block length 43 big-endian, the "ZL" block
// ("ZL", 27 and 33 big-endian, the RFC 1950 stream), one zero byte of padding, signature.
const unsigned char kCompressed[] = {
    0x58, 0x50, 0x5A, 0x19, 0x00, 0x00, 0x00, 0x2B, 0x5A, 0x4C, 0x00, 0x00, 0x00, 0x1B, 0x00, 0x00,
    0x00, 0x21, 0x78, 0x5E, 0x8B, 0x4E, 0x4F, 0xCC, 0x4D, 0x8D, 0xE5, 0xCA, 0x03, 0x92, 0xB6, 0x2E,
    0xA9, 0xB9, 0xF9, 0x5C, 0x05, 0xA9, 0x45, 0x99, 0xF9, 0x29, 0xC5, 0xB6, 0x16, 0x5C, 0x00, 0x86,
    0x4C, 0x09, 0x3F, 0x00, 0x58, 0x50, 0x5A, 0x19};

TEST(IniResource, ReadsTheCompressedFormBackAsItsText) {
  IniResource resource(reinterpret_cast<const char*>(kCompressed), sizeof kCompressed);
  EXPECT_EQ(ResourceBytes(resource).size(), sizeof kCompressed);  // no conversion asked for yet
  resource.DeCompress();
  EXPECT_EQ(ResourceBytes(resource), kText);
  EXPECT_EQ(ResourceBytes(resource), kText);  // converted once
  Profile profile(IniResource(reinterpret_cast<const char*>(kCompressed), sizeof kCompressed));
  EXPECT_EQ(profile.GetWord("game", "periods", 0), 8u);
}

TEST(IniResource, ReadsSettingsResources) {
  const HINSTANCE anyModule = nullptr;
  EXPECT_TRUE(IniResource::Exists(anyModule, "plainsettings"));
  EXPECT_FALSE(IniResource::Exists(anyModule, "nosuchsettings"));
  EXPECT_EQ(ResourceBytes(IniResource(anyModule, "PlainSettings")), kText);  // no signature: unchanged
  IniResource packed(anyModule, "PACKEDSETTINGS");
  EXPECT_EQ(ResourceBytes(packed), kText);
  EXPECT_EQ(ResourceBytes(packed), kText);
  Profile profile(packed);
  EXPECT_EQ(profile.GetString("game", "name"), "Demo");
  IniResource missing(anyModule, "nosuchsettings");
  try {
    missing.SendToTempFile(true, true);
    FAIL();
  } catch (const Xmsg& error) {
    EXPECT_EQ(error.why(), "Failed to extract INIFILE resource");
  }
}

TEST(IniResource, CompressesAProfileAndGivesItBack) {
  Profile profile(kText, sizeof kText - 1);
  IniResource resource(profile);
  const std::string text = profile.IniFileString().c_str();
  EXPECT_EQ(ResourceBytes(resource), text);
  resource.Compress();
  const std::string packed = ResourceBytes(resource);
  ASSERT_GT(packed.size(), 12u);
  EXPECT_EQ(packed.substr(0, 4), "XPZ\x19");
  EXPECT_EQ(packed.substr(packed.size() - 4), "XPZ\x19");
  const unsigned char* length = reinterpret_cast<const unsigned char*>(packed.data()) + 4;
  const unsigned int blockLength = length[0] << 24 | length[1] << 16 | length[2] << 8 | length[3];
  EXPECT_EQ(packed.size(), 4 + 4 + blockLength + (4 - blockLength % 4) % 4 + 4);
  EXPECT_EQ(packed.substr(8, 2), "ZL");
  resource.DeCompress();
  EXPECT_EQ(ResourceBytes(resource), text);
}

TEST(IniResource, LeavesShortAndCompressedBytesAsTheyAre) {
  IniResource three("abc", 3);
  three.Compress();
  EXPECT_EQ(ResourceBytes(three), "abc");
  IniResource packed(reinterpret_cast<const char*>(kCompressed), sizeof kCompressed);
  packed.Compress();
  EXPECT_EQ(ResourceBytes(packed), std::string(reinterpret_cast<const char*>(kCompressed), sizeof kCompressed));
  IniResource plain(kText, sizeof kText - 1);
  plain.DeCompress();
  EXPECT_EQ(ResourceBytes(plain), kText);
}

TEST(IniResource, DamagedCompressedFormsRaiseErrors) {
  const std::string good(reinterpret_cast<const char*>(kCompressed), sizeof kCompressed);
  std::string noClosing = good.substr(0, good.size() - 4);
  std::string wrongClosing = good.substr(0, good.size() - 1) + "X";
  std::string longBlock = good;
  longBlock[4] = '\x7F';
  std::string badStream = good;
  badStream[30] ^= 0x55;
  for (const std::string& bytes : {noClosing, wrongClosing, longBlock, badStream}) {
    IniResource resource(bytes.data(), static_cast<unsigned>(bytes.size()));
    resource.DeCompress();
    EXPECT_THROW(resource.Buffer(), Xmsg);
  }
}

TEST(IniResource, LoadsFilesAndCopies) {
  ScratchFolder folder;
  folder.Put("plain.ini", kText);
  folder.Put("packed.ini", std::string(reinterpret_cast<const char*>(kCompressed), sizeof kCompressed));
  EXPECT_EQ(ResourceBytes(IniResource(folder / "plain.ini")), kText);
  IniResource packed(folder / "packed.ini");
  IniResource copy(packed);  // the copy loads and decompresses the source
  EXPECT_EQ(ResourceBytes(copy), kText);
  EXPECT_EQ(ResourceBytes(packed), kText);
  IniResource missing(folder / "missing.ini");
  EXPECT_THROW(missing.Buffer(), Xmsg);
  EXPECT_EQ(ResourceBytes(IniResource()), "");
}

TEST(IniResource, SendsItsBytesToFiles) {
  ScratchFolder folder;
  IniResource resource(kText, sizeof kText - 1);
  resource.SendToFile(folder / "sub/plain.ini", true, false);
  EXPECT_EQ(folder.Get("sub/plain.ini"), kText);
  resource.SendToFile(folder / "packed.ini", false, false);
  EXPECT_EQ(folder.Get("packed.ini").substr(0, 4), "XPZ\x19");
  EXPECT_EQ(ResourceBytes(resource).substr(0, 4), "XPZ\x19");  // the object now holds the compressed form
  LString kept, gone;
  {
    IniResource temporary(kText, sizeof kText - 1);
    temporary.SendToFile(folder / "later.ini", true, true);
    gone = temporary.SendToTempFile(true, true);
    kept = temporary.SendToTempFile(true, false);
    EXPECT_TRUE(Exists(folder / "later.ini"));
    EXPECT_TRUE(Exists(gone));
    FileDelete(gone);  // already gone at destruction: ignored
  }
  EXPECT_FALSE(Exists(folder / "later.ini"));
  EXPECT_FALSE(Exists(gone));
  EXPECT_TRUE(Exists(kept));
  FileDelete(kept);
  EXPECT_EQ(IniResource().SendToTempFile(true, false), "");
  folder.Put("empty.ini", "");
  EXPECT_EQ(IniResource(folder / "empty.ini").SendToTempFile(true, false), "");
}

TEST(IniResource, StreamsItsBytesAsHeld) {
  IniResource resource(kText, sizeof kText - 1);
  resource.ForceLoadVersion(7);
  XDRInOutStream stream;
  stream << resource;
  IniResource back;
  stream >> back;
  EXPECT_EQ(ResourceBytes(back), kText);
  EXPECT_EQ(back.GetLoadVersion(), 7u);
  EXPECT_EQ(stream.Len(), 0u);

  // A resource not loaded yet streams an empty block.
  XDRInOutStream empty;
  empty << IniResource(nullptr, "PLAINSETTINGS");
  IniResource none(kText, sizeof kText - 1);
  empty >> none;
  EXPECT_EQ(none.Len(), 0u);

  StructuredStringInStream text;
  text << resource;
  EXPECT_NE(text.Text().find("(IniResource)"), LString::npos);
  StructuredStringOutStream source;
  source = text.Text();
  IniResource fromText;
  source >> fromText;
  EXPECT_EQ(ResourceBytes(fromText), kText);
}

TEST(IniResource, ASettingsItemCarriesAnotherFileAsAResource) {
  ScratchFolder folder;
  folder.Put("robot.ini", "[robot]\nname=Fixed\nlevel=3\n");
  folder.Put("main.ini", "[robots]\nfirst=##includeiniresource  robot.ini \n");
  Profile main(folder / "main.ini", "", false);
  const LString carried = main.GetString("robots", "first");
  StructuredStringOutStream source;
  source = carried;
  IniResource resource;
  source >> resource;
  Profile robot(resource);
  EXPECT_EQ(robot.GetInt("robot", "level", 0), 3);

  folder.Put("main.ini", "[robots]\nfirst=##includeiniresource missing.ini\n");
  EXPECT_THROW(Profile(folder / "main.ini", "", false).GetString("robots", "first"), Xmsg);
  folder.Put("loop.ini", "[a]\nk=##includeiniresource loop.ini\n");
  try {
    Profile(folder / "loop.ini", "", false).GetString("a", "k");
    FAIL();
  } catch (const Xmsg& error) {
    EXPECT_EQ(error.why(), "[a] [a] _Item::Parse: Error - Recursive ##includeiniresource of loop.ini");
  }
}

TEST(IniResource, ExampleAndRegistration) {
  std::unique_ptr<BaseExample> made = BaseExample::CreateInstance("IniResource");
  ASSERT_NE(made, nullptr);
  auto* resource = dynamic_cast<IniResource*>(made.get());
  ASSERT_NE(resource, nullptr);
  resource->LoadExample();
  EXPECT_EQ(resource->Len(), 4u);
  EXPECT_EQ(ResourceBytes(*resource), "Test");
  EXPECT_EQ(resource->GetLoadVersion(), 2u);
}

}  // namespace
