#include "network/qf_channel_block.h"

#include <algorithm>
#include <cstring>
#include <string>

// Plain form (size maxMsgSize + 5), the debug-output convention:
//
//   offset  width  field
//   0       4      sender's process id
//   4       n      text, n = min(text length, 16384)
//   4 + n   1      0
//
// Extended form (size maxMsgSize + 89); the receiver writes the first three fields when it
// makes the block, the sender the rest; the reserved ranges stay zero:
//
//   offset  width  field                                  written by
//   0       4      tag 0xF39B1AC0                         receiver
//   4       4      version 1001                           receiver
//   8       4      maxMsgSize                             receiver
//   12      32     reserved                               -
//   44      4      sender's process id                    sender
//   48      4      source id                              sender
//   52      4      length n = min(length, maxMsgSize)     sender
//   56      32     reserved                               -
//   88      n      the bytes                              sender
//   88 + n  1      0                                      sender
//
// Every number is 32-bit in the machine's own order (sender and receiver share the machine).

namespace qf_channel {

namespace {

constexpr DWORD kTag = 0xF39B1AC0u;
constexpr DWORD kVersion = 1001;

constexpr std::size_t kPlainText = 4;
constexpr std::size_t kPlainOverhead = 5;

constexpr std::size_t kTagAt = 0;
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kMaxSizeAt = 8;
constexpr std::size_t kProcessAt = 44;
constexpr std::size_t kSourceAt = 48;
constexpr std::size_t kLengthAt = 52;
constexpr std::size_t kBytesAt = 88;
constexpr std::size_t kExtendedOverhead = 89;

DWORD Get(const char* block, std::size_t at) {
  DWORD value;
  std::memcpy(&value, block + at, sizeof value);
  return value;
}

void Put(char* block, std::size_t at, DWORD value) { std::memcpy(block + at, &value, sizeof value); }

}  // namespace

Names::Names(const LString& address)
    : ready(address + "_BUFFER_READY"),
      data(address + "_DATA_READY"),
      buffer(address + "_BUFFER"),
      owner(address + "_OWNER") {}

std::size_t BlockSize(bool plainForm, DWORD maxMsgSize) {
  return static_cast<std::size_t>(maxMsgSize) + (plainForm ? kPlainOverhead : kExtendedOverhead);
}

void WriteHeader(char* block, DWORD maxMsgSize) {
  Put(block, kTagAt, kTag);
  Put(block, kVersionAt, kVersion);
  Put(block, kMaxSizeAt, maxMsgSize);
}

bool WritePlain(char* block, std::size_t size, DWORD processId, const char* bytes, DWORD length) {
  // A block made by another program may be smaller than this system's (4096 bytes is common).
  if (size < kPlainOverhead) return false;
  const std::size_t n = std::min<std::size_t>({length, kPlainMaxText, size - kPlainOverhead});
  Put(block, 0, processId);
  if (n > 0) std::memcpy(block + kPlainText, bytes, n);
  block[kPlainText + n] = 0;
  return true;
}

bool WriteExtended(char* block, std::size_t size, DWORD processId, DWORD sourceId, const char* bytes,
                   DWORD length, LString& error) {
  if (size < kBytesAt + 1 || Get(block, kTagAt) != kTag) {
    error = "SendQFMessage: Error: Bad Header Tag";
    return false;
  }
  const DWORD version = Get(block, kVersionAt);
  if (version != kVersion) {
    error = LString("SendQFMessage: Error: Receiver Version = ") + std::to_string(version).c_str() +
            ", sender Version = " + std::to_string(kVersion).c_str();
    return false;
  }
  // The receiver's maximum, but never past the block really mapped.
  const std::size_t n = std::min<std::size_t>({length, Get(block, kMaxSizeAt), size - kExtendedOverhead});
  Put(block, kProcessAt, processId);
  Put(block, kSourceAt, sourceId);
  Put(block, kLengthAt, static_cast<DWORD>(n));
  if (n > 0) std::memcpy(block + kBytesAt, bytes, n);
  block[kBytesAt + n] = 0;
  return true;
}

bool Read(bool plainForm, const char* block, std::size_t size, DWORD maxMsgSize, DWORD ownProcessId,
          Received& received) {
  received = Received();
  if (size < BlockSize(plainForm, maxMsgSize)) return false;
  if (plainForm) {
    received.sourceId = Get(block, 0);
    if (received.sourceId == ownProcessId) return false;
    // A foreign sender may have left the text without its terminating zero.
    received.bytes = block + kPlainText;
    received.length = static_cast<DWORD>(::strnlen(received.bytes, maxMsgSize));
    return true;
  }
  received.sourceId = Get(block, kSourceAt);
  received.bytes = block + kBytesAt;
  received.length = std::min(Get(block, kLengthAt), maxMsgSize);
  return true;
}

}  // namespace qf_channel
