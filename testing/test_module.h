// Loads one of the small modules of testing/modules (built beside the test program) for the
// life of the object. Loading runs the module's entry object, which registers the module and
// its resources with the module list; closing unregisters it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/dynamic_library.h"
#include "platform/os.h"
#include "system/module_list.h"

class TestModule {
 public:
  explicit TestModule(const char* name) : name_(name) {
    std::string program = platform::ExecutablePath();
    std::string path = program.substr(0, program.rfind('/') + 1) + "lib" + name + ".so";
    std::string error;
    library_ = platform::OpenLibrary(path, error);
    EXPECT_NE(library_, nullptr) << error;
  }
  ~TestModule() { platform::CloseLibrary(library_); }
  TestModule(const TestModule&) = delete;
  TestModule& operator=(const TestModule&) = delete;

  // The module's handle as the module list knows it.
  HINSTANCE Handle() const { return ModuleList::Instance().Find(name_); }

 private:
  LString name_;
  void* library_ = nullptr;
};
