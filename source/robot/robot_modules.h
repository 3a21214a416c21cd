// Robot plug-in modules: the binding of a robot record to the module that implements it, the
// process-wide list of robot modules loaded for logics, and the robot registry (the robot types a
// module describes, stored as records of table Robot).
//
// A robot module is named by the bare module name stored in the robot record ("ksglbot.dll"); it
// is loaded only from the program's own module folders and only when its file is an installed
// robot plug-in (its version block says "RobotModule=true"). A name with a path in it, from a
// database or elsewhere, is refused like a module that cannot be loaded. An empty name means the
// host program itself.
//
// Modules loaded for logics stay loaded for the life of the process; the list of their handles
// is shared by all threads and locked. The registry and the controls work on the calling thread's
// model database.
#pragma once

#include "gen/model/modeloid.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class RobotDoc;
class RobotLogic;

// The plug-in entries, bound by these names.
extern "C" {
using CreateRobotLogicEntry = RobotLogic* (*)(RobotDoc&);
}
class RobotDescriptionList;
using GetRobotDescriptionsEntry = void (*)(RobotDescriptionList&);

// Creates a logic for the control's robot through its module's "CreateRobotLogic". Throws Xmsg
// "Invalid robot control", "Cannot find robot", "Can't load robot module " + name,
// "Can't find CreateRobotLogic function inside robot module " + name or
// "Can't create robot logic from robot module " + name. The caller owns the logic.
RobotLogic* CreateRobotLogicForControl(const OID_RobotControl& control, RobotDoc& doc);

// Stores a robot record for every robot type the module describes that it has not stored yet
// (by module name and robot name). The module is released when done, also on failure.
void RegisterRobotModule(const LString& moduleName);

// The number of module loads that the library list holds (one module may stand in it several
// times); 0 before the first logic is created.
DWORD RobotLibraryCount();
