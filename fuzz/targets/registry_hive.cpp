// Registry hive files: the store file read into its key tree, every key and value listed and
// queried, then a change (which a damaged store must refuse without touching the file).
//
// Input: one byte choosing the form (even: the rest is the root key record, framed here with
// the magic, version, length and checksum of a store file, so that mutations reach the key
// parser; odd: the rest is the whole file as it is).
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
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

void PutWord(std::string& out, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

// A store file around a root key record (layout in registry_hive.cpp).
std::string Framed(const std::string& record) {
  std::string file = "KSREGHIV";
  PutWord(file, 1);
  PutWord(file, static_cast<std::uint32_t>(record.size()));
  file += record;
  const uLong crc = ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(file.data()),
                            static_cast<uInt>(file.size()));
  PutWord(file, static_cast<std::uint32_t>(crc));
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const bool whole = (input.Byte() & 1) != 0;
  const std::string rest = input.Rest();
  const std::string file = whole ? rest : Framed(rest);
  const LString folder = fuzz::FreshScratchFolder();
  fuzz::WriteScratchFile("fuzz.hive", reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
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
