#include "standard/check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "standard/debug_log.h"

namespace {

std::vector<std::string> g_sent;

void Capture(const char* address, const LString& text) {
  g_sent.push_back(std::string(address) + "|" + text.c_str());
}

// Routes the log to the capture sender for the life of a test.
class LogCapture {
 public:
  LogCapture() : flags_(GetDebugOutputFlags()), previous_(SetDebugLogSender(Capture)) {
    g_sent.clear();
    SetDebugOutputFlags(kDebugToQFDebug);
  }
  ~LogCapture() {
    SetDebugOutputFlags(flags_);
    SetDebugLogSender(previous_);
  }

 private:
  WORD flags_;
  DebugLogSender previous_;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(Check, FailedFatalCheckLogsItsTextAndThrowsXfatal) {
  LogCapture capture;
  try {
    CheckCondition(true, "source\\collect\\keys", 42, "s.length() == 8", kPreCondition, true);
    FAIL() << "a failed fatal check returned";
  } catch (const Xfatal& x) {
    EXPECT_EQ(x.why(), "Pre-condition failure in source\\collect\\keys at line 42: s.length() == 8");
  }
  ASSERT_FALSE(g_sent.empty());
  EXPECT_TRUE(Contains(g_sent[0], "QFDebug|"));
  EXPECT_TRUE(Contains(g_sent[0], "Pre-condition failure in source\\collect\\keys at line 42: s.length() == 8"));
}

TEST(Check, FatalFailureIsCaughtAsXmsg) {
  LogCapture capture;
  EXPECT_THROW(CheckCondition(true, "p", 1, "x", kAssertion, true), Xmsg);
}

TEST(Check, KindsAndNonFatalChecks) {
  LogCapture capture;
  struct Case {
    int kind;
    const char* text;
  };
  const Case cases[] = {{0, "Pre-condition failure"}, {1, "Post-condition failure"},
                        {2, "Assertion failure"},    {3, "Pre-condition failure"}};
  for (const Case& c : cases) {
    g_sent.clear();
    EXPECT_NO_THROW(CheckCondition(true, "file", 7, "cond", c.kind, false));
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_TRUE(Contains(g_sent[0], c.text)) << g_sent[0];
  }
  g_sent.clear();
  CheckCondition(false, "file", 7, "cond", 0, true);  // a held condition does nothing
  EXPECT_TRUE(g_sent.empty());
}

TEST(Check, ReporterSeesProgramExceptionTitle) {
  static LString title, text;
  ICritical::Reporter previous = ICritical::SetReporter([](const LString& t, const LString& x) {
    title = t;
    text = x;
  });
  EXPECT_THROW(ICritical::Fatal("boom"), Xfatal);
  ICritical::SetReporter(previous);
  EXPECT_EQ(title, "Program Exception");
  EXPECT_EQ(text, "boom");
}

TEST(DebugLog, FileLinesAreQuotedCommaSeparated) {
  LString folder = LString(::testing::TempDir().c_str()) + "kslog";
  SetDebugLogFolder(folder);
  SetDebugLogName("checktest");
  WORD flags = GetDebugOutputFlags();
  SetDebugOutputFlags(kDebugToFile);
  std::remove(GetDebugLogPath().c_str());
  DebugString("say \"hi\"", "source\\standard\\x", 12);
  CloseDebugLog();
  SetDebugOutputFlags(flags);

  std::FILE* f = std::fopen(GetDebugLogPath().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buffer[512] = {};
  size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  std::string line(buffer, n);
  EXPECT_TRUE(Contains(line, "\"DEBUG\",\"checktest\",\"say \"\"hi\"\"\",\"source\\standard\\x\",\"12\"\r\n")) << line;
  EXPECT_EQ(line[0], '"');
  SetDebugLogFolder("");
}
