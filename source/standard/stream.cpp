#include "standard/stream.h"

#include <exception>
#include <vector>

#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/mem_buffer.h"

#define kSourcePath "source\\standard\\basestrm"

// The field path: names from bottom to top (the callers' texts, not copied) and the level.
struct Stream_FieldList {
  std::vector<const char*> names;
  DWORD indent = 0;
};

StreamIndents::StreamIndents() = default;
StreamIndents::~StreamIndents() = default;

void StreamIndents::IncIndent() const {
  if (fields_) ++fields_->indent;
}

void StreamIndents::DecIndent() const {
  if (fields_ && fields_->indent > 0) --fields_->indent;
}

void StreamIndents::DoStreamIndents(const bool& on) {
  if (!on) return;
  const Stream_FieldList* fields = fields_.get();
  KS_REQUIRE(fields == NULL);
  fields_ = std::make_unique<Stream_FieldList>();
}

void StreamIndents::Push(const char* name) const {
  if (!fields_) return;
  KS_REQUIRE(name != NULL);
  fields_->names.push_back(name);
}

void StreamIndents::Pop() const noexcept {
  if (fields_ && !fields_->names.empty()) fields_->names.pop_back();
}

LString StreamIndents::LastField() const {
  if (!fields_ || fields_->names.empty()) return LString();
  return LString(fields_->names.back());
}

LString StreamIndents::FullField() const {
  LString text;
  if (!fields_) return text;
  for (const char* name : fields_->names) {
    if (!text.empty()) text += ".";
    text += name;
  }
  return text;
}

DWORD StreamIndents::Indent() const { return fields_ ? fields_->indent : 0; }

void InStream::PutBuffer(const MemBuffer& buffer) {
  // A private copy: the buffer may be changed by another thread while the block is written.
  MemBuffer copy(buffer);
  PutData(copy.DataPtr(), copy.Len());
}

QWord OutStream::Available() const { return kUnknownAvailable; }

void OutStream::GetString(LString& text) const {
  StreamBlock block = ReadBlock(*this);
  text = LString(block.bytes.get(), 0, block.length);
}

void OutStream::GetBuffer(MemBuffer& buffer) const {
  StreamBlock block = ReadBlock(*this);
  buffer.Store(block.bytes.get(), block.length);
}

StreamBlock ReadBlock(const OutStream& source) {
  void* data = nullptr;
  unsigned int length = 0;
  try {
    source.GetData(data, length);
  } catch (...) {
    delete[] static_cast<char*>(data);
    throw;
  }
  return StreamBlock{std::unique_ptr<char[]>(static_cast<char*>(data)), length};
}

void StreamPairFault(const InStream* inStream, const OutStream* outStream, const char* sourcePath,
                     int line) {
  CheckCondition(!(inStream != NULL || outStream != NULL), sourcePath, line,
                 "inStream != NULL || outStream != NULL", kPreCondition, true);
  CheckCondition(!((inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL)),
                 sourcePath, line,
                 "(inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL)",
                 kPreCondition, true);
  ThrowXfatal("stream pair");  // not reached: the failed checks above are fatal
}

StreamGroup::StreamGroup(const StreamIndents& stream, const char* className) : stream_(stream) {
  if (!stream_.DoStreamIndents()) return;
  label_ = stream_.LastField() + " (" + className + ")";
  stream_.Push(label_.c_str());
  open_ = true;
  stream_.IncIndent();
}

StreamGroup::~StreamGroup() {
  if (open_) stream_.Pop();
}

void StreamGroup::End() {
  if (!open_) return;
  // Every field pushed inside the group must have been popped before it ends.
  KS_ASSERT(stream_.LastField() == label_);
  stream_.DecIndent();
  stream_.Pop();
  open_ = false;
}

// The system string: one counted block of its characters.
void LString::_Streamer(InStream* inStream, OutStream* outStream, LString& text) {
  KS_CHECK_STREAMS(inStream, outStream);
  if (inStream) {
    inStream->PutData(text.c_str(), text.length());
    return;
  }
  outStream->GetString(text);
}

InStream& LString::operator>>(InStream& sink) const {
  _Streamer(&sink, nullptr, const_cast<LString&>(*this));
  return sink;
}

InStream& operator<<(InStream& sink, const DateTime& value) {
  StreamGroup group(sink, "DateTime");
  DWORD julian = value.Julian(), seconds = value.Seconds();
  StreamMember(&sink, nullptr, "Julnum", julian);
  StreamMember(&sink, nullptr, "sec", seconds);
  group.End();
  return sink;
}

const OutStream& operator>>(const OutStream& source, DateTime& value) {
  OutStream* from = const_cast<OutStream*>(&source);
  StreamGroup group(source, "DateTime");
  DWORD julian = 0, seconds = 0;
  StreamMember(nullptr, from, "Julnum", julian);
  StreamMember(nullptr, from, "sec", seconds);
  group.End();
  value = DateTime(QWord{julian} | (QWord{seconds} << 32));
  return source;
}

InStream& operator<<(InStream& sink, const Time& value) {
  StreamGroup group(sink, "Time");
  DWORD seconds = value.Sec();
  StreamMember(&sink, nullptr, "sec", seconds);
  group.End();
  return sink;
}

const OutStream& operator>>(const OutStream& source, Time& value) {
  StreamGroup group(source, "Time");
  DWORD seconds = 0;
  StreamMember(nullptr, const_cast<OutStream*>(&source), "sec", seconds);
  group.End();
  value = Time(seconds);
  return source;
}
