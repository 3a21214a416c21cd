#include "standard/working_dir_settings.h"

#include <gtest/gtest.h>

#include "standard/profile.h"
#include "standard/file_operations.h"
#include "standard/registry.h"
#include "support/registry_folder.h"
#include "support/scratch_folder.h"

namespace {

TEST(WorkingDirSettings, IsInstalledWhenTheLibraryStarts) {
  WorkingDirSettings* current = SetWorkingDirSettings(nullptr);
  SetWorkingDirSettings(current);
  EXPECT_NE(dynamic_cast<ProfileWorkingDirSettings*>(current), nullptr);
}

TEST(WorkingDirSettings, ReadsTheSetupSectionOfTheConnectionFile) {
  testing_support::ScratchFolder folder;
  folder.Put("connect.ini", "[Setup]\r\nwork = %HOME%\\data\r\nuseappfolderforworking=0\r\n");
  ProfileWorkingDirSettings settings;
  LString value;
  ASSERT_TRUE(settings.ConnectSetupItem(folder / "connect.ini", "WORK", value));
  EXPECT_EQ(value, "%HOME%\\data");
  ASSERT_TRUE(settings.ConnectSetupItem(folder / "connect.ini", "useappfolderforworking", value));
  EXPECT_EQ(value, "0");
  EXPECT_FALSE(settings.ConnectSetupItem(folder / "connect.ini", "storage", value));
  EXPECT_FALSE(settings.ConnectSetupItem(folder / "missing.ini", "work", value));
  EXPECT_FALSE(Exists(folder / "missing.ini"));  // looking does not create the file
}

TEST(WorkingDirSettings, ReadsAndClearsTheRegistryValues) {
  TestRegistryFolder registry;
  Profile::Shut();
  ProfileWorkingDirSettings settings;
  EXPECT_EQ(settings.Company(), "Orbweave");
  EXPECT_FALSE(settings.MachineUsesAppFolder());
  _Registry(Profile::localMachine, Profile::CompanySection()).SetDWord("useappfolderforworking", 1);
  EXPECT_TRUE(settings.MachineUsesAppFolder());

  _Registry user(Profile::currentUser, Profile::ApplicationSection());
  user.SetString("LastStorePath", "/media/stick/games");
  user.SetString("Other", "kept");
  settings.RemoveLastStorePath();
  EXPECT_FALSE(user.ValueExists("LastStorePath"));
  EXPECT_TRUE(user.ValueExists("Other"));
  settings.RemoveLastStorePath();  // nothing left to remove
}

}  // namespace
