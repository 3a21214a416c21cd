#include <gtest/gtest.h>

#include <string>

#include "collect/dbbase/context.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "network/rpc_table.h"
#include "collect_testing/expect_fatal.h"
#include "support/debug_log_capture.h"

namespace {

std::string Text(const Context& context) { return context.AsString().c_str(); }

// Parsing must refuse the text with Xmsg (never a fatal check) naming the condition.
void ExpectRefused(const char* text, const char* condition, const char* stage) {
  DebugLogCapture log;
  try {
    Context context{LString(text)};
    ADD_FAILURE() << "accepted: " << text;
  } catch (const Xfatal& fatal) {
    ADD_FAILURE() << "fatal check for " << text << ": " << fatal.why().c_str();
  } catch (const Xmsg& refused) {
    EXPECT_NE(std::string(refused.why().c_str()).find(condition), std::string::npos) << refused.why().c_str();
  }
  EXPECT_TRUE(log.Contains(std::string("Context::Context(string): Error - (") + stage + ") ")) << text;
}

TEST(ContextText, CurrentFormWritesTheStringStreamElements) {
  Context context;
  context.Add("A", short{1}, true);
  EXPECT_EQ(Text(context), "Context;3;T;\"A\",2,true,\"1\",");
  const Context back{context.AsString()};
  EXPECT_EQ(back.version.Number(), 3u);
  EXPECT_TRUE(back == context);
  EXPECT_EQ(back.GetSmallInt("A"), 1);

  Context period;
  period.Add("DecisionPeriod", short{3}, true);
  EXPECT_EQ(Text(period), "Context;3;T;\"DecisionPeriod\",2,true,\"3\",");

  context.NoCache(true);
  context.Add("Note", LString("one, two"), false);  // a comma survives: the value is quoted
  const Context again{context.AsString()};
  EXPECT_TRUE(again.NoCache());
  EXPECT_EQ(again.GetString("note"), LString("one, two"));
}

TEST(ContextText, CopiesWriteTheOlderForm) {
  Context context;
  context.Add("A", short{1}, true);
  const Context copy(context);
  EXPECT_EQ(Text(copy), "T;A=smallint,1,T;");
  const Context back{copy.AsString()};
  EXPECT_EQ(back.version.Number(), 0u);
  EXPECT_EQ(back.Exists("A"), rc_smallint);
  EXPECT_TRUE(back == context);
}

TEST(ContextText, ParsesEveryGeneration) {
  const Context two{LString("Context;2;F;\"A\",2,true,\"1\",")};
  const Context three{LString("Context;3;T;\"A\",2,true,\"1\",")};
  EXPECT_EQ(two.version.Number(), 2u);
  EXPECT_TRUE(two.NoCache());
  EXPECT_TRUE(two == three);

  const Context one{LString("Context;1;t;A=smallint,1,T;B=string,x,t;C=word,3,F;D=dword,4,;")};
  EXPECT_EQ(one.version.Number(), 1u);
  EXPECT_FALSE(one.NoCache());
  EXPECT_TRUE(one.Locate("A")().key);
  EXPECT_TRUE(one.Locate("B")().key);
  EXPECT_FALSE(one.Locate("C")().key);
  EXPECT_FALSE(one.Locate("D")().key);
  const Context lowerToken{LString("f;A=boolean,true,T;")};
  EXPECT_TRUE(lowerToken.NoCache());
  EXPECT_TRUE(lowerToken.GetBoolean("A"));
}

TEST(ContextText, EmptyOrHeadlessTextGivesAnEmptyContext) {
  DebugLogCapture log;
  const Context empty{LString()};
  EXPECT_EQ(empty.Count(), 0u);
  EXPECT_TRUE(log.Contains("Context::Context(const String& s) - empty string"));
  const Context headless{LString("no separators here")};
  EXPECT_EQ(headless.Count(), 0u);
  EXPECT_TRUE(log.Contains("Context::Context(const String& s) - bad format (no separators here)"));
}

TEST(ContextText, MalformedTextFromOutsideRaisesXmsg) {
  ExpectRefused("Context;0;T;", "Compare(version, 0) != 0", "head,context 2");
  ExpectRefused("Context;3", "pos != NOPOS", "head,context");
  ExpectRefused("Context;3;X;", "token.icompare(\"T\") == 0 || token.icompare(\"F\") == 0", "head,TF");
  ExpectRefused("T;A=Boolean,true,T;", "_type >= rc_boolean && _type <= rc_datetime", "prior to 2");
  ExpectRefused("T;A=smallint,1", "pos != NOPOS", "prior to 2");
  ExpectRefused("Context;3;T;\"A\",x,true,\"1\",", "", "later than 2");
}

TEST(ContextText, ElementsThatCannotBeInsertedAreSkipped) {
  DebugLogCapture log;
  const Context context{LString("T;A=smallint,1,T;A=smallint,1,T;B=string,b,F;")};
  EXPECT_EQ(context.Count(), 2u);
  EXPECT_TRUE(log.Contains("Context::Context: Warning - failed on A"));
}

// A value that does not fit its element's type (found by fuzzing) cannot be inserted: the element
// is skipped with the warning of a failed insertion, so the getter of the type answers Xmsg
// instead of failing its check on what was read.
TEST(ContextText, ValuesThatDoNotFitTheirTypeAreSkipped) {
  struct Case {
    const char* text;
    void (*get)(const Context&);
  };
  const Case cases[] = {
      {"T;A=datetime,x,T;", [](const Context& c) { (void)c.GetDateTime("A"); }},
      {"T;A=smallint,99999,T;", [](const Context& c) { (void)c.GetSmallInt("A"); }},
      {"T;A=smallint,-32769,T;", [](const Context& c) { (void)c.GetSmallInt("A"); }},
      {"T;A=word,70000,T;", [](const Context& c) { (void)c.GetWord("A"); }},
      {"T;A=word,-1,T;", [](const Context& c) { (void)c.GetWord("A"); }},
      {"Context;3;T;\"A\",9,true,\"2024\",", [](const Context& c) { (void)c.GetDateTime("A"); }},
      {"Context;3;T;\"A\",2,true,\"40000\",", [](const Context& c) { (void)c.GetSmallInt("A"); }},
      {"Context;3;T;\"A\",0,true,\"\",", [](const Context& c) { (void)c.GetString("A"); }},
  };
  for (const Case& c : cases) {
    DebugLogCapture log;
    const Context context{LString(c.text)};
    EXPECT_EQ(context.Count(), 0u) << c.text;
    EXPECT_TRUE(log.Contains("Context::Context: Warning - failed on A")) << c.text;
    EXPECT_XMSG(c.get(context), "Unable to locate A in Context");
    EXPECT_EQ(Text(Context(context)), "T;") << c.text;
  }

  // The limits of each type are kept.
  const Context limits{LString("T;A=smallint,-32768,T;B=word,65535,T;C=datetime,20240305101112,F;D=datetime,NULL,F;")};
  EXPECT_EQ(limits.GetSmallInt("A"), -32768);
  EXPECT_EQ(limits.GetWord("B"), 65535);
  EXPECT_EQ(limits.GetDateTime("C"), DateTime::FromCollapsed("20240305101112"));
  EXPECT_TRUE(limits.GetDateTime("D").IsNull());

  // The remote procedure gives a context without the element.
  const RPCTableEntry* entry = LocateRPC("ParseContextString");
  ASSERT_NE(entry, nullptr);
  for (const char* text : {"T;A=datetime,x,T;", "T;A=smallint,99999,T;", "T;A=word,70000,T;"}) {
    VarArray params;
    params.Append(Variable(LString(text)));
    Variable result;
    LString error;
    ASSERT_TRUE(entry->Call(result, params, error)) << error.c_str();
    Context parsed;
    parsed << result;
    EXPECT_EQ(parsed.Count(), 0u) << text;
    EXPECT_XMSG((void)parsed.GetString("A"), "Unable to locate A in Context");
  }
}

// The remote procedure parses a client's text; a malformed text or a wrong parameter count
// fails the call with its message, never with a fatal check.
TEST(ContextText, ParseContextStringIsARemoteProcedure) {
  const RPCTableEntry* entry = LocateRPC("ParseContextString");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Type(), RPCTableEntry::RetParam);
  EXPECT_TRUE(entry->RequiresAuthentication());

  VarArray params;
  params.Append(Variable(LString("T;A=smallint,1,T;")));
  Variable result;
  LString error;
  ASSERT_TRUE(entry->Call(result, params, error)) << error.c_str();
  Context parsed;
  parsed << result;
  EXPECT_EQ(parsed.version.Number(), 3u);
  EXPECT_EQ(parsed.GetSmallInt("a"), 1);
  EXPECT_TRUE(parsed.Locate("A")().key);

  DebugLogCapture log;
  VarArray malformed;
  malformed.Append(Variable(LString("Context;0;T;")));
  EXPECT_FALSE(entry->Call(result, malformed, error));
  EXPECT_NE(std::string(error.c_str()).find("Compare(version, 0) != 0"), std::string::npos) << error.c_str();
  EXPECT_FALSE(log.Contains("Program Exception"));

  VarArray two = params;
  two.Append(Variable(LString("T;")));
  EXPECT_FALSE(entry->Call(result, two, error));
  EXPECT_NE(std::string(error.c_str()).find("params.Count() == 1"), std::string::npos) << error.c_str();
}

}  // namespace
