#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// The share marks: one byte each, far past any data a file object can address.
//
//   offset           meaning of a shared lock held there
//   kMarkBase + 0    this open reads
//   kMarkBase + 1    this open writes
//   kMarkBase + 2    this open denies reading to others
//   kMarkBase + 3    this open denies writing to others
constexpr off_t kMarkBase = static_cast<off_t>(0x7FFFFFFF00000000LL);
enum Mark { kReads = 0, kWrites = 1, kDeniesRead = 2, kDeniesWrite = 3 };

bool LockMark(int fd, Mark mark) {
  struct flock lock = {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kMarkBase + mark;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when another open holds the mark.
bool MarkHeld(int fd, Mark mark) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kMarkBase + mark;
  lock.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

// Marks what the open does and denies, then tests what the others do and deny. Shared marks
// never conflict with each other, so a mark that cannot be set means the file system keeps no
// locks: the open then goes on unmarked.
bool TakeShareMarks(int fd, const OpenRequest& r) {
  if ((r.read && !LockMark(fd, kReads)) || (r.write && !LockMark(fd, kWrites)) ||
      (r.denyRead && !LockMark(fd, kDeniesRead)) || (r.denyWrite && !LockMark(fd, kDeniesWrite)))
    return true;
  if (r.read && MarkHeld(fd, kDeniesRead)) return false;
  if (r.write && MarkHeld(fd, kDeniesWrite)) return false;
  if (r.denyRead && MarkHeld(fd, kReads)) return false;
  if (r.denyWrite && MarkHeld(fd, kWrites)) return false;
  return true;
}

void FillStatus(const struct stat& st, FileStatus& status) {
  status.isDirectory = S_ISDIR(st.st_mode);
  status.isRegular = S_ISREG(st.st_mode);
  status.writable = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  status.size = static_cast<std::uint64_t>(st.st_size);
  status.writeTime = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  status.device = static_cast<std::uint64_t>(st.st_dev);
}

const char kAttributeName[] = "user.ks.attributes";

}  // namespace

int SharingViolationError() { return EACCES; }
int BusyError() { return EBUSY; }
int NotFoundError() { return ENOENT; }
int ExistsError() { return EEXIST; }

namespace {

// `OpenFile` relative to a folder descriptor (AT_FDCWD: the current folder); `regularOnly`
// refuses a link in the name's place and anything but a regular file.
int OpenFileIn(int folder, const std::string& path, const OpenRequest& request, bool regularOnly, int& error) {
  error = 0;
  int flags = O_CLOEXEC;
  // A FIFO opened without waiting is then refused as not regular.
  if (regularOnly) flags |= O_NOFOLLOW | O_NONBLOCK;
  // A write-only open still reads its own share marks, so it is opened for reading too where
  // the permissions allow; the file object never reads through a write-only open.
  bool upgraded = false;
  if (request.write) {
    flags |= O_RDWR;
    upgraded = !request.read;
  } else {
    flags |= O_RDONLY;
  }
  if (request.append) flags |= O_APPEND;
  if (request.create || request.createNew) flags |= O_CREAT;
  if (request.createNew) flags |= O_EXCL;
  mode_t permission = request.readOnlyWhenCreated ? 0444 : 0666;

  if (request.write) {
    struct stat st;
    if (::fstatat(folder, path.c_str(), &st, regularOnly ? AT_SYMLINK_NOFOLLOW : 0) == 0 && S_ISREG(st.st_mode) &&
        (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      error = EACCES;
      return -1;
    }
  }

  int fd = ::openat(folder, path.c_str(), flags, permission);
  bool marked = true;
  if (fd < 0 && upgraded && errno == EACCES) {
    // Writable but not readable: open as asked, without share marks.
    fd = ::openat(folder, path.c_str(), (flags & ~O_RDWR) | O_WRONLY, permission);
    marked = false;
  }
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error = EISDIR;
    return -1;
  }
  if (regularOnly) {
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      error = EINVAL;
      return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  if (marked && !TakeShareMarks(fd, request)) {
    ::close(fd);  // the marks go with the descriptor
    error = EACCES;
    return -1;
  }
  // Cut only after the share test: a refused open must not destroy another open's data.
  if (request.truncate && ::ftruncate(fd, 0) != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int OpenFile(const std::string& path, const OpenRequest& request, int& error) {
  return OpenFileIn(AT_FDCWD, path, request, false, error);
}

int LinkError() { return ELOOP; }

int OpenFolder(const std::string& path, int& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  error = fd < 0 ? errno : 0;
  return fd;
}

int OpenFolderAt(int folder, const std::string& name, int& error) {
  int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  error = fd < 0 ? errno : 0;
  // A link to a folder fails O_DIRECTORY|O_NOFOLLOW with ENOTDIR on some systems: name it.
  if (fd < 0 && error == ENOTDIR) {
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) error = ELOOP;
  }
  return fd;
}

int MakeFolderAt(int folder, const std::string& name) {
  return ::mkdirat(folder, name.c_str(), 0777) == 0 ? 0 : errno;
}

bool ListFolderAt(int folder, std::vector<std::string>& names) {
  names.clear();
  // The listing reads through a descriptor of its own, so the folder's stays untouched.
  int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  while (struct dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return true;
}

int OpenFileAt(int folder, const std::string& name, const OpenRequest& request, int& error) {
  return OpenFileIn(folder, name, request, true, error);
}

int CloseFile(int descriptor, int& error) {
  error = 0;
  if (::close(descriptor) != 0) {
    error = errno;
    return -1;
  }
  return 0;
}

int DuplicateFile(int descriptor) { return ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0); }

std::int64_t SeekFile(int descriptor, std::int64_t offset, SeekFrom from, int& error) {
  int whence = from == SeekFrom::start ? SEEK_SET : from == SeekFrom::current ? SEEK_CUR : SEEK_END;
  off_t result = ::lseek(descriptor, static_cast<off_t>(offset), whence);
  error = result < 0 ? errno : 0;
  return static_cast<std::int64_t>(result);
}

std::int64_t ReadFile(int descriptor, void* buffer, std::size_t count, int& error) {
  error = 0;
  for (;;) {
    ssize_t n = ::read(descriptor, buffer, count);
    if (n >= 0) return static_cast<std::int64_t>(n);
    if (errno == EINTR) continue;
    error = errno;
    return -1;
  }
}

std::int64_t WriteFile(int descriptor, const void* data, std::size_t count, int& error) {
  error = 0;
  const char* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(descriptor, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return done > 0 ? static_cast<std::int64_t>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t ReadFileAt(int descriptor, void* buffer, std::size_t count, std::int64_t offset, int& error) {
  error = 0;
  for (;;) {
    ssize_t n = ::pread(descriptor, buffer, count, static_cast<off_t>(offset));
    if (n >= 0) return static_cast<std::int64_t>(n);
    if (errno == EINTR) continue;
    error = errno;
    return -1;
  }
}

std::int64_t WriteFileAt(int descriptor, const void* data, std::size_t count, std::int64_t offset, int& error) {
  error = 0;
  const char* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::pwrite(descriptor, p + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return done > 0 ? static_cast<std::int64_t>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

int ResizeFile(int descriptor, std::int64_t size, int& error) {
  error = 0;
  if (::ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
    error = errno;
    return -1;
  }
  return 0;
}

bool SyncFile(int descriptor) { return ::fdatasync(descriptor) == 0; }

bool SyncFolder(const std::string& path) {
  const int folder = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool synced = ::fsync(folder) == 0;
  ::close(folder);
  return synced;
}

bool SetFileWriteTime(int descriptor, std::int64_t unixSeconds) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(unixSeconds);
  times[1].tv_nsec = 0;
  return ::futimens(descriptor, times) == 0;
}

bool GetFileStatus(const std::string& path, FileStatus& status) {
  status = FileStatus();
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    status.isLink = true;
    struct stat target;
    if (::stat(path.c_str(), &target) == 0) st = target;
  }
  bool link = status.isLink;
  FillStatus(st, status);
  status.isLink = link;
  return true;
}

bool GetFileStatus(int descriptor, FileStatus& status) {
  status = FileStatus();
  struct stat st;
  if (::fstat(descriptor, &st) != 0) return false;
  FillStatus(st, status);
  return true;
}

bool PathExists(const std::string& path) {
  return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

bool SetWritable(const std::string& path, bool writable) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  if (writable) {
    if (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) return true;
    mode |= S_IWUSR;
  } else {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  }
  return ::chmod(path.c_str(), mode) == 0;
}

bool GetStoredAttributes(const std::string& path, std::uint32_t& attributes) {
  char text[16] = {};
  ssize_t n = ::getxattr(path.c_str(), kAttributeName, text, sizeof text - 1);
  if (n <= 0) return false;
  char* end = nullptr;
  unsigned long value = std::strtoul(text, &end, 10);
  if (end == text) return false;
  attributes = static_cast<std::uint32_t>(value);
  return true;
}

bool SetStoredAttributes(const std::string& path, std::uint32_t attributes) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(attributes));
  return ::setxattr(path.c_str(), kAttributeName, text, static_cast<std::size_t>(n), 0) == 0;
}

bool ClearStoredAttributes(const std::string& path) {
  if (::removexattr(path.c_str(), kAttributeName) == 0) return true;
  return errno == ENODATA || errno == ENOTSUP;
}

int MakeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }
int RemoveDirectory(const std::string& path) { return ::rmdir(path.c_str()) == 0 ? 0 : errno; }
int RemoveFile(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}
int RenamePath(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool ListDirectory(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
  if (!dir) return false;
  while (struct dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return true;
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (!::getcwd(buffer, sizeof buffer)) return std::string();
  return buffer;
}

int ChangeDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0 ? 0 : errno; }

bool FreeSpace(const std::string& path, std::uint64_t& bytes) {
  struct statvfs vfs;
  if (::statvfs(path.c_str(), &vfs) != 0) return false;
  bytes = static_cast<std::uint64_t>(vfs.f_bavail) * static_cast<std::uint64_t>(vfs.f_frsize);
  return true;
}

namespace {

// The mount whose device is `device`: its file-system type and source, from mountinfo
// (fields: id parent major:minor root mount-point options ... - type source super-options).
bool FindMount(std::uint64_t device, std::string& type, std::string& source) {
  std::ifstream in("/proc/self/mountinfo");
  std::string line;
  std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id, parent, numbers;
    fields >> id >> parent >> numbers;
    if (numbers != wanted) continue;
    std::size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream tail(line.substr(dash + 3));
    tail >> type >> source;
    return true;
  }
  return false;
}

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Whether the block device (or the disk of a partition) says it is removable.
bool DeviceRemovable(std::uint64_t device) {
  std::string base = "/sys/dev/block/" + std::to_string(major(device)) + ":" +
                     std::to_string(minor(device));
  std::string value = ReadFirstLine(base + "/removable");
  if (value.empty()) value = ReadFirstLine(base + "/../removable");
  return value == "1";
}

// The label of the device, from the links in /dev/disk/by-label.
std::string DeviceLabel(std::uint64_t device) {
  std::vector<std::string> names;
  if (!ListDirectory("/dev/disk/by-label", names)) return std::string();
  for (const std::string& name : names) {
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::stat(("/dev/disk/by-label/" + name).c_str(), &st) == 0 && S_ISBLK(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_rdev) == device)
      return name;
  }
  return std::string();
}

}  // namespace

bool GetVolumeFacts(const std::string& path, VolumeFacts& facts) {
  facts = VolumeFacts();
  struct stat st;
  struct statfs fs;
  if (::stat(path.c_str(), &st) != 0 || ::statfs(path.c_str(), &fs) != 0) return false;
  std::uint64_t device = static_cast<std::uint64_t>(st.st_dev);
  int id[2];
  std::memcpy(id, &fs.f_fsid, sizeof id);
  facts.serial = static_cast<std::uint32_t>(id[0]) ^ static_cast<std::uint32_t>(id[1]);
  facts.maxComponentLength = static_cast<std::uint32_t>(fs.f_namelen);
  std::string source;
  FindMount(device, facts.fileSystem, source);
  facts.remote = facts.fileSystem.rfind("nfs", 0) == 0 || facts.fileSystem == "cifs" ||
                 facts.fileSystem == "smb3" || facts.fileSystem.rfind("fuse.sshfs", 0) == 0;
  facts.removable = DeviceRemovable(device);
  facts.label = DeviceLabel(device);
  return true;
}

int OpenWithDesktop(const std::string& absolutePath) {
  const char* program = "xdg-open";
  std::string argument = absolutePath;
  char* argv[] = {const_cast<char*>(program), argument.data(), nullptr};
  pid_t child = 0;
  int result = ::posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
  if (result != 0) return result;
  // The opener runs on; a detached waiter reaps it so that no zombie is left behind.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

void SleepMilliseconds(unsigned int milliseconds) {
  struct timespec wait;
  wait.tv_sec = milliseconds / 1000;
  wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

namespace {

uint32_t WatchMask(unsigned kinds) {
  uint32_t mask = 0;
  if (kinds & (kChangeNames | kChangeFolderNames))
    mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (kinds & (kChangeAttributes | kChangeSecurity)) mask |= IN_ATTRIB;
  if (kinds & (kChangeSize | kChangeWriteTime)) mask |= IN_MODIFY | IN_CLOSE_WRITE;
  return mask;
}

void WatchSubfolders(int fd, const std::string& folder, uint32_t mask, int depth) {
  if (depth > 64) return;
  std::vector<std::string> names;
  if (!ListDirectory(folder, names)) return;
  for (const std::string& name : names) {
    if (name == "." || name == "..") continue;
    std::string child = folder + "/" + name;
    struct stat st;
    if (::lstat(child.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    ::inotify_add_watch(fd, child.c_str(), mask);
    WatchSubfolders(fd, child, mask, depth + 1);
  }
}

}  // namespace

int StartDirectoryWatch(const std::string& folder, unsigned kinds, bool subfolders) {
  uint32_t mask = WatchMask(kinds);
  if (mask == 0) mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return -1;
  if (::inotify_add_watch(fd, folder.c_str(), mask | IN_ONLYDIR) < 0) {
    ::close(fd);
    return -1;
  }
  if (subfolders) WatchSubfolders(fd, folder, mask, 0);
  return fd;
}

void StopDirectoryWatch(int descriptor) {
  if (descriptor >= 0) ::close(descriptor);
}

bool DrainDirectoryWatch(int descriptor) {
  alignas(struct inotify_event) char buffer[4096];
  bool any = false;
  for (;;) {
    ssize_t n = ::read(descriptor, buffer, sizeof buffer);
    if (n > 0) {
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return any;
  }
}

}  // namespace platform
