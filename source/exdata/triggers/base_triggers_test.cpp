// Statements and expressions of the base language, run as report bodies over the firm fixture.
#include "exdata/triggers/base_triggers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "exdata/triggers/trigger_report.h"
#include "support/lstring_text.h"
#include "support/report_body_run.h"
#include "support/scratch_folder.h"
#include "support/trigger_fixture.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;

using testing_support::BodyRun;

struct BodyFixture {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator{rows};
  BodyFixture() {
    generator.Add("UserName", LString("ann"), false);
    generator.Add("LoggedIn", true, false);
    generator.Add("ReportTitle", LString("Sales"), false);
    generator.Add("HeaderStylesInclude", LString("HEADERSTYLES"), false);
    generator.Add("q", LString("\"\\\"\""), false);
  }
  BodyRun Run(const std::string& script, DWORD maxRunTime = BaseTriggers::kMaxRunTicks) {
    return testing_support::RunReportBody(generator, script, maxRunTime);
  }
};

struct StatementCase {
  const char* script;
  const char* output;  // expected text written
  const char* error;   // expected error text (whole), or a part of it when it starts with "~"
};

void CheckStatementCases(const StatementCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const StatementCase& c = cases[i];
    BodyFixture fixture;
    const BodyRun run = fixture.Run(c.script);
    EXPECT_EQ(run.output, c.output) << c.script;
    if (c.error == nullptr) {
      EXPECT_EQ(run.error, "") << c.script;
    } else if (c.error[0] == '~') {
      EXPECT_NE(run.error.find(c.error + 1), std::string::npos) << c.script << "\n--- got: " << run.error;
    } else {
      EXPECT_EQ(run.error, c.error) << c.script;
    }
  }
}

TEST(BaseTriggers, VariablesAndExpressions) {
  const StatementCase cases[] = {
      {"WRITELN 1 + 2 * 3", "9.0\n", nullptr},  // strictly from the left
      {"SET b=5\nSET a=b\nWRITELN a + 1", "6.0\n", nullptr},
      {"SET member=f.Segment\nCURSOR f=ALLFIRMS\nWRITELN member", "1\n", nullptr},
      {"SET f.Name=\"x\"\nCURSOR f=ALLFIRMS\nWRITELN f.Name", "x\n", nullptr},
      {"x = \"5\"\nWRITELN x + 1", "6.0\n", nullptr},  // a numeric-looking result is a number
      {"x = 5\nx =\nWRITELN x", "", "~Could not evaluate string as a function, a bound cursor method, or a total.\nx"},
      {"a = 1\nb = 1\nWRITELN a AND b", "", "~total.\naANDb\nin WRITELN a AND b"},
      {"a = 1\nb = 0\nWRITELN (a) AND (b)", "0.0\n", nullptr},
      {"WRITELN \"x y\" & UserName", "x yann\n", nullptr},
      {"WRITELN TRUE & False & 1.2.3", "101.2.3\n", nullptr},
      {"WRITELN NOFUNC(1)", "", "~could not find function NOFUNC"},
      {"CALL 1 + 1\nWRITELN \"called\"", "called\n", nullptr},
      {"SET a=a + 1\nWRITELN a", "", "~Text variables nested too deeply"},
      {"SET a=b\nSET b=a\nWRITELN a", "", "~Text variables nested too deeply"},
      {"SET empty=\n", "", "~SET empty has no text (val.length() > 0)"},
      {"IF (0)\nSET empty=\nEND", "", "~(val.length() > 0)"},
      {"a b = 3", "", "Unexpected token a\nin a b = 3\nin "},
      {"IF(1)\nEND", "", "~in IF(1)"},
      {"WRITELN \"abc", "", "~Could not find closing quote"},
  };
  CheckStatementCases(cases, std::size(cases));
}

TEST(BaseTriggers, ConditionsAndLoops) {
  const StatementCase cases[] = {
      {"IF (1 == 1)\nWRITELN \"one\"\nELSEIF (NOSUCH(1))\nWRITELN \"two\"\nELSE\nWRITELN \"three\"\nEND", "one\n", nullptr},
      {"IF (0)\nWRITELN \"a\"\nelsif (1)\nWRITELN \"b\"\nELSE\nWRITELN \"c\"\nend", "b\n", nullptr},
      {"IF (0)\nWRITELN \"a\"\nELIF (0)\nWRITELN \"b\"\nElse\nWRITELN \"c\"\nEnd", "c\n", nullptr},
      {"IF (LoggedIn)\nIF (UserName == \"ANN\")\nWRITELN \"hi\"\nEND\nEND", "hi\n", nullptr},
      {"SWITCH \"Green\"\nCASE \"green\":\nWRITELN \"g\"\nCASE DEFAULT:\nWRITELN \"d\"\nEND", "g\n", nullptr},
      {"x = 1\nSWITCH x\nCASE 1.0:\nWRITELN \"one\"\nEND", "one\n", nullptr},
      {"SWITCH 2\nCASE DEFAULT:\nWRITELN \"d\"\nCASE 2:\nWRITELN \"two\"\nEND", "d\n", nullptr},
      {"SWITCH 3\nCASE 1:\nWRITELN \"1\"\nCASE 2:\nWRITELN \"2\"\nEND\nWRITELN \"after\"", "after\n", nullptr},
      {"SWITCH 3\nWRITELN \"x\"\nEND", "", "~Missing expected CASE"},
      {"i = 0\nWHILE (i < 3)\nWRITE i\ni = i + 1\nEND", "0.01.02.0", nullptr},
      {"WHILE (0)\nWRITELN NOSUCH\nEND\nWRITELN \"done\"", "done\n", nullptr},
      {"WHILE (0)\nFOR x\nEND", "", "FOR statements not supported\nin FOR x\nin \nin WHILE (0)\nin "},
      {"IF (0)\nFOR i\nEND", "", "~FOR statements not supported"},
      {"PRECOND (1 == 1)\nWRITELN \"ok\"", "ok\n", nullptr},
      {"PRECOND (1 == 2)", "", "1 == 2\nin PRECOND (1 == 2)\nin "},
      {"IF (0)\nPRECOND (NOSUCH)\nEND", "", nullptr},
      {"PRECOND 1", "", "~Missing bracket(s) on condition in PreCond"},
      {"IF\n", "", "Missing condition in if\nin IF\nin "},
      {"IF 1\nEND", "", "~Missing bracket(s) on condition in if"},
      {"IF (1)\nIF (1)\nx = NOSUCH\nEND\nEND", "",
       "Could not evaluate string as a function, a bound cursor method, or a total.\nNOSUCH\nin x = NOSUCH\nin \nin IF "
       "(1)\nin \nin IF (1)\nin "},
      {"IF (1)\nWRITELN \"x\"", "x\n", "~Missing END or ELSEIF or ELSIF or ELIF or ELSE: the script ended inside a block"},
      {"WHILE (1)\nWRITELN \"x\"\n", "x\n", "~Missing END: the script ended"},
      {"SWITCH 1\nCASE 1:\nWRITELN \"x\"\n", "x\n", "~Missing CASE or END"},
      {"WRITELN \"a\"\nENDOUTPUT\nWRITELN \"b\"\nWRITELN NOSUCH", "a\n", nullptr},
      {"ENDOUTPUT\nFOR x", "", "~FOR statements not supported"},
  };
  CheckStatementCases(cases, std::size(cases));
}

TEST(BaseTriggers, FunctionsAndProcedures) {
  const StatementCase cases[] = {
      {"function CheckMinKPI(actual, target)\nIF (actual >= target)\nRETURN \"Yes\"\nELSE\nRETURN \"No\"\nEND\nend "
       "function\nWRITELN CheckMinKPI(5, 3)\nWRITELN CheckMinKPI(1, 3)",
       "Yes\nNo\n", nullptr},
      {"FUNCTION fact(n)\nIF (n <= 1)\nRETURN 1\nEND\nRETURN n * fact(n - 1)\nEND FUNCTION\nWRITELN fact(5)", "120.0\n",
       nullptr},
      {"PROCEDURE AddTo(byref total, amount)\ntotal = total + amount\nRETURN\nWRITELN \"never\"\nend procedure\nsum = "
       "1\nCALL AddTo(sum, 4)\nWRITELN sum",
       "5.0\n", nullptr},
      {"IF (0)\nFUNCTION g()\nRETURN 7\nend function\nEND\nWRITELN g()", "7\n", nullptr},
      {"FUNCTION h(a)\nRETURN\n(a) + 1\nend function\nWRITELN h(1)", "2.0\n", nullptr},  // RETURN takes the next line
      {"FUNCTION h(a)\nIF (0)\nRETURN 1\nEND\nend function\nWRITELN h(1)", "", "~ended without running RETURN"},
      {"FUNCTION my_f(a)\nRETURN a\nend function", "", "~Bad Function  name my_f"},
      {"FUNCTION 2f(a)\nRETURN a\nend function", "", "~Bad Function  name 2f"},
      {"FUNCTION f(a)\nRETURN a\nend  function", "", "~Function f : could not find marker end function"},
      {"FUNCTION f(a)\nRETURN a\nend function\nFUNCTION f(b)\nRETURN b\nend function", "", "~redeclaration doesn't match"},
      {"FUNCTION f(a)\nRETURN a\nend function\nFUNCTION F(a)\nRETURN a\nend function\nWRITELN f(3)", "3\n", nullptr},
      {"FUNCTION Valid(a)\nRETURN a\nend function", "", "~is already used by a HARD function"},
      {"FUNCTION loop(n)\nRETURN loop(n)\nend function\nCALL loop(1)", "", "~Script functions nested too deeply"},
      {"FUNCTION local(a)\ninner = a\nRETURN inner\nend function\nWRITELN local(2)\nWRITELN inner", "2.0\n",
       "~total.\ninner"},
      {"g = 1\nFUNCTION setg(a)\ng = a\nRETURN g\nend function\nCALL setg(9)\nWRITELN g", "9.0\n", nullptr},
      {"FUNCTION f(a)\nRETURN NOSUCH\nend function\nWRITELN f(1)", "", "~in RETURN NOSUCH\nin \nin WRITELN f(1)\nin "},
      {"FUNCTION f(a)\nRETURN \"\"\nend function\nWRITELN f(1, 2)", "", "~Too many parameters - params="},
  };
  CheckStatementCases(cases, std::size(cases));
}

TEST(BaseTriggers, CursorsAndRestrictionKeys) {
  const StatementCase cases[] = {
      {"CURSOR seg = Firm::SegmentCursor(2)\nFIRST seg\nWHILE (VALID(seg))\nWRITELN seg.Name\nNEXT seg\nEND",
       "Gamma Wheels\nDelta Motion\n", nullptr},
      {"CURSOR firms=ALLFIRMS\nLAST firms\nWRITELN firms.Name\nPREV firms\nWRITELN firms.Name\nDEC firms\nPREVIOUS "
       "firms\nWRITELN firms.Segment",
       "Epsilon Ride\nDelta Motion\n1\n", nullptr},
      {"WRITELN ALLFIRMS.Name\nINC allfirms\nWRITELN AllFirms.Name", "Alpha Bikes\nBeta Cycles\n", nullptr},
      {"CURSOR f=ALLFIRMS\nCURSOR f=ALLFIRMS", "", "~Cursor f already exists"},
      {"CURSOR f=ALLFIRMS\nCLOSE f\nCURSOR f=ALLFIRMS\nCLOSECURSOR f\nWRITELN \"ok\"", "ok\n", nullptr},
      {"CURSOR f=NOSUCH", "", "~Cursor NOSUCH is unknown"},
      {"CURSOR f=f", "", "~Cursor f is unknown"},
      {"CURSOR allfirms=ALLFIRMS", "",
       "~New cursor name can NOT be the same as existing cursor name. CURSOR ALLFIRMS=ALLFIRMS"},
      {"CURSOR f ALLFIRMS", "", "~Missing limit"},
      {"CURSOR f=ALLFIRMS(1)", "", "~Restrictions are only allowed on modelclass::cursorname cursors"},
      {"CURSOR c = Firm::SegmentCursor\nFIND c KEY(2) eq\nWRITELN c.Name", "Gamma Wheels\n", nullptr},
      {"CURSOR c = Firm::SegmentCursor\nFIND c KEY(2, 4) LAST_EQ\nWRITELN c.Name", "Delta Motion\n", nullptr},
      {"CURSOR c = Firm::SegmentCursor\nFIND c KEY(3) GT\nWRITELN VALID(c)", "0\n", nullptr},
      {"CURSOR c = Firm::SegmentCursor\nFIND c KEY(2)", "", "~FIND Error - findType \"\" is unknown"},
      {"CURSOR c = Firm::SegmentCursor\nFIND c (2) EQ", "", "~expected to find KEY(params)"},
      {"CURSOR c = Firm::SegmentCursor(1, 2, 3)", "", "~Too many parameters in restrict"},
      {"CURSOR c = Firm::SegmentCursor(40000)", "", "~Error: 40000 outside bounds for SmallInt"},
      {"CURSOR c = Firm::SegmentCursor(3.9)\nWRITELN c.Name", "Epsilon Ride\n", nullptr},
      {"CURSOR c = Firm::SegmentCursor(, 3)\nWRITELN VALID(c)", "0\n", nullptr},  // segment stays 0
      {"CURSOR c = Firm::Nothing(1)", "", "~Cursor Firm is unknown"},
      {"CURSOR f=ALLFIRMS\nCURSOR p = f.Peers\nLAST p\nWRITELN p.Name", "Beta Cycles\n", nullptr},
      {"CURSOR f=ALLFIRMS\nCURSOR p = f.Peers(1)", "", "~Restrictions are not allowed on cursor.cursormethod cursors"},
      {"CURSOR f=ALLFIRMS\nCURSOR p = f.Nothing", "", "~Error getting cursor f.Nothing"},
      {"CURSOR f=ALLFIRMS\nWRITELN f.SalesTimes(2)", "2401.0\n", nullptr},
      {"CURSOR f=ALLFIRMS\nWRITELN f.SalesTimes()", "", "~No parameters passed to bound field method"},
      {"IF (0)\nINC nosuch\nFIRST nosuch\nCURSOR x = NOSUCH\nFIND nosuch KEY(1) EQ\nEND\nWRITELN \"ok\"", "ok\n", nullptr},
      {"FIRST\n", "", "~Missing cursor in FIRST"},
      {"INC nosuch", "", "~Cursor nosuch is unknown"},
      {"CURSOR f=ALLFIRMS\nLAST f\nINC f\nWRITELN VALID(f)\nWRITELN f.Name", "0\n", "~has no current record"},
  };
  CheckStatementCases(cases, std::size(cases));
}

TEST(BaseTriggers, Includes) {
  const StatementCase cases[] = {
      {"hits = 0\nINCLUDE counter\nINCLUDE COUNTER\nWRITELN hits\nINCLUDEAGAIN counter\nWRITELN hits",
       "1.0\n2.0\n", nullptr},
      {"hits = 0\ni = 0\nWHILE (i < 3)\nINCLUDE COUNTER\ni = i + 1\nEND\nWRITELN hits", "1.0\n", nullptr},
      {"counter = 0\nINCLUDE counter", "", "~Could not find trigger resource 0.0"},  // chosen through a variable
      {"INCLUDE KPIFUNCTIONS\nWRITELN CheckMinKPI(5, 3)", "Yes\n", nullptr},
      {"INCLUDE HeaderStylesInclude", "[B]Sales[/B]\n[TAB RESET]\n", nullptr},
      {"INCLUDE MISSINGINCLUDE", "",
       "MISSINGINCLUDE triggerinclude logical name does not exist\nin INCLUDE MISSINGINCLUDE\nin "},
      {"INCLUDE NOTARESOURCE", "", "~Could not find trigger resource NOTARESOURCE"},
      {"INCLUDE EMPTYINCLUDE", "", "~Trigger text is empty"},
      {"INCLUDEAGAIN SELFINCLUDE", "", "~Statements nested too deeply"},
      {"IF (0)\nINCLUDE NOTARESOURCE\nEND", "", nullptr},
  };
  CheckStatementCases(cases, std::size(cases));
}

TEST(BaseTriggers, IncludeFromAFileAndErrorsInside) {
  testing_support::ScratchFolder folder;
  folder.Put("shared.inc", "WRITELN \"from file\"\r\nx = NOSUCH // fails\r\n");
  const std::string path = folder.Native("shared.inc");
  BodyFixture fixture;
  fixture.generator.cache.files["SHARED"] = path;
  const BodyRun run = fixture.Run("INCLUDE SHARED");
  EXPECT_EQ(run.output, "from file\n");
  EXPECT_EQ(run.error,
            "Error in include : SHARED\nCould not evaluate string as a function, a bound cursor method, or a "
            "total.\nNOSUCH\nin x = NOSUCH\nin \nin INCLUDE SHARED\nin ");
  EXPECT_EQ(Str(BaseTriggers::LoadBuffer("BOTHKINDS", true)), "WRITELN \"script\"\n");
  EXPECT_EQ(testing_support::XmsgText([&] { BaseTriggers::LoadBuffer(LString((path + ".none").c_str()), false); }),
            "Could not find trigger file\n" + path + ".none");
}

TEST(BaseTriggers, EndlessLoopStopsAtTheRunTimeLimit) {
  BodyFixture fixture;
  const BodyRun run = fixture.Run("x = 0\nWHILE (1)\nx = x + 1\nEND", 30);
  EXPECT_NE(run.error.find("BaseTriggers::CheckRunTime: Error: Max Run Time has been exceeded: MaxTicks=30"),
            std::string::npos)
      << run.error;
  const BodyRun empty = fixture.Run("WHILE (1)\nEND", 30);
  EXPECT_NE(empty.error.find("Max Run Time has been exceeded: MaxTicks=30"), std::string::npos) << empty.error;
}

TEST(BaseTriggers, DeepBlocksFailInsteadOfOverflowing) {
  std::string script;
  for (int i = 0; i < 5000; ++i) script += "IF (1)\n";
  BodyFixture fixture;
  const BodyRun run = fixture.Run(script);
  EXPECT_EQ(run.error.rfind("Statements nested too deeply", 0), 0u) << run.error.substr(0, 200);
}

// A function call nested `depth` deep around `inner`: add(1,add(1,...inner...)).
std::string NestedAdds(int depth, const std::string& inner) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "add(1,";
  return text + inner + std::string(static_cast<size_t>(depth), ')');
}

TEST(BaseTriggers, LongStatementsFailInsteadOfGrowingWithoutBound) {
  // Text variables that each name the next four times expand to 2,000,000 characters.
  std::string sets;
  for (int i = 0; i < 10; ++i) {
    const std::string next = "a" + std::to_string(i + 1);
    sets += "SET a" + std::to_string(i) + "=" + next + "+" + next + "+" + next + "+" + next + "\n";
  }
  sets += "SET a10=1\n";
  BodyFixture fixture;
  const BodyRun grown = fixture.Run(sets + "x = a0\nWRITELN \"done\"");
  EXPECT_EQ(grown.error.rfind("Text variables expand to more than 1048576 characters in ", 0), 0u)
      << grown.error.substr(0, 200);
  EXPECT_EQ(grown.output, "");
  // Three levels stay well within the bound.
  EXPECT_EQ(fixture.Run(sets + "x = a8\nWRITELN x").output, "16.0\n");

  // The run-time limit holds inside one long statement.
  std::string sum = "x = 1";
  for (int i = 0; i < 200000; ++i) sum += "+1";
  const BodyRun slow = fixture.Run(sum, 1);
  EXPECT_NE(slow.error.find("Max Run Time has been exceeded: MaxTicks=1"), std::string::npos)
      << slow.error.substr(0, 200);

  // Function arguments count towards the nesting limit of the expression they are part of.
  const BodyRun deep = fixture.Run("x = " + NestedAdds(2000, "1") + "\nWRITELN \"done\"");
  EXPECT_EQ(deep.error.rfind("Expression nested too deeply", 0), 0u) << deep.error.substr(0, 200);
  EXPECT_EQ(fixture.Run("WRITELN " + NestedAdds(30, "1")).output, "31.0\n");

  // Script functions calling themselves with nested arguments count towards the same limit: the
  // deepest mix of calls and nested arguments ends with an error, not with the stack.
  const std::string recursive =
      "FUNCTION f(n)\nIF (n <= 0)\nRETURN 0\nEND\nRETURN " + NestedAdds(60, "f(n - 1)") + "\nend function\n";
  EXPECT_EQ(fixture.Run(recursive + "WRITELN f(3)").output, "180.0\n");
  EXPECT_EQ(fixture.Run(recursive + "WRITELN f(40)").error.rfind("Expression nested too deeply", 0), 0u);
  const std::string shallow =
      "FUNCTION f(n)\nIF (n <= 0)\nRETURN 0\nEND\nRETURN " + NestedAdds(3, "f(n - 1)") + "\nend function\n";
  EXPECT_EQ(fixture.Run(shallow + "WRITELN f(63)").output, "189.0\n");
}

TEST(BaseTriggers, OutputStatements) {
  const StatementCase cases[] = {
      {"WRITELN\nWRITELN \"A\"", "\nA\n", nullptr},
      {"WRITE \"x\" & \"y\"", "xy", nullptr},
      {"WRITE q", "\"", nullptr},  // outer quotes and the backslash before a quote go
      {"WRITE", "", "~WRITE needs an expression"},
      {"IF (0)\nWRITE\nEND", "", "~WRITE needs an expression"},
      {"IF (0)\nWRITELN NOSUCH\nWRITE NOSUCH\nEND", "", nullptr},
      {"RETURN 1\nWRITELN \"after\"", "", nullptr},  // RETURN outside a function skips the rest
  };
  CheckStatementCases(cases, std::size(cases));
}

TEST(BaseTriggers, TracesToTheDebugStream) {
  BodyFixture fixture;
  std::ostringstream trace;
  TriggerReport body;
  body.DebugOut(&trace);
  LString out;
  body.Parse(out, &fixture.generator, "SET t=UserName\nWRITELN t");
  EXPECT_EQ(Str(out), "ann\n");
  EXPECT_NE(trace.str().find("\nt->UserName\n"), std::string::npos) << trace.str();
  EXPECT_NE(trace.str().find("UserName-->ann\n"), std::string::npos) << trace.str();
}

TEST(BaseTriggers, ASecondRunOnOneObjectIsRefused) {
  BodyFixture fixture;
  TriggerReport body;
  LString out;
  body.Parse(out, &fixture.generator, "WRITE 1");
  EXPECT_THROW(body.Parse(out, &fixture.generator, "WRITE 1"), Xfatal);
}

}  // namespace
