// Compression of whole memory buffers into self-describing compressed blocks.
//
// A caller names a compressor and a level; the block starts with the compressor's two-letter
// tag, so decompression needs no name. The one compressor is "ZL", over zlib:
//
//   offset  size  content
//   0       2     "ZL"
//   2       4     uncompressed length, unsigned big-endian
//   6       4     compressed length n, unsigned big-endian
//   10      n     zlib stream (RFC 1950) from one deflate(Z_FINISH), default window,
//                 memory level and strategy
//
// Levels 0..4 are zlib levels 1, 3, 5, 7, 9. Compressing consumes the source and appends one
// block to the sink; decompressing takes one block, which must be the whole of the source,
// and appends its bytes. Malformed blocks raise Xmsg and consume nothing; an unknown name or
// tag raises Xmsg. Both work on the source's bytes where they lie, under its lock. Calls share
// no state (thread-safe on different buffers); a thread keeps its last compression output
// array (up to 4 MiB) for its next call.
#pragma once

#include "standard/lstring.h"

class MemBufferIn;
class MemBufferOut;

class Compressor {
 public:
  enum Level : int { Level0 = 0, Level1 = 1, Level2 = 2, Level3 = 3, Level4 = 4 };

  // Compresses all unread bytes of `from` (consuming them) into one block appended to `to`.
  // Throws "Unknown compressor '<name>'" for a name other than "ZL" (case-sensitive).
  static void Compress(MemBufferOut& from, MemBufferIn& to, const LString& name, const Level& level);
  // Decodes the block that `from` holds and appends its bytes to `to`.
  // Throws "Unknown decompressor '<tag>'" when the block does not start with a known tag.
  static void Decompress(MemBufferOut& from, MemBufferIn& to);
};

class MemCompressor {
 public:
  virtual ~MemCompressor() = default;
  virtual void Compress(MemBufferOut& from, MemBufferIn& to, const Compressor::Level& level) = 0;
  virtual void Decompress(MemBufferOut& from, MemBufferIn& to) = 0;
};

class ZLibMemCompressor : public MemCompressor {
 public:
  void Compress(MemBufferOut& from, MemBufferIn& to, const Compressor::Level& level) override;
  void Decompress(MemBufferOut& from, MemBufferIn& to) override;

  // The zlib level of a compressor level (a level outside 0..4 fails the check "false").
  static int ZLibLevel(const Compressor::Level& level);
};
