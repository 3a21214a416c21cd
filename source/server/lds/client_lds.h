// ClientLDS2: the client store of the login data store, which answers the login road.
//
// A `CoreLDS` filled by the administration data system (or by replication) that checks a login
// and password digest and builds the contexts the logged-in client may open: one per course of
// the user, with the refusal a course carries (archived course, disabled login, wrong program,
// web application or Windows programs disabled). In single-player play one store serves the
// process: filled once, then marked with `ThisIsASoloApp`.
//
// The administrator digest is a setting with no built-in value (`AdminHash::Configure`); while
// it is empty the administrator login is disabled and "admin" is an ordinary login. The
// universal password is the administration-control record's; while it is empty it opens
// nothing. Digests are compared in constant time. Nothing here logs a password or a digest.
//
// Every operation takes the store's lock for its whole run (re-entrant).
#pragma once

#include "collect/containers/oid_list.h"
#include "collect/containers/two_tuple.h"
#include "document/admin/course_item.h"
#include "document/admin/course_list.h"
#include "document/admin/download_versions.h"
#include "document/admin/institution_item.h"
#include "document/admin/search_user_info.h"
#include "document/admin/user_item.h"
#include "document/server/game_login.h"
#include "gen/model/converseoid.h"
#include "standard/local_version.h"
#include "network/client_context.h"
#include "server/lds/core_lds.h"

class ChatGroupItem;
class XDROutStream;
class ChatGroupList;
class Context;

// The administrator digest that opens the built-in administrator login.
class AdminHash : public MD5Hash {
 public:
  // The process-wide setting: the readable form of an MD5 digest (32 hexadecimal digits), or
  // the empty text for none. Raises `Xmsg` for a text that is not such a digest and keeps the
  // previous setting then. Configure before the first login check.
  static void Configure(const LString& readable);
  // Whether `digest` is the configured administrator digest (false while none is configured).
  static bool Matches(const MD5Hash& digest);
};

class ClientLDS2 : public virtual CoreLDS {
 public:
  // The user identifier of the built-in administrator.
  static constexpr DWORD kAdminUserOID = 0xFFFFFFFE;
  // Client product codes: any client, and the administrator client.
  static constexpr DWORD kAnyClient = 0xFFFF;
  static constexpr DWORD kAdminClient = 0x20001;

  ClientLDS2() = default;
  ~ClientLDS2() override;

  void EmptyMembers() override;
  DWORD LastId() const { return lastId; }
  // Applies one replication packet; the stream is past the operation word `op`. True only for
  // the end of a package. Errors leave as `Xmsg`; items applied before them stay applied.
  bool StreamItem(XDROutStream& stream, const unsigned long& op);

  // Directory queries (directory_queries.cpp): copies out of the store; output lists are
  // appended to unless said otherwise. No user query hands out a password text.
  void GetUserInfo(UserItem& item, const OID_User& userOID);
  void GetUserInfo_Simple(UserItem& item, const OID_User& userOID);
  // A default item when no user has that external id.
  void GetUserInfo_ExternalId(UserItem& item, const LString& externalId);
  bool IsInternalUser(const OID_User& userOID) const;
  // Users whose login, e-mail, name (and institution name) equal the non-empty criteria,
  // ignoring case; never internal users or course administrators. `Details` of each: the
  // names of the user's courses joined by ", ".
  void SearchUserList(UserList& list, const SearchUserInfo& search);
  // True when the text equals the pattern and the pattern is not empty (no pattern syntax).
  static bool MatchRegularExpression(const LString& text, const LString& pattern);
  // The users of a world (whGame), course (whCourse) or institution (whInstitution).
  void GetUserInfoList(UserList& list, const unsigned int& what, const OId& oid);
  DWORD GetUserCourseLoginStatus(const OID_User& userOID, const OID_Course& courseOID) const;
  // The item is left as it was (and a line logged) when the institution is unknown.
  void GetInstitutionItem(InstitutionItem& item, const OID_Institution& instOID);
  void GetInstitutionList(InstitutionList& list);
  void GetCourseList(CourseList& list, const OID_Institution& instOID);
  // Empties the list; whBoss: every course; whInstitution: the institution's courses; any other
  // code: `Xmsg` "Unable to handle this type in GetCourseList2".
  void GetCourseList2(CourseList& list, const unsigned int& what, const OId& oid);
  // The course (highest identifier) whose learning-platform consumer key equals the key
  // stripped of &,:;'"<>; a default item when none or when the stripped key is empty.
  void GetCourseFromConsumerKey(CourseItem& item, const LString& consumerKey);
  void GetGameData(GamData2& data, const OID_Game& gameOID, const OID_User& userOID);
  void GetFirmData(Firm_Data& firm, const OID_GameFirm& gameFirmOID);
  void GetFirmsInGame(FirmDataBlock& block, const OID_Game& gameOID);
  void GetFirmsInCourse(FirmDataBlock& block, const OID_Course& courseOID);
  // Not answered by this store: fails the fatal assertion "false".
  void GetGamePeriod(unsigned int& period, const OID_Game& gameOID);
  LString GetWhatName(const ModelWhatChanged& what, const OId& oid) const;
  // The locations not for internal use, without administrator login and password, shuffled.
  TransferLocationList GetExternalTransferLocations() const;
  // The known versions the administration-control record names; default items when none.
  KnownVersionItem BenchUpdaterTipVersion() const;
  KnownVersionItem InternalMinVersion() const;
  // The last 750000 characters of the login log.
  void GetLoginSrvLogStr(LString& text);

  // The upgrade advice for a client of a course (0: of the internal institution), from the
  // versions of its installed program files and the context of the remote call being served.
  void GetListOfUpgrades3(ClientUpgradeCheck& check, const LocalVersionList& localVersions, const OId& courseOID);

  // Every world allows logins: the store serves a single-player program.
  void ThisIsASoloApp();
  // The administration-control record's universal password; empty when there is none.
  LString UniversalPassword() const;

  // The login check: adds ("Contexts", list of contexts) to `result`; an empty list is a
  // failed login. A failed login from a program of a given kind goes to the login log.
  void IsPasswordCorrect5(TwoTupleList& result, const LString& login, const MD5Hash& digest,
                          const unsigned long& clientProdType);
  // Whether the login and digest belong to the administrator, an internal user or a course
  // administrator.
  bool IsValidAdmin(const LString& login, const MD5Hash& digest);

  // Context builders.
  static void UserToClientContext(ClientContext& context, const LoginServerData::User& user);
  static void CourseStudentLoginToClientContext(ClientContext& context, const LoginServerData::Course& course);
  static void InstitutionToClientContext(ClientContext& context, const LoginServerData::Institution& institution);
  static void CourseToClientContext(ClientContext& context, const LoginServerData::Course& course);

  // The contexts of every course a super user or internal user may enter (or of the given
  // course); replaces the list's content.
  void LoadAllInstCourseContexts(TwoTupleList& list, const LoginServerData::User& user, const OID_Course& course,
                                 const unsigned long& prodType);
  void _LoadCourseStudentContext(TwoTupleList& list, unsigned long& counter, const LoginServerData::Course& course);
  // Adds a course student context for every course whose student login and password match.
  void LoadCourseStudentContext(TwoTupleList& list, unsigned long& counter, const LString& login,
                                const MD5Hash& digest);
  // Adds the course contexts and refusals of an ordinary user.
  void _GetCourseUserContext(TwoTupleList& list, unsigned long& counter, const LoginServerData::User& user,
                             const OID_Course& course, const unsigned long& prodType);
  // ("Contexts", the contexts of that user in that course, or of the course student login).
  void GetCourseUserContext(TwoTupleList& result, const OID_User& user, const OID_Course& course);

  // World lists. The worlds of a course that the user may see: all of them for an internal
  // user or a course administrator, otherwise those the user holds a firm of (ascending id).
  void GetGameListForUser(ServerInfoList& list, const OID_User& userOID, const OID_Course& courseOID);
  void GetAppListForUser2(ServerInfoList& list, const OID_User& userOID, const OID_Course& oidCourse);
  // Appends one context per world and firm the user may join, or the refusal.
  void _GetAppAndAttachToListForUser(TwoTupleList& list, unsigned long& counter, const OID_User& userOID,
                                     const LoginServerData::Course& course, const unsigned long& prodCode,
                                     const bool& multi, const bool& soloOrOffline);
  void GetAppAndAttachToListForUser(TwoTupleList& list, const OID_User& userOID, const OID_Course& courseOID,
                                    const unsigned long& prodCode);
  void GetAppAndAttachToListForUser2(TwoTupleList& list, const OID_User& userOID, const OID_Course& courseOID,
                                     const unsigned long& prodCode, const bool& multi, const bool& soloOrOffline);
  // The administrator's world lists. With a valid course its multi-player worlds by name,
  // else with a valid institution its worlds, else all worlds (by identifier); emptied first.
  void AdminServerObtainAppOIDs(OIDList& list, const OID_Institution& instOID, const OID_Course& courseOID);
  // Appends every world of that institution and course, by identifier (not emptied first).
  void AdminServerObtainAppList(ServerInfoList& list, const OID_Institution& instOID, const OID_Course& courseOID);
  // Emptied, then the worlds of the identifiers the store holds, in the identifiers' order.
  void AdminServerObtainAppList3(ServerInfoList& list, const OIDList& oids);
  // The firms of a world the user may join; with no user, the firm of every link of the world.
  void GetFirms(FirmDataBlock& block, const OID_Game& gameOID, const OID_User& userOID);

  // Chat groups. The caller's function attaches a conversation to each node it is given; it is
  // called with the store's lock held.
  using ChatMatchFunc = void (*)(ChatGroupItem&, const OID_User&);
  // Empties the list and fills it with the tree of groups the user of the context may see:
  // children before their parents, the root ("RootNode") last.
  void GetChatGroupTree(ChatGroupList& list, const Context& context, ChatMatchFunc matchFunc);
  OID_Conversation _GetChatGroupNode(ChatGroupList& list, const OID_Institution& instOID, const OID_User& userOID,
                                     ChatMatchFunc matchFunc);
  OID_Conversation _GetChatGroupNode(ChatGroupList& list, const OID_Course& courseOID, const OID_User& userOID,
                                     ChatMatchFunc matchFunc);
  OID_Conversation _GetChatGroupNode(ChatGroupList& list, const OID_Game& gameOID, const OID_User& userOID,
                                     ChatMatchFunc matchFunc);

 private:
  friend class ClientLDSWrapper;  // restarts a failed load from packet 0
  // Reads and applies the item of an add, modify or remove packet; false when the pair of tag
  // and operation has no handler. A packet the store would have to refuse by a broken
  // pre-condition (a present key added, an absent link modified, an invalid identifier) is
  // refused with `Xmsg`.
  bool ApplyReplicatedItem(const OutStream& source, int tag, DWORD op);
  DWORD lastId = 0;
};

// The archived-course message of a course, or the empty text when it is not archived.
LString ArchivedCourseMessage(const LoginServerData::Course& course, const LString& institutionName);
