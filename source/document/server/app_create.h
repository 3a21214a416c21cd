// What a new application (game) is to hold when it is created, attached or restored: its
// identifier and name, its firms' names and which user runs which firm.
//
// Data classes (dataclass/data_record.h) without a load version: their streams carry none and
// their field tables hold the streamed fields only. The firm names are `FirmNameList`
// (firm/firm_names.h).
//   UserFirmItem   "userOID", "firmOID" (identifiers)
//   UserFirmList   "data" (the items)
//   AppCreateItem  "appOID", "appName", "firms" (FirmNameList), "userFirms" (UserFirmList)
//   AppCreateList  "data" (the items)
// Lists hold copies in the order appended; an index at or past the count is a fatal check.
#pragma once

#include "document/dataclass/record_lists.h"
#include "document/firm/firm_names.h"

#define KS_USER_FIRM_ITEM_FIELDS(X)                     \
  X(FIELD, OId, userOID, UserOID, "userOID", Always)    \
  X(FIELD, OId, firmOID, FirmOID, "firmOID", Always)

class UserFirmItem : public DataRecord<UserFirmItem, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "UserFirmItem";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(UserFirmItem, KS_USER_FIRM_ITEM_FIELDS)

  UserFirmItem() = default;
  UserFirmItem(const OId& user, const OId& firm) : userOID(user), firmOID(firm) {}
  // The firm identifies the pair in the list's searches.
  const OId& OID() const { return firmOID; }

  bool operator==(const UserFirmItem& other) const {
    return userOID.Number() == other.userOID.Number() && firmOID.Number() == other.firmOID.Number();
  }
};

class UserFirmList : public DataList<UserFirmList, UserFirmItem, OId> {
 public:
  static constexpr char kClassName[] = "UserFirmList";
  static constexpr bool kStreamsVersion = false;
  void Clear() { Empty(); }
};

#define KS_APP_CREATE_ITEM_FIELDS(X)                                   \
  X(FIELD, OId, appOID, AppOID, "appOID", Always)                      \
  X(FIELD, LString, appName, AppName, "appName", Always)               \
  X(MEMBER, FirmNameList, firms, "firms", Always)                      \
  X(MEMBER, UserFirmList, userFirms, "userFirms", Always)

class AppCreateItem : public DataRecord<AppCreateItem, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "AppCreateItem";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(AppCreateItem, KS_APP_CREATE_ITEM_FIELDS)

  const OId& OID() const { return appOID; }
  const FirmNameList& GetFirms() const { return firms; }
  void SetFirms(const FirmNameList& list) { firms = list; }
  const UserFirmList& GetUserFirms() const { return userFirms; }
  void SetUserFirms(const UserFirmList& list) { userFirms = list; }
  void AddFirmName(const OId& firm, const LString& name) { firms.Append(FirmNameItem(firm, name)); }
  void AddUserFirm(const OId& user, const OId& firm) { userFirms.Append(UserFirmItem(user, firm)); }

  bool operator==(const AppCreateItem& other) const {
    return appOID.Number() == other.appOID.Number() && appName == other.appName && firms == other.firms &&
           userFirms == other.userFirms;
  }
};

class AppCreateList : public DataList<AppCreateList, AppCreateItem, OId> {
 public:
  static constexpr char kClassName[] = "AppCreateList";
  static constexpr bool kStreamsVersion = false;
  void Clear() { Empty(); }
};

KS_DECLARE_TYPED_ITEM(UserFirmItem)
KS_DECLARE_DATA_LIST(UserFirmList)
KS_DECLARE_TYPED_ITEM(AppCreateItem)
KS_DECLARE_DATA_LIST(AppCreateList)
