#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "standard/check.h"
#include "standard/debug_log.h"

namespace fuzz {

namespace {

std::filesystem::path g_home;

void AbortOnFatal(const LString& title, const LString& text) {
  Finding(title + ": " + text);
}

void RemoveHome() {
  std::error_code ignored;
  if (!g_home.empty()) std::filesystem::remove_all(g_home, ignored);
}

}  // namespace

void Initialize() {
  if (!g_home.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "ksfuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  g_home = pattern;
  std::filesystem::create_directories(g_home / "work");
  std::filesystem::create_directories(g_home / "registry");
  ::setenv("KS_WORK_DIR", (g_home / "work").c_str(), 1);
  ::setenv("KS_STORAGE_DIR", (g_home / "work").c_str(), 1);
  ::setenv("KS_REGISTRY_DIR", (g_home / "registry").c_str(), 1);
  std::atexit(RemoveHome);
  SetDebugOutputFlags(0);
  ICritical::SetReporter(AbortOnFatal);
}

void Finding(const LString& text) {
  std::fprintf(stderr, "\n*** fatal check reached by outside input: %s\n", text.c_str());
  std::fflush(stderr);
  std::abort();
}

void Refused(const LString& text) {
  static const bool verbose = std::getenv("KS_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "refused: %s\n", text.c_str());
}

LString FreshScratchFolder() {
  const std::filesystem::path folder = g_home / "scratch";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  return LString((folder.string() + "/").c_str());
}

LString WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = g_home / "scratch" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  return LString(path.c_str());
}

std::uint8_t Input::Byte() {
  if (size_ == 0) return 0;
  --size_;
  return *data_++;
}

std::string Input::Bytes(std::size_t count) {
  if (count > size_) count = size_;
  std::string part(reinterpret_cast<const char*>(data_), count);
  data_ += count;
  size_ -= count;
  return part;
}

std::string Input::UntilZero() {
  std::size_t length = 0;
  while (length < size_ && data_[length] != 0) ++length;
  std::string part = Bytes(length);
  if (size_ > 0) Byte();
  return part;
}

std::string Input::Rest() { return Bytes(size_); }

}  // namespace fuzz
