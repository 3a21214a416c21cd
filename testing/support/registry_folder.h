// Test helper: points the file-backed registry (KS_REGISTRY_DIR) at a fresh private folder for
// the life of the object, then restores the previous setting and removes the folder.
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os.h"

class TestRegistryFolder {
 public:
  TestRegistryFolder() : previous_(platform::Environment("KS_REGISTRY_DIR")) {
    static std::atomic<int> serial{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("ksregistry-" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(folder_);
    ::setenv("KS_REGISTRY_DIR", folder_.c_str(), 1);
  }
  ~TestRegistryFolder() {
    if (previous_.empty())
      ::unsetenv("KS_REGISTRY_DIR");
    else
      ::setenv("KS_REGISTRY_DIR", previous_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  TestRegistryFolder(const TestRegistryFolder&) = delete;
  TestRegistryFolder& operator=(const TestRegistryFolder&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::string previous_;
  std::filesystem::path folder_;
};
