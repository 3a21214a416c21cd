#include "network/qf_message_receiver.h"

#include <cerrno>
#include <mutex>

#include "network/qf_channel_block.h"
#include "platform/named_objects.h"
#include "platform/os.h"
#include "platform/wait_handles.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/string_tools.h"
#include "system/last_error.h"
#include "system/message_loop.h"

#define kSourcePath "source\\network\\qfmsgrec"

namespace {

std::atomic<unsigned int> g_startDelayMs{1000};
std::atomic<unsigned int> g_dataWaitMs{35000};

void LogChannel(const LString& text, int line) { DebugString(text, kSourcePath, line); }

// Guards `hDataEvent` between the receiver's thread, which makes and closes the event, and
// `Stop`, which sets it from another thread.
std::mutex& DataEventLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

}  // namespace

// BaseQFMessageReceiver.

BaseQFMessageReceiver::BaseQFMessageReceiver(const bool& plainForm, const LString& address, const DWORD& maxMsgSize)
    : address(StripString(address)), maxMsgSize(maxMsgSize), plainForm(plainForm) {
  KS_REQUIRE(address.length() > 0);
  KS_REQUIRE(maxMsgSize > 0);
  const qf_channel::Names names(this->address);
  readyEventName = names.ready;
  dataEventName = names.data;
  bufferName = names.buffer;
}

BaseQFMessageReceiver::~BaseQFMessageReceiver() {
  if (GetStatus() == running) Stop();
}

void BaseQFMessageReceiver::SetTimings(unsigned int startDelayMs, unsigned int dataWaitMs) {
  g_startDelayMs = startDelayMs;
  g_dataWaitMs = dataWaitMs;
}

void BaseQFMessageReceiver::Start() {
  KS_REQUIRE(!started);
  started = true;
  Thread::Start();
}

void BaseQFMessageReceiver::Stop() {
  // Cleared first: a receive loop that has not yet published its data event sees it before it
  // waits; one that has is woken through the event.
  started = false;
  {
    std::lock_guard<std::mutex> hold(DataEventLock());
    if (platform::NamedEvent* event = hDataEvent.load())
      event->Set();
    else
      LogChannel("BaseQFMessageReceiver::Stop: Warning: hDataEvent == NULL", __LINE__);
  }
  Terminate();
}

void BaseQFMessageReceiver::Run() {
  SetTimer(g_startDelayMs.load());
  StartTimer();
  BaseMessageLoop::GetInstance().MainMessageLoop();
  StopTimer();
}

void BaseQFMessageReceiver::TimeOut() {
  Main();
  BaseMessageLoop::GetInstance().ShouldTerminate(true, false);
}

void BaseQFMessageReceiver::Main() {
  const DWORD ownProcessId = platform::CurrentProcessId();
  KS_REQUIRE(hDataEvent == NULL);
  const qf_channel::Names names(address);

  // One receiver per address: the owner lock says whether a live one holds it. Objects found
  // under the names while the lock is free were left by a receiver that ended abnormally.
  platform::NamedOwnerLock owner;
  if (!owner.Acquire(names.owner.c_str())) {
    const bool held = platform::LastSystemError() == EWOULDBLOCK;
    LogChannel(LString(held ? "BaseQFMessageReceiver::Main: Error: Ready Event already exists name="
                     : "BaseQFMessageReceiver::Main: Error: Failed to create Ready Event name=") +
            readyEventName + ", " + LastErrorString(),
        __LINE__);
    return;
  }
  // While the lock is held the names are this receiver's: whatever is found under them now is
  // left over, and everything under them goes when the receiver ends.
  struct RemoveNames {
    const BaseQFMessageReceiver& receiver;
    ~RemoveNames() {
      platform::NamedEvent::Remove(receiver.readyEventName.c_str());
      platform::NamedEvent::Remove(receiver.dataEventName.c_str());
      platform::SharedMemoryBlock::Remove(receiver.bufferName.c_str());
    }
  } removeNames{*this};
  platform::NamedEvent::Remove(readyEventName.c_str());
  platform::NamedEvent::Remove(dataEventName.c_str());
  if (platform::SharedMemoryBlock::Remove(bufferName.c_str()))
    LogChannel("BaseQFMessageReceiver::Main: Warning: replaced the objects of an ended receiver name=" + bufferName,
        __LINE__);

  // The ready event comes last: a sender that finds it finds the whole channel.
  platform::SharedMemoryBlock block;
  if (!block.Create(bufferName.c_str(), qf_channel::BlockSize(plainForm, maxMsgSize))) {
    LogChannel("BaseQFMessageReceiver::Main: Error: Failed to create file mapping name=" + bufferName + ", " +
            LastErrorString(),
        __LINE__);
    return;
  }
  if (!plainForm) qf_channel::WriteHeader(block.Data(), maxMsgSize);
  platform::NamedEvent dataEvent;
  if (!dataEvent.Create(dataEventName.c_str())) {
    LogChannel("BaseQFMessageReceiver::Main: Error: Failed to create Data Event name=" + dataEventName + ", " +
            LastErrorString(),
        __LINE__);
    return;
  }
  platform::NamedEvent ready;
  if (!ready.Create(readyEventName.c_str())) {
    LogChannel("BaseQFMessageReceiver::Main: Error: Failed to create Ready Event name=" + readyEventName + ", " +
            LastErrorString(),
        __LINE__);
    return;
  }
  hDataEvent = &dataEvent;

  try {
    while (started) {
      ready.Set();
      const platform::WaitOutcome outcome = dataEvent.Wait(g_dataWaitMs.load());
      if (outcome == platform::WaitOutcome::kTimedOut) {
        LogChannel("BaseQFMessageReceiver::Main: Warning: Timed out wating for Data Event - Resetting Ready Event", __LINE__);
        continue;
      }
      if (outcome == platform::WaitOutcome::kFailed) {
        LogChannel("BaseQFMessageReceiver::Main: Error: WaitForSingleObject returned -1, lastError=" + LastErrorString(),
            __LINE__);
        LogChannel("BaseQFMessageReceiver::Main: Error: dropping out of thread run", __LINE__);
        started = false;
      }
      if (!started) break;
      qf_channel::Received received;
      if (!qf_channel::Read(plainForm, block.Data(), block.Size(), maxMsgSize, ownProcessId, received)) continue;
      if (received.length == 0) continue;
      MemoryBuffer* bytes = new MemoryBuffer(received.bytes, received.length);
      QFMessage* msg = new QFMessage(address, received.sourceId, bytes);
      std::unique_ptr<QFMessage> notTaken;
      try {
        HandleMessage(msg);
      } catch (...) {
        notTaken.reset(msg);
        throw;
      }
      notTaken.reset(msg);
      KS_ENSURE(msg == NULL);
    }
  } catch (...) {
    LogChannel("BaseQFMessageReceiver::Run: Unknown Exception", __LINE__);
  }

  std::lock_guard<std::mutex> hold(DataEventLock());
  hDataEvent = nullptr;
}

// QFMessageDispatcher.

QFMessageDispatcher::Receiver::Receiver(const bool& plainForm, const LString& address, const DWORD& maxMsgSize,
                                        QFMessageDispatcher* dispatcher)
    : BaseQFMessageReceiver(plainForm, address, maxMsgSize), dispatcher(dispatcher) {}

void QFMessageDispatcher::Receiver::HandleMessage(QFMessage*& x) {
  if (QFMessageDispatcher* owner = dispatcher.load())
    owner->Add(x);
  else
    delete x;  // the dispatcher is stopping: the message is dropped
  x = nullptr;
  KS_ENSURE(x == NULL);
}

QFMessageDispatcher::QFMessageDispatcher() : data(std::make_unique<Data>()), lock(kSourcePath, __LINE__) {
  AddWaitNotifier(*this, &QFMessageDispatcher::EventSet);
}

QFMessageDispatcher::~QFMessageDispatcher() {
  Stop();
  _BeginCriticalSection hold(lock, this, kSourcePath, __LINE__);
  data.reset();
}

void QFMessageDispatcher::Start(const LString& address, const DWORD& maxMsgSize) { _Start(false, address, maxMsgSize); }

void QFMessageDispatcher::StartQFDebugView() { _Start(true, "DBWIN", qf_channel::kPlainMaxText); }

void QFMessageDispatcher::_Start(const bool& plainForm, const LString& address, const DWORD& maxMsgSize) {
  _BeginCriticalSection hold(lock, this, kSourcePath, __LINE__);
  AsyncWait(true);
  KS_REQUIRE(receiver == NULL);
  receiver = std::make_unique<Receiver>(plainForm, address, maxMsgSize, this);
  receiver->Start();
}

void QFMessageDispatcher::Stop() {
  // The receiver is stopped outside the lock: its thread may be waiting for the lock in `Add`
  // with a message it has just read, and `Stop` waits for that thread to end.
  std::unique_ptr<Receiver> ending;
  {
    _BeginCriticalSection hold(lock, this, kSourcePath, __LINE__);
    CancelAsyncWait();
    ending = std::move(receiver);
    if (ending) ending->dispatcher = nullptr;
  }
  if (ending) {
    ending->Stop();
    ending.reset();
  }
  _BeginCriticalSection hold(lock, this, kSourcePath, __LINE__);
  if (data) data->clear();
}

void QFMessageDispatcher::Add(QFMessage*& x) {
  {
    _BeginCriticalSection hold(lock, this, kSourcePath, __LINE__);
    KS_REQUIRE(data != NULL);
    data->emplace_back(x);
    x = nullptr;
  }
  Set();
}

void QFMessageDispatcher::EventSet(WaitableObject&) {
  if (inEventSet) return;
  inEventSet = true;
  try {
    KS_REQUIRE(data != NULL);
    std::unique_ptr<QFMessage> message;
    {
      _BeginCriticalSection hold(lock, this, kSourcePath, __LINE__);
      if (!data->empty()) {
        message = std::move(data->front());
        data->pop_front();
      }
    }
    if (message && message->msg && message->msg->Len() > 0) {
      try {
        HandleWhatsChanged(*message);
      } catch (const Xmsg& error) {
        LogChannel("QFMessageDispatcher::EventSet: HandleWhatsChanged: Exception: " + error.why(), __LINE__);
      } catch (...) {
        LogChannel("QFMessageDispatcher::EventSet: HandleWhatsChanged: Unknown Exception", __LINE__);
      }
    }
  } catch (const Xmsg& error) {
    LogChannel("QFMessageDispatcher::EventSet: Exception: " + error.why(), __LINE__);
  } catch (...) {
    LogChannel("QFMessageDispatcher::EventSet: Unknown Exception", __LINE__);
  }
  inEventSet = false;
  bool more;
  {
    _BeginCriticalSection hold(lock, this, kSourcePath, __LINE__);
    more = data && !data->empty();
  }
  if (more) Set();
}
