#include "platform/os.h"

#include <stdexcept>
#include <string.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

std::uint32_t CurrentThreadId() {
  static thread_local std::uint32_t id = static_cast<std::uint32_t>(::syscall(SYS_gettid));
  return id;
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string MachineName() {
  char buffer[256] = {};
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
  return buffer;
}

std::vector<std::string> CommandLineArguments() {
  // /proc/self/cmdline: the arguments, each ended by a zero byte.
  std::vector<std::string> arguments;
  const int file = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (file < 0) return arguments;
  std::string bytes;
  char chunk[4096];
  for (ssize_t n; (n = ::read(file, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
  ::close(file);
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
    arguments.push_back(bytes.substr(start, end - start));
  return arguments;
}

std::string Environment(const char* name) {
  const char* value = ::getenv(name);
  return value ? std::string(value) : std::string();
}

namespace {

CalendarTime FromTm(const struct tm& t, long nanoseconds) {
  return CalendarTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                      t.tm_sec, static_cast<int>(nanoseconds / 1000000), t.tm_wday};
}

}  // namespace

CalendarTime LocalNow() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm t;
  ::localtime_r(&now.tv_sec, &t);
  return FromTm(t, now.tv_nsec);
}

CalendarTime UtcNow() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm t;
  ::gmtime_r(&now.tv_sec, &t);
  return FromTm(t, now.tv_nsec);
}

std::int64_t UnixNow() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

CalendarTime UnixToLocal(std::int64_t unixSeconds) {
  time_t seconds = static_cast<time_t>(unixSeconds);
  struct tm t;
  ::localtime_r(&seconds, &t);
  return FromTm(t, 0);
}

std::int64_t LocalToUnix(const CalendarTime& local) {
  struct tm t = {};
  t.tm_year = local.year - 1900;
  t.tm_mon = local.month - 1;
  t.tm_mday = local.day;
  t.tm_hour = local.hour;
  t.tm_min = local.minute;
  t.tm_sec = local.second;
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(::mktime(&t));
}

std::uint32_t TickCount() {
  return static_cast<std::uint32_t>(MonotonicNanoseconds() / 1000000u);
}

std::uint64_t MonotonicNanoseconds() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

void CryptoRandom(void* buffer, std::size_t size) {
  auto* out = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    ssize_t n = ::getrandom(out, size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("getrandom failed");
    }
    out += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::string ErrorText(int errorNumber) {
  char buffer[256];
  // The GNU form returns the text, which may or may not be in the buffer.
  const char* text = ::strerror_r(errorNumber, buffer, sizeof buffer);
  return text ? std::string(text) : std::string();
}

}  // namespace platform
