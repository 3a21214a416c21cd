#include "standard/mem_buffer.h"

#include <cstring>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\standard\\membuf"

namespace {

constexpr QWord kSlack = MemBuffer::kBlockSlack;
constexpr QWord kMaxLength = 0xFFFFFFFFu;

QWord RoundUp(QWord value, QWord step) { return (value + step - 1) / step * step; }

// The capacity of a first block for `length` bytes.
QWord FirstCapacity(QWord length) {
  if (length <= 8192) return std::max<QWord>(RoundUp(length, 2048), 2048);
  return std::max<QWord>(RoundUp(length, 16384), 16384);
}

// The capacity of a grown block that must hold `need` bytes.
QWord GrownCapacity(QWord need) {
  if (need <= 8192) return RoundUp(need, 2048);
  static const QWord kSteps[][2] = {{16384, 65536}, {65536, 262144}, {262144, 1048576},
                                    {1048576, 4194304}};
  for (const auto& step : kSteps)
    if (need <= step[0]) return step[1];
  return RoundUp(need, 4194304);
}

std::unique_ptr<char[]> NewBlock(QWord capacity) {
  return std::unique_ptr<char[]>(new char[capacity + kSlack]);
}

// Copies the few bytes of one encoded value without a library call; longer runs use memcpy.
inline void CopyBytes(void* to, const void* from, unsigned int length) {
  switch (length) {
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    default: std::memcpy(to, from, length);
  }
}

}  // namespace

MemBuffer::MemBuffer() = default;

MemBuffer::MemBuffer(const MemBuffer& other) : MemBuffer() { Store(other); }

MemBuffer& MemBuffer::operator=(const MemBuffer& other) {
  if (this == &other) return *this;
  BiasedLock::Hold hold(lock_);
  FreeLocked();
  Store(other);
  return *this;
}

MemBuffer::~MemBuffer() {
  BiasedLock::Hold hold(lock_);
  FreeLocked();
}

void MemBuffer::FreeLocked() {
  block_.reset();
  read_ = write_ = capacity_ = 0;
}

void MemBuffer::Reset() {
  BiasedLock::Hold hold(lock_);
  FreeLocked();
}

void MemBuffer::Pack() {
  BiasedLock::Hold hold(lock_);
  const DWORD unread = write_ - read_;
  if (unread == 0) {
    FreeLocked();
    return;
  }
  std::unique_ptr<char[]> packed = NewBlock(unread);
  std::memcpy(packed.get(), block_.get() + read_, unread);
  block_ = std::move(packed);
  read_ = 0;
  write_ = capacity_ = unread;
}

unsigned int MemBuffer::Len() const {
  BiasedLock::Hold hold(lock_);
  const DWORD write = write_, read = read_;
  KS_REQUIRE(write >= read);
  return write - read;
}

unsigned int MemBuffer::Capacity() const {
  BiasedLock::Hold hold(lock_);
  return capacity_;
}

const char* MemBuffer::DataPtr() const {
  BiasedLock::Hold hold(lock_);
  return block_ ? block_.get() + read_ : nullptr;
}

void MemBuffer::Store(const void* data, const unsigned int& length) {
  BiasedLock::Hold hold(lock_);
  StoreLocked(data, length);
}

void MemBuffer::StoreLocked(const void* data, unsigned int length) {
  if (length == 0) return;
  const char* source = static_cast<const char*>(data);
  KS_REQUIRE(!block_ || source + length <= block_.get() || source >= block_.get() + capacity_ + kSlack);
  if (!block_ || capacity_ - write_ < length) ReserveLocked(length);
  CopyBytes(block_.get() + write_, source, length);
  write_ += length;
}

void MemBuffer::ReserveLocked(unsigned int length) {
  const QWord unread = write_ - read_;
  if (unread + length > kMaxLength)
    ThrowXmsg("MemBuffer: more than 4 GiB of unread bytes");

  if (!block_) {
    const QWord capacity = FirstCapacity(length);
    block_ = NewBlock(capacity);
    read_ = write_ = 0;
    capacity_ = static_cast<DWORD>(std::min(capacity, kMaxLength));
  } else if (capacity_ - write_ < length) {
    if (capacity_ - unread >= length) {
      // Reuse the consumed space at the front.
      std::memmove(block_.get(), block_.get() + read_, unread);
    } else {
      const QWord capacity = GrownCapacity(unread + length);
      std::unique_ptr<char[]> grown = NewBlock(capacity);
      std::memcpy(grown.get(), block_.get() + read_, unread);
      block_ = std::move(grown);
      capacity_ = static_cast<DWORD>(std::min(capacity, kMaxLength));
    }
    read_ = 0;
    write_ = static_cast<DWORD>(unread);
  }
}

std::unique_ptr<char[]> MemBuffer::NewStorage(QWord capacity) { return NewBlock(capacity); }

void MemBuffer::StoreStorage(std::unique_ptr<char[]> storage, unsigned int length, unsigned int capacity) {
  BiasedLock::Hold hold(lock_);
  if (length == 0) return;
  KS_REQUIRE(storage != NULL && length <= capacity);
  if (write_ != read_) {
    StoreLocked(storage.get(), length);
    return;
  }
  block_ = std::move(storage);
  read_ = 0;
  write_ = length;
  capacity_ = capacity;
}

unsigned int MemBuffer::ReadInPlace(InPlaceReader reader, void* context) {
  BiasedLock::Hold hold(lock_);
  const DWORD unread = write_ - read_;
  const unsigned int taken = reader(context, block_ ? block_.get() + read_ : nullptr, unread);
  KS_REQUIRE(taken <= unread);
  if (taken) ReleaseLocked(taken);
  return taken;
}

unsigned int MemBuffer::WriteInPlace(unsigned int length, InPlaceWriter writer, void* context) {
  BiasedLock::Hold hold(lock_);
  if (length == 0) return 0;
  ReserveLocked(length);
  unsigned int written = 0;
  try {
    written = writer(context, block_.get() + write_, length);
  } catch (...) {
    if (write_ == read_) FreeLocked();  // an empty buffer holds no storage
    throw;
  }
  KS_REQUIRE(written <= length);
  write_ += written;
  if (write_ == read_) FreeLocked();
  return written;
}

void MemBuffer::Store(const MemBuffer& other) {
  if (&other == this) {
    // Appending a buffer to itself: copy the unread bytes first.
    MemBuffer copy(other);
    Store(copy);
    return;
  }
  // The other buffer is locked only while its length is taken (never both locks at once).
  const unsigned int length = other.Len();
  Store(other.DataPtr(), length);
}

void MemBuffer::Release(const unsigned int& length) {
  BiasedLock::Hold hold(lock_);
  ReleaseLocked(length);
}

void MemBuffer::ReleaseLocked(unsigned int length) {
  const DWORD unread = write_ - read_;
  if (length > unread) {
    read_ = write_;
    DebugString("MemBuffer::Release: Warning bytes=" + DWord2Str(length) + ", len=" + DWord2Str(unread) +
                    " - corrected",
                kSourcePath, __LINE__);
  } else {
    read_ += length;
  }
  if (read_ == write_ && block_) FreeLocked();
}

bool MemBuffer::Get(void* data, const unsigned int& length) {
  BiasedLock::Hold hold(lock_);
  const DWORD unread = write_ - read_;
  if (length > unread) return false;
  if (length) CopyBytes(data, block_.get() + read_, length);
  if (length < unread) {
    read_ += length;  // bytes remain: nothing to free
    return true;
  }
  ReleaseLocked(length);
  return true;
}

bool MemBuffer::Peek(void* data, const unsigned int& length) const {
  BiasedLock::Hold hold(lock_);
  if (length > write_ - read_) return false;
  if (length) CopyBytes(data, block_.get() + read_, length);
  return true;
}

// ---- MemoryBuffer and the two faces -------------------------------------------------------

MemoryBuffer::MemoryBuffer(const void* data, const unsigned int& length) { Store(data, length); }

MemoryBuffer& MemoryBuffer::operator=(const MemBuffer& other) {
  MemBuffer::operator=(other);
  return *this;
}

MemoryBuffer& MemoryBuffer::operator=(const MemoryBuffer& other) {
  MemBuffer::operator=(other);
  return *this;
}

void MemoryBuffer::_Streamer(InStream* inStream, OutStream* outStream, MemoryBuffer& buffer) {
  KS_CHECK_STREAMS(inStream, outStream);
  if (inStream)
    inStream->PutBuffer(buffer);
  else
    outStream->GetBuffer(buffer);
}

MemBufferIn& MemBufferIn::operator=(const MemBuffer& other) {
  MemBuffer::operator=(other);
  return *this;
}

MemBufferIn& MemBufferIn::operator+=(const MemBuffer& other) {
  Store(other);
  return *this;
}

MemBufferOut& MemBufferOut::operator=(const MemBuffer& other) {
  MemBuffer::operator=(other);
  return *this;
}
