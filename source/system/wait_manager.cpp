#include "system/wait_manager.h"

#include <algorithm>
#include <map>

#include "platform/os.h"
#include "platform/wait_handles.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "system/kernel_lock.h"
#include "system/ticks.h"
#include "system/timer_queue.h"

#define kSourcePath "source\\system\\waitmgr"

namespace kernel_internal {

std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace kernel_internal

namespace {

using kernel_internal::RegistryLock;

constexpr unsigned int kHandleSlots = 63;  // the most handles one wait took on the original
constexpr unsigned int kInfinite = 0xFFFFFFFFu;

std::uint64_t nextRegistration = 1;  // under the registry lock

// The managers by thread, for wake-ups from other threads (under the registry lock).
std::map<DWORD, WaitObjectManager*>& Managers() {
  static std::map<DWORD, WaitObjectManager*> managers;
  return managers;
}

thread_local std::unique_ptr<WaitObjectManager> threadManager;

}  // namespace

// ---- WaitNotifier, WaitableObject ----

WaitNotifier::~WaitNotifier() = default;

WaitableObject::WaitableObject() : handle_(platform::kNoHandle), alive_(std::make_shared<bool>(true)) {}

WaitableObject::~WaitableObject() {
  CloseHandle();
  *alive_ = false;
}

void WaitableObject::SetHandle(const int& handle, const bool& owns) {
  CancelAsyncWait();
  if (owns_ && handle_ != platform::kNoHandle && handle_ != handle) platform::CloseSystemHandle(handle_);
  handle_ = handle;
  owns_ = owns;
  closed_ = false;
}

void WaitableObject::CloseHandle() {
  CancelAsyncWait();
  ClearWaitNotifiers();
  if (owns_ && handle_ != platform::kNoHandle) platform::CloseSystemHandle(handle_);
  handle_ = platform::kNoHandle;
  owns_ = false;
  closed_ = true;
}

void WaitableObject::DetachFromThread(Thread* thread) {
  CancelAsyncWait();
  ThreadDependentObject::DetachFromThread(thread);
}

void WaitableObject::AddWaitNotifier(WaitNotifier& notifier, Callback callback) {
  WaitNotifier* target = &notifier;
  AddReceiver(target, [target, callback](WaitableObject& object) { (target->*callback)(object); });
}

void WaitableObject::AddReceiver(const void* identity, std::function<void(WaitableObject&)> call) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  receivers_.push_back(Receiver{identity, std::move(call)});
}

void WaitableObject::ClearWaitNotifiers() {
  std::lock_guard<std::mutex> lock(RegistryLock());
  receivers_.clear();
}

bool WaitableObject::AsyncWait(const bool& repeat) {
  if (handle_ == platform::kNoHandle || closed_) return false;
  WaitObjectManager& manager = WaitObjectManager::GetInstance();
  std::lock_guard<std::mutex> lock(RegistryLock());
  if (manager_) return true;
  manager.Register(*this, repeat);
  return true;
}

void WaitableObject::CancelAsyncWait() {
  std::lock_guard<std::mutex> lock(RegistryLock());
  if (manager_) manager_->Unregister(*this);
}

bool WaitableObject::IsWaiting() const {
  std::lock_guard<std::mutex> lock(RegistryLock());
  return manager_ != nullptr;
}

void WaitableObject::Signalled() {}

// ---- WaitObjectManager ----

WaitObjectManager::WaitObjectManager()
    : thread_(platform::CurrentThreadId()),
      wakeHandle_(platform::CreateEventHandle()),
      inputHandle_(platform::kNoHandle),
      timers_(std::make_unique<TimerQueue>(thread_)) {
  if (wakeHandle_ == platform::kNoHandle)
    DebugString("WaitObjectManager: Error - could not create the wake-up event", kSourcePath, __LINE__);
  std::lock_guard<std::mutex> lock(RegistryLock());
  Managers()[thread_] = this;
}

WaitObjectManager::~WaitObjectManager() {
  {
    std::lock_guard<std::mutex> lock(RegistryLock());
    for (Registration& registration : waits_) registration.object->manager_ = nullptr;
    waits_.clear();
    auto found = Managers().find(thread_);
    if (found != Managers().end() && found->second == this) Managers().erase(found);
  }
  timers_.reset();
  platform::CloseSystemHandle(wakeHandle_);
}

WaitObjectManager& WaitObjectManager::GetInstance() {
  if (!threadManager) threadManager.reset(new WaitObjectManager());
  return *threadManager;
}

WaitObjectManager* WaitObjectManager::Find() { return threadManager.get(); }

TimerQueue& TimerQueue::Current() { return WaitObjectManager::GetInstance().Timers(); }

void WaitObjectManager::Register(WaitableObject& object, bool repeat) {
  object.manager_ = this;
  object.registration_ = nextRegistration++;
  waits_.push_back(Registration{&object, repeat, object.registration_});
}

void WaitObjectManager::Unregister(WaitableObject& object) {
  waits_.erase(std::remove_if(waits_.begin(), waits_.end(),
                              [&object](const Registration& r) { return r.object == &object; }),
               waits_.end());
  object.manager_ = nullptr;
  object.registration_ = 0;
}

unsigned int WaitObjectManager::FreeHandleSlots() const {
  std::lock_guard<std::mutex> lock(RegistryLock());
  const std::size_t inUse = waits_.size() + 1;
  return inUse > kHandleSlots - 1 ? 0u : static_cast<unsigned int>(kHandleSlots - inUse);
}

void WaitObjectManager::Wake() { platform::SignalEventHandle(wakeHandle_); }

bool WaitObjectManager::WakeThread(DWORD threadId) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto found = Managers().find(threadId);
  if (found == Managers().end()) return false;
  found->second->Wake();
  return true;
}

int WaitObjectManager::WaitForEvents(const unsigned int& timeoutMs, const bool& wakeOnWindowInput) {
  if (timeoutMs == kInfinite || wakeHandle_ == platform::kNoHandle) return kCannotWait;

  // The handles: the wake-up event, the message input when asked, then the objects in order.
  std::vector<int> handles;
  std::vector<std::uint64_t> registrations;
  handles.push_back(wakeHandle_);
  const bool watchInput = wakeOnWindowInput && inputHandle_ != platform::kNoHandle;
  if (watchInput) handles.push_back(inputHandle_);
  const std::size_t firstObject = handles.size();
  {
    std::lock_guard<std::mutex> lock(RegistryLock());
    for (const Registration& registration : waits_) {
      handles.push_back(registration.object->handle_);
      registrations.push_back(registration.id);
    }
  }

  // The wait ends at the time-out or at the next timer, whichever comes first.
  const std::uint64_t now = kernel_clock::NowMs();
  std::uint64_t wakeAt = now + timeoutMs;
  std::uint64_t due = 0;
  if (timers_->NextDue(due) && due < wakeAt) wakeAt = std::max(due, now);

  std::vector<platform::HandleState> states(handles.size());
  int ready;
  if (kernel_clock::IsVirtual()) {
    // The virtual clock jumps to the next timer at once; a wait for nothing but its time-out
    // still gives other threads a real moment to signal.
    const bool timerFirst = wakeAt < now + timeoutMs;
    ready = platform::WaitForReadable(handles.data(), handles.size(), states.data(),
                                      timerFirst || wakeAt == now ? 0 : 1);
    if (ready == 0) kernel_clock::AdvanceVirtualClockTo(wakeAt);
  } else {
    ready = platform::WaitForReadable(handles.data(), handles.size(), states.data(),
                                      static_cast<int>(std::min<std::uint64_t>(wakeAt - now, 0x7FFFFFFF)));
  }
  if (ready < 0) {
    DebugString("WaitObjectManager::WaitForEvents: Error - the wait failed", kSourcePath, __LINE__);
    return kCannotWait;
  }

  int result = kTimedOut;
  if (states[0] != platform::HandleState::kQuiet) {
    platform::ResetEventHandle(wakeHandle_);
    result = kWoken;
  }
  if (watchInput && states[1] != platform::HandleState::kQuiet) result = kInput;
  for (std::size_t i = firstObject; i < handles.size(); ++i) {
    if (states[i] == platform::HandleState::kQuiet) continue;
    Dispatch(registrations[i - firstObject], states[i] == platform::HandleState::kInvalid);
    result = kSignalled;
  }
  timers_->RunDue(kernel_clock::NowMs());
  return result;
}

void WaitObjectManager::Dispatch(std::uint64_t registration, bool invalid) {
  WaitableObject* object = nullptr;
  std::vector<WaitableObject::Receiver> receivers;
  std::shared_ptr<bool> alive;
  {
    std::lock_guard<std::mutex> lock(RegistryLock());
    auto found = std::find_if(waits_.begin(), waits_.end(),
                              [registration](const Registration& r) { return r.id == registration; });
    if (found == waits_.end()) return;  // cancelled while this thread waited
    object = found->object;
    if (invalid || !found->repeat) Unregister(*object);
    receivers = object->receivers_;
    alive = object->alive_;
  }
  if (invalid) {
    DebugString("WaitObjectManager::WaitForEvents: Warning - a waited handle is no longer valid - wait cancelled",
                kSourcePath, __LINE__);
    return;
  }
  object->Signalled();
  for (const WaitableObject::Receiver& receiver : receivers) {
    if (!*alive) break;
    try {
      receiver.call(*object);
    } catch (const Xmsg& x) {
      DebugString("WaitObjectManager::WaitForEvents: Exception: " + x.why(), kSourcePath, __LINE__);
    } catch (...) {
      DebugString("WaitObjectManager::WaitForEvents: Unknown Exception", kSourcePath, __LINE__);
    }
  }
}
