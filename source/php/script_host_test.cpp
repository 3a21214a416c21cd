// Script host tests against the stand-in interpreter module "ksfakephp", which runs plans of
// commands instead of PHP (see testing/modules/ksfakephp/fake_php.cpp).
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "network/client_context.h"
#include "network/client_context_stack.h"
#include "network/http_request.h"
#include "network/rpc_table.h"
#include "php/run_script_args.h"
#include "php/script_cache.h"
#include "php/script_module.h"
#include "php/script_runs.h"
#include "php/script_sessions.h"
#include "php/script_sources.h"
#include "php/script_web.h"
#include "standard/app_kinds.h"
#include "standard/directory.h"
#include "standard/program_facts.h"
#include "support/chm_fixture.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ScratchFolder;

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A root folder with a "webapp" folder for the plans; the fake module as interpreter.
class ScriptHost : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPHPDll("ksfakephp");
    previousRoot = GetRootDirectory();
    SetRootDirectory(scratch.Path());
    web = fs::path(scratch.Path().c_str()) / "webapp";
    fs::create_directories(web);
  }
  void TearDown() override { SetRootDirectory(previousRoot); }

  HTTPResponse Page(const std::string& doc, const std::string& plan) {
    WriteFile(web / doc, plan);
    HTTPRequest request(1, 1, HTTPRequest::rmGET, "/page");
    request.AddCGIField("QF_default_doc", doc.c_str());
    return Answer(request);
  }
  static HTTPResponse Answer(const HTTPRequest& request) {
    HTTPResponse response;
    GetPhpHTTPResponse(response, request);
    return response;
  }

  ScratchFolder scratch;
  fs::path web;
  LString previousRoot;
};

std::string Body(const HTTPResponse& response) { return response.GetBodyString().c_str(); }
// The values of the response's header fields of that name, joined by "|".
std::string Header(const HTTPResponse& response, const char* name) {
  std::string values;
  const VarArray& fields = response.HeaderFields();
  for (DWORD i = 0; i < fields.Count(); ++i)
    if (fields[i].Name() == name) values += (values.empty() ? "" : "|") + std::string(static_cast<LString>(fields[i].Value()).c_str());
  return values;
}

TEST(RunScriptArgs, FourteenPointerSizedWordsInOrder) {
  EXPECT_EQ(sizeof(RunScriptArgs), 14 * sizeof(void*));
  const std::size_t w = sizeof(void*);
  EXPECT_EQ(offsetof(RunScriptArgs, kind), 0 * w);
  EXPECT_EQ(offsetof(RunScriptArgs, host), 1 * w);
  EXPECT_EQ(offsetof(RunScriptArgs, argv), 3 * w);
  EXPECT_EQ(offsetof(RunScriptArgs, write), 4 * w);
  EXPECT_EQ(offsetof(RunScriptArgs, receiveHeader), 6 * w);
  EXPECT_EQ(offsetof(RunScriptArgs, var), 8 * w);
  EXPECT_EQ(offsetof(RunScriptArgs, cache), 10 * w);
  EXPECT_EQ(offsetof(RunScriptArgs, body), 11 * w);
  EXPECT_EQ(offsetof(RunScriptArgs, transactionId), 13 * w);
}

TEST_F(ScriptHost, ModuleNameAndExceptionLimit) {
  SetPHPDll("ksfakephp.so");
  EXPECT_EQ(std::string(GetPHPDll().c_str()), "ksfakephp.so");
  SetPHPDll("ksfakephp");
  EXPECT_EQ(std::string(GetPHPDll().c_str()), "ksfakephp.dll");
  EXPECT_FATAL(SetPHPDll(LString(std::string(258, 'a').c_str())), "name.length() <= MAX_PATH");
  EXPECT_EQ(std::string(GetPHPDll().c_str()), "ksfakephp.dll");

  SetPHPMaxExceptions(17);
  WriteFile(web / "max.php", "header HTTP/1.1 200 OK\nmaxexc\n");
  HTTPRequest request(1, 1, HTTPRequest::rmGET, "/");
  request.AddCGIField("QF_default_doc", "max.php");
  EXPECT_EQ(Body(Answer(request)), "17");
}

TEST_F(ScriptHost, ModuleWithoutLimitEntryStillRunsAndObjectsOutliveTheModule) {
  auto console = std::make_unique<PHP_Console>();
  PHP_Module::Shutdown();  // the console now refers to no module
  console.reset();

  SetPHPDll("ksfakephpnomax");
  EXPECT_FATAL(SetPHPMaxExceptions(3), "setPHP_RunScriptMaxExceptions");
  Variable result;
  WriteFile(web / "f.php", "write x\n");
  EXPECT_TRUE(PhpFunction(result, "res://f.php", "Fn", VarArray()));
  PHP_Module::Shutdown();
  SetPHPDll("ksfakephp");
}

TEST_F(ScriptHost, WebPageWithStatusHeadersCookiesAndLinks) {
  const HTTPResponse response = Page("ok.php",
                                     "header HTTP/1.1 200 OK\n"
                                     "header Content-type: text/html\n"
                                     "header X-Extra: a: b\n"
                                     "header Set-Cookie: s=1; path=/\n"
                                     "header Link: </a.css>; rel=preload\n"
                                     "write <p>hi</p>\n");
  EXPECT_EQ(response.StatusCode(), 200u);
  EXPECT_EQ(std::string(response.ReasonPhrase().c_str()), "OK");
  EXPECT_EQ(Body(response), "<p>hi</p>");
  EXPECT_EQ(std::string(response.ContentType().c_str()), "text/html");
  EXPECT_EQ(Header(response, "X-Extra"), "a: b");
  // Header values holding ";" are kept quoted by the message.
  EXPECT_EQ(Header(response, "Set-Cookie"), "\"s=1; path=/\"");
  EXPECT_EQ(Header(response, "Link"), "\"</a.css>; rel=preload\"");
}

TEST_F(ScriptHost, FailedRunsGiveNumberedErrorPagesWithTheirSummary) {
  struct Case {
    const char* plan;
    const char* summary;
  } cases[] = {
      {"write no status\n", " statusCode==0"},
      {"header HTTP/1.1 200 OK\nwrite x\nlog Notice: oops\n", " reason.length() == 0 Notice: oops"},
      {"header HTTP/1.1 200 OK\nfail\n", " !run_ret"},
      {"header HTTP/1.1 999 Odd\nwrite x\n", " statusCode==0"},
  };
  unsigned previous = 0, index = 0;
  for (const Case& c : cases) {
    DebugLogCapture log;
    const HTTPResponse response = Page("bad" + std::to_string(index++) + ".php", c.plan);
    EXPECT_EQ(response.StatusCode(), 500u) << c.plan;
    EXPECT_EQ(std::string(response.ReasonPhrase().c_str()), "Failed");
    const std::string body = Body(response);
    const std::size_t at = body.find("Script Error # ");
    ASSERT_NE(at, std::string::npos);
    const unsigned number = static_cast<unsigned>(std::stoul(body.substr(at + 15)));
    EXPECT_GE(number, 101u);
    if (previous != 0) {
      EXPECT_EQ(number, previous + 1);
    }
    previous = number;
    EXPECT_NE(body.find("<li>This Error Number: <b>" + std::to_string(number) + "</b></li>\n"), std::string::npos);
    EXPECT_TRUE(log.Contains("PHP_Web::RunBuffered Warning - has a failed result: scriptErrNum=" +
                             std::to_string(number) + " : ")) << c.plan;
    EXPECT_TRUE(log.Contains(c.summary)) << c.plan << log.Text();
  }
}

TEST_F(ScriptHost, RefusedHeaderLinesAreLogged) {
  DebugLogCapture log;
  const HTTPResponse response = Page("h.php", "header HTTP/1.1 200 OK\nheader NoColonHere\nwrite x\n");
  EXPECT_EQ(response.StatusCode(), 200u);
  EXPECT_TRUE(log.Contains("PHP_Web::ReceiveHeader: Warning invalid header NoColonHere"));
}

TEST_F(ScriptHost, CookieBlockVariablesAndBodyReads) {
  WriteFile(web / "c.php", "header HTTP/1.1 200 OK\nenv QF_COOKIES\nwrite /\nenv QF_MISSING\nwrite /\nbody 3\n");
  HTTPRequest plain(1, 1, HTTPRequest::rmPOST, "/");
  plain.AddCGIField("QF_default_doc", "c.php");
  EXPECT_EQ(Body(Answer(plain)), "|/(null)/");

  HTTPRequest withCookies(1, 1, HTTPRequest::rmPOST, "/");
  withCookies.AddCGIField("QF_default_doc", "c.php");
  withCookies.AddHeaderField("Cookie", "a=1");
  withCookies.AddHeaderField("Cookie", "b=2");
  const char body[] = "abcdefgh";
  withCookies.AppendBody(const_cast<char*>(body), 8);
  EXPECT_EQ(Body(Answer(withCookies)), "a=1;|b=2;||/(null)/[abc][def][gh]");

  WriteFile(web / "v.php", "header HTTP/1.1 200 OK\nvars\nenv WEB_SOURCE\n");
  HTTPRequest vars(1, 1, HTTPRequest::rmGET, "/");
  vars.AddCGIField("QF_default_doc", "v.php");
  vars.AddCGIField("QF_who", "me");
  const std::string text = Body(Answer(vars));
  EXPECT_NE(text.find("QF_who=me\n"), std::string::npos) << text;
  EXPECT_NE(text.find("QF_default_doc=v.php\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\\webapp/"), std::string::npos - 1) << text;
}

TEST_F(ScriptHost, DefaultDocumentIsQuotedAndDotDotRefused) {
  EXPECT_EQ(Body(Page("it's.php", "header HTTP/1.1 200 OK\nwrite quoted\n")), "quoted");
  for (const char* doc : {"../x.php", "a/../../x.php", "a\\..\\x.php", ""}) {
    HTTPRequest request(1, 1, HTTPRequest::rmGET, "/");
    request.AddCGIField("QF_default_doc", doc);
    HTTPResponse untouched(1, 0, 404, "");
    DebugLogCapture log;
    GetPhpHTTPResponse(untouched, request);
    EXPECT_EQ(untouched.StatusCode(), 404u) << doc;
    EXPECT_TRUE(log.Contains("GetPhpHTTPResponse: Error - PHP_Web::RunBuffered: Error - no QF_default_doc")) << doc;
  }
}

TEST_F(ScriptHost, UnknownRequestVersionAnswers500WithoutRunning) {
  WriteFile(web / "n.php", "header HTTP/1.1 200 OK\n");
  HTTPRequest request(1, 1, HTTPRequest::rmGET, "/");
  request.AddCGIField("QF_default_doc", "n.php");
  request.AddCGIField("SERVER_PROTOCOL", "HTTQ/9");
  const HTTPResponse response = Answer(request);
  EXPECT_EQ(response.StatusCode(), 500u);
  EXPECT_EQ(std::string(response.ReasonPhrase().c_str()), "Error: unknown http version");
  EXPECT_EQ(Body(response), "");
}

TEST_F(ScriptHost, SourceNamesAreResolvedInsideTheWebFolders) {
  WriteFile(web / "inc" / "part.php", "write included\n");
  WriteFile(web / "js" / "here.js", "var a;");
  WriteFile(web / "CAPS.PHP", "write caps\n");
  fs::create_directories(fs::path(scratch.Path().c_str()) / "secret");
  WriteFile(fs::path(scratch.Path().c_str()) / "secret.php", "write secret\n");
  const std::string plan =
      "header HTTP/1.1 200 OK\n"
      "read noextension\n"
      "read missing.js\n"
      "read missing.php\n"
      "read here.js\n"
      "read CAPS.PHP\n"
      "read ../secret.php\n"
      "read ..\\secret.php\n"
      "read php:../secret\n"
      "read //etc/passwd.txt\n"
      "read \\etc\\passwd.txt\n"
      "read C:\\x.php\n"
      "include inc/part.php\n";
  EXPECT_EQ(Body(Page("r.php", plan)),
            "noextension=null\nmissing.js=\nmissing.php=null\nhere.js=var a;\nCAPS.PHP=write caps\n\n"
            "../secret.php=null\n..\\secret.php=null\nphp:../secret=null\n//etc/passwd.txt=null\n"
            "\\etc\\passwd.txt=null\nC:\\x.php=null\nincluded");
}

TEST_F(ScriptHost, HelpPagesAreConvertedFromCompiledHelpFiles) {
  using testing_support::HelpFile;
  using testing_support::Ivb;
  WriteFile(web / "help" / "manual.chm", HelpFile({{"/#IVB", Ivb({{1000, 1}})},
                                                   {"/#STRINGS", std::string("\0page.htm\0", 10)},
                                                   {"/page.htm", "<p>help</p>"}}));
  EXPECT_EQ(Body(Page("help.php", "header HTTP/1.1 200 OK\nread help_html:manual:page.htm\n"
                                  "read help_context:manual:1000\nread help_html:none:page.htm\n")),
            "help_html:manual:page.htm=<p>help</p>\nhelp_context:manual:1000=<p>help</p>\n"
            "help_html:none:page.htm=null\n");
}

TEST_F(ScriptHost, WebSourceDirectoriesByTag) {
  ScratchFolder other;
  WriteFile(fs::path(other.Path().c_str()) / "webapp" / "t.php", "header HTTP/1.1 200 OK\nwrite tagged\n");
  SetWebSourceDirectory(LString("  ") + other.Path() + " , mytag ");
  EXPECT_EQ(std::string(GetWebSourceDirectory("mytag").c_str()), std::string(other.Path().c_str()));
  SetWebSourceDirectory(LString("/nowhere, mytag"));
  EXPECT_EQ(std::string(GetWebSourceDirectory("mytag").c_str()), "/nowhere");
  SetWebSourceDirectory(other.Path() + ",mytag");
  SetWebSourceDirectory("/default/dir");
  EXPECT_EQ(std::string(GetWebSourceDirectory("").c_str()), "/default/dir");

  HTTPRequest request(1, 1, HTTPRequest::rmGET, "/");
  request.AddCGIField("QF_default_doc", "t.php");
  request.AddCGIField("QF_phpOverrideDirTag", "mytag");
  EXPECT_EQ(Body(Answer(request)), "tagged");
  HTTPRequest untagged(1, 1, HTTPRequest::rmGET, "/");
  untagged.AddCGIField("QF_default_doc", "t.php");
  EXPECT_EQ(Answer(untagged).StatusCode(), 500u);  // only the root and program folders searched
}

TEST_F(ScriptHost, FunctionRunsByHandle) {
  EXPECT_EQ(std::string(PHP_Function::GenerateScript("res://functions/f'x.php", "GetIt", 7, 2).c_str()),
            "require_once('res://functions/f\\'x.php');\n"
            "$p0 = qf_call_rpc('GetFunctionParam',Array(7,0),true,\"\");\n"
            "$p1 = qf_call_rpc('GetFunctionParam',Array(7,1),true,\"\");\n"
            "\n"
            "qf_call_rpc('SetFunctionResult',Array(7,GetIt($p0,$p1)),true,\"\");\n");
  EXPECT_EQ(std::string(PHP_Function::GenerateScript("res://f.php", "None", 3, 0).c_str()),
            "require_once('res://f.php');\n\nqf_call_rpc('SetFunctionResult',Array(3,None()),true,\"\");\n");

  WriteFile(web / "functions" / "funcs.php", "write out\n");
  VarArray params;
  params.Append(Variable("a"));
  params.Append(Variable(static_cast<DWORD>(7)));
  Variable result;
  MemoryBuffer output;
  {
    DebugLogCapture log;
    EXPECT_TRUE(PhpFunction2(output, result, "res://functions/funcs.php", "Joined", params, false));
    EXPECT_FALSE(log.Contains("Write: out"));
  }
  EXPECT_EQ(std::string(static_cast<LString>(result).c_str()), "Joined(a,7)");
  EXPECT_EQ(std::string(output.DataPtr(), output.Len()), "out");

  DebugLogCapture log;
  EXPECT_TRUE(PhpFunction(result, "res://functions/funcs.php", "Empty", VarArray()));
  EXPECT_EQ(std::string(static_cast<LString>(result).c_str()), "Empty()");
  EXPECT_TRUE(log.Contains("Write: out"));
  EXPECT_FALSE(PhpFunction(result, "res://functions/none.php", "Empty", VarArray()));
  EXPECT_TRUE(log.Contains("PHP_Function::Run: Script=require_once('res://functions/none.php');"));
  EXPECT_FALSE(PhpFunction(result, "res://functions/funcs.php", "x);system('ls');(", VarArray()));
}

TEST_F(ScriptHost, FunctionRemoteCallsServeOnlyTheOwningRun) {
  PHP_Function idle;  // alive but not running: its handle serves nobody
  VarArray params;
  params.Append(Variable(static_cast<DWORD>(idle.Handle())));
  params.Append(Variable(static_cast<DWORD>(0)));
  Variable result;
  LString error;
  EXPECT_FALSE(CallScriptRPC("GetFunctionParam", params, result, error));
  EXPECT_NE(std::string(error.c_str()).find("no function run of handle"), std::string::npos) << error.c_str();
  EXPECT_FALSE(CallScriptRPC("SetFunctionResult", params, result, error));

  // The run's own calls are served.
  WriteFile(web / "g.php", "write x\n");
  Variable answer;
  VarArray one;
  one.Append(Variable("only"));
  EXPECT_TRUE(PhpFunction(answer, "res://g.php", "F", one));
  EXPECT_EQ(std::string(static_cast<LString>(answer).c_str()), "F(only)");
}

TEST_F(ScriptHost, ConsoleRuns) {
  WriteFile(web / "tool.php", "args\n");
  const char* argv[] = {"tool.php", "--one", "two"};
  testing::internal::CaptureStdout();
  EXPECT_EQ(PhpConsoleScript(3, argv), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "3 tool.php --one two\r\n");
  DebugLogCapture log;
  EXPECT_EQ(PhpConsoleScript(0, argv), 0);
  EXPECT_TRUE(log.Contains("argc >= 1"));
  const char* missing[] = {"absent.php"};
  EXPECT_EQ(PhpConsoleScript(1, missing), 0);
  // The script name is quoted into the generated include as web runs quote theirs.
  WriteFile(web / "it's.php", "args\n");
  const char* quoted[] = {"it's.php"};
  testing::internal::CaptureStdout();
  EXPECT_EQ(PhpConsoleScript(1, quoted), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "1 it's.php\r\n");
}

TEST_F(ScriptHost, SourceCacheEntries) {
  PHPCacheData* cache = PHPCacheData::Instance();
  const fs::path file = web / "stale.php";
  WriteFile(file, "write one\n");
  DirectoryEntry entry;
  ASSERT_TRUE(GetDirectoryEntry(file.c_str(), entry));
  const ScriptSourceType* php = FindTypeByExtension(".PHP");
  const ScriptSourceType* icon = FindTypeByPrefix("ico16_png");
  ASSERT_NE(php, nullptr);
  ASSERT_NE(icon, nullptr);
  const PHPCacheItem* parent = cache->Insert(PHPCacheItem(php, "file:stale", file.c_str(), entry), PHPCacheData::kUnsetSecs);
  ASSERT_NE(parent, nullptr);
  MemoryBuffer converted("png", 3);
  ASSERT_NE(cache->Insert(PHPCacheItem(icon, "CVT:Child", parent, &converted), PHPCacheData::kUnsetSecs), nullptr);
  {
    DebugLogCapture log;
    EXPECT_EQ(cache->Insert(PHPCacheItem(php, "FILE:STALE", file.c_str(), entry), 5), nullptr);
    EXPECT_TRUE(log.Contains("PHPCacheData::Insert: Warning - FILE:STALE exists already"));
  }
  EXPECT_EQ(cache->Find("FILE:Stale"), parent);
  const std::shared_ptr<const MemoryBuffer> held = parent->Content();
  EXPECT_NE(cache->Find("cvt:child"), nullptr);
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  EXPECT_EQ(cache->Find("cvt:child"), nullptr);  // stale through its parent: both leave
  EXPECT_EQ(cache->Find("file:stale"), nullptr);
  EXPECT_EQ(std::string(held->DataPtr(), held->Len()), "write one\n");  // bytes handed out stay valid
}

TEST_F(ScriptHost, CacheCleanUpExpiresAndPushesOutBeyond250) {
  PHPCacheData* cache = PHPCacheData::Instance();
  cache->CleanUp();
  const ScriptSourceType* png = FindTypeByPrefix("png");
  std::vector<std::string> keys;
  for (unsigned i = 0; i < 251; ++i) {
    keys.push_back("res:png:app:k" + std::to_string(i));
    ASSERT_NE(cache->Insert(PHPCacheItem(png, keys.back().c_str(), ResId("k"), ResId(1024), nullptr, 0, "x", 1),
                            PHPCacheData::kUnsetSecs),
              nullptr);
  }
  ASSERT_NE(cache->Find(keys.front().c_str()), nullptr);  // now the most recently used
  cache->CleanUp();
  EXPECT_EQ(cache->Count(), 250u);
  EXPECT_NE(cache->Find(keys.front().c_str()), nullptr);
  EXPECT_EQ(cache->Find(keys[1].c_str()), nullptr);  // the least recently used went
  ASSERT_NE(cache->Insert(PHPCacheItem(png, "res:png:app:short", ResId("k"), ResId(1024), nullptr, 0, "x", 1), 0),
            nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // expiry times count whole seconds
  cache->CleanUp();
  EXPECT_EQ(cache->Find("res:png:app:short"), nullptr);
  for (const std::string& key : keys) cache->Remove(key.c_str());
}

Variable Rpc(const char* name, std::vector<Variable> values) {
  VarArray params;
  for (const Variable& v : values) params.Append(v);
  Variable result;
  LString error;
  EXPECT_TRUE(CallScriptRPC(name, params, result, error)) << name << ": " << error.c_str();
  return result;
}

VarArray ListOf(const char* text) {
  VarArray list;
  list.Append(Variable(text));
  return list;
}

TEST_F(ScriptHost, SessionStore) {
  EXPECT_FALSE(static_cast<bool>(Rpc("SessionExists", {Variable("S1")})));
  EXPECT_TRUE(static_cast<bool>(Rpc("StoreSessionData", {Variable("S1"), Variable("item"), Variable(ListOf("one"))})));
  EXPECT_TRUE(static_cast<bool>(Rpc("StoreSessionData", {Variable("s1"), Variable("item"), Variable(ListOf("two"))})));
  EXPECT_TRUE(static_cast<bool>(Rpc("SessionExists", {Variable("s1")})));
  VarArray got(static_cast<TwoTupleList>(Rpc("GetSessionData", {Variable("S1"), Variable("item"), Variable(true)})));
  ASSERT_EQ(got.Count(), 1u);
  EXPECT_EQ(std::string(static_cast<LString>(got[0u].Value()).c_str()), "two");
  EXPECT_TRUE(static_cast<bool>(Rpc("SessionDataExists", {Variable("S1"), Variable("item")})));
  Rpc("NukeSessionData", {Variable("S1"), Variable("item")});
  EXPECT_FALSE(static_cast<bool>(Rpc("SessionDataExists", {Variable("S1"), Variable("item")})));
  VarArray empty(static_cast<TwoTupleList>(Rpc("GetSessionData", {Variable("nosuch"), Variable("item"), Variable(false)})));
  EXPECT_EQ(empty.Count(), 0u);
  Rpc("NukeSession", {Variable("S1")});
  EXPECT_FALSE(static_cast<bool>(Rpc("SessionExists", {Variable("S1")})));

  // A new session with its own life expires at the next clean-up after it; a later store
  // into an existing session keeps the session's life.
  EXPECT_TRUE(static_cast<bool>(Rpc("StoreSessionData2", {Variable("short"), Variable("i"), Variable(ListOf("v")),
                                                          Variable(false), Variable(static_cast<DWORD>(0))})));
  EXPECT_TRUE(static_cast<bool>(Rpc("StoreSessionData2", {Variable("short"), Variable("j"), Variable(ListOf("w")),
                                                          Variable(false), Variable(static_cast<DWORD>(900))})));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // expiry times count whole seconds
  PHPSessionCache::Instance()->CleanUp();
  EXPECT_FALSE(static_cast<bool>(Rpc("SessionExists", {Variable("short")})));
}

// Only the web front end's logged-in Website server reaches sessions from outside; other
// servers, players and a Website server without the right access hash are refused.
TEST_F(ScriptHost, SessionsServeOnlyTheWebFrontEndFromOutside) {
  SetServerAccessKey("SessionKey");
  struct Case {
    const char* name;
    DWORD prodType;
    bool signedIn;
    bool accepted;
  };
  const Case cases[] = {
      {"website server", kWebsiteServerProdType, true, true},
      {"website server without hash", kWebsiteServerProdType, false, false},
      {"world server", kWorldServerProdType, true, false},
      {"login server", 0x00010003, true, false},
      {"player", 0x10000002, true, false},
      {"no kind", 0, false, false},
  };
  VarArray params;
  params.Append(Variable("S9"));
  params.Append(Variable("item"));
  params.Append(Variable(ListOf("v")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientContext caller;
    caller.SetProdType(c.prodType);
    if (c.signedIn) caller.AccessHash(GenerateAccessHash(caller, false));
    Variable result;
    LString error;
    RPCClientContextScope scope(caller);
    EXPECT_EQ(CallScriptRPC("StoreSessionData", params, result, error), c.accepted) << error.c_str();
    if (!c.accepted) {
      EXPECT_EQ(std::string(error.c_str()), "StoreSessionData: Error: only the web front end may reach web sessions");
    }
  }
  Rpc("NukeSession", {Variable("S9")});
}

}  // namespace
