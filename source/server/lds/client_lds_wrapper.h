// ClientLDSWrapper: a replica of a server's login data store for a program that answers login
// and directory queries.
//
// Two client stores: the read copy answers every query; the update copy receives a full load
// while the read copy goes on answering with the data it has. When a full load completes the
// copies change places. Once loaded, incremental packets go to the read copy directly. An error
// while applying a package (refused packet, failed validation, damaged record) starts a full
// reload from packet 0; the read copy keeps answering until that load completes. Until the
// first load has completed, login checks answer with a "reloading" refusal.
//
// One lock serialises packages and queries; the stores' own locks are taken inside.
#pragma once

#include <memory>

#include "server/lds/client_lds.h"
#include "server/lds/lds_replication.h"

class ClientLDSWrapper {
 public:
  static constexpr const char* kReloadingMessage =
      "Sorry, the login system is currently reloading.\n\nPlease try again in 5 minutes.\n";

  ClientLDSWrapper();
  virtual ~ClientLDSWrapper();
  ClientLDSWrapper(const ClientLDSWrapper&) = delete;
  ClientLDSWrapper& operator=(const ClientLDSWrapper&) = delete;

  bool ValidatedOnce() const { return validatedOnce; }
  // The id to ask the server for: the update copy's while loading, else the read copy's.
  DWORD LastId() const;
  // Applies a package; true when more is waiting on the server. Errors are logged and answered
  // by a full reload; they never leave this call.
  bool UpdatePackage(const CoreLDS::Package& package);

  // Queries of the read copy.
  bool IsValidAdmin(const LString& login, const MD5Hash& digest);
  void IsPasswordCorrect5(TwoTupleList& result, const LString& login, const MD5Hash& digest,
                          const unsigned long& clientProdType);
  void GetCourseUserContext(TwoTupleList& result, const OID_User& user, const OID_Course& course);
  void GetAppListForUser2(ServerInfoList& list, const OID_User& user, const OID_Course& course);
  void GetAppAndAttachToListForUser(TwoTupleList& list, const OID_User& user, const OID_Course& course,
                                    const unsigned long& prodCode);
  void GetAppAndAttachToListForUser2(TwoTupleList& list, const OID_User& user, const OID_Course& course,
                                     const unsigned long& prodCode, const bool& multi, const bool& soloOrOffline);
  void GetFirms(FirmDataBlock& block, const OID_Game& game, const OID_User& user);
  void GetChatGroupTree(ChatGroupList& list, const Context& context, ClientLDS2::ChatMatchFunc matchFunc);
  void GetLDSCourseScheduleList(ScheduleList& list, const OID_Course& course, const OID_Game& game) const;
  bool Find(const OID_Institution& oid, LoginServerData::Institution& item) const;
  bool Find(const OID_Course& oid, LoginServerData::Course& item) const;
  void AdminServerObtainAppOIDs(OIDList& list, const OID_Institution& inst, const OID_Course& course);
  void AdminServerObtainAppList(ServerInfoList& list, const OID_Institution& inst, const OID_Course& course);
  void AdminServerObtainAppList3(ServerInfoList& list, const OIDList& oids);
  void GetGameData(GamData2& data, const OID_Game& game, const OID_User& user);
  void GetFirmData(Firm_Data& firm, const OID_GameFirm& gameFirm);
  void GetFirmsInGame(FirmDataBlock& block, const OID_Game& game);
  void GetFirmsInCourse(FirmDataBlock& block, const OID_Course& course);
  void GetGamePeriod(unsigned int& period, const OID_Game& game);
  void SearchUserList(UserList& list, const SearchUserInfo& search);
  void GetUserInfo(UserItem& item, const OID_User& user);
  void GetUserInfo_Simple(UserItem& item, const OID_User& user);
  void GetUserInfo_ExternalId(UserItem& item, const LString& externalId);
  void GetUserInfoList(UserList& list, const unsigned int& what, const OId& oid);
  void GetInstitutionItem(InstitutionItem& item, const OID_Institution& inst);
  void GetInstitutionList(InstitutionList& list);
  void GetCourseFromConsumerKey(CourseItem& item, const LString& consumerKey);
  void GetCourseList(CourseList& list, const OID_Institution& inst);
  void GetCourseList2(CourseList& list, const unsigned int& what, const OId& oid);
  LString GetWhatName(const ModelWhatChanged& what, const OId& oid) const;
  DWORD GetUserCourseLoginStatus(const OID_User& user, const OID_Course& course) const;
  void GetLoginSrvLogStr(LString& text);
  void GetListOfUpgrades3(ClientUpgradeCheck& check, const LocalVersionList& localVersions, const OId& course);
  OID_KnownServer GetKnownServerIdFromAddress(const LString& address) const;
  OID_KnownServer GetKnownServerIdFromOID(const unsigned long& what, const OId& oid) const;
  VarArray GetKnownServerIds(const ServerRegistrationData::ServerConnectionType& type) const;

 private:
  // The read copy, under the lock (fatal check "readLDS != NULL").
  ClientLDS2& Read() const;
  // Runs a query on the read copy under the lock.
  template <class Query>
  decltype(auto) WithRead(Query&& query) const {
    _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
    return query(Read());
  }
  // The "Contexts" list of one context that carries the reloading message.
  static void AddReloading(TwoTupleList& result);

  mutable _SysCriticalSection lock;
  std::unique_ptr<ClientLDS2> readLDS;
  std::unique_ptr<ClientLDS2> updateLDS;
  bool loading = true;
  bool validatedOnce = false;
};
