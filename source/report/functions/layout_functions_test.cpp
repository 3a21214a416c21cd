// Layout cell, total, context, debug and product-kind functions.
#include <gtest/gtest.h>

#include <string>

#include "network/client_context.h"
#include "network/client_context_stack.h"
#include "report/report_value.h"
#include "standard/app_kinds.h"
#include "standard/version_info.h"
#include "support/debug_log_capture.h"
#include "support/report_body_run.h"
#include "support/tig_function_calls.h"

namespace {

using testing_support::Str;

using testing_support::TigCallCase;

TEST(LayoutFunctions, TableOfCalls) {
  testing_support::TigFunctionCalls calls;
  calls.generator.Add("Region", LString("North"), true);
  const std::string kindOne = Str(LogicalName(1));
  const std::string displayOne = Str(DisplayName(1));
  const TigCallCase cases[] = {
      {"Cell", "", "\\t", nullptr},
      {"RCell", "", "\\t\x05", nullptr},
      {"RFirstCell", "", "\x05", nullptr},
      {"SetTotal", "\"t\", 5", "5.0", nullptr},
      {"AddTotal", "\"t\", 2.5", "2.500000", nullptr},
      {"Add", "t, 0", "7.500000", nullptr},
      {"MinusTotal", "\"t\", 7.5", "7.500000", nullptr},
      {"Add", "t, 0", "0.0", nullptr},
      {"AddTotal", "\"u\", 3", "3.0", nullptr},
      {"Add", "u, 0", "3.0", nullptr},
      {"MinusTotal", "\"w\", 2", "2.0", nullptr},
      {"Add", "w, 0", "-2.0", nullptr},
      {"SetTotal", "\"t\", \"many\"", "", "~SetTotal : Error : Cannot translate String many"},
      {"ContextHas", "\"IsWebApp\"", "0", nullptr},
      {"ContextHas", "\"region\"", "1", nullptr},
      {"DumpContextToDebug", "\"Request\"", "", nullptr},
      {"PreCond", "1, \"never\"", "", nullptr},
      {"PreCond", "0, \"Stock is short\"", "", "PreCond : Error : Stock is short\n"},
      {"ReportDebugString", "\"checkpoint 7\"", "", nullptr},
      {"LogicalName", "1", kindOne.c_str(), nullptr},
      {"DisplayName", "\"1 and more\"", displayOne.c_str(), nullptr},
      {"IsSolo", "\"abc\"", IsSolo(0) ? "1" : "0", nullptr},  // no number: kind 0
      {"IsClient", "0", IsClient(0) ? "1" : "0", nullptr},
      {"IsOffline", "0", IsOffline(0) ? "1" : "0", nullptr},
  };
  DebugLogCapture log;
  calls.Check(cases);
  EXPECT_NE(log.Text().find("checkpoint 7"), std::string::npos);
  EXPECT_NE(log.Text().find("Request"), std::string::npos);
}

TEST(LayoutFunctions, TotalsAndCellsInAReportLine) {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator(rows);
  const testing_support::BodyRun run = testing_support::RunReportBody(
      generator,
      "CURSOR f=ALLFIRMS\nWHILE (VALID(f))\n"
      "WRITELN f.Name &RCELL()& MONEY(ADDTOTAL(\"total2\", f.Sales), 0)\nNEXT f\nEND\n"
      "WRITELN RFIRSTCELL() & \"Total\" &RCELL()& MONEY(total2, 0)");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output,
            "Alpha Bikes\\t\x05$1,200\nBeta Cycles\\t\x05$800\nGamma Wheels\\t\x05$1,500\n"
            "Delta Motion\\t\x05$300\nEpsilon Ride\\t\x05$950\n\x05Total\\t\x05$4,750\n");
}

TEST(LayoutFunctions, ClientContextOfTheCallBeingServed) {
  testing_support::TigFunctionCalls calls;
  EXPECT_EQ(calls.Call("RPCClientContextHas", "\"InternalName\"").result, "0");
  ClientContext client;
  client.InternalName("desk-7");
  {
    RPCClientContextScope scope(client);
    EXPECT_EQ(calls.Call("RPCClientContextHas", "\"InternalName\"").result, "1");
    EXPECT_EQ(calls.Call("RPCClientContextField", "\"InternalName\"").result, "desk-7");
    DebugLogCapture log;
    EXPECT_EQ(calls.Call("DumpTipClientContext", "").result, "");
    EXPECT_NE(log.Text().find("DumpTipClientContext: "), std::string::npos);
  }
  // A server kind from version 6.41 on writes nothing.
  client.ClientVersion(VersionInfo(6, 41, 0, 0));
  RPCClientContextScope scope(client);
  DebugLogCapture log;
  EXPECT_EQ(calls.Call("DumpTipClientContext", "").result, "");
  EXPECT_EQ(log.Text().find("DumpTipClientContext: "), std::string::npos);
}

}  // namespace
