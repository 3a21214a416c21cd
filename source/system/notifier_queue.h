// BaseNotifierQueue: change announcements handed out one at a time on a thread of the queue.
//
// `Start` starts the queue's processing thread; `Add` (from any thread, only while started: the
// fatal check "started") appends an announcement with its most attempts (not 0; 0xFFFFFFFF
// means no limit) and wakes the thread, which hands the announcements in order to the virtual
// `HandleWhatsChanged`. True: `WhatsChangedHandled`. False or an exception (logged): one
// attempt is counted; below the most the announcement goes back to the front of the queue
// (with a warning naming the attempt), at the most it is discarded with an error line and
// `WhatsChangedNotHandled`. After a failure the thread waits `RetryDelay` milliseconds (its
// message loop running) before the next attempt. `Stop` ends the thread (announcements still
// queued stay for a later Start); the destructor stops.
//
// The handlers run on the processing thread. A derived class must call Stop in its own
// destructor (the thread calls its handlers).
#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "system/whats_changed.h"

class BaseNotifierQueue {
 public:
  BaseNotifierQueue();
  virtual ~BaseNotifierQueue();
  BaseNotifierQueue(const BaseNotifierQueue&) = delete;
  BaseNotifierQueue& operator=(const BaseNotifierQueue&) = delete;

  void Start();
  virtual void Stop();
  bool Started() const;

  void Add(const WhatsChanged& change, const unsigned int& maxAttempts);
  // Announcements waiting (the one being handled included).
  std::size_t Count() const;

  void SetRetryDelay(const unsigned int& milliseconds) { retryDelay_ = milliseconds; }
  unsigned int RetryDelay() const { return retryDelay_; }

 protected:
  virtual bool HandleWhatsChanged(const WhatsChanged& change) = 0;
  virtual void WhatsChangedHandled(const WhatsChanged& change);
  virtual void WhatsChangedNotHandled(const WhatsChanged& change);

 private:
  class Worker;
  struct Item {
    WhatsChanged change;
    unsigned int maxAttempts;
    unsigned int attempts;
  };
  friend class Worker;
  // Hands out the waiting announcements (on the processing thread).
  void Process(Worker& worker);

  mutable std::mutex lock_;
  std::deque<Item> items_;
  std::unique_ptr<Worker> worker_;
  unsigned int retryDelay_ = 0;
  // Set while the processing thread hands items out; a wake-up that arrives during a retry wait
  // (the thread's loop runs then) must not start a second, nested pass.
  bool processing_ = false;
};
