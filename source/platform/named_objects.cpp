#include "platform/named_objects.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

constexpr mode_t kOwnerOnly = 0600;

sem_t* AsSemaphore(void* handle) { return static_cast<sem_t*>(handle); }

// A descriptor that belongs to the calling user and that no one else may use.
bool OwnedPrivately(int descriptor) {
  struct stat facts;
  if (::fstat(descriptor, &facts) != 0) return false;
  if (facts.st_uid != ::geteuid() || (facts.st_mode & 077) != 0) {
    errno = EACCES;
    return false;
  }
  return true;
}

void CloseKeepingErrno(int descriptor) {
  const int saved = errno;
  ::close(descriptor);
  errno = saved;
}

}  // namespace

std::string UserObjectName(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string result = "/" + std::to_string(::geteuid()) + ".";
  for (unsigned char c : name) {
    if (c > 0x20 && c < 0x7F && c != '/' && c != '%') {
      result += static_cast<char>(c);
    } else {
      result += '%';
      result += kHex[c >> 4];
      result += kHex[c & 15];
    }
  }
  return result;
}

// Events.

NamedEvent::~NamedEvent() { Close(); }

bool NamedEvent::Create(const std::string& name) {
  Close();
  sem_t* semaphore = ::sem_open(UserObjectName(name).c_str(), O_CREAT | O_EXCL, kOwnerOnly, 0);
  if (semaphore == SEM_FAILED) return false;
  semaphore_ = semaphore;
  return true;
}

bool NamedEvent::Open(const std::string& name) {
  Close();
  sem_t* semaphore = ::sem_open(UserObjectName(name).c_str(), 0);
  if (semaphore == SEM_FAILED) return false;
  semaphore_ = semaphore;
  return true;
}

bool NamedEvent::Set() {
  if (!semaphore_) {
    errno = EBADF;
    return false;
  }
  // Only the owner of the channel's turn sets each event, so a look before the post keeps the
  // count at 0 or 1, as an auto-reset event is either signalled or not.
  int value = 0;
  if (::sem_getvalue(AsSemaphore(semaphore_), &value) == 0 && value > 0) return true;
  return ::sem_post(AsSemaphore(semaphore_)) == 0;
}

WaitOutcome NamedEvent::Wait(unsigned int timeoutMs) {
  if (!semaphore_) {
    errno = EBADF;
    return WaitOutcome::kFailed;
  }
  timespec until{};
  ::clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += timeoutMs / 1000;
  until.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  for (;;) {
    if (::sem_clockwait(AsSemaphore(semaphore_), CLOCK_MONOTONIC, &until) == 0) return WaitOutcome::kSignalled;
    if (errno == EINTR) continue;
    return errno == ETIMEDOUT ? WaitOutcome::kTimedOut : WaitOutcome::kFailed;
  }
}

void NamedEvent::Close() {
  if (semaphore_) ::sem_close(AsSemaphore(semaphore_));
  semaphore_ = nullptr;
}

void NamedEvent::Remove(const std::string& name) { ::sem_unlink(UserObjectName(name).c_str()); }

// Memory blocks.

SharedMemoryBlock::~SharedMemoryBlock() { Close(); }

bool SharedMemoryBlock::Map(int descriptor, std::size_t size) {
  void* data = size == 0 ? MAP_FAILED : ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
  if (data == MAP_FAILED) {
    if (size == 0) errno = EINVAL;
    return false;
  }
  data_ = static_cast<char*>(data);
  size_ = size;
  return true;
}

bool SharedMemoryBlock::Create(const std::string& name, std::size_t size) {
  Close();
  const std::string systemName = UserObjectName(name);
  const int descriptor = ::shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL, kOwnerOnly);
  if (descriptor < 0) return false;
  const bool made = ::fchmod(descriptor, kOwnerOnly) == 0 && ::ftruncate(descriptor, static_cast<off_t>(size)) == 0 &&
                    Map(descriptor, size);
  CloseKeepingErrno(descriptor);
  if (!made) {
    const int saved = errno;
    ::shm_unlink(systemName.c_str());
    errno = saved;
  }
  return made;
}

bool SharedMemoryBlock::Open(const std::string& name) {
  Close();
  const int descriptor = ::shm_open(UserObjectName(name).c_str(), O_RDWR, 0);
  if (descriptor < 0) return false;
  struct stat facts;
  const bool opened = OwnedPrivately(descriptor) && ::fstat(descriptor, &facts) == 0 &&
                      Map(descriptor, static_cast<std::size_t>(facts.st_size));
  CloseKeepingErrno(descriptor);
  return opened;
}

void SharedMemoryBlock::Close() {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

bool SharedMemoryBlock::Remove(const std::string& name) { return ::shm_unlink(UserObjectName(name).c_str()) == 0; }

// Owner locks: an advisory lock on a small named object. The name is checked again after the
// lock is taken, since a holder that was releasing may have removed it in between (the lock
// taken would then belong to an object nobody else can find).

NamedOwnerLock::~NamedOwnerLock() { Release(); }

bool NamedOwnerLock::Acquire(const std::string& name) {
  Release();
  const std::string systemName = UserObjectName(name);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int descriptor = ::shm_open(systemName.c_str(), O_RDWR | O_CREAT, kOwnerOnly);
    if (descriptor < 0) return false;
    if (!OwnedPrivately(descriptor) || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      CloseKeepingErrno(descriptor);
      return false;
    }
    struct stat held, named;
    const int current = ::shm_open(systemName.c_str(), O_RDWR, 0);
    const bool same = current >= 0 && ::fstat(descriptor, &held) == 0 && ::fstat(current, &named) == 0 &&
                      held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    if (current >= 0) ::close(current);
    if (same) {
      descriptor_ = descriptor;
      name_ = systemName;
      return true;
    }
    ::close(descriptor);
  }
  errno = EWOULDBLOCK;
  return false;
}

bool NamedOwnerLock::IsHeld(const std::string& name) {
  const int descriptor = ::shm_open(UserObjectName(name).c_str(), O_RDWR, 0);
  if (descriptor < 0) return false;
  const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(descriptor);
  return held;
}

void NamedOwnerLock::Release() {
  if (descriptor_ < 0) return;
  ::shm_unlink(name_.c_str());
  ::close(descriptor_);
  descriptor_ = -1;
  name_.clear();
}

}  // namespace platform
