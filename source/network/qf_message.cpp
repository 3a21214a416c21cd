#include "network/qf_message.h"

#include <cstdio>

#include "network/qf_channel_block.h"
#include "platform/named_objects.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "system/class_init.h"
#include "system/last_error.h"

#define kSourcePath "source\\network\\qfmessage"

namespace {

// The sender's own reports go straight to the standard error output, never through the debug
// log, which sends its lines through this sender.
void DebuggerOutput(const LString& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

// The debug log's connection to the channel.
void SendDebugLine(const char* address, const LString& text) {
  SendQFMessage(address, text.c_str(), text.length(), 500);
}

void ConnectDebugLog() { SetDebugLogSender(&SendDebugLine); }
void DisconnectDebugLog() { SetDebugLogSender(nullptr); }

baseClassInit g_debugLogSender(&ConnectDebugLog, &DisconnectDebugLog, 1100, kSourcePath, __LINE__);

}  // namespace

// QFMessage.

QFMessage::QFMessage() = default;

QFMessage::QFMessage(const LString& address, const DWORD& sourceId, MemoryBuffer*& msg)
    : address(address), sourceId(sourceId), msg(msg) {
  msg = nullptr;
}

QFMessage::QFMessage(const LString& address, const DWORD& sourceId, const MemoryBuffer& msg)
    : address(address), sourceId(sourceId), msg(std::make_unique<MemoryBuffer>(msg)) {}

QFMessage::QFMessage(const QFMessage& other) { *this = other; }

QFMessage& QFMessage::operator=(const QFMessage& other) {
  if (this == &other) return *this;
  address = other.address;
  sourceId = other.sourceId;
  msg = other.msg ? std::make_unique<MemoryBuffer>(*other.msg) : nullptr;
  return *this;
}

QFMessage::~QFMessage() = default;

const MemoryBuffer& QFMessage::Msg() const {
  KS_REQUIRE(msg != NULL);
  return *msg;
}

bool QFMessage::Send(const unsigned int& timeout) const {
  KS_REQUIRE(msg != NULL);
  const DWORD length = msg->Len();
  return _SendQFMessage(false, address.c_str(), sourceId, msg->DataPtr(), length, timeout);
}

// Senders.

bool _SendQFMessage(const bool& plainForm, const char* address, const DWORD& sourceId, const char* bytes,
                    const DWORD& length, const unsigned int& timeout) {
  const qf_channel::Names names(address ? address : "");

  // No ready event: nobody receives on the address, the usual case. Objects without a live
  // owner were left by a receiver that died; nobody receives on them either.
  platform::NamedEvent ready;
  if (!ready.Open(names.ready.c_str()) || !platform::NamedOwnerLock::IsHeld(names.owner.c_str())) return false;

  platform::NamedEvent data;
  if (!data.Open(names.data.c_str())) {
    DebuggerOutput("SendQFMessage: Error: Failed to open Data Event name=" + names.data + ", " + LastErrorString());
    return false;
  }
  platform::SharedMemoryBlock block;
  if (!block.Open(names.buffer.c_str())) {
    DebuggerOutput("SendQFMessage: Error: Failed to open file mapping name=" + names.buffer + ", " +
                   LastErrorString());
    return false;
  }

  switch (ready.Wait(timeout)) {
    case platform::WaitOutcome::kSignalled: break;
    case platform::WaitOutcome::kTimedOut: DebuggerOutput("SendQFMessage: Warning - Timeout"); return false;
    case platform::WaitOutcome::kFailed:
      DebuggerOutput("SendQFMessage: Error: WAIT_FAILED: " + LastErrorString());
      return false;
  }

  // The channel is ours until the data event is set.
  const DWORD processId = platform::CurrentProcessId();
  bool written;
  if (plainForm) {
    written = qf_channel::WritePlain(block.Data(), block.Size(), processId, bytes, length);
  } else {
    LString error;
    written = qf_channel::WriteExtended(block.Data(), block.Size(), processId, sourceId, bytes, length, error);
    if (!written) DebuggerOutput(error);
  }
  if (written) data.Set();
  return written;
}

bool SendQFMessage(const char* address, const char* bytes, const DWORD& length, const unsigned int& timeout) {
  return _SendQFMessage(false, address, 0, bytes, length, timeout);
}

bool SendQFMessage(const LString& address, const MemoryBuffer& buffer, const unsigned int& timeout) {
  return _SendQFMessage(false, address.c_str(), 0, buffer.DataPtr(), buffer.Len(), timeout);
}

bool SendQFMessage(const LString& address, const LString& text, const unsigned int& timeout) {
  return _SendQFMessage(false, address.c_str(), 0, text.c_str(), text.length(), timeout);
}

bool QFOutputDebugString(const LString& text) {
  return _SendQFMessage(true, "DBWIN", 0, text.c_str(), text.length(), 200);
}

// Switches of the default debug log.

void DisableDebug_QFDebugString() {
  SetDebugOutputFlags(GetDebugOutputFlags() & ~kDebugToQFDebug);
  DebugString("DisableDebug_QFDebugString: output streams has been disabled for default debug log", kSourcePath,
              __LINE__);
}

void DisableDebug_OutputSQL() {
  SetDebugOutputFlags(GetDebugOutputFlags() & ~kDebugToQFDebugSQL);
  DebugString("DisableDebug_OutputSQL: output SQL has been disabled for default debug log", kSourcePath, __LINE__);
}
