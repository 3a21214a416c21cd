// Archive files: the header, the dictionary and the segment chains, listed and unpacked into
// a scratch folder (with and without the stored paths), and the content of a one-file archive.
//
// Input: one byte choosing the form. Odd: the rest is the whole archive file as it is. Even:
// the archive is built here around plain parts, so that mutations reach the dictionary entries
// (names, offsets, sizes) past the compression: a byte with the entry count, two bytes
// (big-endian) with the length of the dictionary's plain XDR bytes, those bytes, and the rest
// as the chunk of one segment at offset 12 (layout in standard/archive.h).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "standard/archive.h"
#include "standard/compressor.h"
#include "standard/mem_buffer.h"

namespace {

void PutWord(std::string& out, std::uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

std::string Compressed(const std::string& plain) {
  MemBufferOut from;
  from.Store(plain.data(), static_cast<unsigned int>(plain.size()));
  MemBufferIn to;
  Compressor::Compress(from, to, "ZL", Compressor::Level0);
  return std::string(to.DataPtr(), to.Len());
}

std::string Built(fuzz::Input& input) {
  const std::uint32_t count = input.Byte();
  const std::size_t dictionaryLength = input.Byte() << 8 | input.Byte();
  const std::string dictionary = input.Bytes(dictionaryLength);
  const std::string chunk = input.Rest();

  const std::string segmentBlock = Compressed(chunk);
  std::string file = "ARK\x03";
  PutWord(file, static_cast<std::uint32_t>(12 + 14 + segmentBlock.size()));
  PutWord(file, 0);  // tag
  file += "FX";
  PutWord(file, 1);
  PutWord(file, static_cast<std::uint32_t>(segmentBlock.size()));
  PutWord(file, 0xFFFFFFFFu);
  file += segmentBlock;
  const std::string dictionaryBlock = Compressed(dictionary);
  file += "DX";
  PutWord(file, static_cast<std::uint32_t>(dictionaryBlock.size()));
  PutWord(file, count);
  return file + dictionaryBlock;
}

// Unpacking writes only below its target folders: nothing else may appear in the scratch
// folder or beside it.
void RequireNothingOutside(const LString& folder) {
  const std::filesystem::path scratch = std::filesystem::path(folder.c_str()).parent_path();  // drops the "/"
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
    const std::string name = entry.path().filename().string();
    if (name != "in" && name != "paths" && name != "flat" && name != "one")
      fuzz::Finding(LString("unpacking wrote outside its folder: ") + name.c_str());
  }
  for (const auto& entry : std::filesystem::directory_iterator(scratch.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name != "scratch" && name != "work" && name != "registry")
      fuzz::Finding(LString("unpacking wrote outside its folder: ../") + name.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const bool whole = (input.Byte() & 1) != 0;
  std::string file;
  if (whole) {
    file = input.Rest();
  } else if (!fuzz::Read([&] { file = Built(input); })) {
    return 0;
  }
  const LString folder = fuzz::FreshScratchFolder();
  const LString path =
      fuzz::WriteScratchFile("in/game.ark", reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  fuzz::Read([&] {
    const XpressDecompressor archive(path);
    (void)archive.Version();
    (void)archive.ValidTag();
    (void)archive.Tag();
    const CompressedFileList list = archive.GetList();
    for (unsigned int i = 0; i < list.Count(); ++i) (void)list[i].time.AsString();
    fuzz::Read([&] { archive.ExtractAll(folder + "paths/", true, nullptr, nullptr); });
    fuzz::Read([&] { archive.ExtractAll(folder + "flat/", false, nullptr, nullptr); });
    if (list.Count() > 0)
      fuzz::Read([&] { archive.ExtractFile(folder + "one/", list[0].name, true, nullptr, nullptr); });
    fuzz::Read([&] { (void)archive.Extract(); });
  });
  RequireNothingOutside(folder);
  return 0;
}
