#include "pubdata/connections/connection_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "platform/os.h"
#include "pubdata/connections/proxy_detection.h"
#include "standard/file_operations.h"
#include "standard/profile.h"
#include "standard/program_facts.h"
#include "support/debug_log_capture.h"
#include "support/registry_folder.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object (unset for null), then restores it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const char* previous = std::getenv(name);
    hadValue_ = previous != nullptr;
    if (hadValue_) previous_ = previous;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (hadValue_)
      ::setenv(name_, previous_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  bool hadValue_ = false;
  std::string previous_;
};

// A fresh user configuration folder, installation folder and registry for every test, with no
// proxy in the environment.
class ConnectionFile : public ::testing::Test {
 protected:
  ConnectionFile()
      : config_("KS_CONNECT_DIR", scratch.Native("config").c_str()),
        lowerProxy_("all_proxy", nullptr),
        upperProxy_("ALL_PROXY", nullptr) {
    fs::create_directories(scratch.Native("install"));
    SetRootDirectory(scratch / "install/");
  }
  ~ConnectionFile() override { SetRootDirectory(""); }

  std::string UserFile() const { return scratch.Native("config/connect.ini"); }
  void PutUserFile(const std::string& text) const { scratch.Put("config/connect.ini", text); }
  std::string UserText() const { return scratch.Get("config/connect.ini"); }

  struct Read {
    DefaultConnectionItem choice;
    RouterList routers;
    ConnectionList connections;
    bool readOnly = true;
  };
  Read GetData(const LString& root = LString()) const {
    Read read;
    GetConnectionData(read.choice, read.routers, read.connections, read.readOnly, root);
    return read;
  }

  static std::vector<std::string> Names(const RouterList& list) {
    std::vector<std::string> names;
    for (DWORD i = 0; i < list.Count(); ++i) names.push_back(list[i].Name().c_str());
    return names;
  }
  static std::vector<std::string> Names(const ConnectionList& list) {
    std::vector<std::string> names;
    for (DWORD i = 0; i < list.Count(); ++i) names.push_back(list[i].Name().c_str());
    return names;
  }

  static void SetInternetSettings(DWORD enable, const char* proxyServer) {
    Profile registry(Profile::currentUser, Profile::registry);
    const LString section = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    registry.Add(section, "ProxyEnable", enable);
    if (proxyServer != nullptr) registry.Add(section, "ProxyServer", proxyServer);
  }

  testing_support::ScratchFolder scratch;
  TestRegistryFolder registry;

 private:
  ScopedEnvironment config_;
  ScopedEnvironment lowerProxy_;
  ScopedEnvironment upperProxy_;
};

// Fixture file: the default choice names a router that no [Router ...] section provides.
const char kUnknownDefaultRouter[] =
    "[DefaultConnection]\n"
    "status=1\n"
    "router=Missing\n"
    "connection=Office\n"
    "\n"
    "[Routers]\n"
    "North=.\n"
    "\n"
    "[Router North]\n"
    "name=North\n"
    "address=inet:tcp:north.example:3150\n"
    "\n"
    "[Connections]\n"
    "Office=.\n"
    "\n"
    "[Connection Office]\n"
    "name=Office\n"
    "connection_type=socks5\n"
    "login=true\n"
    "username=ann\n"
    "password=s3cret-pass\n";

// Fixture file: entries as a hand-edited file may hold them.
const char kHandEdited[] =
    "[Setup]\n"
    "work=/srv/work\n"
    "allowremovable=1\n"
    "\n"
    "[DefaultConnection]\n"
    "router=north\n"
    "connection=Office\n"
    "\n"
    "[Routers]\n"
    "North=.\n"
    "Ghost=.\n"
    "North Again=.\n"
    "\n"
    "[Router North]\n"
    "name=North\n"
    "\n"
    "[Router North Again]\n"
    "name=North\n"
    "editable=FALSE\n"
    "\n"
    "[Connections]\n"
    "Office=.\n"
    "Tunnel=.\n"
    "Odd=.\n"
    "\n"
    "[Connection Office]\n"
    "name=Office\n"
    "connection_type=SOCKS5\n"
    "usePrimaryRouterOnly=yes\n"
    "keepAliveInterval=5\n"
    "\n"
    "[Connection Tunnel]\n"
    "name=Tunnel\n"
    "connection_type=tcp\n"
    "editable=True\n"
    "login=TRUE\n"
    "usePrimaryRouterOnly=maybe\n"
    "\n"
    "[Connection Odd]\n"
    "name=Odd\n"
    "connection_type=ftpproxy\n"
    "editable=yes\n"
    "\n"
    "[Courses]\n"
    "Spring=.\n"
    "\n"
    "[Course Spring]\n"
    "mode=network\n"
    "name=Spring\n"
    "institution=Uni\n"
    "course=Strategy 1\n"
    "status=1\n"
    "router=North\n"
    "connection=Office\n";

const char kReadOnlyMessage[] =
    "Error in connect.ini file : Unable to find selected router\n\n"
    "Your IT department may have to fix this for you as your connect.ini file is read only.\n\n\n\n\n\n\n\n\n";

}  // namespace

TEST_F(ConnectionFile, MissingFileIsCreatedWithTheDefaultsOwnerOnly) {
  const Read read = GetData();
  EXPECT_EQ(Names(read.routers), (std::vector<std::string>{"Router1", "Router2", "Router3", "Router4"}));
  EXPECT_EQ(Names(read.connections), (std::vector<std::string>{"Direct Connection"}));
  EXPECT_EQ(read.choice.SelectedRouterName(), "Router1");
  EXPECT_EQ(read.choice.SelectedConnectName(), "Direct Connection");
  EXPECT_EQ(read.choice.ConnectionStatus(), DefaultConnectionItem::neverTested);
  EXPECT_FALSE(read.readOnly);

  const ConnectionItem& direct = read.connections[0];
  EXPECT_FALSE(direct.Editable());
  EXPECT_EQ(direct.KeepAliveInterval(), 50u);
  EXPECT_EQ(direct.GetConnectType(), ConnectionItem::DIRECT);
  EXPECT_EQ(read.routers[3].GetAddress().substr(read.routers[3].GetAddress().length() - 3), ":80");
  EXPECT_TRUE(read.routers[0].Editable());

  EXPECT_EQ(fs::status(UserFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const std::string text = UserText();
  EXPECT_NE(text.find("[Routers]\r\nRouter1=.\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("connection_type=direct\r\n"), std::string::npos) << text;
}

TEST_F(ConnectionFile, DetectedProxiesJoinANewFile) {
  SetInternetSettings(1, "proxy:8080");
  const Read read = GetData();
  ASSERT_EQ(Names(read.connections),
            (std::vector<std::string>{"Direct Connection", "Detected - SOCKS4", "Detected - SOCKS5"}));
  EXPECT_EQ(read.connections[1].GetAddress(), "inet:tcp:proxy:8080");
  EXPECT_EQ(read.connections[1].GetConnectType(), ConnectionItem::SOCKS4);
  EXPECT_EQ(read.connections[2].GetAddress(), "inet:tcp:proxy:1080");
  EXPECT_EQ(read.connections[2].GetConnectType(), ConnectionItem::SOCKS5);
  EXPECT_EQ(read.connections[2].KeepAliveInterval(), 45u);
  EXPECT_TRUE(read.connections[2].Editable());
}

TEST(ProxyDetection, ProxyStringsBecomeAddresses) {
  const struct {
    const char* proxyServer;
    const char* socks4;  // empty: no proxy
    const char* socks5;
  } cases[] = {
      {"http=proxy:8080;https=proxy:8080", "", ""},
      {"socks=sx:1081;http=proxy:8080", "inet:tcp:sx:1081", "inet:tcp:sx:1080"},
      {"http=proxy:8080;socks=sx:1081", "inet:tcp:sx:1081", "inet:tcp:sx:1080"},
      {"proxy:8080", "inet:tcp:proxy:8080", "inet:tcp:proxy:1080"},
      {"proxy", "inet:tcp:proxy", "inet:tcp:1080"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const ConnectionList list = ProxyConnections(ProxyOfProxyServer(c.proxyServer));
    if (*c.socks4 == 0) {
      EXPECT_EQ(list.Count(), 0u) << c.proxyServer;
      continue;
    }
    ASSERT_EQ(list.Count(), 2u) << c.proxyServer;
    EXPECT_EQ(list[0].Name(), "Detected - SOCKS4");
    EXPECT_EQ(list[0].GetAddress(), c.socks4) << c.proxyServer;
    EXPECT_EQ(list[1].Name(), "Detected - SOCKS5");
    EXPECT_EQ(list[1].GetAddress(), c.socks5) << c.proxyServer;
  }
}

TEST(ProxyDetection, EnvironmentValuesOfSocketProxiesOnly) {
  const struct {
    const char* value;
    const char* proxy;
  } cases[] = {
      {"socks5://sx:1081", "sx:1081"},
      {"SOCKS5H://ann:secret@sx:1081/", "sx:1081"},  // the login is not taken over
      {"socks4://sx", "sx:1080"},
      {"http://proxy:3128", ""},
      {"sx:1081", ""},
      {"socks5://", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProxyOfEnvironmentValue(c.value), c.proxy) << c.value;
}

TEST_F(ConnectionFile, ProxyDetectionAsksTheEnvironmentWhenTheSettingsNameNone) {
  SetInternetSettings(0, "registry-proxy:8080");  // disabled
  ScopedEnvironment proxy("all_proxy", "socks5://ann:secret@env-proxy:1081");
  const ConnectionList list = DetectProxies();
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0].GetAddress(), "inet:tcp:env-proxy:1081");

  SetInternetSettings(1, "socks=reg:1082");
  EXPECT_EQ(DetectProxies()[0].GetAddress(), "inet:tcp:reg:1082");
}

TEST_F(ConnectionFile, UnknownDefaultRouterIsRecreatedOnceKeepingACopy) {
  PutUserFile(kUnknownDefaultRouter);
  DebugLogCapture log;
  const Read read = GetData();
  EXPECT_EQ(Names(read.routers), (std::vector<std::string>{"Router1", "Router2", "Router3", "Router4"}));
  EXPECT_EQ(Names(read.connections), (std::vector<std::string>{"Direct Connection"}));
  EXPECT_EQ(read.choice.SelectedRouterName(), "Router1");
  EXPECT_EQ(log.Lines("Warning: bad connect.ini: Attempting to recreate: ").size(), 1u);
  EXPECT_EQ(log.Lines("Warning: bad connect.ini: Attempting to recreate: Unable to find selected router").size(), 1u);
  EXPECT_EQ(log.Lines("GetConnectionData: Attempting to recreate connect.ini file=").size(), 1u);
  EXPECT_EQ(log.Lines("GetConnectionData: Apparently we managed to delete file").size(), 1u);
  EXPECT_EQ(scratch.Get("config/connect.ini.bak"), kUnknownDefaultRouter);
  EXPECT_EQ(fs::status(scratch.Native("config/connect.ini.bak")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The SOCKS password never reaches the log.
  EXPECT_EQ(log.Text().find("s3cret"), std::string::npos);
}

TEST_F(ConnectionFile, ReadOnlyFileWithAProblemGivesTheExactMessageAndStaysUntouched) {
  PutUserFile(kUnknownDefaultRouter);
  ASSERT_TRUE(SetFileToReadOnly(UserFile().c_str()));
  DebugLogCapture log;
  Read read;
  read.readOnly = false;
  EXPECT_XMSG(GetConnectionData(read.choice, read.routers, read.connections, read.readOnly, LString()),
              kReadOnlyMessage);
  EXPECT_TRUE(read.readOnly);
  EXPECT_EQ(UserText(), kUnknownDefaultRouter);
  EXPECT_FALSE(fs::exists(scratch.Native("config/connect.ini.bak")));
  EXPECT_EQ(log.Text().find("s3cret"), std::string::npos);
  SetFileToNotReadOnly(UserFile().c_str());
}

TEST_F(ConnectionFile, HandEditedEntriesReadAsWritten) {
  PutUserFile(kHandEdited);
  const Read read = GetData();
  // A [Routers] item without its section is skipped; a clashing name is renamed.
  EXPECT_EQ(Names(read.routers), (std::vector<std::string>{"North", "North (2)"}));
  EXPECT_TRUE(read.routers[0].Editable());   // routers are editable unless "false"
  EXPECT_FALSE(read.routers[1].Editable());
  ASSERT_EQ(Names(read.connections), (std::vector<std::string>{"Office", "Tunnel", "Odd"}));
  const ConnectionItem& office = read.connections[0];
  EXPECT_FALSE(office.Editable());  // connections are editable only when "true"
  EXPECT_EQ(office.GetConnectType(), ConnectionItem::SOCKS5);
  EXPECT_TRUE(office.UsePrimaryRouterOnly());
  EXPECT_EQ(office.KeepAliveInterval(), 15u);
  const ConnectionItem& tunnel = read.connections[1];
  EXPECT_TRUE(tunnel.Editable());
  EXPECT_EQ(tunnel.GetConnectType(), ConnectionItem::DIRECT);
  EXPECT_TRUE(tunnel.Socks_Login());
  EXPECT_FALSE(tunnel.UsePrimaryRouterOnly());
  EXPECT_FALSE(read.connections[2].Editable());
  EXPECT_EQ(read.connections[2].GetConnectType(), ConnectionItem::FTPPROXY);
  // The default choice's names match without regard to case; the file stays as it was.
  EXPECT_EQ(read.choice.SelectedRouterName(), "north");
  EXPECT_EQ(UserText(), kHandEdited);
}

// An entry whose section lacks its "name" is skipped on reading, so that saving the lists again
// never writes an item without a name.
TEST_F(ConnectionFile, EntriesWithoutANameAreSkipped) {
  PutUserFile(
      "[Routers]\nNorth=.\nNameless=.\n[Router North]\nname=North\naddress=inet:tcp:north.example:3150\n"
      "[Router Nameless]\naddress=inet:tcp:nameless.example:3150\n"
      "[Connections]\nDirect=.\nBlank=.\n[Connection Direct]\nname=Direct\n[Connection Blank]\nname=\n"
      "[DefaultConnection]\nstatus=0\nrouter=North\nconnection=Direct\n");
  const Read read = GetData();
  EXPECT_EQ(Names(read.routers), (std::vector<std::string>{"North"}));
  ASSERT_EQ(read.connections.Count(), 1u);
  EXPECT_EQ(std::string(read.connections[0].Name().c_str()), "Direct");
  UpdateConnectionData(read.choice, read.routers, read.connections);
  const Read again = GetData();
  EXPECT_EQ(Names(again.routers), (std::vector<std::string>{"North"}));
}

TEST_F(ConnectionFile, UnreadableFileIsRecreatedBeforeTheFirstRead) {
  PutUserFile("#bogus\n[Routers]\n");
  DebugLogCapture log;
  const Read read = GetData();
  EXPECT_EQ(read.routers.Count(), 4u);
  EXPECT_EQ(log.Lines("GetConnectionData: Parse Failed: Exception: ").size(), 1u);
  EXPECT_TRUE(log.Lines("Warning: bad connect.ini").empty());
}

TEST_F(ConnectionFile, UnreadableReadOnlyFileCannotBeRecreated) {
  PutUserFile("#bogus\n");
  ASSERT_TRUE(SetFileToReadOnly(UserFile().c_str()));
  DebugLogCapture log;
  EXPECT_XMSG(GetData(), "Unable to re-create connect.ini");
  EXPECT_EQ(log.Lines("GetConnectionData: Failed to delete file. Lets try emptying it instead").size(), 1u);
  EXPECT_EQ(log.Lines("GetConnectionData: Failed to empty file.  Rethrowing exception").size(), 1u);
  EXPECT_EQ(log.Lines("GetConnectionData: failed to recreate connect.ini").size(), 1u);
  EXPECT_EQ(UserText(), "#bogus\n");
  SetFileToNotReadOnly(UserFile().c_str());
}

TEST_F(ConnectionFile, RootFolderChoosesTheFile) {
  const Read read = GetData(scratch / "install");
  EXPECT_EQ(read.routers.Count(), 4u);
  EXPECT_TRUE(fs::exists(scratch.Native("install/connect.ini")));
  EXPECT_FALSE(fs::exists(UserFile()));

  EXPECT_FATAL(GetData(scratch / "no-such-folder"), "::isDir(rootFolder)");
  if (!fs::exists("/proc/connect.ini"))  // a folder where nothing can be created
    EXPECT_XMSG(GetData("/proc"), "Error trying to create a connection file, the directory is probably read-only");
}

TEST_F(ConnectionFile, TheInstallationsDefaultsStartTheUsersCopy) {
  scratch.Put("install/connect.ini",
              "[Routers]\nCampus=.\n[Router Campus]\nname=Campus\naddress=inet:tcp:campus.example:3150\n"
              "[Connections]\nLab=.\n[Connection Lab]\nname=Lab\n"
              "[DefaultConnection]\nrouter=Campus\nconnection=Lab\n");
  const Read read = GetData();
  EXPECT_EQ(Names(read.routers), (std::vector<std::string>{"Campus"}));
  EXPECT_EQ(scratch.Get("install/connect.ini"), scratch.Get("config/connect.ini"));
  EXPECT_EQ(fs::status(UserFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ConnectionFile, SavingKeepsEverySectionItDoesNotRewrite) {
  PutUserFile(kHandEdited);
  Read read = GetData();
  RouterList routers;
  RouterItem south;
  south.Name("South");
  south.SetAddress("inet:tcp:south.example:3150");
  routers.Append(south);
  ConnectionList connections;
  ConnectionItem proxy;
  proxy.Name("Socks");
  proxy.SetConnectType(ConnectionItem::SOCKS5);
  proxy.Socks_Login(true);
  proxy.Socks_Username("ann");
  proxy.Socks_Password("s3cret-pass");
  connections.Append(proxy);
  read.choice.SelectedRouterName("South");
  read.choice.SelectedConnectName("Socks");

  DebugLogCapture log;
  UpdateConnectionData(read.choice, routers, connections);
  EXPECT_EQ(log.Text().find("s3cret"), std::string::npos);
  EXPECT_EQ(fs::status(UserFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  Profile saved(UserFile().c_str(), LString(), false);
  EXPECT_EQ(saved.GetString("Setup", "work"), "/srv/work");
  EXPECT_EQ(saved.GetString("setup", "allowremovable"), "1");
  EXPECT_EQ(saved.GetString("Course Spring", "institution"), "Uni");
  EXPECT_TRUE(saved.Exists("Courses", "Spring"));
  EXPECT_FALSE(saved.Exists("Router North"));  // the lists are written anew
  EXPECT_FALSE(saved.Exists("Connection Office"));
  EXPECT_FALSE(saved.Exists("Routers", "North"));
  EXPECT_EQ(saved.GetString("Connection Socks", "password"), "s3cret-pass");
  EXPECT_EQ(saved.GetString("Connection Socks", "connection_type"), "socks5");

  const Read again = GetData();
  EXPECT_EQ(Names(again.routers), (std::vector<std::string>{"South"}));
  EXPECT_EQ(again.connections[0].Socks_Username(), "ann");
  EXPECT_EQ(again.choice.SelectedConnectName(), "Socks");
  CourseSettingItem course;
  ASSERT_TRUE(ReadCourseSetting("Spring", course));
  EXPECT_EQ(course.CourseName(), "Strategy 1");
}

TEST_F(ConnectionFile, UpdateLeavesAMissingOrReadOnlyFileAlone) {
  const DefaultConnectionItem choice;
  const RouterList routers;
  const ConnectionList connections;
  UpdateConnectionData(choice, routers, connections);
  EXPECT_FALSE(fs::exists(UserFile()));

  PutUserFile(kHandEdited);
  ASSERT_TRUE(SetFileToReadOnly(UserFile().c_str()));
  UpdateConnectionData(choice, routers, connections);
  EXPECT_EQ(UserText(), kHandEdited);
  SetFileToNotReadOnly(UserFile().c_str());
}

TEST_F(ConnectionFile, CreatingOverAFileKeepsItsOtherSections) {
  PutUserFile("[Setup]\nstorage=/srv/games\n[Routers]\nRouter1=.\n[Router Router1]\nname=Router1\ndescription=old\n");
  CreateConnectionFile(LString());
  Profile created(UserFile().c_str(), LString(), false);
  EXPECT_EQ(created.GetString("Setup", "storage"), "/srv/games");
  EXPECT_EQ(created.GetString("Router Router1", "description", "(none)"), "(none)");  // set over it
  EXPECT_EQ(created.GetList("Routers").Count(), 4u);
  EXPECT_EQ(created.GetString("DefaultConnection", "connection"), "Direct Connection");
}

TEST_F(ConnectionFile, CourseSettingsOneAtATime) {
  EXPECT_FALSE(HasCourseSettings());
  CourseSettingItem course;
  course.SettingName("Autumn");
  course.InstitutionName("Uni");
  course.CourseName("Strategy 2");
  course.ConnectionStatus(DefaultConnectionItem::failed);
  course.SelectedRouter("Router2");
  course.SelectedConnect("Direct Connection");
  WriteCourseSetting(course);
  EXPECT_TRUE(HasCourseSettings());

  CourseSettingItem back;
  back.SetLocal("a", "b", "c", "d", "e");
  ASSERT_TRUE(ReadCourseSetting("autumn", back));
  EXPECT_EQ(back.GetMode(), CourseSettingItem::net);
  EXPECT_EQ(back.CourseName(), "Strategy 2");
  EXPECT_EQ(back.ConnectionStatus(), DefaultConnectionItem::failed);
  EXPECT_EQ(back.SelectedRouter(), "Router2");
  EXPECT_FALSE(ReadCourseSetting("Missing", back));

  PutUserFile(UserText() + "[Course Local]\nmode=local\nname=Local\n");
  EXPECT_FALSE(ReadCourseSetting("Local", back));

  CourseSettingItem local;
  local.SetLocal("a", "b", "c", "d", "e");
  EXPECT_FATAL(WriteCourseSetting(local), "item.GetMode() == CourseSettingItem::net");
}
