#include "document/server/game_server_data.h"

#include "collect/containers/string_list.h"
#include "pubdata/connections/connection_file.h"
#include "standard/check.h"
#include "standard/file_operations.h"
#include "standard/profile.h"
#include "standard/resources.h"

#define kSourcePath "source\\document\\gameserverdata"

namespace {

constexpr char kServersFileName[] = "servers.ini";
constexpr char kServersSection[] = "Server";
constexpr int kBuiltInServerName = 1;

void RequireServerIndex(unsigned int serverIndex, DWORD count, int line) {
  ::CheckCondition(serverIndex >= count, kSourcePath, line, "serverIndex < (*serverArray).Count()", kPreCondition, true);
}

}  // namespace

ServerData::ServerData() : gameList(std::make_unique<ServerLocationList>()) {}

ServerData::ServerData(const ServerData& s)
    : serverName(s.serverName), serverAddress(s.serverAddress), gameList(std::make_unique<ServerLocationList>(*s.gameList)) {}

ServerData& ServerData::operator=(const ServerData& s) {
  if (this != &s) {
    serverName = s.serverName;
    serverAddress = s.serverAddress;
    *gameList = *s.gameList;
  }
  return *this;
}

ServerData::~ServerData() = default;

GameServerData::GameServerData() : GameServerData(BuiltInServerText()) {}

GameServerData::GameServerData(const LString& builtInServer) {
  const unsigned int equals = builtInServer.find("=");
  if (equals != LString::npos) {
    AddServer(builtInServer.substr(0, equals), builtInServer.substr(equals + 1));
    bound = true;
    return;
  }
  if (FileExist()) LoadServerDataFromFile();
}

GameServerData::~GameServerData() = default;

LString GameServerData::BuiltInServerText() {
  const ResHandle found = Resources::Instance().Handle(ResId(kBuiltInServerName), ResId(kBuiltInServerResourceType));
  if (!found.Ok()) return LString();
  return LString(static_cast<const char*>(found.Handle()), 0, found.Size());
}

LString GameServerData::GetFileName() const { return ConnectionFolder() + kServersFileName; }

bool GameServerData::FileExist() const {
  const LString path = GetFileName();
  return Exists(path) && !IsFileDirectory(path);
}

void GameServerData::LoadServerDataFromFile() {
  KS_REQUIRE(FileExist());
  // Read everything first, so that a file the settings reader refuses changes nothing.
  std::vector<ServerData> servers;
  Profile file(GetFileName(), LString(), false);
  const Profile::Section section = file.Get(kServersSection);
  const StringList names = section.GetList();
  for (DWORD i = 0; i < names.Count(); ++i) {
    ServerData server;
    server.ServerName(names[i]);
    server.ServerAddress(section.GetString(names[i], LString()));
    servers.push_back(server);
  }
  serverArray.swap(servers);
}

void GameServerData::AddServer(const LString& name, const LString& address) {
  ServerData server;
  server.ServerName(name);
  server.ServerAddress(address);
  serverArray.push_back(server);
}

void GameServerData::SetGameList(unsigned int serverIndex, const ServerLocationList& list) {
  RequireServerIndex(serverIndex, Count(), __LINE__);
  serverArray[serverIndex].GameList(list);
}

const ServerData& GameServerData::operator[](unsigned int serverIndex) const {
  RequireServerIndex(serverIndex, Count(), __LINE__);
  return serverArray[serverIndex];
}
