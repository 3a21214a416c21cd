#include "system/notifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "system/notifier_queue.h"
#include "system/ticks.h"
#include "support/debug_log_capture.h"

namespace {

class RecordingNotifier : public baseNotifier {
 public:
  void Begin() override { calls.push_back("Begin"); }
  void End() override { calls.push_back("End"); }
  void ValueUpdate(const unsigned int& item, const type& kind) override {
    calls.push_back(std::to_string(item) + "/" + std::to_string(kind));
  }
  void Insert(const _NoteData& data) override { calls.push_back("insert " + std::to_string(data.item)); }
  std::vector<std::string> calls;
};

TEST(baseNotifier, StoresSlotsAndReportsEachStore) {
  RecordingNotifier notifier;
  EXPECT_EQ(notifier.Str(baseNotifier::kProcess), LString(""));  // never set
  EXPECT_EQ(notifier.NumberOfOperations(), 0u);
  notifier.Process("Rollover");
  notifier.Doing("Reading");
  notifier.Operation("Firms");
  notifier.NumberOfOperations(3);
  notifier.Tick();
  notifier.Tick();
  notifier.Int(77, -5);
  notifier.Process("Rollover 2");
  EXPECT_EQ(notifier.Str(5000), LString("Rollover 2"));
  EXPECT_EQ(notifier.Str(5001), LString("Reading"));
  EXPECT_EQ(notifier.Str(5002), LString("Firms"));
  EXPECT_EQ(notifier.NumberOfOperations(), 3u);
  EXPECT_EQ(notifier.Word(5004), 2u);
  EXPECT_EQ(notifier.Int(77), -5);
  const std::vector<std::string> expected = {"insert 5000", "5000/1", "insert 5001", "5001/1", "insert 5002", "5002/1",
                                             "insert 5003", "5003/3", "insert 5004", "5004/3", "5004/3",
                                             "insert 77",   "77/2",   "5000/1"};
  EXPECT_EQ(notifier.calls, expected);
  EXPECT_THROW(notifier.Str(77), Xfatal);  // a number slot read as text: "data != NULL"
  EXPECT_FALSE(notifier.IsStopped());
  notifier.Stop();
  EXPECT_TRUE(notifier.IsStopped());
  EXPECT_EQ(notifier.calls.back(), "End");
}

TEST(DummyNotifier, IgnoresEverything) {
  DummyNotifier notifier;
  notifier.Begin();
  notifier.Doing("x");
  notifier.Tick();
  notifier.End();
  EXPECT_FALSE(notifier.IsStopped());
}

// Fails the first `failures` attempts of every change, noting each call.
class FlakyQueue : public BaseNotifierQueue {
 public:
  ~FlakyQueue() override { Stop(); }
  std::atomic<int> failures{0};
  std::mutex lock;
  std::vector<std::string> calls;
  std::atomic<int> finished{0};

 protected:
  bool HandleWhatsChanged(const WhatsChanged& change) override {
    Note("handle " + std::to_string(change.TargetWhat()));
    if (change.TargetWhat() == 13) throw Xmsg("unlucky");
    return attempts_++ >= failures;
  }
  void WhatsChangedHandled(const WhatsChanged& change) override {
    Note("handled " + std::to_string(change.TargetWhat()));
    attempts_ = 0;
    ++finished;
  }
  void WhatsChangedNotHandled(const WhatsChanged& change) override {
    Note("dropped " + std::to_string(change.TargetWhat()));
    attempts_ = 0;
    ++finished;
  }

 private:
  void Note(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back(text);
  }
  int attempts_ = 0;
};

void WaitFor(const std::atomic<int>& value, int target) {
  for (int i = 0; i < 10000 && value < target; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(BaseNotifierQueue, RetriesThenDiscardsInOrder) {
  DebugLogCapture log;
  FlakyQueue queue;
  queue.failures = 1;
  EXPECT_FALSE(queue.Started());
  queue.Start();
  EXPECT_TRUE(queue.Started());
  queue.Add(WhatsChanged(1, OId(), 0), 3);   // fails once, then handled
  queue.Add(WhatsChanged(13, OId(), 0), 2);  // throws twice: discarded
  queue.Add(WhatsChanged(2, OId(), 0), 1);   // fails once: discarded at once
  WaitFor(queue.finished, 3);
  queue.Stop();
  EXPECT_FALSE(queue.Started());
  const std::vector<std::string> expected = {"handle 1", "handle 1", "handled 1", "handle 13", "handle 13",
                                             "dropped 13", "handle 2", "dropped 2"};
  EXPECT_EQ(queue.calls, expected);
  EXPECT_TRUE(log.Contains("BaseNotifierQueue::EventSet: Exception: unlucky"));
  EXPECT_EQ(log.Lines("BaseNotifierQueue::EventSet: Warning - attempt 1").size(), 2u);
  EXPECT_EQ(log.Lines("BaseNotifierQueue::EventSet: Error - discarding").size(), 2u);
}

TEST(BaseNotifierQueue, AddingToAStoppedQueueFailsTheCheck) {
  FlakyQueue queue;
  EXPECT_THROW(queue.Add(WhatsChanged(1, OId(), 0), 1), Xfatal);
  queue.Start();
  EXPECT_THROW(queue.Add(WhatsChanged(1, OId(), 0), 0), Xfatal);
}

TEST(BaseNotifierQueue, WaitsTheRetryDelayAfterAFailure) {
  FlakyQueue queue;
  queue.failures = 2;
  queue.SetRetryDelay(30);
  queue.Start();
  HighPrecisionTimer timer;
  queue.Add(WhatsChanged(1, OId(), 0), 5);
  WaitFor(queue.finished, 1);
  EXPECT_GE(timer.MilliSeconds(), 60);
}

}  // namespace
