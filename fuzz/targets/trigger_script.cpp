// Trigger scripts (configuration, menu and logic scripts, report bodies, web pages): the text
// reader and the interpreters over a small in-memory firm table. The first byte picks what runs
// the rest: 0 the reader's operations alone, 1 a configuration script (`Triggers`), 2 a report
// body (`TriggerReport`), 3 a web page (`TriggerWeb`). Runs are held to one second each, so a
// script that loops ends with the run-time error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exdata/triggers/trigger_report.h"
#include "exdata/triggers/trigger_text.h"
#include "exdata/triggers/trigger_web.h"
#include "exdata/triggers/triggers.h"
#include "fuzz_support.h"
#include "pubdata/reports/trigger_blocks.h"
#include "support/trigger_fixture.h"

namespace {

void ExerciseReader(const LString& prepared) {
  if (prepared.length() == 0) return;
  TriggerParseStream reader(prepared, nullptr);
  for (int step = 0; !reader.Eof() && step < 10000; ++step) {
    const unsigned int before = reader.Tell();
    switch (step % 6) {
      case 0: reader.ReadWord(); break;
      case 1: reader.PeekToken("=(", false); reader.ReadToken("=(", false); break;
      case 2: reader.ReadLine(); break;
      case 3:
        if (reader.SkipBlanks() == '(') reader.ReadParams();
        break;
      case 4: reader.ReadToken(":,", true); break;
      case 5: reader.ReadToMarker("end function"); break;
    }
    if (reader.Tell() == before) reader.GetChar();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::uint8_t kind = input.Byte();
  const std::string script = input.Rest();
  const LString text = fuzz::Text(script);
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator(rows);
  generator.Add("UserName", LString("ann"), false);
  generator.Add("ClientVersion", LString("6.80.0.28"), false);
  generator.storedScripts.emplace("FUZZ", script);
  switch (kind % 4) {
    case 0:
      fuzz::Read([&] { ExerciseReader(PrepareTriggerText(text.c_str(), text.length())); });
      break;
    case 1:
      fuzz::Read([&] {
        Triggers triggers;
        triggers.MaxRunTime(1000);
        TriggerBlockList blocks;
        triggers.Load("FUZZ", &generator, blocks, false, true);
      });
      break;
    case 2:
      fuzz::Read([&] {
        TriggerReport body;
        body.MaxRunTime(1000);
        LString out;
        body.Parse(out, &generator, text);
      });
      break;
    case 3:
      fuzz::Read([&] {
        TriggerWeb web;
        web.MaxRunTime(1000);
        MemBuffer page;
        LString type;
        TwoTupleList pairs;
        web.Load(page, type, pairs, "FUZZ", &generator, false, true);
      });
      break;
  }
  return 0;
}
