#include "standard/module_name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os.h"
#include "system/module_list.h"

TEST(ModuleName, FilesOfLoadedModules) {
  LString program = GetModuleName(nullptr);
  EXPECT_EQ(program, platform::ExecutablePath().c_str());
  EXPECT_EQ(GetModuleName(ModuleList::Instance().Program()), program);
  std::string ksbase = GetModuleName(ModuleList::Instance().Find("ksbase")).c_str();
  EXPECT_NE(ksbase.find("libksbase.so"), std::string::npos) << ksbase;
  int local = 0;
  EXPECT_TRUE(GetModuleName(reinterpret_cast<HINSTANCE>(&local)).empty());
}
