#include "platform/wait_handles.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace platform {

int CreateEventHandle() { return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

bool SignalEventHandle(int handle) {
  const std::uint64_t one = 1;
  for (;;) {
    if (::write(handle, &one, sizeof one) == static_cast<ssize_t>(sizeof one)) return true;
    if (errno == EINTR) continue;
    // A full counter (EAGAIN) is still a signalled event.
    return errno == EAGAIN;
  }
}

bool ResetEventHandle(int handle) {
  std::uint64_t count = 0;
  for (;;) {
    if (::read(handle, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) return true;
    if (errno == EINTR) continue;
    return false;
  }
}

void CloseSystemHandle(int handle) {
  if (handle >= 0) ::close(handle);
}

int WaitForReadable(const int* handles, std::size_t count, HandleState* states, int timeoutMs) {
  // Waits watch a few handles (the kernel keeps fewer than 64 a thread): poll is enough.
  pollfd local[16];
  std::vector<pollfd> heap;
  pollfd* fds = local;
  if (count > 16) {
    heap.resize(count);
    fds = heap.data();
  }
  for (std::size_t i = 0; i < count; ++i) fds[i] = pollfd{handles[i], POLLIN, 0};
  const int result = ::poll(fds, static_cast<nfds_t>(count), timeoutMs < 0 ? 0 : timeoutMs);
  if (result < 0) {
    for (std::size_t i = 0; i < count; ++i) states[i] = HandleState::kQuiet;
    return errno == EINTR ? 0 : -1;
  }
  int ready = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const short events = fds[i].revents;
    states[i] = (events & POLLNVAL)                      ? HandleState::kInvalid
                : (events & (POLLIN | POLLHUP | POLLERR)) ? HandleState::kReadable
                                                          : HandleState::kQuiet;
    if (states[i] != HandleState::kQuiet) ++ready;
  }
  return ready;
}

bool CreateSocketPair(int handles[2]) {
  return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, handles) == 0;
}

long ReadHandle(int handle, void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(handle, buffer, size);
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

long WriteHandle(int handle, const void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::send(handle, buffer, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<long>(n);
    if (errno == ENOTSOCK) {
      const ssize_t w = ::write(handle, buffer, size);
      if (w >= 0 || errno != EINTR) return static_cast<long>(w);
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

int LastSystemError() { return errno; }

}  // namespace platform
