#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "collect/containers/var_array.h"
#include "network/client_context_stack.h"
#include "network/postman.h"
#include "network/rpc_table.h"
#include "standard/support_contact.h"
#include "support/scratch_folder.h"

namespace {

// One postman for the process: a file postman that keeps the last message it was given.
class RecordingPostman : public FilePostman {
 public:
  using FilePostman::FilePostman;
  mutable SimpleMailMessage last;
  mutable int deliveries = 0;

 protected:
  bool DoDeliver(const SimpleMailMessage& message) const override {
    last = message;
    ++deliveries;
    return FilePostman::DoDeliver(message);
  }
};

RecordingPostman& Postman() {
  static testing_support::ScratchFolder* folder = new testing_support::ScratchFolder;
  static RecordingPostman* postman = [] {
    auto* p = new RecordingPostman(*folder / "mail");
    SetPostman(p);
    return p;
  }();
  return *postman;
}

VarArray ValueList(std::initializer_list<Variable> values) {
  VarArray list;
  for (const Variable& v : values) list.Append(v);
  return list;
}

VarArray Entry(std::initializer_list<std::pair<const char*, Variable>> pairs) {
  VarArray entry;
  for (const auto& p : pairs) entry.Append(Variable(p.first), p.second);
  return entry;
}

// Calls "SendKSMail" with the description; gives the delivery result or the error text.
std::string Send(const VarArray& description, bool* delivered = nullptr) {
  Postman();
  VarArray params;
  params.Append(Variable(static_cast<const TwoTupleList&>(description)));
  RPCTableEntry* entry = LocateRPC("SendKSMail");
  EXPECT_NE(entry, nullptr);
  Variable result;
  LString error;
  if (!entry->Call(result, params, error)) return error.c_str();
  if (delivered) *delivered = static_cast<bool>(result);
  return "";
}

VarArray Plain(const char* text) {
  VarArray description;
  description.Append(Variable("bodytext"), ValueList({Variable(static_cast<const TwoTupleList&>(
                                               Entry({{"type", Variable(DWORD(0))}, {"text", Variable(text)}})))}));
  return description;
}

}  // namespace

TEST(SendKSMail, BuildsAndDeliversTheDescribedMessage) {
  VarArray description = Plain("Hello");
  description.Append(Variable("to"), ValueList({Variable("a@example.org"), Variable("b@example.org")}));
  description.Append(Variable("subject"), Variable("Greetings"));
  description.Append(Variable("from"), Variable(DefaultQuillfernSender()));
  description.Append(Variable("headerFields"),
                     ValueList({Variable(static_cast<const TwoTupleList&>(
                         Entry({{"name", Variable("X-KSTransactionId")}, {"value", Variable("T9")}})))}));
  bool delivered = false;
  EXPECT_EQ(Send(description, &delivered), "");
  EXPECT_TRUE(delivered);
  const SimpleMailMessage& sent = Postman().last;
  EXPECT_EQ(sent.To(), "a@example.org, b@example.org");
  EXPECT_EQ(sent.Subject(), "Greetings");
  EXPECT_EQ(sent.From(), GetHelpSupportEmail());
  EXPECT_EQ(sent.Sender(), GetHelpSupportEmail());
  EXPECT_EQ(sent.Message().UserDefinedFieldValues()[0], "T9");
}

TEST(SendKSMail, HtmlAlternativeNeedsExactlyTwoTexts) {
  auto text = [](DWORD type, const char* t) {
    return Variable(static_cast<const TwoTupleList&>(Entry({{"type", Variable(type)}, {"text", Variable(t)}})));
  };
  VarArray two;
  two.Append(Variable("textHTMLAlternate"), Variable(true));
  two.Append(Variable("bodytext"), ValueList({text(1, "<b>x</b>"), text(0, "x")}));
  EXPECT_EQ(Send(two), "");
  ASSERT_EQ(Postman().last.Message().Parts().size(), 2u);
  EXPECT_EQ(Postman().last.Message().Parts()[0].Body().Contents(), "x");
  for (VarArray bodies : {ValueList({text(0, "x")}), ValueList({text(0, "x"), text(1, "y"), text(0, "z")})}) {
    VarArray wrong;
    wrong.Append(Variable("textHTMLAlternate"), Variable(true));
    wrong.Append(Variable("bodytext"), bodies);
    EXPECT_NE(Send(wrong).find("list.Count() == 2"), std::string::npos);
  }
}

TEST(SendKSMail, WithoutPartsNothingIsDelivered) {
  int before = Postman().deliveries;
  VarArray empty;
  empty.Append(Variable("to"), ValueList({Variable("a@example.org")}));
  bool delivered = true;
  EXPECT_EQ(Send(empty, &delivered), "");
  EXPECT_FALSE(delivered);
  EXPECT_EQ(Postman().deliveries, before + 1);
}

TEST(SendKSMail, RefusesWhatARemoteCallerMustNotDo) {
  testing_support::ScratchFolder dir;
  dir.Put("secret.txt", "server secret");
  struct Case {
    const char* why;
    const char* key;
    Variable value;
  } const cases[] = {
      {"file attachments", "files",
       Variable(static_cast<const TwoTupleList&>(ValueList({Variable(static_cast<const TwoTupleList&>(
           Entry({{"filename", Variable(dir / "secret.txt")}, {"displayname", Variable("")}})))})))},
      {"sender", "from", Variable("ceo@example.org")},
      {"sender", "sender", Variable("ceo@example.org")},
      {"line break", "subject", Variable("hi\r\nBcc: victim@example.org")},
      {"line break", "to", Variable(static_cast<const TwoTupleList&>(ValueList({Variable("a@x.org\r\nBcc: v@x.org")})))},
      {"X- extension", "headerFields",
       Variable(static_cast<const TwoTupleList&>(ValueList({Variable(static_cast<const TwoTupleList&>(
           Entry({{"name", Variable("Bcc")}, {"value", Variable("victim@example.org")}})))})))},
      {"line break", "headerFields",
       Variable(static_cast<const TwoTupleList&>(ValueList({Variable(static_cast<const TwoTupleList&>(
           Entry({{"name", Variable("X-A")}, {"value", Variable("v\r\nBcc: x@y.z")}})))})))},
  };
  int before = Postman().deliveries;
  for (const Case& c : cases) {
    VarArray description = Plain("Hello");
    description.Append(Variable(c.key), c.value);
    std::string error = Send(description);
    EXPECT_NE(error.find("SendKSMail: Error: "), std::string::npos) << c.key;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.key << ": " << error;
  }
  EXPECT_EQ(Postman().deliveries, before);
}

// The caller is the context the network core pushed for the call: a player's program is
// refused, the system's servers and administrators are served.
TEST(SendKSMail, ServesOnlyServersAndAdministrators) {
  struct Case {
    const char* who;
    DWORD prodType;
    void (ClientContext::*right)(const bool&);
    bool served;
  } const cases[] = {
      {"player", 0x10000002, nullptr, false},
      {"no kind", 0, nullptr, false},
      {"super user", 0x10000002, &ClientContext::IsSuperUser, true},
      {"internal user", 0x10000002, &ClientContext::IsInternalUser, true},
      {"course administrator", 0x10000002, &ClientContext::IsCourseAdmin, true},
      {"system server", 0x00010002, nullptr, true},
      {"application server", 0x0FFF0001, nullptr, true},
  };
  for (const Case& c : cases) {
    ClientContext caller;
    if (c.prodType) caller.SetProdType(c.prodType);
    caller.UserOID(OId(42u));
    if (c.right) (caller.*c.right)(true);
    int before = Postman().deliveries;
    std::string error;
    {
      RPCClientContextScope scope(caller);
      error = Send(Plain("Hello"));
    }
    if (c.served) {
      EXPECT_EQ(error, "") << c.who;
      EXPECT_EQ(Postman().deliveries, before + 1) << c.who;
    } else {
      EXPECT_EQ(error, "SendKSMail: Error: only the system's servers and administrators may send system mail")
          << c.who;
      EXPECT_EQ(Postman().deliveries, before) << c.who;
    }
  }
}

TEST(MailRPC, SenderAndSupportAddresses) {
  struct Case {
    const char* name;
    LString expected;
  } const cases[] = {{"GetDefaultQuillfernSender", GetHelpSupportEmail()},
                     {"_GetHelpSupportEmail", GetHelpSupportEmail()},
                     {"_GetHelpSupportDomain", GetHelpSupportDomain()}};
  for (const Case& c : cases) {
    RPCTableEntry* entry = LocateRPC(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_TRUE(entry->RequiresAuthentication());
    Variable result;
    LString error;
    EXPECT_TRUE(entry->Call(result, error));
    EXPECT_EQ(static_cast<LString>(result), c.expected);
  }
}
