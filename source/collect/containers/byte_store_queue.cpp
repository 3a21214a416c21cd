#include "collect/containers/byte_store_queue.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "standard/check.h"

#define kSourcePath "source\\collect\\bytest2"

namespace {

constexpr DWORD kUnlimitedBlocks = 1048576;

}  // namespace

ByteStoreQueue::ByteStoreQueue(const unsigned int& capacityInBytes)
    : lock(kSourcePath, __LINE__), blocks(std::make_unique<BlockList>()),
      capacityInBlocks(capacityInBytes / kBlockSize + (capacityInBytes % kBlockSize != 0 ? 1 : 0)) {
  blocks->Owner(true);
}

ByteStoreQueue::~ByteStoreQueue() { Clear(); }

DWORD ByteStoreQueue::MaxCapacity() const {
  return capacityInBlocks >= kUnlimitedBlocks ? kAllBits : capacityInBlocks * kBlockSize;
}

DWORD ByteStoreQueue::RemainingCapacity() const {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  return MaxCapacity() - LengthLocked();
}

DWORD ByteStoreQueue::Length() const {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  return LengthLocked();
}

DWORD ByteStoreQueue::LengthLocked() const {
  KS_REQUIRE(blocks != NULL);
  const DWORD n = blocks->Count();
  if (n == 0) return 0;
  const Block* first = blocks->At(blocks->First());
  const Block* last = blocks->At(blocks->Last());
  if (n == 1) return first->fill - first->read;
  return n * kBlockSize - first->read - (kBlockSize - last->fill);
}

ByteStoreQueue::Block* ByteStoreQueue::AppendBlock() {
  auto block = std::make_unique<Block>();
  blocks->Append(block.get());  // the list owns its blocks
  return block.release();
}

DWORD ByteStoreQueue::Put(const void* data, const unsigned int& count) {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  KS_REQUIRE(blocks != NULL);
  if (count == 0) return 0;
  if (QWord(LengthLocked()) + count > MaxCapacity()) return 0;
  if (blocks->Count() == 0) AppendBlock();
  const BYTE* from = static_cast<const BYTE*>(data);
  DWORD left = count;
  Block* lastBlock = blocks->At(blocks->Last());
  KS_ASSERT(lastBlock != NULL);
  for (;;) {
    const DWORD room = std::min<DWORD>(kBlockSize - lastBlock->fill, left);
    std::memcpy(lastBlock->data + lastBlock->fill, from, room);
    lastBlock->fill += room;
    from += room;
    left -= room;
    if (left == 0) break;
    lastBlock = AppendBlock();
  }
  return count;
}

DWORD ByteStoreQueue::Put(const MemoryBuffer& buffer) {
  MemoryBuffer copy(buffer);  // a stable block for the length we take
  return Put(copy.DataPtr(), copy.Len());
}

DWORD ByteStoreQueue::Copy(void* destination, DWORD count, bool consume) const {
  BYTE* to = static_cast<BYTE*>(destination);
  DWORD copied = 0;
  for (ListBase::Node* node = blocks->First(); node != nullptr && copied < count;) {
    Block* block = blocks->At(node);
    KS_ASSERT(block != NULL);
    const DWORD take = std::min<DWORD>(block->fill - block->read, count - copied);
    if (to != nullptr) std::memcpy(to + copied, block->data + block->read, take);
    copied += take;
    ListBase::Node* following = ListBase::Next(node);
    if (consume) {
      block->read += take;
      if (block->read == block->fill) blocks->Remove(node);  // emptied: freed at once
    }
    node = following;
  }
  return copied;
}

DWORD ByteStoreQueue::Get(void* destination, const unsigned int& count) {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  KS_REQUIRE(blocks != NULL);
  return Copy(destination, count, true);
}

MemoryBuffer ByteStoreQueue::Get(const unsigned int& count) {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  std::vector<BYTE> bytes(std::min(count, LengthLocked()) + 1);
  const DWORD got = Get(bytes.data(), count);
  return MemoryBuffer(bytes.data(), got);
}

DWORD ByteStoreQueue::Peek(void* destination, const unsigned int& count) const {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  KS_REQUIRE(blocks != NULL);
  return Copy(destination, count, false);
}

MemoryBuffer ByteStoreQueue::Peek(const unsigned int& count) const {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  std::vector<BYTE> bytes(std::min(count, LengthLocked()) + 1);
  const DWORD got = Peek(bytes.data(), count);
  return MemoryBuffer(bytes.data(), got);
}

void ByteStoreQueue::Drop(const unsigned int& count) {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  if (count == 0) return;
  Copy(nullptr, count, true);
}

DWORD ByteStoreQueue::Find(const char& c) const {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  DWORD position = 0;
  for (ListBase::Node* node = blocks->First(); node != nullptr; node = ListBase::Next(node)) {
    const Block* block = blocks->At(node);
    for (DWORD i = block->read; i < block->fill; ++i, ++position)
      if (block->data[i] == static_cast<BYTE>(c)) return position;
  }
  return kAllBits;
}

void ByteStoreQueue::Clear() {
  _BeginCriticalSection hold(&lock, "ByteStoreQueue", kSourcePath, __LINE__);
  blocks->Clear();
}
