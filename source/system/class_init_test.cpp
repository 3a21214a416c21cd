#include "system/class_init.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/init_table.h"
#include "standard/exceptions.h"
#include "support/debug_log_capture.h"
#include "system/module_list.h"
#include "system/module_loader.h"

namespace {

using Lines = std::vector<std::string>;

Lines Traced(const char* module, const char* what, std::initializer_list<const char*> labels) {
  Lines lines;
  for (const char* label : labels) lines.push_back(std::string("inittrace ") + module + " " + what + " " + label);
  return lines;
}

Lines Joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Module A registers (in this order) 1050, -1, -2, 0, 100 "first", 100 "second", 80000, 2000
// (an init that throws), and 150000 with no init; module B registers 9050 and -1 from its first
// file and 1005 and 0 from its second.
const Lines kInitsOfA = Traced("A", "init", {"zero", "first", "second", "data", "throws", "solo", "images", "steps"});
const Lines kExitsOfA =
    Traced("A", "exit", {"steps", "images", "registries", "solo", "throws", "data", "second", "first", "zero"});
const Lines kInitsOfB = Traced("B", "init", {"zero", "lock", "records", "steps"});
const Lines kExitsOfB = Traced("B", "exit", {"steps", "records", "lock", "zero"});

TEST(ClassInit, EachLoadedModuleRunsItsInitsByUnsignedPriorityAndItsExitsInReverseAtUnload) {
  DebugLogCapture log;
  {
    ModuleWrapper a = AttachToExecutable("ksinittesta");
    ModuleWrapper b = AttachToExecutable("ksinittestb");
    EXPECT_EQ(log.Lines("inittrace "), Joined({kInitsOfA, kInitsOfB}));
    a.Drop();
    EXPECT_EQ(log.Lines("inittrace "), Joined({kInitsOfA, kInitsOfB, kExitsOfA}));
  }
  EXPECT_EQ(log.Lines("inittrace "), Joined({kInitsOfA, kInitsOfB, kExitsOfA, kExitsOfB}));
  EXPECT_EQ(ModuleList::Instance().Find("ksinittesta"), nullptr);
  EXPECT_EQ(ModuleList::Instance().Find("ksinittestb"), nullptr);
}

TEST(ClassInit, AnInitThatThrowsIsLoggedAndTheOthersStillRun) {
  DebugLogCapture log;
  ModuleWrapper a = AttachToExecutable("ksinittesta");
  EXPECT_TRUE(log.Contains("ModuleEntry: Exception in init registered at testing\\modules\\init_order_a line "));
  EXPECT_TRUE(log.Contains(": init failed on purpose"));
  EXPECT_EQ(log.Lines("inittrace A init"), kInitsOfA);
}

TEST(ClassInit, ARegistrationAfterTheModuleStartedIsAFatalCheck) {
  DebugLogCapture log;
  ModuleWrapper a = AttachToExecutable("ksinittesta");
  auto registerLate = reinterpret_cast<void (*)()>(GetExecutableEntry(a, "RegisterLate"));
  ASSERT_NE(registerLate, nullptr);
  try {
    registerLate();
    FAIL() << "no fatal check";
  } catch (const Xfatal& x) {
    std::string text = x.why().c_str();
    EXPECT_EQ(text.rfind("Assertion failure in source\\system\\dllentry at line ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 10), ": !started") << text;
  }
}

TEST(ClassInit, TheTableTakes1024RegistrationsAndFailsThe1025th) {
  DebugLogCapture log;
  auto table = std::make_unique<ClassInitTable>();
  for (unsigned int i = 0; i < kMaxClassInits; ++i) table->Register(nullptr, nullptr, i, "here", 1);
  EXPECT_FALSE(log.Contains("staticTableCount"));
  try {
    table->Register(nullptr, nullptr, 0, "here", 2);
    FAIL() << "no fatal check";
  } catch (const Xfatal& x) {
    std::string text = x.why().c_str();
    EXPECT_EQ(text.substr(0, 17), "Assertion failure");
    EXPECT_EQ(text.substr(text.size() - 7), ": FALSE");
  }
  EXPECT_EQ(table->Count(), kMaxClassInits);
  EXPECT_EQ(log.Lines("_baseClassInit"), Lines{"_baseClassInit::_baseClassInit - staticTableCount past MAX_INITS"});
}

}  // namespace
