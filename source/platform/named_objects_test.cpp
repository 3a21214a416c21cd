#include "platform/named_objects.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/os.h"

namespace {

std::string Unique(const char* name) {
  static int serial = 0;
  return std::string("KsTest.objects.") + name + "." + std::to_string(platform::CurrentProcessId()) + "." +
         std::to_string(++serial);
}

TEST(NamedObjects, NamesArePerUserAndPlain) {
  const std::string prefix = "/" + std::to_string(::geteuid()) + ".";
  EXPECT_EQ(platform::UserObjectName("QFDebug_BUFFER"), prefix + "QFDebug_BUFFER");
  EXPECT_EQ(platform::UserObjectName("a/b c%"), prefix + "a%2Fb%20c%25");
}

TEST(NamedObjects, EventResetsWhenAWaitIsSatisfied) {
  const std::string name = Unique("event");
  platform::NamedEvent event;
  ASSERT_TRUE(event.Create(name));
  platform::NamedEvent again;
  EXPECT_FALSE(again.Create(name));
  EXPECT_EQ(errno, EEXIST);
  platform::NamedEvent other;
  ASSERT_TRUE(other.Open(name));

  EXPECT_EQ(event.Wait(0), platform::WaitOutcome::kTimedOut);
  EXPECT_TRUE(other.Set());
  EXPECT_TRUE(other.Set());  // already signalled: still one release
  EXPECT_EQ(event.Wait(0), platform::WaitOutcome::kSignalled);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(event.Wait(30), platform::WaitOutcome::kTimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));

  platform::NamedEvent::Remove(name);
  platform::NamedEvent gone;
  EXPECT_FALSE(gone.Open(name));
  EXPECT_EQ(errno, ENOENT);
}

TEST(NamedObjects, BlockIsSharedWithItsRealSize) {
  const std::string name = Unique("block");
  platform::SharedMemoryBlock made;
  ASSERT_TRUE(made.Create(name, 100));
  made.Data()[99] = 'z';
  platform::SharedMemoryBlock opened;
  ASSERT_TRUE(opened.Open(name));
  EXPECT_EQ(opened.Size(), 100u);
  EXPECT_EQ(opened.Data()[99], 'z');
  EXPECT_EQ(opened.Data()[0], 0);
  EXPECT_TRUE(platform::SharedMemoryBlock::Remove(name));
  EXPECT_FALSE(platform::SharedMemoryBlock::Remove(name));
}

TEST(NamedObjects, BlockThatOthersMayUseIsRefused) {
  const std::string name = Unique("open");
  const std::string systemName = platform::UserObjectName(name);
  const int descriptor = ::shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(::ftruncate(descriptor, 64), 0);
  ASSERT_EQ(::fchmod(descriptor, 0644), 0);
  ::close(descriptor);
  platform::SharedMemoryBlock block;
  EXPECT_FALSE(block.Open(name));
  EXPECT_EQ(errno, EACCES);
  ::shm_unlink(systemName.c_str());
}

TEST(NamedObjects, OwnerLockHasOneHolder) {
  const std::string name = Unique("owner");
  platform::NamedOwnerLock first, second;
  ASSERT_TRUE(first.Acquire(name));
  EXPECT_FALSE(second.Acquire(name));
  EXPECT_EQ(errno, EWOULDBLOCK);
  first.Release();
  EXPECT_TRUE(second.Acquire(name));
}

}  // namespace
