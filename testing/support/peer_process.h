// Test helper: a real peer program (python3, curl, openssl) started with pipes to its standard
// input and output (standard error joins the output), and a plain TCP connection on loopback.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

class PeerProcess {
 public:
  explicit PeerProcess(const std::vector<std::string>& arguments) {
    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
      ::close(input[0]);
      ::close(input[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    in_ = input[1];
    out_ = output[0];
    ::signal(SIGPIPE, SIG_IGN);
  }
  ~PeerProcess() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    Wait(5000);
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  bool Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  void CloseInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }

  // Reads until the output holds `marker` (true) or the time-out passes or the output ends.
  bool ReadUntil(const std::string& marker, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output_.find(marker) == std::string::npos) {
      const int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      if (left <= 0 || !ReadSome(left)) return output_.find(marker) != std::string::npos;
    }
    return true;
  }
  // Reads until the output ends (or the time-out passes).
  const std::string& ReadAll(int timeoutMs) {
    ReadUntil(std::string(1, '\0') + "never", timeoutMs);
    return output_;
  }
  const std::string& Output() const { return output_; }
  // Takes what output arrives within the time-out; false when nothing did.
  bool ReadAvailable(int timeoutMs) { return ReadSome(timeoutMs); }

  // The exit code; -1 when it did not end in time (it is killed then) or ended by a signal.
  int Wait(int timeoutMs) {
    if (pid_ <= 0) return status_;
    int status = 0;
    for (int waited = 0;; waited += 5) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (done < 0 && errno != EINTR) {
        pid_ = -1;
        return status_;
      }
      if (waited >= timeoutMs) ::kill(pid_, SIGKILL);
      ::usleep(5000);
    }
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd wait{out_, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  int status_ = -1;
  std::string output_;
};

// Debian's python3 (the package the tests install), else the first one on the search path.
inline std::string PythonProgram() { return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

// Runs a program with the given input; its output (standard error included).
inline std::string RunPeer(const std::vector<std::string>& arguments, const std::string& input, int* exitCode = nullptr) {
  PeerProcess peer(arguments);
  peer.Write(input);
  peer.CloseInput();
  std::string output = peer.ReadAll(20000);
  const int code = peer.Wait(5000);
  if (exitCode) *exitCode = code;
  return output;
}

// One TCP connection on the loopback interface.
class LoopbackStream {
 public:
  explicit LoopbackStream(int descriptor = -1) : fd_(descriptor) {}
  ~LoopbackStream() {
    if (fd_ >= 0) ::close(fd_);
  }
  LoopbackStream(LoopbackStream&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  LoopbackStream& operator=(LoopbackStream&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  static LoopbackStream Connect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      fd = -1;
    }
    return LoopbackStream(fd);
  }

  bool Valid() const { return fd_ >= 0; }
  bool Send(const char* bytes, std::size_t length) {
    while (length > 0) {
      const ssize_t n = ::send(fd_, bytes, length, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes += n;
      length -= static_cast<std::size_t>(n);
    }
    return true;
  }
  bool Send(const std::string& bytes) { return Send(bytes.data(), bytes.size()); }
  // What arrives within the time-out (empty on time-out); `closed` turns true at the end.
  std::string Receive(int timeoutMs, bool& closed) {
    pollfd wait{fd_, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) <= 0) return std::string();
    char buffer[65536];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
      closed = true;
      return std::string();
    }
    return std::string(buffer, static_cast<std::size_t>(n));
  }
  void ShutdownWrite() { ::shutdown(fd_, SHUT_WR); }

 private:
  int fd_;
};

// A listening socket on a free loopback port.
class LoopbackListener {
 public:
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackListener() { ::close(fd_); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int Port() const { return port_; }
  LoopbackStream Accept(int timeoutMs) {
    pollfd wait{fd_, POLLIN, 0};
    if (::poll(&wait, 1, timeoutMs) <= 0) return LoopbackStream();
    return LoopbackStream(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testing_support
