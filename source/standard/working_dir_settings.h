// What the working-folder search reads from the settings: the section "setup" of the
// connection file "connect.ini" (a settings file `Profile`), the machine's flag
// "useappfolderforworking" under the company key, the user's "LastStorePath" under the
// application key, and the company's name.
//
// One object is installed into the search (`SetWorkingDirSettings`) when the library starts
// and taken out when it stops. Each call makes its own profiles, so the object holds no state
// and may be used from any thread. Errors of the connection file are thrown to the search,
// which logs them.
#pragma once

#include "standard/working_dirs.h"

class ProfileWorkingDirSettings : public WorkingDirSettings {
 public:
  bool ConnectSetupItem(const LString& path, const LString& item, LString& value) override;
  bool MachineUsesAppFolder() override;
  void RemoveLastStorePath() override;
  LString Company() override;
};
