#include "standard/find_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/file_operations.h"
#include "standard/native_path.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\standard\\dirs"

// The state of one search: the folder's names, read when the search opens, and where the walk
// stands. `open` stands for the system's find handle.
class Win32FindData {
 public:
  bool open = false;
  long mask = 128;
  LString folder;                 // with its separator, as the caller wrote it
  std::string pattern;            // the name part of the pattern
  std::vector<std::string> names;
  std::size_t next = 0;
};

namespace {

constexpr long kMaskBits = 1 | 2 | 4 | 16 | 32 | 128;
constexpr DWORD kReportedBits = 1 | 2 | 4 | 16 | 32;

unsigned char Fold(char c) { return LString::LowerChar(static_cast<unsigned char>(c)); }

// Wildcard match ignoring case.
bool Matches(const char* pattern, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern && Fold(*pattern) == Fold(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

bool NameMatches(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*") return true;
  return Matches(pattern.c_str(), name.c_str());
}

// Tests the walk's entries from `next` on; fills the block with the first that matches.
int NextMatch(Win32FindData& wfd, ffblk& block) {
  while (wfd.next < wfd.names.size()) {
    const std::string& entry = wfd.names[wfd.next++];
    if (!NameMatches(wfd.pattern, entry)) continue;
    LString path = wfd.folder + entry.c_str();
    DWORD attributes = 0;
    if (entry == "." || entry == "..") {
      attributes = kAttributeDirectory;
    } else if (!GetFileAttributeWord(path, attributes)) {
      continue;  // gone since the folder was read
    }
    bool folder = attributes & kAttributeDirectory;
    bool match = folder ? (wfd.mask & kAttributeDirectory) != 0 : (attributes & wfd.mask) != 0;
    if (!match) continue;
    platform::FileStatus status;
    platform::GetFileStatus(NativePath(path), status);
    block.ff_size = static_cast<LONG>(static_cast<DWORD>(status.size & 0xFFFFFFFFu));
    PackDosDateTime(status.writeTime, block.ff_date, block.ff_time);
    block.ff_attr = attributes & kReportedBits;
    std::size_t n = entry.size() < sizeof block.ff_filename - 1 ? entry.size() : sizeof block.ff_filename - 1;
    std::memcpy(block.ff_filename, entry.data(), n);
    block.ff_filename[n] = 0;
    return 0;
  }
  return -1;
}

}  // namespace

FFblk::FFblk() : state_(std::make_unique<Win32FindData>()) { ff_reserved = state_.get(); }
FFblk::~FFblk() = default;

void PackDosDateTime(std::int64_t unixSeconds, WORD& date, WORD& time) {
  platform::CalendarTime t = platform::UnixToLocal(unixSeconds);
  if (t.year < 1980) {
    date = (1 << 5) | 1;
    time = 0;
    return;
  }
  if (t.year > 2107) t.year = 2107;
  date = static_cast<WORD>(((t.year - 1980) << 9) | (t.month << 5) | t.day);
  int second = t.second > 59 ? 59 : t.second;
  time = static_cast<WORD>((t.hour << 11) | (t.minute << 5) | (second / 2));
}

DateTime DosDateTime(WORD date, WORD time) {
  Date day(date & 31u, (date >> 5) & 15u, 1980u + (date >> 9));
  if (day.Julian() == 0) return DateTime();
  return DateTime(day, Time(time >> 11, (time >> 5) & 63u, (time & 31u) * 2u));
}

DateTime& operator<<(DateTime& value, const FFblk& block) {
  value = DosDateTime(block.ff_date, block.ff_time);
  return value;
}

int FindFirst(const LString& pattern, FFblk* block, long mask) {
  CheckCondition(!(block->ff_reserved != nullptr), kSourcePath, __LINE__,
                 "__ffblk->ff_reserved != NULL", kPreCondition, true);
  Win32FindData& wfd = *static_cast<Win32FindData*>(block->ff_reserved);
  CheckCondition(!(!wfd.open), kSourcePath, __LINE__, "wfd.handle == NULL", kPreCondition, true);
  wfd.mask = (mask == 0 ? 183 : mask) & kMaskBits;
  wfd.folder = JustPathName(pattern);
  LString namePattern = JustFileName(pattern);
  if (namePattern.empty()) return -1;
  wfd.pattern = namePattern.c_str();
  std::string folder = NativePath(wfd.folder.empty() ? LString(".") : wfd.folder);
  if (!platform::ListDirectory(folder, wfd.names)) return -1;
  if (FullPathName(wfd.folder) == "/") {
    // A root folder has no "." and ".." entries.
    std::vector<std::string> kept;
    for (const std::string& n : wfd.names)
      if (n != "." && n != "..") kept.push_back(n);
    wfd.names.swap(kept);
  }
  wfd.next = 0;
  wfd.open = true;
  return NextMatch(wfd, *block);
}

int FindNext(FFblk* block) {
  CheckCondition(!(block->ff_reserved != nullptr), kSourcePath, __LINE__,
                 "__ffblk->ff_reserved != NULL", kPreCondition, true);
  Win32FindData& wfd = *static_cast<Win32FindData*>(block->ff_reserved);
  CheckCondition(!(wfd.open), kSourcePath, __LINE__, "wfd.handle != NULL", kPreCondition, true);
  return NextMatch(wfd, *block);
}
