#include "robot/robot_modules.h"

#include <utility>
#include <memory>
#include <vector>

#include "document/scenario/robot_data.h"
#include "model/robot.h"
#include "platform/dynamic_library.h"
#include "robot/robot_logic.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_version.h"
#include "system/class_init.h"
#include "system/critical_section.h"
#include "system/module_loader.h"
#include "system/module_owned.h"

#define kSourcePath "source\\robot\\robotmodules"

namespace {

// The modules loaded for logics. `handles` is the library list: absent until the first logic is
// made, one handle per load; the wrappers keep the modules loaded until the process ends.
struct RobotLibraries {
  _SysCriticalSection lock{kSourcePath, __LINE__};
  std::unique_ptr<std::vector<HINSTANCE>> handles;
  std::vector<ModuleWrapper> loads;
};

RobotLibraries& RobotLibrariesOf() {
  static ProcessLifetime<RobotLibraries> libraries;
  return libraries.get();
}

void DiscardRobotLibraryList() {
  RobotLibraries& libraries = RobotLibrariesOf();
  _BeginCriticalSection hold(libraries.lock, "DiscardRobotLibraryList", kSourcePath, __LINE__);
  libraries.handles.reset();
}

baseClassInit g_robotLibraryListExit(nullptr, &DiscardRobotLibraryList, 20000, kSourcePath, __LINE__);

// Whether the name is a bare module name of an installed robot plug-in: no path, found in the
// program's module folders, and tagged as a robot module in its version block.
bool IsInstalledRobotModule(const LString& moduleName) {
  const std::string name = moduleName.c_str();
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
    DebugString("Robot module " + moduleName + " is not a bare module name - refused", kSourcePath, __LINE__);
    return false;
  }
  LString path = moduleName;
  if (!SearchExecutable(path)) return false;
  if (GetExecutablesWithVersionTag(path).Count() == 0) {
    DebugString("Robot module " + path + " is not an installed robot plug-in - refused", kSourcePath, __LINE__);
    return false;
  }
  return true;
}

// Loads an installed robot module; Xmsg "Can't load robot module " + name otherwise.
ModuleWrapper LoadRobotModule(const LString& moduleName) {
  if (!IsInstalledRobotModule(moduleName)) ThrowXmsg("Can't load robot module " + moduleName);
  try {
    return AttachToExecutable(moduleName);
  } catch (const Xmsg&) {
    ThrowXmsg("Can't load robot module " + moduleName);
  }
}

// The host program's entry of that name, or null.
void* HostProgramEntry(const char* name) {
  std::string error;
  void* program = platform::OpenLibrary(std::string(), error);
  if (!program) return nullptr;
  void* entry = platform::LibrarySymbol(program, name);
  platform::CloseLibrary(program);
  return entry;
}

}  // namespace

DWORD RobotLibraryCount() {
  RobotLibraries& libraries = RobotLibrariesOf();
  _BeginCriticalSection hold(libraries.lock, "RobotLibraryCount", kSourcePath, __LINE__);
  return libraries.handles ? static_cast<DWORD>(libraries.handles->size()) : 0;
}

RobotLogic* CreateRobotLogicForControl(const OID_RobotControl& control, RobotDoc& doc) {
  RobotLibraries& libraries = RobotLibrariesOf();
  {
    _BeginCriticalSection hold(libraries.lock, "CreateRobotLogicForControl", kSourcePath, __LINE__);
    if (!libraries.handles) libraries.handles = std::make_unique<std::vector<HINSTANCE>>();
    if (!libraries.handles) ThrowXmsg("Can't create robot library list");
  }
  RobotControlObjectCursor robotControl;
  robotControl.SetTo(control);
  if (!robotControl.Valid()) ThrowXmsg("Invalid robot control");
  RobotObjectCursor robot;
  robot.SetTo(std::as_const(robotControl)->Robot_OID());
  if (!robot.Valid()) ThrowXmsg("Cannot find robot");
  const LString modulePath = std::as_const(robot)->DLLPath();

  void* entry = nullptr;
  if (modulePath.length() > 0) {
    ModuleWrapper module = LoadRobotModule(modulePath);
    entry = Get_C_ExecutableEntry(module, "CreateRobotLogic");
    _BeginCriticalSection hold(libraries.lock, "CreateRobotLogicForControl", kSourcePath, __LINE__);
    libraries.handles->push_back(module.Instance());
    libraries.loads.push_back(module);
  } else {
    entry = HostProgramEntry("CreateRobotLogic");
  }
  if (!entry) ThrowXmsg("Can't find CreateRobotLogic function inside robot module " + modulePath);
  RobotLogic* logic = reinterpret_cast<CreateRobotLogicEntry>(entry)(doc);
  if (!logic) ThrowXmsg("Can't create robot logic from robot module " + modulePath);
  return logic;
}

void RegisterRobotModule(const LString& moduleName) {
  ModuleWrapper module = LoadRobotModule(moduleName);  // released when this returns or throws
  void* entry = Get_C_ExecutableEntry(module, "GetRobotDescriptions");
  if (!entry)
    ThrowXmsg("Can't find GetRobotDescriptions function inside robot module.\n" + moduleName +
              " is probably not a valid Orbweave+ robot module ");
  RobotDescriptionList descriptions;
  reinterpret_cast<GetRobotDescriptionsEntry>(entry)(descriptions);
  for (DWORD i = 0; i < descriptions.Count(); ++i) {
    const RobotDescription& description = descriptions[i];
    RobotDLLPathNameCursor registered;
    registered.Restrict(RobotDLLPathNameKey(moduleName, description.Name()));
    if (registered.Valid()) continue;
    Robot record;
    record.TypeName(description.Type());
    record.Name(description.Name());
    record.Description(description.Description());
    LONG flags = 0;
    if (description.IsFixBot()) flags |= Robot::kFixBot;
    if (description.IsOptimizeBot()) flags |= Robot::kOptimizeBot;
    if (description.IsFirmSpecific()) flags |= Robot::kFirmSpecific;
    if (description.IsScenarioScriptingOnly()) flags |= Robot::kScenarioScriptingOnly;
    if (description.IsRandomRangeBot()) flags |= Robot::kRandomRangeBot;
    record.TypeFlags(flags);
    record.FromLevel(description.FromLevel());
    record.ToLevel(description.ToLevel());
    record.Features(static_cast<LONG>(description.Features()));
    record.FixbotData(description.Data());
    record.DLLPath(moduleName);
    record.EasyBot(description.EasyBot());
    RobotObjectCursor robots;
    if (!robots.Insert(record)) ThrowXmsg("Can't store robot " + description.Name());
  }
}
