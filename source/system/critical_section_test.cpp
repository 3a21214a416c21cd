#include "system/critical_section.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/os.h"
#include "standard/exceptions.h"

namespace {

const char kCriticalSectionTest[] = "source\\system\\critical_section_test";

TEST(CriticalSection, TheHolderMayEnterAgainWhileOtherThreadsWaitForTheLastLeave) {
  _SysCriticalSection section(kCriticalSectionTest, __LINE__, 0xFFFFFFFFu);
  std::atomic<bool> otherInside{false};
  section.Enter(nullptr, kCriticalSectionTest, __LINE__);
  section.Enter(nullptr, kCriticalSectionTest, __LINE__);
  std::thread other([&] {
    _BeginCriticalSection hold(section, "other", kCriticalSectionTest, __LINE__);
    otherInside = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(otherInside) << "held twice";
  section.Leave();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(otherInside) << "still held once";
  section.Leave();
  other.join();
  EXPECT_TRUE(otherInside);
}

TEST(CriticalSection, EachEnterRecordsTheHolderAndTheLastLeaveClearsIt) {
  SysCriticalSection section(kCriticalSectionTest, 7, 0);
  EXPECT_STREQ(section.SourceFile(), kCriticalSectionTest);
  EXPECT_EQ(section.Line(), 7);
  EXPECT_EQ(section.CurrentHolder().thread, 0u);

  int outer = 0, inner = 0;
  section.Enter(&outer, "outer.cpp", 10);
  EXPECT_EQ(section.CurrentHolder().owner, &outer);
  section.Enter(&inner, "inner.cpp", 20);
  _SysCriticalSection::Holder holder = section.CurrentHolder();
  EXPECT_EQ(holder.owner, &inner);
  EXPECT_STREQ(holder.sourceFile, "inner.cpp");
  EXPECT_EQ(holder.line, 20);
  EXPECT_EQ(holder.thread, platform::CurrentThreadId());
  section.Leave();
  EXPECT_EQ(section.CurrentHolder().thread, platform::CurrentThreadId());
  section.Leave();
  holder = section.CurrentHolder();
  EXPECT_EQ(holder.thread, 0u);
  EXPECT_EQ(holder.owner, nullptr);
}

TEST(CriticalSection, GuardsLeaveOnUnwindingAndMayLiveOnTheHeap) {
  _SysCriticalSection section(kCriticalSectionTest, __LINE__);
  try {
    BeginCriticalSection hold(section, "unwinding", kCriticalSectionTest, __LINE__);
    throw std::runtime_error("passing");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(section.CurrentHolder().thread, 0u);

  auto held = std::make_unique<_BeginCriticalSection>(section, "heap", kCriticalSectionTest, __LINE__);
  EXPECT_STREQ(static_cast<const char*>(section.CurrentHolder().owner), "heap");
  held.reset();
  EXPECT_EQ(section.CurrentHolder().thread, 0u);

  _BeginCriticalSection nothing(static_cast<_SysCriticalSection*>(nullptr), "none", kCriticalSectionTest, __LINE__);
}

TEST(CriticalSection, LeavingASectionTheThreadDoesNotHoldIsAFatalCheck) {
  _SysCriticalSection section(kCriticalSectionTest, __LINE__);
  EXPECT_THROW(section.Leave(), Xfatal);
  section.Enter();
  std::thread other([&] { EXPECT_THROW(section.Leave(), Xfatal); });
  other.join();
  section.Leave();
}

}  // namespace
