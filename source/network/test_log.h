// Test helper: routes the debug log to memory for the life of an object, so that tests can
// check the lines the code logs.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "standard/debug_log.h"

class TestLogCapture {
 public:
  TestLogCapture() : flags_(GetDebugOutputFlags()), previous_(SetDebugLogSender(&Capture)) {
    Lines().clear();
    SetDebugOutputFlags(kDebugToQFDebug);
  }
  ~TestLogCapture() {
    SetDebugOutputFlags(flags_);
    SetDebugLogSender(previous_);
  }
  TestLogCapture(const TestLogCapture&) = delete;
  TestLogCapture& operator=(const TestLogCapture&) = delete;

  const std::vector<std::string>& lines() const { return Lines(); }
  void clear() { Lines().clear(); }
  // Whether some line holds the text.
  bool Has(const std::string& text) const {
    for (const std::string& line : Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Capture(const char*, const LString& text) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> hold(mutex);
    Lines().push_back(text.c_str());
  }

  WORD flags_;
  DebugLogSender previous_;
};
