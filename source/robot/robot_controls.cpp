#include "robot/robot_controls.h"

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "collect/dbbase/oid.h"
#include "logic/period_services.h"
#include "model/robot.h"
#include "model/world.h"
#include "robot/robot_logic.h"
#include "robot/robot_modules.h"
#include "standard/check.h"
#include "standard/random.h"
#include "system/class_init.h"
#include "system/notifier.h"

#define kSourcePath "source\\robot\\robotcontrols"

namespace {

constexpr short kOpenEnded = 32767;

LONG ObjectNumber(const OId& id) { return static_cast<LONG>(id.Number()); }

// A draw below `count` for one firm, seeded from the game's own records (the firm and the world's
// next period), so that the same game assigns the same profiles every time it is played.
long SeededFixbotDraw(const OID_Firm& firm, short nextPeriod, long count) {
  const std::uint64_t seed =
      SplitMix64((static_cast<std::uint64_t>(static_cast<std::uint32_t>(ObjectNumber(firm))) << 16) ^
                 static_cast<std::uint16_t>(nextPeriod));
  std::mt19937_64 generator(seed);
  return static_cast<long>(generator() % static_cast<std::uint64_t>(count));
}

}  // namespace

void RegisterDefaultRobots() {
  RegisterRobotModule("ksglbot.dll");
  AssignFixbots();
}

void AssignFixbots() {
  WorldObjectCursor world;
  world.ToFirst();
  const short nextPeriod = world.Valid() ? static_cast<short>(std::as_const(world)->NextPeriod()) : 0;
  FirmObjectCursor firms;
  firms.ToFirst();
  KS_ASSERT(firms.Valid());
  for (; firms.Valid(); firms++) {
    const OID_Firm firm = std::as_const(firms)->ObjectId();
    std::vector<LString> names;
    RobotObjectCursor robots;
    for (robots.ToFirst(); robots.Valid(); robots++) {
      if (to_lower(std::as_const(robots)->TypeName()) != "fixbot") continue;
      if (std::as_const(robots)->IsFirmSpecific() && ::Compare(std::as_const(robots)->Firm_OID(), firm) != 0) continue;
      names.push_back(std::as_const(robots)->EasyBot());
    }
    if (std::as_const(firms)->EasyBot().length() == 0 && !names.empty()) {
      const long i = SeededFixbotDraw(firm, nextPeriod, static_cast<long>(names.size()));
      firms->EasyBot(names[static_cast<size_t>(i)].substr(0, 25));
      firms.Update();
    }
  }
}

OID_Robot FindRobotForFirm(const OID_Firm& firm, const LString& robotType) {
  FirmObjectCursor firmCursor;
  firmCursor.SetTo(firm);
  KS_ASSERT(firmCursor.Valid());
  const LString easyBot = std::as_const(firmCursor)->EasyBot();
  RobotObjectCursor robots;
  for (robots.ToFirst(); robots.Valid(); robots++)
    if (std::as_const(robots)->TypeName().icompare(robotType) == 0 && std::as_const(robots)->EasyBot().icompare(easyBot) == 0)
      return std::as_const(robots)->ObjectId();
  return OID_Robot();
}

OID_Robot RobotOfFirmInPeriod(const OID_Firm& firm, const short& period) {
  RobotControlFirmRobotCursor controls;
  controls.Restrict(RobotControlFirmRobotKey(firm));
  for (; controls.Valid(); controls++)
    if (controls->InPeriodRange(period)) return std::as_const(controls)->Robot_OID();
  return OID_Robot();
}

void ClearRobotControls(const OID_Firm& firm, const short& start) {
  RobotControlFirmRobotCursor controls;
  controls.Restrict(RobotControlFirmRobotKey(firm));
  std::vector<OID_RobotControl> removed;
  std::vector<OID_RobotControl> shortened;
  for (; controls.Valid(); controls++) {
    if (std::as_const(controls)->StartPeriod() >= start)
      removed.push_back(std::as_const(controls)->ObjectId());
    else if (std::as_const(controls)->EndPeriod() >= start)
      shortened.push_back(std::as_const(controls)->ObjectId());
  }
  for (const OID_RobotControl& id : removed) {
    RobotControlObjectCursor control;
    control.SetTo(id);
    if (control.Valid()) control.Remove();
  }
  for (const OID_RobotControl& id : shortened) {
    RobotControlObjectCursor control;
    control.SetTo(id);
    if (!control.Valid()) continue;
    control->EndPeriod(static_cast<short>(start - 1));
    control.Update();
  }
}

void AddRobotControl(const OID_Firm& firm, const OID_Robot& robot, const short& start, const LONG& level) {
  RobotObjectCursor cursor;
  cursor.SetTo(robot);
  KS_ASSERT(cursor.Valid());
  if (std::as_const(cursor)->IsFirmSpecific()) KS_ASSERT(::Compare(std::as_const(cursor)->Firm_OID(), firm) == 0);
  ClearRobotControls(firm, start);
  RobotControl control;
  control.Robot_OID(robot);
  control.Firm_OID(firm);
  control.Level(level);
  control.StartPeriod(start);
  control.EndPeriod(kOpenEnded);
  RobotControlObjectCursor controls;
  controls.Insert(control);
}

void SetRobotTypeForFirms(const OID_Firm&, const short& period, const LString& robotType) {
  RegisterDefaultRobots();
  std::vector<OID_Firm> firms;
  FirmObjectCursor walk;
  for (walk.ToFirst(); walk.Valid(); walk++) firms.push_back(std::as_const(walk)->ObjectId());
  for (const OID_Firm& firm : firms) {
    const OID_Robot robot = FindRobotForFirm(firm, robotType);
    if (::Valid(robot)) AddRobotControl(firm, robot, period, 100);
  }
}

void SetRobotForFirm(const LString& robotType, const OID_Firm& firm, const short& period) {
  SetRobotTypeForFirms(firm, period, robotType);
}

void SetupRobots(const OID_Firm& firm, const LString& robotType) {
  WorldObjectCursor world;
  world.ToFirst();
  KS_ASSERT(world.Items() == 1);
  SetRobotTypeForFirms(firm, static_cast<short>(std::as_const(world)->NextPeriod()), robotType);
}

void _MakeRobotDecisions(baseNotifier& notifier, const Context& context, const OID_Firm& firm) {
  WorldObjectCursor world;
  world.ToFirst();
  KS_ASSERT(world.Valid());
  const short period = static_cast<short>(std::as_const(world)->NextPeriod());
  notifier.Process("Making Robot Decisions ");
  // The controls to run are collected first: a robot's decisions write to the database.
  std::vector<OID_RobotControl> running;
  std::vector<LString> firmNames;
  RobotControlObjectCursor controls;
  for (controls.ToFirst(); controls.Valid(); controls++) {
    FirmObjectCursor controlFirm = std::as_const(controls)->Firm();
    const bool otherFirm = !::Valid(firm) || ::Compare(std::as_const(controls)->Firm_OID(), firm) != 0;
    if (!otherFirm || !controls->InPeriodRange(period)) continue;
    running.push_back(std::as_const(controls)->ObjectId());
    firmNames.push_back(std::as_const(controlFirm)->FirmName());
  }
  for (size_t i = 0; i < running.size(); ++i) {
    notifier.Doing(firmNames[i]);
    RobotBase robot(running[i], context);
    robot.MakeDecisions();
    notifier.Tick();
  }
}

namespace {

// The period calculation runs the robots through this.
void RegisterRobotDecisions() { SetRobotDecisionMaking(&_MakeRobotDecisions); }
void UnregisterRobotDecisions() { SetRobotDecisionMaking(nullptr); }
baseClassInit g_robotDecisions(&RegisterRobotDecisions, &UnregisterRobotDecisions, 20000, "source\\robot\\robotctl",
                               __LINE__);

}  // namespace
