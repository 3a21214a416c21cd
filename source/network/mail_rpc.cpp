// The remote functions of mail: "SendKSMail" and the sender and support addresses.
#include <typeinfo>

#include "collect/containers/var_array.h"
#include "network/client_context_stack.h"
#include "network/mime_text.h"
#include "network/postman.h"
#include "network/rpc_table.h"
#include "standard/support_contact.h"

namespace {

const char kRefused[] = "SendKSMail: Error: ";

[[noreturn]] void RefuseMail(const LString& why) { ThrowXmsg(kRefused + why); }

// A header text from the caller: no line breaks.
LString HeaderText(const Variable& value, const char* what) {
  LString text = static_cast<LString>(value);
  if (!ValidHeaderValue(text)) RefuseMail(LString(what) + " holds a line break");
  return text;
}

// The named-value list under a key of the description (empty when absent).
VarArray ListOf(const VarArray& description, const char* key) {
  if (!description.Exists(Variable(key))) return VarArray();
  return VarArray(static_cast<TwoTupleList>(description[Variable(key)]));
}

StringList Recipients(const VarArray& description, const char* key) {
  VarArray list = ListOf(description, key);
  StringList addresses;
  for (DWORD i = 0; i < list.Count(); ++i) addresses.Append(HeaderText(list[i].Value(), key));
  return addresses;
}

ENUM_MediaTypeTextSubType TextType(const VarArray& entry) {
  DWORD type = static_cast<DWORD>(entry[Variable("type")]);
  if (type != MT_TXT_PLAIN && type != MT_TXT_HTML) RefuseMail("unknown body text type " + static_cast<LString>(entry[Variable("type")]));
  return static_cast<ENUM_MediaTypeTextSubType>(type);
}

// Mail goes out under the system's own sender, so a remote caller must be one of the system's
// servers or an administrator (a super user, an internal user or a course administrator), as
// the context of the call on this thread's stack names it. A call made inside the process for
// no remote caller has no context and is the process's own.
void RequireTrustedCaller() {
  if (!HasRPCClientContext()) return;
  ClientContext caller;
  GetTipRPCClientContext(caller);
  if (IsServerContext(caller) || caller.IsSuperUser() || caller.IsInternalUser() || caller.IsCourseAdmin()) return;
  RefuseMail("only the system's servers and administrators may send system mail");
}

// Builds and delivers the message of a mail description. The caller is another process: it
// must be a server or an administrator, cannot attach files by path, cannot choose the sender
// and cannot add header lines of its own beyond "X-" extension fields.
void SendKSMail(Variable& result, const VarArray& params) {
  RequireTrustedCaller();
  if (params.Count() != 1) RefuseMail("params.Count() == 1 does not hold");
  VarArray description(static_cast<TwoTupleList>(params[0].Value()));
  if (!PostmanInstalled()) RefuseMail("no postman is installed");

  SimpleMailMessage message;
  LString sender = DefaultQuillfernSender();
  for (const char* key : {"from", "sender"})
    if (description.Exists(Variable(key)) &&
        static_cast<LString>(description[Variable(key)]).icompare(sender) != 0)
      RefuseMail("the sender of system mail is not the caller's to choose");
  message.From(sender);
  message.Sender(sender);
  if (description.Exists(Variable("subject"))) message.Subject(HeaderText(description[Variable("subject")], "subject"));
  message.To(Recipients(description, "to"));
  message.Cc(Recipients(description, "cc"));
  message.Bcc(Recipients(description, "bcc"));

  bool alternate = description.Exists(Variable("textHTMLAlternate")) &&
                   static_cast<bool>(description[Variable("textHTMLAlternate")]);
  VarArray bodies = ListOf(description, "bodytext");
  if (alternate && description.Exists(Variable("bodytext"))) {
    if (bodies.Count() != 2) RefuseMail("list.Count() == 2 does not hold");
    LString texts[2];
    for (DWORD i = 0; i < 2; ++i) {
      VarArray entry(static_cast<TwoTupleList>(bodies[i].Value()));
      texts[TextType(entry)] = static_cast<LString>(entry[Variable("text")]);
    }
    message.AttachTextHTMLAlternate(texts[MT_TXT_PLAIN], texts[MT_TXT_HTML]);
  } else {
    for (DWORD i = 0; i < bodies.Count(); ++i) {
      VarArray entry(static_cast<TwoTupleList>(bodies[i].Value()));
      message.AttachTextBody(static_cast<LString>(entry[Variable("text")]), TextType(entry));
    }
  }

  if (ListOf(description, "files").Count() > 0) RefuseMail("file attachments are not accepted from remote callers");

  VarArray fields = ListOf(description, "headerFields");
  for (DWORD i = 0; i < fields.Count(); ++i) {
    VarArray field(static_cast<TwoTupleList>(fields[i].Value()));
    LString name = static_cast<LString>(field[Variable("name")]);
    if (!ValidHeaderName(name) || to_lower(name).substr(0, 2) != "x-")
      RefuseMail("header field name \"" + name + "\" is not an X- extension field");
    message.AddHeaderField(name, HeaderText(field[Variable("value")], "header field value"));
  }
  result = GetPostman().Deliver(message);
}

void GetDefaultQuillfernSenderRPC(Variable& result) { result = DefaultQuillfernSender(); }
void GetHelpSupportEmailRPC(Variable& result) { result = GetHelpSupportEmail(); }
void GetHelpSupportDomainRPC(Variable& result) { result = GetHelpSupportDomain(); }

_CreateRPC g_sendKSMail("SendKSMail", &SendKSMail, &typeid(bool), RPCParamTypes<VarArray>::list, __stdPackage());
_CreateRPC g_defaultSender("GetDefaultQuillfernSender", &GetDefaultQuillfernSenderRPC, &typeid(LString),
                           __stdPackage());
_CreateRPC g_supportEmail("_GetHelpSupportEmail", &GetHelpSupportEmailRPC, &typeid(LString), __stdPackage());
_CreateRPC g_supportDomain("_GetHelpSupportDomain", &GetHelpSupportDomainRPC, &typeid(LString), __stdPackage());

}  // namespace

LString DefaultQuillfernSender() { return GetHelpSupportEmail(); }
