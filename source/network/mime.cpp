#include "network/mime.h"

#include "network/base64_file.h"
#include "network/mime_text.h"
#include "standard/check.h"
#include "standard/date.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "standard/file_base.h"
#include "standard/path_tools.h"
#include "standard/random.h"
#include "standard/string_tools.h"
#include "standard/text_stream.h"
#include "standard/time_of_day.h"

#define kSourcePath "source\\collect\\mime"

namespace {

const unsigned int kBodyLineWidth = 990;
const unsigned int kBoundaryLength = 30;

void Write(FileBase& file, const LString& text) {
  if (!text.empty()) file.Write(text.c_str(), text.length());
}

const char* MediaTypeText(ENUM_MediaType type) {
  switch (type) {
    case MT_TEXT: return "text";
    case MT_IMAGE: return "image";
    case MT_AUDIO: return "audio";
    case MT_VIDEO: return "video";
    case MT_APPLICATION: return "application";
    case MT_MULTIPART: return "multipart";
    case MT_MESSAGE: return "message";
    default: return "";
  }
}

// The English name's first three letters.
LString Abbreviated(const LString& name) { return name.substr(0, 3); }

LString TwoDigits(unsigned int value) { return LeftPadCh(DWord2Str(value), '0', 2); }

// "5 Mar 2024 09:07:03 +0000" of a local date and time, in UTC.
LString UtcDateText(DateTime when, bool withWeekday) {
  when.LocalToUTC();
  ::Date day = when;
  Time time = when;
  LString text;
  if (withWeekday) text = Abbreviated(::Date::DayName(day.WeekDay())) + ", ";
  text += DWord2Str(day.DayOfMonth()) + " " + Abbreviated(::Date::MonthName(day.Month())) + " " +
          DWord2Str(day.Year()) + " " + TwoDigits(time.Hour()) + ":" + TwoDigits(time.Minute()) + ":" +
          TwoDigits(time.Second()) + " +0000";
  return text;
}

// A text body: CR LF line ends, wrapped at 990 with every line ending in CR LF.
LString WrappedBody(const LString& text) { return WrapText(text, kBodyLineWidth, kCRLF, kCRLF); }

// The text of a quoted parameter value: a double quote or a backslash in it is escaped with a
// backslash, so that the name cannot end the quotes early.
LString QuotedStringText(const LString& text) {
  LString quoted;
  for (unsigned int i = 0; i < text.length(); ++i) {
    if (text[i] == '"' || text[i] == '\\') quoted += '\\';
    quoted += text[i];
  }
  return quoted;
}

// One header line, refusing what would start a header line of its own.
void AddHeaderLine(LString& header, const LString& name, const LString& value) {
  if (!ValidHeaderName(name)) ThrowXmsg("MailMessage: invalid header field name \"" + name + "\"");
  if (!ValidHeaderValue(value)) ThrowXmsg("MailMessage: header field " + name + " holds a line break");
  header += name + ": " + value + kCRLF;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// MediaType

MediaType::MediaType(ENUM_MediaType type, ENUM_ContentTransferEncoding encoding) : type(type), encoding(encoding) {}

MediaType::MediaType(const LString& fileName)
    : type(MT_APPLICATION), encoding(CTE_BASE64), isFile(true), fileName(fileName) {
  subTypes.application = MT_APP_OCTET_STREAM;
}

void MediaType::RequireType(ENUM_MediaType wanted, const char* word, const char* action) const {
  if (type != wanted) ThrowXmsg(LString("Error - ") + word + " subtype " + action + " for wrong media type");
}

#define KS_BODY_SUBTYPE(Kind, Enum, member, mediaType, word)                              \
  Enum MediaType::Kind##SubType() const {                                                \
    RequireType(mediaType, word, "called");                                              \
    return subTypes.member;                                                              \
  }                                                                                      \
  void MediaType::Kind##SubType(Enum subType) {                                          \
    RequireType(mediaType, word, "set");                                                 \
    subTypes.member = subType;                                                           \
  }
KS_BODY_SUBTYPE(Text, ENUM_MediaTypeTextSubType, text, MT_TEXT, "Text")
KS_BODY_SUBTYPE(Image, ENUM_MediaTypeImageSubType, image, MT_IMAGE, "Image")
KS_BODY_SUBTYPE(Audio, ENUM_MediaTypeAudioSubType, audio, MT_AUDIO, "Audio")
KS_BODY_SUBTYPE(Video, ENUM_MediaTypeVideoSubType, video, MT_VIDEO, "Video")
KS_BODY_SUBTYPE(Application, ENUM_MediaTypeApplicationSubType, application, MT_APPLICATION, "Application")
KS_BODY_SUBTYPE(Multipart, ENUM_MediaTypeMultipartSubType, multipart, MT_MULTIPART, "Multipart")
KS_BODY_SUBTYPE(Message, ENUM_MediaTypeMessageSubType, message, MT_MESSAGE, "Message")
#undef KS_BODY_SUBTYPE

void MediaType::SaveEncodedOutputToStream(FileBase& file) {
  if (isFile) {
    if (encoding == CTE_BASE64) {
      BinaryToB64Stream(fileName, 0, 0).WriteB64ToStream(file, true);
    } else if (encoding == CTE_7BIT || encoding == CTE_8BIT) {
      ReadTextStream text(fileName, false, kSourcePath, __LINE__);
      Write(file, WrappedBody(ConvertToCRLF(text.ReadAll())));
    } else {
      KS_ASSERT(false);
    }
    return;
  }
  if (encoding == CTE_7BIT || encoding == CTE_8BIT)
    Write(file, WrappedBody(contents));
  else
    Write(file, contents);  // already encoded
}

void MediaType::Parse(MailParseStream&, ENUM_ContentTransferEncoding, const LString) {}

// ---------------------------------------------------------------------------------------
// MailMessage: composition

MailMessage::MailMessage() = default;

void MailMessage::MessageStandard(ENUM_MessageStandard standard) {
  messageStandard = standard;
  mimeVersion = standard == MS_MIME_1_0 ? "1.0" : "";
}

void MailMessage::BecomeMixed(const char* operation) {
  if (subTypes.multipart == MT_MUL_ALTERNATIVE)
    DebugString(LString("MailMessage::") + operation + ": Warning: multipartSubType == MT_MUL_ALTERNATIVE",
                kSourcePath, __LINE__);
  mediaType = MT_MULTIPART;
  subTypes.multipart = MT_MUL_MIXED;
}

void MailMessage::AttachFile(const LString& path, const LString& displayName) {
  BecomeMixed("AttachFile");
  MailMessage part;
  part.collapsedHeaderAllowed = true;
  part.MessageStandard(MS_MIME_1_0);
  part.mediaType = MT_APPLICATION;
  part.subTypes.application = MT_APP_OCTET_STREAM;
  part.contentTransferEncoding = CTE_BASE64;
  part.body = MediaType(path);
  part.attachmentName = JustFileName(displayName.empty() ? path : displayName);
  bodyMultipart.push_back(part);
}

void MailMessage::AppendText(const LString& text, ENUM_MediaTypeTextSubType subType) {
  MailMessage part;
  part.collapsedHeaderAllowed = true;
  part.MessageStandard(MS_MIME_1_0);
  part.mediaType = MT_TEXT;
  part.subTypes.text = subType;
  part.contentTransferEncoding = CTE_8BIT;
  part.body = MediaType(MT_TEXT, CTE_8BIT);
  part.body.TextSubType(subType);
  part.body.SetContents(ConvertToCRLF(text));
  bodyMultipart.push_back(part);
}

void MailMessage::AttachTextBody(const LString& text, const ENUM_MediaTypeTextSubType& subType) {
  BecomeMixed("AttachTextBody");
  AppendText(text, subType);
}

void MailMessage::AttachTextHTMLAlternate(const LString& plain, const LString& html) {
  mediaType = MT_MULTIPART;
  subTypes.multipart = MT_MUL_ALTERNATIVE;
  AppendText(plain, MT_TXT_PLAIN);
  AppendText(html, MT_TXT_HTML);
}

void MailMessage::AddUserDefinedField(const LString& name, const LString& value) {
  xFields.Append(name);
  xFieldsContent.Append(value);
}

void MailMessage::AddUnknownField(const LString& name, const LString& value) {
  unknownFields.Append(name);
  unknownFieldsContent.Append(value);
}

// ---------------------------------------------------------------------------------------
// Header values

void MailMessage::RequireType(ENUM_MediaType wanted, const char* word) const {
  if (mediaType != wanted)
    ThrowXmsg(LString("Error - Media Type is not ") + word + " but " +
              (wanted == MT_VIDEO ? "Video" : word) + "SubType access method called");
}

ENUM_MediaTypeTextSubType MailMessage::TextSubType() const {
  RequireType(MT_TEXT, "Text");
  return subTypes.text;
}
ENUM_MediaTypeImageSubType MailMessage::ImageSubType() const {
  RequireType(MT_IMAGE, "Image");
  return subTypes.image;
}
ENUM_MediaTypeAudioSubType MailMessage::AudioSubType() const {
  RequireType(MT_AUDIO, "Audio");
  return subTypes.audio;
}
ENUM_MediaTypeVideoSubType MailMessage::VideoSubType() const {
  RequireType(MT_VIDEO, "video");
  return subTypes.video;
}
ENUM_MediaTypeApplicationSubType MailMessage::ApplicationSubType() const {
  RequireType(MT_APPLICATION, "Application");
  return subTypes.application;
}
ENUM_MediaTypeMultipartSubType MailMessage::MultipartSubType() const {
  RequireType(MT_MULTIPART, "Multipart");
  return subTypes.multipart;
}
ENUM_MediaTypeMessageSubType MailMessage::MessageSubType() const {
  RequireType(MT_MESSAGE, "Message");
  return subTypes.message;
}

bool MailMessage::IsLinearWhiteSpace(const char c) { return ::IsLinearWhiteSpace(c); }

LString MailMessage::TextContentType() const {
  switch (subTypes.text) {
    case MT_TXT_PLAIN: return "plain; charset=us-ascii";
    case MT_TXT_HTML: return "html; charset=us-ascii";
    default: return "";
  }
}
LString MailMessage::ImageContentType() const {
  switch (subTypes.image) {
    case MT_IMG_JPEG: return "jpeg";
    case MT_IMG_GIF: return "gif";
    default: return "";
  }
}
LString MailMessage::AudioContentType() const { return subTypes.audio == MT_AUD_BASIC ? "basic" : ""; }
LString MailMessage::VideoContentType() const { return subTypes.video == MT_VID_MPEG ? "mpeg" : ""; }
LString MailMessage::ApplicationContentType() const {
  switch (subTypes.application) {
    case MT_APP_OCTET_STREAM: return "octet-stream";
    case MT_APP_POSTSCRIPT: return "postscript";
    default: return "";
  }
}
LString MailMessage::MultipartContentType() const {
  switch (subTypes.multipart) {
    case MT_MUL_MIXED: return "mixed";
    case MT_MUL_ALTERNATIVE: return "alternative";
    default: KS_ASSERT(false); return "";
  }
}
LString MailMessage::MessageContentType() const {
  KS_ASSERT(false);
  return "";
}

LString MailMessage::ContentType() const {
  LString type = LString(MediaTypeText(mediaType)) + "/";
  switch (mediaType) {
    case MT_TEXT: return type + TextContentType();
    case MT_IMAGE: return type + ImageContentType();
    case MT_AUDIO: return type + AudioContentType();
    case MT_VIDEO: return type + VideoContentType();
    case MT_APPLICATION:
      type += ApplicationContentType();
      if (!attachmentName.empty()) type += "; name=\"" + QuotedStringText(attachmentName) + "\"";
      return type + "; type=Binary";
    case MT_MULTIPART: return type + MultipartContentType() + "; boundary=" + boundary;
    case MT_MESSAGE: return type + MessageContentType();
    case MT_UNKNOWN: return "";
  }
  KS_ASSERT(false);
  return "";
}

LString MailMessage::ContentTransferEncodingString() const {
  switch (contentTransferEncoding) {
    case CTE_7BIT: return "7BIT";
    case CTE_8BIT: return "8BIT";
    case CTE_BINARY: return "BINARY";
    case CTE_QUOTED_PRINTABLE: return "quoted-printable";
    case CTE_BASE64: return "BASE64";
    default: KS_ASSERT(false); return "";
  }
}

LString MailMessage::DateStr() const { return UtcDateText(date.IsNull() ? DateTime::Now() : date, true); }

LString MailMessage::HeaderString() const {
  LString header;
  for (DWORD i = 0; i < received.Count(); ++i) AddHeaderLine(header, "Received", received[i]);
  if (!messageId.empty()) AddHeaderLine(header, "Message-Id", messageId);
  if (!from.empty()) AddHeaderLine(header, "From", from);
  if (!to.empty()) AddHeaderLine(header, "To", to);
  AddHeaderLine(header, "Date", DateStr());
  if (!mimeVersion.empty()) AddHeaderLine(header, "Mime-Version", mimeVersion);
  LString contentType = ContentType();
  if (!contentType.empty()) AddHeaderLine(header, "Content-Type", contentType);
  KS_REQUIRE(ContentTransferEncoding() != CTE_UNKNOWN);
  AddHeaderLine(header, "Content-Transfer-Encoding", ContentTransferEncodingString());
  if (!contentDescription.empty()) AddHeaderLine(header, "Content-Description", contentDescription);
  if (!resentDate.IsNull()) AddHeaderLine(header, "Resent-Date", UtcDateText(resentDate, false));
  const struct {
    const char* name;
    const LString& value;
  } optional[] = {{"Return-Path", returnPath},         {"Sender", sender},
                  {"Reply-To", replyTo},               {"Resent-From", resentFrom},
                  {"Resent-Sender", resentSender},     {"Resent-Reply-To", resentReplyTo},
                  {"Resent-To", resentTo},             {"cc", cc},
                  {"Resent-cc", resentCc},             {"bcc", bcc},
                  {"Resent-bcc", resentBcc},           {"Resent-Message-Id", resentMessageId},
                  {"In-Reply-To", inReplyTo},          {"References", references},
                  {"Keywords", keywords},              {"Subject", subject},
                  {"Comments", comments},              {"Encrypted", encrypted}};
  for (const auto& field : optional)
    if (!field.value.empty()) AddHeaderLine(header, field.name, field.value);
  KS_REQUIRE(xFields.Count() == xFieldsContent.Count());
  for (DWORD i = 0; i < xFields.Count(); ++i) AddHeaderLine(header, xFields[i], xFieldsContent[i]);
  KS_REQUIRE(unknownFields.Count() == unknownFieldsContent.Count());
  for (DWORD i = 0; i < unknownFields.Count(); ++i) AddHeaderLine(header, unknownFields[i], unknownFieldsContent[i]);
  return FoldHeaderFields(header);
}

// ---------------------------------------------------------------------------------------
// Boundaries and writing

LString MailMessage::NewDelimiter() { return RandomAlphaNumeric(kBoundaryLength); }

void MailMessage::SetBoundaryDelimiter(StringList& used) {
  LString candidate;
  for (;;) {
    candidate = NewDelimiter();
    bool taken = false;
    for (DWORD i = 0; i < used.Count() && !taken; ++i) taken = used[i] == candidate;
    if (!taken) break;
  }
  boundary = candidate;
  used.Append(candidate);
  for (MailMessage& part : bodyMultipart) part.SetBoundaryDelimiter(used);
}

bool MailMessage::Valid(StringList&) {
  StringList used;
  SetBoundaryDelimiter(used);
  return true;
}

void MailMessage::SaveToFile(FileBase& file) {
  KS_REQUIRE(file.IsOpen());
  KS_REQUIRE(file.GetFileMode() == fm_Binary);
  SaveToStream(file);
  file.Close();
}

void MailMessage::SaveToStream(FileBase& file) {
  StringList errors;
  Valid(errors);
  Write(file, HeaderString());
  Write(file, kCRLF);
  SaveBodyToStream(file);
}

void MailMessage::SaveBodyToStream(FileBase& file) {
  switch (mediaType) {
    case MT_TEXT:
    case MT_IMAGE:
    case MT_AUDIO:
    case MT_VIDEO:
    case MT_APPLICATION:
      body.SaveEncodedOutputToStream(file);
      return;
    case MT_MULTIPART:
      CheckCondition(bodyMultipart.empty(), kSourcePath, __LINE__, "bodyMultipart->Count() > 0", kPreCondition, true);
      for (MailMessage& part : bodyMultipart) {
        Write(file, "--" + boundary + kCRLF);
        part.SaveToStream(file);
        Write(file, kCRLF);
      }
      Write(file, "--" + boundary + "--" + kCRLF);
      return;
    case MT_MESSAGE:
      KS_ASSERT(false);
      return;
    default:
      ThrowXmsg("Error during Message Body Construction - unhandled MediaType");
  }
}
