// The chat-group tree of the client store: the institutions, courses, worlds and firms whose
// conversations a user may see, as a flat list whose nodes name their children by conversation.
#include "document/admin/chat_groups.h"
#include "collect/containers/oid_list.h"
#include "collect/dbbase/context.h"
#include "server/lds/client_lds.h"
#include "standard/app_kinds.h"
#include "system/change_codes.h"

#define kSourcePath "source\\server\\chattree"

#define CHAT_TREE_REQUIRE(cond, text) ::CheckCondition(!(cond), kSourcePath, __LINE__, text, ::kPreCondition, true)

namespace {

ChatGroupItem ChatNode(ModelWhatChanged what, const OId& whatOID, const LString& whatName) {
  ChatGroupItem node;
  node.What(what);
  node.WhatOID(whatOID);
  node.WhatName(whatName);
  return node;
}

// Lets the caller attach the node's conversation; answers it.
OID_Conversation Attach(ChatGroupItem& node, const OID_User& user, ClientLDS2::ChatMatchFunc matchFunc) {
  matchFunc(node, user);
  return node.ConversationOID();
}

ChatGroupItem RootNode() {
  ChatGroupItem root;
  root.What(whBoss);
  root.WhatOID(OId(1));
  root.Name("RootNode");
  return root;
}

}  // namespace

OID_Conversation ClientLDS2::_GetChatGroupNode(ChatGroupList& list, const OID_Game& gameOID, const OID_User& userOID,
                                               ChatMatchFunc matchFunc) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  CHAT_TREE_REQUIRE(::Valid(gameOID), "::Valid(gameOID)");
  ServerInfo world;
  const bool found = Find(gameOID, world);
  CHAT_TREE_REQUIRE(found, "found");
  ChatGroupItem node = ChatNode(whGame, world.OID(), world.Name());
  const OID_Conversation conv = Attach(node, userOID, matchFunc);
  CHAT_TREE_REQUIRE(gameFirms != nullptr, "gameFirms != NULL");
  OIDList firms;
  GetGameFirms(firms, gameOID);
  OIDList subNodes;
  for (DWORD i = 0; i < firms.Count(); ++i) {
    Firm_Data firm;
    const bool firmFound = Find(OID_GameFirm(firms._At(i).Number()), firm);
    CHAT_TREE_REQUIRE(firmFound, "cursor.Valid()");
    ChatGroupItem firmNode = ChatNode(whGameFirm, firm.GameFirmOID(), firm.Name());
    subNodes._Append(Attach(firmNode, userOID, matchFunc));
    list.Append(firmNode);
  }
  node.SubNodes(subNodes);
  list.Append(node);
  return conv;
}

OID_Conversation ClientLDS2::_GetChatGroupNode(ChatGroupList& list, const OID_Course& courseOID,
                                               const OID_User& userOID, ChatMatchFunc matchFunc) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  CHAT_TREE_REQUIRE(::Valid(courseOID), "::Valid(courseOID)");
  LoginServerData::Course course;
  const bool found = Find(courseOID, course);
  CHAT_TREE_REQUIRE(found, "found");
  ChatGroupItem node = ChatNode(whCourse, course.ObjectId(), course.CourseName());
  const OID_Conversation conv = Attach(node, userOID, matchFunc);
  CHAT_TREE_REQUIRE(games != nullptr, "games != NULL");
  OIDList worlds;
  GetCourseGames(worlds, courseOID, 1);
  OIDList subNodes;
  for (DWORD i = 0; i < worlds.Count(); ++i)
    subNodes._Append(_GetChatGroupNode(list, OID_Game(worlds._At(i).Number()), userOID, matchFunc));
  node.SubNodes(subNodes);
  list.Append(node);
  return conv;
}

OID_Conversation ClientLDS2::_GetChatGroupNode(ChatGroupList& list, const OID_Institution& instOID,
                                               const OID_User& userOID, ChatMatchFunc matchFunc) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  CHAT_TREE_REQUIRE(::Valid(instOID), "::Valid(instOID)");
  LoginServerData::Institution institution;
  Find(instOID, institution);
  ChatGroupItem node = ChatNode(whInstitution, instOID, institution.InstitutionName());
  const OID_Conversation conv = Attach(node, userOID, matchFunc);
  CHAT_TREE_REQUIRE(courses != nullptr, "courses != NULL");
  OIDList courseList;
  GetInstitutionCourses(courseList, instOID);
  OIDList subNodes;
  for (DWORD i = 0; i < courseList.Count(); ++i)
    subNodes._Append(_GetChatGroupNode(list, OID_Course(courseList._At(i).Number()), userOID, matchFunc));
  node.SubNodes(subNodes);
  list.Append(node);
  return conv;
}

void ClientLDS2::GetChatGroupTree(ChatGroupList& list, const Context& context, ChatMatchFunc matchFunc) {
  _BeginCriticalSection hold(lock_, this, __FILE__, __LINE__);
  list.Clear();
  const DWORD clientProdType = context.GetDWord("ClientProdType");
  const OID_Course courseOID(context.GetOId("DefinedCourseOID").Number());
  const OID_User userOID(context.GetOId("UserOID").Number());
  CHAT_TREE_REQUIRE(matchFunc != nullptr, "matchFunc != NULL");
  LoginServerData::User user;
  const bool known = Find(userOID, user);
  ChatGroupItem root = RootNode();
  OIDList subNodes;
  if (::Valid(courseOID)) {
    if (known && (user.IsCourseAdministrator() || user.IsInternalUser())) {
      subNodes._Append(_GetChatGroupNode(list, courseOID, userOID, matchFunc));
    } else {
      LoginServerData::Course course;
      const bool found = Find(courseOID, course);
      CHAT_TREE_REQUIRE(found, "found");
      ChatGroupItem courseNode = ChatNode(whCourse, course.ObjectId(), course.CourseName());
      subNodes._Append(Attach(courseNode, userOID, matchFunc));
      list.Append(courseNode);
      ServerInfoList worlds;
      GetAppListForUser2(worlds, userOID, courseOID);
      for (DWORD i = 0; i < worlds.Count(); ++i) {
        const ServerInfo& world = worlds[i];
        if (!IsClient(world.ScenarioProdType())) continue;
        ChatGroupItem worldNode = ChatNode(whGame, world.OID(), world.Name());
        subNodes._Append(Attach(worldNode, userOID, matchFunc));
        list.Append(worldNode);
        FirmDataBlock firms;
        GetFirms(firms, OID_Game(world.OID().Number()), userOID);
        for (DWORD f = 0; f < firms.Count(); ++f) {
          ChatGroupItem firmNode = ChatNode(whGameFirm, firms[f].GameFirmOID(), firms[f].Name());
          subNodes._Append(Attach(firmNode, userOID, matchFunc));
          list.Append(firmNode);
        }
      }
    }
  } else {
    CHAT_TREE_REQUIRE(clientProdType == kAdminClient, "clientProdType == prodType_ADMCI");
    const bool isInternalUser = userOID.Number() == kAdminUserOID || (known && user.IsInternalUser());
    CHAT_TREE_REQUIRE(isInternalUser, "isInternalUser");
    CHAT_TREE_REQUIRE(institutions != nullptr, "institutions != NULL");
    std::vector<std::pair<LString, DWORD>> byName;
    for (const Node* node = institutions->First(); node != nullptr; node = institutions->Next(node))
      byName.emplace_back(LoginInstitutionList::At(node).InstitutionName(), LoginInstitutionList::At(node).ObjectId().Number());
    std::stable_sort(byName.begin(), byName.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    for (const auto& [name, id] : byName) subNodes._Append(_GetChatGroupNode(list, OID_Institution(id), userOID, matchFunc));
  }
  root.SubNodes(subNodes);
  list.Append(root);
}
