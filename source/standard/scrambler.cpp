#include "standard/scrambler.h"

#include <cstdint>
#include <memory>

#include "standard/mem_buffer.h"

namespace {

std::uint64_t Mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Scramble(char* data, unsigned int length, DWORD seed) {
  const std::uint64_t base = static_cast<std::uint64_t>(seed) << 32;
  for (unsigned int block = 0; block * 8u < length; ++block) {
    std::uint64_t key = Mix(base | block);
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
