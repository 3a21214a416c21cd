#include "platform/system_facts.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// "name: value" or "name=value" lines; calls `take` with each trimmed pair.
template <class Take>
void ReadPairs(const std::string& path, char separator, Take take) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find(separator);
    if (at == std::string::npos) continue;
    if (!take(Trim(line.substr(0, at)), Trim(line.substr(at + 1)))) break;
  }
}

std::uint64_t Kilobytes(const std::string& value) {
  std::istringstream in(value);
  std::uint64_t number = 0;
  in >> number;
  return number * 1024;
}

}  // namespace

bool ReadOsFacts(OsFacts& facts) {
  struct utsname names {};
  const bool known = ::uname(&names) == 0;
  if (known) {
    facts.system = names.sysname;
    facts.release = names.release;
    facts.version = names.version;
    facts.machine = names.machine;
  }
  ReadPairs("/etc/os-release", '=', [&](const std::string& name, std::string value) {
    if (name != "PRETTY_NAME") return true;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    facts.distribution = value;
    return false;
  });
  return known;
}

CpuFacts ReadCpuFacts(const std::string& cpuinfo) {
  CpuFacts facts;
  ReadPairs(cpuinfo, ':', [&](const std::string& name, const std::string& value) {
    if (name == "processor") ++facts.count;
    if (facts.count > 1) return true;  // the first processor's fields only; keep counting
    if (name == "model name") facts.modelName = value;
    else if (name == "vendor_id") facts.vendor = value;
    else if (name == "cpu MHz") facts.mhz = value;
    else if (name == "cpu family") facts.family = value;
    else if (name == "model") facts.model = value;
    else if (name == "stepping") facts.stepping = value;
    return true;
  });
  return facts;
}

MemoryFacts ReadMemoryFacts(const std::string& meminfo) {
  MemoryFacts facts;
  std::uint64_t available = 0, free = 0, buffers = 0, cached = 0;
  bool haveAvailable = false;
  ReadPairs(meminfo, ':', [&](const std::string& name, const std::string& value) {
    if (name == "MemTotal") facts.totalPhysical = Kilobytes(value);
    else if (name == "MemAvailable") available = Kilobytes(value), haveAvailable = true;
    else if (name == "MemFree") free = Kilobytes(value);
    else if (name == "Buffers") buffers = Kilobytes(value);
    else if (name == "Cached") cached = Kilobytes(value);
    else if (name == "SwapTotal") facts.totalSwap = Kilobytes(value);
    else if (name == "SwapFree") facts.availSwap = Kilobytes(value);
    return true;
  });
  if (facts.totalPhysical == 0) return facts;
  facts.known = true;
  facts.availPhysical = haveAvailable ? available : free + buffers + cached;
  if (facts.availPhysical > facts.totalPhysical) facts.availPhysical = facts.totalPhysical;
  facts.loadPercent = static_cast<std::uint32_t>((facts.totalPhysical - facts.availPhysical) * 100 / facts.totalPhysical);
  // The user address space of a 64-bit process (47 bits on x86-64), less what it maps.
  facts.totalVirtual = sizeof(void*) == 8 ? (std::uint64_t{1} << 47) : (std::uint64_t{1} << 31);
  std::uint64_t used = 0;
  ReadPairs("/proc/self/status", ':', [&](const std::string& name, const std::string& value) {
    if (name != "VmSize") return true;
    used = Kilobytes(value);
    return false;
  });
  facts.availVirtual = used < facts.totalVirtual ? facts.totalVirtual - used : 0;
  return facts;
}

}  // namespace platform
