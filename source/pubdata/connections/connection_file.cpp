#include "pubdata/connections/connection_file.h"

#include <memory>
#include <string>

#include "platform/atomic_file.h"
#include "platform/os.h"
#include "pubdata/connections/proxy_detection.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/native_path.h"
#include "standard/number_tools.h"
#include "standard/path_tools.h"
#include "standard/profile.h"
#include "standard/program_facts.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\pubdata\\connect"

namespace {

const char kFileName[] = "connect.ini";
const char kBackupSuffix[] = ".bak";
// The settings files read here are small; a larger file is no connection file.
constexpr std::size_t kMaxFileBytes = 4u << 20;

const char kDefaultSection[] = "DefaultConnection";
const char kRoutersSection[] = "Routers";
const char kConnectionsSection[] = "Connections";
const char kCoursesSection[] = "Courses";
const char kRouterPrefix[] = "Router ";
const char kConnectionPrefix[] = "Connection ";
const char kCoursePrefix[] = "Course ";

const char* const kTypeKeywords[] = {"direct", "socks", "socks5", "http", "httpproxy", "ftpproxy"};

// The built-in routers. The real endpoints are those of whoever runs the routers: an
// installation ships them in the connection file beside the program.
struct DefaultRouter {
  const char* name;
  const char* address;
};
const DefaultRouter kDefaultRouters[] = {
    {"Router1", "inet:tcp:router1.orbweave.example:3150"},
    {"Router2", "inet:tcp:router2.orbweave.example:3150"},
    {"Router3", "inet:tcp:192.0.2.30:3150"},
    {"Router4", "inet:tcp:router4.orbweave.example:80"},
};
const char kDirectConnection[] = "Direct Connection";
constexpr unsigned int kDirectKeepAlive = 50;

void LogConnectionFile(const LString& text, int line) { DebugString(text, kSourcePath, line); }

// ---- the file as a whole ----

// The settings of the file: the file's text store when it exists, else an empty one.
std::unique_ptr<Profile> OpenSettings(const LString& path) {
  if (Exists(path)) return std::make_unique<Profile>(path, LString(), false);
  return std::make_unique<Profile>("", 0u);
}

// Replaces the file by the settings' text (CR LF lines), owner-only. A file without write
// permission is refused as the settings layer refuses it.
void SaveSettings(const Profile& settings, const LString& path) {
  if (Exists(path) && IsFileReadOnly(path)) ThrowXmsg(path + " would not open");
  const LString text = settings.IniFileString();
  std::string bytes;
  bytes.reserve(text.length() + text.length() / 16);
  for (unsigned int i = 0; i < text.length(); ++i) {
    if (text[i] == '\n') bytes += '\r';
    bytes += text[i];
  }
  std::string error;
  if (!platform::ReplaceFileAtomically(NativePath(path), bytes, error))
    ThrowXmsg(path + " would not open - " + LString(error.c_str()));
}

// Copies a file owner-only; false when it cannot be read or written.
bool CopyOwnerOnly(const LString& from, const LString& to) {
  std::string bytes, error;
  platform::FileStamp stamp;
  if (platform::ReadWholeFile(NativePath(from), bytes, stamp, error, kMaxFileBytes) != platform::ReadFileResult::ok)
    return false;
  return platform::ReplaceFileAtomically(NativePath(to), bytes, error);
}

// The user's file, its folder created when missing.
LString UserFile() {
  std::string ignored;
  platform::MakeFolders(NativePath(ConnectionFolder()), ignored);
  return ConnectionFilePath();
}

// ---- records to sections and back ----

bool IsText(const LString& value, const char* word) { return Locase(value) == word; }

// Adds the entry's section and its item in the list section when the section is new.
LString EntrySection(Profile& settings, const char* listSection, const char* prefix, const LString& name) {
  const LString section = prefix + name;
  if (!settings.Exists(section)) settings.Add(listSection, name, ".");
  return section;
}

void WriteRouter(Profile& settings, const RouterItem& item) {
  const LString section = EntrySection(settings, kRoutersSection, kRouterPrefix, item.Name());
  settings.Add(section, "name", item.Name());
  settings.Add(section, "description", item.Description());
  settings.Add(section, "address", item.GetAddress());
  settings.Add(section, "editable", item.Editable());
}

void WriteConnection(Profile& settings, const ConnectionItem& item) {
  const LString section = EntrySection(settings, kConnectionsSection, kConnectionPrefix, item.Name());
  const DWORD type = item.GetConnectType();
  settings.Add(section, "name", item.Name());
  settings.Add(section, "description", item.Description());
  settings.Add(section, "address", item.GetAddress());
  settings.Add(section, "editable", item.Editable());
  settings.Add(section, "usePrimaryRouterOnly", item.UsePrimaryRouterOnly());
  settings.Add(section, "connection_type", type <= ConnectionItem::FTPPROXY ? kTypeKeywords[type] : "");
  settings.Add(section, "login", item.Socks_Login());
  settings.Add(section, "username", item.Socks_Username());
  settings.Add(section, "password", item.Socks_Password());
  settings.Add(section, "keepAliveInterval", static_cast<DWORD>(item.KeepAliveInterval()));
}

void WriteDefault(Profile& settings, const DefaultConnectionItem& item) {
  settings.Add(kDefaultSection, "status", static_cast<DWORD>(item.ConnectionStatus()));
  settings.Add(kDefaultSection, "router", item.SelectedRouterName());
  settings.Add(kDefaultSection, "connection", item.SelectedConnectName());
}

RouterItem ReadRouter(const Profile& settings, const LString& section) {
  RouterItem item;
  item.Name(settings.GetString(section, "name", ""));
  item.Description(settings.GetString(section, "description", ""));
  item.SetAddress(settings.GetString(section, "address", ""));
  item.Editable(!IsText(settings.GetString(section, "editable", "true"), "false"));
  return item;
}

ConnectionItem ReadConnection(const Profile& settings, const LString& section) {
  ConnectionItem item;
  item.Name(settings.GetString(section, "name", ""));
  item.Description(settings.GetString(section, "description", ""));
  item.SetAddress(settings.GetString(section, "address", ""));
  item.Editable(IsText(settings.GetString(section, "editable", "false"), "true"));
  bool primaryOnly = false;
  Str2Bool(settings.GetString(section, "usePrimaryRouterOnly", "false"), primaryOnly);
  item.UsePrimaryRouterOnly(primaryOnly);
  const LString keyword = Locase(settings.GetString(section, "connection_type", "direct"));
  item.SetConnectType(ConnectionItem::DIRECT);
  for (DWORD type = 0; type <= ConnectionItem::FTPPROXY; ++type)
    if (keyword == kTypeKeywords[type]) item.SetConnectType(static_cast<ConnectionItem::ConnectType>(type));
  item.Socks_Login(IsText(settings.GetString(section, "login", "false"), "true"));
  item.Socks_Username(settings.GetString(section, "username", ""));
  item.Socks_Password(settings.GetString(section, "password", ""));
  item.KeepAliveInterval(settings.GetWord(section, "keepAliveInterval", 0));
  return item;
}

// An entry whose section has no "name" is skipped: nothing can choose it, and saving could not
// list it.
void ReadEntries(const Profile& settings, RouterList& routers, ConnectionList& connections) {
  const StringList routerNames = settings.GetList(kRoutersSection);
  for (DWORD i = 0; i < routerNames.Count(); ++i) {
    const LString section = kRouterPrefix + routerNames[i];
    if (!settings.Exists(section)) continue;
    const RouterItem router = ReadRouter(settings, section);
    if (router.Name().length() > 0) routers.Append(router);
  }
  const StringList connectionNames = settings.GetList(kConnectionsSection);
  for (DWORD i = 0; i < connectionNames.Count(); ++i) {
    const LString section = kConnectionPrefix + connectionNames[i];
    if (!settings.Exists(section)) continue;
    const ConnectionItem connection = ReadConnection(settings, section);
    if (connection.Name().length() > 0) connections.Append(connection);
  }
}

bool ReadDefault(const Profile& settings, DefaultConnectionItem& item) {
  if (!settings.Exists(kDefaultSection)) return false;
  item.ConnectionStatus(
      static_cast<DefaultConnectionItem::ConnectStatus>(settings.GetWord(kDefaultSection, "status", 0)));
  item.SelectedRouterName(settings.GetString(kDefaultSection, "router", ""));
  item.SelectedConnectName(settings.GetString(kDefaultSection, "connection", ""));
  return true;
}

// ---- reading with repair ----

// Whether the settings text of the file reads (its routers are listed).
bool Readable(const LString& path) {
  try {
    Profile settings(path, LString(), false);
    settings.GetList(kRoutersSection);
    return true;
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& error) {
    LogConnectionFile("GetConnectionData: Parse Failed: Exception: " + error.why(), __LINE__);
  } catch (...) {
    LogConnectionFile("GetConnectionData: Parse Failed: Unknown Exception", __LINE__);
  }
  return false;
}

// Deletes the file and writes the defaults in its place; the bad file is kept beside it. A
// file without write permission is not deleted, as the system would not delete it.
void Recreate(const LString& path) {
  LogConnectionFile("GetConnectionData: Attempting to recreate connect.ini file=" + path, __LINE__);
  if (!CopyOwnerOnly(path, path + kBackupSuffix)) LogConnectionFile("GetConnectionData: could not keep a copy of the bad file", __LINE__);
  bool deleted = false;
  try {
    deleted = !IsFileReadOnly(path) && FileDelete(path) == 0;
  } catch (...) {
    deleted = false;
  }
  LogConnectionFile(deleted ? "GetConnectionData: Apparently we managed to delete file. Lets try emptying it as well"
              : "GetConnectionData: Failed to delete file. Lets try emptying it instead",
      __LINE__);
  try {
    try {
      PhysicalFile empty;
      if (!empty.OpenWriteOnly(path, fm_Binary, false, fc_CreateOrTruncate, kSourcePath, __LINE__))
        ThrowXmsg(path + " would not open");
      empty.Close();
    } catch (...) {
      LogConnectionFile("GetConnectionData: Failed to empty file.  Rethrowing exception", __LINE__);
      throw;
    }
    CreateConnectionFile(path);
  } catch (...) {
    LogConnectionFile("GetConnectionData: failed to recreate connect.ini", __LINE__);
    ThrowXmsg("Unable to re-create connect.ini");
  }
}

// The first thing a login lacks, or empty.
LString FirstProblem(bool defaultRead, const DefaultConnectionItem& defaultItem, const RouterList& routers,
                     const ConnectionList& connections) {
  if (!defaultRead) return "Unable to read default connection";
  if (routers.Count() == 0) return "Unable to read routers";
  if (connections.Count() == 0) return "Unable to read connections";
  if (!connections.Exist(defaultItem.SelectedConnectName())) return "Unable to find default connection";
  if (!routers.Exist(defaultItem.SelectedRouterName())) return "Unable to find selected router";
  return LString();
}

// Starts the user's file from the installation's defaults when there are any.
bool CopyInstalledDefaults(const LString& path) {
  const LString installed = AddBackSlash(GetRootDirectory()) + kFileName;
  if (!Exists(installed) || IsFileDirectory(installed)) return false;
  if (!CopyOwnerOnly(installed, path)) {
    LogConnectionFile("GetConnectionData: could not copy " + installed + " to " + path, __LINE__);
    return false;
  }
  LogConnectionFile("GetConnectionData: started " + path + " from " + installed, __LINE__);
  return true;
}

}  // namespace

LString ConnectionFolder() {
  std::string folder = platform::Environment("KS_CONNECT_DIR");
  if (folder.empty()) {
    std::string config = platform::Environment("XDG_CONFIG_HOME");
    if (config.empty()) config = platform::Environment("HOME") + "/.config";
    folder = config + "/orbweave";
  }
  return AddBackSlash(LString(folder.c_str()));
}

LString ConnectionFilePath() { return ConnectionFolder() + kFileName; }

void GetConnectionData(DefaultConnectionItem& defaultItem, RouterList& routers, ConnectionList& connections,
                       bool& readOnly, const LString& rootFolder) {
  LString path;
  if (rootFolder.length() == 0) {
    path = UserFile();
  } else {
    KS_REQUIRE(::isDir(rootFolder));
    path = AddBackSlash(rootFolder) + kFileName;
  }

  if (!Exists(path) && !(rootFolder.length() == 0 && CopyInstalledDefaults(path))) {
    try {
      CreateConnectionFile(path);
    } catch (const Xfatal&) {
      throw;
    } catch (...) {
      ThrowXmsg("Error trying to create a connection file, the directory is probably read-only");
    }
  }

  bool unreadable = !Readable(path);
  for (int pass = 1;; ++pass) {
    if (unreadable && pass <= 2) Recreate(path);
    readOnly = !CanGetReadWriteLock(path);

    routers.Empty();
    connections.Empty();
    bool defaultRead = false;
    {
      Profile settings(path, LString(), false);
      ReadEntries(settings, routers, connections);
      defaultRead = ReadDefault(settings, defaultItem);
    }

    const LString problem = FirstProblem(defaultRead, defaultItem, routers, connections);
    if (problem.length() == 0) return;
    if (readOnly) {
      const LString message = "Error in connect.ini file : " + problem + "\n\n" +
                              "Your IT department may have to fix this for you as your connect.ini file is read "
                              "only.\n\n\n\n\n\n\n\n\n";
      LogConnectionFile(message, __LINE__);
      ThrowXmsg(message);
    }
    if (pass == 1) {
      LogConnectionFile("Warning: bad connect.ini: Attempting to recreate: " + problem, __LINE__);
      unreadable = true;
      continue;
    }
    const LString message = "Error: " + problem + " from connect.ini\n\n1. Close the application.\n2. Delete " + path +
                            "\n3. Right-click on the application shortcut and select Run As Administrator from the "
                            "pop-up menu.\n\n\n";
    LogConnectionFile(message, __LINE__);
    ThrowXmsg(message);
  }
}

void UpdateConnectionData(const DefaultConnectionItem& defaultItem, const RouterList& routers,
                          const ConnectionList& connections) {
  const LString path = ConnectionFilePath();
  if (!CanGetReadWriteLock(path)) return;
  Profile settings(path, LString(), false);
  // The lists are written anew; every other section (folder settings, course settings, ...)
  // stays as it was read.
  settings.Remove(kDefaultSection);
  settings.Remove(kRoutersSection);
  settings.Remove(kConnectionsSection);
  for (const char* prefix : {kRouterPrefix, kConnectionPrefix}) {
    const StringList stale = settings.GetMatchingSections(prefix);
    for (DWORD i = 0; i < stale.Count(); ++i) settings.Remove(stale[i]);
  }
  WriteDefault(settings, defaultItem);
  for (DWORD i = 0; i < routers.Count(); ++i) WriteRouter(settings, routers[i]);
  for (DWORD i = 0; i < connections.Count(); ++i) WriteConnection(settings, connections[i]);
  SaveSettings(settings, path);
}

void CreateConnectionFile(const LString& fileName) {
  const LString path = fileName.length() == 0 ? UserFile() : fileName;
  LogConnectionFile("CreateConnectionFile: file=" + path, __LINE__);
  std::unique_ptr<Profile> settings = OpenSettings(path);
  for (const DefaultRouter& router : kDefaultRouters) {
    RouterItem item;
    item.Name(router.name);
    item.SetAddress(router.address);
    WriteRouter(*settings, item);
  }
  ConnectionItem direct;
  direct.Name(kDirectConnection);
  direct.Editable(false);
  direct.KeepAliveInterval(kDirectKeepAlive);
  WriteConnection(*settings, direct);
  const ConnectionList detected = DetectProxies();
  for (DWORD i = 0; i < detected.Count(); ++i) WriteConnection(*settings, detected[i]);
  DefaultConnectionItem choice;
  choice.SelectedRouterName(kDefaultRouters[0].name);
  choice.SelectedConnectName(kDirectConnection);
  WriteDefault(*settings, choice);
  SaveSettings(*settings, path);
}

void WriteCourseSetting(const CourseSettingItem& item) {
  KS_REQUIRE(item.GetMode() == CourseSettingItem::net);
  const LString path = UserFile();
  std::unique_ptr<Profile> settings = OpenSettings(path);
  const LString section = EntrySection(*settings, kCoursesSection, kCoursePrefix, item.SettingName());
  settings->Add(section, "mode", "network");
  settings->Add(section, "name", item.SettingName());
  settings->Add(section, "institution", item.InstitutionName());
  settings->Add(section, "course", item.CourseName());
  settings->Add(section, "status", static_cast<DWORD>(item.ConnectionStatus()));
  settings->Add(section, "router", item.SelectedRouter());
  settings->Add(section, "connection", item.SelectedConnect());
  SaveSettings(*settings, path);
}

bool ReadCourseSetting(const LString& settingName, CourseSettingItem& item) {
  const LString path = ConnectionFilePath();
  if (!Exists(path)) return false;
  Profile settings(path, LString(), false);
  const LString section = kCoursePrefix + settingName;
  if (!IsText(settings.GetString(section, "mode", ""), "network")) return false;
  item.SetMode(CourseSettingItem::net);
  item.SettingName(settings.GetString(section, "name", ""));
  item.InstitutionName(settings.GetString(section, "institution", ""));
  item.CourseName(settings.GetString(section, "course", ""));
  item.ConnectionStatus(
      static_cast<DefaultConnectionItem::ConnectStatus>(settings.GetWord(section, "status", 0)));
  item.SelectedRouter(settings.GetString(section, "router", ""));
  item.SelectedConnect(settings.GetString(section, "connection", ""));
  return true;
}

bool HasCourseSettings() {
  const LString path = ConnectionFilePath();
  if (!Exists(path)) return false;
  Profile settings(path, LString(), false);
  return settings.Exists(kCoursesSection);
}
