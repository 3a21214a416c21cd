#include "platform/window/shell_open.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/scratch_folder.h"

namespace {

// A fake opener on PATH that writes each argument it gets on a line of its own.
class FakeOpener {
 public:
  FakeOpener() {
    const std::string bin = std::string((folder_ / "bin").c_str());
    std::filesystem::create_directories(bin);
    log_ = std::string((folder_ / "opened.txt").c_str());
    const std::string script = bin + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log_ << ".part'; done\n"
                          << "mv '" << log_ << ".part' '" << log_ << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (bin + ":" + oldPath_).c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }
  // What the opener was given, once it has finished (empty after two seconds without it).
  std::string Opened() const {
    for (int i = 0; i < 200 && !std::filesystem::exists(log_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  const testing_support::ScratchFolder& Folder() const { return folder_; }

 private:
  testing_support::ScratchFolder folder_;
  std::string log_, oldPath_;
};

}  // namespace

TEST(ShellOpen, AddressesAndFilesReachTheOpenerAsOneArgument) {
  FakeOpener opener;
  const std::string address = "https://example.org/a b?x=1;touch${IFS}/tmp/pwned&y='2'";
  EXPECT_GT(ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, 1), 32);
  EXPECT_EQ(opener.Opened(), address + "\n");
}

TEST(ShellOpen, LocalFilesGoAsAbsolutePathsAndMissingOnesAreRefused) {
  FakeOpener opener;
  const std::string folder = std::string(opener.Folder().Path().c_str());
  std::ofstream(folder + "-n report.pdf") << "x";
  EXPECT_EQ(ShellExecute(nullptr, nullptr, "missing.pdf", nullptr, folder.c_str(), 1), SE_ERR_FNF);
  EXPECT_EQ(ShellExecute(nullptr, "print", "-n report.pdf", nullptr, folder.c_str(), 1), SE_ERR_NOASSOC);
  EXPECT_EQ(ShellExecute(nullptr, "open", nullptr, nullptr, nullptr, 1), SE_ERR_FNF);
  // A name that starts with '-' still reaches the opener as a path, never as an option.
  EXPECT_GT(ShellExecute(nullptr, "open", "-n report.pdf", nullptr, folder.c_str(), 1), 32);
  EXPECT_EQ(opener.Opened(), folder + "-n report.pdf\n");
}
