#include "pubdata/connections/file_transfer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "kernel_testing/action_timer.h"
#include "kernel_testing/fresh_thread.h"
#include "support/debug_log_capture.h"
#include "system/ticks.h"

namespace {

// A mover that records what it is asked to do and leaves the events to the test.
class FakeNotifier : public FileTransNotifier {
 public:
  explicit FakeNotifier(std::vector<std::string>& calls) : calls(calls) {}
  ~FakeNotifier() override { calls.push_back("deleted"); }

  bool StartSending(const LString& local, const LString& remote, const DWORD& options) override {
    return Start("send", local, remote, options);
  }
  bool StartReceiving(const LString& local, const LString& remote, const DWORD& options) override {
    return Start("receive", local, remote, options);
  }
  bool StartSendingToDir(const LString&, const LString&, const DWORD&) override { return false; }
  bool StartReceivingToDir(const LString&, const LString&, const DWORD&) override { return false; }
  void Stop() override { calls.push_back("stop"); }

  // Runs when a file starts (the test's scripted reaction), after it is recorded.
  std::function<void()> onStart;

 private:
  bool Start(const char* kind, const LString& local, const LString& remote, DWORD options) {
    calls.push_back(std::string(kind) + " " + local.c_str() + " " + remote.c_str() + " " + std::to_string(options));
    Started(true);
    if (onStart) onStart();
    return true;
  }

  std::vector<std::string>& calls;
};

// A link that counts what reaches it.
class CountingLink : public TransferLink {
 public:
  void Quit() override { ++quits; }
  void Progress(const DWORD& done, const DWORD& total) override { last = std::to_string(done) + "/" + std::to_string(total); }
  void Finished() override { ++finished; }
  int quits = 0;
  int finished = 0;
  std::string last;
};

StringList Files(std::initializer_list<const char*> names) {
  StringList list;
  for (const char* name : names) list.Append(name);
  return list;
}

}  // namespace

TEST(FileTransferErrorString, KnownCodesAndTheRest) {
  EXPECT_EQ(FileTransferErrorString(0), "No error");
  EXPECT_EQ(FileTransferErrorString(17), "Remote path invalid");
  EXPECT_EQ(FileTransferErrorString(254), "User aborted transfer");
  EXPECT_EQ(FileTransferErrorString(256), "Timed Out");
  for (FileTransferError code : {18u, 100u, 253u, 257u, 300u})
    EXPECT_EQ(std::string(FileTransferErrorString(code).c_str()), "Unknown error (" + std::to_string(code) + ")");
}

TEST(FileTransNotifier, EventsReachTheLinkAndQuitStopsOnlyAStartedTransfer) {
  std::vector<std::string> calls;
  FakeNotifier first(calls), second(calls);
  EXPECT_EQ(second.Id(), first.Id() + 1);

  CountingLink link;
  DebugLogCapture log;
  first.SetLink(&link);
  EXPECT_EQ(log.Lines("FileTransNotifier::SetLink: set to ").size(), 1u);
  EXPECT_NE(log.Lines("FileTransNotifier::SetLink: set to ")[0].find("CountingLink"), std::string::npos);

  first.Quit();  // not started: no Stop, the link still hears of it
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(link.quits, 1);

  first.Error(0);  // no error: no quit
  EXPECT_EQ(link.quits, 1);
  EXPECT_TRUE(first.Ok());

  first.Started(true);
  first.Progress(3, 10);
  EXPECT_EQ(link.last, "3/10");
  EXPECT_EQ(log.Lines("FileTransNotifier::Progress: 3/10").size(), 1u);
  first.Error(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));
  EXPECT_EQ(link.quits, 2);
  EXPECT_EQ(log.Lines("FileTransNotifier::Error: set to Error opening file").size(), 1u);

  first.TransferFinished();
  EXPECT_FALSE(first.Started());
  EXPECT_EQ(link.finished, 1);

  first.SetLink(nullptr);
  first.Finished();  // nothing to tell
  EXPECT_EQ(link.finished, 1);
  EXPECT_EQ(log.Lines("FileTransNotifier::SetLink: set to NULL").size(), 1u);
}

TEST(FileTransferClip, FilesStartOneAfterTheOther) {
  std::vector<std::string> calls;
  auto* notifier = new FakeNotifier(calls);
  {
    FileTransferClip job;
    job.SetNotifier(notifier, true);
    job.SetPathString("/local/", "remote/");
    job.SetFileNameList(Files({"a.txt", "b.txt"}));
    job.SetLocalToRemote(false);
    job.SetOptions(3);
    job.StartFileTransfer();
    EXPECT_EQ(calls, (std::vector<std::string>{"receive /local/a.txt remote/a.txt 3"}));
    EXPECT_FALSE(job.FileTransferCompleted());

    notifier->Progress(1, 2);  // progress starts nothing
    EXPECT_EQ(calls.size(), 1u);
    notifier->TransferFinished();
    EXPECT_EQ(calls.back(), "receive /local/b.txt remote/b.txt 3");
    EXPECT_EQ(job.GetCount(), 1u);
    notifier->TransferFinished();
    EXPECT_TRUE(job.FileTransferCompleted());
    EXPECT_EQ(calls.back(), "stop");
    EXPECT_EQ(job.Error(), 0u);
  }
  EXPECT_EQ(calls.back(), "deleted");  // the job owned its notifier
}

TEST(FileTransferClip, AnErrorEndsTheJob) {
  std::vector<std::string> calls;
  FakeNotifier notifier(calls);
  FileTransferClip job;
  job.SetNotifier(&notifier, false);
  job.SetFileNameList(Files({"a", "b"}));
  job.StartFileTransfer();
  notifier.Error(13);
  EXPECT_EQ(calls, (std::vector<std::string>{"send a a 0", "stop"}));
  EXPECT_FALSE(job.FileTransferCompleted());
  EXPECT_EQ(job.Error(), 13u);
  EXPECT_EQ(job.TransferErrorString(), "Remote file not found");
}

TEST(FileTransferClip, ChangingTheNotifierDeletesOnlyAnOwnedOne) {
  std::vector<std::string> calls;
  FakeNotifier kept(calls);
  auto* owned = new FakeNotifier(calls);
  FileTransferClip job;
  job.SetNotifier(&kept, false);
  job.SetNotifier(owned, true);
  EXPECT_TRUE(calls.empty());  // the first was only detached
  CountingLink other;
  kept.SetLink(&other);
  kept.Quit();
  EXPECT_EQ(other.quits, 1);
  job.SetNotifier(nullptr, false);
  EXPECT_EQ(calls, (std::vector<std::string>{"deleted"}));
  EXPECT_FATAL(job.StartFileTransfer(), "notifier != NULL");
  EXPECT_EQ(job.Error(), 0u);
}

TEST(FileTransferClip, EmptyJobCompletesAtOnceAlsoSynchronously) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    std::vector<std::string> calls;
    FakeNotifier notifier(calls);
    FileTransferClip job;
    job.SetNotifier(&notifier, false);
    const DWORD start = SystemMillisecs();
    EXPECT_TRUE(job.DoSyncFileTransfer());
    EXPECT_EQ(SystemMillisecs(), start);  // no wait at all
    EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));
  });
}

TEST(FileTransferClip, SynchronousRunWaitsForEveryFile) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    std::vector<std::string> calls;
    FakeNotifier notifier(calls);
    std::vector<std::unique_ptr<ActionTimer>> deliveries;
    // Each file ends 100 ms after it starts, delivered by the thread's loop.
    notifier.onStart = [&] {
      deliveries.push_back(std::make_unique<ActionTimer>(100, [&] { notifier.TransferFinished(); }));
    };
    FileTransferClip job;
    job.SetNotifier(&notifier, false);
    job.SetFileNameList(Files({"a", "b", "c"}));
    const DWORD start = SystemMillisecs();
    EXPECT_TRUE(job.DoSyncFileTransfer());
    EXPECT_EQ(TimeDiff(start, SystemMillisecs()), 300u);
    EXPECT_EQ(calls, (std::vector<std::string>{"send a a 0", "send b b 0", "send c c 0", "stop"}));

    // A second run of the same job starts over.
    calls.clear();
    EXPECT_TRUE(job.DoSyncFileTransfer());
    EXPECT_EQ(calls.size(), 4u);
  });
}

TEST(FileTransferClip, SynchronousRunEndsOnQuitOrAfterItsTimeOut) {
  OnFreshThread([] {
    kernel_clock::ScopedVirtualClock clock;
    std::vector<std::string> calls;
    FakeNotifier notifier(calls);
    FileTransferClip job;
    job.SetNotifier(&notifier, false);
    job.SetFileNameList(Files({"a", "b"}));

    // A failed transfer quits: the run returns at once, not completed.
    ActionTimer failure(50, [&] { notifier.Error(5); });
    DWORD start = SystemMillisecs();
    EXPECT_FALSE(job.DoSyncFileTransfer());
    EXPECT_EQ(TimeDiff(start, SystemMillisecs()), 50u);

    // A transfer that never reports: the run gives up after its time-out.
    DebugLogCapture log;
    job.SetSyncTimeout(2000);
    start = SystemMillisecs();
    EXPECT_FALSE(job.DoSyncFileTransfer());
    EXPECT_EQ(TimeDiff(start, SystemMillisecs()), 2000u);
    EXPECT_EQ(log.Lines("FileTransferClip::SyncFileTransfer: Error: syncEvent timed out").size(), 1u);
  });
}

TEST(DirBlock, NamesASideAndAFolder) {
  const DirBlock remote(DirBlock::remote, "/games");
  EXPECT_EQ(remote.Locale(), DirBlock::remote);
  EXPECT_EQ(remote.Path(), "/games");
}
