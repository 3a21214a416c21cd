#include "network/mail_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/mime.h"
#include "support/scratch_folder.h"

namespace {

std::vector<std::string> Tokens(const testing_support::ScratchFolder& dir, const std::string& text, bool skip) {
  dir.Put("t.txt", text);
  MailParseStream s(dir / "t.txt", skip);
  std::vector<std::string> tokens;
  for (LString token; !(token = s.GetToken()).empty();) tokens.push_back(token.c_str());
  return tokens;
}

MailMessage Parsed(const testing_support::ScratchFolder& dir, const std::string& text) {
  dir.Put("m.eml", text);
  MailParseStream s(dir / "m.eml", false);
  MailMessage m;
  m.Parse(s);
  return m;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(MailParseStream, Tokens) {
  testing_support::ScratchFolder dir;
  EXPECT_EQ(Tokens(dir, "(a)", true), Strings{"a"});
  EXPECT_EQ(Tokens(dir, "(a)", false), (Strings{"(", "a", ")"}));
  EXPECT_EQ(Tokens(dir, "ab\rc\r\nd", false), (Strings{"ab", "\r", "c", "\r\n", "d"}));
  EXPECT_EQ(Tokens(dir, "To: a.b@c-d", false), (Strings{"To", ":", " ", "a", ".", "b", "@", "c", "-", "d"}));
  EXPECT_EQ(Tokens(dir, "", false), Strings{});
  // A file that ends in letters yields them, then the end.
  dir.Put("end.txt", "x yz9");
  MailParseStream s(dir / "end.txt", false);
  EXPECT_EQ(s.PeekToken(3), "yz9");
  EXPECT_EQ(s.GetToken(), "x");
  EXPECT_EQ(s.GetToken(), " ");
  EXPECT_EQ(s.GetToken(), "yz9");
  EXPECT_TRUE(s.Eof());
  EXPECT_EQ(s.GetToken(), "");
  EXPECT_EQ(s.PeekToken(1), "");
}

TEST(MailParseStream, BlocksAndPeekingAcrossThem) {
  testing_support::ScratchFolder dir;
  // 450,000 bytes: three blocks; a word straddles the first block boundary.
  std::string text(199998, 'a');
  text += " word" + std::string(450000 - 199998 - 5, 'b');
  dir.Put("big.txt", text);
  MailParseStream s(dir / "big.txt", false);
  EXPECT_EQ(s.Length(), 450000);
  EXPECT_EQ(s.GetToken().length(), 199998u);
  EXPECT_EQ(s.PeekToken(1), " ");
  EXPECT_EQ(s.GetToken(), " ");
  LString peeked = s.PeekToken(1);
  EXPECT_EQ(peeked, s.GetToken());
  EXPECT_EQ(peeked.length(), 4u + 450000 - 199998 - 5);
  EXPECT_TRUE(s.Eof());
  s.SeekPosition(199999);
  EXPECT_EQ(s.LogicalPosition(), 199999);
  EXPECT_EQ(s.Peek(), 'w');
  EXPECT_EQ(s.RestOfLine().length(), 450000u - 199999);
  try {
    s.SeekPosition(0);
    s.RestOfFile();
    SUCCEED();
  } catch (...) {
    FAIL();
  }
}

TEST(MailParseStream, MissingFileAndReadingPastTheEnd) {
  testing_support::ScratchFolder dir;
  try {
    MailParseStream s(dir / "none.eml", false);
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "Error - MailParseStream::Open - failed on file " + (dir / "none.eml"));
  }
  dir.Put("one.txt", "x");
  MailParseStream s(dir / "one.txt", false);
  EXPECT_EQ(s.Pop(), 'x');
  EXPECT_THROW(s.Pop(), Xfatal);  // reading at the end is the caller's fault
}

TEST(MailMessageParse, HeaderFields) {
  testing_support::ScratchFolder dir;
  MailMessage m = Parsed(dir,
                         "From: a@b.c\r\n"
                         "Subject:  first part\r\n"
                         "   second part  \r\n"
                         "\tthird\r\n"
                         "X-Custom: one\r\n"
                         "Weird-Field: two\r\n"
                         "x-lower: three\r\n"
                         "Mime-Version: 1. 0\r\n"
                         "Content-Type: text/html; charset=x\r\n"
                         "Content-Transfer-Encoding: BASE64xyz\r\n"
                         "Received: r1\r\n"
                         "Received: r2\r\n"
                         "Subject: second wins? no, the later replaces\r\n"
                         "\r\n"
                         "body is not read\r\n");
  EXPECT_EQ(m.From(), "a@b.c");
  EXPECT_EQ(m.Subject(), "second wins? no, the later replaces");
  EXPECT_EQ(m.UserDefinedFields().Count(), 2u);
  EXPECT_EQ(m.UserDefinedFields()[0], "X-Custom");
  EXPECT_EQ(m.UserDefinedFieldValues()[0], "one");
  EXPECT_EQ(m.UserDefinedFields()[1], "x-lower");
  EXPECT_EQ(m.UnknownFields().Count(), 1u);
  EXPECT_EQ(m.UnknownFields()[0], "weird-field");
  EXPECT_EQ(m.MessageStandard(), MS_MIME_1_0);
  EXPECT_EQ(m.GetMediaType(), MT_TEXT);
  EXPECT_EQ(m.TextSubType(), MT_TXT_PLAIN);  // every text subtype reads as plain
  EXPECT_EQ(m.ContentTransferEncoding(), CTE_BASE64);
  EXPECT_EQ(m.Received().Count(), 2u);
  EXPECT_EQ(m.Body().Contents(), "");

  MailMessage folded = Parsed(dir, "Subject:  first part\r\n   second part\r\n\tthird  \r\n\r\n");
  EXPECT_EQ(folded.Subject(), "first part second part third");
  EXPECT_EQ(folded.MessageStandard(), MS_RFC822);
  EXPECT_EQ(folded.GetMediaType(), MT_TEXT);
}

TEST(MailMessageParse, EncodingsAndBadInput) {
  testing_support::ScratchFolder dir;
  struct Case {
    const char* value;
    ENUM_ContentTransferEncoding encoding;
  } const cases[] = {{"base64", CTE_BASE64}, {" BASE64 ", CTE_BASE64},          {"8bit", CTE_8BIT},
                     {"binary", CTE_BINARY}, {"quoted-printable", CTE_QUOTED_PRINTABLE},
                     {"7bit", CTE_7BIT},     {"gzip", CTE_7BIT}};
  for (const Case& c : cases) {
    MailMessage m = Parsed(dir, std::string("Content-Transfer-Encoding: ") + c.value + "\r\n\r\n");
    EXPECT_EQ(m.ContentTransferEncoding(), c.encoding) << c.value;
  }
  // Bad input from a file raises Xmsg, never a fatal check.
  EXPECT_THROW(Parsed(dir, "Mime-Version: 1.0\r\nContent-Type: multipart/mixed; charset=x\r\n\r\n"), Xmsg);
  EXPECT_THROW(Parsed(dir, "a line without colon\r\n\r\n"), Xmsg);
  EXPECT_THROW(Parsed(dir, "Subject: x\rY\r\n\r\n"), Xmsg);
  EXPECT_THROW(Parsed(dir, "Mime-Version: 1.0\r\nContent-Type: image/gif\r\n\r\n"), Xmsg);
  try {
    Parsed(dir, "Mime-Version: 1.0\r\n\r\n");
    FAIL();
  } catch (const Xfatal&) {
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "Unhandled MediaType encountered in body parse");
  }
  // A file that ends inside a name or a field stops there.
  EXPECT_EQ(Parsed(dir, "From: a@b.c\r\nSubj").From(), "a@b.c");
  EXPECT_EQ(Parsed(dir, "From: a@b.c").From(), "a@b.c");
  EXPECT_EQ(Parsed(dir, "").From(), "");
}

TEST(MailMessageParse, ReadsBackWhatTheWriterWrites) {
  testing_support::ScratchFolder dir;
  MailMessage m;
  m.MessageStandard(MS_MIME_1_0);
  m.From("from@example.org");
  m.To("a@example.org, b@example.org");
  m.Subject("Report");
  m.AddUserDefinedField("X-KSErrorMsg", "TRUE");
  m.AttachTextBody("text", MT_TXT_PLAIN);
  PhysicalFile file;
  ASSERT_TRUE(file.OpenWriteOnly(dir / "w.eml", fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__));
  m.SaveToFile(file);
  MailParseStream s(dir / "w.eml", false);
  MailMessage back;
  back.Parse(s);
  EXPECT_EQ(back.From(), m.From());
  EXPECT_EQ(back.To(), m.To());
  EXPECT_EQ(back.Subject(), "Report");
  EXPECT_EQ(back.GetMediaType(), MT_MULTIPART);
  EXPECT_EQ(back.Boundary(), m.Boundary());
  EXPECT_EQ(back.UserDefinedFieldValues()[0], "TRUE");
  EXPECT_EQ(s.RestOfLine(), "--" + back.Boundary());  // left right after the header
}
