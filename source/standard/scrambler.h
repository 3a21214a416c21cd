// The payload scrambler: SimpleEncrypt / SimpleDecrypt.
//
// Scrambles bytes in place under a 32-bit seed, keeping the length: each byte is XORed with
// the byte at the same position of a key stream made from the seed alone, so the two
// operations are one and the same, the same seed undoes them, a different seed does not, and
// scrambling a prefix gives the prefix of scrambling the whole (callers scramble a field's
// first n characters and unscramble the whole text). Any seed, 0 included, and any bytes,
// zero bytes included, are fine.
//
// This hides text from a casual look at a file or a packet; it is NOT encryption: anyone with
// this code reads it back. Secrets stay protected by other means (a salted hash for passwords,
// TLS for the wire).
//
// Key stream (fixed: stored fields and peers depend on it):
//   byte i = byte (i mod 8), least significant first, of Mix(seed << 32 | floor(i / 8))
//   Mix(z): z += 0x9E3779B97F4A7C15; z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
//           z = (z ^ z >> 27) * 0x94D049BB133111EB; z ^= z >> 31   (64-bit, wrapping)
// Thread-safe (pure functions over the caller's bytes).
#pragma once

#include "standard/widths.h"

class MemBuffer;

void SimpleEncrypt(char* data, const unsigned int& length, const DWORD& seed);
void SimpleDecrypt(char* data, const unsigned int& length, const DWORD& seed);
// The unread bytes of a buffer, in place.
void SimpleEncrypt(MemBuffer& buffer, const DWORD& seed);
void SimpleDecrypt(MemBuffer& buffer, const DWORD& seed);
