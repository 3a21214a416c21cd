#include "system/module_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os.h"
#include "standard/exceptions.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"
#include "system/module_list.h"

namespace {

namespace fs = std::filesystem;

fs::path LibraryFolder() { return fs::path(platform::ExecutablePath()).parent_path(); }

// A fresh folder, removed with the object; the configured module folder is reset first.
class ModuleFolderScratch {
 public:
  ~ModuleFolderScratch() { SetModuleFolder(""); }
  // The folder, without a trailing separator.
  fs::path Path() const { return fs::path(folder_.Native()).parent_path(); }
  LString Text() const { return Path().c_str(); }

 private:
  testing_support::ScratchFolder folder_;
};

std::string AttachError(const LString& name) {
  try {
    AttachToExecutable(name);
  } catch (const Xmsg& x) {
    return x.why().c_str();
  }
  return "(loaded)";
}

int CallIntEntry(const ModuleWrapper& module, const char* name) {
  auto entry = reinterpret_cast<int (*)()>(GetExecutableEntry(module, name));
  return entry ? entry() : -1;
}

TEST(ModuleLoader, BindsEntriesByNameTryingTheUnderscoreFormFirst) {
  ModuleWrapper a = AttachToExecutable("ksinittesta");
  ASSERT_TRUE(a.Loaded());
  EXPECT_EQ(CallIntEntry(a, "ModuleTag"), 'A');  // exported as _ModuleTag
  EXPECT_EQ(CallIntEntry(a, "Both"), 1);         // _Both wins over Both
  EXPECT_EQ(CallIntEntry(a, "PlainOnly"), 3);
  EXPECT_EQ(GetExecutableEntry(a, "Missing"), nullptr);
  EXPECT_EQ(Get_C_ExecutableEntry(a, "ModuleTag"), GetExecutableEntry(a, "ModuleTag"));
  // The load address is the one the module registered with the module list.
  EXPECT_EQ(a.Instance(), ModuleList::Instance().Find("ksinittesta"));
}

TEST(ModuleLoader, EveryNameFormSharesOneLoadThatTheLastUserReleases) {
  ModuleWrapper first = AttachToExecutable("ksinittestb");
  for (const char* name : {"KSINITTESTB.DLL", "ksInitTestB", "ksinittestb.so"})
    EXPECT_EQ(AttachToExecutable(name).Instance(), first.Instance()) << name;

  ModuleWrapper copy(first);
  ModuleWrapper assigned;
  assigned = copy;
  const ModuleWrapper& itself = assigned;
  assigned = itself;
  EXPECT_EQ(assigned.Instance(), first.Instance());

  first.Drop();
  EXPECT_FALSE(first.Loaded());
  first.Drop();  // dropping an empty wrapper does nothing
  copy.Drop();
  EXPECT_NE(ModuleList::Instance().Find("ksinittestb"), nullptr) << "one user is left";
  assigned = ModuleWrapper();
  EXPECT_FALSE(assigned.Loaded());
  EXPECT_EQ(ModuleList::Instance().Find("ksinittestb"), nullptr);
}

TEST(ModuleLoader, ModulesLinkedAtStartAreSharedFromTheModuleList) {
  ModuleWrapper base = AttachToExecutable("ksbase");
  EXPECT_EQ(base.Instance(), ModuleList::Instance().Find("ksbase"));
}

TEST(ModuleLoader, NamesThatAreNotFoundOrPointElsewhereAreRefusedWithTheirText) {
  DebugLogCapture log;
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"ksnosuchmodule", "ksnosuchmodule.dll module  was not found"},
      {"ksNoSuch.dll", "ksNoSuch.dll module  was not found"},
      {"", ".dll module  was not found"},
      // Paths are refused unless they lead into a module folder by an absolute path.
      {"../lib/ksinittesta", "../lib/ksinittesta.dll module  was not found"},
      {"lib/libksinittesta.so", "lib/libksinittesta.so module  was not found"},
      {"..\\lib\\ksinittesta.dll", "..\\lib\\ksinittesta.dll module  was not found"},
      {"/usr/lib/x86_64-linux-gnu/libz.so.1", "/usr/lib/x86_64-linux-gnu/libz.so.1 module  was not found"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttachError(c.name), c.text) << c.name;
    EXPECT_TRUE(log.Contains(std::string("AttachToExecutable: Exception: ") + c.text)) << c.name;
  }
}

TEST(ModuleLoader, TheCurrentFolderIsNeverSearched) {
  ModuleFolderScratch scratch;
  fs::copy_file(LibraryFolder() / "libksinittesta.so", scratch.Path() / "libkscwdmodule.so");
  fs::path saved = fs::current_path();
  fs::current_path(scratch.Path());
  std::string error = AttachError("kscwdmodule");
  LString relative = "./libkscwdmodule.so";
  bool found = SearchExecutable(relative);
  fs::current_path(saved);
  EXPECT_EQ(error, "kscwdmodule.dll module  was not found");
  EXPECT_FALSE(found);
}

TEST(ModuleLoader, TheConfiguredFolderIsSearchedAndTheEnvironmentOverridesIt) {
  ModuleFolderScratch configured, overriding;
  fs::copy_file(LibraryFolder() / "libksinittesta.so", configured.Path() / "libksmovedmodule.so");
  EXPECT_EQ(AttachError("ksmovedmodule"), "ksmovedmodule.dll module  was not found");

  SetModuleFolder(configured.Text());
  {
    ModuleWrapper moved = AttachToExecutable("ksMovedModule");
    EXPECT_EQ(CallIntEntry(moved, "ModuleTag"), 'A');
    // An absolute path into a module folder is accepted too.
    LString path = (configured.Path() / "libksmovedmodule.so").c_str();
    EXPECT_EQ(AttachToExecutable(path).Instance(), moved.Instance());
  }

  ::setenv("KS_MODULE_DIR", overriding.Path().c_str(), 1);
  std::string error = AttachError("ksmovedmodule");
  LString outside = (configured.Path() / "libksmovedmodule.so").c_str();
  bool found = SearchExecutable(outside);
  ::unsetenv("KS_MODULE_DIR");
  EXPECT_EQ(error, "ksmovedmodule.dll module  was not found");
  EXPECT_FALSE(found) << "the configured folder no longer counts";
}

TEST(ModuleLoader, AFileThatWillNotLoadNamesItsPathAndTheLoadersReason) {
  DebugLogCapture log;
  ModuleFolderScratch scratch;
  std::ofstream(scratch.Path() / "libksbroken.so") << "not a shared library";
  SetModuleFolder(scratch.Text());
  std::string expected = "Failed to load module " + (scratch.Path() / "libksbroken.so").string() + ". Error: ";
  std::string error = AttachError("ksbroken");
  EXPECT_EQ(error.substr(0, expected.size()), expected);
  EXPECT_GT(error.size(), expected.size()) << "the loader's reason follows";
  EXPECT_TRUE(log.Contains("AttachToExecutable: Exception: " + expected));
}

TEST(ModuleLoader, SearchExecutableGivesTheFullPathOrLeavesTheNameAlone) {
  LString name = "ksInitTestA.dll";
  ASSERT_TRUE(SearchExecutable(name));
  EXPECT_EQ(fs::path(name.c_str()), LibraryFolder() / "libksinittesta.so");

  LString missing = "ksnosuchmodule";
  EXPECT_FALSE(SearchExecutable(missing));
  EXPECT_EQ(missing, "ksnosuchmodule");
}

TEST(ModuleLoader, SearchExecutableRefusesAFoundPathLongerThan260Characters) {
  ModuleFolderScratch scratch;
  fs::path deep = scratch.Path() / std::string(120, 'd') / std::string(120, 'e');
  fs::create_directories(deep);
  std::ofstream(deep / "libksdeep.so") << "x";
  SetModuleFolder(deep.c_str());
  LString name = "ksdeep";
  try {
    SearchExecutable(name);
    FAIL() << "no exception";
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "SearchExecutable found a file in a path longer than MAXPATH");
  }
}

TEST(ModuleLoader, EntriesOfAnEmptyWrapperAreAFatalCheck) {
  ModuleWrapper empty;
  try {
    GetExecutableEntry(empty, "ModuleTag");
    FAIL() << "no fatal check";
  } catch (const Xfatal& x) {
    std::string text = x.why().c_str();
    EXPECT_EQ(text.substr(text.size() - 24), ": wrapper.module != NULL") << text;
  }
}

}  // namespace
