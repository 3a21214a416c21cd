#include "collect/containers/string_list_tools.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "platform/os.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\strtools"

namespace {

std::vector<LString> ToVector(const StringList& list) {
  std::vector<LString> items;
  items.reserve(list.Count());
  for (DWORD i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

void Refill(StringList& list, const std::vector<LString>& items) {
  list.Clear();
  for (const LString& item : items) list.Append(item);
}

}  // namespace

void SortStringList(StringList& list, const bool& ascending) {
  std::vector<std::pair<LString, LString>> keyed;  // lower-cased key, the string
  for (const LString& item : ToVector(list)) keyed.emplace_back(to_lower(item), item);
  std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
    int c = a.first.compare(b.first);
    return ascending ? c < 0 : c > 0;
  });
  std::vector<LString> sorted;
  for (auto& entry : keyed) sorted.push_back(entry.second);
  Refill(list, sorted);
}

void ShuffleStringList(StringList& list) {
  if (list.Count() < 2) return;
  // An order, not a secret: a per-thread generator seeded once from the system's random source.
  thread_local std::mt19937 generator([] {
    std::uint32_t seed = 0;
    platform::CryptoRandom(&seed, sizeof seed);
    return seed;
  }());
  std::vector<LString> items = ToVector(list);
  std::shuffle(items.begin(), items.end(), generator);
  Refill(list, items);
}

StringList ParseDelimitedString(const LString& text, const LString& delimiter, unsigned int expected) {
  StringList items;
  if (delimiter.empty()) {
    items.Append(text);
  } else {
    unsigned int start = 0;
    for (;;) {
      unsigned int found = text.find(delimiter, start);
      if (found == LString::npos) {
        items.Append(text.substr(start));
        break;
      }
      items.Append(text.substr(start, found - start));
      start = found + delimiter.length();
    }
  }
  if (expected != kAllBits && items.Count() != expected) {
    if (text.empty() || items.Count() == 0) ThrowXmsg("Fields contain no items.");
    if (items.Count() < expected) ThrowXmsg("Fields doesn't contain enough items.");
    ThrowXmsg("Fields contain too many items.");
  }
  return items;
}

LString MakeDelimitedString(const StringList& list, const LString& delimiter) {
  LString joined;
  for (DWORD i = 0; i < list.Count(); ++i) {
    if (i != 0) joined += delimiter;
    joined += list[i];
  }
  return joined;
}

LString MakeDelimitedString(const char* const* texts, const LString& delimiter) {
  LString joined;
  for (const char* const* text = texts; text != nullptr && *text != nullptr; ++text) {
    if (text != texts) joined += delimiter;
    joined += *text;
  }
  return joined;
}

StringList GetFields(const LString& text, char separator) {
  StringList fields;
  unsigned int start = 0;
  const unsigned int length = text.length();
  while (start < length) {
    unsigned int end = start;
    while (end < length && text[end] != separator) ++end;
    fields.Append(text.substr(start, end - start));
    start = end + 1;  // past the separator; one at the very end adds nothing
    if (end < length && start == length) break;
  }
  return fields;
}

StringList WrapTextToList(const LString& text, unsigned int width, char separator) {
  StringList lines;
  for (const LString& piece : ToVector(GetFields(text + LString(separator), separator))) {
    LString rest = StripString(piece);
    while (width > 0 && rest.length() > width) {
      // The last blank within the first width + 1 characters, else the first blank after them.
      unsigned int cut = LString::npos;
      for (unsigned int i = 0; i <= width && i < rest.length(); ++i)
        if (rest[i] == ' ') cut = i;
      if (cut == LString::npos) cut = rest.find(" ", width);
      if (cut == LString::npos || cut == 0) break;
      lines.Append(StripString(rest.substr(0, cut)));
      rest = StripString(rest.substr(cut + 1));
    }
    lines.Append(rest);
  }
  return lines;
}

// Lines end in CR LF when written; reading accepts LF alone too.
StringList GetStringListFromFile(const LString& fileName) {
  if (!Exists(fileName)) ThrowXmsg("File not found");
  PhysicalFile file;
  if (!file.OpenReadOnly(fileName, fm_Binary, false, kSourcePath, __LINE__)) ThrowXmsg("Failed to open the file");
  std::string content(file.Length(), '\0');
  DWORD got = content.empty() ? 0 : file.Read(content.data(), static_cast<DWORD>(content.size()));
  content.resize(got == kAllBits ? 0 : got);
  StringList lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    std::size_t stop = end == std::string::npos ? content.size() : end;
    const std::size_t next = end == std::string::npos ? content.size() : end + 1;
    if (stop > start && content[stop - 1] == '\r') --stop;
    lines.Append(stop == start ? LString() : LString(content.data() + start, 0, static_cast<unsigned int>(stop - start)));
    start = next;
  }
  return lines;
}

void PutStringListToFile(const LString& fileName, const StringList& list) {
  PhysicalFile file;
  if (!file.OpenWriteOnly(fileName, fm_Binary, false, fc_CreateOrTruncate, kSourcePath, __LINE__))
    ThrowXmsg("Failed to open the file");
  for (DWORD i = 0; i < list.Count(); ++i) {
    const LString line = list[i] + "\r\n";
    file.Write(line.c_str(), line.length());
  }
}
