// Archive files: the header, the dictionary and the segment chains, listed and unpacked into
// a scratch folder (with and without the stored paths), and the content of a one-file archive.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "standard/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  const LString folder = fuzz::FreshScratchFolder();
  const LString path = fuzz::WriteScratchFile("in/game.ark", data, size);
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
  return 0;
}
