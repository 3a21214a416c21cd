// The world lists of the client store: which worlds of a course a user may see, and the
// contexts through which a client opens a world and a firm (or learns why it cannot).
#include "server/lds/client_lds.h"

#include "collect/containers/oid_list.h"
#include "standard/app_kinds.h"
#include "standard/formatters.h"
#include "standard/support_contact.h"

#define kSourcePath "source\\server\\applists"

#define APP_LISTS_REQUIRE(cond, text) ::CheckCondition(!(cond), kSourcePath, __LINE__, text, ::kPreCondition, true)

namespace {

// What the world lists need to know of a user. A user the store does not hold has no rights.
struct UserRights {
  bool internal = false;
  bool courseAdministrator = false;
};

UserRights RightsOf(const CoreLDS& store, const OID_User& userOID) {
  UserRights rights;
  LoginServerData::User user;
  if (store.Find(userOID, user)) {
    rights.internal = user.IsInternalUser();
    rights.courseAdministrator = user.IsCourseAdministrator();
  }
  return rights;
}

void AddWorldContext(TwoTupleList& list, unsigned long& counter, const ClientContext& context) {
  list += TwoTuple(DWord2Str(static_cast<DWORD>(counter)), static_cast<const TwoTupleList&>(context));
  ++counter;
}

// A refusal keyed "0" that does not move the counter on.
void AddRefusal(TwoTupleList& list, const LString& message) {
  ClientContext refusal;
  refusal.LoginErrorMsg(message);
  list += TwoTuple(LString("0"), static_cast<const TwoTupleList&>(refusal));
}

void WorldToClientContext(ClientContext& context, const ServerInfo& world) {
  context.AppOID(world.OID());
  context.AppName(world.Name());
  context.AppScenarioProdType(world.ProductType());
  context.AppAddress(world.GetGameLocation().GetNetAddress());
  context.CanOffline(world.CanOffline());
  context.AppEventNonce(world.EventNonce());
  context.OfflineGameOID(world.OfflineGameOID());
  context.OfflineGameFirmOID(world.OfflineGameFirmOID());
  context.OfflineUserOID(world.OfflineUserOID());
  context.OfflineGameEventNonce(world.OfflineGameEventNonce());
  context.AppWhenMade(world.WhenMade());
}

bool OpenForLogins(const ServerInfo& world, const UserRights& rights) {
  return !world.Stopping() && world.IsActive() && !world.RunningProcess() &&
         (world.CanLogin() || rights.internal || rights.courseAdministrator);
}

const char kNotAcceptingLogins[] =
    "The app server is not accepting logins.  This could be because:\n\n"
    "  1.  The server is doing a rollover, rollback, or restore\n"
    "  2.  Logins have been disabled by your course administrator\n"
    "  3.  The Login Server has not been updated yet\n"
    "\nPlease try again in 5 minutes.\n";

}  // namespace

void ClientLDS2::GetFirms(FirmDataBlock& block, const OID_Game& gameOID, const OID_User& userOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  APP_LISTS_REQUIRE(userGameFirms != nullptr, "userGameFirms!= NULL");
  APP_LISTS_REQUIRE(gameFirms != nullptr, "gameFirms != NULL");
  APP_LISTS_REQUIRE(::Valid(gameOID), "::Valid(gameOID)");
  const UserRights rights = ::Valid(userOID) ? RightsOf(*this, userOID) : UserRights();
  if (::Valid(userOID) && (rights.internal || rights.courseAdministrator)) {
    OIDList firms;
    GetGameFirms(firms, gameOID);
    for (DWORD i = 0; i < firms.Count(); ++i) {
      Firm_Data firm;
      const bool found = Find(OID_GameFirm(firms._At(i).Number()), firm);
      APP_LISTS_REQUIRE(found, "found");
      const bool member =
          rights.courseAdministrator &&
          userGameFirms->Find(LoginUserGameFirm(userOID, gameOID, firm.GameFirmOID(), false), EQ) != nullptr;
      firm.IsRealUserAssignment(member);
      block.Append(firm);
    }
    return;
  }
  auto appendFirmOf = [&](const LoginUserGameFirm& link) {
    APP_LISTS_REQUIRE(::Valid(link.gameFirm), "::Valid(gameFirmOID)");
    Firm_Data firm;
    const bool found = Find(link.gameFirm, firm);
    APP_LISTS_REQUIRE(found, "gameFirm.Valid()");
    block.Append(firm);
  };
  if (::Valid(userOID)) {
    const LoginUserGameFirm probe(userOID, gameOID, OID_GameFirm(), false);
    for (const Node* node = userGameFirms->Find(probe, GE); node != nullptr; node = userGameFirms->Next(node)) {
      const LoginUserGameFirm& link = UserGameFirmList::At(node);
      if (link.user.Number() != userOID.Number() || link.game.Number() != gameOID.Number()) break;
      appendFirmOf(link);
    }
    return;
  }
  std::vector<const LoginUserGameFirm*> links;
  GetGameLinks(gameOID, links);
  for (const LoginUserGameFirm* link : links) appendFirmOf(*link);
}

void ClientLDS2::GetGameListForUser(ServerInfoList& list, const OID_User& userOID, const OID_Course& courseOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  APP_LISTS_REQUIRE(::Valid(userOID), "::Valid(userOID)");
  APP_LISTS_REQUIRE(::Valid(courseOID), "::Valid(courseOID)");
  const UserRights rights = RightsOf(*this, userOID);
  if (rights.internal || rights.courseAdministrator) {
    for (const Node* node = games->First(); node != nullptr; node = games->Next(node))
      if (LoginGameList::At(node).CourseOID().Number() == courseOID.Number()) list.Append(LoginGameList::At(node));
    return;
  }
  const LoginUserGameFirm probe(userOID, OID_Game(), OID_GameFirm(), false);
  DWORD previousWorld = 0;
  bool first = true;
  for (const Node* node = userGameFirms->Find(probe, GE); node != nullptr; node = userGameFirms->Next(node)) {
    const LoginUserGameFirm& link = UserGameFirmList::At(node);
    if (link.user.Number() != userOID.Number()) break;
    if (!first && link.game.Number() == previousWorld) continue;
    first = false;
    previousWorld = link.game.Number();
    const Node* world = games->Find(OId(link.game.Number()), EQ);
    if (world != nullptr && LoginGameList::At(world).CourseOID().Number() == courseOID.Number())
      list.Append(LoginGameList::At(world));
  }
}

void ClientLDS2::GetAppListForUser2(ServerInfoList& list, const OID_User& userOID, const OID_Course& oidCourse) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  list.Empty();
  APP_LISTS_REQUIRE(::Valid(oidCourse), "::Valid(oidCourse)");
  GetGameListForUser(list, userOID, oidCourse);
}

void ClientLDS2::_GetAppAndAttachToListForUser(TwoTupleList& list, unsigned long& counter, const OID_User& userOID,
                                               const LoginServerData::Course& course, const unsigned long& prodCode,
                                               const bool& multi, const bool& soloOrOffline) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  APP_LISTS_REQUIRE(::Valid(userOID), "::Valid(userOID)");
  APP_LISTS_REQUIRE(::Valid(course.ObjectId()), "::Valid(course.ObjectId())");
  const DWORD mask = (multi ? 1u : 0u) | (soloOrOffline ? 6u : 0u);
  const UserRights rights = RightsOf(*this, userOID);
  if (prodCode != kAnyClient && prodCode != course.CurrProductType()) {
    AddRefusal(list, LString("You are using the wrong player program.\nYou should be using ") +
                         PrimaryDisplayName(course.CurrProductType()) + LString(".\n\nYou are actually using ") +
                         PrimaryDisplayName(static_cast<DWORD>(prodCode)) +
                         LString(".\n\nPlease recheck the downloads on your course webpage,") + LString(" or contact ") +
                         GetHelpSupportEmail() + LString(" for assistance.\n"));
    return;
  }
  ServerInfoList worlds;
  GetAppListForUser2(worlds, userOID, course.ObjectId());
  std::vector<const ServerInfo*> kept;
  for (DWORD i = 0; i < worlds.Count(); ++i)
    if ((mask & static_cast<DWORD>(GetPlayerType(worlds[i].ProductType()))) != 0) kept.push_back(&worlds[i]);
  if (kept.empty()) {
    AddRefusal(list, LString("You can not log in as you are not assigned to any worlds.") + LString("Please contact ") +
                         GetHelpSupportEmail() + LString(" for assistance."));
    return;
  }
  for (const ServerInfo* world : kept) {
    ClientContext context;
    WorldToClientContext(context, *world);
    if (!OpenForLogins(*world, rights)) {
      context.LoginErrorMsg(kNotAcceptingLogins);
      AddWorldContext(list, counter, context);
      continue;
    }
    FirmDataBlock firms;
    GetFirms(firms, OID_Game(world->OID().Number()), userOID);
    if (firms.Count() == 0) {
      context.LoginErrorMsg(LString("You can not log in as you are not assigned to a firm.  Please contact ") +
                            GetHelpSupportEmail() + LString(" for assistance."));
      AddWorldContext(list, counter, context);
      continue;
    }
    for (DWORD i = 0; i < firms.Count(); ++i) {
      const Firm_Data& firm = firms[i];
      context.AppAttachToOID(firm.FirmOID());
      context.AppAttachToName(firm.Name());
      context.AppAttachToAdminOID(firm.GameFirmOID());
      context.IsRealUserAssignment(firm.IsRealUserAssignment());
      AddWorldContext(list, counter, context);
    }
  }
}

void ClientLDS2::GetAppAndAttachToListForUser(TwoTupleList& list, const OID_User& userOID, const OID_Course& courseOID,
                                              const unsigned long& prodCode) {
  GetAppAndAttachToListForUser2(list, userOID, courseOID, prodCode, true, false);
}

void ClientLDS2::GetAppAndAttachToListForUser2(TwoTupleList& list, const OID_User& userOID,
                                               const OID_Course& courseOID, const unsigned long& prodCode,
                                               const bool& multi, const bool& soloOrOffline) {
  APP_LISTS_REQUIRE(::Valid(userOID), "::Valid(userOID)");
  APP_LISTS_REQUIRE(::Valid(courseOID), "::Valid(courseOID)");
  LoginServerData::Course course;
  const bool found = Find(courseOID, course);
  APP_LISTS_REQUIRE(found, "found");
  unsigned long counter = 0;
  _GetAppAndAttachToListForUser(list, counter, userOID, course, prodCode, multi, soloOrOffline);
}

// ---- the administrator's lists

void ClientLDS2::AdminServerObtainAppOIDs(OIDList& list, const OID_Institution& instOID, const OID_Course& courseOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  list.Clear();
  APP_LISTS_REQUIRE(games != nullptr, "games != NULL");
  if (::Valid(courseOID)) {
    GetCourseGames(list, courseOID, 1);
    return;
  }
  for (const Node* node = games->First(); node != nullptr; node = games->Next(node)) {
    const ServerInfo& game = LoginGameList::At(node);
    if (!::Valid(instOID) || game.InstitutionOID().Number() == instOID.Number()) list._Append(game.OID());
  }
}

void ClientLDS2::AdminServerObtainAppList(ServerInfoList& list, const OID_Institution& instOID,
                                          const OID_Course& courseOID) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  APP_LISTS_REQUIRE(::Valid(instOID), "::Valid(instOID)");
  APP_LISTS_REQUIRE(::Valid(courseOID), "::Valid(courseOID)");
  APP_LISTS_REQUIRE(games != nullptr, "games != NULL");
  for (const Node* node = games->First(); node != nullptr; node = games->Next(node)) {
    const ServerInfo& game = LoginGameList::At(node);
    if (game.InstitutionOID().Number() == instOID.Number() && game.CourseOID().Number() == courseOID.Number())
      list.Append(game);
  }
}

void ClientLDS2::AdminServerObtainAppList3(ServerInfoList& list, const OIDList& oids) {
  list.Empty();
  for (DWORD i = 0; i < oids.Count(); ++i) {
    ServerInfo game;
    if (Find(OID_Game(oids._At(i).Number()), game)) list.Append(game);
  }
}
