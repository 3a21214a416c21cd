#include "exdata/triggers/trigger_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/lstring_text.h"
#include "support/report_body_run.h"
#include "support/trigger_fixture.h"

namespace {

using testing_support::Str;

using ReportRun = testing_support::BodyRun;

struct ReportBodyFixture {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator{rows};
  ReportBodyFixture() {
    generator.Add("ReportTitle", LString("Sales"), false);
    generator.Add("HeaderStylesInclude", LString("HEADERSTYLES"), false);
  }
  ReportRun Run(const std::string& script) { return testing_support::RunReportBody(generator, script); }
};

struct ReportCase {
  const char* script;
  const char* output;
  const char* error;  // the start of the error text
};

void CheckReportCases(ReportBodyFixture& fixture, const ReportCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ReportCase& c = cases[i];
    const ReportRun run = fixture.Run(c.script);
    EXPECT_EQ(run.output, c.output) << c.script;
    if (c.error == nullptr)
      EXPECT_EQ(run.error, "") << c.script;
    else
      EXPECT_EQ(run.error.rfind(c.error, 0), 0u) << c.script << "\n--- got: " << run.error;
  }
}

TEST(TriggerReport, Tables) {
  ReportBodyFixture fixture;
  const ReportCase cases[] = {
      {"CURSOR firms=ALLFIRMS\nTABLE firms FIXED 1 MAXITERATION 3\nWRITELN \"Name\\t\" & firms.Name\nWRITELN "
       "\"Sales\\t\" & firms.Sales\nEND",
       "Name\\tAlpha Bikes\\tBeta Cycles\\tGamma Wheels\nSales\\t1200.500000\\t800.0\\t1500.0\n", nullptr},
      {"CURSOR c = Firm::SegmentCursor(2)\nTABLE c REVERSE\nWRITELN c.Name\nEND", "Delta Motion\\tGamma Wheels\n",
       nullptr},
      {"CURSOR c = Firm::SegmentCursor(2)\nTABLE c\nWRITE c.Name\nEND", "Gamma Wheels\\tDelta Motion\n", nullptr},
      {"CURSOR c = Firm::SegmentCursor(1)\nn = 0\nTABLE c\nn = n + 1\nIF (n == 2)\nWRITELN \"a\"\nEND\nWRITELN "
       "\"b\"\nEND",
       "b\\ta\nb\n", nullptr},  // a pass with more lines adds rows of its own cells
      {"CURSOR e = Firm::SegmentCursor(9)\nTABLE e\nWRITELN e.Name\nEND\nWRITELN \"after\"", "after\n", nullptr},
      {"CURSOR c = Firm::SegmentCursor(1)\nTABLE c FIXED x\nEND", "", "bad columns x following FIXED in TABLE"},
      {"CURSOR c = Firm::SegmentCursor(1)\nTABLE c MAXITERATION 0\nEND", "", "MAXITERATION == 0"},
      {"CURSOR c = Firm::SegmentCursor(1)\nTABLE c WIDE\nEND", "", "unknown syntax wide in TABLE"},
      {"TABLE nothing\nEND", "", "Cursor nothing does not exist"},
      {"IF (0)\nTABLE nothing WIDE\nWRITELN NOSUCH\nEND\nEND\nWRITELN \"ok\"", "ok\n", nullptr},
      {"WRITE \"kept\"\nCURSOR c = Firm::SegmentCursor(1)\nTABLE c\nWRITELN c.Name\nWRITELN NOSUCH\nEND", "kept",
       "Could not evaluate"},
      {"SETFONT \"Arial\" & \",10\"\nIF (0)\nSETFONT NOSUCH\nEND", "[SETFONT Arial,10]", nullptr},
  };
  CheckReportCases(fixture, cases, std::size(cases));
}

TEST(TriggerReport, EmbeddedImagesAndCharts) {
  const std::string logoHash = "ee76702403cd15dbc71587365494cbe5";  // MD5 of testing/resources/ksdb_tests/logo.png
  struct EmbedCase {
    const char* clientVersion;  // "" for none
    bool webApp;
    const char* script;
    std::string output;
    const char* error;
  } cases[] = {
      {"6.80.0.28", false, "EMBEDIMAGE (\"Logo\", res, 0, 0, 0, \"Company logo\")",
       "[IMG /?action=img&type=res&name=Logo&hash2=" + logoHash + ", 0, 0, 0, \"Company logo\"]", nullptr},
      {"6.80.0.27", false, "EMBEDIMAGE (\"Logo\", res, 0, 0, 0, \"Company logo\")",
       "[IMG /?action=img&type=res&name=Logo&hash2=" + logoHash + ", 0, 0, 0]", nullptr},
      {"6.70.0.0", false, "EMBEDIMAGE (\"Logo\", png, 20, 10)", "[img /?action=img&type=png&name=logo, 20, 10, 0]", nullptr},
      {"6.70.0.0", true, "EMBEDIMAGE (\"Logo\", png, 20, 10)", "[IMG /?action=img&type=png&name=Logo, 20, 10, 0]", nullptr},
      {"", false, "EMBEDIMAGE (\"Missing\", res)", "[IMG /?action=img&type=res&name=Missing, 0, 0, 0]", nullptr},
      {"", false, "EMBEDIMAGE (\"a b&c\", gif)", "[IMG /?action=img&type=gif&name=a%20b%26c, 0, 0, 0]", nullptr},
      {"", false, "EMBEDIMAGE (\"x\", bmp)", "", "EmbedImage: Error: unknown imageType=bmp"},
      {"", false, "EMBEDIMAGE (\"x\", png, 100, 0)", "", "EmbedImage: width & height must BOTH be either zero or non zero"},
      {"", false, "EMBEDIMAGE (\"x\", png, -1, 5)", "", "EmbedImage : size -1.0 must be a number not below 0"},
      {"", false, "EMBEDIMAGE (1,2,3,4,5,6,7)", "", "EmbedImage : wrong number of parameters"},
      {"", false, "EMBEDIMAGE", "", "EmbedImage : the script ended before the parameters"},
      {"", false, "IF (0)\nEMBEDIMAGE (\"x\", bmp)\nEND", "", nullptr},
      {"", false, "EMBEDCHART (\"Sales\")", "[IMG /?action=chart&rep=Sales, 0, 0, 0, chart image]", nullptr},
      {"6.70.0.0", false, "EMBEDCHART (\"Sales\", 400, 300, 1, Big)",
       "[img /?action=chart&rep=sales&x=400&y=300, 0, 0, 0, big]", nullptr},
      {"", false, "EMBEDCHART (\"Sales\", 400)", "", "EmbedChart: width & height must BOTH be either zero or non zero"},
      {"", false, "EMBEDCHART (\"\")", "", "EmbedChart: Error: the report name is empty"},
  };
  for (const EmbedCase& c : cases) {
    ReportBodyFixture fixture;
    if (*c.clientVersion) fixture.generator.Add("ClientVersion", LString(c.clientVersion), false);
    if (c.webApp) fixture.generator.Add("IsWebApp", true, false);
    const ReportRun run = fixture.Run(c.script);
    EXPECT_EQ(run.output, c.output) << c.script;
    if (c.error == nullptr)
      EXPECT_EQ(run.error, "") << c.script;
    else
      EXPECT_EQ(run.error.rfind(c.error, 0), 0u) << c.script << "\n--- got: " << run.error;
  }

  ReportBodyFixture withVariables;
  withVariables.generator.Add("phpRep_PathInfo", LString("/reports"), false);
  withVariables.generator.Add("phpRep_Menu", LString("3"), false);
  withVariables.generator.Add("phpRep_Mash", LString("a b"), false);
  EXPECT_EQ(withVariables.Run("EMBEDCHART (\"Sales\", 400, 300)").output,
            "[IMG /reports?action=chart&rep=Sales&menu=3&mash=a%20b&x=400&y=300, 0, 0, 0, chart image]");
}

TEST(TriggerReport, SalesReportBodyEndToEnd) {
  ReportBodyFixture fixture;
  fixture.generator.Add("ClientVersion", LString("6.84.0.0"), false);
  const ReportRun run = fixture.Run(
      "// Sales by firm, with a total and the chart.\n"
      "INCLUDE HeaderStylesInclude\n"
      "CURSOR firms=ALLFIRMS\n"
      "total = 0\n"
      "TABLE firms FIXED 1\n"
      "  WRITELN \"Firm\\t\" & firms.Name\n"
      "  WRITELN \"Sales\\t\" & firms.Sales\n"
      "  total = total + firms.Sales\n"
      "END\n"
      "WRITELN \"[B]Total\\t\" & total & \"[/B]\"\n"
      "IF (total > 4000)\n"
      "  WRITELN \"Market is growing\"\n"
      "ELSE\n"
      "  WRITELN \"Market is shrinking\"\n"
      "END\n"
      "EMBEDCHART (\"SalesChart\", 400, 300)\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output,
            "[B]Sales[/B]\n"
            "[TAB RESET]\n"
            "Firm\\tAlpha Bikes\\tBeta Cycles\\tGamma Wheels\\tDelta Motion\\tEpsilon Ride\n"
            "Sales\\t1200.500000\\t800.0\\t1500.0\\t300.0\\t950.0\n"
            "[B]Total\\t4750.500000[/B]\n"
            "Market is growing\n"
            "[IMG /?action=chart&rep=SalesChart&x=400&y=300, 0, 0, 0, chart image]");
}

}  // namespace
