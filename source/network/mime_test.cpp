#include "network/mime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "network/mail_parse.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

std::string MailBytes(std::size_t n) {
  std::string bytes(n, '\0');
  unsigned seed = 99;
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<char>(i < 256 ? i : seed >> 16);
  }
  return bytes;
}

// Writes the message into a file of the folder and gives its bytes.
std::string Written(MailMessage& message, const testing_support::ScratchFolder& dir, const char* name) {
  PhysicalFile file;
  EXPECT_TRUE(file.OpenWriteOnly(dir / name, fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__));
  message.SaveToFile(file);
  EXPECT_FALSE(file.IsOpen());
  return dir.Get(name);
}

std::vector<std::string> HeaderLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos && end != start; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Reads the message back with Python's email package and checks it against what was written.
const char kPythonCheck[] = R"PY(
import email, email.policy, email.utils, re, sys
folder = sys.argv[1]
raw = open(folder + "/message.eml", "rb").read()
msg = email.message_from_bytes(raw, policy=email.policy.compat32)
def fail(text):
    print(text); sys.exit(1)
def unfold(value):
    return re.sub(r"\r?\n(?=[ \t])", "", value)
if msg.defects: fail("defects: %r" % msg.defects)
if msg.get_content_type() != "multipart/mixed": fail("type " + msg.get_content_type())
if msg.get_boundary() != open(folder + "/boundary.txt").read(): fail("boundary " + str(msg.get_boundary()))
if unfold(msg["Subject"]) != open(folder + "/subject.txt").read(): fail("subject")
if unfold(msg["To"]) != open(folder + "/to.txt").read(): fail("to")
if msg["X-KSTransactionId"] != "T-17": fail("x field")
email.utils.parsedate_to_datetime(msg["Date"])
parts = msg.get_payload()
if [p.get_content_type() for p in parts] != ["text/plain", "text/html", "application/octet-stream"]:
    fail("parts %r" % [p.get_content_type() for p in parts])
for p in parts:
    if p.defects: fail("part defects %r" % p.defects)
    if p["Mime-Version"] != "1.0": fail("part version")
if parts[0].get_payload(decode=True) != b"Hello\r\nworld\r\n": fail("plain %r" % parts[0].get_payload(decode=True))
if parts[1].get_payload(decode=True) != b"<p>Hello</p>\r\n": fail("html")
if parts[2].get_filename() != 'the "report".bin': fail("name %r" % parts[2].get_filename())
if parts[2].get_payload(decode=True) != open(folder + "/attachment.bin", "rb").read(): fail("attachment bytes")
if any(len(line) > 998 for line in raw.split(b"\r\n")): fail("line too long")
print("ok")
)PY";

}  // namespace

TEST(MailMessage, PythonEmailReadsWhatWeWrite) {
  testing_support::ScratchFolder dir;
  std::string attachment = MailBytes(5000);
  dir.Put("attachment.bin", attachment);
  std::string subject;
  while (subject.size() < 1500) subject += "word" + std::to_string(subject.size()) + " ";
  subject.pop_back();
  std::string to;
  for (int i = 0; to.size() < 1200; ++i) to += (i ? ", " : "") + std::string("user") + std::to_string(i) + "@example.org";

  DebugLogCapture log;
  MailMessage message;
  message.MessageStandard(MS_MIME_1_0);
  message.SetMediaType(MT_MULTIPART);
  message.From("sender@example.org");
  message.To(to.c_str());
  message.Subject(subject.c_str());
  message.AddUserDefinedField("X-KSTransactionId", "T-17");
  message.AttachTextHTMLAlternate("Hello\nworld", "<p>Hello</p>");
  message.AttachFile(dir / "attachment.bin", "C:\\reports\\the \"report\".bin");
  EXPECT_TRUE(log.Contains("MailMessage::AttachFile: Warning: multipartSubType == MT_MUL_ALTERNATIVE"));
  EXPECT_EQ(message.MultipartSubType(), MT_MUL_MIXED);
  ASSERT_EQ(message.Parts().size(), 3u);

  std::string text = Written(message, dir, "message.eml");
  dir.Put("boundary.txt", message.Boundary().c_str());
  dir.Put("subject.txt", subject);
  dir.Put("to.txt", to);
  dir.Put("check.py", kPythonCheck);
  std::string command = "python3 '" + dir.Native("check.py") + "' '" + dir.Native() + "' > '" +
                        dir.Native("python.out") + "' 2>&1";
  int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << dir.Get("python.out");

  // The top header in its fixed order.
  std::vector<std::string> lines = HeaderLines(text);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "From: sender@example.org");
  EXPECT_EQ(lines[1].rfind("To: user0@example.org, ", 0), 0u);
  EXPECT_EQ(lines[2][0], ' ');  // the To value folded after a comma
  EXPECT_EQ(lines[3].rfind("Date: ", 0), 0u);
  EXPECT_EQ(lines[4], "Mime-Version: 1.0");
  EXPECT_EQ(lines[5], "Content-Type: multipart/mixed; boundary=" + std::string(message.Boundary().c_str()));
  EXPECT_EQ(lines[6], "Content-Transfer-Encoding: 7BIT");
  EXPECT_EQ(text.substr(text.size() - 36), "--" + std::string(message.Boundary().c_str()) + "--\r\n");
}

TEST(MailMessage, BoundariesDifferWithinAndBetweenWrites) {
  testing_support::ScratchFolder dir;
  MailMessage message;
  message.AttachTextBody("one", MT_TXT_PLAIN);
  message.AttachTextBody("two", MT_TXT_HTML);
  std::set<std::string> seen;
  for (int write = 0; write < 2; ++write) {
    Written(message, dir, "m.eml");
    EXPECT_EQ(message.Boundary().length(), 30u);
    EXPECT_TRUE(seen.insert(message.Boundary().c_str()).second);
  }
  StringList used;
  message.SetBoundaryDelimiter(used);
  ASSERT_EQ(used.Count(), 3u);
  EXPECT_NE(used[0], used[1]);
  EXPECT_NE(used[1], used[2]);
  EXPECT_NE(used[0], used[2]);
}

TEST(MailMessage, HeaderDefaultsAndFieldOrder) {
  MailMessage plain;
  std::vector<std::string> lines = HeaderLines(plain.HeaderString().c_str());
  ASSERT_EQ(lines.size(), 2u);  // the date (now) and the encoding are always there
  EXPECT_EQ(lines[0].rfind("Date: ", 0), 0u);
  EXPECT_EQ(lines[1], "Content-Transfer-Encoding: 7BIT");

  MailMessage m;
  m.Date(DateTime(Date(5, 3, 2024), Time(9, 7, 3)));
  m.Cc("c@x.org");
  m.Bcc("b@x.org");
  m.MessageId("<1@x>");
  m.Subject("S");
  m.AddReceived("from a");
  m.AddUnknownField("x-odd", "v");
  lines = HeaderLines(m.HeaderString().c_str());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Received: from a");
  EXPECT_EQ(lines[1], "Message-Id: <1@x>");
  EXPECT_EQ(lines[2].rfind("Date: Tue, 5 Mar 2024 ", 0) == 0 || lines[2].rfind("Date: Mon, 4 Mar 2024 ", 0) == 0 ||
                lines[2].rfind("Date: Wed, 6 Mar 2024 ", 0) == 0,
            true)
      << lines[2];
  EXPECT_EQ(lines[2].substr(lines[2].size() - 6), " +0000");
  EXPECT_EQ(lines[4], "cc: c@x.org");
  EXPECT_EQ(lines[5], "bcc: b@x.org");
  EXPECT_EQ(lines[6], "Subject: S");
  EXPECT_EQ(lines[7], "x-odd: v");
}

TEST(MailMessage, LineBreaksInHeaderTextsAreRefused) {
  MailMessage m;
  m.Subject("hello\r\nBcc: victim@example.org");
  EXPECT_THROW(m.HeaderString(), Xmsg);
  MailMessage n;
  n.AddUserDefinedField("X-A\r\nBcc", "v");
  EXPECT_THROW(n.HeaderString(), Xmsg);
  MailMessage o;
  o.AddUserDefinedField("Bcc: victim@example.org, X-A", "v");
  EXPECT_THROW(o.HeaderString(), Xmsg);
  MailMessage p;
  p.AddUserDefinedField("X-A", "line\nbreak");
  EXPECT_THROW(p.HeaderString(), Xmsg);
}

TEST(MailMessage, TextBodiesAndCopies) {
  testing_support::ScratchFolder dir;
  MailMessage m;
  m.AttachTextBody("a\nb\r\nc\n\nd\re", MT_TXT_PLAIN);
  EXPECT_EQ(m.Parts()[0].Body().Contents(), "a\r\nb\r\nc\r\n\r\nd\re");
  m.AddUserDefinedField("X-One", "1");
  MailMessage copy(m);
  std::string a = Written(m, dir, "a.eml"), b = Written(copy, dir, "b.eml");
  EXPECT_NE(a.find("\r\nX-One: 1\r\n"), std::string::npos);
  EXPECT_NE(b.find("\r\nX-One: 1\r\n"), std::string::npos);
  EXPECT_NE(a.find("\r\n\r\na\r\nb\r\nc\r\n\r\nd\re\r\n\r\n--"), std::string::npos);
  // A display name that is a path is announced by its last component; no name: the path's.
  MailMessage files;
  files.AttachFile("/some/where/data.csv", "");
  files.AttachFile("/x/y.bin", "/shown/as/name.txt");
  EXPECT_EQ(files.Parts()[0].AttachmentName(), "data.csv");
  EXPECT_EQ(files.Parts()[1].AttachmentName(), "name.txt");
  EXPECT_EQ(files.Parts()[1].ContentType(), "application/octet-stream; name=\"name.txt\"; type=Binary");
  // A quote in the name is escaped, so it cannot end the quoted value early.
  files.AttachFile("/x/z.bin", "say \"hi\".txt");
  EXPECT_EQ(files.Parts()[2].ContentType(), "application/octet-stream; name=\"say \\\"hi\\\".txt\"; type=Binary");
}

TEST(MailMessage, WrongSubtypeAccessAndUnwritableMessages) {
  MailMessage m;
  try {
    m.VideoSubType();
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "Error - Media Type is not video but VideoSubType access method called");
  }
  try {
    m.TextSubType();
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "Error - Media Type is not Text but TextSubType access method called");
  }
  MediaType body(MT_TEXT, CTE_8BIT);
  try {
    body.ImageSubType(MT_IMG_GIF);
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "Error - Image subtype set for wrong media type");
  }
  testing_support::ScratchFolder dir;
  MailMessage empty;
  empty.SetMediaType(MT_MULTIPART);
  empty.AttachTextBody("x", MT_TXT_PLAIN);
  MailMessage noParts;
  noParts.SetMediaType(MT_MULTIPART);
  EXPECT_THROW(Written(noParts, dir, "none.eml"), Xfatal);
  MailMessage missing;
  missing.AttachFile(dir / "no-such-file", "");
  EXPECT_THROW(Written(missing, dir, "missing.eml"), Xmsg);
  MailMessage unknown;
  PhysicalFile file;
  ASSERT_TRUE(file.OpenWriteOnly(dir / "u.eml", fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__));
  try {
    unknown.SaveToStream(file);
    FAIL();
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "Error during Message Body Construction - unhandled MediaType");
  }
}
