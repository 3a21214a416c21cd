#include "robot/robot_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "db_testing/test_databases.h"
#include "document/scenario/robot_data.h"
#include "model/robot.h"
#include "model/world.h"
#include "robot/robot_doc.h"
#include "robot/robot_logic.h"
#include "robot/robot_modules.h"
#include "standard/exceptions.h"
#include "standard/profile.h"
#include "support/model_table_database.h"
#include "support/xmsg_text.h"
#include "system/module_loader.h"
#include "system/notifier.h"

using testing_support::InsertModelRecord;
using testing_support::ModelTableDatabase;
using testing_support::XmsgText;

namespace {

// The notifier of a test run (its texts and ticks are not looked at).
class RecordingRobotNotifier : public baseNotifier {
 public:
  void Begin() override {}
  void End() override {}
  void ValueUpdate(const unsigned int&, const type&) override {}
};

class RobotSupport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(model.Created());
    InsertModelRecord<WorldObjectCursor>([](World& world) { world.NextPeriod(5); });
  }

  OID_Firm AddFirm(const char* name, const char* easyBot = "") {
    return InsertModelRecord<FirmObjectCursor>([&](Firm& firm) {
      firm.FirmName(name);
      firm.EasyBot(easyBot);
    });
  }
  OID_Robot AddRobot(const char* module, const char* type, const char* easyBot = "", LONG flags = 0,
                     const char* profile = "") {
    return InsertModelRecord<RobotObjectCursor>([&](Robot& robot) {
      robot.DLLPath(module);
      robot.Name(type);
      robot.TypeName(type);
      robot.EasyBot(easyBot);
      robot.TypeFlags(flags);
      robot.FixbotData(IniResource(profile, static_cast<unsigned int>(std::string(profile).size())));
    });
  }
  OID_RobotControl AddControl(const OID_Firm& firm, const OID_Robot& robot, short start, short end) {
    return InsertModelRecord<RobotControlObjectCursor>([&](RobotControl& control) {
      control.Firm_OID(firm);
      control.Robot_OID(robot);
      control.StartPeriod(start);
      control.EndPeriod(end);
      control.Level(100);
    });
  }
  static std::string EasyBotOf(const OID_Firm& firm) {
    FirmObjectCursor cursor;
    cursor.SetTo(firm);
    return cursor->EasyBot().c_str();
  }
  // The controls of a firm as "start-end" in index order.
  static std::string ControlsOf(const OID_Firm& firm) {
    RobotControlFirmRobotCursor controls;
    controls.Restrict(RobotControlFirmRobotKey(firm));
    std::string text;
    for (; controls.Valid(); controls++)
      text += (text.empty() ? "" : " ") + std::to_string(controls->StartPeriod()) + "-" +
              std::to_string(controls->EndPeriod());
    return text;
  }

  // The small test back-end keeps no blobs (the robots' profiles).
  static bool StoresBlobs() { return db_testing::BackEndModule() == std::string("kstable"); }

  ModelTableDatabase model{db_testing::BackEndModule()};
  RecordingRobotNotifier notifier;
};

}  // namespace

TEST_F(RobotSupport, DecisionRunTakesControlsInRangeOfNextPeriodAndSkipsTheGivenFirm) {
  const OID_Robot robot = AddRobot("ksrobotplug", "SmartBot");
  const OID_Firm endsNow = AddFirm("EndsNow");
  const OID_Firm startsLater = AddFirm("StartsLater");
  const OID_Firm player = AddFirm("Player");
  AddControl(endsNow, robot, 2, 5);
  AddControl(startsLater, robot, 6, 32767);
  AddControl(player, robot, 1, 32767);

  _MakeRobotDecisions(notifier, Context(), OID_Firm());
  EXPECT_EQ(EasyBotOf(endsNow), "+5");
  EXPECT_EQ(EasyBotOf(startsLater), "");
  EXPECT_EQ(EasyBotOf(player), "+5");

  _MakeRobotDecisions(notifier, Context(), player);
  EXPECT_EQ(EasyBotOf(endsNow), "+5+5");
  EXPECT_EQ(EasyBotOf(player), "+5");
}

TEST_F(RobotSupport, EveryLogicLoadAddsItsModuleToTheLibraryList) {
  const OID_Robot robot = AddRobot("ksrobotplug", "SmartBot");
  const OID_RobotControl control = AddControl(AddFirm("One"), robot, 1, 32767);
  const DWORD before = RobotLibraryCount();
  for (int i = 0; i < 2; ++i) {
    RobotBase first(control, Context());
    first.MakeDecisions();
  }
  EXPECT_EQ(RobotLibraryCount(), before + 2);
}

TEST_F(RobotSupport, RobotObjectMakesDocumentOnceForNextPeriodAndPassesOnlyXmsg) {
  const OID_Firm firm = AddFirm("One");
  RobotBase robot(AddControl(firm, AddRobot("ksrobotplug", "SmartBot"), 1, 32767), Context());
  RobotDoc* doc = robot.GetDocument();
  EXPECT_EQ(doc, robot.GetDocument());
  EXPECT_EQ(doc->DecisionPeriod(), 5);
  EXPECT_EQ(doc->GamePeriod(), 4);
  RobotLogic* logic = robot.GetLogic();
  EXPECT_EQ(logic, robot.GetLogic());
  robot.MakeDecisions();
  robot.MakeDecisions();
  EXPECT_EQ(EasyBotOf(firm), "+5+5");

  struct Case {
    const char* module;
    const char* type;
    std::string error;
  };
  const Case cases[] = {
      {"ksrobotplug", "throws-int", "Unknown exception while making robot decisions"},
      {"ksrobotplug", "throws-xmsg", "x"},
      {"ksrobotplug", "no-logic", "Can't create robot logic from robot module ksrobotplug"},
      {"", "SmartBot", "Can't find CreateRobotLogic function inside robot module "},
      {"ksrobottest", "SmartBot", "Can't find CreateRobotLogic function inside robot module ksrobottest"},
      {"ksinittesta", "SmartBot", "Can't load robot module ksinittesta"},
      {"nosuchmodule", "SmartBot", "Can't load robot module nosuchmodule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + std::string(" in ") + c.module);
    RobotBase failing(AddControl(firm, AddRobot(c.module, c.type), 1, 32767), Context());
    EXPECT_EQ(XmsgText([&] { failing.MakeDecisions(); }), c.error);
  }
}

TEST_F(RobotSupport, ModulesOutsideTheProgramFoldersOrNamedByPathAreRefused) {
  LString installed = "ksrobotplug";
  ASSERT_TRUE(SearchExecutable(installed));
  const std::string paths[] = {installed.c_str(), "../lib/ksrobotplug", "./ksrobotplug", "..\\ksrobotplug", ".."};
  const OID_Firm firm = AddFirm("One");
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    RobotBase robot(AddControl(firm, AddRobot(path.c_str(), "SmartBot"), 1, 32767), Context());
    EXPECT_EQ(XmsgText([&] { robot.MakeDecisions(); }), "Can't load robot module " + path);
    EXPECT_EQ(XmsgText([&] { RegisterRobotModule(path.c_str()); }), "Can't load robot module " + path);
  }
}

TEST_F(RobotSupport, RegisteringStoresEachNewRobotOnceAndKeepsEarlierRecords) {
  RegisterRobotModule("ksrobotplug");
  RobotDLLPathNameCursor alpha;
  alpha.Restrict(RobotDLLPathNameKey("ksrobotplug", "Alpha"));
  ASSERT_TRUE(alpha.Valid());
  EXPECT_EQ(std::string(alpha->TypeName().c_str()), "FixBot");
  EXPECT_EQ(std::string(alpha->EasyBot().c_str()), "alpha");
  EXPECT_EQ(alpha->TypeFlags(), Robot::kFixBot);
  EXPECT_EQ(alpha->FromLevel(), 100);
  EXPECT_EQ(alpha->ToLevel(), 150);
  EXPECT_EQ(alpha->Features(), 16383);
  if (StoresBlobs()) {
    EXPECT_EQ(std::string(Profile(alpha->FixbotData()).GetString("Properties", "Description").c_str()), "test");
  }
  alpha->Description("changed");
  alpha.Update();

  RegisterRobotModule("ksrobotplug");
  RobotObjectCursor all;
  EXPECT_EQ(all.Items(), 2u);
  RobotDLLPathNameCursor again;
  again.Restrict(RobotDLLPathNameKey("ksrobotplug", "Alpha"));
  EXPECT_EQ(std::string(again->Description().c_str()), "changed");

  EXPECT_EQ(XmsgText([] { RegisterRobotModule("ksrobottest"); }),
            "Can't find GetRobotDescriptions function inside robot module.\nksrobottest is probably not a valid "
            "Orbweave+ robot module ");
}

TEST_F(RobotSupport, NewControlShortensEarlierOnesAndReplacesLaterOnes) {
  const OID_Firm firm = AddFirm("One");
  const OID_Firm other = AddFirm("Two");
  const OID_Robot robot = AddRobot("ksrobotplug", "SmartBot");
  AddControl(firm, robot, 1, 2);
  AddControl(firm, robot, 3, 32767);
  AddControl(firm, robot, 7, 9);
  AddControl(other, robot, 3, 32767);
  AddRobotControl(firm, robot, 6, 100);
  EXPECT_EQ(ControlsOf(firm), "1-2 3-5 6-32767");
  EXPECT_EQ(ControlsOf(other), "3-32767");
  EXPECT_EQ(RobotOfFirmInPeriod(firm, 4).Number(), robot.Number());
  EXPECT_FALSE(::Valid(RobotOfFirmInPeriod(other, 2)));
}

TEST_F(RobotSupport, FixedProfilesAreAssignedByTheGameAndFoundByType) {
  const OID_Firm firms[] = {AddFirm("One"), AddFirm("Two"), AddFirm("Three"), AddFirm("Four", "kept")};
  AssignFixbots();  // no fixed robot yet: nothing to assign
  EXPECT_EQ(EasyBotOf(firms[0]), "");

  AddRobot("ksrobotplug", "FixBot", "alpha");
  AddRobot("ksrobotplug", "FixBot", "beta");
  AddRobot("ksrobotplug", "FixBot", "gamma");
  AddRobot("ksrobotplug", "FixBot", "only-two", Robot::kFirmSpecific, "[Properties]\r\nFirmName=Two\r\n");
  AssignFixbots();
  std::string assigned;
  for (const OID_Firm& firm : firms) assigned += EasyBotOf(firm) + " ";
  EXPECT_EQ(EasyBotOf(firms[3]), "kept");
  for (int i = 0; i < 3; ++i) EXPECT_NE(EasyBotOf(firms[i]), "") << i;
  if (StoresBlobs()) {
    EXPECT_NE(EasyBotOf(firms[0]), "only-two");  // a firm-specific profile serves only its firm
    EXPECT_NE(EasyBotOf(firms[2]), "only-two");
  }

  // The same game assigns the same profiles again.
  for (int i = 0; i < 3; ++i) {
    FirmObjectCursor cursor;
    cursor.SetTo(firms[i]);
    cursor->EasyBot("");
    cursor.Update();
  }
  AssignFixbots();
  std::string again;
  for (const OID_Firm& firm : firms) again += EasyBotOf(firm) + " ";
  EXPECT_EQ(again, assigned);

  const OID_Robot smart = AddRobot("ksrobotplug", "SmartBot", "");
  const OID_Firm unassigned = AddFirm("Five");
  EXPECT_EQ(FindRobotForFirm(unassigned, "smartbot").Number(), smart.Number());
  EXPECT_FALSE(::Valid(FindRobotForFirm(firms[3], "SmartBot")));
}
