// The message channel's object names and its block, shared by the senders and the receiver.
//
// A channel with address A is three objects named A + "_BUFFER_READY" (the receiver sets it
// when the block may be written), A + "_DATA_READY" (the sender sets it after writing) and
// A + "_BUFFER" (the block), plus A + "_OWNER", the lock its receiver holds while it runs (see
// platform/named_objects.h). The block's two forms are laid out in qf_channel_block.cpp. All
// reads are bounded by the block's real size, whatever another process wrote into it.
#pragma once

#include <cstddef>

#include "standard/lstring.h"
#include "standard/widths.h"

namespace qf_channel {

// The most characters of one plain-form message.
inline constexpr DWORD kPlainMaxText = 16384;

struct Names {
  explicit Names(const LString& address);
  LString ready, data, buffer, owner;
};

// The size of a block of the form for messages of at most `maxMsgSize` bytes.
std::size_t BlockSize(bool plainForm, DWORD maxMsgSize);

// The receiver's part of an extended-form block, written once when it made the block.
void WriteHeader(char* block, DWORD maxMsgSize);

// The sender's writes; each answers false (with the sender's error text in `error`, empty for
// a silent failure) when the block does not take the message.
bool WritePlain(char* block, std::size_t size, DWORD processId, const char* bytes, DWORD length);
bool WriteExtended(char* block, std::size_t size, DWORD processId, DWORD sourceId, const char* bytes,
                   DWORD length, LString& error);

// What the receiver reads: the source id and the bytes (pointing into the block).
struct Received {
  DWORD sourceId = 0;
  const char* bytes = nullptr;
  DWORD length = 0;
};
// False when the block is to be ignored (a plain-form block from the receiver's own process).
bool Read(bool plainForm, const char* block, std::size_t size, DWORD maxMsgSize, DWORD ownProcessId,
          Received& received);

}  // namespace qf_channel
