#include "standard/logo.h"

#include <gtest/gtest.h>

#include "system/message_loop.h"

namespace {

class CountingLogo : public LogoBase {
 public:
  void StartAnimation() override { ++started; }
  void StopAnimation() override { ++stopped; }
  int started = 0;
  int stopped = 0;
};

void CountActivity() { BaseMessageLoop::GetInstance().IncActivity(); }

TEST(Logo, ActivityStartsEveryRegisteredLogo) {
  CountingLogo first, second;
  LogoBase::Add(first);
  LogoBase::Add(second);
  CountActivity();
  CountActivity();
  EXPECT_EQ(first.started, 2);
  EXPECT_EQ(second.started, 2);
  LogoBase::Remove(first);
  CountActivity();
  EXPECT_EQ(first.started, 2);
  EXPECT_EQ(first.stopped, 1);
  EXPECT_EQ(second.started, 3);
  LogoBase::Remove(second);
  EXPECT_EQ(LogoContainer::OfThisThread(), nullptr);
}

TEST(Logo, RemovingALogoNeverAddedTouchesNothing) {
  CountingLogo added, stranger;
  LogoBase::Add(added);
  LogoBase::Remove(stranger);
  EXPECT_EQ(stranger.stopped, 0);
  EXPECT_NE(LogoContainer::OfThisThread(), nullptr);
  LogoBase::Remove(added);
  EXPECT_EQ(LogoContainer::OfThisThread(), nullptr);
  LogoBase::Remove(stranger);  // no container at all
  EXPECT_EQ(stranger.stopped, 0);
}

TEST(Logo, ALogoAddedTwiceIsRegisteredTwice) {
  CountingLogo logo;
  LogoBase::Add(logo);
  LogoBase::Add(logo);
  CountActivity();
  EXPECT_EQ(logo.started, 2);
  LogoBase::Remove(logo);
  EXPECT_EQ(logo.stopped, 1);
  CountActivity();
  EXPECT_EQ(logo.started, 3);
  LogoBase::Remove(logo);
  EXPECT_EQ(logo.stopped, 2);
  EXPECT_EQ(LogoContainer::OfThisThread(), nullptr);
}

TEST(Logo, TheLastRemoveUnregistersAndTheNextAddRegistersAgain) {
  CountingLogo logo;
  LogoBase::Add(logo);
  LogoBase::Remove(logo);
  CountActivity();
  EXPECT_EQ(logo.started, 0);
  LogoBase::Add(logo);
  CountActivity();
  EXPECT_EQ(logo.started, 1);
  LogoBase::Remove(logo);
}

TEST(Logo, ANullDataWordDoesNothing) {
  CountingLogo logo;
  LogoBase::Add(logo);
  LogoBase::Activity(0, 5);
  EXPECT_EQ(logo.started, 0);
  LogoBase::Remove(logo);
}

}  // namespace
