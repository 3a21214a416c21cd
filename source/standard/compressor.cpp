#include "standard/compressor.h"

#include <memory>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/mem_buffer.h"
#include "standard/xdr_stream.h"
#include "standard/zlib_wrapper.h"

#define kSourcePath "source\\standard\\compress"

namespace {

constexpr char kZLibTag[] = "ZL";
constexpr unsigned int kZLHeaderBytes = 10;

LString Lengths(DWORD sourceLen, DWORD destLen) {
  return ", sourceLen=" + UHugeInt2Str(sourceLen) + ", destLen=" + UHugeInt2Str(destLen);
}

}  // namespace

int ZLibMemCompressor::ZLibLevel(const Compressor::Level& level) {
  switch (level) {
    case Compressor::Level0: return 1;
    case Compressor::Level1: return 3;
    case Compressor::Level2: return 5;
    case Compressor::Level3: return 7;
    case Compressor::Level4: return 9;
  }
  KS_ASSERT(false);
  return 0;
}

void ZLibMemCompressor::Compress(MemBufferOut& from, MemBufferIn& to, const Compressor::Level& level) {
  const int zlibLevel = ZLibLevel(level);
  const DWORD sourceLen = from.Len();
  DWORD destLen = 0;
  try {
    std::unique_ptr<BYTE[]> source(new BYTE[sourceLen ? sourceLen : 1]);
    from.Get(source.get(), sourceLen);
    std::unique_ptr<BYTE[]> dest;
    const bool compressed = QFZLib_Compress(dest, destLen, source.get(), sourceLen, zlibLevel);
    source.reset();
    if (!compressed) ThrowXmsg("QFZLib_Compress failed");
    KS_ENSURE(dest != NULL && destLen > 0);

    BYTE header[kZLHeaderBytes] = {'Z', 'L'};
    PutBigEndianWord(header + 2, sourceLen);
    PutBigEndianWord(header + 6, destLen);
    to.Put(header, kZLHeaderBytes);
    to.Put(dest.get(), destLen);
  } catch (const Xmsg& failure) {
    DebugString("ZLibMemCompressor::Compress: Exception: " + failure.why() + Lengths(sourceLen, destLen),
                kSourcePath, __LINE__);
    throw;
  } catch (...) {
    DebugString("ZLibMemCompressor::Compress: Unknown Exception" + Lengths(sourceLen, destLen), kSourcePath,
                __LINE__);
    throw;
  }
}

// The block must be the whole of the source: its header is checked against the bytes that are
// really there before anything is consumed or allocated.
void ZLibMemCompressor::Decompress(MemBufferOut& from, MemBufferIn& to) {
  DWORD sourceLen = 0;
  DWORD destLen = 0;
  try {
    BYTE header[kZLHeaderBytes];
    const DWORD available = from.Len();
    if (!from.Peek(header, 2) || header[0] != 'Z' || header[1] != 'L') ThrowXmsg("Failed to get zip tag");
    if (!from.Peek(header, kZLHeaderBytes))
      ThrowXmsg("Truncated compressed block: " + UHugeInt2Str(available) + " bytes, less than its header");
    destLen = BigEndianWord(header + 2);
    sourceLen = BigEndianWord(header + 6);
    if (destLen == 0 || sourceLen == 0) ThrowXmsg("Corrupt compressed block: a stored length is 0");
    const DWORD present = available - kZLHeaderBytes;
    if (sourceLen > present)
      ThrowXmsg("Truncated compressed block: " + UHugeInt2Str(sourceLen) + " bytes stored, " + UHugeInt2Str(present) +
                " present");
    if (sourceLen < present)
      ThrowXmsg("Compressed block followed by " + UHugeInt2Str(present - sourceLen) + " further bytes");

    // The block is only looked at until it has been decoded: a bad stream consumes nothing.
    std::unique_ptr<BYTE[]> block(new BYTE[kZLHeaderBytes + sourceLen]);
    from.Peek(block.get(), kZLHeaderBytes + sourceLen);
    std::unique_ptr<BYTE[]> dest;
    DWORD produced = destLen;
    const bool decompressed = QFZLib_Uncompress(dest, produced, block.get() + kZLHeaderBytes, sourceLen);
    block.reset();
    if (!decompressed) ThrowXmsg("QFZLib_Uncompress failed");
    KS_ENSURE(dest != NULL && produced > 0);
    to.Put(dest.get(), produced);
    from.Release(kZLHeaderBytes + sourceLen);
  } catch (const Xmsg& failure) {
    DebugString("ZLibMemCompressor::Decompress: Exception: " + failure.why() + Lengths(sourceLen, destLen),
                kSourcePath, __LINE__);
    throw;
  } catch (...) {
    DebugString("ZLibMemCompressor::Decompress: Unknown Exception: " + Lengths(sourceLen, destLen).substr(2),
                kSourcePath, __LINE__);
    throw;
  }
}

void Compressor::Compress(MemBufferOut& from, MemBufferIn& to, const LString& name, const Level& level) {
  if (name != kZLibTag) ThrowXmsg("Unknown compressor '" + name + "'");
  ZLibMemCompressor().Compress(from, to, level);
}

void Compressor::Decompress(MemBufferOut& from, MemBufferIn& to) {
  char tag[3] = {0, 0, 0};
  const unsigned int length = std::min(from.Len(), 2u);
  from.Peek(tag, length);
  if (LString(tag) != kZLibTag) ThrowXmsg("Unknown decompressor '" + LString(tag) + "'");
  ZLibMemCompressor().Decompress(from, to);
}
