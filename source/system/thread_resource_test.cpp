#include "system/thread_resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kernel_testing/fresh_thread.h"
#include "platform/os.h"
#include "support/debug_log_capture.h"
#include "system/thread.h"

namespace {

// Counts the items alive and notes where each was made and destroyed.
struct ThreadItem {
  ThreadItem() {
    madeOn = platform::CurrentThreadId();
    madeUnderLock = ThreadResource::GetCriticalSection().CurrentHolder().thread == madeOn;
    ++alive;
  }
  ~ThreadItem() {
    --alive;
    std::lock_guard<std::mutex> lock(destroyedLock);
    destroyedOn.push_back(platform::CurrentThreadId());
  }
  DWORD madeOn;
  bool madeUnderLock;
  static std::atomic<int> alive;
  static std::mutex destroyedLock;
  static std::vector<DWORD> destroyedOn;
};
std::atomic<int> ThreadItem::alive{0};
std::mutex ThreadItem::destroyedLock;
std::vector<DWORD> ThreadItem::destroyedOn;

const GetThreadResourceItem0<ThreadItem> kItemFactory;

ThreadItem* Access(const ThreadResource& resource, unsigned int order = 0) {
  return static_cast<ThreadItem*>(ThreadResource::AccessResource(ThreadManager::GetCurrentThreadId(), resource,
                                                           kItemFactory, &GetThreadResourceItem::Create,
                                                           &GetThreadResourceItem0<ThreadItem>::Destroy, order));
}

void ResetCounts() {
  std::lock_guard<std::mutex> lock(ThreadItem::destroyedLock);
  ThreadItem::destroyedOn.clear();
}

TEST(ThreadResource, OneItemPerThreadMadeUnderTheLockOnFirstUse) {
  ResetCounts();
  ThreadResource resource("Database", "OnePerThread");
  EXPECT_EQ(resource.KeyName(), LString("Database::OnePerThread"));
  ThreadItem* mine = Access(resource);
  EXPECT_EQ(Access(resource), mine);
  EXPECT_EQ(ThreadResource::FindResource(ThreadManager::GetCurrentThreadId(), resource), mine);
  EXPECT_TRUE(mine->madeUnderLock);
  std::set<ThreadItem*> items{mine};
  std::vector<std::thread> threads;
  std::mutex lock;
  std::atomic<int> holding{0};
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      ThreadItem* item = Access(resource);
      EXPECT_EQ(item->madeOn, platform::CurrentThreadId());
      EXPECT_EQ(Access(resource), item);
      {
        std::lock_guard<std::mutex> guard(lock);
        items.insert(item);
      }
      ++holding;  // every thread keeps its item until all have one
      while (holding < 4) std::this_thread::yield();
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(items.size(), 5u);
  EXPECT_EQ(ThreadItem::alive, 1);  // the four threads' items went with their threads
}

TEST(ThreadResource, ItemsGoWhenTheirThreadEnds) {
  ResetCounts();
  ThreadResource resource("Database", "ThreadEnd");
  // A thread not started through Thread: its exit hook destroys the item on that thread.
  std::atomic<DWORD> foreign{0};
  std::thread([&] {
    foreign = platform::CurrentThreadId();
    Access(resource);
  }).join();
  ASSERT_EQ(ThreadItem::destroyedOn.size(), 1u);
  EXPECT_EQ(ThreadItem::destroyedOn[0], foreign);

  // A Thread: when its body returns, before Terminate returns.
  class User : public Thread {
   public:
    explicit User(const ThreadResource& resource) : resource_(resource) {}
    ~User() override { Terminate(); }
    void Run() override { Access(resource_); }

   private:
    const ThreadResource& resource_;
  } user(resource);
  user.Start();
  user.Terminate();
  ASSERT_EQ(ThreadItem::destroyedOn.size(), 2u);
  EXPECT_EQ(ThreadItem::destroyedOn[1], user.ThreadID());
  EXPECT_EQ(ThreadItem::alive, 0);
}

TEST(ThreadResource, DuplicateKeysAreRefusedAndNamesCut) {
  ThreadResource first("Logic", "Tables");
  try {
    ThreadResource second("Logic", "Tables");
    ADD_FAILURE() << "a second resource of one key";
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), LString("ThreadResource::Allocate: Error: Logic::Tables is duplicated"));
  }
  const std::string longName(60, 'x');
  ThreadResource cut(longName.c_str(), longName.c_str());
  EXPECT_EQ(cut.KeyName().length(), 49u + 2u + 49u);
  // Once a resource is gone its key may be used again.
  { ThreadResource again("Logic", "Again"); }
  ThreadResource again("Logic", "Again");
}

void DestroyNumber(void* item) { std::unique_ptr<int> owned(static_cast<int*>(item)); }

TEST(ThreadResource, SetResourceReplacesAndClears) {
  OnFreshThread([] {
    ResetCounts();
    ThreadResource resource("Cache", "Set");
    const DWORD me = ThreadManager::GetCurrentThreadId();
    EXPECT_EQ(ThreadResource::FindResourceA(me, resource), nullptr);
    ThreadItem* first = Access(resource);
    ThreadResource::SetResource(me, resource, &GetThreadResourceItem0<ThreadItem>::Destroy, 0,
                                std::make_unique<ThreadItem>().release());
    EXPECT_EQ(ThreadItem::alive, 1);  // the first was destroyed
    EXPECT_NE(Access(resource), first);
    ThreadResource::SetResource(me, resource, &GetThreadResourceItem0<ThreadItem>::Destroy, nullptr);
    EXPECT_EQ(ThreadItem::alive, 0);
    EXPECT_EQ(ThreadResource::FindResource(me, resource), nullptr);
  });
}

std::vector<std::string> destroyOrder;
struct NamedThreadItem {
  std::string name;
};
void DestroyNamed(void* item) {
  std::unique_ptr<NamedThreadItem> owned(static_cast<NamedThreadItem*>(item));
  destroyOrder.push_back(owned->name);
}

TEST(ThreadResource, DropThreadGoesByOrderThenNewestFirst) {
  OnFreshThread([] {
    destroyOrder.clear();
    ThreadResource database("Order", "Database"), cache("Order", "Cache"), logic("Order", "Logic");
    const DWORD me = ThreadManager::GetCurrentThreadId();
    ThreadResource::SetResource(me, database, DestroyNamed, 9999, std::make_unique<NamedThreadItem>(NamedThreadItem{"database"}).release());
    ThreadResource::SetResource(me, cache, DestroyNamed, 0, std::make_unique<NamedThreadItem>(NamedThreadItem{"cache"}).release());
    ThreadResource::SetResource(me, logic, DestroyNamed, 0, std::make_unique<NamedThreadItem>(NamedThreadItem{"logic"}).release());
    ThreadResource::DropThread(me);
    EXPECT_EQ(destroyOrder, (std::vector<std::string>{"logic", "cache", "database"}));
  });
}

class FailingFactory : public GetThreadResourceItem {
 public:
  void* Create() const override { throw Xmsg("cannot open"); }
};

TEST(ThreadResource, AFailingFactoryIsLoggedAndFatal) {
  OnFreshThread([] {
    DebugLogCapture log;
    ThreadResource resource("Database", "Failing");
    FailingFactory factory;
    try {
      ThreadResource::AccessResource(ThreadManager::GetCurrentThreadId(), resource, factory,
                                     &GetThreadResourceItem::Create, DestroyNumber, 0);
      ADD_FAILURE() << "no item made";
    } catch (const Xfatal& x) {
      EXPECT_NE(std::string(x.why().c_str()).find("item != NULL"), std::string::npos);
    }
    EXPECT_TRUE(log.Contains("ThreadResource::AccessResource: Exception: KeyName=Database::Failing, cannot open"));
  });
}

TEST(ThreadResource, DestroyingTheResourceDestroysEveryThreadsItem) {
  ResetCounts();
  std::atomic<bool> hold{true};
  std::atomic<int> ready{0};
  auto resource = std::make_unique<ThreadResource>("Database", "AllThreads");
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i)
    threads.emplace_back([&] {
      Access(*resource);
      ++ready;
      while (hold) std::this_thread::yield();
    });
  while (ready < 3) std::this_thread::yield();
  Access(*resource);
  EXPECT_EQ(ThreadItem::alive, 4);
  resource.reset();
  EXPECT_EQ(ThreadItem::alive, 0);
  hold = false;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(ThreadItem::alive, 0);
}

TEST(ThreadResource, ABoolItemReadsFalse) {
  OnFreshThread([] {
    ThreadResource resource("Flags", "Bool");
    const GetThreadResourceItem0<bool> factory;
    bool* flag = static_cast<bool*>(ThreadResource::AccessResource(
        ThreadManager::GetCurrentThreadId(), resource, factory, &GetThreadResourceItem0<bool>::Destroy));
    EXPECT_FALSE(*flag);
  });
}

}  // namespace
