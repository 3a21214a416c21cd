#include "exdata/triggers/triggers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pubdata/reports/trigger_blocks.h"
#include "support/lstring_text.h"
#include "support/trigger_fixture.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;

// One block as text: "Name{section|type|value|order|p1:t1,p2:t2;...}".
std::string BlockText(const TriggerResourceList& block) {
  std::string text = Str(static_cast<const LString&>(block)) + "{";
  for (TriggerResourceList::Cursor c(block); c.Valid(); c++) {
    const TriggerResource& r = *c;
    text += Str(r.Section()) + "|" + Str(r.Type()) + "|" + Str(r.Value()) + "|" + std::to_string(r.Order()) + "|";
    for (unsigned int i = 0; i < r.Count(); ++i) text += (i ? "," : "") + Str(r.Param(i)) + ":" + Str(r.ParamType(i));
    text += ";";
  }
  return text + "}";
}

std::vector<std::string> BlocksText(const TriggerBlockList& blocks) {
  std::vector<std::string> out;
  for (TriggerBlockList::Cursor c(blocks); c.Valid(); c++) out.push_back(BlockText(*c));
  return out;
}

struct ScriptFixture {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator{rows};
  TriggerBlockList blocks;
  std::string error;
  ScriptFixture() {
    generator.Add("UserName", LString("ann"), false);
    generator.Add("LoggedIn", true, false);
    generator.Add("IsAdmin", LONG{0}, false);
    generator.Add("CurrentPeriod", LONG{7}, false);
  }
  // Runs a script text stored under "T" in the fixture database.
  void RunText(const std::string& script) {
    generator.storedScripts.emplace("T", script);
    Triggers triggers;
    try {
      triggers.Load("T", &generator, blocks, false, true);
    } catch (const Xmsg& e) {
      error = Str(e.why());
    }
  }
};

TEST(Triggers, PlayBindsArgumentsToTheTemplate) {
  ScriptFixture f;
  f.RunText(
      "RESOURCES\nStatus(message, colour):\nStatusMessage=(message)\nColour=(colour)\nAction=doNotify(message, "
      "\"now\")\nEND\nEND\nPLAY Status(\"Hi\", \"Green\")\n");
  ASSERT_EQ(f.error, "");
  EXPECT_EQ(BlocksText(f.blocks),
            std::vector<std::string>{"Status{Status|StatusMessage|Hi|0|;Status|Colour|Green|0|;Status|Action|doNotify|0|"
                                     "Hi:message,now:string;}"});
}

TEST(Triggers, DeclarationRules) {
  struct DeclarationCase {
    const char* script;
    std::vector<std::string> blocks;
    const char* error;
  } cases[] = {
      // declared twice (any case): the first parameter list, the entries of both
      {"RESOURCES\nT(a):\nX=(a)\nEND\nt(b):\nY=1\nEND\nEND\nPLAY T(5)", {"T{T|X|5|0|;T|Y|1|0|;}"}, nullptr},
      {"RESOURCES\nLogic:\nLogicSlot:\nDemand(\"m\")\nSupply(\"s\")\nEND\nEND\nEND\nPLAY Logic",
       {"Logic{Logic|LogicSlot|Demand|0|m:string;Logic|LogicSlot|Supply|1|s:string;}"}, nullptr},
      {"RESOURCES\nT(name):\nText=()\nEND\nEND\nPLAY T(1)", {"T{T|Text|()|0|;}"}, nullptr},
      {"RESOURCES\nT(name):\nText=(other)\nEND\nEND", {}, "~Unknown value substitution other"},
      {"RESOURCES\nT(name):\nText=x(other)\nEND\nEND", {}, "~Unknown parameter other"},
      {"RESOURCES\nT(a, b):\nSplash=(a)(b)\nEND\nEND\nPLAY T(1, 2)", {"T{T|Splash|1|0|2:b;}"}, nullptr},
      {"RESOURCES\nT(a, ):\nX=1\nEND\nEND", {}, "~Invalid parameters in RESOURCE statement"},
      {"RESOURCES\nT(a) x:\nX=1\nEND\nEND", {}, "~x follows parameters in resource statement !"},
      {"RESOURCES\nT(a, b, c):\nX=1\nEND\nEND\nPLAY T(1, 2)", {}, "~Resource T requires 3 parameters"},
      {"RESOURCES\nT(a):\nX=1\nEND\nEND\nPLAY T (1)", {}, "~Resource T requires 1 parameters"},
      {"IF (0)\nPLAY Nothing\nEND", {}, "~Nothing resource is not in the script"},
      {"IF (0)\nRESOURCES\nT:\nX=1\nEND\nEND\nEND\nPLAY T", {"T{T|X|1|0|;}"}, nullptr},
      {"RESOURCES\nEmpty:\nEND\nEND\nPLAY Empty", {"Empty{}"}, nullptr},
      {"PLAY", {}, "~Empty play statements are not allowed"},
      {"PLAY <file>", {}, "~Play statements loaded from file are not allowed"},
      {"PLAY {data}", {}, "~Play statements loaded from data are not allowed"},
      {"RESOURCES\nT:\nX=1\n", {}, "~Unexpected statement"},  // a declaration without its END
  };
  for (const DeclarationCase& c : cases) {
    ScriptFixture f;
    f.RunText(c.script);
    EXPECT_EQ(BlocksText(f.blocks), c.blocks) << c.script;
    if (c.error == nullptr)
      EXPECT_EQ(f.error, "") << c.script;
    else
      EXPECT_NE(f.error.find(c.error + 1), std::string::npos) << c.script << "\n--- got: " << f.error;
  }
}

TEST(Triggers, Contexts) {
  ScriptFixture f;
  f.RunText(
      "ADDCONTEXT a=1\nADDCONTEXT c b=1:smallint:true, d=UserName, e=true\nADDCONTEXT c n=\"x\":bool\nADDCONTEXT "
      "c o=12:oid\nADDCONTEXT c w=1:word\nRESOURCES\nT:\nX=1\nEND\nEND\nPLAY T WITH c\nADDCONTEXT z\nADDCONTEXT z "
      "FROM c\nCLOSECONTEXT c\nPLAY T WITH z\n");
  ASSERT_EQ(f.error, "");
  const Context& output = f.blocks;
  EXPECT_EQ(Str(output.GetString("a")), "1");
  TriggerBlockList::Cursor block(f.blocks);
  ASSERT_TRUE(block.Valid());
  const Context& played = *block;
  EXPECT_EQ(played.Exists("b"), rc_smallint);
  EXPECT_EQ(played.GetSmallInt("b"), 1);
  EXPECT_EQ(Str(played.GetString("d")), "ann");
  EXPECT_EQ(Str(played.GetString("e")), "true");
  EXPECT_EQ(played.Exists("n"), rc_unknown);  // a failed conversion adds nothing
  EXPECT_EQ(played.GetOId("o").Number(), 12u);
  EXPECT_EQ(played.Exists("w"), rc_unknown);  // "word" is logged and skipped
  block++;
  ASSERT_TRUE(block.Valid());
  EXPECT_EQ(static_cast<const Context&>(*block).GetSmallInt("b"), 1);

  struct ContextCase {
    const char* script;
    const char* error;
  } cases[] = {
      {"ADDCONTEXT c a=1:bogus", "Bad type in AddContext - bogus in a"},
      {"ADDCONTEXT a=1:bogus", nullptr},
      {"ADDCONTEXT a = 1", "Bad name in AddContext - zero length"},
      {"ADDCONTEXT c a=1:string:maybe", "Bad key in AddContext - key must be true or false maybe in a"},
      {"ADDCONTEXT c x y", "Bad syntax in ADDCONTEXT at x - was expecting FROM"},
      {"CLOSECONTEXT nothing", "CLOSECONTEXT: Failed to locate nothing"},
      {"ADDCONTEXT c\nADDCONTEXT c FROM c", "ADDCONTEXT: the context c cannot be merged into itself"},
      {"RESOURCES\nT:\nX=1\nEND\nEND\nPLAY T WITH nothing", "Failed to locate context nothing"},
  };
  for (const ContextCase& c : cases) {
    ScriptFixture g;
    g.RunText(c.script);
    if (c.error == nullptr)
      EXPECT_EQ(g.error, "") << c.script;
    else
      EXPECT_EQ(g.error.rfind(c.error, 0), 0u) << c.script << "\n--- got: " << g.error;
  }
}

TEST(Triggers, StartUpScriptEndToEnd) {
  ScriptFixture f;
  Triggers triggers;
  triggers.Load("STARTUP", &f.generator, f.blocks, true, false);
  EXPECT_EQ(BlocksText(f.blocks),
            (std::vector<std::string>{"Caption{Caption|Text|Kelk Business Simulation - ann|0|;Caption|Icon|App|0|;}",
                                      "Splash{Splash|Picture|splash.png|0|;Splash|Delay|3|0|;Splash|Action|ShowSplash|0|"
                                      "3:seconds,fade:string;}"}));
  EXPECT_EQ(Str(static_cast<const Context&>(f.blocks).GetString("Period")), "7.0");

  LString logicalName;
  bool ableToCache = false;
  Triggers reader;
  reader.GetData(logicalName, ableToCache, "STARTUP", true);
  EXPECT_EQ(Str(logicalName), "StartUp");
  EXPECT_TRUE(ableToCache);
  reader.GetData(logicalName, ableToCache, "MAINMENU", true);
  EXPECT_EQ(Str(logicalName), "MainMenu");
  EXPECT_FALSE(ableToCache);
}

TEST(Triggers, MenuScriptEndToEnd) {
  ScriptFixture f;
  Triggers triggers;
  triggers.Load("MAINMENU", &f.generator, f.blocks, true, false);
  EXPECT_EQ(BlocksText(f.blocks),
            (std::vector<std::string>{"MenuItem{MenuItem|Label|Decisions|0|;MenuItem|Command|OpenDecisions|0|;}",
                                      "MenuItem{MenuItem|Label|Reports|0|;MenuItem|Command|OpenReports|0|;}",
                                      "EndLevel{}"}));
  TriggerBlockList::Cursor first(f.blocks);
  const Context& menu = *first;
  EXPECT_EQ(menu.GetSmallInt("Level"), 1);
  EXPECT_EQ(Str(menu.GetString("Owner")), "ann");
}

TEST(Triggers, LogicScriptEndToEnd) {
  ScriptFixture f;
  Triggers triggers;
  std::ostringstream debug;
  triggers.Load(debug, "PERIODLOGIC", &f.generator, f.blocks, true, false);
  EXPECT_EQ(BlocksText(f.blocks),
            (std::vector<std::string>{
                "Logic{Logic|LogicSlot|Demand|0|market:string;Logic|LogicSlot|Production|1|plant:string;Logic|"
                "LogicSlot|Finance|2|bank:string;}",
                "Segment{Segment|Name|Alpha Bikes|0|;Segment|Sales|1200.500000|0|;}",
                "Segment{Segment|Name|Gamma Wheels|0|;Segment|Sales|1500.0|0|;}",
                "Segment{Segment|Name|Epsilon Ride|0|;Segment|Sales|950.0|0|;}"}));
  EXPECT_NE(debug.str().find("PLAY Logic"), std::string::npos);  // the script was echoed
}

TEST(Triggers, FailedRunLeavesNoBlocks) {
  ScriptFixture f;
  f.RunText("RESOURCES\nT:\nX=1\nEND\nEND\nPLAY T\nx = NOSUCH\n");
  EXPECT_TRUE(BlocksText(f.blocks).empty());
  EXPECT_EQ(f.error.rfind("Could not evaluate", 0), 0u) << f.error;
  Triggers none;
  TriggerBlockList blocks;
  EXPECT_EQ(testing_support::XmsgText([&] { none.Load("NOTASCRIPT", &f.generator, blocks, true, false); }),
            "Could not find trigger resource NOTASCRIPT");
  Triggers fromDb;
  fromDb.Load("NOTSTORED", &f.generator, blocks, false, true);  // not in the database: nothing runs
  EXPECT_TRUE(BlocksText(blocks).empty());
}

}  // namespace
