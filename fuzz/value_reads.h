// Reads driven by the input: each step byte picks one read of the stream interface (typed
// values, counted blocks, versions, raw bytes), so that one target covers what every decoder
// of the encoding does with the bytes it is given.
#pragma once

#include "fuzz_support.h"

class OutStream;

namespace fuzz {

// Up to `steps.Byte() % 64` reads chosen by the following bytes, from `source`, until the
// source refuses one; raw reads (`Get`) only when `raw` (the text streams do not offer them).
void ReadValues(const OutStream& source, Input& steps, bool raw);

}  // namespace fuzz
