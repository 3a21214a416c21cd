// The word types of the original 32-bit system, as fixed-width aliases.
//
// The original ran where `int`, `long`, `unsigned long`, DWORD and pointers are 32 bits. Every
// value that reaches a file, a stream, a hash, a checksum or the wire uses these aliases, never
// the C++ `long`, so that every format stays byte for byte the same on 64-bit Linux.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;   // the original's `unsigned long`
using LONG = std::int32_t;     // the original's `long`
using ULONG = std::uint32_t;
using QWord = std::uint64_t;   // an eight-byte value (date-time form, large counters)
using INT64 = std::int64_t;

// "All bits set" in a 32-bit position or count: no position, or "to the end".
inline constexpr DWORD kAllBits = 0xFFFFFFFFu;
// The largest value of a 16-bit word.
inline constexpr DWORD WORD_MAX = 0xFFFF;

// A module handle: the load address of a shared library or program, as on the original.
struct HINSTANCE__;
using HINSTANCE = const HINSTANCE__*;
