// Test helper: sends the debug log to a fresh private folder, one bare text per line, for the
// life of the object, and reads back what was written.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os.h"
#include "standard/debug_log.h"

class DebugLogCapture {
 public:
  DebugLogCapture() : outputFlags_(GetDebugOutputFlags()), fieldFlags_(GetDebugFieldFlags()) {
    static std::atomic<int> serial{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("kslog-" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(folder_);
    SetDebugLogFolder(folder_.c_str());
    SetDebugFieldFlags(0);
    SetDebugOutputFlags(kDebugToFile);
  }
  ~DebugLogCapture() {
    SetDebugOutputFlags(outputFlags_);
    SetDebugFieldFlags(fieldFlags_);
    SetDebugLogFolder("");
    CloseDebugLog();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  DebugLogCapture(const DebugLogCapture&) = delete;
  DebugLogCapture& operator=(const DebugLogCapture&) = delete;

  // Everything written so far, as stored (each line a quoted text ending in CR LF).
  std::string Text() const {
    std::ifstream in(GetDebugLogPath().c_str(), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

  // The texts of the one-line entries that start with `prefix`, in order.
  std::vector<std::string> Lines(const std::string& prefix = "") const {
    std::vector<std::string> lines;
    std::istringstream in(Text());
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
  }

 private:
  WORD outputFlags_;
  WORD fieldFlags_;
  std::filesystem::path folder_;
};
