#include "standard/archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hex_bytes.h"
#include "standard/file_base.h"
#include "standard/mem_buffer.h"
#include "standard/memory_stream.h"
#include "support/scratch_folder.h"

using testing_bytes::Hex;
using testing_support::ScratchFolder;

namespace {

DWORD Word(const std::string& bytes, std::size_t at) {
  return (DWORD(BYTE(bytes[at])) << 24) | (DWORD(BYTE(bytes[at + 1])) << 16) | (DWORD(BYTE(bytes[at + 2])) << 8) |
         DWORD(BYTE(bytes[at + 3]));
}

std::string WordBytes(DWORD value) {
  return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// Decodes a "ZL" block with zlib itself (an independent reading of the format).
std::string Unzl(const std::string& block) {
  EXPECT_EQ(block.substr(0, 2), "ZL");
  uLongf length = Word(block, 2);
  std::string out(length, '\0');
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(block.data() + 10), Word(block, 6)),
            Z_OK);
  return out;
}

std::string Zl(const std::string& bytes) {
  MemBufferOut from;
  from.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
  MemBufferIn to;
  Compressor::Compress(from, to, "ZL", Compressor::Level2);
  return std::string(to.DataPtr(), to.Len());
}

std::string ArchivePattern(std::size_t size, int seed = 1) {
  std::string bytes(size, '\0');
  unsigned int x = static_cast<unsigned int>(seed);
  for (std::size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    bytes[i] = static_cast<char>((i % 64 < 32) ? 'a' + (x >> 16) % 4 : (x >> 16));
  }
  return bytes;
}

struct Recorder {
  std::vector<std::string> calls;
  static void Note(void* user, const CompressorCallBackType& kind, const DWORD& number, const LString& text) {
    static_cast<Recorder*>(user)->calls.push_back(std::to_string(kind) + ":" + std::to_string(number) + ":" +
                                                  text.c_str());
  }
  bool Has(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

// An archive assembled by hand: header, raw segments and a dictionary of given entries.
struct HandMade {
  struct Entry {
    std::string name;
    DWORD first, stored, size;
  };
  BYTE version = 3;
  DWORD tag = 0;
  std::string segments;  // bytes placed right after the header
  std::vector<Entry> entries;

  DWORD HeaderBytes() const { return version >= 3 ? 12 : 8; }
  // A segment at the current end: marker, version 1, length, next, block.
  DWORD AddSegment(const char* marker, const std::string& chunk, DWORD next) {
    const DWORD at = HeaderBytes() + static_cast<DWORD>(segments.size());
    const std::string block = Zl(chunk);
    segments += std::string(marker, 2) + WordBytes(1) + WordBytes(static_cast<DWORD>(block.size())) +
                WordBytes(next) + block;
    return at;
  }
  // A one-segment file: its segment at the current end, and its entry with the sizes it holds.
  Entry& AddFile(const std::string& name, const std::string& content) {
    const std::size_t before = segments.size();
    const DWORD at = AddSegment("FX", content, 0xFFFFFFFF);
    entries.push_back({name, at, static_cast<DWORD>(segments.size() - before), static_cast<DWORD>(content.size())});
    return entries.back();
  }
  std::string Bytes() const {
    XDRInStream dictionary;
    for (const Entry& e : entries)
      dictionary << LString(e.name.c_str()) << e.first << e.stored << e.size << DateTime::Null;
    const std::string block = Zl(std::string(dictionary.DataPtr(), dictionary.Len()));
    const DWORD dictionaryAt = HeaderBytes() + static_cast<DWORD>(segments.size());
    std::string out = std::string("ARK") + char(version) + WordBytes(dictionaryAt);
    if (version >= 3) out += WordBytes(tag);
    return out + segments + "DX" + WordBytes(static_cast<DWORD>(block.size())) +
           WordBytes(static_cast<DWORD>(entries.size())) + block;
  }
};

bool Pack(const LString& pattern, bool recurse, CompressorPathType type, const LString& root, const LString& output,
          Recorder* recorder = nullptr, DWORD tag = 0) {
  XpressCompressor writer;
  writer.AddFileSpec(pattern, recurse, type);
  if (tag) writer.Tag(tag);
  return writer.Compress(output, root, Compressor::Level2, recorder ? Recorder::Note : nullptr, recorder, "ZL");
}

std::string ExtractMessage(const LString& archive, const LString& folder, const char* name, bool withPaths) {
  try {
    XpressDecompressor reader(archive);
    reader.ExtractFile(folder, name, withPaths, nullptr, nullptr);
  } catch (const Xfatal& e) {
    return std::string("FATAL ") + e.why().c_str();
  } catch (const Xmsg& e) {
    return e.why().c_str();
  }
  return "no exception";
}

}  // namespace

// One small file: its segment at 12, the dictionary at 26 + L, the entry's XDR bytes.
TEST(Archive, WorkedExampleOffsets) {
  ScratchFolder folder;
  const std::string content = "hello archive, hello archive, hello archive";
  folder.Put("in/a.txt", content);
  Recorder recorder;
  ASSERT_TRUE(Pack(folder / "in/a.txt", false, cptFILENAME, "", folder / "out.ark", &recorder, 0x01020304));
  const std::string archive = folder.Get("out.ark");

  EXPECT_EQ(Hex(archive.substr(0, 4)), "41 52 4B 03");
  EXPECT_EQ(Word(archive, 8), 0x01020304u);
  EXPECT_EQ(archive.substr(12, 2), "FX");
  EXPECT_EQ(Word(archive, 14), 1u);
  const DWORD L = Word(archive, 18);
  EXPECT_EQ(Word(archive, 22), 0xFFFFFFFFu);
  EXPECT_EQ(Unzl(archive.substr(26, L)), content);
  EXPECT_EQ(Word(archive, 4), 26 + L);  // the dictionary follows the only segment

  const std::string dictionary = archive.substr(26 + L);
  EXPECT_EQ(dictionary.substr(0, 2), "DX");
  EXPECT_EQ(Word(dictionary, 2), dictionary.size() - 10);
  EXPECT_EQ(Word(dictionary, 6), 1u);
  const std::string entries = Unzl(dictionary.substr(10));
  EXPECT_EQ(Hex(entries.substr(0, 16)), "00 00 00 05 61 2E 74 78 74 00 00 00 00 00 00 0C");
  EXPECT_EQ(Word(entries, 16), 14 + L);                         // stored size
  EXPECT_EQ(Word(entries, 20), content.size());                 // size
  EXPECT_EQ(entries.size(), 32u);                               // then the time stamp's two words

  EXPECT_TRUE(recorder.Has("1:0:Resolving files"));
  EXPECT_TRUE(recorder.Has("3:2:"));  // one entry + 1 steps
  EXPECT_TRUE(recorder.Has(std::string("4:0:") + (folder / "in/a.txt").c_str()));
  EXPECT_TRUE(recorder.Has("1:0:Cleaning up"));

  XpressDecompressor reader(folder / "out.ark");
  EXPECT_EQ(reader.Tag(), 0x01020304u);
  EXPECT_TRUE(reader.ValidTag());
  const CompressedFileList list = reader.GetList();
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list[0].name, "a.txt");
  EXPECT_EQ(list[0].size, content.size());
  EXPECT_EQ(list[0].storedSize, 14 + L);
  EXPECT_FALSE(list[0].time.IsNull());
  const DataBlock block = reader.Extract();
  EXPECT_EQ(std::string(block.CharPtr(), block.Size()), content);
}

TEST(Archive, ChunkBoundary) {
  ScratchFolder folder;
  folder.Put("in/one.bin", ArchivePattern(1048575));
  folder.Put("in/two.bin", ArchivePattern(1048576, 2));
  ASSERT_TRUE(Pack(folder / "in/*.*", false, cptFILENAME, "", folder / "out.ark"));
  const std::string archive = folder.Get("out.ark");

  // Entries in name order: one.bin first.
  const DWORD L1 = Word(archive, 18);
  EXPECT_EQ(archive.substr(12, 2), "FX");
  EXPECT_EQ(Word(archive, 22), 0xFFFFFFFFu);  // 1,048,575 bytes: one segment
  const DWORD second = 12 + 14 + L1;
  EXPECT_EQ(archive.substr(second, 2), "FX");
  const DWORD L2 = Word(archive, second + 6);
  const DWORD third = second + 14 + L2;
  EXPECT_EQ(Word(archive, second + 10), third);  // right behind the first segment
  EXPECT_EQ(archive.substr(third, 2), "SX");
  EXPECT_EQ(Word(archive, third + 10), 0xFFFFFFFFu);
  EXPECT_EQ(Unzl(archive.substr(third + 14, Word(archive, third + 6))), ArchivePattern(1048576, 2).substr(1048575));

  XpressDecompressor reader(folder / "out.ark");
  ASSERT_TRUE(reader.ExtractAll(folder / "back", false, nullptr, nullptr));
  EXPECT_EQ(folder.Get("back/one.bin"), ArchivePattern(1048575));
  EXPECT_EQ(folder.Get("back/two.bin"), ArchivePattern(1048576, 2));
}

TEST(Archive, EmptyFileHasNoSegments) {
  ScratchFolder folder;
  folder.Put("in/empty.txt", "");
  ASSERT_TRUE(Pack(folder / "in/empty.txt", false, cptFILENAME, "", folder / "out.ark"));
  const std::string archive = folder.Get("out.ark");
  EXPECT_EQ(Word(archive, 4), 12u);  // the dictionary right behind the header
  const std::string entries = Unzl(archive.substr(22));
  EXPECT_EQ(Hex(entries.substr(0, 24)),
            "00 00 00 09 65 6D 70 74 79 2E 74 78 74 00 00 00 FF FF FF FF 00 00 00 00");
  EXPECT_EQ(Word(entries, 24), 0u);
  XpressDecompressor reader(folder / "out.ark");
  ASSERT_TRUE(reader.ExtractFile(folder / "back", "EMPTY.TXT", false, nullptr, nullptr));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("back/empty.txt")));
  EXPECT_EQ(folder.Get("back/empty.txt"), "");
}

TEST(Archive, FolderPackedAndUnpackedIsIdentical) {
  ScratchFolder folder;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"game/data/model.dbx", ArchivePattern(1500000, 3)},
      {"game/data/empty.dbi", ""},
      {"game/settings.ini", "[game]\nperiod=4\n"},
      {"game/deep/er/still/x.bin", ArchivePattern(777, 4)},
  };
  for (const auto& [path, bytes] : files) folder.Put(("src/" + path).c_str(), bytes);
  ASSERT_TRUE(Pack(folder / "src/*.*", true, cptRELATIVEPATH, folder / "src", folder / "save.ark"));

  XpressDecompressor reader(folder / "save.ark");
  const CompressedFileList list = reader.GetList();
  std::vector<std::string> names;
  for (unsigned int i = 0; i < list.Count(); ++i) names.push_back(list[i].name.c_str());
  EXPECT_EQ(names, (std::vector<std::string>{"game\\data\\empty.dbi", "game\\data\\model.dbx",
                                             "game\\deep\\er\\still\\x.bin", "game\\settings.ini"}));
  ASSERT_TRUE(reader.ExtractAll(folder / "dst", true, nullptr, nullptr));
  for (const auto& [path, bytes] : files) EXPECT_EQ(folder.Get(("dst/" + path).c_str()), bytes) << path;

  EXPECT_FALSE(reader.ExtractFile(folder / "none", "missing.txt", true, nullptr, nullptr));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("none")));
}

TEST(Archive, StoredNamesByPathType) {
  ScratchFolder folder;
  folder.Put("src/Sub/File.TXT", "x");
  // A root that is not a prefix: the full path without its leading separator.
  ASSERT_TRUE(Pack(folder / "src/Sub/*.*", false, cptRELATIVEPATH, "/nowhere", folder / "a.ark"));
  std::string full = to_lower(folder / "src/Sub/File.TXT").c_str();
  for (char& c : full)
    if (c == '/') c = '\\';
  EXPECT_EQ(XpressDecompressor(folder / "a.ark").GetList()[0].name, full.substr(1).c_str());
  ASSERT_TRUE(Pack(folder / "src/Sub/*.*", false, cptFULLPATH, "", folder / "b.ark"));
  EXPECT_EQ(XpressDecompressor(folder / "b.ark").GetList()[0].name, full.substr(1).c_str());
}

TEST(Archive, WriterFailures) {
  ScratchFolder folder;
  Recorder recorder;
  XpressCompressor nothing;
  EXPECT_FALSE(nothing.Compress(folder / "x.ark", "", Compressor::Level2, Recorder::Note, &recorder, "ZL"));
  ASSERT_FALSE(recorder.calls.empty());
  EXPECT_NE(recorder.calls.back().find("0:0:Pre-condition failure"), std::string::npos);

  // No file found: the empty dictionary cannot be compressed.
  recorder.calls.clear();
  EXPECT_FALSE(Pack(folder / "none/*.*", false, cptFILENAME, "", folder / "x.ark", &recorder));
  EXPECT_EQ(recorder.calls.back(), "0:0:QFZLib_Compress failed");
  EXPECT_FALSE(std::filesystem::exists(folder.Native("x.ark")));

  // Two files of one stored name (ignoring case).
  folder.Put("a/Same.txt", "1");
  folder.Put("b/same.TXT", "2");
  XpressCompressor twice;
  twice.AddFileSpec(folder / "a/*.*", false, cptFILENAME);
  twice.AddFileSpec(folder / "b/*.*", false, cptFILENAME);
  recorder.calls.clear();
  EXPECT_FALSE(twice.Compress(folder / "x.ark", "", Compressor::Level2, Recorder::Note, &recorder, "ZL"));
  EXPECT_EQ(recorder.calls.back(), "0:0:Duplicate name same.txt in the archive");
}

// Saving over an existing archive goes through a temporary file beside it: a failed save
// leaves the old archive whole and no temporary file behind.
TEST(Archive, FailedSaveKeepsTheOldArchive) {
  ScratchFolder folder;
  folder.Put("src/a.txt", "first version");
  ASSERT_TRUE(Pack(folder / "src/*.*", false, cptFILENAME, "", folder / "out/save.ark"));
  const std::string old = folder.Get("out/save.ark");

  EXPECT_FALSE(Pack(folder / "src/*.none", false, cptFILENAME, "", folder / "out/save.ark"));
  EXPECT_EQ(folder.Get("out/save.ark"), old);

  // A reader holds the archive: it is not replaced underneath it.
  folder.Put("src/a.txt", "second version");
  {
    XpressDecompressor reader(folder / "out/save.ark");
    reader.Access();
    Recorder recorder;
    EXPECT_FALSE(Pack(folder / "src/*.*", false, cptFILENAME, "", folder / "out/save.ark", &recorder));
    EXPECT_EQ(recorder.calls.back(), std::string("0:0:Failed to open output ") + (folder / "out/save.ark").c_str());
    EXPECT_EQ(reader.GetList()[0].size, 13u);
  }
  EXPECT_EQ(folder.Get("out/save.ark"), old);
  std::size_t filesInOut = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Native("out"))) {
    (void)entry;
    ++filesInOut;
  }
  EXPECT_EQ(filesInOut, 1u);  // no temporary file left beside it

  ASSERT_TRUE(Pack(folder / "src/*.*", false, cptFILENAME, "", folder / "out/save.ark"));
  EXPECT_EQ(std::string(XpressDecompressor(folder / "out/save.ark").Extract().CharPtr(), 14), "second version");
}

TEST(Archive, VersionTwoHasNoTagAndOldVersionsListNothing) {
  ScratchFolder folder;
  HandMade v2;
  v2.version = 2;
  EXPECT_EQ(v2.AddFile("old.txt", "old data").first, 8u);
  folder.Put("v2.ark", v2.Bytes());
  XpressDecompressor reader(folder / "v2.ark");
  EXPECT_EQ(reader.Version(), 2u);
  EXPECT_EQ(reader.Tag(), 0u);
  EXPECT_FALSE(reader.ValidTag());
  EXPECT_EQ(std::string(reader.Extract().CharPtr(), 8), "old data");

  folder.Put("v1.ark", std::string("ARK\x01\0\0\0\0", 8));
  XpressDecompressor v1(folder / "v1.ark");
  EXPECT_EQ(v1.GetList().Count(), 0u);
  EXPECT_FALSE(v1.ValidTag());
}

TEST(Archive, ReaderNamesAndSignatures) {
  ScratchFolder folder;
  folder.Put("src/a.txt", "abc");
  ASSERT_TRUE(Pack(folder / "src/a.txt", false, cptFILENAME, "", folder / "game.xpress"));
  EXPECT_EQ(XpressDecompressor(folder / "game").GetList().Count(), 1u);  // ".xpress" added

  try {
    XpressDecompressor(folder / "missing").Access();
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), folder / "missing" + " doesn't exist, nor does " + folder / "missing.xpress");
  }
  std::string bad = folder.Get("game.xpress");
  bad[0] = 'X';
  folder.Put("bad.ark", bad);
  EXPECT_EQ(ExtractMessage(folder / "bad.ark", folder / "x", "a.txt", false), "signature failure");
  bad = folder.Get("game.xpress");
  bad[Word(bad, 4)] = 'Q';
  folder.Put("bad.ark", bad);
  EXPECT_EQ(ExtractMessage(folder / "bad.ark", folder / "x", "a.txt", false), "signature failure");
  folder.Put("short.ark", "ARK");
  EXPECT_EQ(ExtractMessage(folder / "short.ark", folder / "x", "a.txt", false),
            "unable to read header for file " + std::string((folder / "short.ark").c_str()));

  // A failed load leaves the reader unloaded: the next call loads again.
  XpressDecompressor later(folder / "late.ark");
  EXPECT_THROW(later.Access(), Xmsg);
  folder.Put("late.ark", folder.Get("game.xpress"));
  EXPECT_EQ(later.GetList().Count(), 1u);
}

// Damaged or hostile archives: every length and offset is checked against the file.
TEST(Archive, OutsideInputIsBounded) {
  ScratchFolder folder;
  const LString target = folder / "target";
  {  // a segment that points back at itself
    HandMade cyclic;
    const DWORD at = cyclic.AddSegment("FX", "loop", 12);
    cyclic.entries.push_back({"loop.txt", at, 0, 4});
    folder.Put("cyclic.ark", cyclic.Bytes());
    EXPECT_EQ(ExtractMessage(folder / "cyclic.ark", target, "loop.txt", false),
              "Invalid segment chain of loop.txt in " + std::string((folder / "cyclic.ark").c_str()));
  }
  {  // a segment length beyond the data
    HandMade longer;
    const DWORD at = longer.AddSegment("FX", "data", 0xFFFFFFFF);
    longer.segments.replace(6, 4, WordBytes(0x7FFFFFF0));
    longer.entries.push_back({"long.txt", at, 0, 4});
    folder.Put("long.ark", longer.Bytes());
    EXPECT_EQ(ExtractMessage(folder / "long.ark", target, "long.txt", false),
              "Read error in " + std::string((folder / "long.ark").c_str()));
  }
  {  // a first segment inside the header
    HandMade inside;
    inside.AddSegment("FX", "data", 0xFFFFFFFF);
    inside.entries.push_back({"in.txt", 4, 0, 4});
    folder.Put("inside.ark", inside.Bytes());
    EXPECT_NE(ExtractMessage(folder / "inside.ark", target, "in.txt", false).find("Invalid segment chain"),
              std::string::npos);
  }
  {  // duplicate names
    HandMade twice;
    twice.entries.push_back({"a.txt", 0xFFFFFFFF, 0, 0});
    twice.entries.push_back({"A.TXT", 0xFFFFFFFF, 0, 0});
    folder.Put("twice.ark", twice.Bytes());
    EXPECT_EQ(ExtractMessage(folder / "twice.ark", target, "a.txt", false),
              "Duplicate name a.txt in " + std::string((folder / "twice.ark").c_str()));
  }
  {  // a dictionary length beyond the file
    std::string bytes = folder.Get("twice.ark");
    bytes.replace(Word(bytes, 4) + 2, 4, WordBytes(0x7FFFFFFF));
    folder.Put("dict.ark", bytes);
    EXPECT_EQ(ExtractMessage(folder / "dict.ark", target, "a.txt", false),
              "unable to read dictionary for file " + std::string((folder / "dict.ark").c_str()));
  }
  {  // a dictionary offset beyond the file
    std::string bytes = folder.Get("twice.ark");
    bytes.replace(4, 4, WordBytes(0x7FFFFFFF));
    folder.Put("offset.ark", bytes);
    EXPECT_EQ(ExtractMessage(folder / "offset.ark", target, "a.txt", false),
              "failed to position to dictionary in file " + std::string((folder / "offset.ark").c_str()));
  }
  {  // an entry count beyond the dictionary's data
    HandMade many;
    many.entries.push_back({"a.txt", 0xFFFFFFFF, 0, 0});
    std::string bytes = many.Bytes();
    bytes.replace(Word(bytes, 4) + 6, 4, WordBytes(0xFFFFFFFF));
    folder.Put("many.ark", bytes);
    EXPECT_NE(ExtractMessage(folder / "many.ark", target, "a.txt", false).find("Unexpected end of the data"),
              std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(target.c_str()));
}

// Unpacking never writes outside the target folder.
TEST(Archive, NamesThatLeaveTheFolderAreRefused) {
  ScratchFolder folder;
  const char* hostile[] = {"..\\evil.txt", "a\\..\\..\\evil.txt", "\\abs.txt", "/abs.txt", "c:\\evil.txt",
                           "c:evil.txt"};
  HandMade archive;
  for (const char* name : hostile) archive.AddFile(name, "evil");
  archive.AddFile("ok\\good.txt", "evil");
  folder.Put("hostile.ark", archive.Bytes());
  for (const char* name : hostile) {
    EXPECT_EQ(ExtractMessage(folder / "hostile.ark", folder / "inner/target", name, true),
              std::string("Unsafe name in archive: ") + name)
        << name;
  }
  XpressDecompressor reader(folder / "hostile.ark");
  EXPECT_THROW(reader.ExtractAll(folder / "inner/target", true, nullptr, nullptr), Xmsg);
  EXPECT_FALSE(std::filesystem::exists(folder.Native("evil.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("inner/evil.txt")));
  EXPECT_FALSE(std::filesystem::exists("/abs.txt"));
  // Without paths only the last component counts: "..\evil.txt" lands inside as evil.txt.
  ASSERT_TRUE(reader.ExtractFile(folder / "inner/target", "..\\evil.txt", false, nullptr, nullptr));
  EXPECT_EQ(folder.Get("inner/target/evil.txt"), "evil");
  ASSERT_TRUE(reader.ExtractFile(folder / "inner/target", "ok\\good.txt", true, nullptr, nullptr));
  EXPECT_EQ(folder.Get("inner/target/ok/good.txt"), "evil");
}

// Links already in the target folder never lead a name outside it: a link where a folder or
// the file must go is refused, and nothing outside is created or changed.
TEST(Archive, ExtractionNeverFollowsLinks) {
  ScratchFolder folder;
  HandMade archive;
  for (const char* name : {"sub\\planted.txt", "victim.txt", "dangling.txt", "pipe.txt", "deeper\\sub\\x.txt"})
    archive.AddFile(name, "planted");
  folder.Put("links.ark", archive.Bytes());
  folder.Put("outside/victim.txt", "precious");
  folder.Put("target/deeper/keep.txt", "");
  std::filesystem::create_directory_symlink("../outside", folder.Native("target/sub"));
  std::filesystem::create_directory_symlink("../../outside", folder.Native("target/deeper/sub"));
  std::filesystem::create_symlink("../outside/victim.txt", folder.Native("target/victim.txt"));
  std::filesystem::create_symlink("../outside/dangling.txt", folder.Native("target/dangling.txt"));
  ASSERT_EQ(std::system(("mkfifo '" + folder.Native("target/pipe.txt") + "'").c_str()), 0);

  const LString target = folder / "target";
  const std::string shown = (folder / "target/").c_str();
  const std::string link = ": a symbolic link is in the way";
  EXPECT_EQ(ExtractMessage(folder / "links.ark", target, "sub\\planted.txt", true),
            "Failed to create path to " + shown + "sub/planted.txt" + link);
  EXPECT_EQ(ExtractMessage(folder / "links.ark", target, "deeper\\sub\\x.txt", true),
            "Failed to create path to " + shown + "deeper/sub/x.txt" + link);
  EXPECT_EQ(ExtractMessage(folder / "links.ark", target, "victim.txt", true),
            "Unable to open " + shown + "victim.txt for write" + link);
  EXPECT_EQ(ExtractMessage(folder / "links.ark", target, "dangling.txt", true),
            "Unable to open " + shown + "dangling.txt for write" + link);
  // A pipe is no file to fill (and opening it must not wait for a reader).
  EXPECT_EQ(ExtractMessage(folder / "links.ark", target, "pipe.txt", false).rfind("Unable to open " + shown + "pipe.txt for write: ", 0),
            0u);

  XpressDecompressor reader(folder / "links.ark");
  EXPECT_THROW(reader.ExtractAll(target, true, nullptr, nullptr), Xmsg);
  EXPECT_EQ(folder.Get("outside/victim.txt"), "precious");
  EXPECT_FALSE(std::filesystem::exists(folder.Native("outside/planted.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("outside/dangling.txt")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("outside/x.txt")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Native("outside")),
                          std::filesystem::directory_iterator()),
            1);
}

// Names are found ignoring case as everywhere in the system: an existing folder or file of
// another case takes the entry. Deep names unpack (the time they take is measured in
// bench/archive_bench.cpp).
TEST(Archive, ExtractionFindsNamesOfAnotherCaseAndDeepNames) {
  ScratchFolder folder;
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "d\\";
  HandMade archive;
  archive.AddFile("data\\game.dbx", "new game");
  archive.AddFile(deep + "leaf.txt", "leaf");
  folder.Put("case.ark", archive.Bytes());
  folder.Put("target/Data/Game.DBX", "old game");

  XpressDecompressor reader(folder / "case.ark");
  ASSERT_TRUE(reader.ExtractAll(folder / "target", true, nullptr, nullptr));
  EXPECT_EQ(folder.Get("target/Data/Game.DBX"), "new game");
  EXPECT_FALSE(std::filesystem::exists(folder.Native("target/data")));
  std::string path = "target/";
  for (int i = 0; i < 300; ++i) path += "d/";
  EXPECT_EQ(folder.Get((path + "leaf.txt").c_str()), "leaf");
}

// The dictionary's sizes must describe the data: a size that differs from what the segments
// hold, two entries over one segment, a size without segments and a wrong stored size are
// refused before the target is touched.
TEST(Archive, DictionarySizesMustMatchTheData) {
  ScratchFolder folder;
  const LString target = folder / "target";
  struct Case {
    const char* file;
    std::function<void(HandMade&)> make;
    const char* entry;
    std::string message;  // after "Damaged dictionary in <archive>: "
  };
  const std::string content = "fourteen bytes";
  const Case cases[] = {
      {"short.ark", [&](HandMade& a) { a.AddFile("a.txt", content).size = 5; }, "a.txt",
       "a.txt holds more than its 5 bytes"},
      {"long.ark", [&](HandMade& a) { a.AddFile("a.txt", content).size = 20; }, "a.txt",
       "a.txt holds 14 bytes, not 20"},
      {"shared.ark",
       [&](HandMade& a) {
         a.AddFile("a.txt", content);
         a.entries.push_back(a.entries.back());
         a.entries.back().name = "b.txt";
       },
       "b.txt", "a.txt and b.txt share their data"},
      {"nothing.ark", [&](HandMade& a) { a.entries.push_back({"a.txt", 0, 0, 14}); }, "a.txt",
       "a.txt has no data for its 14 bytes"},
      {"stored.ark", [&](HandMade& a) { a.AddFile("a.txt", content).stored += 1; }, "a.txt",
       "the stored size of a.txt is 47, its segments hold 46 bytes"},
  };
  for (const Case& c : cases) {
    HandMade archive;
    c.make(archive);
    folder.Put(c.file, archive.Bytes());
    const LString name = folder / c.file;
    EXPECT_EQ(ExtractMessage(name, target, c.entry, false),
              "Damaged dictionary in " + std::string(name.c_str()) + ": " + c.message)
        << c.file;
    try {
      XpressDecompressor(name).Extract();
    } catch (const Xmsg&) {
      continue;
    }
    ADD_FAILURE() << c.file << ": Extract took it";
  }
  EXPECT_FALSE(std::filesystem::exists(target.c_str()));
}

TEST(Archive, ReadFromAResource) {
  XpressDecompressor reader(ResId("ARCHIVE"), ResId("mail"));
  EXPECT_EQ(reader.Tag(), 0x4B454C4Bu);
  const DataBlock block = reader.Extract();
  EXPECT_EQ(std::string(block.CharPtr(), block.Size()), "Hello from an archive held as a resource.");
  EXPECT_EQ(reader.GetList()[0].name, "mail.txt");

  XpressDecompressor missing(ResId("ARCHIVE"), ResId("nothing"));
  try {
    missing.Access();
    FAIL();
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), "Failed to locate compressed resource");
  }
}
