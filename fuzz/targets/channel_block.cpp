// The message channel's block as the receiver reads it after a sender (any process of the
// user, or another program using the debug-output convention) wrote into it: the source id
// and the bytes the receiver hands on, which must lie inside the block.
//
// Input: one byte choosing the form (even: plain, odd: extended) and the receiver's maximum
// message size (the byte / 2 × 16 bytes), then the block as the sender left it (shorter or
// longer than the receiver's own size, as a block another program made may be).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "network/qf_channel_block.h"
#include "network/qf_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.Byte();
  const bool plainForm = (choice & 1) == 0;
  const DWORD maxMsgSize = static_cast<DWORD>(choice >> 1) * 16;
  const std::string block = input.Rest();
  qf_channel::Received received;
  if (!qf_channel::Read(plainForm, block.data(), block.size(), maxMsgSize, 4242, received)) return 0;
  if (received.length > 0) {
    if (received.bytes < block.data() || received.bytes + received.length > block.data() + block.size())
      fuzz::Finding("a received message reaching outside its block");
    if (!plainForm && received.length > maxMsgSize) fuzz::Finding("a received message longer than the receiver takes");
  }
  // The receiver's copy of the message.
  const QFMessage message("QFFuzz", received.sourceId, MemoryBuffer(received.bytes, received.length));
  (void)message.Msg().Len();
  return 0;
}
