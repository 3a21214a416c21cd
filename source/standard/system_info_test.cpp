#include "standard/system_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "standard/program_version.h"
#include "standard/version_info.h"

namespace {

std::string Value(const TwoTupleList& list, const char* name) {
  const TwoTuple* pair = list.Find(name);
  return pair ? static_cast<LString>(*pair).c_str() : "(absent)";
}

bool Fails(const std::function<void()>& action, const char* text) {
  try {
    action();
  } catch (const Xmsg& error) {
    return std::string(error.why().c_str()).find(text) != std::string::npos;
  }
  return false;
}

void SetVersion() {
  ProgramVersion version;
  version.Name("ksbase_tests");
  version.MajorVersion(6);
  version.MinorVersion(84);
  SetProgramVersion(version);
}

}  // namespace

// The entry is read once per process: each case runs in a process of its own.
TEST(StartupEntry, ReadOncePerProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool before = Fails([] { GetStartupEntryItem("modulename"); }, "startupEntry != NULL");
        InitStartupEntry("SoloKelk");
        const bool items = GetStartupEntryItem("ModuleName") == "ksdecn" &&
                           GetStartupEntryItem("entrypoint") == "SoloKelkEntry" &&
                           GetStartupEntryItem("mutexname") == "SoloKelk" && GetStartupEntry().Count() == 3;
        const bool again = Fails([] { InitStartupEntry("SoloKelk"); }, "startupEntry == NULL");
        std::exit(before && items && again ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        InitStartupEntry("ClientKelk");
        std::exit(GetStartupEntryItem("entrypoint") == "ClientKelkEntry" && GetStartupEntryItem("mutexname").empty()
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        const bool thrown = Fails([] { InitStartupEntry("NoSuchApp"); },
                                  "InitStartupEntry: Error: Can't find STARTUPENTRY for NoSuchApp");
        const bool empty = GetStartupEntryItem("modulename").empty() && GetStartupEntry().Count() == 0;
        const bool again = Fails([] { InitStartupEntry("SoloKelk"); }, "startupEntry == NULL");
        const bool noName = Fails([] { InitStartupEntry(""); }, "appName.length() > 0");
        std::exit(thrown && empty && again && noName ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SystemInfo, GathersTheProgramAndTheMachine) {
  SetVersion();
  TwoTupleList info;
  info += TwoTuple("left over", LString("x"));
  GetSysInfo(info, false);
  EXPECT_EQ(Value(info, "left over"), "(absent)");
  EXPECT_EQ(Value(info, "EXCEPTION"), "(absent)");
  EXPECT_EQ(std::string(info[0].Name().c_str()), "APPLICATIONNAME");
  EXPECT_EQ(Value(info, "PROGRAMVERSION"), "6.84.0.0");
  EXPECT_NE(Value(info, "APPLICATIONLOG"), "(absent)");
  EXPECT_NE(Value(info, "DLL_VERSIONS").find("ksbase,"), std::string::npos);
  for (const char* module : {"comctl32.dll", "shell32.dll", "wsock32.dll", "winsock.dll", "ws2_32.dll"})
    EXPECT_EQ(Value(info, module), "NULL") << module;
  EXPECT_EQ(Value(info, "OS_COMMONCONTROLDLL"), "comctl32");
  EXPECT_EQ(Value(info, "OS_DISKFREESIZE"), "1000000000");
  EXPECT_EQ(Value(info, "OS_DISKSTATE"), "1");
  EXPECT_NE(Value(info, "OS_VERSION").find("Version No: "), std::string::npos);
  EXPECT_NE(Value(info, "OS_PROCESSORDESC").find("GetSystemInfoName="), std::string::npos);
  EXPECT_NE(Value(info, "OS_MEM_MEMORYLOAD"), "(absent)");
  // A count above 32 bits is left out; the load is always there.
  const VSystemInfo machine;
  EXPECT_GT(machine.MemTotalPhysical(), 0u);
  EXPECT_EQ(Value(info, "OS_MEM_TOTALPHYSICAL") == "(absent)", machine.MemTotalPhysical() > 0xFFFFFFFFu);
  EXPECT_EQ(Value(info, "OS_MEM_TOTALVIRTUAL"), "(absent)");  // 128 TiB of address space
  EXPECT_EQ(std::string(info[info.Count() - 1].Name().c_str()), "IE_CONNECTIONSETTINGS");
}

// Without a program version the gathering ends with the failure, keeping what came before.
TEST(SystemInfo, AFailureEndsTheListWithItsText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TwoTupleList info;
        GetSysInfo(info, false);
        const bool ends = info.Count() >= 2 && info[info.Count() - 1].Name() == "EXCEPTION" &&
                          Value(info, "EXCEPTION").find("Exception occured: Error=") == 0 &&
                          Value(info, "EXCEPTION").find("version != NULL") != std::string::npos &&
                          info[0].Name() == "APPLICATIONNAME";
        std::exit(ends ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SystemInfo, ProxyWithoutItsCredentials) {
  SetVersion();
  const char* saved[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"};
  std::string values[4];
  bool had[4];
  for (int i = 0; i < 4; ++i) {
    const char* v = std::getenv(saved[i]);
    had[i] = v != nullptr;
    if (v) values[i] = v;
    unsetenv(saved[i]);
  }
  TwoTupleList info;
  GetSysInfo(info, false);
  EXPECT_EQ(Value(info, "IE_CONNECTIONSETTINGS"), "Not Used");
  setenv("http_proxy", "http://user:secret@proxy.example:3128", 1);
  GetSysInfo(info, false);
  EXPECT_EQ(Value(info, "IE_CONNECTIONSETTINGS"), "http://proxy.example:3128");
  unsetenv("http_proxy");
  for (int i = 0; i < 4; ++i)
    if (had[i]) setenv(saved[i], values[i].c_str(), 1);
}

TEST(SystemInfo, LogTailsAndSettingsCarryNoSecrets) {
  std::string log(60000, 'a');
  for (std::size_t at = 99; at < log.size(); at += 100) log[at] = '\n';
  const LString tail = LogTailWithoutSecrets(log.c_str());
  EXPECT_EQ(tail.length(), 49999u);
  EXPECT_EQ(std::string(tail.c_str()), log.substr(60000 - 49999));
  const LString redacted = LogTailWithoutSecrets("one\nlogin with Password=hunter2 ok\nthree");
  EXPECT_EQ(std::string(redacted.c_str()), "one\n[a line that may hold a credential is left out]\nthree");
  const LString settings =
      SettingsWithoutSecrets("[Proxy]\r\nsocks_user=alice\r\nsocks_password=hunter2\r\nPassword = x\nhost=h\n");
  EXPECT_EQ(std::string(settings.c_str()), "[Proxy]\r\nsocks_user=alice\r\nsocks_password=\r\nPassword =\nhost=h\n");
}
