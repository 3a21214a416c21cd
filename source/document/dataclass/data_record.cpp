#include "document/dataclass/data_record.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "collect/containers/container_stream.h"
#include "document/dataclass/data_record_impl.h"
#include "document/dataclass/record_classes.h"
#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "system/critical_section.h"

#define kSourcePath "source\\document\\dataclass\\record"

namespace {

// How many records this thread is reading, the outermost included.
thread_local DWORD g_recordReadDepth = 0;

// The registered classes, oldest first.
RecordClassInfo* g_firstRecordClass = nullptr;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Fixed character fields

LString ReadFixedText(const char* field, std::size_t size) {
  return LString(field, 0, static_cast<unsigned int>(strnlen(field, size)));
}

void WriteFixedText(char* field, std::size_t size, const LString& text) {
  if (size == 0) return;
  std::memset(field, 0, size);
  std::memcpy(field, text.c_str(), std::min<std::size_t>(text.length(), size - 1));
}

// ---------------------------------------------------------------------------------------------
// Streaming

namespace {

// Checks the pair (exactly one stream given) and answers whether that stream is in named mode.
bool NamedModeOfPair(InStream* inStream, OutStream* outStream) {
  KS_REQUIRE((inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL));
  return StreamOf(inStream, outStream).DoStreamIndents();
}

}  // namespace

RecordIo::RecordIo(InStream* inStream, OutStream* outStream)
    : in(inStream), out(outStream), named(NamedModeOfPair(inStream, outStream)) {}

void RequireRecordCondition(bool holds, const char* conditionText) {
  CheckCondition(!holds, kSourcePath, __LINE__, conditionText, kPreCondition, true);
}

RecordReadNesting::RecordReadNesting(const RecordIo& io) {
  if (!io.Reading()) return;
  if (g_recordReadDepth >= kMaxRecordNesting) ThrowXmsg("Records nested too deep");
  ++g_recordReadDepth;
  counted_ = true;
}

RecordReadNesting::~RecordReadNesting() {
  if (counted_) --g_recordReadDepth;
}

namespace {

// Streams one plain word of an old-form header: writes `expected`; reads the word into `read`.
void StreamHeaderWord(RecordIo& io, const char* name, DWORD expected, DWORD& read) {
  DWORD word = expected;
  io.Member(name, word);
  read = word;
}

[[noreturn]] void BadVersionWord(const char* className, DWORD found, DWORD expected) {
  ThrowXmsg(LString(className) + ": malformed record: the old-form version word is " + DWord2Str(found) +
            ", not " + DWord2Str(expected) + " (version == " + DWord2Str(expected) + ")");
}

}  // namespace

void StreamLegacyVersionWord(RecordIo& io, VersionId& version, DWORD word, const char* className) {
  DWORD read = 0;
  StreamHeaderWord(io, "version", word, read);
  if (io.Reading() && read != word) BadVersionWord(className, read, word);
  version = VersionId(word);
}

void StreamLegacyTagAndWord(RecordIo& io, VersionId& version, DWORD tag, DWORD word, const char* className) {
  DWORD ignored = 0, read = 0;
  StreamHeaderWord(io, "tag", tag, ignored);
  StreamHeaderWord(io, "version", word, read);
  if (io.Reading() && read != word) BadVersionWord(className, read, word);
  version = VersionId(word);
}

DWORD ReadRecordCount(const OutStream& source, const char* className) {
  unsigned int count = 0;
  {
    const LString countName = container_stream::CountName(source);
    StreamFieldName field(source, countName.c_str());
    source >> count;
  }
  const QWord available = source.Available();
  if (available != OutStream::kUnknownAvailable && count > available)
    ThrowXmsg(LString(className) + ": malformed record: a count of " + DWord2Str(count) + " items in " +
              DWord2Str(static_cast<DWORD>(std::min<QWord>(available, kAllBits))) + " bytes");
  return count;
}

// ---------------------------------------------------------------------------------------------
// The list of registered classes

void AddRecordClass(RecordClassInfo& info) {
  _BeginCriticalSection hold(DataDefinition::Critical(), &info, kSourcePath, __LINE__);
  info.next = nullptr;
  RecordClassInfo** link = &g_firstRecordClass;
  while (*link != nullptr) link = &(*link)->next;
  *link = &info;
}

void RemoveRecordClass(RecordClassInfo& info) {
  _BeginCriticalSection hold(DataDefinition::Critical(), &info, kSourcePath, __LINE__);
  for (RecordClassInfo** link = &g_firstRecordClass; *link != nullptr; link = &(*link)->next) {
    if (*link == &info) {
      *link = info.next;
      break;
    }
  }
  info.next = nullptr;
}

void ForEachRecordClass(const std::function<void(const RecordClassInfo&)>& visit) {
  std::vector<const RecordClassInfo*> classes;
  {
    _BeginCriticalSection hold(DataDefinition::Critical(), nullptr, kSourcePath, __LINE__);
    for (const RecordClassInfo* info = g_firstRecordClass; info != nullptr; info = info->next) classes.push_back(info);
  }
  for (const RecordClassInfo* info : classes) visit(*info);
}
