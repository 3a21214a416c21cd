#include "network/simple_mail.h"

#include "standard/string_tools.h"

namespace {

LString Joined(const StringList& list) {
  LString text;
  for (DWORD i = 0; i < list.Count(); ++i) {
    if (i) text += ", ";
    text += list[i];
  }
  return text;
}

}  // namespace

SimpleMailMessage::SimpleMailMessage() {
  message.MessageStandard(MS_MIME_1_0);
  message.SetMediaType(MT_MULTIPART);
}

void SimpleMailMessage::To(const StringList& list) { message.To(Joined(list)); }
void SimpleMailMessage::Cc(const StringList& list) { message.Cc(Joined(list)); }
void SimpleMailMessage::Bcc(const StringList& list) { message.Bcc(Joined(list)); }

void SimpleMailMessage::Date(const LString& text) {
  bool ok = false;
  DateTime when = DateTime::Parse(text, ok);
  if (ok) message.Date(when);
}

void SimpleMailMessage::KSErrorMsg(const bool& isError) {
  message.AddUserDefinedField("X-KSErrorMsg", isError ? "TRUE" : "FALSE");
}

void SimpleMailMessage::KSTransactionId(const LString& id) { message.AddUserDefinedField("X-KSTransactionId", id); }

bool SimpleMailMessage::Valid() const {
  MailMessage scratch(message);
  StringList errors;
  return scratch.Valid(errors);
}

void SimpleMailMessage::WriteMessageToFile(FileBase& file) { message.SaveToFile(file); }

bool IsKSErrorMsg(const LString& text) { return StripString(to_upper(text)) == "TRUE"; }
