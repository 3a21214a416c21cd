#include "standard/buffered_file.h"

#include "standard/binary_stream.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\bufferedfile"

namespace {

constexpr DWORD LARGEINT_MAX = 0x7FFFFFFFu;

// The stream checks name the stream "file", as the original's members did.
void RequireNoFile(const std::unique_ptr<BinaryStream>& file, int line) {
  CheckCondition(!(file == nullptr), kSourcePath, line, "file == NULL", kPreCondition, true);
}
void RequireFile(const std::unique_ptr<BinaryStream>& file, int line) {
  CheckCondition(!(file != nullptr), kSourcePath, line, "file != NULL", kPreCondition, true);
}
void CheckResult(LONG ret, int line) {
  CheckCondition(!(ret >= 0), kSourcePath, line, "ret >= 0", kAssertion, true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shared part

BufferedFileBase::BufferedFileBase() = default;

BufferedFileBase::~BufferedFileBase() { ShutDown(stream); }

bool BufferedFileBase::ShutDown(std::unique_ptr<BinaryStream>& file) {
  if (!file) return true;
  bool closed = file->Close();
  file.reset();
  return closed;
}

bool BufferedFileBase::Close() {
  FileBase::Close();
  return ShutDown(stream);
}

bool BufferedFileBase::IsOpen() const { return stream != nullptr && stream->IsOpen(); }

template <class OpenStream>
bool BufferedFileBase::OpenWith(const LString& fileName, const char* sourceFile, int sourceLine,
                                OpenStream openStream) {
  if (!Close()) return false;
  FileBase::Open(fileName, sourceFile, sourceLine);
  RequireNoFile(stream, __LINE__);
  mode = fm_Binary;
  auto made = std::make_unique<BinaryStream>();
  bool opened = openStream(*made);
  if (opened) stream = std::move(made);
  return opened;
}

BinaryStream& BufferedFileBase::Stream() const {
  RequireFile(stream, __LINE__);
  return *stream;
}

DWORD BufferedFileBase::End() const {
  KS_ASSERT(false);
  return 0;
}
bool BufferedFileBase::Eof() const {
  KS_ASSERT(false);
  return true;
}
void BufferedFileBase::Truncate() { KS_ASSERT(false); }
void BufferedFileBase::Clear() { KS_ASSERT(false); }
void BufferedFileBase::ForceFlush() { KS_ASSERT(false); }
void BufferedFileBase::Flush() { KS_ASSERT(false); }
void BufferedFileBase::CloneFile(FileBase&) { KS_ASSERT(false); }
void BufferedFileBase::CloneFile(const int&) { KS_ASSERT(false); }

// ---------------------------------------------------------------------------------------------
// Reading

bool ReadBufferedFile::Open(const LString& fileName, const char* sourceFile, int sourceLine) {
  return OpenWith(fileName, sourceFile, sourceLine, [&](BinaryStream& s) {
    if (!s.OpenReadOnly(fileName, fm_Binary, true, sourceFile, sourceLine))
      ThrowXmsg("Error - PhysicalFile::OpenReadOnly returned false");
    return true;
  });
}

DWORD ReadBufferedFile::Length() const {
  LONG ret = Stream().Length();
  CheckResult(ret, __LINE__);
  return static_cast<DWORD>(ret);
}

DWORD ReadBufferedFile::Position() const {
  LONG ret = Stream().Position();
  CheckResult(ret, __LINE__);
  return static_cast<DWORD>(ret);
}

DWORD ReadBufferedFile::Position(const DWORD& pos) const {
  BinaryStream& s = Stream();
  KS_ASSERT(pos <= LARGEINT_MAX);
  LONG ret = s.Position(static_cast<LONG>(pos));
  CheckResult(ret, __LINE__);
  return static_cast<DWORD>(ret);
}

DWORD ReadBufferedFile::Read(void* buffer, const DWORD& length) const {
  BinaryStream& s = Stream();
  int wanted = length > LARGEINT_MAX ? static_cast<int>(LARGEINT_MAX) : static_cast<int>(length);
  int count = s.Read(buffer, wanted);
  return count < 0 ? 0 : static_cast<DWORD>(count);
}

DWORD ReadBufferedFile::Write(const void*, const DWORD&) {
  KS_ASSERT(false);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Writing

bool WriteBufferedFile::Open(const LString& fileName, const char* sourceFile, int sourceLine) {
  return OpenWith(fileName, sourceFile, sourceLine, [&](BinaryStream& s) {
    if (!s.OpenWriteOnly(fileName, fm_Binary, false, fc_CreateNew, sourceFile, sourceLine))
      ThrowXmsg("Error - PhysicalFile::OpenWriteOnly returned false");
    return true;
  });
}

DWORD WriteBufferedFile::Write(const void* data, const DWORD& length) {
  BinaryStream& s = Stream();
  int wanted = length > LARGEINT_MAX ? static_cast<int>(LARGEINT_MAX) : static_cast<int>(length);
  int count = s.Write(data, wanted);
  return count < 0 ? 0 : static_cast<DWORD>(count);
}

DWORD WriteBufferedFile::Length() const {
  KS_ASSERT(false);
  return 0;
}
DWORD WriteBufferedFile::Position(const DWORD&) const {
  KS_ASSERT(false);
  return 0;
}
DWORD WriteBufferedFile::Position() const {
  KS_ASSERT(false);
  return 0;
}
DWORD WriteBufferedFile::Read(void*, const DWORD&) const {
  KS_ASSERT(false);
  return 0;
}
