// Test helper for code that touches files: a fresh folder per test.
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os.h"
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

}  // namespace testing_support
