#include "report/report_engine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "pubdata/reports/trigger_blocks.h"

#include "report/report_parser.h"
#include "standard/version_info.h"
#include "support/lstring_text.h"
#include "support/scratch_folder.h"
#include "support/trigger_fixture.h"

namespace {

using testing_support::Str;

// A report whose lines were written by a body.
std::string CsvOfLines(const std::string& output) {
  ParseReportData data;
  data.ParseOutput(output.c_str());
  LString csv = "old";
  ReportEngine3::ExportCSVStr(csv, data);
  return Str(csv);
}

TEST(ReportEngine, CsvExport) {
  const struct {
    std::string lines;
    std::string csv;
  } cases[] = {
      {"Sales\\t1,234\\t5", "Sales,\"1,234\",5\n"},
      {"a\\t   1,2\\tb", "a,\"1,2\",b\n"},
      // The first column keeps the blanks in front of a comma; later columns lose them.
      {"  1,2\\t  3,4", "\"  1,2\",\"3,4\"\n"},
      {"  1\\t  2", "  1,  2\n"},
      // A column after one that lost more than two blanks has its comma found too.
      {"  \\t     ,   a\\t,", "  ,\",   a\",\",\"\n"},
      {"say \"hi\"\\t1,5", "\"say \"\"hi\"\"\",\"1,5\"\n"},
      {"x,\\ty", "\"x,\",y\n"},
      {"[B][COLOR Red]", "\n"},
      {"\x01Total\\t\x07Red\x07" "12", "Total,12\n"},
      {"a\n\nb", "a\n\nb\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvOfLines(c.lines), c.csv) << c.lines;
  ReportData empty;
  LString csv = "old";
  ReportEngine3::ExportCSVStr(csv, empty);
  EXPECT_EQ(Str(csv), "");
}

struct EngineFolder {
  testing_support::ScratchFolder folder;
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator{rows};
  ReportEngine3 engine{generator};
};

TEST(ReportEngine, LoadReportTurnsEveryFailureIntoTheErrorText) {
  EngineFolder f;
  f.folder.Put("ok.rep", "[REPORT]\n[NAME Firms]\n[TRIGGER]\n\nCURSOR c=ALLFIRMS\nFIRST c\nWRITELN c.Name\n");
  f.folder.Put("old.rep", "[REPORT]\n[NAME Old]\n\nWRITELN 1\n");
  f.folder.Put("bad.rep", "[REPORT]\n[NAME Bad]\n[TRIGGER]\n\nWRITELN \"one\"\nWRITELN NOSUCH\n");

  ReportData data;
  data.ErrorMsg("stale");
  f.engine.LoadReport(data, VersionInfo(), f.folder / "ok.rep", false, nullptr);
  EXPECT_EQ(Str(data.ErrorMsg()), "");
  EXPECT_EQ(Str(data.LogicalName()), "Firms");
  ASSERT_EQ(data.List().Count(), 1u);
  EXPECT_EQ(Str(data.List()[0]), "Alpha Bikes");
  EXPECT_EQ(Str(data.Source().substr(0, 9)), "// file:/");

  f.engine.LoadReport(data, VersionInfo(), f.folder / "old.rep", false, nullptr);
  EXPECT_EQ(Str(data.ErrorMsg()), "ReportEngine3::LoadReport: old style report detected");
  EXPECT_EQ(Str(data.LogicalName()), "Old");

  f.engine.LoadReport(data, VersionInfo(), f.folder / "bad.rep", false, nullptr);
  EXPECT_EQ(Str(data.ErrorMsg()).rfind("Could not evaluate", 0), 0u) << Str(data.ErrorMsg());
  EXPECT_EQ(data.List().Count(), 1u);

  f.engine.LoadReport(data, VersionInfo(), f.folder / "missing.rep", false, nullptr);
  EXPECT_NE(Str(data.ErrorMsg()).find("::Exists(file)"), std::string::npos) << Str(data.ErrorMsg());

  // The header alone: no cursor is asked for, and a failure keeps what the data held.
  ReportData header;
  f.engine.LoadReportHeader(header, f.folder / "bad.rep", false, nullptr);
  EXPECT_EQ(Str(header.LogicalName()), "Bad");
  EXPECT_EQ(header.List().Count(), 0u);
  f.engine.LoadReportHeader(header, f.folder / "missing.rep", false, nullptr);
  EXPECT_EQ(Str(header.LogicalName()), "Bad");
  EXPECT_TRUE(header.HasError());
}

TEST(ReportEngine, DebugRunOfATriggerScriptTraces) {
  EngineFolder f;
  f.folder.Put("menu.tig", "LogicalName Menu\nx = 1\n");
  std::ostringstream trace;
  TriggerBlockList blocks;
  ReportEngine3::DebugParseTriggers(trace, f.generator, f.folder / "menu.tig", blocks, false);
  EXPECT_NE(trace.str().find("LogicalName Menu"), std::string::npos) << trace.str();
}

}  // namespace
