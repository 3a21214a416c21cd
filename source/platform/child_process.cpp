#include "platform/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

bool WriteByte(int fd, char byte) {
  for (;;) {
    ssize_t n = ::write(fd, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

bool ReadByte(int fd, char& byte) {
  for (;;) {
    ssize_t n = ::read(fd, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

bool ParentChannel::Send(char byte) { return WriteByte(out_, byte); }
bool ParentChannel::Receive(char& byte) { return ReadByte(in_, byte); }

ChildProcess::ChildProcess(const std::function<int(ParentChannel&)>& body) {
  int down[2], up[2];
  if (::pipe2(down, O_CLOEXEC) != 0) return;
  if (::pipe2(up, O_CLOEXEC) != 0) {
    ::close(down[0]);
    ::close(down[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(down[1]);
    ::close(up[0]);
    ParentChannel channel;
    channel.in_ = down[0];
    channel.out_ = up[1];
    int result = 1;
    try {
      result = body(channel);
    } catch (...) {
      result = 2;
    }
    ::_exit(result);
  }
  ::close(down[0]);
  ::close(up[1]);
  if (pid_ < 0) {
    ::close(down[1]);
    ::close(up[0]);
    return;
  }
  out_ = down[1];
  in_ = up[0];
}

ChildProcess::~ChildProcess() { Wait(); }

bool ChildProcess::Send(char byte) { return out_ >= 0 && WriteByte(out_, byte); }
bool ChildProcess::Receive(char& byte) { return in_ >= 0 && ReadByte(in_, byte); }

int ChildProcess::Wait() {
  CloseIfOpen(out_);
  if (pid_ > 0) {
    int status = 0;
    pid_t done;
    while ((done = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    status_ = (done == pid_ && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
  }
  CloseIfOpen(in_);
  return status_;
}

}  // namespace platform
