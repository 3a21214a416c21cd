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

namespace {

// Compression output up to this size is made in an array that the thread keeps for its next
// call: a large array made and freed per call costs its memory pages again every time, since
// the heap hands freed memory at its top back to the system. Larger outputs get their own.
constexpr QWord kKeptOutput = QWord{4} << 20;

struct KeptOutput {
  std::unique_ptr<BYTE[]> bytes;
  QWord size = 0;
};
thread_local KeptOutput t_keptOutput;

}  // namespace

// The source is compressed where it lies, under its lock, and consumed whether or not that
// succeeds; the block (header and stream, made in one array) is appended to the sink
// afterwards, so two buffers are never locked at once.
void ZLibMemCompressor::Compress(MemBufferOut& from, MemBufferIn& to, const Compressor::Level& level) {
  struct Deflated {
    int level = 0;
    DWORD sourceLen = 0;
    DWORD destLen = 0;
    BYTE* block = nullptr;
    std::unique_ptr<BYTE[]> ownBlock;
    bool compressed = false;
  } deflated;
  deflated.level = ZLibLevel(level);
  try {
    from.ReadInPlace(
        [](void* context, const char* bytes, unsigned int length) -> unsigned int {
          auto& d = *static_cast<Deflated*>(context);
          d.sourceLen = length;
          const QWord need = kZLHeaderBytes + QFZLib_CompressBound(length);
          if (need <= kKeptOutput) {
            if (t_keptOutput.size < need) {
              t_keptOutput.bytes.reset();
              t_keptOutput.size = 0;
              t_keptOutput.bytes.reset(new BYTE[need]);
              t_keptOutput.size = need;
            }
            d.block = t_keptOutput.bytes.get();
          } else {
            d.ownBlock.reset(new BYTE[need]);
            d.block = d.ownBlock.get();
          }
          d.compressed = QFZLib_CompressInto(d.block + kZLHeaderBytes, need - kZLHeaderBytes, d.destLen,
                                             reinterpret_cast<const BYTE*>(bytes), length, d.level);
          return length;
        },
        &deflated);
    if (!deflated.compressed) ThrowXmsg("QFZLib_Compress failed");
    KS_ENSURE(deflated.block != NULL && deflated.destLen > 0);

    BYTE* header = deflated.block;
    header[0] = 'Z';
    header[1] = 'L';
    PutBigEndianWord(header + 2, deflated.sourceLen);
    PutBigEndianWord(header + 6, deflated.destLen);
    to.Put(header, kZLHeaderBytes + deflated.destLen);
  } catch (const Xmsg& failure) {
    DebugString("ZLibMemCompressor::Compress: Exception: " + failure.why() + Lengths(deflated.sourceLen, deflated.destLen),
                kSourcePath, __LINE__);
    throw;
  } catch (...) {
    DebugString("ZLibMemCompressor::Compress: Unknown Exception" + Lengths(deflated.sourceLen, deflated.destLen),
                kSourcePath, __LINE__);
    throw;
  }
}

// The block must be the whole of the source. It is checked and inflated where it lies, under
// the source's lock, and consumed only when all of that succeeded: a refused block leaves the
// source as it was. The output array becomes the sink's storage when the sink is empty.
void ZLibMemCompressor::Decompress(MemBufferOut& from, MemBufferIn& to) {
  struct Inflated {
    DWORD sourceLen = 0;
    DWORD destLen = 0;
    std::unique_ptr<char[]> output;
    QWord capacity = 0;
    DWORD produced = 0;
  } inflated;
  try {
    from.ReadInPlace(
        [](void* context, const char* bytes, unsigned int available) -> unsigned int {
          auto& i = *static_cast<Inflated*>(context);
          if (available < 2 || bytes[0] != 'Z' || bytes[1] != 'L') ThrowXmsg("Failed to get zip tag");
          if (available < kZLHeaderBytes)
            ThrowXmsg("Truncated compressed block: " + UHugeInt2Str(available) + " bytes, less than its header");
          i.destLen = BigEndianWord(bytes + 2);
          i.sourceLen = BigEndianWord(bytes + 6);
          if (i.destLen == 0 || i.sourceLen == 0) ThrowXmsg("Corrupt compressed block: a stored length is 0");
          const DWORD present = available - kZLHeaderBytes;
          if (i.sourceLen > present)
            ThrowXmsg("Truncated compressed block: " + UHugeInt2Str(i.sourceLen) + " bytes stored, " +
                      UHugeInt2Str(present) + " present");
          if (i.sourceLen < present)
            ThrowXmsg("Compressed block followed by " + UHugeInt2Str(present - i.sourceLen) + " further bytes");
          i.produced = i.destLen;
          if (!QFZLib_Uncompress(i.output, i.capacity, i.produced, reinterpret_cast<const BYTE*>(bytes) + kZLHeaderBytes,
                                 i.sourceLen, &MemBuffer::NewStorage))
            ThrowXmsg("QFZLib_Uncompress failed");
          KS_ENSURE(i.output != NULL && i.produced > 0);
          return available;
        },
        &inflated);
    to.StoreStorage(std::move(inflated.output), inflated.produced, static_cast<unsigned int>(inflated.capacity));
  } catch (const Xmsg& failure) {
    DebugString("ZLibMemCompressor::Decompress: Exception: " + failure.why() +
                    Lengths(inflated.sourceLen, inflated.destLen),
                kSourcePath, __LINE__);
    throw;
  } catch (...) {
    DebugString("ZLibMemCompressor::Decompress: Unknown Exception: " +
                    Lengths(inflated.sourceLen, inflated.destLen).substr(2),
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
