#include "platform/zone_data.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

constexpr std::size_t kMostZoneFileBytes = 1 << 20;  // real zone files are a few kilobytes

std::string ZoneFolder() {
  const char* folder = std::getenv("TZDIR");
  return folder && *folder ? folder : "/usr/share/zoneinfo";
}

// Letters, digits, "_", "+", "-" and "/" between names; no "..", no leading "/".
bool IsPlainZoneId(const std::string& id) {
  if (id.empty() || id.front() == '/' || id.find("..") != std::string::npos) return false;
  for (char c : id)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
          c == '-' || c == '/'))
      return false;
  return true;
}

}  // namespace

std::string ZoneRule(const std::string& zoneId) {
  if (!IsPlainZoneId(zoneId)) return std::string();
  std::ifstream file(ZoneFolder() + "/" + zoneId, std::ios::binary);
  if (!file) return std::string();
  std::string bytes;
  char chunk[4096];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > kMostZoneFileBytes) return std::string();
  }
  // "TZif", a version byte ('2' or later), ..., then "\n<rule>\n" at the very end.
  if (bytes.size() < 6 || bytes.compare(0, 4, "TZif") != 0 || bytes[4] < '2' || bytes.back() != '\n')
    return std::string();
  const std::size_t start = bytes.rfind('\n', bytes.size() - 2);
  if (start == std::string::npos) return std::string();
  std::string rule = bytes.substr(start + 1, bytes.size() - start - 2);
  for (char c : rule)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return std::string();
  return rule;
}

std::string LocalZoneId() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string id = tz[0] == ':' ? tz + 1 : tz;
    if (IsPlainZoneId(id) && !ZoneRule(id).empty()) return id;
  }
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", error);
  if (error) return std::string();
  const std::string text = target.string();
  const std::string marker = "zoneinfo/";
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return std::string();
  const std::string id = text.substr(at + marker.size());
  return IsPlainZoneId(id) ? id : std::string();
}

}  // namespace platform
