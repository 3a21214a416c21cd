// Random numbers.
//
// `Random`, `RandomFloat` and `Randomize` share one process-wide pseudo-random generator (64-bit
// Mersenne Twister) behind a lock, so any thread may draw at any time. Until `Randomize` seeds
// it, the generator starts from a fixed seed, so a run that never seeds repeats its draws. These
// numbers are predictable: never use them for secrets.
//
// `RandomAlphaNumeric` makes secrets (passwords, nonces, session ids, course keys): it draws from
// the system's cryptographic random source, not from the shared generator.
#pragma once

#include <cstdint>

#include "standard/lstring.h"

// A number r with 0 <= r < n, uniformly drawn; 0 when n is 0 or negative.
long Random(const long& n);

// Seeds the shared generator from the high-resolution counter and the process and thread ids.
// Fatal check "newSeed > 0".
void Randomize();

// min + (r / steps) × (max − min) for r = Random(steps), the product rounded to single
// precision: one of `steps` equally spaced values from min up to, not including, max. A negative
// step count means 100000; a step count of 0 gives min. Fatal pre-condition "min < max".
double RandomFloat(const double& min, const double& max, const long& steps);

// `len` characters, each drawn uniformly from "0-9A-Za-z" (62 characters) by the system's
// cryptographic random source. Fatal pre-condition "len > 0 && len != size_t(-1)" (a length of
// 0 or 0xFFFFFFFF). Raises `Xmsg` when the system cannot give random bytes.
LString RandomAlphaNumeric(const unsigned int& len);

// The finaliser of SplitMix64: spreads the bits of `x` over the whole word (a bijection).
std::uint64_t SplitMix64(std::uint64_t x);
