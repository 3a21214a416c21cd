// Growable byte queues in memory.
//
// `MemBuffer`: bytes are appended at the write end (`Store`) and consumed at the read end
// (`Get`, `Release`). Every operation holds the buffer's own re-entrant lock, so one buffer may
// be used from several threads; operations that read a second buffer lock it only while taking
// its length, so two threads must not change a buffer while it is being copied. The buffer
// owns its block; a buffer read to its end frees the block at once.
//
// Growth: a first block holds the first store rounded up to 2 KiB (at most 8 KiB) or 16 KiB;
// a full block first reuses the consumed space at its front, then grows to need rounded up to
// 2 KiB (need <= 8 KiB), else 64 KiB / 256 KiB / 1 MiB / 4 MiB, else multiples of 4 MiB.
// Every block has 32 bytes beyond its capacity that nothing writes. The unread length is
// 32-bit; storing beyond 4 GiB throws Xmsg.
//
// `MemoryBuffer` is the same queue as a streamable value (one counted block of its unread
// bytes). `MemBufferIn` / `MemBufferOut` are the byte sink and source faces of a buffer; the
// virtual base lets one object be both over one buffer (see memory_stream.h).
#pragma once

#include <memory>
#include <mutex>

#include "standard/stream.h"
#include "standard/widths.h"

class MemBuffer {
 public:
  MemBuffer();
  // This buffer receives a copy of the other's unread bytes; the other is not consumed.
  MemBuffer(const MemBuffer& other);
  MemBuffer& operator=(const MemBuffer& other);
  virtual ~MemBuffer();

  // Frees the storage.
  void Reset();
  // Replaces the block by one that holds exactly the unread bytes.
  void Pack();
  // The unread length.
  unsigned int Len() const;
  // The usable capacity of the current block (0 without storage).
  unsigned int Capacity() const;
  // Appends bytes (not from this buffer's own block).
  void Store(const void* data, const unsigned int& length);
  // Appends the other buffer's unread bytes without consuming them.
  void Store(const MemBuffer& other);
  // Consumes bytes from the read end; more than are unread empties the buffer and logs.
  void Release(const unsigned int& length);
  // With at least `length` bytes unread copies them out (Get also consumes them) and answers
  // true; otherwise copies nothing and answers false.
  bool Get(void* data, const unsigned int& length);
  bool Peek(void* data, const unsigned int& length) const;
  // The first unread byte (valid until the buffer next changes).
  const char* DataPtr() const;

 private:
  void StoreLocked(const void* data, unsigned int length);
  void ReleaseLocked(unsigned int length);
  void FreeLocked();

  mutable std::recursive_mutex lock_;
  std::unique_ptr<char[]> block_;  // null when the buffer holds no storage
  DWORD read_ = 0;                 // offsets into the block: first unread byte,
  DWORD write_ = 0;                //   one past the last stored byte,
  DWORD capacity_ = 0;             //   one past the usable capacity
};

class MemoryBuffer : public MemBuffer {
 public:
  MemoryBuffer() = default;
  MemoryBuffer(const void* data, const unsigned int& length);
  MemoryBuffer(const MemBuffer& other) : MemBuffer(other) {}
  MemoryBuffer(const MemoryBuffer& other) : MemBuffer(other) {}
  MemoryBuffer& operator=(const MemBuffer& other);
  MemoryBuffer& operator=(const MemoryBuffer& other);

  // One counted block of the unread bytes; reading appends to what the buffer holds.
  static void _Streamer(InStream* inStream, OutStream* outStream, MemoryBuffer& buffer);
  KS_STREAM_MEMBERS(MemoryBuffer)
};

class MemBufferIn : public virtual MemBuffer {
 public:
  void Put(const void* data, const unsigned int& length) { Store(data, length); }
  void Put(const MemBuffer& other) { Store(other); }
  MemBufferIn& operator=(const MemBuffer& other);
  MemBufferIn& operator+=(const MemBuffer& other);
};

class MemBufferOut : public virtual MemBuffer {
 public:
  MemBufferOut& operator=(const MemBuffer& other);
};
