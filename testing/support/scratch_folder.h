// Test helpers for code that touches files: a fresh folder per test, and a capture of the
// debug log's lines.
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os.h"
#include "standard/debug_log.h"
#include "standard/lstring.h"

namespace testing_support {

// A new, empty folder below the test working folder (KS_WORK_DIR, else the system's temporary
// folder), removed with everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* work = std::getenv("KS_WORK_DIR");
    std::filesystem::path base = work && *work ? std::filesystem::path(work) : std::filesystem::temp_directory_path();
    base /= "scratch";
    std::filesystem::create_directories(base);
    static std::atomic<int> counter{0};
    for (;;) {
      path_ = base / (std::to_string(platform::CurrentProcessId()) + "_" + std::to_string(counter++));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder with a trailing "/".
  LString Path() const { return LString((path_.string() + "/").c_str()); }
  // A path below the folder.
  LString operator/(const char* relative) const { return Path() + relative; }
  std::string Native(const char* relative = "") const { return (path_ / relative).string(); }

  // Writes or reads a whole file below the folder.
  void Put(const char* relative, const std::string& bytes) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Get(const char* relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

// Collects the debug log's lines while it lives (through the log's sender hook).
class LogCapture {
 public:
  LogCapture() {
    Current() = this;
    previousFlags_ = GetDebugOutputFlags();
    previousFields_ = GetDebugFieldFlags();
    SetDebugFieldFlags(0);  // the text alone, quoted
    SetDebugOutputFlags(static_cast<WORD>(previousFlags_ | kDebugToQFDebug));
    previousSender_ = SetDebugLogSender(&LogCapture::Take);
  }
  ~LogCapture() {
    SetDebugLogSender(previousSender_);
    SetDebugOutputFlags(previousFlags_);
    SetDebugFieldFlags(previousFields_);
    Current() = nullptr;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> hold(lock_);
    return lines_;
  }
  // Whether some line contains the text.
  bool Has(const std::string& text) {
    for (const std::string& line : Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  int Count(const std::string& text) {
    int n = 0;
    for (const std::string& line : Lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

 private:
  static LogCapture*& Current() {
    static LogCapture* current = nullptr;
    return current;
  }
  static void Take(const char* address, const LString& text) {
    LogCapture* self = Current();
    if (!self || std::string(address) != "QFDebug") return;
    std::string line(text.c_str());
    // The line is one quoted field: drop the quotes and undouble inner ones.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
    std::string plain;
    for (std::size_t i = 0; i < line.size(); ++i) {
      plain += line[i];
      if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') ++i;
    }
    std::lock_guard<std::mutex> hold(self->lock_);
    self->lines_.push_back(plain);
  }

  std::mutex lock_;
  std::vector<std::string> lines_;
  WORD previousFlags_ = 0, previousFields_ = 0;
  DebugLogSender previousSender_ = nullptr;
};

}  // namespace testing_support
