#include "standard/directory_change_event.h"

#include <gtest/gtest.h>

#include "kernel_testing/fresh_thread.h"
#include "platform/wait_handles.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;

namespace {

bool Readable(int handle, int timeoutMs) {
  platform::HandleState state;
  return platform::WaitForReadable(&handle, 1, &state, timeoutMs) == 1;
}

}  // namespace

TEST(DirectoryChangeEvent, SignalsNewFilesAndRearms) {
  ScratchFolder scratch;
  scratch.Put("spool/sub/.keep", "");
  DirectoryChangeEvent event;
  ASSERT_TRUE(event.FindFirst(scratch / "spool", DirectoryChangeEvent::fileName, true));
  EXPECT_EQ(event.GetDirectory(), scratch / "spool");
  EXPECT_FALSE(Readable(event.GetHandle(), 0));

  scratch.Put("spool/mail1.eml", "x");
  EXPECT_TRUE(Readable(event.GetHandle(), 2000));
  EXPECT_TRUE(event.FindNext());
  EXPECT_FALSE(Readable(event.GetHandle(), 0));

  scratch.Put("spool/sub/mail2.eml", "x");  // subfolders are watched too
  EXPECT_TRUE(Readable(event.GetHandle(), 2000));
}

TEST(DirectoryChangeEvent, WakesTheThreadsWaitManager) {
  OnFreshThread([] {
    ScratchFolder scratch;
    DirectoryChangeEvent event;
    ASSERT_TRUE(event.FindFirst(scratch.Path(), DirectoryChangeEvent::fileName, false));
    class Spooler : public WaitNotifier {
     public:
      void Changed(WaitableObject& object) {
        ++signals;
        static_cast<DirectoryChangeEvent&>(object).FindNext();
      }
      int signals = 0;
    } spooler;
    event.AddWaitNotifier(spooler, &Spooler::Changed);
    ASSERT_TRUE(event.AsyncWait(true));
    EXPECT_EQ(WaitObjectManager::GetInstance().WaitForEvents(0, false), WaitObjectManager::kTimedOut);
    scratch.Put("new.eml", "x");
    for (int i = 0; i < 20 && spooler.signals == 0; ++i) WaitObjectManager::GetInstance().WaitForEvents(100, false);
    EXPECT_EQ(spooler.signals, 1);
    event.CancelAsyncWait();
  });
}

TEST(DirectoryChangeEvent, MissingFolderKeepsTheEarlierWatch) {
  ScratchFolder scratch;
  DirectoryChangeEvent event;
  EXPECT_FALSE(event.FindNext());
  ASSERT_TRUE(event.FindFirst(scratch.Path(), DirectoryChangeEvent::fileName, false));
  int handle = event.GetHandle();
  EXPECT_FALSE(event.FindFirst(scratch / "missing", DirectoryChangeEvent::fileName, false));
  EXPECT_EQ(event.GetHandle(), handle);
  EXPECT_EQ(event.GetDirectory(), scratch.Path());
  event.CloseHandle();
  EXPECT_EQ(event.GetHandle(), platform::kNoHandle);
  EXPECT_FALSE(event.FindNext());
}
