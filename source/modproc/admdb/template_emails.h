// Template e-mails: e-mails named by a template's logical name, composed and sent by the
// functions "GetEmailTemplates" and "SendTemplateEmails" of the script "res://functions/funcs.php"
// through the script host. A failed send is not raised: a failure notice goes to the system's
// default sender and to the sender, through the installed postman. The notice names the
// template, sender and course and the errors; it carries no user data beyond those names.
#pragma once

#include "gen/model/gameoid.h"
#include "standard/lstring.h"

class OIDList;
class VarArray;

// Replaces `templates` with the course's templates; `Xmsg` when the script call fails (the
// list is then empty).
void GetEmailTemplates(VarArray& templates, const OID_Course& courseOID);
void SendTemplateEmails(const LString& logicalName, const OIDList& users, const OID_User& senderOID,
                        const OID_Course& courseOID);
