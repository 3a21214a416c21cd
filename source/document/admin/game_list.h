// A game list describes worlds for the administrator's client, its world documents and the
// simulation display. `GameListItem` is a server information record (server/server_info.h)
// with game facts added as entries of its named values; `GameList` holds the entries.
//
// `GameListItem` is registered as "GameListItem" and streams exactly as its `ServerInfo`, with
// that record's load version; its field table holds its parent's only.
// `GameList` (a data class, current version 11, copies at 11): stream and field table
// "version", "gameArray" (the entries). An entry is a game when its product type runs under the
// world server (`ServerParent` is kWorldServerProdType): the identifier searches see games
// only; `Count`, index access and the name search see every entry.
#pragma once

#include "document/dataclass/record_lists.h"
#include "document/server/server_info.h"
#include "document/server/server_records_support.h"

// The game facts: K(type, operation, entry name, value when missing).
#define KS_GAME_LIST_FACTS(K)                                      \
  K(short, NumFirms, "NumFirms", -1)                               \
  K(short, NumChannels, "NumChannels", -1)                         \
  K(short, NumSegments, "NumSegments", -1)                         \
  K(short, CurrentPeriod, "CurrentPeriod", -1)                     \
  K(short, StartPeriod, "StartPeriod", -1)                         \
  K(short, FirstDecisionPeriod, "FirstDecisionPeriod", -1)         \
  K(short, FirstReportPeriod, "FirstReportPeriod", -1)             \
  K(short, MaxNumDecisionPeriods, "MaxNumDecisionPeriods", -1)     \
  K(DateTime, NextEvent, "NextEvent", DateTime())

#define KS_GAME_LIST_ITEM_FIELDS(X) X(BASE, ServerInfo, "ServerInfo", Always)

class GameListItem : public SharedVersionItem<GameListItem, ServerInfo> {
 public:
  static constexpr char kClassName[] = "GameListItem";
  KS_RECORD_FIELDS(GameListItem, KS_GAME_LIST_ITEM_FIELDS)

  // The kind of a world's state or next event, as the schedule records give it.
  enum GameState : DWORD { gsNone = 0 };

  GameListItem() = default;
  explicit GameListItem(const ServerInfo& info) { ServerInfo::operator=(info); }
  GameListItem& operator=(const ServerInfo& info) {
    ServerInfo::operator=(info);
    return *this;
  }

  // The entry streams as its server information.
  static void _Streamer(InStream* inStream, OutStream* outStream, GameListItem& a) {
    ServerInfo::_Streamer(inStream, outStream, a);
  }

  KS_PROPERTY_ACCESSORS(KS_GAME_LIST_FACTS)
  GameState NextEventType() const;
  void NextEventType(const GameState& state);
  GameState State() const;
  void State(const GameState& state);
  // Whether the entry's product type runs under the world server.
  bool IsGame() const;
};

class GameList : public DataList<GameList, GameListItem, OId> {
 public:
  static constexpr char kClassName[] = "GameList";
  static constexpr DWORD kCurrentVersion = 11;
  static constexpr const char* kItemsName = "gameArray";

  bool HasGame(const OId& game) const { return GameIndex(game) >= 0; }
  // `Xmsg` "Game does not exist" when no game entry has the identifier.
  const GameListItem& GetGame(const OId& game) const;
  GameListItem& GetGame(const OId& game);
  // The first game entry of the identifier, or -1 (fatal "::Valid(oid)" for 0).
  int Find(const OID_Game& oid) const;
  // The first entry of that name ignoring case, or -1.
  int Find(const LString& name) const;
  // Fatal "index < gameArray->Count()" past the end.
  void Remove(const unsigned int& index);
  void Remove(const OId& game);
  // Assigns the entry to the first game entry of its identifier (fatal when the entry is no
  // game); false when there is none.
  bool Modify(const GameListItem& modified);
  // Entries get version 2 when the list's version is below 10, else the same version.
  void ForceLoadVersion(const VersionId& version) override;

 private:
  int GameIndex(const OId& game) const;
};

KS_DECLARE_DERIVED_ITEM(GameListItem)
KS_DECLARE_DATA_LIST(GameList)
