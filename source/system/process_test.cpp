#include "system/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel_testing/fresh_thread.h"
#include "platform/os.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

std::vector<std::string> Split(const char* line) {
  std::vector<std::string> out;
  for (const LString& argument : Process::SplitCommandLine(line)) out.push_back(argument.c_str());
  return out;
}

TEST(Process, SplitsACommandLineAsWindowsDoes) {
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"prog", {"prog"}},
      {"  prog  a   b ", {"prog", "a", "b"}},
      {"prog \"a b\" c", {"prog", "a b", "c"}},
      {"\"my prog\" x", {"my prog", "x"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"prog \\\"a", {"prog", "\"a"}},              // \"  -> "
      {"prog \\\\\"a b\"", {"prog", "\\a b"}},       // \\" -> \ and a grouping quote
      {"prog \\\\\\\"a", {"prog", "\\\"a"}},         // \\\" -> \"
      {"prog a\\\\b", {"prog", "a\\\\b"}},           // backslashes not before a quote stay
      {"prog \"a\"\"b\"", {"prog", "a\"b"}},         // "" inside quotes
      {"prog \"\"", {"prog", ""}},                   // an empty argument
      {"prog\ta\tb", {"prog", "a", "b"}},
      {"c:\\tools\\x.exe \"q\"", {"c:\\tools\\x.exe", "q"}},  // no escapes in the program
      {"prog ; rm -rf /tmp/x $(id) | cat", {"prog", ";", "rm", "-rf", "/tmp/x", "$(id)", "|", "cat"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.arguments) << c.line;
}

TEST(Process, AnUnquotedProgramPathWithBlanksIsFound) {
  const testing_support::ScratchFolder folder;
  const std::filesystem::path program = folder.Native("ks process/a tool");  // blanks in folder and file
  std::filesystem::create_directories(program.parent_path());
  std::filesystem::create_symlink("/bin/true", program);
  const std::string line = program.string() + " --flag";
  EXPECT_EQ(Split(line.c_str()), (std::vector<std::string>{program.string(), "--flag"}));
}

TEST(Process, StartsWithoutWaitingAndSignalsItsEnd) {
  OnFreshThread([] {
    Process process;
    process.Command("/bin/sh -c \"exit 3\"");
    ASSERT_TRUE(process.Start());
    EXPECT_NE(process.ProcessId(), 0u);
    EXPECT_NE(process.ProcessId(), platform::CurrentProcessId());
    class Ended : public WaitNotifier {
     public:
      void Signalled(WaitableObject&) { ended = true; }
      bool ended = false;
    } ended;
    process.AddWaitNotifier(ended, &Ended::Signalled);
    ASSERT_TRUE(process.AsyncWait(false));
    for (int i = 0; i < 100 && !ended.ended; ++i) WaitObjectManager::GetInstance().WaitForEvents(100, false);
    EXPECT_TRUE(ended.ended);
    EXPECT_TRUE(process.Exited());
    EXPECT_EQ(process.ExitCode(), 3);
  });
}

TEST(Process, AProgramThatDoesNotExistIsNotStarted) {
  DebugLogCapture log;
  Process process;
  process.Command("/nonexistent/ks-no-such-program arg");
  EXPECT_FALSE(process.Start());
  EXPECT_TRUE(log.Contains("Process::Start: Error - could not start /nonexistent/ks-no-such-program arg"));
}

TEST(CurrentProcess, IsTheRunningProcess) { EXPECT_EQ(CurrentProcess().ProcessId(), platform::CurrentProcessId()); }

}  // namespace
