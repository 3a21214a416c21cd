// Facts about the machine for the system information: the operating system (uname and
// /etc/os-release), the processor (/proc/cpuinfo) and the memory (/proc/meminfo and the
// process's own address space). Every fact that cannot be read stays empty or 0. Thread-safe
// (no shared state); never throws.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct OsFacts {
  std::string system, release, version, machine;  // from uname; empty when it fails
  std::string distribution;                       // PRETTY_NAME of /etc/os-release
};

struct CpuFacts {
  std::string modelName, vendor, mhz, family, model, stepping;  // of the first processor
  unsigned count = 0;                                            // processors listed
};

struct MemoryFacts {
  bool known = false;
  std::uint32_t loadPercent = 0;  // physical memory in use
  std::uint64_t totalPhysical = 0, availPhysical = 0;
  std::uint64_t totalSwap = 0, availSwap = 0;
  std::uint64_t totalVirtual = 0, availVirtual = 0;  // the process's user address space
};

bool ReadOsFacts(OsFacts& facts);
// `cpuinfo` and `meminfo` name the files to read (the defaults are the kernel's).
CpuFacts ReadCpuFacts(const std::string& cpuinfo = "/proc/cpuinfo");
MemoryFacts ReadMemoryFacts(const std::string& meminfo = "/proc/meminfo");

}  // namespace platform
