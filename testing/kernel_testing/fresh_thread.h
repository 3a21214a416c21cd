// Test helper for the kernel's tests: runs a test body on a thread of its own, so that every
// test starts with fresh per-thread kernel state (wait manager, timers, message loop).
#pragma once

#include <functional>
#include <thread>

inline void OnFreshThread(const std::function<void()>& body) { std::thread(body).join(); }
