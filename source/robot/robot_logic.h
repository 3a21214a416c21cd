// `RobotLogic`: the decision logic of a robot, derived by the robot plug-ins, which create one
// for a robot document through their entry "CreateRobotLogic" and whose code destroys it through
// the virtual destructor. `RobotBase`: the robot object that the robot decision run builds for
// one robot control; it creates the robot's document and logic when first needed, lets the logic
// decide and destroys the logic, then the document. Both are used by the one thread whose model
// database they read; nothing is locked here.
#pragma once

#include <memory>

#include "collect/dbbase/context.h"
#include "gen/model/modeloid.h"
#include "standard/lstring.h"

class RobotDoc;
struct HWND__;

class RobotLogic {
 public:
  explicit RobotLogic(RobotDoc& doc) : doc(doc) {}
  // Copying a logic is refused (fatal pre-condition "false").
  RobotLogic(const RobotLogic& other);
  RobotLogic& operator=(const RobotLogic& other);
  virtual ~RobotLogic();

  // Shows "Can't set properties on this robot" and answers true; `properties` stays.
  virtual bool PropertiesDialog(HWND__* owner, LString& properties);
  // Makes the decisions of the document's firm for its decision period.
  virtual bool MakeDecisions() = 0;

 protected:
  RobotDoc& doc;
};

class RobotBase {
 public:
  // Fatal pre-condition "::Valid(robotControlOID)".
  RobotBase(const OID_RobotControl& robotControlOID, const Context& context);
  RobotBase(const RobotBase&) = delete;
  RobotBase& operator=(const RobotBase&) = delete;
  // Destroys the logic first (it refers to the document), then the document.
  virtual ~RobotBase();

  // The document for the control's firm and the world's NextPeriod, made on the first call.
  RobotDoc* GetDocument() const;
  // The logic, made through the robot's plug-in on the first call.
  RobotLogic* GetLogic() const;
  // Makes the logic (Xmsg "Can't create robot logic" when the plug-in gives none).
  RobotLogic* CreateLogic();
  // Lets the logic decide. An Xmsg passes unchanged; anything else becomes Xmsg "Unknown
  // exception while making robot decisions".
  void MakeDecisions();

 private:
  RobotLogic* MakeLogic() const;

  mutable std::unique_ptr<RobotLogic> logic;
  mutable std::unique_ptr<RobotDoc> doc;
  OID_RobotControl robotControlOID;
  Context context;
};
