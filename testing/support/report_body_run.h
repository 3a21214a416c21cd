// Test helper: runs a script as a report body over a request generator and keeps what it wrote
// and the text of the error that ended it (empty when it ran to its end).
#pragma once

#include <string>

#include "exdata/triggers/trigger_report.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"

namespace testing_support {

struct BodyRun {
  std::string output;
  std::string error;
};

template <class Generator>
BodyRun RunReportBody(Generator& generator, const std::string& script,
                      DWORD maxRunTime = BaseTriggers::kMaxRunTicks) {
  BodyRun run;
  TriggerReport body;
  body.MaxRunTime(maxRunTime);
  LString out;
  try {
    body.Parse(out, &generator, LString(script.c_str()));
  } catch (const Xmsg& error) {
    run.error = Str(error.why());
  }
  run.output = Str(out);
  return run;
}

}  // namespace testing_support
