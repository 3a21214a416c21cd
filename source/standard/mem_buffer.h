// Growable byte queues in memory.
//
// `MemBuffer`: bytes are appended at the write end (`Store`) and consumed at the read end
// (`Get`, `Release`). Every operation holds the buffer's own re-entrant lock, so one buffer may
// be used from several threads; operations that read a second buffer lock it only while taking
// its length, so two threads must not change a buffer while it is being copied. The buffer
// owns its block; a buffer read to its end frees the block at once. The lock is a BiasedLock:
// a buffer used by one thread only costs no atomic operation per call.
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

#include <cstdint>
#include <memory>

#include "standard/biased_lock.h"
#include "standard/stream.h"
#include "standard/widths.h"

class MemBuffer {
 public:
  // Bytes allocated beyond the usable capacity of every block; never written.
  static constexpr unsigned int kBlockSlack = 32;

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
  // The same for the bytes of one 4- or 8-byte word in memory order (the values of the memory
  // streams, written and read one by one; inline for that reason).
  template <class Word>
  void StoreWord(Word bytes);
  template <class Word>
  bool GetWord(Word& bytes);
  // The first unread byte (valid until the buffer next changes).
  const char* DataPtr() const;

  // For coders that work on the bytes where they lie, under the buffer's lock for the whole
  // call; the callback must not use this buffer. `ReadInPlace` shows the unread bytes to
  // `reader`, which answers how many of them to consume (at most all; nothing when it
  // throws). `WriteInPlace` makes room for `length` more bytes (growing as Store does),
  // lets `writer` fill the front of the room and appends the number of bytes it answers (at
  // most `length`; nothing when it throws). Both answer that number.
  using InPlaceReader = unsigned int (*)(void* context, const char* bytes, unsigned int length);
  using InPlaceWriter = unsigned int (*)(void* context, char* room, unsigned int length);
  unsigned int ReadInPlace(InPlaceReader reader, void* context);
  unsigned int WriteInPlace(unsigned int length, InPlaceWriter writer, void* context);

  // Bytes made elsewhere in an array from `NewStorage` (room for `capacity` bytes and the
  // slack of every block): `StoreStorage` appends the first `length` of them; an empty buffer
  // takes the array itself as its block (capacity as given, as after Pack), any other copies.
  static std::unique_ptr<char[]> NewStorage(QWord capacity);
  void StoreStorage(std::unique_ptr<char[]> storage, unsigned int length, unsigned int capacity);

 protected:
  // The short path of the memory streams, taken only by the thread the lock is biased to and
  // never nested: `BeginShortWrite` answers where `length` more bytes go when they fit (the
  // caller writes exactly that many, calling nothing that uses this buffer, and then
  // `EndShortWrite`), else null with nothing held (the caller then uses Store). Bytes to be
  // copied from `source` must not lie in this buffer's block (Store reports that).
  char* BeginShortWrite(unsigned int length, const void* source = nullptr, unsigned int sourceLength = 0) {
    if (!lock_.TryEnterOutermost()) return nullptr;
    const char* from = static_cast<const char*>(source);
    if (capacity_ - write_ >= length &&
        (from + sourceLength <= block_.get() || from >= block_.get() + capacity_ + kBlockSlack)) [[likely]]
      return block_.get() + write_;
    lock_.LeaveOutermost();
    return nullptr;
  }
  void EndShortWrite(unsigned int length) {
    write_ += length;
    lock_.LeaveOutermost();
  }
  // The same for reading: the unread bytes and their count (possibly 0), or null with nothing
  // held; `EndShortRead` consumes a number of them (0 for none).
  const char* BeginShortRead(unsigned int& unread) {
    if (!lock_.TryEnterOutermost()) return nullptr;
    unread = write_ - read_;
    return block_ ? block_.get() + read_ : kNoBytes;
  }
  void EndShortRead(unsigned int consumed) {
    if (consumed != 0) {
      if (write_ - read_ > consumed)
        read_ += consumed;
      else
        ReleaseLocked(consumed);  // the last bytes: the block goes
    }
    lock_.LeaveOutermost();
  }

 private:
  static constexpr char kNoBytes[1] = {0};
  void StoreLocked(const void* data, unsigned int length);
  // Makes room for `length` more bytes at the write end (Store's growth); the write offset
  // stays where it is.
  void ReserveLocked(unsigned int length);
  void ReleaseLocked(unsigned int length);
  void FreeLocked();

  mutable BiasedLock lock_;
  std::unique_ptr<char[]> block_;  // null when the buffer holds no storage
  DWORD read_ = 0;                 // offsets into the block: first unread byte,
  DWORD write_ = 0;                //   one past the last stored byte,
  DWORD capacity_ = 0;             //   one past the usable capacity
};

// The biased owner's path holds the lock around a few plain instructions; every other case,
// and a word that does not fit, goes the ordinary way. (Without storage the capacity and both
// offsets are 0, so the room tests below also cover a missing block.)
template <class Word>
[[gnu::always_inline]] inline void MemBuffer::StoreWord(Word bytes) {
  static_assert(sizeof bytes == 4 || sizeof bytes == 8);
  if (char* at = BeginShortWrite(sizeof bytes)) [[likely]] {
    __builtin_memcpy(at, &bytes, sizeof bytes);
    EndShortWrite(sizeof bytes);
    return;
  }
  Store(&bytes, sizeof bytes);
}

template <class Word>
[[gnu::always_inline]] inline bool MemBuffer::GetWord(Word& bytes) {
  static_assert(sizeof bytes == 4 || sizeof bytes == 8);
  if (lock_.TryEnterOutermost()) {
    if (write_ - read_ > sizeof bytes) [[likely]] {
      __builtin_memcpy(&bytes, block_.get() + read_, sizeof bytes);
      read_ += sizeof bytes;
      lock_.LeaveOutermost();
      return true;
    }
    lock_.LeaveOutermost();
  }
  return Get(&bytes, sizeof bytes);
}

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
