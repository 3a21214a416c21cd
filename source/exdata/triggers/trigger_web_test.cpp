#include "exdata/triggers/trigger_web.h"

#include <gtest/gtest.h>

#include <string>

#include "pubdata/reports/report_data.h"
#include "pubdata/reports/report_render.h"
#include "support/lstring_text.h"
#include "support/trigger_fixture.h"

namespace {

using testing_support::Str;

struct WebRun {
  std::string page;
  std::string type;
  std::string error;
  TwoTupleList pairs;
};

struct WebFixture {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator{rows};
  WebFixture() {
    generator.Add("UserName", LString("<b>ann</b>"), false);
    generator.Add("page", LString("1"), false);
    generator.cache.reports["SalesSummary"] = ReportData();
  }
  WebRun Run(const std::string& name, bool fromDatabase) {
    WebRun run;
    run.pairs += TwoTuple(LString("page"), LString("1"));
    TriggerWeb web;
    MemBuffer page;
    LString type;
    try {
      web.Load(page, type, run.pairs, LString(name.c_str()), &generator, !fromDatabase, fromDatabase);
    } catch (const Xmsg& error) {
      run.error = Str(error.why());
    }
    run.page = std::string(page.DataPtr(), page.Len());
    run.type = Str(type);
    return run;
  }
  WebRun RunText(const std::string& script) {
    generator.storedScripts.emplace("W", script);
    return Run("W", true);
  }
};

std::string PairText(const TwoTupleList& pairs, const char* name) {
  const TwoTuple* pair = pairs.Find(name);
  return pair == nullptr ? "(none)" : Str(static_cast<LString>(*pair));
}

TEST(TriggerWeb, HomePageEscapesValuesAndKeepsLiterals) {
  WebFixture fixture;
  const WebRun run = fixture.Run("WEBHOME", false);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.type, "text/html");
  EXPECT_EQ(run.page, "<html><body>\n<h1>Welcome &lt;b&gt;ann&lt;/b&gt;</h1>\n" +
                          Str(GenerateQHTM_HTML(ReportData())) + "</body></html>\n");
  EXPECT_EQ(PairText(run.pairs, "lastpage"), "home");
  EXPECT_EQ(PairText(run.pairs, "page"), "1");
}

TEST(TriggerWeb, RedirectStaysWithinTheSite) {
  WebFixture fixture;
  fixture.generator.Add("page", LString("2"), false);
  const WebRun run = fixture.Run("WEBHOME", false);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.page, "/reports?page=2");
  EXPECT_EQ(run.type, "redirect");

  // Targets come from values ("//" in a script line starts a comment).
  const char* refused[] = {"http://evil.example/", "//evil.example", "/\\evil.example", "login",
                           "/a\r\nSet-Cookie: x=1"};
  for (const char* target : refused) {
    WebFixture other;
    other.generator.Add("Target", LString(target), false);
    const WebRun bad = other.RunText("WRITELN \"A\"\nREDIRECT Target\n");
    EXPECT_EQ(bad.error.rfind("REDIRECT: only addresses within the site are allowed: ", 0), 0u) << target << bad.error;
    EXPECT_EQ(bad.page, "A\n") << target;  // the page written so far comes back
    EXPECT_EQ(bad.type, "");
  }
  WebFixture ok;
  const WebRun after = ok.RunText("WRITELN \"A\"\nREDIRECT \"/login\"\nWRITELN \"B\"\nCONTENTTYPE \"text/plain\"\n");
  EXPECT_EQ(after.page, "/login");
  EXPECT_EQ(after.type, "redirect");
}

TEST(TriggerWeb, SessionValuesAndIncludedReports) {
  WebFixture fixture;
  const WebRun run = fixture.RunText(
      "SETSESSION Page = 3\nWRITELN page\nSETSESSION Title = \"Sales <Q1>\"\nWRITE title\nINCLUDEREPORT "
      "\"No<such>\"\nWRITE \"end\"");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.page,
            "3.0\nSales &lt;Q1&gt;Error:  Unable to load report No&lt;such&gt;.  Error was report No&lt;such&gt; is not "
            "known &lt;here&gt;<br>\nend");
  EXPECT_EQ(PairText(run.pairs, "page"), "3");
  EXPECT_EQ(PairText(run.pairs, "title"), "Sales <Q1>");
  EXPECT_EQ(Str(fixture.generator.GetString("page")), "3");

  WebFixture empty;
  EXPECT_EQ(empty.RunText("SETSESSION = 3").error.rfind("SETSESSION needs a name", 0), 0u);
  WebFixture skipped;
  EXPECT_EQ(skipped.RunText("IF (0)\nSETSESSION = 3\nEND").error.rfind("SETSESSION needs a name", 0), 0u);
}

TEST(TriggerWeb, NestedWritesKeepEscaping) {
  WebFixture fixture;
  const WebRun run = fixture.RunText(
      "FUNCTION Tag(t)\nWRITE \"<i>\"\nRETURN t\nend function\nWRITELN \"<p>\" & Tag(\"x\") & UserName\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.page, "<i><p>x&lt;b&gt;ann&lt;/b&gt;\n");
}

TEST(TriggerWeb, OperatorsSeePlainValuesAndTheWrittenTextIsEscaped) {
  // Operators work on the values as they are; only the parts of the finished text that came
  // from outside the script's own literals are escaped.
  struct Case {
    const char* script;
    const char* page;
  } cases[] = {
      {"WRITELN (UserName == \"<b>ann</b>\")", "1\n"},
      {"x = (UserName == \"<b>ann</b>\")\nWRITELN x", "1.0\n"},
      {"WRITE UserName & \"<br>\"", "&lt;b&gt;ann&lt;/b&gt;<br>"},
      {"WRITE \"<p>\" & (UserName & \"<i>\") & UserName", "<p>&lt;b&gt;ann&lt;/b&gt;<i>&lt;b&gt;ann&lt;/b&gt;"},
      {"WRITE (UserName & \"x\") == \"<b>ann</b>x\"", "1"},
      {"WRITE !(UserName == \"<b>\")", "1"},
      {"WRITE \"<q>\"", "<q>"},
  };
  for (const Case& c : cases) {
    WebFixture fixture;
    const WebRun run = fixture.RunText(c.script);
    EXPECT_EQ(run.error, "") << c.script;
    EXPECT_EQ(run.page, c.page) << c.script;
  }
}

TEST(TriggerWeb, FailedScriptReturnsWhatItWrote) {
  WebFixture fixture;
  const WebRun run = fixture.RunText("CONTENTTYPE \"text/html\"\nWRITE \"partial\"\nx = NOSUCH\n");
  EXPECT_EQ(run.page, "partial");
  EXPECT_EQ(run.type, "text/html");
  EXPECT_EQ(run.error.rfind("Could not evaluate", 0), 0u);
  EXPECT_EQ(PairText(run.pairs, "lastpage"), "(none)");
}

TEST(TriggerWeb, EscapingHelpers) {
  EXPECT_EQ(Str(EscapeHTMLText("a<b>&\"c'")), "a&lt;b&gt;&amp;&quot;c&#39;");
  EXPECT_TRUE(IsSiteAddress("/"));
  EXPECT_TRUE(IsSiteAddress("/reports?x=http://y"));
  EXPECT_FALSE(IsSiteAddress(""));
  EXPECT_FALSE(IsSiteAddress("https://x"));
  EXPECT_FALSE(IsSiteAddress("//x"));
  EXPECT_FALSE(IsSiteAddress("/a\nb"));
}

}  // namespace
