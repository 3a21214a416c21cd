#include "report/server_report_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "collect/database/data_system.h"
#include "pubdata/reports/report_data.h"
#include "report/server_image_cache.h"
#include "collect/containers/two_tuple.h"
#include "standard/mem_buffer.h"
#include "pubdata/reports/trigger_blocks.h"
#include "standard/resources.h"
#include "support/lstring_text.h"
#include "support/scratch_folder.h"
#include "support/trigger_fixture.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;
using testing_support::XmsgText;

// A report cache over the firm fixture whose definition folder is a scratch folder; counts the
// generators it makes (one per request that runs a definition).
struct CacheFixture {
  explicit CacheFixture(DWORD thresholdSecs = 0) {
    cache = std::make_unique<ServerReportCache>(
        [this](const Context& context) -> std::unique_ptr<internalReportCursorGenerator> {
          ++generators;
          auto generator = std::make_unique<testing_support::FixtureGenerator>(rows);
          static_cast<Context&>(*generator) = context;
          return generator;
        },
        0, thresholdSecs, std::vector<LString>{folder.Path()});
  }
  testing_support::ScratchFolder folder;
  testing_support::FirmRows rows = testing_support::SampleFirms();
  int generators = 0;
  std::unique_ptr<ServerReportCache> cache;
};

Context RequestContext(short segment, const char* game = "Demo") {
  Context context;
  context.Add("Segment", LONG{segment}, true);
  context.Add("GameName", LString(game), false);
  return context;
}

// The expected output stored with the test program's resources.
std::string GoldenText(const char* name) {
  const ResHandle found = Resources::Instance().Handle(ResId(name), ResId(10));
  if (!found.Ok()) return std::string("(no golden resource ") + name + ")";
  return std::string(static_cast<const char*>(found.Handle()), found.Size());
}

// Compares with the golden text; on a difference writes the actual text beside the test's
// working folder for review.
void ExpectGolden(const char* name, const LString& actual) {
  const std::string text(actual.c_str(), actual.length());
  const std::string expected = GoldenText(name);
  EXPECT_EQ(text, expected) << name;
  if (text != expected) std::ofstream(std::filesystem::temp_directory_path() / (std::string(name) + ".actual")) << text;
}

TEST(ServerReportCache, GoldenReportsOverTheFixture) {
  CacheFixture f;
  const struct {
    const char* report;
    const char* html;
    const char* text;
  } cases[] = {
      {"FirmSales", "GOLDEN_FIRMSALES_HTML", "GOLDEN_FIRMSALES_TXT"},
      {"SalesChart", "GOLDEN_SALESCHART_HTML", "GOLDEN_SALESCHART_TXT"},
      {"SegmentFirms", "GOLDEN_SEGMENTFIRMS_HTML", "GOLDEN_SEGMENTFIRMS_TXT"},
      {"SegmentLineChart", "GOLDEN_SEGMENTLINECHART_HTML", "GOLDEN_SEGMENTLINECHART_TXT"},
  };
  for (const auto& c : cases) {
    ReportData data;
    f.cache->Report(RequestContext(2), c.report, data);
    EXPECT_EQ(Str(data.ErrorMsg()), "") << c.report;
    ExpectGolden(c.html, data.HTML2());
    ExpectGolden(c.text, data.Text());
  }
  ReportData chart;
  f.cache->Report(RequestContext(2), "saleschart", chart);
  EXPECT_EQ(chart.Type(), ReportData::graph);
  ASSERT_EQ(chart.GetLineArray().Count(), 5u);
  EXPECT_EQ(Str(chart.GetLineArray()[0].GetText()), "Gamma Wheels");
  EXPECT_EQ(Str(chart.Title()), "Sales share of $4,750.50");
  ReportData lines;
  f.cache->Report(RequestContext(2), "SegmentLineChart", lines);
  EXPECT_EQ(Str(lines.Title()), "Sales by segment in Demo");
  ASSERT_EQ(lines.GetLineArray().Count(), 3u);
  EXPECT_EQ(Str(lines.GetLineArray()[1].GetText()), "Segment 2");
  EXPECT_EQ(lines.GetLineArray()[1].Count(), 2u);
  ReportData segment;
  f.cache->Report(RequestContext(1, "Other"), "SegmentFirms", segment);
  EXPECT_EQ(Str(segment.Title()), "Firms of segment 1");
  ASSERT_EQ(segment.List().Count(), 3u);
  EXPECT_EQ(Str(segment.List()[1]), "Alpha Bikes\\t$1,200.50");
}

TEST(ServerReportCache, HitForAnEqualContextMissOtherwise) {
  CacheFixture f;
  ReportData first;
  f.cache->Report(RequestContext(2), "SegmentFirms", first);
  EXPECT_EQ(f.generators, 1);
  ReportData again;
  f.cache->Report(RequestContext(2), "segmentfirms", again);
  EXPECT_EQ(f.generators, 1);
  EXPECT_EQ(Str(again.HTML2()), Str(first.HTML2()));
  EXPECT_FALSE(again.Text().empty());  // rendered anew on the copy

  ReportData other;
  f.cache->Report(RequestContext(3), "SegmentFirms", other);  // another period, firm, ...
  EXPECT_EQ(f.generators, 2);
  EXPECT_EQ(f.cache->StoredCount(), 2u);

  Context noCache = RequestContext(2);
  noCache.NoCache(true);
  f.cache->Report(noCache, "SegmentFirms", other);
  EXPECT_EQ(f.generators, 3);
  EXPECT_EQ(f.cache->StoredCount(), 2u);

  // A definition that must not be cached runs on every request.
  f.cache->Report(RequestContext(2), "Uncached", other);
  f.cache->Report(RequestContext(2), "Uncached", other);
  EXPECT_EQ(f.generators, 5);
  EXPECT_EQ(Str(other.List()[0]), "fresh");

  f.cache->Flush();
  EXPECT_EQ(f.cache->StoredCount(), 0u);
  f.cache->Report(RequestContext(2), "SegmentFirms", other);
  EXPECT_EQ(f.generators, 6);
}

TEST(ServerReportCache, MissAfterTheAgeLimit) {
  kernel_clock::ScopedVirtualClock clock;
  CacheFixture f(10);
  ReportData data;
  f.cache->Report(RequestContext(2), "SegmentFirms", data);
  f.cache->Report(RequestContext(3), "SegmentFirms", data);
  EXPECT_EQ(f.cache->StoredCount(), 2u);
  kernel_clock::AdvanceVirtualClockBy(10001);
  Timer tick;
  f.cache->TimeOut(tick);
  EXPECT_EQ(f.cache->StoredCount(), 1u);  // the most recent result stays
  f.cache->Report(RequestContext(2), "SegmentFirms", data);
  EXPECT_EQ(f.generators, 3);
}

TEST(ServerReportCache, TheAgeingTimerRunsOnlyWithATimeOut) {
  CacheFixture withoutTimer;
  EXPECT_FALSE(withoutTimer.cache->AgeingTimerRunning());
  ServerReportCache withTimer([](const Context&) { return std::make_unique<internalReportCursorGenerator>(); }, 5, 60,
                              {});
  EXPECT_TRUE(withTimer.AgeingTimerRunning());
}

TEST(ServerReportCache, ChangedDefinitionFileIsAMiss) {
  CacheFixture f;
  namespace fs = std::filesystem;
  const fs::path file = fs::path(Str(f.folder / "own.rep"));
  f.folder.Put("own.rep", "[REPORT][NAME FirmSales][TRIGGER]\n\nWRITELN \"from the folder\"\n");
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(2));
  ReportData data;
  f.cache->Report(RequestContext(2), "FirmSales", data);  // the file replaces the resource
  ASSERT_EQ(data.List().Count(), 1u);
  EXPECT_EQ(Str(data.List()[0]), "from the folder");
  f.cache->Report(RequestContext(2), "FirmSales", data);
  EXPECT_EQ(f.generators, 1);

  f.folder.Put("own.rep", "[REPORT][NAME FirmSales][TRIGGER]\n\nWRITELN \"changed\"\n");
  fs::last_write_time(file, fs::file_time_type::clock::now());
  f.cache->Report(RequestContext(2), "FirmSales", data);
  EXPECT_EQ(f.generators, 2);
  EXPECT_EQ(Str(data.List()[0]), "changed");
}

TEST(ServerReportCache, UnknownNamesAndExport) {
  CacheFixture f;
  ReportData data;
  data.ErrorMsg("old");
  f.cache->Report(RequestContext(2), "NoSuchReport", data);
  EXPECT_EQ(Str(data.ErrorMsg()), "NoSuchReport report logical name does not exist");
  LString csv = "old";
  f.cache->ExportReport(RequestContext(2), "NoSuchReport", csv);
  EXPECT_EQ(Str(csv), "");
  f.cache->ExportReport(RequestContext(1), "SegmentFirms", csv);
  EXPECT_EQ(Str(csv), "Demo\nAlpha Bikes,\"$1,200.50\"\nBeta Cycles,$800.00\n");

  TriggerBlockList blocks;
  EXPECT_EQ(XmsgText([&] { f.cache->Trigger(RequestContext(2), "NoSuchScript", blocks); }),
            "NoSuchScript trigger logical name does not exist");
  bool inResource = false;
  LString location;
  EXPECT_EQ(XmsgText([&] { f.cache->GetTriggerIncludeLocation(inResource, location, "NoSuchInclude"); }),
            "NoSuchInclude triggerinclude logical name does not exist");
}

TEST(ServerReportCache, WebScriptsSeeTheRequestPairs) {
  CacheFixture f;
  f.folder.Put("page.tig", "LogicalName HomePage\nCONTENTTYPE \"text/plain\"\nWRITE \"page \" & page\n");
  MemBuffer page;
  LString type;
  TwoTupleList pairs;
  pairs += TwoTuple(LString("page"), LString("2"));
  f.cache->WebTrigger(RequestContext(2), "homepage", page, type, pairs);
  EXPECT_EQ(std::string(page.DataPtr(), page.Len()), "page 2");
  EXPECT_EQ(Str(type), "text/plain");
  EXPECT_EQ(f.cache->StoredCount(), 0u);
  EXPECT_EQ(XmsgText([&] { f.cache->WebTrigger(RequestContext(2), "NoPage", page, type, pairs); }),
            "Could not find trigger with logicalName=NoPage");
}

TEST(ServerReportCache, TriggersAreStoredWhateverTheScriptSays) {
  CacheFixture f;
  f.folder.Put("menu.tig", "LogicalName FolderMenu\nAbleToCache no\nx = 1\n");
  TriggerBlockList blocks;
  EXPECT_EQ(XmsgText([&] { f.cache->Trigger(RequestContext(2), "foldermenu", blocks); }), "(no exception)");
  EXPECT_EQ(XmsgText([&] { f.cache->Trigger(RequestContext(2), "FolderMenu", blocks); }), "(no exception)");
  EXPECT_EQ(f.generators, 1);
  // A script of the resources.
  Context startUp = RequestContext(2);
  startUp.Add("LoggedIn", LONG{0}, false);
  startUp.Add("CurrentPeriod", LONG{4}, false);
  EXPECT_EQ(XmsgText([&] { f.cache->Trigger(startUp, "StartUp", blocks); }), "(no exception)");
  EXPECT_EQ(f.generators, 2);
  EXPECT_EQ(f.cache->StoredCount(), 2u);
}

}  // namespace

namespace {

TEST(ServerReportCache, DataSystemMakesItsCachesOnFirstUse) {
  DataSystem plain;
  ServerReportCache& cache = plain;
  EXPECT_EQ(&cache, &plain.ReportCache());
  ReportData data;
  cache.Report(Context(), "Uncached", data);
  EXPECT_EQ(Str(data.ErrorMsg()), "");
  ASSERT_EQ(data.List().Count(), 1u);
  EXPECT_EQ(Str(data.List()[0]), "fresh");
  EXPECT_EQ(plain.MakeGenerator(Context())->GetReportCache(), static_cast<ReportCacheAccess*>(&cache));
  EXPECT_EQ(plain.MakeGenerator(Context())->GetDatabase(), &plain);
  ServerImageCache& images = plain;
  EXPECT_FALSE(images.CacheCharts());
}

}  // namespace
