// Test helper for the kernel's tests: collects the debug log's lines (through the log's sender
// hook) for the life of the object, and runs a test body on a thread of its own, so that every
// test starts with fresh per-thread kernel state.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "standard/debug_log.h"

class LogLines {
 public:
  LogLines() : flags_(GetDebugOutputFlags()), previous_(SetDebugLogSender(&LogLines::Capture)) {
    std::lock_guard<std::mutex> lock(Lock());
    Lines().clear();
    SetDebugOutputFlags(kDebugToQFDebug);
  }
  ~LogLines() {
    SetDebugOutputFlags(flags_);
    SetDebugLogSender(previous_);
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  // Whether a line holding `part` was written.
  bool Contains(const std::string& part) const { return Count(part) > 0; }
  std::size_t Count(const std::string& part) const {
    std::lock_guard<std::mutex> lock(Lock());
    std::size_t n = 0;
    for (const std::string& line : Lines()) n += line.find(part) != std::string::npos;
    return n;
  }

 private:
  static void Capture(const char*, const LString& text) {
    std::lock_guard<std::mutex> lock(Lock());
    Lines().push_back(text.c_str());
  }
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  WORD flags_;
  DebugLogSender previous_;
};

// Runs `body` on a new thread and waits for it.
inline void OnFreshThread(const std::function<void()>& body) { std::thread(body).join(); }
