// The message channel between processes of one machine: messages and the senders.
//
// A channel is known by its address, a plain name ("QFDebug"). It carries short messages from
// any process of the user to the one process that receives on the address (see
// qf_message_receiver.h), in one of two forms: the plain form (a sender's process id and a
// text of at most 16384 characters; "DBWIN" is the debug-output address) or the extended form
// (a source id and any bytes, at most the receiver's maximum size). Longer messages are cut.
//
// The senders never throw and never write to the debug log (the debug log itself sends through
// them): they answer whether the message was written, and report their own trouble on the
// standard error output. Sending to an address nobody receives answers false at once, silently.
// A sender waits at most its time-out for the channel to be free. Any thread may send.
//
// The library's start-up connects the debug log to the channel: with output flag 0x8000 each
// log line goes to "QFDebug", with 0x4000 each record-form line to "QFDebugSQL" (extended form,
// time-out 500 ms).
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/mem_buffer.h"
#include "standard/widths.h"

class QFMessageDispatcher;

// One received message: the receiver's address, the source id and a copy of the bytes.
class QFMessage {
 public:
  QFMessage();
  // Takes the buffer (the caller's pointer becomes null).
  QFMessage(const LString& address, const DWORD& sourceId, MemoryBuffer*& msg);
  // Copies the buffer.
  QFMessage(const LString& address, const DWORD& sourceId, const MemoryBuffer& msg);
  QFMessage(const QFMessage& other);
  // Copies the address and the source id and replaces the buffer by a copy of the other's.
  QFMessage& operator=(const QFMessage& other);
  virtual ~QFMessage();

  const LString& Address() const { return address; }
  DWORD SourceId() const { return sourceId; }
  // Fatal check "msg != NULL".
  const MemoryBuffer& Msg() const;
  // Sends the bytes to `address` in the extended form with the source id; fatal check
  // "msg != NULL".
  bool Send(const unsigned int& timeout) const;

 private:
  friend class QFMessageDispatcher;

  LString address;
  DWORD sourceId = 0;
  std::unique_ptr<MemoryBuffer> msg;
};

// The full sender: form, address, source id, bytes, their length, time-out in milliseconds.
bool _SendQFMessage(const bool& plainForm, const char* address, const DWORD& sourceId, const char* bytes,
                    const DWORD& length, const unsigned int& timeout);
// Extended form, source id 0.
bool SendQFMessage(const char* address, const char* bytes, const DWORD& length, const unsigned int& timeout);
bool SendQFMessage(const LString& address, const MemoryBuffer& buffer, const unsigned int& timeout);
bool SendQFMessage(const LString& address, const LString& text, const unsigned int& timeout);
// Plain form to "DBWIN", time-out 200 ms.
bool QFOutputDebugString(const LString& text);

// Clear the default debug log's output flag 0x8000 / 0x4000 and say so in the log.
void DisableDebug_QFDebugString();
void DisableDebug_OutputSQL();
