// Cell texts of the older report value evaluator over the firm fixture of the tests: braces,
// totals, conditions, formats, cursor fields and its built-in functions, and the function
// library called through that evaluator. The first byte picks the parameter mode (bit 0) and
// whether the text is also read as one token (bit 1); the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "report/older/report_value_older.h"
#include "report/tig_functions.h"
#include "support/trigger_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::uint8_t mode = input.Byte();
  const LString text = fuzz::Text(input.Rest());
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator(rows);
  generator.Add("Region", LString("North"), false);
  ReportValue* value = CreateReportValue(&generator);
  value->SetParenthesisMode((mode & 1) != 0);
  value->AddValue("x", 2.5);
  value->AddValue("when", LString("20240305090507"));
  fuzz::Read([&] { (void)value->Parse(text); });
  if ((mode & 2) != 0) fuzz::Read([&] { (void)value->ParseWithTotal(text); });
  const unsigned int open = text.find("(");
  if (open != LString::npos && (mode & 4) != 0)
    fuzz::Read([&] { (void)value->Functions().CallFunction(LString(text, 0, open), LString(text, open + 1, LString::npos)); });
  DestroyReportValue(value);
  return 0;
}
