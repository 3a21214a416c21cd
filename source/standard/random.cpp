#include "standard/random.h"

#include <cstdint>
#include <exception>
#include <mutex>
#include <random>

#include "platform/os.h"
#include "standard/check.h"

#define kSourcePath "source\\standard\\random"

namespace {

struct SharedGenerator {
  std::mutex lock;
  std::mt19937_64 engine{1u};
};

SharedGenerator& Generator() {
  static SharedGenerator generator;
  return generator;
}

// An unbiased draw below `bound` (> 0): draws that fall in the short last stretch of the 64-bit
// range are thrown back.
std::uint64_t DrawBelow(std::uint64_t bound) {
  const std::uint64_t threshold = (0 - bound) % bound;  // 2^64 mod bound
  SharedGenerator& generator = Generator();
  std::lock_guard<std::mutex> guard(generator.lock);
  for (;;) {
    const std::uint64_t value = generator.engine();
    if (value >= threshold) return value % bound;
  }
}

}  // namespace

std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

namespace {

constexpr char kAlphaNumeric[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr unsigned int kAlphabetSize = 62;
// The largest multiple of 62 that fits a byte: bytes from here on are thrown back, so that every
// character is equally likely.
constexpr unsigned int kUnbiasedByteLimit = 256 / kAlphabetSize * kAlphabetSize;  // 248

}  // namespace

long Random(const long& n) {
  if (n <= 0) return 0;
  return static_cast<long>(DrawBelow(static_cast<std::uint64_t>(n)));
}

void Randomize() {
  const std::uint64_t newSeed =
      SplitMix64(platform::MonotonicNanoseconds() ^ (static_cast<std::uint64_t>(platform::CurrentProcessId()) << 32) ^
          platform::CurrentThreadId());
  KS_ASSERT(newSeed > 0);
  SharedGenerator& generator = Generator();
  std::lock_guard<std::mutex> guard(generator.lock);
  generator.engine.seed(newSeed);
}

double RandomFloat(const double& min, const double& max, const long& steps) {
  KS_REQUIRE(min < max);
  const long count = steps < 0 ? 100000 : steps;
  // No steps: nothing to choose from but min (rather than 0 / 0).
  if (count == 0) return min;
  const long r = Random(count);
  const float product = static_cast<float>(static_cast<double>(r) / static_cast<double>(count) * (max - min));
  return min + product;
}

LString RandomAlphaNumeric(const unsigned int& len) {
  ::CheckCondition(!(len > 0 && len != 0xFFFFFFFFu), kSourcePath, __LINE__, "len > 0 && len != size_t(-1)",
                   kPreCondition, true);
  LString text(' ', len);
  unsigned int filled = 0;
  unsigned char bytes[256];
  while (filled < len) {
    try {
      platform::CryptoRandom(bytes, sizeof bytes);
    } catch (const std::exception& x) {
      ThrowXmsg(LString("RandomAlphaNumeric: no random bytes from the system: ") + x.what());
    }
    for (unsigned char b : bytes) {
      if (b >= kUnbiasedByteLimit) continue;
      text[filled++] = kAlphaNumeric[b % kAlphabetSize];
      if (filled == len) break;
    }
  }
  return text;
}
