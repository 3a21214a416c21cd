// The administration record classes of mail and transfer locations:
//
// - `AdminEmail`: a mail template and the records of its sending; `MailSent`: one sending, with
//   links to its template and its receiver (each exactly one record: `Xmsg`
//   "cursor.Items() == 1" when stored data dangles).
// - `FtpLocationToTransferLocation` and `TransferLocationToFtpLocation`: an FtpLocation record
//   as the transfer location that the rest of the system uses, and back. A location without an
//   ordinary login is for internal use; texts are cut to the record's 100 characters.
#pragma once

#include "gen/model/gamefwd.h"

class TransferLocation;

class AdminEmail : public AdminEmailData {
 public:
  // The sendings of this template, by receiver and then time.
  MailSentMailCursor SentMail() const;
};

class MailSent : public MailSentData {
 public:
  AdminEmailObjectCursor AdminEmailLink() const;
  UserObjectCursor UserLink() const;
};

TransferLocation& FtpLocationToTransferLocation(TransferLocation& location, const FtpLocation& record);
FtpLocation& TransferLocationToFtpLocation(FtpLocation& record, const TransferLocation& location);
