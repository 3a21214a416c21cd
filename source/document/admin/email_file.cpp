#include "document/admin/email_file.h"

#include <functional>

#include "collect/containers/container_stream.h"
#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\document\\emailfmt"

KS_DEFINE_TYPED_ITEM(EmailSegment)
KS_DEFINE_TYPED_ITEM(EmailOption)
KS_DEFINE_TYPED_ITEM(EmailHeaderEntry)

namespace {

constexpr char kInvalidEmailFile[] = "Invalid email file";

std::string HeaderKey(const LString& name) { return std::string(name.c_str(), name.length()); }

// One list of the header: the count (checked against the bytes left), then each element.
void StreamEmailList(RecordIo& io, const char* name, DWORD count, const std::function<void(DWORD)>& writeOne,
                     const std::function<void()>& readOne) {
  StreamFieldName field(io.Stream(), name);
  if (!io.Reading()) {
    container_stream::WriteCount(*io.in, count);
    for (DWORD i = 0; i < count; ++i) {
      container_stream::ElementField element(io.Stream(), name, i);
      writeOne(i);
    }
    return;
  }
  const DWORD read = ReadRecordCount(*io.out, "EmailFileHeader");
  for (DWORD i = 0; i < read; ++i) {
    container_stream::ElementField element(io.Stream(), name, i);
    readOne();
  }
}

}  // namespace

DWORD EmailSegment::EncodingOf(const LString& fileName) {
  const LString extension = to_upper(JustExtension(fileName));
  return extension == "TXT" ? 0 : 1;
}

bool EmailFileHeader::SetHeaderEntry(const LString& name, const LString& value, bool add) {
  const auto found = headers.find(HeaderKey(name));
  if (found != headers.end()) {
    found->second.Value(value);
    return true;
  }
  if (!add) return false;
  EmailHeaderEntry entry;
  entry.Name(name);
  entry.Value(value);
  headers.emplace(HeaderKey(name), entry);
  return true;
}

const EmailHeaderEntry* EmailFileHeader::FindHeaderEntry(const LString& name) const {
  const auto found = headers.find(HeaderKey(name));
  return found == headers.end() ? nullptr : &found->second;
}

const EmailHeaderEntry& EmailFileHeader::GetHeaderEntry(unsigned int index) const {
  ::CheckCondition(index >= headers.size(), kSourcePath, __LINE__, "index < size_t(headers->Count())", kPreCondition,
                   true);
  return std::next(headers.begin(), index)->second;
}

bool EmailFileHeader::SetOption(unsigned int key, unsigned int value, bool add) {
  const auto found = options.find(key);
  if (found != options.end()) {
    found->second.Value(value);
    return true;
  }
  if (!add) return false;
  EmailOption option;
  option.Key(key);
  option.Value(value);
  options.emplace(key, option);
  return true;
}

const EmailOption* EmailFileHeader::FindOption(unsigned int key) const {
  const auto found = options.find(key);
  return found == options.end() ? nullptr : &found->second;
}

unsigned int EmailFileHeader::GetOption(unsigned int index) const {
  ::CheckCondition(index >= options.size(), kSourcePath, __LINE__, "index < size_t(options->Count())", kPreCondition,
                   true);
  return std::next(options.begin(), index)->second.Value();
}

const EmailSegment& EmailFileHeader::GetSegment(unsigned int index) const {
  ::CheckCondition(index >= segments.size(), kSourcePath, __LINE__, "index < segments->Count()", kPreCondition, true);
  return segments[index];
}

void EmailFileHeader::_Streamer(InStream* inStream, OutStream* outStream, EmailFileHeader& a) {
  RecordIo io(inStream, outStream);
  StreamGroup group(io.Stream(), "EmailFileHeader");
  // Read into a fresh header, so that a refused file leaves nothing behind.
  EmailFileHeader read;
  EmailFileHeader& target = io.Reading() ? read : a;
  io.Member("sig", target.sig);
  io.Member("ver", target.ver);

  std::vector<EmailSegment> segmentList(a.segments);
  std::vector<const EmailOption*> optionList;
  for (const auto& entry : a.options) optionList.push_back(&entry.second);
  std::vector<const EmailHeaderEntry*> headerList;
  for (const auto& entry : a.headers) headerList.push_back(&entry.second);

  StreamEmailList(
      io, "segments", static_cast<DWORD>(segmentList.size()), [&](DWORD i) { *io.in << segmentList[i]; },
      [&] {
        EmailSegment segment;
        *io.out >> segment;
        read.segments.push_back(segment);
      });
  StreamEmailList(
      io, "options", static_cast<DWORD>(optionList.size()), [&](DWORD i) { *io.in << *optionList[i]; },
      [&] {
        EmailOption option;
        *io.out >> option;
        if (!read.options.emplace(option.Key(), option).second) ThrowXmsg(kInvalidEmailFile);
      });
  StreamEmailList(
      io, "headers", static_cast<DWORD>(headerList.size()), [&](DWORD i) { *io.in << *headerList[i]; },
      [&] {
        EmailHeaderEntry entry;
        *io.out >> entry;
        if (!read.headers.emplace(HeaderKey(entry.Name()), entry).second) ThrowXmsg(kInvalidEmailFile);
      });
  group.End();
  if (io.Reading()) a = read;
}
