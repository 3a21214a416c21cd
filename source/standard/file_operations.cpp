#include "standard/file_operations.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/os.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_exception.h"
#include "standard/find_files.h"
#include "standard/formatters.h"
#include "standard/native_path.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\standard\\fileops"

FileException::FailedDriveAccess::FailedDriveAccess(DWORD drive)
    : FileException(LString("Failed Drive Access") + DWord2Str(drive)) {}

namespace {

constexpr DWORD kAllOfIt = 0xFFFFFFFFu;
constexpr DWORD kCopyBlock = 128000;
// The bits kept in the stored word.
constexpr DWORD kStoredBits =
    kAttributeHidden | kAttributeSystem | kAttributeArchive | kAttributeTemporary;

// The path without one trailing separator, in the file system's form.
std::string AttributePath(const LString& path) {
  LString copy = path;
  if (!copy.empty() && IsPathSeparator(copy[copy.length() - 1])) copy.truncate(copy.length() - 1);
  return NativePath(copy);
}

DWORD DefaultStoredBits(const platform::FileStatus& status) {
  return status.isDirectory ? 0u : static_cast<DWORD>(kAttributeArchive);
}

bool TestBits(const LString& path, DWORD mask) {
  DWORD word = 0;
  return GetFileAttributeWord(path, word) && (word & mask) == mask;
}

bool ChangeBits(const LString& path, DWORD add, DWORD remove) {
  DWORD word = 0;
  if (!GetFileAttributeWord(path, word)) return false;
  return SetFileAttributeWord(path, (word | add) & ~remove);
}

// An open descriptor that closes itself.
class Descriptor {
 public:
  Descriptor() = default;
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  bool Open(const LString& path, const platform::OpenRequest& request) {
    int error = 0;
    fd_ = platform::OpenFile(NativePath(path), request, error);
    return fd_ >= 0;
  }
  void Close() {
    int error = 0;
    if (fd_ >= 0) platform::CloseFile(fd_, error);
    fd_ = -1;
  }
  int fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

platform::OpenRequest ReadExclusive() {
  platform::OpenRequest r;
  r.read = true;
  r.denyRead = r.denyWrite = true;
  return r;
}

platform::OpenRequest WriteExclusive(bool append, bool truncate) {
  platform::OpenRequest r;
  r.read = false;
  r.write = true;
  r.append = append;
  r.create = true;
  r.truncate = truncate;
  r.denyRead = r.denyWrite = true;
  return r;
}

// Copies the source's range (first to last inclusive, 0xFFFFFFFF meaning the start or the
// end) onto the destination's position.
void RangeCopy(int source, int destination, DWORD first, DWORD last) {
  platform::FileStatus status;
  if (!platform::GetFileStatus(source, status)) throw FileException::FailedRead();
  std::uint64_t size = status.size;
  std::uint64_t start = first == kAllOfIt ? 0 : first;
  std::uint64_t end = last == kAllOfIt ? size : static_cast<std::uint64_t>(last) + 1;
  if (last == kAllOfIt && size == 0) return;
  if (start >= end || size < end) throw FileException::FailedRead();
  std::uint64_t remaining = end - start;

  std::unique_ptr<char[]> buffer(new (std::nothrow) char[std::min<std::uint64_t>(remaining, kCopyBlock)]);
  if (!buffer) throw FileException::FailedBuffer();
  int error = 0;
  if (platform::SeekFile(source, 0, platform::SeekFrom::current, error) != static_cast<std::int64_t>(start) &&
      platform::SeekFile(source, static_cast<std::int64_t>(start), platform::SeekFrom::start, error) < 0)
    throw FileException::FailedSeek();
  std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kCopyBlock));
  while (remaining != 0) {
    std::int64_t got = platform::ReadFile(source, buffer.get(), want, error);
    if (got <= 0) break;
    if (platform::WriteFile(destination, buffer.get(), static_cast<std::size_t>(got), error) != got)
      throw FileException::FailedWrite();
    remaining -= static_cast<std::uint64_t>(got);
    want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kCopyBlock));
  }
  if (remaining != 0) throw FileException::FailedRead();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Attributes

bool GetFileAttributeWord(const LString& path, DWORD& attributes) {
  std::string native = AttributePath(path);
  platform::FileStatus status;
  if (native.empty() || !platform::GetFileStatus(native, status)) return false;
  std::uint32_t stored = 0;
  DWORD word = platform::GetStoredAttributes(native, stored) ? (stored & kStoredBits)
                                                              : DefaultStoredBits(status);
  if (!status.writable) word |= kAttributeReadOnly;
  if (status.isDirectory) word |= kAttributeDirectory;
  attributes = word == 0 ? static_cast<DWORD>(kAttributeNormal) : word;
  return true;
}

bool SetFileAttributeWord(const LString& path, DWORD attributes) {
  std::string native = AttributePath(path);
  platform::FileStatus status;
  if (native.empty() || !platform::GetFileStatus(native, status)) return false;
  DWORD stored = attributes & kStoredBits;
  bool kept = stored == DefaultStoredBits(status) ? platform::ClearStoredAttributes(native)
                                                  : platform::SetStoredAttributes(native, stored);
  bool permitted = platform::SetWritable(native, !(attributes & kAttributeReadOnly));
  return kept && permitted;
}

bool IsFileReadOnly(const LString& path) { return TestBits(path, kAttributeReadOnly); }
bool SetFileToReadOnly(const LString& path) { return ChangeBits(path, kAttributeReadOnly, 0); }
bool SetFileToNotReadOnly(const LString& path) { return ChangeBits(path, 0, kAttributeReadOnly); }
bool IsFileHidden(const LString& path) { return TestBits(path, kAttributeHidden); }
bool SetFileToHidden(const LString& path) { return ChangeBits(path, kAttributeHidden, 0); }
bool SetFileToNotHidden(const LString& path) { return ChangeBits(path, 0, kAttributeHidden); }
bool IsFileSystem(const LString& path) { return TestBits(path, kAttributeSystem); }
bool SetFileToSystem(const LString& path) { return ChangeBits(path, kAttributeSystem, 0); }
bool SetFileToNotSystem(const LString& path) { return ChangeBits(path, 0, kAttributeSystem); }
bool IsFileDirectory(const LString& path) { return TestBits(path, kAttributeDirectory); }
bool IsFileChanged(const LString& path) { return TestBits(path, kAttributeArchive); }
bool SetFileToChanged(const LString& path) { return ChangeBits(path, kAttributeArchive, 0); }
bool SetFileToNotChanged(const LString& path) { return ChangeBits(path, 0, kAttributeArchive); }
bool IsFileTemporary(const LString& path) { return TestBits(path, kAttributeTemporary); }
bool SetFileToTemporary(const LString& path) { return ChangeBits(path, kAttributeTemporary, 0); }
bool SetFileToNotTemporary(const LString& path) { return ChangeBits(path, 0, kAttributeTemporary); }
bool IsFileCompressed(const LString& path) { return TestBits(path, kAttributeCompressed); }

// ---------------------------------------------------------------------------------------------
// Existence and size

bool Exists(const LString& path) { return !path.empty() && platform::PathExists(NativePath(path)); }

DateTime GetFileDateTime(const LString& path) {
  if (isWildCard(path)) return DateTime();
  platform::FileStatus status;
  if (platform::GetFileStatus(NativePath(path), status) && status.writeTime != 0) {
    WORD date = 0, time = 0;
    PackDosDateTime(status.writeTime, date, time);
    return DosDateTime(date, time);
  }
  FFblk block;
  if (FindFirst(path, &block, 55) == 0) {
    DateTime value;
    value << block;
    return value;
  }
  return DateTime();
}

DWORD GetFileSize(const LString& path) {
  if (isWildCard(path)) return 0;
  platform::FileStatus status;
  if (!platform::GetFileStatus(NativePath(path), status) || status.isDirectory) return 0;
  return static_cast<DWORD>(status.size & 0xFFFFFFFFu);
}

DWORD FileLength(const LString& path) {
  platform::FileStatus status;
  if (path.empty() || !platform::GetFileStatus(NativePath(path), status)) return 0;
  return static_cast<DWORD>(status.size & 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------------------------
// Copies, moves, renames and deletes

void FileAppend(const LString& source, const LString& destination, const DWORD& first,
                const DWORD& last) {
  LString head = "failed file append\n from " + source + "\nto " + destination;
  Descriptor from, to;
  try {
    if (!from.Open(source, ReadExclusive())) throw FileException::FailedOpen();
    if (!to.Open(destination, WriteExclusive(true, false))) throw FileException::FailedCreate();
    RangeCopy(from.fd(), to.fd(), first, last);
  } catch (const FileException& e) {
    from.Close();
    to.Close();
    ThrowXmsg(head + "\n" + e.why());
  } catch (...) {
    from.Close();
    to.Close();
    ThrowXmsg(head);
  }
}

bool FileCopy(const LString& source, const LString& destination, const bool& keepTime,
              const DWORD& first, const DWORD& last) {
  LString head = "failed file copy\n from " + source + "\nto " + destination;
  Descriptor from, to;
  bool destinationOpened = false;
  DWORD attributes = 0;
  try {
    if (!GetFileAttributeWord(source, attributes)) ThrowXmsg(head);
    if (!from.Open(source, ReadExclusive())) ThrowXmsg(head);
    platform::FileStatus status;
    platform::GetFileStatus(from.fd(), status);
    if (!to.Open(destination, WriteExclusive(false, true))) ThrowXmsg(head);
    destinationOpened = true;
    RangeCopy(from.fd(), to.fd(), first, last);
    if (keepTime) platform::SetFileWriteTime(to.fd(), status.writeTime);
    from.Close();
    to.Close();
  } catch (...) {
    from.Close();
    to.Close();
    if (destinationOpened) {
      try {
        FileDelete(destination);
      } catch (...) {
        // The copy's own failure is the one reported.
      }
    }
    try {
      throw;
    } catch (const FileException& e) {
      ThrowXmsg(head + "\n" + e.why());
    } catch (...) {
      ThrowXmsg(head);
    }
  }
  return SetFileAttributeWord(destination, attributes & ~static_cast<DWORD>(kAttributeDirectory));
}

void FileMove(const LString& source, const LString& destination, const DWORD& first,
              const DWORD& last) {
  LString head = "failed file move from " + source + " to " + destination;
  try {
    FileCopy(source, destination, true, first, last);
    SetFileAttributeWord(destination, kAttributeNormal);
    FileDelete(source);
  } catch (const Xmsg& e) {
    ThrowXmsg(head + " - " + e.why());
  } catch (...) {
    ThrowXmsg(head);
  }
}

int FileRename(const LString& oldPath, const LString& newPath) {
  int error = platform::RenamePath(NativePath(oldPath), NativePath(newPath));
  if (error != 0)
    ThrowXmsg("failed file rename\n from " + oldPath + "\nto " + newPath + "\n" +
              SystemErrorText(error));
  return 0;
}

int FileDelete(const LString& path) {
  std::string native = NativePath(path);
  if (platform::RemoveFile(native) == 0) return 0;
  DWORD attributes = 0;
  if (!GetFileAttributeWord(path, attributes)) ThrowXmsg("Failed to get file attributes");
  SetFileAttributeWord(path, kAttributeNormal);
  int error = platform::RemoveFile(native);
  if (error == 0) return 0;
  SetFileAttributeWord(path, attributes);
  ThrowXmsg("failed file delete on " + path + "\n" + SystemErrorText(error));
}

bool SyncFolderOf(const LString& path) {
  const std::string native = NativePath(path);
  const std::string::size_type slash = native.find_last_of('/');
  return platform::SyncFolder(slash == std::string::npos ? std::string(".") : native.substr(0, slash == 0 ? 1 : slash));
}

// ---------------------------------------------------------------------------------------------
// Lock probes

bool CanGetReadLock(const LString& path, const bool& exclusive) {
  PhysicalFile file;
  return file.OpenReadOnly(path, fm_Binary, exclusive, kSourcePath, __LINE__);
}

bool CanGetWriteLock(const LString& path) {
  PhysicalFile file;
  return file.OpenWriteOnly(path, fm_Binary, false, fc_OpenExisting, kSourcePath, __LINE__);
}

bool CanGetReadWriteLock(const LString& path) {
  PhysicalFile file;
  return file.OpenReadWrite(path, fm_Binary, false, fc_OpenExisting, kSourcePath, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Opening documents

bool LaunchFile(const LString& path, LString& error) {
  error = LString();
  const LString quoted = LString("\"") + path + "\"";
  int result = 0;
  std::string native = NativePath(path);
  if (!platform::PathExists(native)) {
    result = 2;
    error = "The file " + quoted + " was not found.";
  } else if (platform::OpenWithDesktop(NativePath(FullPathName(LString(native.c_str())))) != 0) {
    result = 31;
    error = "Unable to open the file " + quoted + ". File Association is not set up.";
  } else {
    return true;
  }
  DebugString("LaunchFile: Error: errorNo = " + LargeInt2Str(result) + ": " + error,
              kSourcePath, __LINE__);
  return false;
}
