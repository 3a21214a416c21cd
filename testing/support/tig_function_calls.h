// Test helper: built-in and script functions called through a function library over the firm
// fixture (support/trigger_fixture.h), and tables of calls with their expected results.
//
// The library's evaluator is an interpreter prepared for a run over the fixture's generator
// (named cursor ALLFIRMS), so parameters are evaluated as in a script.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "exdata/triggers/base_triggers.h"
#include "report/tig_functions.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"
#include "support/trigger_fixture.h"

namespace testing_support {

struct TigCallCase {
  const char* name;
  const char* arguments;
  const char* result;  // expected result, when no error is expected
  const char* error;   // expected error text (whole), or a part of it when it starts with "~"
};

struct TigCallOutcome {
  std::string result;
  std::string error;
};

class TigFunctionCalls {
 public:
  TigFunctionCalls() : generator(rows) {
    triggers.PreLoad(&generator);
    library = std::make_unique<TigFunctions>(&triggers.Value());
    library->SetSoftFunctionParser(&triggers);
  }

  TigCallOutcome Call(const char* name, const char* arguments) {
    TigCallOutcome outcome;
    try {
      outcome.result = Str(library->CallFunction(name, arguments));
    } catch (const Xmsg& error) {
      outcome.error = Str(error.why());
    }
    return outcome;
  }

  // Runs the cases in order on this one library (earlier calls may set variables for later ones).
  void Check(const TigCallCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const TigCallCase& c = cases[i];
      const TigCallOutcome got = Call(c.name, c.arguments);
      const std::string call = std::string(c.name) + "(" + c.arguments + ")";
      if (c.error == nullptr) {
        EXPECT_EQ(got.error, "") << call;
        EXPECT_EQ(got.result, c.result) << call;
      } else if (c.error[0] == '~') {
        EXPECT_NE(got.error.find(c.error + 1), std::string::npos) << call << "\n--- got: " << got.error;
      } else {
        EXPECT_EQ(got.error, c.error) << call;
      }
    }
  }
  template <size_t N>
  void Check(const TigCallCase (&cases)[N]) {
    Check(cases, N);
  }

  FirmRows rows = SampleFirms();
  FixtureGenerator generator;
  BaseTriggers triggers;
  std::unique_ptr<TigFunctions> library;
};

}  // namespace testing_support
