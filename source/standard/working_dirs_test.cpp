#include "standard/working_dirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "standard/debug_log.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/folders.h"
#include "standard/path_tools.h"
#include "standard/temp_files.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (previous_) {
      ::setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// A machine as it is after installation: no test overrides, the home folder in the scratch
// folder. The cache starts and ends empty.
class FreshMachine {
 public:
  explicit FreshMachine(const ScratchFolder& scratch)
      : home_("HOME", scratch.Native("home").c_str()),
        work_("KS_WORK_DIR", nullptr),
        storage_("KS_STORAGE_DIR", nullptr),
        data_("XDG_DATA_HOME", nullptr),
        documents_("XDG_DOCUMENTS_DIR", nullptr) {
    ClearWorkingDirCache();
  }
  ~FreshMachine() { ClearWorkingDirCache(); }

 private:
  EnvOverride home_, work_, storage_, data_, documents_;
};

// Settings that answer from a table, as if "connect.ini" beside the program held them.
class FakeSettings : public WorkingDirSettings {
 public:
  FakeSettings() : previous_(SetWorkingDirSettings(this)) {}
  ~FakeSettings() override { SetWorkingDirSettings(previous_); }
  void Setup(const char* item, const char* value) { setup[item] = value; }
  bool ConnectSetupItem(const LString& path, const LString& item, LString& value) override {
    EXPECT_EQ(path, GetExecutablePath() + "connect.ini");
    auto it = setup.find(item.c_str());
    if (it == setup.end()) return false;
    value = it->second.c_str();
    return true;
  }
  bool MachineUsesAppFolder() override { return machineFlag; }
  void RemoveLastStorePath() override { ++lastStorePathRemoved; }
  LString Company() override { return "Orbweave"; }

  std::map<std::string, std::string> setup;
  bool machineFlag = false;
  int lastStorePathRemoved = 0;

 private:
  WorkingDirSettings* previous_;
};

}  // namespace

TEST(WorkingDirs, FreshMachineUsesTheXdgFolders) {
  ScratchFolder scratch;
  FreshMachine machine(scratch);
  LString work;
  {
    DebugLogCapture log;
    work = GetWorkingDir("test");
    EXPECT_EQ(work, scratch / "home/.local/share/orbweave/");
    EXPECT_TRUE(isDir(work));
    EXPECT_FALSE(Exists(work + "__test"));  // the probe cleaned up
    EXPECT_TRUE(log.Contains("GetWorkingDir: SHGetFolderPath : Using work = " + std::string(work.c_str())));

    LString storage = GetStorageDir("test");
    EXPECT_EQ(storage, scratch / "home/Documents/");
    EXPECT_TRUE(isDir(storage));

    // Found once: a second call probes nothing.
    std::size_t probes = log.Lines("GetWorkingDir: SHGetFolderPath").size();
    EXPECT_EQ(GetWorkingDir(nullptr), work);
    EXPECT_EQ(log.Lines("GetWorkingDir: SHGetFolderPath").size(), probes);
  }
  // The debug log keeps its folder in the working folder.
  EXPECT_EQ(KnownWorkingDir(), work);
  EXPECT_EQ(std::string(GetDebugLogPath().c_str()).rfind(std::string(work.c_str()) + "Log/", 0), 0u);

  // The temporary folder lies in it.
  LString temp = TempDir();
  EXPECT_EQ(temp, work + "temp/");
  EXPECT_TRUE(isDir(temp));
}

TEST(WorkingDirs, XdgVariablesAndTestOverrides) {
  ScratchFolder scratch;
  FreshMachine machine(scratch);
  {
    EnvOverride data("XDG_DATA_HOME", scratch.Native("data").c_str());
    EnvOverride documents("XDG_DOCUMENTS_DIR", scratch.Native("docs").c_str());
    EXPECT_EQ(KnownWorkingDir(), scratch / "data/orbweave/");  // not yet searched
    EXPECT_EQ(GetWorkingDir(nullptr), scratch / "data/orbweave/");
    EXPECT_EQ(GetStorageDir(nullptr), scratch / "docs/");
  }
  ClearWorkingDirCache();
  EnvOverride work("KS_WORK_DIR", scratch.Native("w").c_str());
  EnvOverride storage("KS_STORAGE_DIR", scratch.Native("s").c_str());
  EXPECT_EQ(GetWorkingDir(nullptr), scratch / "w/");
  EXPECT_EQ(GetStorageDir(nullptr), scratch / "s/");
  EXPECT_TRUE(isDir(scratch / "w"));
  EXPECT_TRUE(isDir(scratch / "s"));
}

TEST(WorkingDirs, ConnectionFileFolderWithEnvironmentReference) {
  ScratchFolder scratch;
  FreshMachine machine(scratch);
  EnvOverride appdata("KS_TEST_APPDATA", scratch.Native("appdata").c_str());
  FakeSettings settings;
  settings.Setup("work", "%ks_test_appdata%\\data");
  DebugLogCapture log;
  EXPECT_EQ(GetWorkingDir(nullptr), scratch / "appdata/data/");
  EXPECT_TRUE(log.Contains("GetWorkingDir: work = %ks_test_appdata%\\data found in connect.ini"));
  EXPECT_TRUE(log.Contains("GetWorkingDir: ConnectINI: Using work = " +
                      std::string((scratch / "appdata/data/").c_str())));
  EXPECT_EQ(settings.lastStorePathRemoved, 1);
}

TEST(WorkingDirs, UnusableConnectionFileFoldersFallThrough) {
  ScratchFolder scratch;
  FreshMachine machine(scratch);
  FakeSettings settings;
  DebugLogCapture log;
  settings.Setup("work", "%UNSETVARIABLE%\\x");
  settings.Setup("storage", "%unterminated\\x");
  EXPECT_EQ(GetWorkingDir(nullptr), scratch / "home/.local/share/orbweave/");
  EXPECT_TRUE(log.Contains("Failed to find UNSETVARIABLE in WorkDir work: %UNSETVARIABLE%\\x/"));
  EXPECT_EQ(GetStorageDir(nullptr), scratch / "home/Documents/");
  EXPECT_TRUE(log.Contains("Unterminated % in WorkDir storage: %unterminated\\x/"));
}

TEST(WorkingDirs, ApplicationFolderForcedByFlags) {
  ScratchFolder scratch;
  FreshMachine machine(scratch);
  FakeSettings settings;
  DebugLogCapture log;
  settings.Setup("useappfolderforworking", "1");
  settings.Setup("allowremovable", "1");
  EXPECT_EQ(GetWorkingDir(nullptr), GetExecutablePath());
  EXPECT_EQ(GetStorageDir(nullptr), GetExecutablePath());
  EXPECT_TRUE(log.Contains("GetWorkingDir: useappfolderforworking flag found in connect.ini"));
  EXPECT_TRUE(log.Contains("GetWorkingDir: allowremovable flag found in connect.ini"));
  EXPECT_FALSE(log.Contains("ProbeDirectory"));
  EXPECT_FALSE(log.Contains("SHGetFolderPath"));
  EXPECT_EQ(settings.lastStorePathRemoved, 2);

  // Present with 0 it ends the connection file's say: the "work" item is ignored.
  ClearWorkingDirCache();
  settings.setup["useappfolderforworking"] = "0";
  settings.setup["work"] = scratch.Native("ignored");
  EXPECT_EQ(GetWorkingDir(nullptr), scratch / "home/.local/share/orbweave/");

  // The machine-wide flag.
  ClearWorkingDirCache();
  settings.machineFlag = true;
  EXPECT_EQ(GetWorkingDir(nullptr), GetExecutablePath());
  EXPECT_TRUE(log.Contains("GetWorkingDir: useappfolderforworking flag found in registry"));
}

TEST(WorkingDirs, UnwritableKnownFolderFallsBackToTheProgramFolder) {
  ScratchFolder scratch;
  FreshMachine machine(scratch);
  scratch.Put("file", "x");
  EnvOverride work("KS_WORK_DIR", scratch.Native("file/work").c_str());
  DebugLogCapture log;
  EXPECT_EQ(GetWorkingDir(nullptr), GetExecutablePath());
  EXPECT_TRUE(log.Contains("ProbeDirectory :  Path is not writable."));
  EXPECT_TRUE(log.Contains("GetWorkingDir: Falling back on application folder work = " +
                      std::string(GetExecutablePath().c_str())));
  EXPECT_FALSE(Exists(GetExecutablePath() + "__test"));
}

TEST(WorkingDirs, ProbeLeavesNothingBehind) {
  ScratchFolder scratch;
  EXPECT_TRUE(ProbeDirectory(scratch / "new/folder", false));
  EXPECT_TRUE(isDir(scratch / "new/folder"));
  EXPECT_FALSE(Exists(scratch / "new/folder/__test"));
  scratch.Put("file", "x");
  EXPECT_FALSE(ProbeDirectory(scratch / "file", false));
}

TEST(TempFiles, TemporaryFilesAndFolders) {
  ScratchFolder scratch;
  FreshMachine machine(scratch);
  EnvOverride work("KS_WORK_DIR", scratch.Native("work").c_str());
  LString temp = TempDir();
  EXPECT_EQ(temp, scratch / "work/temp/");

  LString job = TmpDirName("");
  EXPECT_EQ(JustPathName(job.substr(0, job.length() - 1)), temp);
  EXPECT_TRUE(isDir(job));
  LString mine = TmpDirName(scratch / "jobs");
  EXPECT_EQ(mine.substr(0, (scratch / "jobs/").length()), scratch / "jobs/");

  PhysicalFile file;
  ASSERT_TRUE(file.CreateTempFile(fm_Binary, "ARKIVE", "", __FILE__, __LINE__));
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(JustPathName(file.FileName()), temp);
  EXPECT_EQ(JustFileName(file.FileName()).substr(0, 3), "ARK");
  EXPECT_EQ(JustExtension(file.FileName()), "tmp");
  EXPECT_EQ(file.Length(), 0u);
  file.Write("abc", 3);
  file.Close();
  EXPECT_EQ(FileLength(file.FileName()), 3u);  // stays after closing

  // A missing folder is made; separators in the prefix do not leave the folder.
  ASSERT_TRUE(file.CreateTempFile(fm_Binary, "../x", scratch / "made/here", __FILE__, __LINE__));
  EXPECT_EQ(JustPathName(file.FileName()), scratch / "made/here/");
  file.Close();

  scratch.Put("blocker", "x");
  DebugLogCapture log;
  EXPECT_FALSE(file.CreateTempFile(fm_Binary, "tmp", scratch / "blocker/sub", __FILE__, __LINE__));
  EXPECT_TRUE(log.Contains("Specified path for temp file dir " + std::string((scratch / "blocker/sub").c_str()) +
                      " could not be created"));
  EXPECT_TRUE(IsWritableDisk(scratch / "writable"));
  EXPECT_FALSE(IsWritableDisk(scratch / "blocker/sub"));
}

TEST(TempFiles, MoveToTempName) {
  ScratchFolder scratch;
  LString name = "junk";
  EXPECT_FALSE(FileMoveToTempName(scratch / "missing", scratch / "t", "mv", name));
  EXPECT_EQ(name, "");
  EXPECT_FALSE(Exists(scratch / "t"));

  std::string content(25000, 'q');
  scratch.Put("mail.eml", content);
  ASSERT_TRUE(FileMoveToTempName(scratch / "mail.eml", scratch / "t", "mv", name));
  EXPECT_FALSE(Exists(scratch / "mail.eml"));
  EXPECT_EQ(JustPathName(name), scratch / "t/");
  EXPECT_EQ(FileLength(name), content.size());
}
