#include "standard/system_info.h"

#include <cstdlib>
#include <memory>

#include "platform/system_facts.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/file_version.h"
#include "standard/formatters.h"
#include "standard/local_version.h"
#include "standard/path_tools.h"
#include "standard/profile.h"
#include "standard/program_facts.h"
#include "standard/program_version.h"
#include "standard/resources.h"
#include "standard/string_tools.h"
#include "standard/working_dirs.h"
#include "system/class_init.h"
#include "system/module_list.h"
#include "system/module_loader.h"
#include "system/module_owned.h"

#define kSourcePath "source\\standard\\sysinfo"

namespace {

constinit ModuleOwned<TwoTupleList> g_startupEntry;

void FreeStartupEntry() { g_startupEntry.Reset(); }
baseClassInit g_startupExit(nullptr, &FreeStartupEntry, 1000, kSourcePath, __LINE__);

constexpr unsigned int kLogTail = 49999;
const char kContext[] = "GetSysInfo";

// Words that mark a line or a settings item as one that may hold a credential.
bool MayHoldSecret(const LString& text) {
  const LString lower = Locase(text);
  for (const char* word : {"password", "passwd", "accesshash", "secret", "credential", "apikey", "api_key", "token"})
    if (lower.find(word) != LString::npos) return true;
  return false;
}

// The whole text of a file, read in text mode; throws `Xmsg` when it cannot be opened.
LString ReadText(const LString& path) {
  PhysicalFile file;
  if (!file.OpenReadOnlyEx(path, fm_Text, false, false, kSourcePath, __LINE__)) ThrowXmsg("cannot open " + path);
  LString text;
  char chunk[4096];
  for (DWORD n; (n = file.Read(chunk, sizeof chunk)) > 0;) text.append(chunk, 0, n);
  file.Close();
  return text;
}

LString ApplicationName() {
  const char* application = Profile::GetApplication();
  if (application != nullptr && *application != '\0') return application;
  return GetExecutableName();
}

void AddLog(TwoTupleList& info, const LString& name, const LString& applicationName) {
  const LString pairName = Locase(name) == Locase(applicationName) ? LString("APPLICATIONLOG")
                                                                    : "APPLICATIONLOG_" + name;
  // The log is named after the program, without the program's folder.
  const LString path =
      AddBackSlash(GetWorkingDir(kContext)) + "log\\" + ForceExtension(JustFileName(name) + "_Debug", "log");
  LString value;
  try {
    if (!Exists(path)) {
      value = "Log file " + path + " does not exist";
    } else {
      PhysicalFile probe;
      if (!probe.OpenReadOnlyEx(path, fm_Text, false, false, kSourcePath, __LINE__)) {
        value = "Unable to open log file " + path;
      } else {
        probe.Close();
        value = LogTailWithoutSecrets(ReadText(path));
      }
    }
  } catch (const Xmsg& error) {
    value = "Exception whilst opening log file " + path + ". Error was " + error.why();
  } catch (...) {
    value = "Unknown error whilst opening log file " + path;
  }
  info += TwoTuple(pairName, value);
}

// The version of a module file found by name, or "NULL".
void AddModuleVersion(TwoTupleList& info, const LString& name) {
  LString value = "NULL";
  try {
    LString found = name;
    if (SearchExecutable(found)) value = FileVersionInfo(found).FileVersion();
  } catch (...) {
    value = "NULL";
  }
  info += TwoTuple(name, value);
}

void AddCount(TwoTupleList& info, const char* name, QWord count) {
  if (count <= 0xFFFFFFFFu) info += TwoTuple(name, static_cast<DWORD>(count));
}

// The proxy the programs of this user go through: the "https_proxy" or "http_proxy" setting
// of the environment, without any user name and password it carries.
LString ProxySetting() {
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
    const char* setting = std::getenv(name);
    if (setting == nullptr || *setting == '\0') continue;
    LString value = setting;
    const unsigned int scheme = value.find("://");
    const unsigned int start = scheme == LString::npos ? 0 : scheme + 3;
    const unsigned int at = value.find("@", start);
    if (at != LString::npos) value = value.substr(0, start) + value.substr(at + 1);
    return value;
  }
  return "Not Used";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The start-up entry

void InitStartupEntry(const LString& appName) {
  KS_REQUIRE(appName.length() > 0);
  const TwoTupleList* startupEntry = g_startupEntry.get();
  KS_REQUIRE(startupEntry == NULL);
  g_startupEntry.Reset(std::make_unique<TwoTupleList>());
  const HINSTANCE program = ModuleList::Instance().Program();
  const ResHandle resource = Resources::Instance().Handle(ResId(appName), ResId(kResTypeStartupEntry), program);
  if (!resource.Ok() || program == nullptr || resource.Module() != program) {
    const LString text = "InitStartupEntry: Error: Can't find STARTUPENTRY for " + appName;
    DebugString(text, kSourcePath, __LINE__);
    ThrowXmsg(text);
  }
  // Three texts one after the other, each ending in a zero byte (the last may end the data).
  const char* data = static_cast<const char*>(resource.Handle());
  const DWORD size = resource.Size();
  DWORD at = 0;
  for (const char* name : {"modulename", "entrypoint", "mutexname"}) {
    LString text;
    while (at < size && data[at] != '\0') text += data[at++];
    ++at;
    *g_startupEntry += TwoTuple(name, text);
  }
}

TwoTupleList GetStartupEntry() {
  const TwoTupleList* startupEntry = g_startupEntry.get();
  KS_REQUIRE(startupEntry != NULL);
  return *startupEntry;
}

LString GetStartupEntryItem(const LString& name) {
  const TwoTupleList* startupEntry = g_startupEntry.get();
  KS_REQUIRE(startupEntry != NULL);
  const TwoTuple* item = startupEntry->Find(Locase(name));
  return item ? static_cast<LString>(*item) : LString();
}

// ---------------------------------------------------------------------------------------
// The system information

LString LogTailWithoutSecrets(const LString& text) {
  const LString tail = text.length() > kLogTail ? text.substr(text.length() - kLogTail) : text;
  LString kept;
  unsigned int start = 0;
  while (start < tail.length()) {
    unsigned int end = tail.find("\n", start);
    const unsigned int next = end == LString::npos ? tail.length() : end + 1;
    const LString line = tail.substr(start, next - start);
    kept += MayHoldSecret(line) ? LString("[a line that may hold a credential is left out]\n") : line;
    start = next;
  }
  return kept;
}

LString SettingsWithoutSecrets(const LString& text) {
  LString kept;
  unsigned int start = 0;
  while (start < text.length()) {
    unsigned int end = text.find("\n", start);
    const unsigned int next = end == LString::npos ? text.length() : end + 1;
    LString line = text.substr(start, next - start);
    const unsigned int equals = line.find("=");
    if (equals != LString::npos && MayHoldSecret(line.substr(0, equals))) {
      const unsigned int ending = line.find_first_of("\r\n", equals);
      line = line.substr(0, equals + 1) + (ending == LString::npos ? LString() : line.substr(ending));
    }
    kept += line;
    start = next;
  }
  return kept;
}

void GetSysInfo(TwoTupleList& info, const bool& withAllLogs) {
  info.Clear();
  try {
    const LString application = ApplicationName();
    info += TwoTuple("APPLICATIONNAME", application);
    if (const DWORD kind = ProdTypeFromLogicalName(application); kind != 0)
      info += TwoTuple("ProductLogicalName", LogicalName(kind));
    info += TwoTuple("PROGRAMVERSION", GetProgramVersion().Formatted());
    info += TwoTuple("GETEXECUTABLEDIRECTORY", GetExecutableDirectory());
    info += TwoTuple("ROOTDIRECTORY", GetRootDirectory());
    info += TwoTuple("WORKDIR", GetWorkingDir(kContext));
    info += TwoTuple("STORAGEDIR", GetStorageDir(kContext));
    AddLog(info, application, application);
    if (withAllLogs) {
      try {
        const LocalVersionList files = ScanEXEs(GetExecutableDirectory());
        for (unsigned int i = 0; i < files.Count(); ++i) AddLog(info, files[i].LogicalName(), application);
      } catch (const Xmsg& error) {
        info += TwoTuple("APPLICATION_LOGS_ERROR", "Exception: " + error.why());
      } catch (...) {
        info += TwoTuple("APPLICATION_LOGS_ERROR", LString("Unknown Exception"));
      }
    }
    const LString connect = AddBackSlash(GetExecutableDirectory()) + "connect.ini";
    try {
      // The connection file holds the proxy password: its password items are left out.
      if (Exists(connect)) info += TwoTuple("CONNECT_INI", SettingsWithoutSecrets(ReadText(connect)));
    } catch (const Xmsg& error) {
      info += TwoTuple("CONNECT_INI", "Exception whilst opening connect.ini " + connect + ". Error was " + error.why());
    } catch (...) {
      info += TwoTuple("CONNECT_INI", "Unknown error whilst opening connect.ini " + connect);
    }
    try {
      const LocalVersionList files = ScanEXEs(GetExecutableDirectory());
      LString versions;
      for (unsigned int i = 0; i < files.Count(); ++i)
        versions += (i ? "," : "") + files[i].LogicalName() + "," + files[i].Version().Formatted();
      info += TwoTuple("DLL_VERSIONS", versions);
    } catch (const Xmsg& error) {
      info += TwoTuple("DLL_VERSIONS", "Exception: " + error.why());
    } catch (...) {
      info += TwoTuple("DLL_VERSIONS", LString("Unknown Exception"));
    }
    for (const char* module : {"comctl32.dll", "shell32.dll", "wsock32.dll", "winsock.dll", "ws2_32.dll"})
      AddModuleVersion(info, module);
    const VSystemInfo system;
    info += TwoTuple("OS_VERSION", system.OSVersion());
    info += TwoTuple("OS_PROCESSORDESC", system.ProcessorDescription());
    info += TwoTuple("OS_COMMONCONTROLDLL", system.CommonControlDLL());
    info += TwoTuple("OS_MEM_MEMORYLOAD", system.MemMemoryLoad());
    AddCount(info, "OS_MEM_TOTALPHYSICAL", system.MemTotalPhysical());
    AddCount(info, "OS_MEM_AVAILPHYSICAL", system.MemAvailPhysical());
    AddCount(info, "OS_MEM_TOTALPAGEFILE", system.MemTotalPageFile());
    AddCount(info, "OS_MEM_AVAILPAGEFILE", system.MemAvailPageFile());
    AddCount(info, "OS_MEM_TOTALVIRTUAL", system.MemTotalVirtual());
    AddCount(info, "OS_MEM_AVAILVIRTUAL", system.MemAvailVirtual());
    AddCount(info, "OS_MEM_AVAILEXTENDEDVIRTUAL", system.MemAvailExtendedVirtual());
    info += TwoTuple("OS_DISKFREESIZE", system.DiskFreeSize());
    info += TwoTuple("OS_DISKSTATE", system.DiskState());
    info += TwoTuple("IE_CONNECTIONSETTINGS", ProxySetting());
  } catch (const Xmsg& error) {
    info += TwoTuple("EXCEPTION", "Exception occured: Error=" + error.why());
  } catch (...) {
    info += TwoTuple("EXCEPTION", LString("Unknown Exception occured"));
  }
}

// ---------------------------------------------------------------------------------------
// VSystemInfo

VSystemInfo::VSystemInfo() {
  GetProcessorDescription();
  GetMemorySettings();
}

VSystemInfo::~VSystemInfo() = default;

LString VSystemInfo::OSVersion() const {
  platform::OsFacts facts;
  if (!platform::ReadOsFacts(facts)) return "NOPERF error";
  return LString("\t\tSystem: ") + facts.system.c_str() + "\n\t\tVersion No: " + facts.release.c_str() +
         "\n\t\tBuild: " + facts.version.c_str() + "\n\t\tMachine: " + facts.machine.c_str() +
         "\n\t\tDistribution: " + facts.distribution.c_str();
}

void VSystemInfo::GetProcessorDescription() {
  platform::OsFacts os;
  platform::ReadOsFacts(os);
  const platform::CpuFacts cpu = platform::ReadCpuFacts();
  LString text = LString("GetSystemInfoName=") + (os.machine.empty() ? "Unknown" : os.machine.c_str());
  text += "\nProcessorCount=" + DWord2Str(cpu.count);
  if (!cpu.family.empty()) text += LString("\nProcessorLevel=") + cpu.family.c_str();
  if (!cpu.model.empty()) text += LString("\nModel=") + cpu.model.c_str();
  if (!cpu.stepping.empty()) text += LString("\nStepping=") + cpu.stepping.c_str();
  if (!cpu.modelName.empty()) text += LString("\nProcessorNameString=") + cpu.modelName.c_str();
  if (!cpu.mhz.empty()) text += LString("\nMHz=") + cpu.mhz.c_str();
  if (!cpu.vendor.empty()) text += LString("\nVendorIdentifier=") + cpu.vendor.c_str();
  processorDescription = text;
}

void VSystemInfo::GetMemorySettings() {
  const platform::MemoryFacts memory = platform::ReadMemoryFacts();
  if (!memory.known) {
    DebugString("VSystemInfo::MemorySize: Warning: could not read the memory figures", kSourcePath, __LINE__);
    return;
  }
  memoryLoad = memory.loadPercent;
  const QWord figures[7] = {memory.totalPhysical, memory.availPhysical, memory.totalSwap, memory.availSwap,
                            memory.totalVirtual,  memory.availVirtual,  0};
  for (int i = 0; i < 7; ++i) counts[i] = figures[i];
}
