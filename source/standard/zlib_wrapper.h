// One-shot zlib deflate and inflate that answer true or false and log the reason.
//
// Both produce or take an RFC 1950 zlib stream (two-byte header, deflate data, Adler-32)
// with the default window, memory level and strategy. Neither lets an exception out.
// Thread-safe: every call has its own zlib stream.
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/widths.h"

// Compresses `sourceLen` bytes at zlib level 1..9. On success `dest` (null on entry:
// "dest == NULL") owns the output and `destLen` is its used length; on failure `dest` is null
// and `destLen` 0. An empty source fails.
bool QFZLib_Compress(std::unique_ptr<BYTE[]>& dest, DWORD& destLen, const BYTE* source, DWORD sourceLen,
                     int level);
// The same into the caller's array, which must hold `QFZLib_CompressBound(sourceLen)` bytes
// (zlib's compressBound: the most one deflate can make of them).
QWord QFZLib_CompressBound(DWORD sourceLen);
bool QFZLib_CompressInto(BYTE* dest, QWord capacity, DWORD& destLen, const BYTE* source, DWORD sourceLen,
                         int level);

// Inflates one zlib stream that must produce exactly `destLen` bytes (in: the expected
// length; out: the produced length, 0 on failure). The output grows with the data that really
// comes out, so a false expected length costs no more memory than the stream yields.
bool QFZLib_Uncompress(std::unique_ptr<BYTE[]>& dest, DWORD& destLen, const BYTE* source,
                       DWORD sourceLen);

// The same with the output in arrays made by `allocate` (asked for the number of bytes the
// array must hold; asked again while the output grows), so that the caller can keep the last
// one as it is: on success `dest` holds it and `capacity` the number it was asked for.
using ZLibOutputAllocator = std::unique_ptr<char[]> (*)(QWord bytes);
bool QFZLib_Uncompress(std::unique_ptr<char[]>& dest, QWord& capacity, DWORD& destLen, const BYTE* source,
                       DWORD sourceLen, ZLibOutputAllocator allocate);

// "Z_OK", "Z_STREAM_END", ... or "Unknown(<code>)".
LString ZLibResultText(int result);
