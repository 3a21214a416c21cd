#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/file_system.h"

namespace platform {

namespace {

std::string Reason(const char* what, const std::string& path, int errorNumber) {
  return std::string(what) + " " + path + ": " + std::strerror(errorNumber);
}

// The crash simulation of the tests: bytes to write before ending the process (-1: none).
std::atomic<long long> interruptAfter{-1};
std::atomic<int> interruptExitCode{0};

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all the bytes; under the crash simulation only the first ones, then ends the process.
bool WriteAll(int descriptor, const std::string& bytes, int& errorNumber) {
  const long long limit = interruptAfter.exchange(-1);
  std::size_t target = bytes.size();
  if (limit >= 0 && static_cast<std::size_t>(limit) < target) target = static_cast<std::size_t>(limit);
  if (WriteFile(descriptor, bytes.data(), target, errorNumber) != static_cast<std::int64_t>(target)) {
    if (errorNumber == 0) errorNumber = EIO;
    return false;
  }
  if (limit >= 0) ::_exit(interruptExitCode.load());
  return true;
}

}  // namespace

namespace {
void FillStamp(const struct stat& info, FileStamp& stamp) {
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.changeNanoseconds =
      static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec;
}
}  // namespace

ReadFileResult ReadWholeFile(const std::string& path, std::string& bytes, FileStamp& stamp,
                             std::string& error, std::size_t maxBytes) {
  bytes.clear();
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadFileResult::missing;
    error = Reason("cannot open", path, errno);
    return ReadFileResult::failed;
  }
  struct stat info;
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a readable file: " + path;
    ::close(descriptor);
    return ReadFileResult::failed;
  }
  FillStamp(info, stamp);
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    error = "file too large: " + path;
    ::close(descriptor);
    return ReadFileResult::failed;
  }
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    int errorNumber = 0;
    const std::int64_t n = ReadFile(descriptor, bytes.data() + got, bytes.size() - got, errorNumber);
    if (n < 0) {
      error = Reason("cannot read", path, errorNumber);
      ::close(descriptor);
      bytes.clear();
      return ReadFileResult::failed;
    }
    if (n == 0) break;  // shorter than it was a moment ago
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  ::close(descriptor);
  return ReadFileResult::ok;
}

bool StampOf(const std::string& path, FileStamp& stamp) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  FillStamp(info, stamp);
  return true;
}

bool MakeFolders(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  std::string::size_type position = 0;
  while (true) {
    position = path.find('/', position + 1);
    std::string part = path.substr(0, position);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = Reason("cannot create folder", part, errno);
      return false;
    }
    if (position == std::string::npos) break;
  }
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = "not a folder: " + path;
    return false;
  }
  return true;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  static std::atomic<unsigned> counter{0};
  std::string temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter.fetch_add(1));
  int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    error = Reason("cannot create", temporary, errno);
    return false;
  }
  int errorNumber = 0;
  bool ok = WriteAll(descriptor, bytes, errorNumber);
  if (!ok) error = Reason("cannot write", temporary, errorNumber);
  if (ok && ::fsync(descriptor) != 0) {
    error = Reason("cannot flush", temporary, errno);
    ok = false;
  }
  if (::close(descriptor) != 0 && ok) {
    error = Reason("cannot close", temporary, errno);
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = Reason("cannot rename over", path, errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(path));
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  std::string folder = FolderOf(path);
  std::string prefix = NameOf(path) + ".tmp-";
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (struct dirent* entry = ::readdir(listing)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
      ::unlink((folder + "/" + entry->d_name).c_str());
  }
  ::closedir(listing);
}

ExclusiveFileLock::ExclusiveFileLock(const std::string& lockPath) {
  descriptor_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor_ < 0) {
    error_ = Reason("cannot open lock file", lockPath, errno);
    return;
  }
  while (::flock(descriptor_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error_ = Reason("cannot lock", lockPath, errno);
    ::close(descriptor_);
    descriptor_ = -1;
    return;
  }
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // closing releases the lock
}

namespace testing {
void InterruptNextReplaceAfter(std::size_t bytes, int exitCode) {
  interruptExitCode.store(exitCode);
  interruptAfter.store(static_cast<long long>(bytes));
}
}  // namespace testing

}  // namespace platform
