// Registry hive files: the store file read into its key tree, every key and value listed and
// queried, then a change (which a damaged store must refuse without touching the file).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "standard/registry_hive.h"

namespace {

void Walk(const RegistryHive& hive, const LString& path, unsigned int depth) {
  std::vector<LString> names;
  if (hive.ValueNames(path, names)) {
    for (const LString& name : names) {
      RegistryValue value;
      (void)hive.QueryValue(path, name, value);
      (void)RegistryTypeName(value.type);
    }
  }
  std::vector<LString> keys;
  if (depth < 600 && hive.SubKeys(path, keys))
    for (const LString& key : keys) Walk(hive, path.empty() ? key : path + "\\" + key, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  const LString folder = fuzz::FreshScratchFolder();
  fuzz::WriteScratchFile("fuzz.hive", data, size);
  RegistryHive hive(folder, "fuzz");
  fuzz::Read([&] {
    Walk(hive, LString(), 0);
    LString error;
    RegistryValue value;
    value.type = REG_SZ;
    value.data = "fuzz";
    if (hive.SetValue("Software\\Fuzz", "Value", value, error)) {
      RegistryHive again(folder, "fuzz");
      Walk(again, LString(), 0);
      (void)again.DeleteValue("Software\\Fuzz", "Value", error);
      (void)again.DeleteKey("Software\\Fuzz", error);
    }
  });
  return 0;
}
