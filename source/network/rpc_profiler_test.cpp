#include "network/rpc_profiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "standard/duration.h"
#include "standard/profile.h"
#include "support/debug_log_capture.h"
#include "support/registry_folder.h"

namespace {

DateTime g_now;

DateTime FakeNow() { return g_now; }

void Advance(unsigned int seconds) { g_now = g_now + Duration(seconds); }

std::string StatsText() {
  std::ifstream in(RPCProfilerStatsFile().c_str(), std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Profiling on a fake clock, switched in a private registry; switched off (statistics
// dropped) at the end.
class RPCProfilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (g_now.IsNull()) g_now = DateTime::Now();  // the fake clock never goes back
    SetRPCProfilerClock(&FakeNow);
    Switch(1, 1);
    std::filesystem::remove(RPCProfilerStatsFile().c_str());
  }
  void TearDown() override {
    Switch(0, 0);
    std::filesystem::remove(RPCProfilerStatsFile().c_str());
    SetRPCProfilerClock(nullptr);
  }
  // New switch values in the machine's settings, read at the next call (the check is due
  // after 300 seconds).
  static void Switch(DWORD profile, DWORD log) {
    Profile settings(Profile::localMachine, Profile::registry);
    settings.Change(Profile::CompanySection(), "RPC_Profile", profile);
    settings.Change(Profile::CompanySection(), "RPC_Log", log);
    Advance(301);
    IsRPCProfiling();
  }
  TestRegistryFolder registry_;
};

StringList Params(std::initializer_list<const char*> texts) {
  StringList list;
  for (const char* t : texts) list.Append(t);
  return list;
}

}  // namespace

TEST_F(RPCProfilerTest, OffMeansNothing) {
  Switch(0, 0);
  EXPECT_FALSE(IsRPCProfiling());
  EXPECT_EQ(StartServerRPCCall("Call", 1, 0, StringList()), 0u);
  EXPECT_EQ(StartLocalRPCCall("Call", 0, StringList()), 0u);
  EndServerRPCCall(0, "", 0);
  ShutdownRPCProfiler();
  EXPECT_FALSE(std::filesystem::exists(RPCProfilerStatsFile().c_str()));
}

TEST_F(RPCProfilerTest, CountsCallsAndWritesStatisticsWhenSwitchedOff) {
  DebugLogCapture log;
  for (int i = 0; i < 3; ++i) {
    DWORD handle = StartServerRPCCall("GetSchedule", 10, 0, Params({"p1"}));
    ASSERT_NE(handle, 0u);
    EndServerRPCCall(handle, "", 20);
  }
  EXPECT_EQ(log.Lines("RPC_Server,GetSchedule,").size(), 3u);
  // Ending twice counts twice while the call is still listed.
  DWORD twice = StartClientRPCCall("Twice", 1, 0, StringList());
  EndClientRPCCall(twice, "", 2);
  EndClientRPCCall(twice, "", 2);
  // A call never ended is dropped after 60 seconds and never counted.
  DWORD lost = StartLocalRPCCall("Lost", 0, StringList());
  Advance(61);
  DWORD next = StartLocalRPCCall("Next", 0, StringList());
  EndLocalRPCCall(lost, "");
  EndLocalRPCCall(next, "");
  // Switched off: the statistics are written at the next check; older handles do nothing.
  DWORD pending = StartServerRPCCall("Pending", 0, 0, StringList());
  Switch(0, 0);
  EndServerRPCCall(pending, "", 0);
  std::string stats = StatsText();
  ASSERT_FALSE(stats.empty());
  auto section = [&stats](const char* key) {
    std::size_t at = stats.find(key);
    return at == std::string::npos ? std::string() : stats.substr(at, stats.find("\r\n\r\n", at) - at);
  };
  std::string schedule = section("[rpc_server] getschedule");
  EXPECT_NE(schedule.find("Times: count 3"), std::string::npos) << stats;
  EXPECT_NE(schedule.find("Block 0: count 3, total 30"), std::string::npos) << schedule;
  EXPECT_NE(schedule.find("Block 1: count 3, total 60"), std::string::npos) << schedule;
  EXPECT_NE(section("[rpc_client] twice").find("Times: count 2"), std::string::npos);
  EXPECT_EQ(section("[rpc_local] lost"), "");
  EXPECT_NE(section("[rpc_local] next").find("Times: count 1"), std::string::npos);
  EXPECT_EQ(section("[rpc_server] pending"), "");
}

TEST_F(RPCProfilerTest, CredentialsAreNotLogged) {
  DebugLogCapture log;
  DWORD login = StartServerRPCCall("CheckUserLogin", 0, 0, Params({"bob", "hunter2"}));
  EndServerRPCCall(login, "", 0);
  DWORD other = StartServerRPCCall("GetReport", 0, 0, Params({"sales", "0CC175B9C0F1B6A831C399E269772661"}));
  EndServerRPCCall(other, "", 0);
  EXPECT_FALSE(log.Contains("hunter2"));
  EXPECT_FALSE(log.Contains("0CC175B9C0F1B6A831C399E269772661"));
  EXPECT_TRUE(log.Contains(",[redacted],[redacted]"));
  EXPECT_TRUE(log.Contains(",sales,[redacted]"));
}

TEST_F(RPCProfilerTest, ParameterTexts) {
  DebugLogCapture log;
  StringList texts;
  bool yes = true;
  unsigned short big = 65535;
  short negative = -5;
  LString word = "word";
  StringList complex;
  TranslateRPCParam(texts, typeid(yes), &yes);
  TranslateRPCParam(texts, typeid(big), &big);
  TranslateRPCParam(texts, typeid(negative), &negative);
  TranslateRPCParam(texts, typeid(word), &word);
  TranslateRPCParam(texts, typeid(complex), &complex);
  ASSERT_EQ(texts.Count(), 5u);
  EXPECT_EQ(texts[0], "true");
  EXPECT_EQ(texts[1], "65535");
  EXPECT_EQ(texts[2], "-5");
  EXPECT_EQ(texts[3], "word");
  EXPECT_EQ(texts[4], "[Complex]");
  EXPECT_TRUE(log.Contains("** TranslateRPCParam = StringList"));
  Switch(1, 0);  // without call logging no texts are made
  TranslateRPCParam(texts, typeid(yes), &yes);
  EXPECT_EQ(texts.Count(), 5u);
}
