#include "standard/scrambler.h"

#include <cstdint>
#include <memory>

#include "standard/mem_buffer.h"
#include "standard/random.h"

namespace {

void Scramble(char* data, unsigned int length, DWORD seed) {
  const std::uint64_t base = static_cast<std::uint64_t>(seed) << 32;
  for (unsigned int block = 0; block * 8u < length; ++block) {
    std::uint64_t key = SplitMix64(base | block);
    for (unsigned int i = block * 8u; i < length && i < block * 8u + 8u; ++i, key >>= 8)
      data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ static_cast<unsigned char>(key));
  }
}

void Scramble(MemBuffer& buffer, DWORD seed) {
  const unsigned int length = buffer.Len();
  if (length == 0) return;
  auto bytes = std::make_unique<char[]>(length);
  buffer.Get(bytes.get(), length);
  Scramble(bytes.get(), length, seed);
  buffer.Store(bytes.get(), length);
}

}  // namespace

void SimpleEncrypt(char* data, const unsigned int& length, const DWORD& seed) { Scramble(data, length, seed); }
void SimpleDecrypt(char* data, const unsigned int& length, const DWORD& seed) { Scramble(data, length, seed); }
void SimpleEncrypt(MemBuffer& buffer, const DWORD& seed) { Scramble(buffer, seed); }
void SimpleDecrypt(MemBuffer& buffer, const DWORD& seed) { Scramble(buffer, seed); }
