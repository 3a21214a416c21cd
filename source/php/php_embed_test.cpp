// Script host tests against the real interpreter module "ksphp" over embedded PHP.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "network/http_request.h"
#include "network/rpc_table.h"
#include "php/script_module.h"
#include "php/script_runs.h"
#include "php/script_web.h"
#include "standard/program_facts.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;

void WritePhp(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Runs a script function from inside a running script: the interpreter must refuse it.
void RunScriptFromScript(Variable& result, const VarArray&) {
  Variable inner;
  result = Variable(PhpFunction(inner, "res://funcs.php", "Add", VarArray()));
}
_CreateRPC g_rpcNestedTestRun("TestRunScriptFromScript", &RunScriptFromScript, &typeid(bool),
                              RPCParamTypes<>::list, __stdPackage());

class EmbeddedPhp : public ::testing::Test {
 protected:
  void SetUp() override {
    PHP_Module::Shutdown();
    SetPHPDll("ksphp");
    previousRoot = GetRootDirectory();
    SetRootDirectory(scratch.Path());
    web = fs::path(scratch.Path().c_str()) / "webapp";
    WritePhp(web / "funcs.php",
             "<?php\n"
             "function Add($a, $b) { return $a + $b; }\n"
             "function Greet($who) { require_once('res://php:lib/common'); return CommonGreeting($who); }\n"
             "function Span() { $s = microtime(true); usleep(150000); return sprintf('%.6f,%.6f', $s, microtime(true)); }\n"
             "function Nested() { return qf_call_rpc('TestRunScriptFromScript', Array(), true, \"\"); }\n");
  }
  void TearDown() override {
    SetRootDirectory(previousRoot);
    PHP_Module::Shutdown();
    SetPHPDll("ksfakephp");
  }

  static HTTPResponse Get(const char* doc) {
    HTTPRequest request(1, 1, HTTPRequest::rmGET, "/page?x=1");
    request.AddCGIField("QF_default_doc", doc);
    request.AddCGIField("QF_who", "tester");
    request.AddHeaderField("Cookie", "sid=abc");
    HTTPResponse response;
    GetPhpHTTPResponse(response, request);
    return response;
  }

  ScratchFolder scratch;
  fs::path web;
  LString previousRoot;
};

TEST_F(EmbeddedPhp, WebPageWithIncludesFromAWebFolderAndResources) {
  WritePhp(web / "inc" / "part.php", "<?php function Part() { return 'part'; }\n");
  WritePhp(web / "index.php",
           "<?php\n"
           "require_once('res://inc/part.php');\n"
           "require_once('res://php:lib/common');\n"
           "header('X-Page: yes');\n"
           "setcookie('seen', '1');\n"
           "echo Part(), '|', CommonGreeting($_SERVER['QF_who']), '|', $_COOKIE['sid'];\n");
  const HTTPResponse response = Get("index.php");
  ASSERT_EQ(response.StatusCode(), 200u) << response.GetBodyString().c_str();
  EXPECT_EQ(std::string(response.GetBodyString().c_str()), "part|hello tester|abc");
  EXPECT_EQ(std::string(static_cast<LString>(response.HeaderField("X-Page")).c_str()), "yes");
  EXPECT_NE(std::string(static_cast<LString>(response.HeaderField("Set-Cookie")).c_str()).find("seen=1"),
            std::string::npos);
}

TEST_F(EmbeddedPhp, ScriptErrorGivesTheNumberedErrorPage) {
  WritePhp(web / "broken.php", "<?php echo 'before'; no_such_function();\n");
  DebugLogCapture log;
  const HTTPResponse response = Get("broken.php");
  EXPECT_EQ(response.StatusCode(), 500u);
  EXPECT_NE(std::string(response.GetBodyString().c_str()).find("Script Error # "), std::string::npos);
  EXPECT_TRUE(log.Contains("no_such_function")) << log.Text();
}

TEST_F(EmbeddedPhp, FunctionRunReturnsItsResultThroughTheHost) {
  VarArray params;
  params.Append(Variable(static_cast<LONG>(2)));
  params.Append(Variable(static_cast<LONG>(40)));
  Variable result;
  ASSERT_TRUE(PhpFunction(result, "res://funcs.php", "Add", params));
  EXPECT_EQ(static_cast<LONG>(result), 42);

  VarArray who;
  who.Append(Variable("world"));
  ASSERT_TRUE(PhpFunction(result, "res://funcs.php", "Greet", who));
  EXPECT_EQ(std::string(static_cast<LString>(result).c_str()), "hello world");
  EXPECT_FALSE(PhpFunction(result, "res://missing.php", "Add", params));
}

TEST_F(EmbeddedPhp, ConsoleScriptWithArguments) {
  const fs::path script = fs::path(scratch.Path().c_str()) / "tool.php";
  WritePhp(script, "<?php echo $argc . ':' . $argv[1] . ':' . $argv[2];\n");
  const std::string path = script.string();
  const char* argv[] = {path.c_str(), "one", "two"};
  testing::internal::CaptureStdout();
  EXPECT_EQ(PhpConsoleScript(3, argv), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "3:one:two\r\n");
}

TEST_F(EmbeddedPhp, RunsOfTwoThreadsAreServedOneAfterTheOther) {
  Variable first, second;
  bool okFirst = false, okSecond = false;
  std::thread a([&] { okFirst = PhpFunction(first, "res://funcs.php", "Span", VarArray()); });
  std::thread b([&] { okSecond = PhpFunction(second, "res://funcs.php", "Span", VarArray()); });
  a.join();
  b.join();
  ASSERT_TRUE(okFirst);
  ASSERT_TRUE(okSecond);
  const std::string x = static_cast<LString>(first).c_str(), y = static_cast<LString>(second).c_str();
  const double xs = std::stod(x), xe = std::stod(x.substr(x.find(',') + 1));
  const double ys = std::stod(y), ye = std::stod(y.substr(y.find(',') + 1));
  EXPECT_TRUE(xe <= ys || ye <= xs) << x << " / " << y;
}

TEST_F(EmbeddedPhp, ARunStartedFromInsideARunIsRefused) {
  DebugLogCapture log;
  Variable result;
  ASSERT_TRUE(PhpFunction(result, "res://funcs.php", "Nested", VarArray()));
  EXPECT_FALSE(static_cast<bool>(result));
  EXPECT_TRUE(log.Contains("nested runs are refused")) << log.Text();
}

}  // namespace
