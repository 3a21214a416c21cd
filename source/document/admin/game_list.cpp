#include "document/admin/game_list.h"

#include "document/dataclass/record_lists_impl.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\document\\listgame"

KS_DEFINE_DERIVED_ITEM(GameListItem)
KS_DEFINE_DATA_LIST(GameList)

namespace {

// Entries of lists older than version 10 are written in the server information's version 2.
constexpr DWORD kFirstCurrentEntryListVersion = 10;
constexpr DWORD kOldEntryVersion = 2;

}  // namespace

GameListItem::GameState GameListItem::NextEventType() const {
  return static_cast<GameState>(PropertyValue<DWORD>(PropertyList(), "NextEventType", gsNone));
}
void GameListItem::NextEventType(const GameState& state) {
  SetPropertyValue<DWORD>(MutablePropertyList(), "NextEventType", state);
}
GameListItem::GameState GameListItem::State() const {
  return static_cast<GameState>(PropertyValue<DWORD>(PropertyList(), "GameState", gsNone));
}
void GameListItem::State(const GameState& state) { SetPropertyValue<DWORD>(MutablePropertyList(), "GameState", state); }

bool GameListItem::IsGame() const { return ServerParent(ProductType()) == kWorldServerProdType; }

int GameList::GameIndex(const OId& game) const {
  for (DWORD i = 0; i < Count(); ++i)
    if ((*this)[i].IsGame() && (*this)[i].OID().Number() == game.Number()) return static_cast<int>(i);
  return -1;
}

const GameListItem& GameList::GetGame(const OId& game) const {
  const int index = GameIndex(game);
  if (index < 0) ThrowXmsg("Game does not exist");
  return (*this)[static_cast<unsigned int>(index)];
}

GameListItem& GameList::GetGame(const OId& game) {
  const int index = GameIndex(game);
  if (index < 0) ThrowXmsg("Game does not exist");
  return (*this)[static_cast<unsigned int>(index)];
}

int GameList::Find(const OID_Game& oid) const {
  ::CheckCondition(oid.Number() == 0, kSourcePath, __LINE__, "::Valid(oid)", kPreCondition, true);
  return GameIndex(oid);
}

int GameList::Find(const LString& name) const {
  for (DWORD i = 0; i < Count(); ++i)
    if ((*this)[i].Name().icompare(name) == 0) return static_cast<int>(i);
  return -1;
}

void GameList::Remove(const unsigned int& index) {
  ::CheckCondition(index >= Count(), kSourcePath, __LINE__, "index < gameArray->Count()", kPreCondition, true);
  RemoveByIndex(index);
}

void GameList::Remove(const OId& game) {
  const int index = GameIndex(game);
  if (index >= 0) RemoveByIndex(static_cast<unsigned int>(index));
}

bool GameList::Modify(const GameListItem& modified) {
  ::CheckCondition(!modified.IsGame(), kSourcePath, __LINE__,
                   "::ServerParent(modified.ProductType()) == SimServer1", kPreCondition, true);
  const int index = GameIndex(modified.OID());
  if (index < 0) return false;
  static_cast<ServerInfo&>((*this)[static_cast<unsigned int>(index)]) = modified;
  return true;
}

void GameList::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  const VersionId entries =
      version.Number() < kFirstCurrentEntryListVersion ? VersionId(kOldEntryVersion) : version;
  for (DWORD i = 0; i < Count(); ++i) (*this)[i].ForceLoadVersion(entries);
}
