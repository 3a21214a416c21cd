// The used-identifier register file of a server store: the bytes are decoded as a register
// file; an accepted register is walked, pruned and written back, and the written bytes must
// decode to the same identifiers.
//
// Input: the file bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "server/lds/used_oids.h"
#include "standard/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  UsedOIDs oids(0, 0, 1, 100);
  if (!fuzz::Read([&] { oids.Decode(bytes); })) return 0;
  const std::string written = oids.Encode();
  UsedOIDs again(0, 0, 1, 100);
  again.Decode(written);  // what the register writes, it reads
  if (again.Count() != oids.Count()) __builtin_trap();
  for (const iAVLTreeBase::Node* node = oids.First(); node != nullptr; node = oids.Next(node))
    if (again.Find(UsedOIDs::At(node)->oid, EQ) == nullptr) __builtin_trap();
  oids.Prune(0);
  return 0;
}
