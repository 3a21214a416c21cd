#include "system/profiler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "standard/exceptions.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

// Everything after the first line (which carries the time of writing).
std::string Body(const std::string& stats) { return stats.substr(stats.find("\r\n") + 2); }

TEST(Profiler, RecordsKeepCountTotalSmallestAndLargest) {
  ProfileRecord times(kProfileFrequency);
  for (QWord sample : {5u, 2u, 9u}) times.Add(sample);
  EXPECT_EQ(times.Count(), 3u);
  EXPECT_EQ(times.Total(), 16u);
  EXPECT_EQ(times.Smallest(), 2u);
  EXPECT_EQ(times.Largest(), 9u);
  EXPECT_DOUBLE_EQ(times.Seconds(1500000000u), 1.5);

  ProfileRecord values;
  values.Add(0xFFFFFFFFFFull);
  values.Add(0xFFFFFFFFFFull);
  EXPECT_EQ(values.Total(), 0x1FFFFFFFFFEull) << "64-bit total";
  try {
    values.Seconds(1);
    FAIL() << "no fatal check";
  } catch (const Xfatal& x) {
    std::string text = x.why().c_str();
    EXPECT_EQ(text.substr(text.size() - 11), ": freq != 0");
  }
}

TEST(Profiler, ProfilesAreKeyedByLowerCaseTypeAndName) {
  ProfileManager manager("Test", "unused.txt");
  _Profile& profile = manager.GetProfileData("Append", "VarArray::Append");
  EXPECT_EQ(&manager.GetProfileData("APPEND", "vararray::append"), &profile);
  EXPECT_NE(&manager.GetProfileData("Append", "Other"), &profile);
  EXPECT_NE(manager.Stats().find("\r\n[vararray::append] append\r\n"), LString::npos);
  manager.Reset();
  EXPECT_EQ(manager.Stats().find("[vararray::append]"), LString::npos);
}

TEST(Profiler, StatsTextShowsTimesInSecondsAndBlocksAsValues) {
  ProfileManager manager("Report Profiling", "unused.txt");
  _Profile& report = manager.GetProfileData("Sales", "Report");
  report.Times().Add(1000000000u);
  report.Times().Add(3000000000u);
  report.Block(0).Add(5);
  report.Block(0).Add(15);
  report.Block(2).Add(7);
  manager.GetProfileData("Idle", "Image");

  std::string stats = manager.Stats().c_str();
  EXPECT_EQ(stats.rfind("Profile statistics: Report Profiling, ", 0), 0u);
  EXPECT_EQ(Body(stats),
            "[image] idle\r\n"
            "  Times: count 0\r\n"
            "\r\n"
            "[report] sales\r\n"
            "  Times: count 2, total 4.000000 s, average 2.000000 s, smallest 1.000000 s, largest 3.000000 s\r\n"
            "  Block 0: count 2, total 20, average 10.000, smallest 5, largest 15\r\n"
            "  Block 1: count 0\r\n"
            "  Block 2: count 1, total 7, average 7.000, smallest 7, largest 7\r\n"
            "\r\n");
}

TEST(Profiler, ManagedProfilerTimesItsScopeAndRecordsNothingWithoutAManager) {
  ProfileManager manager("Test", "unused.txt");
  {
    ManagedProfiler timing("(const Variable& val)", "VarArray::Append", &manager);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  { ManagedProfiler nothing("(const Variable& val)", "VarArray::Append", nullptr); }
  const ProfileRecord& times = manager.GetProfileData("(const Variable& val)", "VarArray::Append").Times();
  EXPECT_EQ(times.Count(), 1u);
  EXPECT_GE(times.Total(), 2000000u);
  EXPECT_EQ(times.Frequency(), kProfileFrequency);
}

TEST(Profiler, DumpStatsAppendsTheStatsTextToTheFile) {
  const testing_support::ScratchFolder folder;
  ProfileManager manager("TwoTuple Profiling", folder / "twotuple.txt");
  manager.GetProfileData("x", "y").Times().Add(1);
  manager.DumpStats();
  manager.DumpStats();
  std::string written = folder.Get("twotuple.txt");
  std::string once = Body(manager.Stats().c_str());
  EXPECT_EQ(written.substr(0, 40).rfind("Profile statistics: TwoTuple Profiling, ", 0), 0u);
  EXPECT_NE(written.find(once), std::string::npos);
  EXPECT_NE(written.find(once, written.find(once) + 1), std::string::npos) << "appended, not replaced";
}

int g_pauses = 0;
void CountPause(unsigned int milliseconds) {
  EXPECT_GE(milliseconds, 1u);
  EXPECT_LE(milliseconds, 100u);
  ++g_pauses;
}

// A manager with its own statistics text, as the remote-call profiler has.
class CustomManager : public ProfileManager {
 public:
  using ProfileManager::ProfileManager;
  LString Stats() const override { return "custom statistics"; }
};

TEST(Profiler, DumpStatsTriesSixTimesAndThenWritesToTheDebugLog) {
  DebugLogCapture log;
  const testing_support::ScratchFolder folder;
  CustomManager manager("Test", folder / "no-such-folder/stats.txt");
  manager.SetPause(CountPause);
  g_pauses = 0;
  manager.DumpStats();
  EXPECT_EQ(g_pauses, 5) << "a pause between each two of six tries";
  EXPECT_EQ(log.Lines("custom"), std::vector<std::string>{"custom statistics"});
}

}  // namespace
