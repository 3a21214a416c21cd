// Compiled help files: opened (which loads the context map from its "#IVB" and "#STRINGS"
// streams), the map loaded again, every stream listed and read, and the pages of the context
// ids the map names asked for.
//
// Input: the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "standard/chm_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::FreshScratchFolder();
  const LString path = fuzz::WriteScratchFile("help.chm", data, size);

  ChmFile help;
  bool open = false;
  fuzz::Read([&] { open = help.Open(path); });
  if (!open) return 0;
  const StringList names = help.GetStreamNames();
  for (DWORD i = 0; i < names.Count() && i < 64; ++i) (void)help.ReadStream(names[i]);
  // The context ids the map holds, and one it does not.
  const MemoryBuffer ivb = help.ReadStream("#IVB");
  for (unsigned int at = 4; at + 8 <= ivb.Len() && at < 4 + 8 * 64; at += 8) {
    DWORD contextId = 0;
    std::memcpy(&contextId, ivb.DataPtr() + at, sizeof contextId);
    if (help.HasContext(contextId)) (void)help.GetItem(static_cast<unsigned int>(contextId));
  }
  (void)help.GetItem(0u);
  fuzz::Read([&] { (void)help.LoadContextMap(); });
  help.Close();
  return 0;
}
