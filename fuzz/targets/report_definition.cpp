// Report definitions (report resources and "*.rep" files): the header reader, the report body
// over a small in-memory firm table with its output stage, then the CSV export and the
// renderings of what was made. Bodies are held to one second each.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "pubdata/reports/report_render.h"
#include "report/report_engine.h"
#include "report/report_parser.h"
#include "support/trigger_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::string definition = input.Rest();
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator(rows);
  generator.Add("GameName", LString("Demo"), false);
  ParseReportData parsed(VersionInfo(6, 80, 0, 28));
  parsed.MaxRunTime(1000);
  fuzz::Read([&] {
    parsed.SetSource("// fuzz\n" + fuzz::Text(definition));
    if (parsed.IsTrigger()) parsed.ParseTrigger(generator);
  });
  fuzz::Read([&] {
    LString csv;
    ReportEngine3::ExportCSVStr(csv, parsed);
    LString qhtm;
    LString html2;
    GenerateHTML2(qhtm, html2, parsed);
    GenerateText(parsed);
  });
  return 0;
}
