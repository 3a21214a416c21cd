#include "network/client_context_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "collect/containers/var_array.h"
#include "network/rpc_table.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

ClientContext Named(const char* login) {
  ClientContext c;
  c.Login(login);
  return c;
}

}  // namespace

TEST(ClientContextStack, PushPopAndTip) {
  DebugLogCapture log;
  PushRPCClientContext(Named("A"));
  PushRPCClientContext(Named("B"));
  ClientContext tip;
  GetTipRPCClientContext(tip);
  EXPECT_EQ(tip.Login(), "B");
  EXPECT_TRUE(TipRPCClientContextHas("login"));
  EXPECT_FALSE(TipRPCClientContextHas("useroid"));
  EXPECT_EQ(TipRPCClientContextField("login"), "B");
  EXPECT_EQ(TipRPCClientContextField("useroid"), "");
  PopRPCClientContext();
  GetTipRPCClientContext(tip);
  EXPECT_EQ(tip.Login(), "A");
  PopRPCClientContext();
  GetTipRPCClientContext(tip);
  EXPECT_EQ(tip.Count(), 0u);
  EXPECT_TRUE(log.Contains("GetTipRPCClientContext: Error: contexts.Count() == 0"));
  PopRPCClientContext();
  EXPECT_TRUE(log.Contains("PopRPCClientContext: Error: contexts.Count() == 0"));
  EXPECT_FALSE(TipRPCClientContextHas("login"));
  EXPECT_EQ(TipRPCClientContextField("login"), "");
  {
    RPCClientContextScope scope(Named("C"));  // usable after the errors
    EXPECT_EQ(TipRPCClientContextField("login"), "C");
  }
  EXPECT_FALSE(TipRPCClientContextHas("login"));
}

TEST(ClientContextStack, EachThreadSeesItsOwnTip) {
  std::string seen[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread([t, &seen] {
      RPCClientContextScope scope(Named(t ? "second" : "first"));
      for (int i = 0; i < 1000; ++i) {
        RPCClientContextScope nested(Named(t ? "inner2" : "inner1"));
        if (TipRPCClientContextField("login") != (t ? "inner2" : "inner1")) return;
      }
      seen[t] = TipRPCClientContextField("login").c_str();
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(seen[0], "first");
  EXPECT_EQ(seen[1], "second");
}

TEST(ClientContextLogs, HeaderOnceThenLines) {
  testing_support::ScratchFolder dir;
  LogLogin(Named("ignored"));  // no log open: nothing happens
  ASSERT_TRUE(OpenLoginLog(dir / "login.csv"));
  ClientContext user = Named("bob");
  user.UserOID(OId(7u));
  LogLogin(user);
  CloseLoginLog();
  ASSERT_TRUE(OpenLoginLog(dir / "login.csv"));  // a later run appends without a header
  LogLogin(Named("eve"));
  EXPECT_THROW(OpenLoginLog(dir / "other.csv"), Xfatal);
  std::string text = dir.Get("login.csv");
  EXPECT_EQ(text.rfind("WhenCreated,Success,", 0), 0u);
  EXPECT_EQ(text.find("WhenCreated", 1), std::string::npos);
  EXPECT_NE(text.find(",Y,,,\"bob\""), std::string::npos);
  EXPECT_NE(text.find(",N,,,\"eve\""), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  LString tail;
  GetLoginLogStr(tail, 1000000);
  std::string expected = text;
  for (std::size_t p; (p = expected.find("\r\n")) != std::string::npos;) expected.erase(p, 1);
  EXPECT_EQ(std::string(tail.c_str()), expected);
  // A limit below the length: the text from length - limit + 1 on.
  GetLoginLogStr(tail, 11);
  EXPECT_EQ(std::string(tail.c_str()), expected.substr(expected.size() - 10));
  CloseLoginLog();
  CloseLoginLog();  // closing a closed log does nothing
  EXPECT_THROW(GetLoginLogStr(tail, 10), Xfatal);
}

TEST(ClientContextLogs, UpdateLogAndFailedOpen) {
  testing_support::ScratchFolder dir;
  DebugLogCapture log;
  EXPECT_FALSE(OpenClientContextUpdateLog(dir / "missing/folder/update.csv"));
  EXPECT_TRUE(log.Contains("OpenClientContextUpdateLog: Error: Failed to open log file \""));
  ASSERT_TRUE(OpenClientContextUpdateLog(dir / "update.csv"));
  EXPECT_THROW(OpenClientContextUpdateLog(dir / "update.csv"), Xfatal);
  EXPECT_TRUE(log.Contains("fullLog == NULL"));
  LogClientContextUpdate(Named("bob"));
  CloseClientContextUpdateLog();
  std::string text = dir.Get("update.csv");
  EXPECT_EQ(text.rfind("WhenCreated,WhenDestroyed,ServerName,", 0), 0u);
  EXPECT_NE(text.find("\r\n,,,,,\"bob\""), std::string::npos);
}

TEST(ClientContextLogs, RemoteLogLoginRecordsItsCaller) {
  testing_support::ScratchFolder dir;
  RPCTableEntry* entry = LocateRPC("LogLogin");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->RequiresAuthentication());
  ASSERT_TRUE(OpenLoginLog(dir / "login.csv"));
  ClientContext claimed = Named("victim");
  claimed += TwoTuple("Success", true);
  VarArray params;
  params.Append(Variable(static_cast<const TwoTupleList&>(claimed)));
  ClientContext player = Named("mallory");
  player.UserOID(OId(99u));
  player.SetProdType(0x10000002);  // a player's program
  player.IsCourseAdmin(true);
  ClientContext server = Named("worldserver");
  server.SetProdType(0x0FFF0001);  // an application server
  LString error;
  {
    RPCClientContextScope scope(player);
    EXPECT_FALSE(entry->Call(params, error));
    EXPECT_EQ(error, "LogLogin: Error: only the system's servers may write to the login log");
  }
  {
    RPCClientContextScope scope(server);
    EXPECT_TRUE(entry->Call(params, error)) << error.c_str();
    params.Append(Variable(LString("second")));
    EXPECT_FALSE(entry->Call(params, error));
    EXPECT_NE(std::string(error.c_str()).find("params.Count() == 1"), std::string::npos);
  }
  CloseLoginLog();
  std::string text = dir.Get("login.csv");
  EXPECT_EQ(text.find("mallory"), std::string::npos);
  std::size_t line = text.find("\"victim\"");
  ASSERT_NE(line, std::string::npos);
  EXPECT_EQ(text.find("\"victim\"", line + 1), std::string::npos);  // one line only
  std::string rest = text.substr(line, text.find("\r\n", line) - line);
  EXPECT_NE(rest.find("\"LoggedBy=useroid=0,login=worldserver,prodtype=268369921,"), std::string::npos) << rest;
}
