// The receiving side of the message channel (see qf_message.h).
//
// `BaseQFMessageReceiver` is a thread that owns one address: one second after `Start` it makes
// the channel's objects (readable by the owning user only) and hands every message to
// `HandleMessage` on its own thread until `Stop`. An address has one receiver: a second one,
// in this or another process, ends at once with the "Ready Event already exists" line. Objects
// left by a receiver that died are found (its owner lock is free) and replaced. Messages of
// length 0 reach no handler; a plain-form receiver ignores what its own process sends. While
// no message comes, the receiver frees the channel again every 35 seconds (with a warning
// line), so a sender that took the channel and never wrote cannot block it. The receiver's
// lines go to the debug log. A derived receiver is stopped before its own part is destroyed
// (in its destructor at the latest), since the thread calls `HandleMessage` until it ends.
//
// `QFMessageDispatcher` owns a receiver and hands its messages, one per pass of the owner
// thread's wait manager and in the order received, to `HandleWhatsChanged` on the thread that
// made the dispatcher. Exceptions of the handler are logged. `Stop` (and the destructor) ends
// the receiver and drops queued messages; a message that arrives while it stops is dropped.
// Fatal checks: "address.length() > 0", "maxMsgSize > 0", "!started", "receiver == NULL".
#pragma once

#include <atomic>
#include <deque>
#include <memory>

#include "network/qf_message.h"
#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/critical_section.h"
#include "system/manual_event.h"
#include "system/thread.h"
#include "system/timer.h"

namespace platform {
class NamedEvent;
}

class BaseQFMessageReceiver : public Thread, public Timer {
 public:
  BaseQFMessageReceiver(const bool& plainForm, const LString& address, const DWORD& maxMsgSize);
  ~BaseQFMessageReceiver() override;

  // Fatal check "!started".
  void Start() override;
  // Ends the receive loop and waits for the thread to end.
  void Stop();

  // Takes the message (sets the pointer to null). Runs on the receiver's thread.
  virtual void HandleMessage(QFMessage*& x) = 0;
  // The timer's expiry: runs the receive loop, then ends the thread's message loop.
  void TimeOut() override;

  const LString& Address() const { return address; }

  // The delay before the channel is made (1000 ms) and the longest wait for a message before
  // the channel is freed again (35000 ms); tests shorten them. Process-wide.
  static void SetTimings(unsigned int startDelayMs, unsigned int dataWaitMs);

 protected:
  void Run() override;
  // Makes the channel and receives until stopped.
  void Main();

 private:
  LString readyEventName;
  LString dataEventName;
  LString bufferName;
  LString address;
  std::atomic<platform::NamedEvent*> hDataEvent{nullptr};
  DWORD maxMsgSize;
  std::atomic<bool> started{false};
  bool plainForm;
};

class QFMessageDispatcher : public WaitNotifier, public ManualEvent {
 public:
  class Receiver;
  using Data = std::deque<std::unique_ptr<QFMessage>>;

  QFMessageDispatcher();
  ~QFMessageDispatcher() override;

  // Receives in the extended form on the address.
  void Start(const LString& address, const DWORD& maxMsgSize);
  // Receives in the plain form on "DBWIN", 16384 characters at most.
  void StartQFDebugView();
  void _Start(const bool& plainForm, const LString& address, const DWORD& maxMsgSize);
  void Stop();
  // Queues the message (the pointer becomes null) and wakes the owner thread. Any thread.
  void Add(QFMessage*& x);

  const void* NotifiedObject() const override { return this; }
  // Runs on the owner thread for each queued message.
  virtual void HandleWhatsChanged(QFMessage& message) = 0;

 private:
  void EventSet(WaitableObject& object);

  std::unique_ptr<Receiver> receiver;
  std::unique_ptr<Data> data;
  bool inEventSet = false;
  _SysCriticalSection lock;
};

// The dispatcher's receiver: passes each message to the dispatcher while it has one.
class QFMessageDispatcher::Receiver : public BaseQFMessageReceiver {
 public:
  Receiver(const bool& plainForm, const LString& address, const DWORD& maxMsgSize, QFMessageDispatcher* dispatcher);
  void HandleMessage(QFMessage*& x) override;

  std::atomic<QFMessageDispatcher*> dispatcher;
};
