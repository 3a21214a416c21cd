#include "network/simple_mail.h"

#include "collect/containers/string_list_tools.h"
#include "standard/string_tools.h"

SimpleMailMessage::SimpleMailMessage() {
  message.MessageStandard(MS_MIME_1_0);
  message.SetMediaType(MT_MULTIPART);
}

void SimpleMailMessage::To(const StringList& list) { message.To(MakeDelimitedString(list, ", ")); }
void SimpleMailMessage::Cc(const StringList& list) { message.Cc(MakeDelimitedString(list, ", ")); }
void SimpleMailMessage::Bcc(const StringList& list) { message.Bcc(MakeDelimitedString(list, ", ")); }

void SimpleMailMessage::Date(const LString& text) { message.Date(DateTime::Parse(text)); }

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
