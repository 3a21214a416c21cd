// MailMessage: an Internet mail message in MIME form, with its writer and parser.
//
// A message (or one body part) holds the header fields, a media type with its subtype and
// transfer encoding, and either one body (`MediaType`: a text in memory or a file on disk) or,
// for multipart messages, an ordered list of parts that are messages themselves. Writing
// assigns every level a fresh random boundary, writes the header lines in a fixed order folded
// at 990 characters, an empty line and the body; a file body is read when the message is
// written and sent as Base64 in lines of 990 characters. All lines end in CR LF.
//
// Header values and names are written as held, but a value holding CR or LF, or a name that is
// not printable ASCII without blanks and ":", is refused with `Xmsg` when the header is built,
// so that no text can add header lines of its own.
//
// Messages are values: copies copy every part; nothing is shared; one object is used by one
// thread at a time. Subtype access for the wrong media type throws `Xmsg`; broken internal
// states are fatal checks; file errors while writing pass on to the caller.
#pragma once

#include <vector>

#include "collect/containers/string_list.h"
#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class FileBase;
class MailParseStream;

enum ENUM_MediaType : DWORD {
  MT_TEXT = 0,
  MT_IMAGE = 1,
  MT_AUDIO = 2,
  MT_VIDEO = 3,
  MT_APPLICATION = 4,
  MT_MULTIPART = 5,
  MT_MESSAGE = 6,
  MT_UNKNOWN = 7,  // no "Content-Type" header
};
enum ENUM_MediaTypeTextSubType : DWORD { MT_TXT_PLAIN = 0, MT_TXT_HTML = 1, MT_TXT_UNKNOWN = 2 };
enum ENUM_MediaTypeImageSubType : DWORD { MT_IMG_JPEG = 0, MT_IMG_GIF = 1, MT_IMG_UNKNOWN = 2 };
enum ENUM_MediaTypeAudioSubType : DWORD { MT_AUD_BASIC = 0, MT_AUD_UNKNOWN = 1 };
enum ENUM_MediaTypeVideoSubType : DWORD { MT_VID_MPEG = 0, MT_VID_UNKNOWN = 1 };
enum ENUM_MediaTypeApplicationSubType : DWORD {
  MT_APP_OCTET_STREAM = 0,
  MT_APP_POSTSCRIPT = 1,
  MT_APP_UNKNOWN = 2
};
// 2 and 3 have no text; nothing produces them.
enum ENUM_MediaTypeMultipartSubType : DWORD { MT_MUL_MIXED = 0, MT_MUL_ALTERNATIVE = 1, MT_MUL_UNKNOWN = 4 };
// 0 to 2 have no text; nothing produces them.
enum ENUM_MediaTypeMessageSubType : DWORD { MT_MSG_UNKNOWN = 3 };
enum ENUM_ContentTransferEncoding : DWORD {
  CTE_7BIT = 0,
  CTE_8BIT = 1,
  CTE_BINARY = 2,
  CTE_QUOTED_PRINTABLE = 3,
  CTE_BASE64 = 4,
  CTE_UNKNOWN = 7,
};
enum ENUM_MessageStandard : DWORD {
  MS_RFC822 = 0,      // no MIME version
  MS_MIME_1_0 = 1,    // MIME version "1.0"
  MS_MIME_OTHER = 2,  // another MIME version
};

// The subtypes of a body or message; only the one of its media type is meaningful.
struct MediaSubTypes {
  ENUM_MediaTypeTextSubType text = MT_TXT_UNKNOWN;
  ENUM_MediaTypeImageSubType image = MT_IMG_UNKNOWN;
  ENUM_MediaTypeAudioSubType audio = MT_AUD_UNKNOWN;
  ENUM_MediaTypeVideoSubType video = MT_VID_UNKNOWN;
  ENUM_MediaTypeApplicationSubType application = MT_APP_UNKNOWN;
  ENUM_MediaTypeMultipartSubType multipart = MT_MUL_UNKNOWN;
  ENUM_MediaTypeMessageSubType message = MT_MSG_UNKNOWN;
};

// One body: a text in memory or a file, with its media type, subtype and transfer encoding.
class MediaType {
 public:
  // A body in memory.
  MediaType(ENUM_MediaType type, ENUM_ContentTransferEncoding encoding);
  // The file at `fileName`, sent as application/octet-stream in Base64.
  explicit MediaType(const LString& fileName);
  MediaType(const MediaType&) = default;
  MediaType& operator=(const MediaType&) = default;
  virtual ~MediaType() = default;

  ENUM_MediaType Type() const { return type; }
  void SetContents(const LString& text) { contents = text; }
  const LString& Contents() const { return contents; }
  bool IsFile() const { return isFile; }
  const LString& FileName() const { return fileName; }

  // Each throws `Xmsg` when the body is of another media type.
  ENUM_MediaTypeTextSubType TextSubType() const;
  ENUM_MediaTypeImageSubType ImageSubType() const;
  ENUM_MediaTypeAudioSubType AudioSubType() const;
  ENUM_MediaTypeVideoSubType VideoSubType() const;
  ENUM_MediaTypeApplicationSubType ApplicationSubType() const;
  ENUM_MediaTypeMultipartSubType MultipartSubType() const;
  ENUM_MediaTypeMessageSubType MessageSubType() const;
  void TextSubType(ENUM_MediaTypeTextSubType subType);
  void ImageSubType(ENUM_MediaTypeImageSubType subType);
  void AudioSubType(ENUM_MediaTypeAudioSubType subType);
  void VideoSubType(ENUM_MediaTypeVideoSubType subType);
  void ApplicationSubType(ENUM_MediaTypeApplicationSubType subType);
  void MultipartSubType(ENUM_MediaTypeMultipartSubType subType);
  void MessageSubType(ENUM_MediaTypeMessageSubType subType);

  // Writes the body in its encoding.
  void SaveEncodedOutputToStream(FileBase& file);
  // Reading a body is not supported: the stream is left where it is.
  virtual void Parse(MailParseStream& stream, ENUM_ContentTransferEncoding encoding, const LString boundary);

 private:
  void RequireType(ENUM_MediaType wanted, const char* word, const char* action) const;

  ENUM_MediaType type;
  ENUM_ContentTransferEncoding encoding;
  MediaSubTypes subTypes;
  LString contents;
  bool isFile = false;
  LString fileName;
};

class MailMessage;
using MessageBodyPartCollection = std::vector<MailMessage>;

class MailMessage {
 public:
  MailMessage();
  MailMessage(const MailMessage&) = default;
  MailMessage& operator=(const MailMessage&) = default;
  virtual ~MailMessage() = default;

  // Composition: each makes the message multipart and appends parts.
  // A file part (read when the message is written), announced by the last path component of
  // the display name, or of the path when the display name is empty.
  void AttachFile(const LString& path, const LString& displayName);
  void AttachTextBody(const LString& text, const ENUM_MediaTypeTextSubType& subType);
  // Makes the message multipart/alternative with a plain part and an HTML part.
  void AttachTextHTMLAlternate(const LString& plain, const LString& html);

  // Writing. `SaveToFile` needs a file open in binary mode and closes it afterwards.
  void SaveToFile(FileBase& file);
  void SaveToStream(FileBase& file);
  void SaveBodyToStream(FileBase& file);
  // The folded header text.
  LString HeaderString() const;
  // Assigns fresh boundaries to the message and every part; no rule rejects a message.
  bool Valid(StringList& errors);
  // 30 random letters and digits.
  static LString NewDelimiter();
  void SetBoundaryDelimiter(StringList& used);

  // Header values.
  LString ContentType() const;
  LString TextContentType() const;
  LString ImageContentType() const;
  LString AudioContentType() const;
  LString VideoContentType() const;
  LString ApplicationContentType() const;
  LString MultipartContentType() const;
  LString MessageContentType() const;
  LString ContentTransferEncodingString() const;
  // "Tue, 5 Mar 2024 09:07:03 +0000": the date (now when null) taken as local time, in UTC.
  LString DateStr() const;

  // Fields.
  LString MimeVersion() const { return mimeVersion; }
  void MimeVersion(const LString& version) { mimeVersion = version; }
  ENUM_MessageStandard MessageStandard() const { return messageStandard; }
  // MIME 1.0 also sets the version "1.0"; any other standard empties it.
  void MessageStandard(ENUM_MessageStandard standard);
  ENUM_MediaType GetMediaType() const { return mediaType; }
  void SetMediaType(ENUM_MediaType type) { mediaType = type; }
  ENUM_ContentTransferEncoding ContentTransferEncoding() const { return contentTransferEncoding; }
  void ContentTransferEncoding(ENUM_ContentTransferEncoding encoding) { contentTransferEncoding = encoding; }
  LString ContentDescription() const { return contentDescription; }
  void ContentDescription(const LString& text) { contentDescription = text; }
  DateTime Date() const { return date; }
  void Date(const DateTime& when) { date = when; }
  DateTime ResentDate() const { return resentDate; }
  void ResentDate(const DateTime& when) { resentDate = when; }
  LString ReturnPath() const { return returnPath; }
  void ReturnPath(const LString& path) { returnPath = path; }
  void AddReceived(const LString& line) { received.Append(line); }
  StringList Received() const { return received; }
  LString AttachmentName() const { return attachmentName; }
  LString Boundary() const { return boundary; }
  bool CollapsedHeaderAllowed() const { return collapsedHeaderAllowed; }
  void CollapsedHeaderAllowed(bool allowed) { collapsedHeaderAllowed = allowed; }
  const MessageBodyPartCollection& Parts() const { return bodyMultipart; }
  const MediaType& Body() const { return body; }

#define KS_MAIL_TEXT_FIELD(Name, member) \
  LString Name() const { return member; } \
  void Name(const LString& value) { member = value; }
  KS_MAIL_TEXT_FIELD(From, from)
  KS_MAIL_TEXT_FIELD(Sender, sender)
  KS_MAIL_TEXT_FIELD(ReplyTo, replyTo)
  KS_MAIL_TEXT_FIELD(ResentFrom, resentFrom)
  KS_MAIL_TEXT_FIELD(ResentSender, resentSender)
  KS_MAIL_TEXT_FIELD(ResentFromList, resentFromList)
  KS_MAIL_TEXT_FIELD(ResentReplyTo, resentReplyTo)
  KS_MAIL_TEXT_FIELD(To, to)
  KS_MAIL_TEXT_FIELD(ResentTo, resentTo)
  KS_MAIL_TEXT_FIELD(Cc, cc)
  KS_MAIL_TEXT_FIELD(ResentCc, resentCc)
  KS_MAIL_TEXT_FIELD(Bcc, bcc)
  KS_MAIL_TEXT_FIELD(ResentBcc, resentBcc)
  KS_MAIL_TEXT_FIELD(MessageId, messageId)
  KS_MAIL_TEXT_FIELD(ResentMessageId, resentMessageId)
  KS_MAIL_TEXT_FIELD(InReplyTo, inReplyTo)
  KS_MAIL_TEXT_FIELD(References, references)
  KS_MAIL_TEXT_FIELD(Keywords, keywords)
  KS_MAIL_TEXT_FIELD(Subject, subject)
  KS_MAIL_TEXT_FIELD(Comments, comments)
  KS_MAIL_TEXT_FIELD(Encrypted, encrypted)
#undef KS_MAIL_TEXT_FIELD

  // User-defined ("X-") and other fields, kept as name/value pairs in order.
  void AddUserDefinedField(const LString& name, const LString& value);
  void AddUnknownField(const LString& name, const LString& value);
  const StringList& UserDefinedFields() const { return xFields; }
  const StringList& UserDefinedFieldValues() const { return xFieldsContent; }
  const StringList& UnknownFields() const { return unknownFields; }
  const StringList& UnknownFieldValues() const { return unknownFieldsContent; }

  // Each throws `Xmsg` when the message is of another media type.
  ENUM_MediaTypeTextSubType TextSubType() const;
  ENUM_MediaTypeImageSubType ImageSubType() const;
  ENUM_MediaTypeAudioSubType AudioSubType() const;
  ENUM_MediaTypeVideoSubType VideoSubType() const;
  ENUM_MediaTypeApplicationSubType ApplicationSubType() const;
  ENUM_MediaTypeMultipartSubType MultipartSubType() const;
  ENUM_MediaTypeMessageSubType MessageSubType() const;

  static bool IsLinearWhiteSpace(const char c);

  // Parsing (mail_parse.cpp): the header fields of a message file into this message.
  void Parse(MailParseStream& stream);
  void ParseHeader(MailParseStream& stream);
  void ParseBody(MailParseStream& stream);
  LString GetField(MailParseStream& stream);
  LString UnfoldField(MailParseStream& stream) const;
  void ProcessField(const LString& name, const LString& value);
  void ParseMimeVersion(const LString& value);
  void ParseMediaType(const LString& value);
  void ParseTextSubType(const LString& value);
  void ParseMultipartSubType(const LString& value);
  void ParseImageSubType(const LString& value);
  void ParseAudioSubType(const LString& value);
  void ParseVideoSubType(const LString& value);
  void ParseApplicationSubType(const LString& value);
  void ParseMessageSubType(const LString& value);
  void ParseContentTransferEncoding(const LString& value);
  void ParseContentDescription(const LString& value) { contentDescription = value; }
  void ParseDate(const LString& value);
  void ParseResentDate(const LString& value);
  void ParseReturnPath(const LString& value) { returnPath = value; }
  void ParseReceived(const LString& value) { received.Append(value); }

 private:
  void BecomeMixed(const char* operation);
  void AppendText(const LString& text, ENUM_MediaTypeTextSubType subType);
  void RequireType(ENUM_MediaType wanted, const char* word) const;

  ENUM_MessageStandard messageStandard = MS_RFC822;
  bool collapsedHeaderAllowed = false;
  LString mimeVersion;
  ENUM_MediaType mediaType = MT_UNKNOWN;
  LString attachmentName;
  MediaSubTypes subTypes;
  ENUM_ContentTransferEncoding contentTransferEncoding = CTE_7BIT;
  LString contentDescription;
  LString boundary;
  MessageBodyPartCollection bodyMultipart;
  MediaType body{MT_UNKNOWN, CTE_BASE64};
  DateTime date;
  DateTime resentDate;
  LString returnPath;
  StringList received;
  LString from, sender, replyTo, resentFrom, resentSender, resentFromList, resentReplyTo, to, resentTo, cc,
      resentCc, bcc, resentBcc, messageId, resentMessageId, inReplyTo, references, keywords, subject, comments,
      encrypted;
  StringList xFields, xFieldsContent;
  StringList unknownFields, unknownFieldsContent;
};
