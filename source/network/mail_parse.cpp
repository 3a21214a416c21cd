#include "network/mail_parse.h"

#include "network/mime.h"
#include "network/mime_text.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\mailpars"

namespace {

const char kMimeSource[] = "source\\collect\\mime";

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsSingleCharToken(char c) {
  switch (c) {
    case ' ': case '\t': case '"': case ':': case '=': case 127: case '_': case '\\': case ',': case '.': case '@':
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The stream

MailParseStream::MailParseStream(const LString& name, const bool& skip)
    : startbuffer(std::make_unique<char[]>(BUFFER_LEN)), fileName(name), skipOtherChars(skip) {
  Open();
  if (!PhysicalEOF()) FillBuffer();  // an empty file has no block to read
}

MailParseStream::~MailParseStream() {
  try {
    Close();
  } catch (...) {
  }
}

void MailParseStream::Open() {
  KS_REQUIRE(!IsOpen());
  if (!file.OpenReadOnly(fileName, fm_Binary, false, kSourcePath, __LINE__))
    ThrowXmsg("Error - MailParseStream::Open - failed on file " + fileName);
  // Positions are 32-bit signed: a longer file cannot be read (and is no mail of ours).
  DWORD length = file.Length();
  if (length > 0x7FFFFFFFu) {
    file.Close();
    ThrowXmsg("Error - MailParseStream::Open - file too large " + fileName);
  }
  fileLength = static_cast<LONG>(length);
  physicalPosition = 0;
  endbuffer = -1;
  curr = 0;
}

void MailParseStream::Close() {
  if (!file.IsOpen()) return;
  if (!file.Close()) DebugString("error shutting " + fileName, kSourcePath, __LINE__);
}

bool MailParseStream::IsOpen() const { return file.IsOpen(); }

LONG MailParseStream::Length() const {
  KS_REQUIRE(IsOpen());
  return fileLength;
}

void MailParseStream::FillBuffer() {
  KS_REQUIRE(IsOpen());
  KS_REQUIRE(!PhysicalEOF());
  curr = 0;
  DWORD bytesRead = file.Read(startbuffer.get(), BUFFER_LEN);
  KS_ENSURE(bytesRead != DWORD(-1));
  KS_ENSURE(bytesRead > 0 && bytesRead <= BUFFER_LEN);
  endbuffer = static_cast<LONG>(bytesRead) - 1;
  physicalPosition = static_cast<LONG>(file.Position());
}

LONG MailParseStream::LogicalPosition() const {
  KS_REQUIRE(IsOpen());
  LONG logicalPosition = physicalPosition - (endbuffer - curr + 1);
  KS_ENSURE(logicalPosition >= 0 && logicalPosition <= fileLength);
  return logicalPosition;
}

bool MailParseStream::PhysicalEOF() const {
  KS_REQUIRE(IsOpen());
  return physicalPosition >= fileLength;
}

bool MailParseStream::LogicalEOF() const {
  KS_REQUIRE(IsOpen());
  return LogicalPosition() >= fileLength;
}

void MailParseStream::SeekPosition(const LONG& pos) {
  KS_REQUIRE(pos >= 0 && pos <= fileLength - 1);
  LONG bufferEndPos = physicalPosition - 1;
  LONG bufferStartPos = physicalPosition - 1 - endbuffer;
  if (endbuffer >= 0) {
    KS_REQUIRE(bufferEndPos >= bufferStartPos);
    KS_REQUIRE(bufferStartPos >= 0);
  }
  if (endbuffer >= 0 && pos >= bufferStartPos && pos <= bufferEndPos) {
    curr = pos - bufferStartPos;
    KS_ENSURE(0 <= curr && curr <= endbuffer);
    return;
  }
  file.Position(static_cast<DWORD>(pos));
  physicalPosition = pos;
  FillBuffer();
}

void MailParseStream::Available(const char* endOfFileText) {
  KS_REQUIRE(!LogicalEOF());
  if (curr <= endbuffer) return;
  if (PhysicalEOF()) ThrowXmsg(endOfFileText);
  FillBuffer();
}

char MailParseStream::_read() {
  Available("Error MAILPARSESTREAM - Trying to READ past end of file");
  return startbuffer[curr++];
}

char MailParseStream::_peek() {
  Available("Error MAILPARSESTREAM - Trying to PEEK past end of file");
  return startbuffer[curr];
}

LString MailParseStream::GetToken() {
  for (;;) {
    if (Eof()) return LString();
    char c = _peek();
    if (IsAlnum(c)) return GetAlnumToken();
    _read();
    if (IsSingleCharToken(c)) return LString(c);
    if (c == '\r') {
      if (!Eof() && _peek() == '\n') {
        _read();
        return kCRLF;
      }
      return LString(c);
    }
    if (!skipOtherChars) return LString(c);
  }
}

LString MailParseStream::GetAlnumToken() {
  while (!Eof() && !IsAlnum(_peek())) _read();
  LString token;
  while (!Eof() && IsAlnum(_peek())) token += _read();
  return token;
}

LString MailParseStream::PeekToken(const unsigned int numToPeek) {
  KS_REQUIRE(numToPeek > 0);
  LONG start = LogicalPosition();
  LString token;
  for (unsigned int i = 0; i < numToPeek; ++i) token = GetToken();
  if (LogicalPosition() != start) SeekPosition(start);
  return token;
}

LString MailParseStream::RestOfLine() {
  LString line;
  while (!Eof() && _peek() != '\r') line += _read();
  return line;
}

LString MailParseStream::RestOfFile() {
  LString rest;
  while (!Eof()) rest += _read();
  return rest;
}

// ---------------------------------------------------------------------------------------
// Reading a message's header

void MailMessage::Parse(MailParseStream& stream) {
  ParseHeader(stream);
  ParseBody(stream);
}

void MailMessage::ParseHeader(MailParseStream& s) {
  while (!s.Eof()) {
    // An empty line ends the header; it is consumed here.
    if (s.Peek() == '\r') {
      LString token = s.GetToken();
      if (token == kCRLF) break;
      continue;  // a lone CR between fields is skipped
    }
    LString name = GetField(s);
    if (s.Eof()) break;  // the file ended before the name's ":"
    ProcessField(name, UnfoldField(s));
  }
}

LString MailMessage::GetField(MailParseStream& s) {
  while (!s.Eof() && IsLinearWhiteSpace(s.Peek())) s.Pop();
  LString name;
  while (!s.Eof()) {
    LString token = s.GetToken();
    if (token == ":") return name;
    if (token == kCRLF || token == "\r") ThrowXmsg("Error - MailMessage::GetField - header line without ':' " + name);
    name += token;
  }
  return name;
}

LString MailMessage::UnfoldField(MailParseStream& s) const {
  // Every line of the field ends in CR LF, except a last line at the very end of the file.
  auto requireLineEnd = [&s]() {
    if (s.Eof()) return;
    if (s.GetToken() != kCRLF) ThrowXmsg("Error - MailMessage::UnfoldField - field line not ended by CR LF");
  };
  LString value = s.RestOfLine();
  requireLineEnd();
  while (!s.Eof() && IsLinearWhiteSpace(s.Peek())) {
    while (!s.Eof() && IsLinearWhiteSpace(s.Peek())) s.Pop();
    value += " " + s.RestOfLine();
    requireLineEnd();
  }
  return StripString(value);
}

void MailMessage::ProcessField(const LString& name, const LString& value) {
  LString key = to_lower(name);
  struct TextField {
    const char* name;
    LString MailMessage::*member;
  };
  static const TextField kTextFields[] = {
      {"from", &MailMessage::from},
      {"sender", &MailMessage::sender},
      {"reply-to", &MailMessage::replyTo},
      {"resent-from", &MailMessage::resentFrom},
      {"resent-sender", &MailMessage::resentSender},
      {"resent-reply-to", &MailMessage::resentReplyTo},
      {"to", &MailMessage::to},
      {"resent-to", &MailMessage::resentTo},
      {"cc", &MailMessage::cc},
      {"resent-cc", &MailMessage::resentCc},
      {"bcc", &MailMessage::bcc},
      {"resent-bcc", &MailMessage::resentBcc},
      {"message-id", &MailMessage::messageId},
      {"resent-message-id", &MailMessage::resentMessageId},
      {"in-reply-to", &MailMessage::inReplyTo},
      {"references", &MailMessage::references},
      {"keywords", &MailMessage::keywords},
      {"subject", &MailMessage::subject},
      {"comments", &MailMessage::comments},
      {"encrypted", &MailMessage::encrypted},
  };
  if (key == "mime-version") return ParseMimeVersion(value);
  if (key == "content-type") return ParseMediaType(value);
  if (key == "content-transfer-encoding") return ParseContentTransferEncoding(value);
  if (key == "content-description") return ParseContentDescription(value);
  if (key == "date") return ParseDate(value);
  if (key == "resent-date") return ParseResentDate(value);
  if (key == "return-path") return ParseReturnPath(value);
  if (key == "received") return ParseReceived(value);
  for (const TextField& field : kTextFields)
    if (key == field.name) {
      this->*field.member = value;
      return;
    }
  if (key.substr(0, 2) == "x-")
    AddUserDefinedField(name, value);
  else
    AddUnknownField(key, value);
}

void MailMessage::ParseMimeVersion(const LString& value) {
  messageStandard = RemoveCharacter(value, ' ').substr(0, 3) == "1.0" ? MS_MIME_1_0 : MS_MIME_OTHER;
  mimeVersion = value;
}

void MailMessage::ParseMediaType(const LString& value) {
  LString rest = value;
  LString type = to_lower(StripString(::GetField(rest, '/')));
  static const struct {
    const char* text;
    ENUM_MediaType type;
  } kTypes[] = {{"text", MT_TEXT},   {"image", MT_IMAGE},         {"audio", MT_AUDIO},
                {"video", MT_VIDEO}, {"application", MT_APPLICATION}, {"multipart", MT_MULTIPART},
                {"message", MT_MESSAGE}};
  mediaType = MT_UNKNOWN;
  for (const auto& t : kTypes)
    if (type == t.text) mediaType = t.type;
  if (mediaType == MT_TEXT) ParseTextSubType(rest);
  if (mediaType == MT_MULTIPART) ParseMultipartSubType(rest);
}

void MailMessage::ParseTextSubType(const LString&) { subTypes.text = MT_TXT_PLAIN; }

void MailMessage::ParseMultipartSubType(const LString& value) {
  subTypes.multipart = MT_MUL_MIXED;
  LString parameters = value;
  ::GetField(parameters, ';');
  LString parameter = ::GetField(parameters, '=');
  // The boundary comes from the file: a missing one is bad input, not a broken invariant.
  if (RemoveCharacter(to_lower(parameter), ' ').substr(0, 8) != "boundary")
    ThrowXmsg("Error - MailMessage::ParseMultipartSubType - no boundary parameter in " + value);
  boundary = StripString(parameters);
}

void MailMessage::ParseImageSubType(const LString&) { CheckCondition(true, kMimeSource, __LINE__, "false", kAssertion, true); }
void MailMessage::ParseAudioSubType(const LString&) { CheckCondition(true, kMimeSource, __LINE__, "false", kAssertion, true); }
void MailMessage::ParseVideoSubType(const LString&) { CheckCondition(true, kMimeSource, __LINE__, "false", kAssertion, true); }
void MailMessage::ParseApplicationSubType(const LString&) {
  CheckCondition(true, kMimeSource, __LINE__, "false", kAssertion, true);
}
void MailMessage::ParseMessageSubType(const LString&) { CheckCondition(true, kMimeSource, __LINE__, "false", kAssertion, true); }

void MailMessage::ParseContentTransferEncoding(const LString& value) {
  LString text = to_lower(StripString(value));
  static const struct {
    const char* prefix;
    ENUM_ContentTransferEncoding encoding;
  } kEncodings[] = {{"7bit", CTE_7BIT},
                    {"8bit", CTE_8BIT},
                    {"binary", CTE_BINARY},
                    {"quoted-printable", CTE_QUOTED_PRINTABLE},
                    {"base64", CTE_BASE64}};
  contentTransferEncoding = CTE_7BIT;
  for (const auto& e : kEncodings)
    if (IsPrefix(text, e.prefix)) {
      contentTransferEncoding = e.encoding;
      return;
    }
}

void MailMessage::ParseDate(const LString& value) {
  bool ok = false;
  DateTime parsed = DateTime::Parse(value, ok);
  date = ok ? parsed : DateTime();
}

void MailMessage::ParseResentDate(const LString& value) {
  bool ok = false;
  DateTime parsed = DateTime::Parse(value, ok);
  resentDate = ok ? parsed : DateTime();
}

void MailMessage::ParseBody(MailParseStream& s) {
  switch (messageStandard) {
    case MS_RFC822:
      mediaType = MT_TEXT;
      subTypes.text = MT_TXT_PLAIN;
      body = MediaType(MT_TEXT, contentTransferEncoding);
      body.TextSubType(MT_TXT_PLAIN);
      body.Parse(s, contentTransferEncoding, boundary);
      return;
    case MS_MIME_1_0:
    case MS_MIME_OTHER:
      switch (mediaType) {
        case MT_TEXT:
          body = MediaType(MT_TEXT, contentTransferEncoding);
          body.TextSubType(subTypes.text);
          body.Parse(s, contentTransferEncoding, boundary);
          return;
        case MT_APPLICATION:
          body = MediaType(MT_APPLICATION, contentTransferEncoding);
          body.ApplicationSubType(subTypes.application);
          body.Parse(s, contentTransferEncoding, boundary);
          return;
        case MT_MULTIPART:
          // The parts are not read: the header's type, subtype and boundary describe them.
          return;
        default:
          ThrowXmsg("Unhandled MediaType encountered in body parse");
      }
    default:
      ThrowXmsg("Error - Unknown Mail Standard encountered during Body parse");
  }
}
