// Test helper: a one-shot timer that runs a function when it expires.
#pragma once

#include <functional>
#include <utility>

#include "system/timer.h"

class ActionTimer : public Timer {
 public:
  ActionTimer(unsigned int ms, std::function<void()> action) : Timer(Timer::once), action_(std::move(action)) {
    SetTimer(ms);
    StartTimer();
  }
  void TimeOut() override { action_(); }

 private:
  std::function<void()> action_;
};
