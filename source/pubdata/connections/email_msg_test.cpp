#include "pubdata/connections/email_msg.h"

#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"

namespace {

EmailMsg Addressed(const char* subject) {
  EmailMsg message;
  message.SetTo("ann@example.org");
  message.SetFrom("admin@example.org");
  message.SetSubject(subject);
  return message;
}

}  // namespace

TEST(EmailMsg, WrittenOutAsHeaderLinesThenTheText) {
  EXPECT_EQ(EmailMsg().WriteOutToString(), "To: \nFrom: \nSubject: \n\n\n");
  EmailMsg message = Addressed("Results");
  message.SetContents("Period 3 is open.");
  EXPECT_EQ(message.WriteOutToString(),
            "To: ann@example.org\nFrom: admin@example.org\nSubject: Results\n\nPeriod 3 is open.\n\n");
}

TEST(EmailMsg, EveryPieceIsOneLine) {
  EmailMsg message;
  message.Append("one");
  message.Append("two");
  EXPECT_EQ(message.GetContents(), "one\ntwo\n");
  message.SetContents("");
  char mutableText[] = "three";
  message << "a" << LString("b") << 'c' << mutableText;
  EXPECT_EQ(message.GetContents(), "\na\nb\nc\nthree\n");
}

TEST(EmailMsg, ValidNamesWhatIsMissingInOrder) {
  LString problems;
  EXPECT_FALSE(EmailMsg().Valid(problems));
  EXPECT_EQ(problems, "TO field not set\nFROM field not set\nSUBJECT field not set\n");
  problems = "before\n";
  EXPECT_FALSE(Addressed("").Valid(problems));
  EXPECT_EQ(problems, "before\nSUBJECT field not set\n");
  EXPECT_TRUE(Addressed("s").Valid());
}

TEST(EmailMsg, ClearEmptiesTextsFlagsAndAttachments) {
  EmailMsg message = Addressed("s");
  message.SetContents("x");
  message.IncludePassword(true);
  message.IncludeFirmInfo(true);
  Directory files;
  DirectoryEntry entry(DirectoryEntry::file);
  entry.Name("report.pdf");
  files.Append(entry);
  message.SetAttachmentList(files);
  EXPECT_EQ(message.GetAttachmentList().Count(), 1u);
  message.Clear();
  EXPECT_EQ(message.GetAttachmentList().Count(), 0u);
  EXPECT_FALSE(message.IncludePassword());
  EXPECT_FALSE(message.IncludeFirmInfo());
  EXPECT_EQ(message.WriteOutToString(), EmailMsg().WriteOutToString());
}

TEST(EmailMsgs, CopiesKeepTheOrderAndOwnTheirMessages) {
  EmailMsgs outbox;
  outbox.AddMsg(Addressed("first"));
  outbox.AddMsg(Addressed("second"));
  EmailMsgs copy(outbox);
  outbox.Clear();
  EXPECT_EQ(outbox.Count(), 0u);
  ASSERT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.Msg(0).Subject(), "first");
  EXPECT_EQ(copy.Msg(1).Subject(), "second");
  copy = copy;
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_FATAL(copy.Msg(2), "index < count");
}

TEST(EmailMsgs, HoldAtMostAThousand) {
  EmailMsgs outbox;
  for (int i = 0; i < 1000; ++i) outbox.AddMsg(Addressed("bulk"));
  EXPECT_THROW(outbox.AddMsg(Addressed("one too many")), Xmsg);
  EXPECT_EQ(outbox.Count(), 1000u);
}
