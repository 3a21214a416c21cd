// Test helper: a minimal 64-bit little-endian ELF file holding named sections, for the
// version-block reader (no program headers, nothing loadable: only what a reader of sections
// looks at).
#pragma once

#include <elf.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline std::string ElfImage(const std::vector<std::pair<std::string, std::string>>& sections) {
  // Layout: file header, the section bodies, the name table, the section headers.
  std::string names(1, '\0');
  std::string body;
  std::vector<Elf64_Shdr> headers(1);  // index 0: the null section
  for (const auto& [name, bytes] : sections) {
    Elf64_Shdr h{};
    h.sh_name = static_cast<Elf64_Word>(names.size());
    h.sh_type = SHT_PROGBITS;
    h.sh_flags = SHF_ALLOC;
    h.sh_offset = sizeof(Elf64_Ehdr) + body.size();
    h.sh_size = bytes.size();
    h.sh_addralign = 1;
    names += name + '\0';
    body += bytes;
    headers.push_back(h);
  }
  Elf64_Shdr nameHeader{};
  nameHeader.sh_name = static_cast<Elf64_Word>(names.size());
  names += std::string(".shstrtab") + '\0';
  nameHeader.sh_type = SHT_STRTAB;
  nameHeader.sh_offset = sizeof(Elf64_Ehdr) + body.size();
  nameHeader.sh_size = names.size();
  nameHeader.sh_addralign = 1;
  headers.push_back(nameHeader);
  body += names;

  Elf64_Ehdr e{};
  std::memcpy(e.e_ident, ELFMAG, SELFMAG);
  e.e_ident[EI_CLASS] = ELFCLASS64;
  e.e_ident[EI_DATA] = ELFDATA2LSB;
  e.e_ident[EI_VERSION] = EV_CURRENT;
  e.e_type = ET_DYN;
  e.e_machine = EM_X86_64;
  e.e_version = EV_CURRENT;
  e.e_ehsize = sizeof(Elf64_Ehdr);
  e.e_shoff = sizeof(Elf64_Ehdr) + body.size();
  e.e_shentsize = sizeof(Elf64_Shdr);
  e.e_shnum = static_cast<Elf64_Half>(headers.size());
  e.e_shstrndx = static_cast<Elf64_Half>(headers.size() - 1);
  std::string image(reinterpret_cast<const char*>(&e), sizeof e);
  image += body;
  image.append(reinterpret_cast<const char*>(headers.data()), headers.size() * sizeof(Elf64_Shdr));
  return image;
}

}  // namespace testing_support
