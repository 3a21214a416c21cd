#include "server/lds/client_lds_wrapper.h"

#include <string>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"

namespace {

constexpr const char* kWrapperSource = "source\\server\\clientlds";

void WrapperLog(const LString& text) { DebugString(text, kWrapperSource, __LINE__); }

LString WrapperNumber(std::uint64_t value) { return LString(std::to_string(value).c_str()); }

}  // namespace

ClientLDSWrapper::ClientLDSWrapper()
    : lock(__FILE__, __LINE__), readLDS(std::make_unique<ClientLDS2>()), updateLDS(std::make_unique<ClientLDS2>()) {}

ClientLDSWrapper::~ClientLDSWrapper() = default;

DWORD ClientLDSWrapper::LastId() const {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  ::CheckCondition(readLDS == nullptr || updateLDS == nullptr, kWrapperSource, __LINE__,
                   "readLDS != NULL && updateLDS != NULL", ::kPreCondition, true);
  return loading ? updateLDS->LastId() : readLDS->LastId();
}

bool ClientLDSWrapper::UpdatePackage(const CoreLDS::Package& package) {
  using namespace lds_replication;
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  ::CheckCondition(readLDS == nullptr || updateLDS == nullptr, kWrapperSource, __LINE__,
                   "readLDS != NULL && updateLDS != NULL", ::kPreCondition, true);
  const unsigned int count = package.Count();
  if (count == 0) {
    WrapperLog(LString("ClientLDSWrapper::UpdatePackage called with empty package, lastId=") +
               WrapperNumber(LastId()));
    return false;
  }
  const DWORD firstLastId = LastId();
  WrapperLog(LString("ClientLDSWrapper::UpdatePackage called - ") + WrapperNumber(count) +
             " items, lastId=" + WrapperNumber(LastId()));
  try {
    bool last = false;
    for (unsigned int i = 0; i < count; ++i) {
      XDROutStream buff(package[i]);
      ::CheckCondition(buff.Len() == 0, kWrapperSource, __LINE__, "buff.Len() > 0", ::kPreCondition, true);
      unsigned int op = 0;
      buff >> op;
      if (op == opClear) {
        WrapperLog(LString("ClientLDSWrapper::UpdatePackage: opClear received.  loading was ") +
                   (loading ? "true" : "false") + ", setting loading=true");
        loading = true;
      }
      last = (loading ? *updateLDS : *readLDS).StreamItem(buff, op);
    }
    if (last) {
      WrapperLog(LString("ClientLDSWrapper::UpdatePackage done - LDS is up-to-date, ") + WrapperNumber(count) +
                 " items, originalLastId=" + WrapperNumber(firstLastId) + ", lastId=" + WrapperNumber(LastId()));
      if (loading) {
        // The completed load becomes the read copy only now, so queries never see half a load.
        WrapperLog("ClientLDSWrapper::UpdatePackage: updating readLDS");
        readLDS = std::move(updateLDS);
        updateLDS = std::make_unique<ClientLDS2>();
        loading = false;
        validatedOnce = true;
        WrapperLog("ClientLDSWrapper::UpdatePackage: updating readLDS done");
      }
      return false;
    }
    WrapperLog(LString("ClientLDSWrapper::UpdatePackage done - BUT more to come, ") + WrapperNumber(count) +
               " items, originalLastId=" + WrapperNumber(firstLastId) + ", lastId=" + WrapperNumber(LastId()));
    return true;
  } catch (const Xmsg& error) {
    WrapperLog(LString("ClientLDSWrapper::UpdatePackage: Error : ") + error.why());
  } catch (...) {
    WrapperLog("ClientLDSWrapper::UpdatePackage: Error - unknown");
  }
  loading = true;
  ::CheckCondition(updateLDS == nullptr, kWrapperSource, __LINE__, "updateLDS != NULL", ::kPreCondition, true);
  updateLDS->lastId = 0;
  return false;
}

ClientLDS2& ClientLDSWrapper::Read() const {
  ::CheckCondition(readLDS == nullptr, kWrapperSource, __LINE__, "readLDS != NULL", ::kPreCondition, true);
  return *readLDS;
}

void ClientLDSWrapper::AddReloading(TwoTupleList& result) {
  ClientContext context;
  context.LoginErrorMsg(kReloadingMessage);
  TwoTupleList list;
  list += TwoTuple(LString("0"), static_cast<const TwoTupleList&>(context));
  result += TwoTuple(LString("Contexts"), list);
}

bool ClientLDSWrapper::IsValidAdmin(const LString& login, const MD5Hash& digest) {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  return Read().IsValidAdmin(login, digest);
}

void ClientLDSWrapper::IsPasswordCorrect5(TwoTupleList& result, const LString& login, const MD5Hash& digest,
                                          const unsigned long& clientProdType) {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  ClientLDS2& store = Read();
  if (!validatedOnce) return AddReloading(result);
  store.IsPasswordCorrect5(result, login, digest, clientProdType);
}

void ClientLDSWrapper::GetCourseUserContext(TwoTupleList& result, const OID_User& user, const OID_Course& course) {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  ClientLDS2& store = Read();
  if (!validatedOnce) return AddReloading(result);
  store.GetCourseUserContext(result, user, course);
}

void ClientLDSWrapper::GetAppListForUser2(ServerInfoList& list, const OID_User& user, const OID_Course& course) {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  Read().GetAppListForUser2(list, user, course);
}

void ClientLDSWrapper::GetAppAndAttachToListForUser(TwoTupleList& list, const OID_User& user,
                                                    const OID_Course& course, const unsigned long& prodCode) {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  Read().GetAppAndAttachToListForUser(list, user, course, prodCode);
}

void ClientLDSWrapper::GetAppAndAttachToListForUser2(TwoTupleList& list, const OID_User& user,
                                                     const OID_Course& course, const unsigned long& prodCode,
                                                     const bool& multi, const bool& soloOrOffline) {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  Read().GetAppAndAttachToListForUser2(list, user, course, prodCode, multi, soloOrOffline);
}

void ClientLDSWrapper::GetFirms(FirmDataBlock& block, const OID_Game& game, const OID_User& user) {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  Read().GetFirms(block, game, user);
}

void ClientLDSWrapper::GetChatGroupTree(ChatGroupList& list, const Context& context,
                                        ClientLDS2::ChatMatchFunc matchFunc) {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  Read().GetChatGroupTree(list, context, matchFunc);
}

void ClientLDSWrapper::GetLDSCourseScheduleList(ScheduleList& list, const OID_Course& course,
                                                const OID_Game& game) const {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  Read().GetLDSCourseScheduleList(list, course, game);
}

bool ClientLDSWrapper::Find(const OID_Institution& oid, LoginServerData::Institution& item) const {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  return Read().Find(oid, item);
}

bool ClientLDSWrapper::Find(const OID_Course& oid, LoginServerData::Course& item) const {
  _BeginCriticalSection hold(lock, this, __FILE__, __LINE__);
  return Read().Find(oid, item);
}

void ClientLDSWrapper::AdminServerObtainAppOIDs(OIDList& list, const OID_Institution& inst, const OID_Course& course) {
  WithRead([&](ClientLDS2& store) { store.AdminServerObtainAppOIDs(list, inst, course); });
}
void ClientLDSWrapper::AdminServerObtainAppList(ServerInfoList& list, const OID_Institution& inst,
                                                const OID_Course& course) {
  WithRead([&](ClientLDS2& store) { store.AdminServerObtainAppList(list, inst, course); });
}
void ClientLDSWrapper::AdminServerObtainAppList3(ServerInfoList& list, const OIDList& oids) {
  WithRead([&](ClientLDS2& store) { store.AdminServerObtainAppList3(list, oids); });
}
void ClientLDSWrapper::GetGameData(GamData2& data, const OID_Game& game, const OID_User& user) {
  WithRead([&](ClientLDS2& store) { store.GetGameData(data, game, user); });
}
void ClientLDSWrapper::GetFirmData(Firm_Data& firm, const OID_GameFirm& gameFirm) {
  WithRead([&](ClientLDS2& store) { store.GetFirmData(firm, gameFirm); });
}
void ClientLDSWrapper::GetFirmsInGame(FirmDataBlock& block, const OID_Game& game) {
  WithRead([&](ClientLDS2& store) { store.GetFirmsInGame(block, game); });
}
void ClientLDSWrapper::GetFirmsInCourse(FirmDataBlock& block, const OID_Course& course) {
  WithRead([&](ClientLDS2& store) { store.GetFirmsInCourse(block, course); });
}
void ClientLDSWrapper::GetGamePeriod(unsigned int& period, const OID_Game& game) {
  WithRead([&](ClientLDS2& store) { store.GetGamePeriod(period, game); });
}
void ClientLDSWrapper::SearchUserList(UserList& list, const SearchUserInfo& search) {
  WithRead([&](ClientLDS2& store) { store.SearchUserList(list, search); });
}
void ClientLDSWrapper::GetUserInfo(UserItem& item, const OID_User& user) {
  WithRead([&](ClientLDS2& store) { store.GetUserInfo(item, user); });
}
void ClientLDSWrapper::GetUserInfo_Simple(UserItem& item, const OID_User& user) {
  WithRead([&](ClientLDS2& store) { store.GetUserInfo_Simple(item, user); });
}
void ClientLDSWrapper::GetUserInfo_ExternalId(UserItem& item, const LString& externalId) {
  WithRead([&](ClientLDS2& store) { store.GetUserInfo_ExternalId(item, externalId); });
}
void ClientLDSWrapper::GetUserInfoList(UserList& list, const unsigned int& what, const OId& oid) {
  WithRead([&](ClientLDS2& store) { store.GetUserInfoList(list, what, oid); });
}
void ClientLDSWrapper::GetInstitutionItem(InstitutionItem& item, const OID_Institution& inst) {
  WithRead([&](ClientLDS2& store) { store.GetInstitutionItem(item, inst); });
}
void ClientLDSWrapper::GetInstitutionList(InstitutionList& list) {
  WithRead([&](ClientLDS2& store) { store.GetInstitutionList(list); });
}
void ClientLDSWrapper::GetCourseFromConsumerKey(CourseItem& item, const LString& consumerKey) {
  WithRead([&](ClientLDS2& store) { store.GetCourseFromConsumerKey(item, consumerKey); });
}
void ClientLDSWrapper::GetCourseList(CourseList& list, const OID_Institution& inst) {
  WithRead([&](ClientLDS2& store) { store.GetCourseList(list, inst); });
}
void ClientLDSWrapper::GetCourseList2(CourseList& list, const unsigned int& what, const OId& oid) {
  WithRead([&](ClientLDS2& store) { store.GetCourseList2(list, what, oid); });
}
LString ClientLDSWrapper::GetWhatName(const ModelWhatChanged& what, const OId& oid) const {
  return WithRead([&](ClientLDS2& store) { return store.GetWhatName(what, oid); });
}
DWORD ClientLDSWrapper::GetUserCourseLoginStatus(const OID_User& user, const OID_Course& course) const {
  return WithRead([&](ClientLDS2& store) { return store.GetUserCourseLoginStatus(user, course); });
}
void ClientLDSWrapper::GetLoginSrvLogStr(LString& text) {
  WithRead([&](ClientLDS2& store) { store.GetLoginSrvLogStr(text); });
}
void ClientLDSWrapper::GetListOfUpgrades3(ClientUpgradeCheck& check, const LocalVersionList& localVersions,
                                          const OId& course) {
  WithRead([&](ClientLDS2& store) { store.GetListOfUpgrades3(check, localVersions, course); });
}
OID_KnownServer ClientLDSWrapper::GetKnownServerIdFromAddress(const LString& address) const {
  return WithRead([&](ClientLDS2& store) { return store.GetKnownServerIdFromAddress(address); });
}
OID_KnownServer ClientLDSWrapper::GetKnownServerIdFromOID(const unsigned long& what, const OId& oid) const {
  return WithRead([&](ClientLDS2& store) { return store.GetKnownServerIdFromOID(what, oid); });
}
VarArray ClientLDSWrapper::GetKnownServerIds(const ServerRegistrationData::ServerConnectionType& type) const {
  return WithRead([&](ClientLDS2& store) { return store.GetKnownServerIds(type); });
}
