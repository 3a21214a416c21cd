#include "modproc/admdb/transfer_locations.h"

#include <utility>

#include "modproc/admdb/game_admin.h"
#include "pubdata/connections/transfer_location.h"
#include "standard/check.h"
#include "system/change_codes.h"
#include "system/notify_change.h"

#define kSourcePath "source\\modproc\\upgradefunc2"

void AddTransferLocation(OID_FtpLocation& oid, const TransferLocation& data) {
  KS_REQUIRE(!::Valid(data.OID()));
  FtpLocation record;
  TransferLocationToFtpLocation(record, data);
  oid = Add(record);
}

void ChangeTransferLocation(const TransferLocation& data) {
  const OID_FtpLocation oid(data.OID().Number());
  KS_REQUIRE(::Valid(oid));
  {
    FtpLocationObjectCursor cursor;
    cursor.SetTo(oid);
    KS_REQUIRE(cursor.Valid());
    FtpLocation& record = cursor();
    record.UserName(data.Login());
    record.Password(data.Password());
    record.AdminUserName(data.AdminLogin());
    record.AdminPassword(data.AdminPassword());
    record.Active(data.Active());
    record.Priority(data.Priority());
    cursor.Update();
  }
  NotifyChange(WhatsChanged(whFtpLocation, oid, WhatsChanged::modified));
}

void RemoveTransferLocation(const OID_FtpLocation& oid) {
  KS_REQUIRE(::Valid(oid));
  Remove(oid);
}

void GetTransferLocation(TransferLocation& data, const OID_FtpLocation& oid) {
  KS_REQUIRE(::Valid(oid));
  const FtpLocationObjectCursor cursor{FtpLocationObjectKey(oid)};
  FtpLocationToTransferLocation(data, cursor());
  data.FilesAtLocation(0);
}

void GetTransferLocationList(TransferLocationList& list) {
  FtpLocationPriorityCursor cursor;
  for (; cursor.Valid(); cursor++) {
    TransferLocation location;
    GetTransferLocation(location, std::as_const(cursor)->ObjectId());
    list.Append(location);
  }
}
