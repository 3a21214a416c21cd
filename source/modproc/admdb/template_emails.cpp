#include "modproc/admdb/template_emails.h"

#include "collect/containers/oid_list.h"
#include "collect/containers/string_list.h"
#include "collect/containers/var_array.h"
#include "collect/dbbase/named_values.h"
#include "model/admin/admin_records.h"
#include "network/mime.h"
#include "network/postman.h"
#include "network/simple_mail.h"
#include "php/script_runs.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\modproc\\admdb\\template_emails"

namespace {

constexpr const char* kTemplateScript = "res://functions/funcs.php";
constexpr const char* kScriptFailed = "PHPFunction returned false. Check Server Logs for more details\n";

void NotifySenderAboutTemplateFailure(const LString& errors, const LString& logicalName, const OID_User& senderOID,
                                      const OID_Course& courseOID) {
  const LString sender = DefaultQuillfernSender();
  StringList recipients;
  recipients.Append(sender);
  LString senderName, courseName;
  try {
    const UserObjectCursor user{UserObjectKey(senderOID)};
    if (!user.Valid()) throw Xmsg("no sender");
    senderName = user->Name();
    if (user->EMail().length() > 0) recipients.Append(user->EMail());
  } catch (...) {
    DebugString("NotifySenderAboutTemplateFailure: Unknown Exception: Failed to pick up senderOID=" +
                    OID2Str(senderOID),
                kSourcePath, __LINE__);
  }
  try {
    const CourseObjectCursor course{CourseObjectKey(courseOID)};
    if (!course.Valid()) throw Xmsg("no course");
    courseName = course->CourseName();
  } catch (...) {
    DebugString("NotifySenderAboutTemplateFailure: Unknown Exception: Failed to pick up courseOID=" +
                    OID2Str(courseOID),
                kSourcePath, __LINE__);
  }
  SimpleMailMessage message;
  message.To(recipients);
  message.From(sender);
  message.Sender(sender);
  message.Subject("SendTemplateEmails: Failure Notification");
  message.AttachTextBody(LString("There was an error whilst attempting to send a template email.\n\n") +
                             "  Template Logical Name: " + logicalName + "\n" + "  SenderOID:    " +
                             OID2Str(senderOID) + "\n" + "  Sender Name:  " + senderName + "\n" +
                             "  CourseOID:    " + OID2Str(courseOID) + "\n" + "  Course Name:  " + courseName +
                             "\n" + "\n" + "  Errors:\n" + errors + "\n",
                         MT_TXT_PLAIN);
  if (!GetPostman().Deliver(message))
    DebugString("NotifySenderAboutTemplateFailure: Error: Unable to deliver email to " + sender, kSourcePath,
                __LINE__);
}

}  // namespace

void GetEmailTemplates(VarArray& templates, const OID_Course& courseOID) {
  templates = VarArray();
  try {
    VarArray params;
    params.Append(Variable(static_cast<const OId&>(courseOID)));
    Variable result;
    if (!PhpFunction(result, kTemplateScript, "GetEmailTemplates", params)) throw Xmsg(kScriptFailed);
    templates = static_cast<TwoTupleList>(result);
  } catch (const Xmsg& error) {
    DebugString("GetEmailTemplates: Exception: " + error.why(), kSourcePath, __LINE__);
    throw;
  } catch (...) {
    DebugString("GetEmailTemplates: Unknown Exception", kSourcePath, __LINE__);
    throw;
  }
}

void SendTemplateEmails(const LString& logicalName, const OIDList& users, const OID_User& senderOID,
                        const OID_Course& courseOID) {
  LString errors;
  const LString who = "logicalName=" + logicalName + ", senderOID=" + OID2Str(senderOID) +
                      ", courseOID=" + OID2Str(courseOID);
  try {
    VarArray params;
    params.Append(Variable(logicalName));
    VarArray userValues;
    ND_Peek(OIDList::MyDataDefinition(), users, userValues);
    params.Append(userValues);
    params.Append(Variable(static_cast<DWORD>(senderOID.Number())));
    params.Append(Variable(static_cast<const OId&>(courseOID)));
    Variable result;
    if (!PhpFunction(result, kTemplateScript, "SendTemplateEmails", params)) errors += kScriptFailed;
  } catch (const Xmsg& error) {
    DebugString("SendTemplateEmails: Exception: " + who + " : " + error.why(), kSourcePath, __LINE__);
    errors += "SendTemplateEmails: Exception: " + error.why() + "\n";
  } catch (...) {
    DebugString("SendTemplateEmails: Unknown Exception: " + who, kSourcePath, __LINE__);
    errors += "SendTemplateEmails: Unknown Exception\n:";
  }
  if (errors.length() > 0) NotifySenderAboutTemplateFailure(errors, logicalName, senderOID, courseOID);
}
