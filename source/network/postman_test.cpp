#include "network/postman.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "network/mail_parse.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

std::vector<std::string> FilesIn(const testing_support::ScratchFolder& dir, const char* sub) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Native(sub)))
    names.push_back(entry.path().filename().string());
  return names;
}

std::vector<std::string> SplitLines(const char* text) {
  StringList list = SplitEmailAddresses(text);
  std::vector<std::string> out;
  for (DWORD i = 0; i < list.Count(); ++i) out.push_back(list[i].c_str());
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(EmailAddress, Splitting) {
  EXPECT_EQ(SplitLines("a@b.c, d@e.f"), (Strings{"a@b.c", "d@e.f"}));
  EXPECT_EQ(SplitLines("  a@b.c ,d@e.f,  "), (Strings{"a@b.c ", "d@e.f"}));
  EXPECT_EQ(SplitLines(""), Strings{});
  EXPECT_EQ(SplitLines(" \t "), Strings{});
  EXPECT_EQ(SplitLines(",a@b.c"), (Strings{"", "a@b.c"}));
  EXPECT_EQ(SplitLines("a@b.c,"), Strings{"a@b.c"});
}

TEST(EmailAddress, Validation) {
  struct Case {
    const char* text;
    bool valid;
  } const cases[] = {
      {"john.smith@example.org", true},
      {"  john@example.org\t", true},      // blanks around are ignored
      {"<john@example.org>", true},
      {"a!b/c-d_e@x.y", true},
      {"john@@example.org", true},         // the number of at signs does not matter
      {"@.", true},                        // nor the parts around it
      {"john+tag@example.org", false},     // "+" is not allowed
      {"john smith@example.org", false},   // nor a blank inside
      {"john@example", false},             // no "." after the at sign
      {"john.smith.example.org", false},   // no at sign
      {"j.ohn@example", false},            // the "." must follow the at sign
      {"", false},
      {" ", false},
      {"John <john@example.org>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidEmailAddress(c.text), c.valid) << c.text;
}

TEST(FilePostman, DeliversOneCompleteFile) {
  testing_support::ScratchFolder dir;
  FilePostman postman(dir / "spool/mail");
  EXPECT_EQ(postman.MailPath(), dir / "spool/mail");
  SimpleMailMessage message;
  message.From("from@example.org");
  StringList to;
  to.Append("a@example.org");
  to.Append("b@example.org");
  message.To(to);
  EXPECT_EQ(message.To(), "a@example.org, b@example.org");
  message.Subject("Hello");
  message.AttachTextBody("Body text", MT_TXT_PLAIN);
  message.KSErrorMsg(false);
  EXPECT_TRUE(postman.Deliver(message));
  EXPECT_TRUE(postman.Deliver(message));
  Strings files = FilesIn(dir, "spool/mail");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].substr(0, 2), "ml");
  MailParseStream s(dir / ("spool/mail/" + files[0]).c_str(), false);
  MailMessage back;
  back.Parse(s);
  EXPECT_EQ(back.To(), "a@example.org, b@example.org");
  EXPECT_EQ(back.UserDefinedFields()[0], "X-KSErrorMsg");
  EXPECT_FALSE(IsKSErrorMsg(back.UserDefinedFieldValues()[0]));
}

TEST(FilePostman, FailedDeliveriesLeaveNoFile) {
  testing_support::ScratchFolder dir;
  DebugLogCapture log;
  FilePostman postman(dir / "mail");
  SimpleMailMessage empty;  // multipart without parts: the writer refuses it
  EXPECT_FALSE(postman.Deliver(empty));
  SimpleMailMessage missing;
  missing.AttachFile(dir / "no-such-file.bin", "");
  EXPECT_FALSE(postman.Deliver(missing));
  EXPECT_TRUE(log.Contains("FilePostman::DoDeliver: Exception: "));
  SimpleMailMessage injected;
  injected.Subject("x\r\nBcc: victim@example.org");
  injected.AttachTextBody("t", MT_TXT_PLAIN);
  EXPECT_FALSE(postman.Deliver(injected));
  EXPECT_TRUE(FilesIn(dir, "mail").empty());
}

TEST(FilePostman, UncreatableFolder) {
  testing_support::ScratchFolder dir;
  dir.Put("plainfile", "x");
  try {
    FilePostman postman(dir / "plainfile/mail");
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "FilePostman: Error: unable to create mail path " + (dir / "plainfile/mail"));
  }
}

TEST(SimpleMailMessage, FieldsAndMarkers) {
  SimpleMailMessage m;
  EXPECT_EQ(m.Message().MessageStandard(), MS_MIME_1_0);
  EXPECT_EQ(m.Message().GetMediaType(), MT_MULTIPART);
  StringList one;
  one.Append("a@x.org");
  m.Cc(one);
  EXPECT_EQ(m.Cc(), "a@x.org");
  m.Bcc(StringList());
  EXPECT_EQ(m.Bcc(), "");
  m.KSErrorMsg(true);
  m.KSTransactionId("T1");
  EXPECT_EQ(m.Message().UserDefinedFieldValues()[0], "TRUE");
  EXPECT_EQ(m.Message().UserDefinedFields()[1], "X-KSTransactionId");
  EXPECT_TRUE(m.Valid());
  m.Date("2024-03-05 09:07:03");
  EXPECT_EQ(m.Date().ExcelString(), "2024-03-05 09:07:03");
  EXPECT_THROW(m.Date("next Tuesday"), Xmsg);
  EXPECT_EQ(m.Date().ExcelString(), "2024-03-05 09:07:03");
  for (const char* yes : {"TRUE", "true", "\tTrue "}) EXPECT_TRUE(IsKSErrorMsg(yes)) << yes;
  for (const char* no : {"", "TRUE.", "1"}) EXPECT_FALSE(IsKSErrorMsg(no)) << no;
}

TEST(Postman, InstalledOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int code = 0;
        try {
          GetPostman();
          code = 1;
        } catch (const Xfatal&) {
        }
        testing_support::ScratchFolder dir;
        SetPostman(new FilePostman(dir / "m"));
        if (!dynamic_cast<FilePostman*>(&GetPostman())) code = 2;
        try {
          SetPostman(new FilePostman(dir / "n"));
          code = 3;
        } catch (const Xfatal&) {
        }
        std::exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}
