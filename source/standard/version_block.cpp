#include "standard/version_block.h"

#include <cstring>

#include "platform/elf_section.h"
#include "standard/formatters.h"
#include "standard/native_path.h"
#include "standard/string_tools.h"

namespace {

constexpr char kMagic[8] = {'K', 'S', 'V', 'E', 'R', 'I', 'N', 'F'};
constexpr std::size_t kHeaderBytes = 68;  // magic, length, 13 fixed words, translation count

DWORD Word(const std::string& bytes, std::size_t at) {
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

void PutWord(std::string& bytes, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

VersionBlock::ReadResult VersionBlock::ReadFile(const LString& path) {
  parsed = false;
  std::string bytes;
  switch (platform::ReadElfSection(NativePath(path), kVersionSectionName, bytes)) {
    case platform::ElfSectionResult::found: return Parse(bytes) ? ReadResult::found : ReadResult::failed;
    case platform::ElfSectionResult::noSection:
    case platform::ElfSectionResult::notElf: return ReadResult::none;
    case platform::ElfSectionResult::unreadable: break;
  }
  return ReadResult::failed;
}

bool VersionBlock::Parse(const std::string& bytes) {
  parsed = false;
  fields.clear();
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  const DWORD length = Word(bytes, 8);
  if (length < kHeaderBytes + 4 || length > bytes.size()) return false;
  for (unsigned int i = 0; i < kFixedWords; ++i) fixed[i] = Word(bytes, 12 + 4 * i);
  if (fixed[0] != kSignature) return false;
  translations.clear();
  const DWORD translationCount = Word(bytes, 64);
  if (translationCount > (length - kHeaderBytes - 4) / 4) return false;
  std::size_t at = kHeaderBytes;
  for (DWORD i = 0; i < translationCount; ++i, at += 4) translations.push_back(Word(bytes, at));
  const DWORD count = Word(bytes, at);
  at += 4;
  // Each field takes at least two bytes, so a count larger than that is damaged.
  if (count > (length - at) / 2) return false;
  for (DWORD i = 0; i < count; ++i) {
    std::string texts[2];
    for (std::string& text : texts) {
      const void* end = std::memchr(bytes.data() + at, '\0', length - at);
      if (end == nullptr) return false;
      const std::size_t size = static_cast<const char*>(end) - (bytes.data() + at);
      text.assign(bytes, at, size);
      at += size + 1;
    }
    fields.emplace_back(std::move(texts[0]), std::move(texts[1]));
  }
  parsed = true;
  return true;
}

bool VersionBlock::QueryFixed(DWORD (&words)[kFixedWords]) const {
  if (!parsed) return false;
  std::memcpy(words, fixed, sizeof fixed);
  return true;
}

bool VersionBlock::QueryTranslation(DWORD& value) const {
  if (!parsed || translations.empty()) return false;
  value = translations.front();
  return true;
}

bool VersionBlock::QueryString(const LString& path, LString& value) const {
  DWORD translation = 0;
  if (!QueryTranslation(translation)) return false;
  const LString prefix = "\\StringFileInfo\\" + HexW(translation & 0xFFFF) + HexW(translation >> 16) + "\\";
  if (path.length() <= prefix.length() || Upcase(path.substr(0, prefix.length())) != Upcase(prefix)) return false;
  const LString name = Upcase(path.substr(prefix.length()));
  for (const auto& [field, text] : fields)
    if (Upcase(field.c_str()) == name) {
      value = text.c_str();
      return true;
    }
  return false;
}

std::string VersionBlock::Build(const DWORD (&fixedWords)[kFixedWords], const std::vector<DWORD>& translationWords,
                                const std::vector<std::pair<std::string, std::string>>& stringFields) {
  std::string texts;
  for (const auto& [name, text] : stringFields) {
    texts += name;
    texts += '\0';
    texts += text;
    texts += '\0';
  }
  std::string bytes(kMagic, sizeof kMagic);
  PutWord(bytes, static_cast<DWORD>(kHeaderBytes + 4 * translationWords.size() + 4 + texts.size()));
  for (DWORD word : fixedWords) PutWord(bytes, word);
  PutWord(bytes, static_cast<DWORD>(translationWords.size()));
  for (DWORD word : translationWords) PutWord(bytes, word);
  PutWord(bytes, static_cast<DWORD>(stringFields.size()));
  return bytes + texts;
}
