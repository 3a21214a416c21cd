// The client's list of the servers it can connect to (`GameServerData`), each a `ServerData`
// with a display name, a network address and the games known on that server.
//
// Where the list comes from, tried in this order when it is made:
//   1. the program's built-in server resource (type 1017, name 1, any module, language 0),
//      whose text is "name=address" split at the first "=" (nothing trimmed): one server, and
//      the list is bound to it (`Bound()`); a text without "=" is ignored;
//   2. the settings file "servers.ini" in the user's configuration folder (the folder of the
//      connection file, connection_file.h): one server per item of its section "Server", the
//      item's name the server's name and its value the address, in the order listed.
// Without either the list is empty. A file that is not a readable settings text raises `Xmsg`
// and leaves the servers held before as they were.
//
// Plain values: copies hold copies of the servers and their game lists. An index at or past
// `Count()` is a fatal check ("serverIndex < (*serverArray).Count()").
#pragma once

#include <memory>
#include <vector>

#include "document/server/server_locations.h"

class ServerData {
 public:
  ServerData();
  ServerData(const ServerData& other);
  ServerData& operator=(const ServerData& other);
  virtual ~ServerData();

  LString ServerName() const { return serverName; }
  void ServerName(const LString& name) { serverName = name; }
  LString ServerAddress() const { return serverAddress; }
  void ServerAddress(const LString& address) { serverAddress = address; }
  const ServerLocationList& GameList() const { return *gameList; }
  void GameList(const ServerLocationList& list) { *gameList = list; }
  void AddGame(const ServerLocation& game) { gameList->Append(game); }
  void ClearGame() { gameList->Clear(); }

 private:
  LString serverName;
  LString serverAddress;
  std::unique_ptr<ServerLocationList> gameList;
};

class GameServerData {
 public:
  // The resource type of the built-in server.
  static constexpr int kBuiltInServerResourceType = 1017;

  // From the built-in resource, else from "servers.ini" when it exists.
  GameServerData();
  // The same with `builtInServer` standing for the resource's text (empty: no resource).
  explicit GameServerData(const LString& builtInServer);
  GameServerData(const GameServerData& other) = default;
  GameServerData& operator=(const GameServerData& other) = default;
  virtual ~GameServerData();

  // The full path of "servers.ini".
  LString GetFileName() const;
  bool FileExist() const;
  // Replaces the servers by those of the file (fatal "FileExist()" without it).
  void LoadServerDataFromFile();

  void AddServer(const LString& name, const LString& address);
  void SetGameList(unsigned int serverIndex, const ServerLocationList& list);
  DWORD Count() const { return static_cast<DWORD>(serverArray.size()); }
  const ServerData& operator[](unsigned int serverIndex) const;
  bool Bound() const { return bound; }
  void Bound(bool value) { bound = value; }

  // The built-in server resource's text, or empty when the program has none.
  static LString BuiltInServerText();

 private:
  std::vector<ServerData> serverArray;
  bool bound = false;
};
