#include "system/timer.h"

#include <vector>

#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "system/kernel_lock.h"
#include "system/ticks.h"
#include "system/timer_queue.h"

#define kSourcePath "source\\system\\timer"

namespace {

std::uint64_t nextSequence = 1;  // under the registry lock

}  // namespace

TimerNotifier::~TimerNotifier() = default;

Timer::Timer(Type type) : notifier_(nullptr), type_(type) {}

Timer::Timer(TimerNotifier* notifier, Type type) : notifier_(notifier), type_(type) {}

Timer::~Timer() {
  StopTimer();
  notifier_ = nullptr;
}

void Timer::TimeOut() {
  if (notifier_) notifier_->TimeOut(*this);
}

void Timer::SetTimer(unsigned int milliseconds) { interval_ = milliseconds; }

void Timer::StartTimer() {
  TimerQueue& queue = TimerQueue::Current();
  std::lock_guard<std::mutex> lock(kernel_internal::RegistryLock());
  queue.Insert(*this, kernel_clock::NowMs() + interval_);
}

void Timer::StopTimer() {
  std::lock_guard<std::mutex> lock(kernel_internal::RegistryLock());
  if (!queue_) return;
  if (queue_->Thread() != platform::CurrentThreadId())
    DebugString("Timer::StopTimer: Warning - the timer belongs to another thread - removing it", kSourcePath,
                __LINE__);
  queue_->Remove(*this);
}

bool Timer::TimerStarted() const {
  std::lock_guard<std::mutex> lock(kernel_internal::RegistryLock());
  return queue_ != nullptr;
}

TimerQueue::TimerQueue(DWORD thread) : thread_(thread) {}

TimerQueue::~TimerQueue() {
  std::lock_guard<std::mutex> lock(kernel_internal::RegistryLock());
  for (auto& entry : timers_) entry.second->queue_ = nullptr;
  timers_.clear();
}

void TimerQueue::Insert(Timer& timer, std::uint64_t due) {
  // A timer that another thread's queue holds cannot start here.
  CheckCondition(timer.queue_ != nullptr && timer.queue_ != this, kSourcePath, __LINE__, "t.manager == this",
                 kPreCondition, true);
  if (timer.queue_) timers_.erase(Key(timer.due_, timer.sequence_));
  timer.queue_ = this;
  timer.due_ = due;
  timer.sequence_ = nextSequence++;
  timers_.emplace(Key(timer.due_, timer.sequence_), &timer);
}

void TimerQueue::Remove(Timer& timer) {
  if (timer.queue_ != this) return;
  timers_.erase(Key(timer.due_, timer.sequence_));
  timer.queue_ = nullptr;
}

bool TimerQueue::NextDue(std::uint64_t& due) const {
  std::lock_guard<std::mutex> lock(kernel_internal::RegistryLock());
  if (timers_.empty()) return false;
  due = timers_.begin()->first.first;
  return true;
}

unsigned int TimerQueue::RunDue(std::uint64_t now) {
  std::vector<Key> due;
  {
    std::lock_guard<std::mutex> lock(kernel_internal::RegistryLock());
    for (const auto& entry : timers_) {
      if (entry.first.first > now) break;
      due.push_back(entry.first);
    }
  }
  unsigned int ran = 0;
  for (const Key& key : due) {
    Timer* timer = nullptr;
    {
      // A timer stopped, restarted or destroyed by an earlier one is no longer under its key.
      std::lock_guard<std::mutex> lock(kernel_internal::RegistryLock());
      auto found = timers_.find(key);
      if (found == timers_.end()) continue;
      timer = found->second;
      timers_.erase(found);
      timer->queue_ = nullptr;
      if (timer->type_ == Timer::repeat) Insert(*timer, now + (timer->interval_ ? timer->interval_ : 1));
    }
    ++ran;
    try {
      timer->TimeOut();
    } catch (const Xmsg& x) {
      DebugString("Timer::TimeOut: Exception: " + x.why(), kSourcePath, __LINE__);
    } catch (...) {
      DebugString("Timer::TimeOut: Unknown Exception", kSourcePath, __LINE__);
    }
  }
  return ran;
}
