// E-mail records of the administrator's client: `EmailMsg` composes one mail (addressee,
// sender, subject, text, two flags asking for the recipient's password and firm information,
// files to attach); `EmailMsgs` holds up to 1000 of them in the order added.
//
// Every piece added to the text ends with a line feed. Neither class is streamed. Values: copy
// freely; one object is used by one thread at a time. `EmailMsgs::Msg` past the count is the
// fatal check "index < count"; adding to a full collection raises `Xmsg`.
#pragma once

#include <memory>
#include <vector>

#include "standard/directory.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class EmailMsg {
 public:
  EmailMsg() = default;
  EmailMsg(const EmailMsg&) = default;
  EmailMsg& operator=(const EmailMsg&) = default;
  virtual ~EmailMsg();

  const LString& To() const { return to; }
  const LString& From() const { return from; }
  const LString& Subject() const { return subject; }
  const LString& GetContents() const { return contents; }
  void SetTo(const LString& value) { to = value; }
  void SetFrom(const LString& value) { from = value; }
  void SetSubject(const LString& value) { subject = value; }
  // The text becomes the given text and a line feed.
  void SetContents(const LString& text);
  // Adds the text and a line feed at the end.
  void Append(const LString& text);

  void IncludePassword(bool value) { includePassword = value; }
  bool IncludePassword() const { return includePassword; }
  void IncludeFirmInfo(bool value) { includeFirmInfo = value; }
  bool IncludeFirmInfo() const { return includeFirmInfo; }
  void SetAttachmentList(const Directory& files) { attachments = files; }
  const Directory& GetAttachmentList() const { return attachments; }

  // Empties the texts and the attachment list and clears both flags.
  void Clear();
  // "To: ", "From: " and "Subject: " lines, an empty line, the text and a final line feed.
  LString WriteOutToString() const;
  // True when addressee, sender and subject are set; appends "TO field not set\n",
  // "FROM field not set\n", "SUBJECT field not set\n" for each one missing, in that order.
  bool Valid(LString& problems) const;
  bool Valid() const;

 private:
  LString to;
  LString from;
  LString subject;
  LString contents;
  bool includePassword = false;
  bool includeFirmInfo = false;
  Directory attachments;
};

// Each adds one line to the text and returns the message.
EmailMsg& operator<<(EmailMsg& message, const LString& text);
EmailMsg& operator<<(EmailMsg& message, const char* text);
EmailMsg& operator<<(EmailMsg& message, char* text);
EmailMsg& operator<<(EmailMsg& message, char c);

class EmailMsgs {
 public:
  static constexpr DWORD kCapacity = 1000;

  EmailMsgs() = default;
  EmailMsgs(const EmailMsgs& other);
  EmailMsgs& operator=(const EmailMsgs& other);
  virtual ~EmailMsgs();

  DWORD Count() const { return static_cast<DWORD>(messages.size()); }
  // A copy of the message at the place; fatal check "index < count".
  EmailMsg Msg(unsigned int index) const;
  // Stores a copy in the next place; `Xmsg` when all 1000 places are taken.
  void AddMsg(const EmailMsg& message);
  // Destroys the messages, the last added first.
  void Clear();

 private:
  std::vector<std::unique_ptr<EmailMsg>> messages;
};
