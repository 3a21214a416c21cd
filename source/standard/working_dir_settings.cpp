#include "standard/working_dir_settings.h"

#include "standard/file_operations.h"
#include "standard/profile.h"
#include "system/class_init.h"

#define kSourcePath "source\\standard\\workdirsettings"

namespace {

ProfileWorkingDirSettings installed;

void Install() { SetWorkingDirSettings(&installed); }

void Uninstall() {
  WorkingDirSettings* current = SetWorkingDirSettings(nullptr);
  if (current != &installed) SetWorkingDirSettings(current);  // someone else's: leave it
}

baseClassInit installation(&Install, &Uninstall, 1000, kSourcePath, __LINE__);

}  // namespace

bool ProfileWorkingDirSettings::ConnectSetupItem(const LString& path, const LString& item, LString& value) {
  if (!Exists(path)) return false;
  Profile connection(path, LString(), false);
  if (!connection.Exists("setup", item)) return false;
  value = connection.GetString("setup", item);
  return true;
}

bool ProfileWorkingDirSettings::MachineUsesAppFolder() {
  Profile machine(Profile::localMachine, Profile::registry);
  return machine.GetWord(Profile::CompanySection(), "useappfolderforworking", 0) != 0;
}

void ProfileWorkingDirSettings::RemoveLastStorePath() {
  Profile user(Profile::currentUser, Profile::registry);
  Profile::Section application = user.Get(Profile::ApplicationSection());
  if (application.Exists("LastStorePath")) application.Remove("LastStorePath");
}

LString ProfileWorkingDirSettings::Company() {
  Profile::CompanySection();  // sets the default name when none is set
  return Profile::GetCompany();
}
