#include "collect/containers/byte_store.h"

#include <cstring>

#include "standard/check.h"

// Checks of the store report the header path; the two write paths their own source.
#define kSourcePath "INCLUDE\\collect/bytestcd"
static const char kWritePath[] = "source\\collect\\bytestor";

namespace {

// New blocks start zeroed, so no stale memory ever becomes readable through the store.
std::unique_ptr<BYTE[]> NewBlock(DWORD size) {
  return size == 0 ? nullptr : std::make_unique<BYTE[]>(size);
}

}  // namespace

ByteStore::ByteStore(const unsigned int& initial, const unsigned int& increment, const unsigned int& maximum)
    : capacity(initial), initialCapacity(initial), resizeIncrement(increment), maxSize(maximum) {
  if (capacity != 0) {
    data = NewBlock(capacity);
    KS_ENSURE(data != NULL);
  }
}

ByteStore::ByteStore(const ByteStore& a) : RefCounter() { CopyFrom(a); }

ByteStore& ByteStore::operator=(const ByteStore& a) {
  if (this != &a) {
    data.reset();
    CopyFrom(a);
  }
  return *this;
}

void ByteStore::CopyFrom(const ByteStore& a) {
  capacity = a.capacity;
  initialCapacity = a.initialCapacity;
  resizeIncrement = a.resizeIncrement;
  maxSize = a.maxSize;
  validLength = a.validLength;
  data.reset();
  if (capacity != 0) {
    KS_REQUIRE(a.data != NULL);
    data = NewBlock(capacity);
    std::memcpy(data.get(), a.data.get(), capacity);
    KS_ENSURE(data != NULL);
  }
}

ByteStore::~ByteStore() = default;

BYTE* ByteStore::DataAt(unsigned int index) const {
  if (capacity == 0) return nullptr;
  KS_REQUIRE(index < capacity);
  return data.get() + index;
}

DWORD ByteStore::RoundCapacity(unsigned int size) const noexcept {
  const DWORD i = resizeIncrement;
  const DWORD c0 = initialCapacity;
  if (i == 0) return size;
  // Unsigned 32-bit arithmetic throughout, as the stored sizes were computed.
  return c0 + ((DWORD(size) + i - c0 - 1) / i) * i;
}

bool ByteStore::GrowTo(unsigned int size) {
  if (capacity >= size) return true;
  return _GrowTo(RoundCapacity(size));
}

bool ByteStore::_GrowTo(unsigned int size) {
  if (resizeIncrement == 0 || size > maxSize) return false;
  std::unique_ptr<BYTE[]> block = NewBlock(size);
  if (validLength != 0) std::memcpy(block.get(), data.get(), validLength);
  data = std::move(block);
  capacity = size;
  return true;
}

bool ByteStore::PutAt(unsigned int position, const void* bytes, unsigned int length) {
  if (bytes == nullptr || length == 0) return true;
  const unsigned long long end = 0ull + position + length;
  if (end > 0xFFFFFFFFull || !GrowTo(DWORD(end))) return false;
  CheckCondition(data == nullptr, kWritePath, __LINE__, "data != NULL", kPreCondition, true);
  std::memmove(data.get() + position, bytes, length);
  validLength = DWORD(end);
  return true;
}

bool ByteStore::Put2(unsigned int position, const void* first, unsigned int firstLength, const void* second,
                     unsigned int secondLength) {
  const unsigned long long end = 0ull + position + firstLength + secondLength;
  if (end > 0xFFFFFFFFull || !GrowTo(DWORD(end))) return false;
  CheckCondition(data == nullptr && end != 0, kWritePath, __LINE__, "data != NULL", kPreCondition, true);
  if (first != nullptr && firstLength != 0) std::memmove(data.get() + position, first, firstLength);
  if (second != nullptr && secondLength != 0) std::memmove(data.get() + position + firstLength, second, secondLength);
  validLength = DWORD(end);
  return true;
}

bool ByteStore::ShiftRight(unsigned int count) {
  const unsigned long long end = 0ull + validLength + count;
  if (end > 0xFFFFFFFFull || !GrowTo(DWORD(end))) return false;
  if (validLength != 0 && count != 0) std::memmove(data.get() + count, data.get(), validLength);
  validLength = DWORD(end);
  return true;
}

bool ByteStore::ShiftLeft(unsigned int a) {
  KS_REQUIRE(a <= validLength);
  if (a != 0 && a < validLength) std::memmove(data.get(), data.get() + a, validLength - a);
  validLength -= a;
  return true;
}

bool ByteStore::Prepend(const void* bytes, unsigned int length) {
  if (bytes == nullptr || length == 0) return true;
  if (!ShiftRight(length)) return false;
  std::memcpy(data.get(), bytes, length);
  return true;
}

bool ByteStore::Put(const ByteStore& from, unsigned int start, unsigned int length) {
  return Put(from.DataAt(start), length);
}

bool ByteStore::Append(const ByteStore& from, unsigned int start, unsigned int length) {
  return Append(from.DataAt(start), length);
}

bool ByteStore::Prepend(const ByteStore& from, unsigned int start, unsigned int length) {
  if (&from == this) {  // shifting would move the source bytes under us
    ByteStore copy(from);
    return Prepend(copy.DataAt(start), length);
  }
  return Prepend(from.DataAt(start), length);
}

bool ByteStore::Fill(int value) {
  if (capacity != 0) std::memset(data.get(), value, capacity);
  return true;
}

bool ByteStore::GetAt(unsigned int index, void* destination, unsigned int length) const {
  if (validLength == 0) return true;
  CheckCondition(0ull + index + length > validLength, kSourcePath, __LINE__, "index + length <= validLength",
                 kPreCondition, true);
  KS_REQUIRE(data != NULL);
  if (length != 0) std::memcpy(destination, data.get() + index, length);
  return true;
}

BYTE& ByteStore::operator[](unsigned int i) {
  KS_REQUIRE(i < validLength);
  return data[i];
}

BYTE ByteStore::operator[](unsigned int i) const {
  KS_REQUIRE(i < validLength);
  return data[i];
}

bool ByteStore::Shrink(unsigned int count) {
  if (count == 0) return true;
  if (count > capacity) return false;
  if (count == capacity) {
    data.reset();
    capacity = 0;
  } else {
    const DWORD newCapacity = capacity - count;
    std::unique_ptr<BYTE[]> block = NewBlock(newCapacity);
    std::memcpy(block.get(), data.get(), newCapacity);
    data = std::move(block);
    capacity = newCapacity;
  }
  if (validLength > capacity) validLength = capacity;
  return true;
}

void ByteStore::Clear() {
  Shrink(initialCapacity);
  validLength = 0;
}
