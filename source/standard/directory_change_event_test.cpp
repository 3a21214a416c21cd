#include "standard/directory_change_event.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;

TEST(DirectoryChangeEvent, SignalsNewFilesAndRearms) {
  ScratchFolder scratch;
  scratch.Put("spool/sub/.keep", "");
  DirectoryChangeEvent event;
  ASSERT_TRUE(event.FindFirst(scratch / "spool", DirectoryChangeEvent::fileName, true));
  EXPECT_EQ(event.GetDirectory(), scratch / "spool");
  EXPECT_FALSE(platform::WaitReadable(event.GetHandle(), 0));

  scratch.Put("spool/mail1.eml", "x");
  EXPECT_TRUE(platform::WaitReadable(event.GetHandle(), 2000));
  EXPECT_TRUE(event.FindNext());
  EXPECT_FALSE(platform::WaitReadable(event.GetHandle(), 0));

  scratch.Put("spool/sub/mail2.eml", "x");  // subfolders are watched too
  EXPECT_TRUE(platform::WaitReadable(event.GetHandle(), 2000));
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
  EXPECT_EQ(event.GetHandle(), -1);
  EXPECT_FALSE(event.FindNext());
}
