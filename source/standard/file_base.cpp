#include "standard/file_base.h"

#include <atomic>
#include <climits>
#include <cstddef>
#include <vector>

#include "platform/file_system.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_exception.h"
#include "standard/formatters.h"
#include "standard/native_path.h"
#include "system/module_owned.h"

#define kSourcePath "source\\collect\\filebase"

namespace {

// Open flags of the low-level open, as the original runtime numbers them.
constexpr int kAccessMask = 0x3;
constexpr int kWriteOnly = 0x1;
constexpr int kReadWrite = 0x2;
constexpr int kAppend = 0x8;
constexpr int kCreate = 0x100;
constexpr int kTruncate = 0x200;
constexpr int kExclusive = 0x400;
constexpr int kDenyBoth = 0x10;
constexpr int kDenyWrite = 0x20;
constexpr int kDenyRead = 0x30;
constexpr int kDenyNone = 0x40;
constexpr int kPermitWrite = 0x80;
constexpr int kPermitRead = 0x100;

constexpr DWORD kCopyChunk = 32768;

std::atomic<FileBase::RetryWait> g_retryWait{nullptr};

int Sharing(bool denyRead, bool denyWrite) {
  if (denyRead && denyWrite) return kDenyBoth;
  if (denyRead) return kDenyRead;
  if (denyWrite) return kDenyWrite;
  return kDenyNone;
}

platform::OpenRequest RequestOf(int flags, int sharing, int permission) {
  platform::OpenRequest r;
  int access = flags & kAccessMask;
  r.read = access != kWriteOnly;
  r.write = access == kWriteOnly || access == kReadWrite;
  r.append = (flags & kAppend) != 0;
  r.create = (flags & kCreate) != 0;
  r.createNew = (flags & kCreate) && (flags & kExclusive);
  r.truncate = (flags & kTruncate) != 0;
  r.denyRead = sharing == kDenyBoth || sharing == kDenyRead;
  r.denyWrite = sharing == kDenyBoth || sharing == kDenyWrite;
  r.readOnlyWhenCreated = (permission & kPermitRead) && !(permission & kPermitWrite);
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FileBase

FileBase::FileBase() = default;

FileBase::~FileBase() { flushPending = false; }

bool FileBase::Open(const LString& fileName, const char*, int) {
  name = fileName;
  return true;
}

bool FileBase::Close() { return true; }

DWORD FileBase::WriteAt(DWORD position, const void* data, DWORD length) {
  Position(position);
  return Write(data, length);
}

DWORD FileBase::ReadAt(DWORD position, void* buffer, DWORD length) const {
  Position(position);
  return Read(buffer, length);
}

void FileBase::OpenAttempts(const unsigned int& attempts, const unsigned int& delay) {
  if (attempts == 0 || delay == 0) {
    maxAttempts = 0;
    retryDelay = 0;
  } else {
    maxAttempts = attempts;
    retryDelay = delay;
  }
}

const FileMode& FileBase::GetFileMode() const {
  KS_REQUIRE(IsOpen());
  return mode;
}

LString FileBase::ReadLine() const {
  LString line;
  if (!IsOpen()) return line;
  while (!Eof()) {
    char c = 0;
    if (Read(&c, 1) == 0) continue;
    if (c == '\r') continue;
    if (c == '\n') break;
    line += c;
  }
  return line;
}

// Never destroyed: file objects that are statics themselves may close after the function
// statics of the run are gone.
_SysCriticalSection& FileBase::GetCritical() {
  static ProcessLifetime<_SysCriticalSection> lock(kSourcePath, __LINE__);
  return lock.get();
}

FileBase::RetryWait FileBase::SetRetryWait(RetryWait wait) { return g_retryWait.exchange(wait); }

void FileBase::RetryWaitFor(unsigned int milliseconds) {
  if (RetryWait wait = g_retryWait.load()) {
    wait(milliseconds);
  } else {
    platform::SleepMilliseconds(milliseconds);
  }
}

// ---------------------------------------------------------------------------------------------
// PhysicalFile: opening and closing

PhysicalFile::PhysicalFile() = default;

PhysicalFile::~PhysicalFile() {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  ShutDown(handle);
}

bool PhysicalFile::ShutDown(int*& holder) {
  _BeginCriticalSection hold(GetCritical(), &holder, kSourcePath, __LINE__);
  if (!holder) return true;
  bool ok = true;
  if (*holder != -1) {
    int error = 0;
    if (platform::CloseFile(*holder, error) != 0) {
      DebugString("Error - physical ::close failed on file ", kSourcePath, __LINE__);
      ok = false;
    }
  }
  *holder = -1;
  holder = nullptr;
  return ok;
}

bool PhysicalFile::Close() {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  return ShutDown(handle);
}

bool PhysicalFile::IsOpen() const { return handle != nullptr && *handle != -1; }

bool PhysicalFile::Open(const LString& fileName, const int& flags, const int& sharing,
                        const int& permission, const char* sourceFile, const int& sourceLine) {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  Close();
  FileBase::Open(fileName, sourceFile, sourceLine);
  KS_REQUIRE(handle == NULL);
  descriptor = -1;
  handle = &descriptor;

  platform::OpenRequest request = RequestOf(flags, sharing, permission);
  int error = 0;
  DWORD attempt = 0;
  for (;;) {
    *handle = platform::OpenFile(NativePath(name), request, error);
    if (maxAttempts == 0 || *handle != -1) break;
    ++attempt;
    if (attempt >= maxAttempts) {
      DebugString("PhysicalFile::Open: Error: could not open file " + name +
                      ", maxAttempts exceeded, attempt=" + DWord2Str(attempt),
                  kSourcePath, __LINE__);
      break;
    }
    DebugString("PhysicalFile::Open: Warning: could not open file " + name + ", retrying in " +
                    DWord2Str(retryDelay) + " milliseconds, attempt=" + DWord2Str(attempt) +
                    ", maxAttempts=" + DWord2Str(maxAttempts),
                kSourcePath, __LINE__);
    RetryWaitFor(retryDelay);
  }
  if (*handle == -1) {
    DebugString("File Error whilst opening file " + name, kSourcePath, __LINE__);
    DebugString("Error was : " + LargeInt2Str(error) + " : " + SystemErrorText(error), kSourcePath,
                __LINE__);
  }
  return *handle != -1;
}

bool PhysicalFile::Open(const LString& fileName, const char* sourceFile, int sourceLine) {
  mode = fm_Binary;
  allowShortRead = false;
  return Open(fileName, kReadWrite | kCreate | fm_Binary, kDenyBoth, kPermitRead | kPermitWrite,
              sourceFile, sourceLine);
}

bool PhysicalFile::OpenReadOnly(const LString& fileName, const FileMode& fileMode,
                                const bool& exclusive, const char* sourceFile, int sourceLine) {
  return OpenReadOnlyEx(fileName, fileMode, exclusive, true, sourceFile, sourceLine);
}

bool PhysicalFile::OpenReadOnlyEx(const LString& fileName, const FileMode& fileMode,
                                  const bool& denyRead, const bool& denyWrite,
                                  const char* sourceFile, int sourceLine) {
  mode = fileMode;
  allowShortRead = true;
  return Open(fileName, 0 | fileMode, Sharing(denyRead, denyWrite), 0, sourceFile, sourceLine);
}

bool PhysicalFile::OpenWriteOnly(const LString& fileName, const FileMode& fileMode,
                                 const bool& append, const FileCreateMode& createMode,
                                 const char* sourceFile, int sourceLine) {
  return OpenWriteOnlyEx(fileName, fileMode, append, createMode, true, true, sourceFile,
                         sourceLine);
}

bool PhysicalFile::OpenWriteOnlyEx(const LString& fileName, const FileMode& fileMode,
                                   const bool& append, const FileCreateMode& createMode,
                                   const bool& denyRead, const bool& denyWrite,
                                   const char* sourceFile, int sourceLine) {
  mode = fileMode;
  allowShortRead = true;
  int flags = kWriteOnly | fileMode | createMode | (append ? kAppend : 0);
  int permission = createMode != fc_OpenExisting ? kPermitWrite : 0;
  return Open(fileName, flags, Sharing(denyRead, denyWrite), permission, sourceFile, sourceLine);
}

bool PhysicalFile::OpenReadWrite(const LString& fileName, const FileMode& fileMode,
                                 const bool& append, const FileCreateMode& createMode,
                                 const char* sourceFile, int sourceLine) {
  mode = fileMode;
  allowShortRead = true;
  int flags = kReadWrite | fileMode | createMode | (append ? kAppend : 0);
  int permission = createMode != fc_OpenExisting ? (kPermitRead | kPermitWrite) : 0;
  return Open(fileName, flags, kDenyBoth, permission, sourceFile, sourceLine);
}

// ---------------------------------------------------------------------------------------------
// PhysicalFile: positions, reads and writes

void PhysicalFile::RequireOpen(int) const {
  KS_REQUIRE(handle != NULL);
  KS_REQUIRE(*handle != -1);
}

DWORD PhysicalFile::Length() const {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  DWORD position = Position();
  const_cast<PhysicalFile*>(this)->Flush();
  int error = 0;
  std::int64_t end = platform::SeekFile(*handle, 0, platform::SeekFrom::end, error);
  if (end < 0) ThrowXmsg("Failed to seek end on " + name + "\nReason: " + SystemErrorText(error));
  Position(position);
  return static_cast<DWORD>(end);
}

DWORD PhysicalFile::Position(const DWORD& position) const {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  const_cast<PhysicalFile*>(this)->Flush();
  int error = 0;
  std::int64_t at = platform::SeekFile(*handle, position, platform::SeekFrom::start, error);
  if (at < 0)
    ThrowXmsg("Failed to seek position " + DWord2Str(position) + " on " + name + "\nReason: " +
              SystemErrorText(error));
  return static_cast<DWORD>(at);
}

DWORD PhysicalFile::Position() const {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  int error = 0;
  std::int64_t at = platform::SeekFile(*handle, 0, platform::SeekFrom::current, error);
  if (at < 0) ThrowXmsg("Failed to read position on " + name + "\nReason: " + SystemErrorText(error));
  return static_cast<DWORD>(at);
}

DWORD PhysicalFile::End() const { return Position(Length()); }

bool PhysicalFile::Eof() const { return Position() >= Length(); }

DWORD PhysicalFile::Write(const void* data, const DWORD& length) {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  KS_REQUIRE(length <= UINT_MAX -1);
  if (mode == fm_Text) return WriteText(static_cast<const char*>(data), length);
  int error = 0;
  std::int64_t n = platform::WriteFile(*handle, data, length, error);
  if (n < 0) ThrowXmsg("Failed to write on " + name + "\nReason: " + SystemErrorText(error));
  if (static_cast<DWORD>(n) != length) ThrowXmsg("Failed to write full record on " + name);
  return static_cast<DWORD>(n);
}

// One positioned system call (a file opened for appending still appends, as a seek and a
// write would); text files go the long way.
DWORD PhysicalFile::WriteAt(DWORD position, const void* data, DWORD length) {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  if (mode == fm_Text) return FileBase::WriteAt(position, data, length);
  KS_REQUIRE(length <= UINT_MAX -1);
  Flush();
  int error = 0;
  std::int64_t n = platform::WriteFileAt(*handle, data, length, position, error);
  if (n < 0) ThrowXmsg("Failed to write on " + name + "\nReason: " + SystemErrorText(error));
  if (static_cast<DWORD>(n) != length) ThrowXmsg("Failed to write full record on " + name);
  return static_cast<DWORD>(n);
}

DWORD PhysicalFile::ReadAt(DWORD position, void* buffer, DWORD length) const {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  if (mode == fm_Text) return FileBase::ReadAt(position, buffer, length);
  KS_REQUIRE(length <= UINT_MAX -1);
  const_cast<PhysicalFile*>(this)->Flush();
  int error = 0;
  std::int64_t n = platform::ReadFileAt(*handle, buffer, length, position, error);
  if (n < 0) ThrowXmsg("Failed to read on " + name + "\nReason: " + SystemErrorText(error));
  const DWORD count = static_cast<DWORD>(n);
  if (!allowShortRead && count != length) ThrowXmsg("Failed to read full record on " + name);
  return count;
}

// Each line feed goes out as carriage return and line feed; the count is of the caller's bytes.
DWORD PhysicalFile::WriteText(const char* data, DWORD length) {
  std::vector<char> out;
  out.reserve(length + length / 16 + 2);
  for (DWORD i = 0; i < length; ++i) {
    if (data[i] == '\n') out.push_back('\r');
    out.push_back(data[i]);
  }
  int error = 0;
  std::int64_t n = platform::WriteFile(*handle, out.data(), out.size(), error);
  if (n < 0) ThrowXmsg("Failed to write on " + name + "\nReason: " + SystemErrorText(error));
  if (static_cast<std::size_t>(n) != out.size()) ThrowXmsg("Failed to write full record on " + name);
  return length;
}

DWORD PhysicalFile::Read(void* buffer, const DWORD& length) const {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  KS_REQUIRE(length <= UINT_MAX -1);
  const_cast<PhysicalFile*>(this)->Flush();
  DWORD count = 0;
  if (mode == fm_Text) {
    count = ReadText(static_cast<char*>(buffer), length);
  } else {
    int error = 0;
    std::int64_t n = platform::ReadFile(*handle, buffer, length, error);
    if (n < 0) ThrowXmsg("Failed to read on " + name + "\nReason: " + SystemErrorText(error));
    count = static_cast<DWORD>(n);
  }
  if (!allowShortRead && count != length) ThrowXmsg("Failed to read full record on " + name);
  return count;
}

// Reads until `length` bytes are delivered or the file ends, turning carriage return and line
// feed into line feed. A carriage return last in a block looks at the byte after it: a line
// feed is taken with it, anything else is left for the next read.
DWORD PhysicalFile::ReadText(char* buffer, DWORD length) const {
  DWORD count = 0;
  int error = 0;
  while (count < length) {
    std::int64_t n = platform::ReadFile(*handle, buffer + count, length - count, error);
    if (n < 0) ThrowXmsg("Failed to read on " + name + "\nReason: " + SystemErrorText(error));
    if (n == 0) break;
    DWORD end = count + static_cast<DWORD>(n);
    bool endsInReturn = buffer[end - 1] == '\r';
    DWORD out = count;
    for (DWORD i = count; i < end; ++i) {
      if (buffer[i] == '\r' && i + 1 < end && buffer[i + 1] == '\n') continue;
      buffer[out++] = buffer[i];
    }
    if (endsInReturn) {
      char next = 0;
      std::int64_t m = platform::ReadFile(*handle, &next, 1, error);
      if (m < 0) ThrowXmsg("Failed to read on " + name + "\nReason: " + SystemErrorText(error));
      if (m == 1) {
        if (next == '\n') {
          buffer[out - 1] = '\n';
        } else {
          platform::SeekFile(*handle, -1, platform::SeekFrom::current, error);
        }
      }
    }
    count = out;
  }
  return count;
}

void PhysicalFile::Truncate() {
  if (Length() > 0 && !Eof()) {
    RequireOpen(__LINE__);
    int error = 0;
    if (platform::ResizeFile(*handle, static_cast<std::int64_t>(Position()) + 1, error) != 0)
      ThrowXmsg("Failed to change size of " + name + "\nReason: " + SystemErrorText(error));
  }
}

void PhysicalFile::Clear() {
  Position(0);
  if (Length() > 0 && !Eof()) {
    RequireOpen(__LINE__);
    int error = 0;
    if (platform::ResizeFile(*handle, Position(), error) != 0)
      ThrowXmsg("Failed to change size of " + name + "\nReason: " + SystemErrorText(error));
  }
}

void PhysicalFile::ForceFlush() { flushPending = true; }

// The commit goes through a second descriptor of the same file, which is synced and closed.
void PhysicalFile::Flush() {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  if (!flushPending) return;
  int duplicate = platform::DuplicateFile(*handle);
  if (duplicate < 0) ThrowXfatal("Failed to create duplicate during flush on physical file " + name);
  bool synced = platform::SyncFile(duplicate);
  int error = 0;
  if (platform::CloseFile(duplicate, error) != 0 || !synced)
    ThrowXfatal("Failed close dup during flush on physical file " + name);
  flushPending = false;
}

bool PhysicalFile::SyncData() {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  return platform::SyncFile(*handle);
}

// ---------------------------------------------------------------------------------------------
// PhysicalFile: copies

// Each chunk asks for what is left of the file at most, so that a file that refuses short
// reads copies too.
void PhysicalFile::CloneFile(FileBase& dest) {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  KS_REQUIRE(IsOpen());
  KS_REQUIRE(dest.IsOpen());
  KS_REQUIRE(dest.Length() == 0);
  DWORD remembered = Position();
  Position(0);
  std::vector<char> chunk(kCopyChunk);
  DWORD length = Length();
  while (!Eof()) {
    DWORD at = Position();
    DWORD want = length - at < kCopyChunk ? length - at : kCopyChunk;
    DWORD got = Read(chunk.data(), want);
    if (got == 0) break;
    dest.Write(chunk.data(), got);
  }
  Position(remembered);
}

void PhysicalFile::CloneFile(const int& target) {
  _BeginCriticalSection hold(GetCritical(), this, kSourcePath, __LINE__);
  RequireOpen(__LINE__);
  int duplicate = platform::DuplicateFile(*handle);
  if (duplicate < 0) {
    LString text = "PhysicalFile::CloneFile: Error: filename=" + name + ", can't duplicate handle";
    DebugString(text, kSourcePath, __LINE__);
    ThrowXmsg(text);
  }
  int error = 0;
  std::int64_t remembered = platform::SeekFile(*handle, 0, platform::SeekFrom::current, error);
  platform::SeekFile(duplicate, 0, platform::SeekFrom::start, error);
  bool failed = false;
  std::vector<char> chunk(kCopyChunk);
  for (;;) {
    std::int64_t n = platform::ReadFile(duplicate, chunk.data(), chunk.size(), error);
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;
    std::int64_t written = platform::WriteFile(target, chunk.data(), static_cast<std::size_t>(n), error);
    if (written != n) {
      failed = true;
      break;
    }
  }
  platform::CloseFile(duplicate, error);
  platform::SeekFile(*handle, remembered, platform::SeekFrom::start, error);
  if (failed) {
    LString text = "PhysicalFile::CloneFile: Error: filename=" + name +
                   ", can't seek to old position=" + LargeInt2Str(static_cast<std::int32_t>(remembered));
    DebugString(text, kSourcePath, __LINE__);
    ThrowXmsg(text);
  }
}

LString SystemErrorText(int error) { return LString(platform::ErrorText(error).c_str()); }
