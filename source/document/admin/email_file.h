// The stored mail file an administrator's client sends to the administration server: the
// header record `EmailFileHeader` (signature, format version, the attachments' segments, the
// numbered options and the header entries), followed in the file by the body text and the
// attachments' contents.
//
// XDR layout of the header (unsigned 32-bit words; texts as XDR strings):
//   sig        0xAABBCCDD
//   ver        1
//   segments   count, then per segment: name, length, encoding (0 text file, 1 other)
//   options    count, then per option in ascending key order: key, value
//   headers    count, then per entry in case-sensitive name order: name, value
// In named mode the fields are "sig", "ver", "segments", "options", "headers" inside a group
// "EmailFileHeader", each element a group "EmailSegment", "EmailOption" or
// "EmailHeaderEntry".
//
// A file read from outside that names an option key or a header name twice, or whose counts
// exceed its bytes, is refused with `Xmsg` "Invalid email file"; nothing is kept from it.
// Plain values, one thread at a time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "document/dataclass/data_record.h"

#define KS_EMAIL_SEGMENT_FIELDS(X)                              \
  X(FIELD, LString, name, Name, "name", Always)                 \
  X(FIELD, DWORD, length, Length, "length", Always)             \
  X(FIELD, DWORD, encoding, Encoding, "encoding", Always)

class EmailSegment : public DataRecord<EmailSegment, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "EmailSegment";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(EmailSegment, KS_EMAIL_SEGMENT_FIELDS)

  EmailSegment() = default;
  EmailSegment(const LString& fileName, DWORD size, DWORD fileEncoding)
      : name(fileName), length(size), encoding(fileEncoding) {}
  // 0 for a file whose extension is "TXT" in any letter case, else 1.
  static DWORD EncodingOf(const LString& fileName);
};

#define KS_EMAIL_OPTION_FIELDS(X)                      \
  X(FIELD, DWORD, key, Key, "key", Always)             \
  X(FIELD, DWORD, value, Value, "value", Always)

class EmailOption : public DataRecord<EmailOption, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "EmailOption";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(EmailOption, KS_EMAIL_OPTION_FIELDS)
};

#define KS_EMAIL_HEADER_ENTRY_FIELDS(X)                   \
  X(FIELD, LString, name, Name, "name", Always)           \
  X(FIELD, LString, value, Value, "value", Always)

class EmailHeaderEntry : public DataRecord<EmailHeaderEntry, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "EmailHeaderEntry";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(EmailHeaderEntry, KS_EMAIL_HEADER_ENTRY_FIELDS)
};

class EmailFileHeader {
 public:
  static constexpr DWORD kSignature = 0xAABBCCDD;
  static constexpr DWORD kVersion = 1;
  // The options and header entries the system uses.
  static constexpr unsigned int kIncludePasswordOption = 0;
  static constexpr unsigned int kIncludeFirmInformationOption = 1;

  EmailFileHeader() = default;
  virtual ~EmailFileHeader() = default;

  // Replaces the value of an entry of that name (true); else adds one when `add` (true), or
  // does nothing (false).
  bool SetHeaderEntry(const LString& name, const LString& value, bool add);
  const EmailHeaderEntry* FindHeaderEntry(const LString& name) const;
  // Fatal "index < size_t(headers->Count())" past the end.
  const EmailHeaderEntry& GetHeaderEntry(unsigned int index) const;
  unsigned int HeaderEntries() const { return static_cast<unsigned int>(headers.size()); }

  bool SetOption(unsigned int key, unsigned int value, bool add);
  const EmailOption* FindOption(unsigned int key) const;
  // Fatal "index < size_t(options->Count())" past the end.
  unsigned int GetOption(unsigned int index) const;
  unsigned int Options() const { return static_cast<unsigned int>(options.size()); }

  void Append(const EmailSegment& segment) { segments.push_back(segment); }
  const EmailSegment& GetSegment(unsigned int index) const;
  unsigned int Segments() const { return static_cast<unsigned int>(segments.size()); }

  bool Valid() const { return sig == kSignature && ver == kVersion; }

  // Writes the header into the sink or reads it from the source, whichever is given.
  static void _Streamer(InStream* inStream, OutStream* outStream, EmailFileHeader& a);
  KS_STREAM_MEMBERS(EmailFileHeader)

 private:
  DWORD sig = kSignature;
  DWORD ver = kVersion;
  std::vector<EmailSegment> segments;
  std::map<DWORD, EmailOption> options;
  std::map<std::string, EmailHeaderEntry> headers;
};

KS_DECLARE_TYPED_ITEM(EmailSegment)
KS_DECLARE_TYPED_ITEM(EmailOption)
KS_DECLARE_TYPED_ITEM(EmailHeaderEntry)
