#include "modproc/admdb/template_emails.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/oid_list.h"
#include "collect/containers/var_array.h"
#include "modproc/admdb/admin_data_system.h"
#include "modproc/admdb/game_admin.h"
#include "network/postman.h"
#include "network/simple_mail.h"
#include "standard/exceptions.h"
#include "support/lstring_text.h"
#include "support/schema_database.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;
using testing_support::Str;

namespace {

// The process's postman for these tests: keeps what it was given, sends nothing.
class KeepingPostman : public BasePostman {
 public:
  mutable int deliveries = 0;
  mutable std::string to, subject, from;

 protected:
  bool DoDeliver(const SimpleMailMessage& message) const override {
    ++deliveries;
    to = Str(message.To());
    subject = Str(message.Subject());
    from = Str(message.From());
    return true;
  }
};

KeepingPostman& TemplatePostman() {
  static KeepingPostman* postman = [] {
    auto* p = new KeepingPostman;
    if (!PostmanInstalled()) SetPostman(p);
    return p;
  }();
  return *postman;
}

class TemplateEmails : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::CreateSchemaDatabase(*admin::TheDatabase(), folder, "kstable", KS_ADMIN_SCHEMA,
                                                      "admin"));
  }
  void TearDown() override { admin::TheDatabase()->Close(); }
  ScratchFolder folder;
};

// Without a template script the send fails; the failure goes to the default sender and the
// sender, and the caller sees no exception.
TEST_F(TemplateEmails, AFailedSendMailsANoticeInsteadOfRaising) {
  if (PostmanInstalled() && &GetPostman() != &TemplatePostman()) GTEST_SKIP() << "another postman is installed";
  KeepingPostman& postman = TemplatePostman();
  User sender;
  sender.LoginName("teacher");
  sender.Password("pw");
  sender.EMail("teacher@example.org");
  const OID_User senderOID = Add(sender);
  const int before = postman.deliveries;
  OIDList users;
  users.Append(senderOID);
  EXPECT_NO_THROW(SendTemplateEmails("welcome", users, senderOID, OID_Course()));
  ASSERT_EQ(postman.deliveries, before + 1);
  EXPECT_EQ(postman.subject, "SendTemplateEmails: Failure Notification");
  EXPECT_NE(postman.to.find("teacher@example.org"), std::string::npos);
  EXPECT_NE(postman.to.find(Str(DefaultQuillfernSender())), std::string::npos);
  EXPECT_EQ(postman.from, Str(DefaultQuillfernSender()));

  VarArray templates;
  EXPECT_THROW(GetEmailTemplates(templates, OID_Course()), Xmsg);
  EXPECT_EQ(templates.Count(), 0u);
}

}  // namespace
