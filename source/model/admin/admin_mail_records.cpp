#include "model/admin/admin_mail_records.h"

#include "model/admin/admin_records.h"
#include "pubdata/connections/transfer_location.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\model\\admin\\admin_mail_records"

namespace {

template <class Cursor, class Key, class Id>
Cursor ExactlyOneMailLink(const Id& id) {
  Cursor cursor;
  cursor.Restrict(Key(id));
  if (cursor.Items() != 1) throw Xmsg("cursor.Items() == 1");
  cursor.ToFirst();
  return cursor;
}

}  // namespace

MailSentMailCursor AdminEmail::SentMail() const {
  MailSentMailCursor cursor;
  cursor.Restrict(MailSentMailKey(ObjectId()));
  return cursor;
}

AdminEmailObjectCursor MailSent::AdminEmailLink() const {
  return ExactlyOneMailLink<AdminEmailObjectCursor, AdminEmailObjectKey>(AdminEmail_OID());
}

UserObjectCursor MailSent::UserLink() const {
  return ExactlyOneMailLink<UserObjectCursor, UserObjectKey>(User_OID());
}

TransferLocation& FtpLocationToTransferLocation(TransferLocation& location, const FtpLocation& record) {
  location.OID(record.ObjectId());
  location.LogicalName(record.Name());
  location.ServerAddress(record.Address());
  location.Path(record.Location());
  location.Login(record.UserName());
  location.Password(record.Password());
  location.AdminLogin(record.AdminUserName());
  location.AdminPassword(record.AdminPassword());
  location.Active(record.Active());
  location.Priority(record.Priority());
  location.InternalUse(location.Login().length() == 0);
  return location;
}

FtpLocation& TransferLocationToFtpLocation(FtpLocation& record, const TransferLocation& location) {
  record.ObjectId(OID_FtpLocation(location.OID().Number()));
  record.Name(location.LogicalName());
  record.Address(location.ServerAddress());
  record.Location(location.Path());
  record.UserName(location.Login());
  record.Password(location.Password());
  record.AdminUserName(location.AdminLogin());
  record.AdminPassword(location.AdminPassword());
  record.Active(location.Active());
  record.Priority(location.Priority());
  return record;
}
