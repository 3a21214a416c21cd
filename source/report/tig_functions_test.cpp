// The function library: lookup, parameter cutting, error wrapping, registration rules and
// script functions.
#include "report/tig_functions.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/string_list.h"
#include "report/report_value.h"
#include "support/debug_log_capture.h"
#include "support/report_body_run.h"
#include "support/string_list_of.h"
#include "support/tig_function_calls.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;

using testing_support::TigCallCase;
using testing_support::TigFunctionCalls;

LString TigNeverHandler(TigFunctions&, const VariantList&) { return "never"; }

StringList TigParamNames(std::initializer_list<const char*> names) { return testing_support::StringListOf(names); }

TEST(TigFunctions, EveryBuiltInIsRegisteredOnceUnderItsName) {
  EXPECT_EQ(HardFunctions::Instance().Count(), 92u);
  const HardFunction* sum = HardFunctions::Instance().Find("SUM");
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(Str(sum->name), "Sum");
  EXPECT_EQ(sum->paramCount, -1);
  EXPECT_EQ(testing_support::XmsgText([] { AddHardTigFunc("VALID", &TigNeverHandler, 1); }),
            "AddHardTigFunc: Error: tigFuncName=VALID has already been used");
  EXPECT_EQ(HardFunctions::Instance().Find("valid")->paramCount, -1);
}

TEST(TigFunctions, CallsFindFunctionsCutParametersAndWrapErrors) {
  TigFunctionCalls calls;
  const TigCallCase cases[] = {
      {"Money", "1234.6, 0", "$1,235", nullptr},
      {"MONEY", "1234.6, 0", "$1,235", nullptr},
      {" money ", " 1234.6 , 0 ", "$1,235", nullptr},
      // Parameters are evaluated before the call; a whole-text function gets the text as written.
      {"Add", "Multiply(2, 3), 1", "7.0", nullptr},
      {"Valid", " ALLFIRMS ", "1", nullptr},
      {"Count", "ALLFIRMS", "5", nullptr},
      // A function without parameters ignores what stands between its parentheses.
      {"OIDZero", "whatever, 1, 2", "0", nullptr},
      {"Compare", "1, 2", "", "Too few parameters - params=2"},
      {"Not", "1, 2", "", "Too many parameters - params=1, 2"},
      {"NoSuchFunction", "1", "", "could not find function NoSuchFunction"},
      // A handler's error comes back under the name as called, with a line feed.
      {"divide", "1, 0", "", "divide : Error : Error - second parameter for DIVIDE evaluates to ZERO (can't divide by zero)\n"},
      {"Add", "x1, 2", "", "~Could not evaluate string as a function"},
  };
  calls.Check(cases);
}

TEST(TigFunctions, ScriptFunctionRegistrationRules) {
  TigFunctionCalls calls;
  TigFunctions& library = *calls.library;
  EXPECT_EQ(testing_support::XmsgText([&] { library.AddSoftFunction("sum", false, "RETURN 1", StringList()); }),
            "TigFunctions::AddSoftFunction: Error: funcName=sum is already used by a HARD function");

  DebugLogCapture log;
  library.AddSoftFunction("Scale", false, "RETURN a * b", TigParamNames({"a", "byref b"}));
  // The same declaration again (names and body compared ignoring case) keeps the first one.
  library.AddSoftFunction("SCALE", false, "return A * B", TigParamNames({"A", "BYREF  B "}));
  EXPECT_NE(log.Text().find("Will NOT add the new one - using existing definition."), std::string::npos);
  EXPECT_EQ(testing_support::XmsgText([&] { library.AddSoftFunction("Scale", false, "RETURN a * b", TigParamNames({"a", "byref c"})); }),
            "TigFunctions::AddSoftFunction: Error: funcName=Scale is already used by a SOFT function, "
            "but redeclaration doesn't match");
  EXPECT_NE(testing_support::XmsgText([&] { library.AddSoftFunction("Scale", true, "RETURN a * b", TigParamNames({"a", "byref b"})); }),
            "(no exception)");
  // Only the first five characters mark a reference: byrefTotal is the by-reference Total.
  library.AddSoftFunction("Keep", true, "Total = 1", TigParamNames({"byrefTotal"}));
  EXPECT_EQ(testing_support::XmsgText([&] { library.AddSoftFunction("Keep", true, "Total = 1", TigParamNames({"byref Total"})); }),
            "(no exception)");
}

TEST(TigFunctions, ScriptFunctionsInARun) {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator(rows);
  struct TigScriptCase {
    const char* script;
    const char* output;
    const char* error;  // a part of the error text
  } const cases[] = {
      // The arguments are evaluated in the caller's scope.
      {"FUNCTION Show(x)\nRETURN x\nEND FUNCTION\ny = 3\nWRITELN Show(y + 1)", "4.0\n", nullptr},
      // A failing body leaves no parameter behind: the caller's p is its own again.
      {"FUNCTION Bad(p)\nRETURN Divide(1, p)\nEND FUNCTION\np = 5\nx = Bad(0)", "", "Bad(0)"},
      {"FUNCTION Two(a, b)\nRETURN a\nEND FUNCTION\nWRITELN Two(1)", "", "Too few parameters - params=1"},
  };
  for (const TigScriptCase& c : cases) {
    const testing_support::BodyRun run = testing_support::RunReportBody(generator, c.script);
    EXPECT_EQ(run.output, c.output) << c.script;
    if (c.error == nullptr)
      EXPECT_EQ(run.error, "") << c.script;
    else
      EXPECT_NE(run.error.find(c.error), std::string::npos) << c.script << "\n" << run.error;
  }
}

TEST(TigFunctions, AFailedScriptFunctionRestoresTheScopes) {
  TigFunctionCalls calls;
  ReportValue3& value = calls.triggers.Value();
  calls.library->AddSoftFunction("Bad", false, "RETURN Divide(1, 0)", TigParamNames({"p", "byref q"}));
  value.AddValue("q", 2.0);
  const size_t depth = value.ScopeDepth();
  EXPECT_NE(calls.Call("Bad", "7, q").error, "");
  EXPECT_EQ(value.ScopeDepth(), depth);
  EXPECT_FALSE(value.HasVariable("p"));
  EXPECT_EQ(calls.Call("Add", "q, 0").result, "2.0");
}

}  // namespace
