#include "standard/zlib_wrapper.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/instance_heap.h"

#define kSourcePath "source\\zlib\\qfzlib"

namespace {

// Deflate never expands data by more than this factor (RFC 1951 blocks: at most 258 bytes
// from a 2-bit code), so a longer expected length cannot come from the given bytes.
constexpr QWord kMaxInflateRatio = 1032;
// The first output block of an inflate: the expected length up to this size (most blocks:
// one array of exactly the right size), else a few times the input; it doubles while real
// output keeps coming, so a false large length costs no more than the stream yields.
constexpr QWord kFirstOutput = QWord{8} << 20;

// zlib's working memory comes from the tracked heap.
voidpf TrackedAlloc(voidpf, uInt items, uInt size) {
  return _InstanceCreate(std::size_t{items} * size, reinterpret_cast<HeapCaller>(&QFZLib_Compress));
}
void TrackedFree(voidpf, voidpf block) { _InstanceDestroy(block); }

void LogZlib(const LString& text, int line) { DebugString(text, kSourcePath, line); }

// A stream from the whole source into the whole output, allocating through the tracked heap.
z_stream StreamOver(const BYTE* source, DWORD sourceLen, BYTE* output, QWord capacity) {
  z_stream stream;
  std::memset(&stream, 0, sizeof stream);
  stream.zalloc = TrackedAlloc;
  stream.zfree = TrackedFree;
  stream.next_in = const_cast<Bytef*>(source);
  stream.avail_in = sourceLen;
  stream.next_out = output;
  stream.avail_out = static_cast<uInt>(capacity);
  return stream;
}

}  // namespace

LString ZLibResultText(int result) {
  switch (result) {
    case Z_OK: return "Z_OK";
    case Z_STREAM_END: return "Z_STREAM_END";
    case Z_NEED_DICT: return "Z_NEED_DICT";
    case Z_ERRNO: return "Z_ERRNO";
    case Z_STREAM_ERROR: return "Z_STREAM_ERROR";
    case Z_DATA_ERROR: return "Z_DATA_ERROR";
    case Z_MEM_ERROR: return "Z_MEM_ERROR";
    case Z_BUF_ERROR: return "Z_BUF_ERROR";
    case Z_VERSION_ERROR: return "Z_VERSION_ERROR";
    default: return "Unknown(" + UHugeInt2Str(static_cast<unsigned int>(result)) + ")";
  }
}

namespace {

// The deflate of both forms of QFZLib_Compress: `outputFor(bound)` answers the output array
// for compressBound bytes (null refuses).
template <class OutputFor>
bool Deflate(DWORD& destLen, const BYTE* source, DWORD sourceLen, int level, OutputFor outputFor) {
  try {
    destLen = 0;
    if (sourceLen == 0) {
      LogZlib("QFZLib_Compress: Error: sourceLen == 0", __LINE__);
      return false;
    }
    KS_REQUIRE(source != NULL);
    KS_REQUIRE(sourceLen > 0);

    const uLong bound = compressBound(sourceLen);
    if (bound > 0xFFFFFFFFu) {
      LogZlib("QFZLib_Compress: Error: source too long for a 32-bit compressed length", __LINE__);
      return false;
    }
    BYTE* output = outputFor(bound);
    if (output == nullptr) return false;
    z_stream stream = StreamOver(source, sourceLen, output, bound);

    int result = deflateInit(&stream, level);
    if (result != Z_OK) {
      LogZlib("QFZLib_Compress: Error: deflateInit returned " + ZLibResultText(result), __LINE__);
      return false;
    }
    result = deflate(&stream, Z_FINISH);
    if (result != Z_STREAM_END) {
      LogZlib("QFZLib_Compress: Error: deflate returned " +
              (result == Z_OK ? LString("Z_BUF_ERROR") : ZLibResultText(result)),
          __LINE__);
      deflateEnd(&stream);
      return false;
    }
    const DWORD produced = static_cast<DWORD>(stream.total_out);
    result = deflateEnd(&stream);
    if (result != Z_OK) {
      LogZlib("QFZLib_Compress: Error: deflateEnd returned " + ZLibResultText(result), __LINE__);
      return false;
    }
    destLen = produced;
    return true;
  } catch (const Xmsg& failure) {
    LogZlib("QFZLib_Compress: Exception: " + failure.why(), __LINE__);
  } catch (...) {
    LogZlib("QFZLib_Compress: Unknown Exception", __LINE__);
  }
  destLen = 0;
  return false;
}

}  // namespace

bool QFZLib_Compress(std::unique_ptr<BYTE[]>& dest, DWORD& destLen, const BYTE* source, DWORD sourceLen,
                     int level) {
  std::unique_ptr<BYTE[]> output;
  try {
    KS_REQUIRE(dest == NULL);
  } catch (const Xmsg& failure) {
    LogZlib("QFZLib_Compress: Exception: " + failure.why(), __LINE__);
    dest.reset();
    destLen = 0;
    return false;
  }
  const bool compressed = Deflate(destLen, source, sourceLen, level, [&output](uLong bound) {
    output.reset(new BYTE[bound]);
    return output.get();
  });
  if (compressed) dest = std::move(output);
  return compressed;
}

QWord QFZLib_CompressBound(DWORD sourceLen) { return compressBound(sourceLen); }

bool QFZLib_CompressInto(BYTE* dest, QWord capacity, DWORD& destLen, const BYTE* source, DWORD sourceLen,
                         int level) {
  return Deflate(destLen, source, sourceLen, level, [dest, capacity](uLong bound) -> BYTE* {
    KS_REQUIRE(capacity >= bound);
    return dest;
  });
}

namespace {

// The inflate of both forms of QFZLib_Uncompress; `Array` is the form's output array.
template <class Array>
bool Inflate(Array& dest, QWord& capacity, DWORD& destLen, const BYTE* source, DWORD sourceLen,
             Array (*allocate)(QWord bytes)) {
  const DWORD expected = destLen;
  try {
    KS_REQUIRE(dest == NULL);
    destLen = 0;
    if (expected == 0 || sourceLen == 0) {
      LogZlib("QFZLib_Uncompress: Error: destLen == 0 || sourceLen == 0", __LINE__);
      return false;
    }
    KS_REQUIRE(source != NULL);
    KS_REQUIRE(sourceLen > 0);
    if (expected > QWord{sourceLen} * kMaxInflateRatio + 64) {
      LogZlib("QFZLib_Uncompress: Error: " + UHugeInt2Str(expected) + " bytes cannot come from " +
              UHugeInt2Str(sourceLen) + " compressed bytes",
          __LINE__);
      return false;
    }

    capacity = std::min<QWord>(expected, std::max<QWord>(kFirstOutput, QWord{sourceLen} * 4));
    Array output = allocate(capacity);
    z_stream stream = StreamOver(source, sourceLen, reinterpret_cast<BYTE*>(output.get()), capacity);

    int result = inflateInit(&stream);
    if (result != Z_OK) {
      LogZlib("QFZLib_Uncompress: Error: inflateInit returned " + ZLibResultText(result), __LINE__);
      return false;
    }
    LString failure;
    for (;;) {
      // Z_FINISH while the whole expected length fits: zlib then inflates straight into the
      // output without keeping a window of its own.
      result = inflate(&stream, capacity == expected ? Z_FINISH : Z_NO_FLUSH);
      if (result == Z_STREAM_END) break;
      if (result == Z_OK || result == Z_BUF_ERROR) {
        if (stream.avail_out == 0) {
          if (capacity == expected) {  // more output than the stored length
            failure = "Z_BUF_ERROR";
            break;
          }
          const QWord grown = std::min<QWord>(expected, capacity * 2);
          Array larger = allocate(grown);
          std::memcpy(larger.get(), output.get(), stream.total_out);
          output = std::move(larger);
          stream.next_out = reinterpret_cast<BYTE*>(output.get()) + stream.total_out;
          stream.avail_out = static_cast<uInt>(grown - stream.total_out);
          capacity = grown;
          continue;
        }
        if (result == Z_OK) continue;
        failure = "Z_DATA_ERROR";  // no input left before the end of the stream
        break;
      }
      failure = result == Z_NEED_DICT ? LString("Z_DATA_ERROR") : ZLibResultText(result);
      break;
    }
    const QWord produced = stream.total_out;
    if (failure.empty() && produced != expected)
      failure = "stream of " + UHugeInt2Str(produced) + " bytes, " + UHugeInt2Str(expected) + " expected";
    if (!failure.empty()) {
      LogZlib("QFZLib_Uncompress: Error: inflate returned " + failure, __LINE__);
      inflateEnd(&stream);
      return false;
    }
    result = inflateEnd(&stream);
    if (result != Z_OK) {
      LogZlib("QFZLib_Uncompress: Error: inflateEnd returned " + ZLibResultText(result), __LINE__);
      return false;
    }
    dest = std::move(output);
    destLen = static_cast<DWORD>(produced);
    return true;
  } catch (const Xmsg& failure) {
    LogZlib("QFZLib_Uncompress: Exception: " + failure.why(), __LINE__);
  } catch (...) {
    LogZlib("QFZLib_Uncompress: Unknown Exception", __LINE__);
  }
  dest.reset();
  destLen = 0;
  return false;
}

std::unique_ptr<BYTE[]> NewBytes(QWord bytes) { return std::unique_ptr<BYTE[]>(new BYTE[bytes]); }

}  // namespace

bool QFZLib_Uncompress(std::unique_ptr<BYTE[]>& dest, DWORD& destLen, const BYTE* source,
                       DWORD sourceLen) {
  QWord capacity = 0;
  return Inflate(dest, capacity, destLen, source, sourceLen, &NewBytes);
}

bool QFZLib_Uncompress(std::unique_ptr<char[]>& dest, QWord& capacity, DWORD& destLen, const BYTE* source,
                       DWORD sourceLen, ZLibOutputAllocator allocate) {
  return Inflate(dest, capacity, destLen, source, sourceLen, allocate);
}
