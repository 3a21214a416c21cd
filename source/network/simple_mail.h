// SimpleMailMessage: the one-call-per-field face of a MIME mail message, as the administration
// services and the mail spooler build the mails they send, and as the postmen deliver them.
//
// A new message is a MIME 1.0 multipart message. Setters forward to the `MailMessage` it holds;
// list setters join their entries with ", ". Two header fields of the system's own mark an
// error notice ("X-KSErrorMsg") and the transaction it concerns ("X-KSTransactionId").
// A value; one object is used by one thread at a time.
#pragma once

#include "collect/containers/string_list.h"
#include "network/mime.h"

class SimpleMailMessage {
 public:
  SimpleMailMessage();
  SimpleMailMessage(const SimpleMailMessage&) = default;
  SimpleMailMessage& operator=(const SimpleMailMessage&) = default;
  virtual ~SimpleMailMessage() = default;

  void From(const LString& value) { message.From(value); }
  void ReplyTo(const LString& value) { message.ReplyTo(value); }
  void Subject(const LString& value) { message.Subject(value); }
  void Sender(const LString& value) { message.Sender(value); }
  void To(const LString& value) { message.To(value); }
  void Cc(const LString& value) { message.Cc(value); }
  void Bcc(const LString& value) { message.Bcc(value); }
  void To(const StringList& list);
  void Cc(const StringList& list);
  void Bcc(const StringList& list);
  void Date(const DateTime& when) { message.Date(when); }
  // Reads the text with the default date-time form; a text that does not read throws `Xmsg`
  // and leaves the date as it was.
  void Date(const LString& text);

  DateTime Date() const { return message.Date(); }
  LString From() const { return message.From(); }
  LString ReplyTo() const { return message.ReplyTo(); }
  LString Subject() const { return message.Subject(); }
  LString Sender() const { return message.Sender(); }
  LString To() const { return message.To(); }
  LString Cc() const { return message.Cc(); }
  LString Bcc() const { return message.Bcc(); }

  void AttachFile(const LString& path, const LString& displayName) { message.AttachFile(path, displayName); }
  void AttachTextBody(const LString& text, const ENUM_MediaTypeTextSubType& subType) {
    message.AttachTextBody(text, subType);
  }
  void AttachTextHTMLAlternate(const LString& plain, const LString& html) {
    message.AttachTextHTMLAlternate(plain, html);
  }
  void AddHeaderField(const LString& name, const LString& value) { message.AddUserDefinedField(name, value); }
  // "X-KSErrorMsg" with "TRUE" or "FALSE"; "X-KSTransactionId" with the id.
  void KSErrorMsg(const bool& isError);
  void KSTransactionId(const LString& id);

  bool Valid() const;
  // Writes the complete message into the open binary file and closes it.
  void WriteMessageToFile(FileBase& file);
  const MailMessage& Message() const { return message; }

 private:
  MailMessage message;
};

// Whether a header value marks an error notice: "TRUE" in any case, blanks and tabs around.
bool IsKSErrorMsg(const LString& text);
