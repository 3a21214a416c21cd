// Facts of the running process and the machine, from the operating system.
//
// This folder is the only place that includes the system's own headers for processes,
// threads, files, clocks and dynamic loading; the rest of the code asks through these headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

std::uint32_t CurrentProcessId();
// The kernel's id of the calling thread (fits 32 bits, as thread ids did on the original).
std::uint32_t CurrentThreadId();

// The full path of the running program.
std::string ExecutablePath();
// The host name of the machine.
std::string MachineName();
// The arguments the process was started with (the program first), as the system holds them.
std::vector<std::string> CommandLineArguments();

// The value of an environment variable; empty when unset.
std::string Environment(const char* name);

// A broken-down calendar time.
struct CalendarTime {
  int year, month, day;          // month 1-12, day 1-31
  int hour, minute, second;      // 0-23, 0-59, 0-60
  int millisecond;               // 0-999
  int weekDay;                   // 0 Sunday .. 6 Saturday
};
// Now, in local time or in UTC.
CalendarTime LocalNow();
CalendarTime UtcNow();
// Seconds since 1970-01-01 UTC.
std::int64_t UnixNow();
// A Unix time as local calendar time, and local calendar time back to Unix time.
CalendarTime UnixToLocal(std::int64_t unixSeconds);
std::int64_t LocalToUnix(const CalendarTime& local);
// Milliseconds of a steady clock (wraps at 32 bits, as the system's tick count does).
std::uint32_t TickCount();
// Nanoseconds of a steady clock.
std::uint64_t MonotonicNanoseconds();

// Bytes from the system's cryptographic random source; throws std::runtime_error on failure.
void CryptoRandom(void* buffer, std::size_t size);

// The text of a system error number.
std::string ErrorText(int errorNumber);

}  // namespace platform
