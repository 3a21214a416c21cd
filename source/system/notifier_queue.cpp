#include "system/notifier_queue.h"

#include <atomic>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "system/manual_event.h"
#include "system/message_loop.h"
#include "system/sync_event.h"
#include "system/thread.h"

#define kSourcePath "source\\system\\notifque"

namespace {
constexpr unsigned int kNoLimit = 0xFFFFFFFFu;
}

// The processing thread: its loop waits on the wake-up event and hands items out.
class BaseNotifierQueue::Worker : public Thread, public WaitNotifier {
 public:
  explicit Worker(BaseNotifierQueue& queue) : queue_(queue) {}
  ~Worker() override { Terminate(); }

  void Wake() {
    if (ManualEvent* event = event_.load()) event->Set();
  }

 protected:
  void Run() override {
    ManualEvent event;
    event.AddWaitNotifier(*this, &Worker::EventSet);
    event.AsyncWait(true);
    event.Set();  // items added before the thread ran
    event_ = &event;
    BaseMessageLoop::GetInstance().MainMessageLoop();
    event_ = nullptr;
  }

 private:
  void EventSet(WaitableObject&) { queue_.Process(*this); }

  BaseNotifierQueue& queue_;
  std::atomic<ManualEvent*> event_{nullptr};
};

BaseNotifierQueue::BaseNotifierQueue() = default;

BaseNotifierQueue::~BaseNotifierQueue() { Stop(); }

void BaseNotifierQueue::Start() {
  if (worker_) return;
  worker_ = std::make_unique<Worker>(*this);
  worker_->Start();
  worker_->Wake();
}

void BaseNotifierQueue::Stop() {
  if (!worker_) return;
  worker_->Terminate();
  worker_.reset();
}

bool BaseNotifierQueue::Started() const { return worker_ != nullptr; }

void BaseNotifierQueue::Add(const WhatsChanged& change, const unsigned int& maxAttempts) {
  const bool started = Started();
  KS_REQUIRE(started);
  KS_REQUIRE(maxAttempts != 0);
  {
    std::lock_guard<std::mutex> guard(lock_);
    items_.push_back(Item{change, maxAttempts, 0});
  }
  worker_->Wake();
}

std::size_t BaseNotifierQueue::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return items_.size();
}

void BaseNotifierQueue::WhatsChangedHandled(const WhatsChanged&) {}

void BaseNotifierQueue::WhatsChangedNotHandled(const WhatsChanged&) {}

void BaseNotifierQueue::Process(Worker& worker) {
  if (processing_) return;  // the pass below picks up what was added meanwhile
  processing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{processing_};
  while (!worker.IsTerminating()) {
    Item item;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (items_.empty()) return;
      item = items_.front();  // stays queued (and counted) while it is handled
    }
    bool handled = false;
    try {
      handled = HandleWhatsChanged(item.change);
    } catch (const Xmsg& x) {
      DebugString("BaseNotifierQueue::EventSet: Exception: " + x.why(), kSourcePath, __LINE__);
    } catch (...) {
      DebugString("BaseNotifierQueue::EventSet: Unknown Exception", kSourcePath, __LINE__);
    }
    {
      std::lock_guard<std::mutex> guard(lock_);
      items_.pop_front();
      if (!handled && ++item.attempts != item.maxAttempts) items_.push_front(item);
    }
    if (handled) {
      WhatsChangedHandled(item.change);
      continue;
    }
    if (item.maxAttempts != kNoLimit && item.attempts >= item.maxAttempts) {
      DebugString("BaseNotifierQueue::EventSet: Error - discarding a change after " + DWord2Str(item.attempts) +
                      " attempts",
                  kSourcePath, __LINE__);
      WhatsChangedNotHandled(item.change);
    } else {
      DebugString("BaseNotifierQueue::EventSet: Warning - attempt " + DWord2Str(item.attempts) +
                      " failed - the change is kept for another attempt",
                  kSourcePath, __LINE__);
    }
    if (retryDelay_ > 0) {
      SyncEvent pause;
      pause.Run(retryDelay_);
    }
  }
}
