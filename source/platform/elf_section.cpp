#include "platform/elf_section.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>

namespace platform {

namespace {

// Section names and section contents are read only up to these sizes: a version block is a
// few hundred bytes and a section-name table a few kilobytes.
constexpr std::uint64_t kMaxSectionBytes = 1u << 20;
constexpr std::uint64_t kMaxNameTableBytes = 1u << 20;
constexpr std::uint64_t kMaxSections = 1u << 16;

// Reads `length` bytes at `offset` of the image; false when they are not all there.
using ReadAt = std::function<bool(std::uint64_t offset, std::uint64_t length, std::string& out)>;

template <class T>
T Little(const unsigned char* p) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(p[i]) << (8 * i));
  return value;
}

struct SectionHeader {
  std::uint32_t name = 0;
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

ElfSectionResult Find(std::uint64_t fileSize, const ReadAt& read, const std::string& wanted, std::string& bytes) {
  std::string ident;
  if (fileSize < EI_NIDENT || !read(0, EI_NIDENT, ident)) return ElfSectionResult::notElf;
  const auto* id = reinterpret_cast<const unsigned char*>(ident.data());
  if (std::memcmp(id, ELFMAG, SELFMAG) != 0 || id[EI_DATA] != ELFDATA2LSB) return ElfSectionResult::notElf;
  const bool wide = id[EI_CLASS] == ELFCLASS64;
  if (!wide && id[EI_CLASS] != ELFCLASS32) return ElfSectionResult::notElf;

  // The file header: where the section headers are, how many, how large, and which holds names.
  const std::uint64_t headerSize = wide ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);
  std::string header;
  if (fileSize < headerSize || !read(0, headerSize, header)) return ElfSectionResult::notElf;
  const auto* h = reinterpret_cast<const unsigned char*>(header.data());
  std::uint64_t tableOffset;
  std::uint32_t entrySize, count, namesIndex;
  if (wide) {
    tableOffset = Little<std::uint64_t>(h + offsetof(Elf64_Ehdr, e_shoff));
    entrySize = Little<std::uint16_t>(h + offsetof(Elf64_Ehdr, e_shentsize));
    count = Little<std::uint16_t>(h + offsetof(Elf64_Ehdr, e_shnum));
    namesIndex = Little<std::uint16_t>(h + offsetof(Elf64_Ehdr, e_shstrndx));
  } else {
    tableOffset = Little<std::uint32_t>(h + offsetof(Elf32_Ehdr, e_shoff));
    entrySize = Little<std::uint16_t>(h + offsetof(Elf32_Ehdr, e_shentsize));
    count = Little<std::uint16_t>(h + offsetof(Elf32_Ehdr, e_shnum));
    namesIndex = Little<std::uint16_t>(h + offsetof(Elf32_Ehdr, e_shstrndx));
  }
  if (tableOffset == 0 || count == 0) return ElfSectionResult::noSection;
  const std::uint32_t minimum = wide ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr);
  if (entrySize < minimum || count > kMaxSections || namesIndex >= count) return ElfSectionResult::notElf;
  if (tableOffset > fileSize || std::uint64_t{entrySize} * count > fileSize - tableOffset)
    return ElfSectionResult::notElf;
  std::string table;
  if (!read(tableOffset, std::uint64_t{entrySize} * count, table)) return ElfSectionResult::notElf;

  auto section = [&](std::uint32_t index) {
    const auto* s = reinterpret_cast<const unsigned char*>(table.data()) + std::uint64_t{index} * entrySize;
    SectionHeader result;
    if (wide) {
      result.name = Little<std::uint32_t>(s + offsetof(Elf64_Shdr, sh_name));
      result.type = Little<std::uint32_t>(s + offsetof(Elf64_Shdr, sh_type));
      result.offset = Little<std::uint64_t>(s + offsetof(Elf64_Shdr, sh_offset));
      result.size = Little<std::uint64_t>(s + offsetof(Elf64_Shdr, sh_size));
    } else {
      result.name = Little<std::uint32_t>(s + offsetof(Elf32_Shdr, sh_name));
      result.type = Little<std::uint32_t>(s + offsetof(Elf32_Shdr, sh_type));
      result.offset = Little<std::uint32_t>(s + offsetof(Elf32_Shdr, sh_offset));
      result.size = Little<std::uint32_t>(s + offsetof(Elf32_Shdr, sh_size));
    }
    return result;
  };
  auto inFile = [&](const SectionHeader& s, std::uint64_t limit) {
    return s.size <= limit && s.offset <= fileSize && s.size <= fileSize - s.offset;
  };

  const SectionHeader names = section(namesIndex);
  std::string nameTable;
  if (names.type == SHT_NOBITS || !inFile(names, kMaxNameTableBytes) || !read(names.offset, names.size, nameTable))
    return ElfSectionResult::notElf;
  for (std::uint32_t i = 0; i < count; ++i) {
    const SectionHeader s = section(i);
    if (s.name >= nameTable.size()) continue;
    const std::size_t end = nameTable.find('\0', s.name);
    if (end == std::string::npos || nameTable.compare(s.name, end - s.name, wanted) != 0) continue;
    if (s.type == SHT_NOBITS || s.size == 0) return ElfSectionResult::noSection;
    if (!inFile(s, kMaxSectionBytes) || !read(s.offset, s.size, bytes)) return ElfSectionResult::notElf;
    return ElfSectionResult::found;
  }
  return ElfSectionResult::noSection;
}

}  // namespace

ElfSectionResult ReadElfSection(const std::string& path, const std::string& sectionName, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ElfSectionResult::unreadable;
  struct stat info {};
  ElfSectionResult result = ElfSectionResult::unreadable;
  if (::fstat(fd, &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      result = ElfSectionResult::notElf;
    } else {
      bool failedRead = false;
      const ReadAt read = [&](std::uint64_t offset, std::uint64_t length, std::string& out) {
        out.assign(length, '\0');
        std::uint64_t done = 0;
        while (done < length) {
          const ssize_t n = ::pread(fd, out.data() + done, length - done, static_cast<off_t>(offset + done));
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) {
            failedRead = n < 0;
            return false;
          }
          done += static_cast<std::uint64_t>(n);
        }
        return true;
      };
      result = Find(static_cast<std::uint64_t>(info.st_size), read, sectionName, bytes);
      if (failedRead) result = ElfSectionResult::unreadable;
    }
  }
  ::close(fd);
  if (result != ElfSectionResult::found) bytes.clear();
  return result;
}

ElfSectionResult FindElfSection(const std::string& image, const std::string& sectionName, std::string& bytes) {
  bytes.clear();
  const ReadAt read = [&](std::uint64_t offset, std::uint64_t length, std::string& out) {
    if (offset > image.size() || length > image.size() - offset) return false;
    out.assign(image, offset, length);
    return true;
  };
  const ElfSectionResult result = Find(image.size(), read, sectionName, bytes);
  if (result != ElfSectionResult::found) bytes.clear();
  return result;
}

}  // namespace platform
