// Postmen: how the process sends mail, and e-mail address tools.
//
// The host program installs one postman at its start (`SetPostman`; ksbase owns it and destroys
// it when it unloads); code that has composed a `SimpleMailMessage` hands it to `GetPostman()`
// and learns whether it was delivered. `FilePostman` delivers by writing each message as one
// complete MIME file with a fresh unique name ("ml...") into a mail folder, from which a mail
// spooler sends it; a failed delivery leaves no file behind. Deliveries keep no state, so
// several threads may deliver at once.
//
// The remote function "SendKSMail" lets another process send mail through the installed
// postman. It serves only the system's servers and administrators (from the caller's context on
// the thread's stack), never lets its caller attach files by path or choose the sender (the
// system's default sender is used), and refuses header names other than "X-" extension fields
// and any header text holding CR or LF.
#pragma once

#include "collect/containers/string_list.h"
#include "network/simple_mail.h"
#include "standard/lstring.h"

class BasePostman {
 public:
  virtual ~BasePostman() = default;
  // True when the message was delivered.
  bool Deliver(const SimpleMailMessage& message) const { return DoDeliver(message); }

 protected:
  virtual bool DoDeliver(const SimpleMailMessage& message) const = 0;
};

class FilePostman : public BasePostman {
 public:
  // Creates the mail folder (and its parents); throws Xmsg
  // "FilePostman: Error: unable to create mail path " + path when it cannot.
  explicit FilePostman(const LString& mailPath);
  const LString& MailPath() const { return mailPath; }

 protected:
  bool DoDeliver(const SimpleMailMessage& message) const override;

 private:
  LString mailPath;
};

// Installs the process's one postman (installing a second is a broken invariant); ksbase owns
// it from now on.
void SetPostman(BasePostman* postman);
// The installed postman (none installed is a broken invariant).
BasePostman& GetPostman();
bool PostmanInstalled();

// The default sender of the system's mail: the support e-mail address.
LString DefaultQuillfernSender();

// The addresses of a comma-separated text, as written (blanks before a comma stay); an empty
// text gives none, a final comma adds nothing.
StringList SplitEmailAddresses(const LString& text);
// Whether a text (blanks and tabs around it ignored) is acceptable as one e-mail address: not
// empty, an at sign with a "." somewhere after it, and only letters, digits and "<>/-!._@".
bool ValidEmailAddress(const LString& text);
