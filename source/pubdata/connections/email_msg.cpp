#include "pubdata/connections/email_msg.h"

#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\shared\\emailmsg"

EmailMsg::~EmailMsg() = default;

void EmailMsg::SetContents(const LString& text) { contents = text + "\n"; }

void EmailMsg::Append(const LString& text) { contents += text + "\n"; }

void EmailMsg::Clear() {
  to = LString();
  from = LString();
  subject = LString();
  contents = LString();
  includePassword = false;
  includeFirmInfo = false;
  attachments.Clear();
}

LString EmailMsg::WriteOutToString() const {
  return "To: " + to + "\n" + "From: " + from + "\n" + "Subject: " + subject + "\n" + "\n" + contents + "\n";
}

bool EmailMsg::Valid(LString& problems) const {
  if (to.length() == 0) problems += "TO field not set\n";
  if (from.length() == 0) problems += "FROM field not set\n";
  if (subject.length() == 0) problems += "SUBJECT field not set\n";
  return Valid();
}

bool EmailMsg::Valid() const { return to.length() > 0 && from.length() > 0 && subject.length() > 0; }

EmailMsg& operator<<(EmailMsg& message, const LString& text) {
  message.Append(text);
  return message;
}

EmailMsg& operator<<(EmailMsg& message, const char* text) { return message << LString(text); }
EmailMsg& operator<<(EmailMsg& message, char* text) { return message << LString(text); }
EmailMsg& operator<<(EmailMsg& message, char c) { return message << LString(c); }

EmailMsgs::EmailMsgs(const EmailMsgs& other) { *this = other; }

EmailMsgs& EmailMsgs::operator=(const EmailMsgs& other) {
  if (this == &other) return *this;
  Clear();
  for (const auto& message : other.messages) messages.push_back(std::make_unique<EmailMsg>(*message));
  return *this;
}

EmailMsgs::~EmailMsgs() { Clear(); }

EmailMsg EmailMsgs::Msg(unsigned int index) const {
  const DWORD count = Count();
  KS_REQUIRE(index < count);
  return *messages[index];
}

void EmailMsgs::AddMsg(const EmailMsg& message) {
  if (Count() >= kCapacity) ThrowXmsg("EmailMsgs::AddMsg: Error - the collection holds 1000 messages already");
  messages.push_back(std::make_unique<EmailMsg>(message));
}

void EmailMsgs::Clear() {
  while (!messages.empty()) messages.pop_back();
}
