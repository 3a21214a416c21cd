// Test helper: compiled help files (ITSF version 3) made in memory, every stream stored
// uncompressed in section 0, and the two streams of their context map. Used by the help-file
// tests and by the fuzz seeds of the help-file reader.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline void ChmLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The variable-length numbers of the directory: 7 bits a byte, most significant first, the
// high bit set on every byte but the last.
inline void ChmEncInt(std::string& out, std::uint64_t value) {
  std::string bytes(1, static_cast<char>(value & 0x7F));
  for (value >>= 7; value != 0; value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  out += bytes;
}

// A compiled help file (ITSF version 3) whose streams all sit uncompressed in section 0: the
// header, the header section, a directory of one listing chunk of `chunk` bytes, then the
// content.
inline std::string HelpFile(const std::vector<std::pair<std::string, std::string>>& streams,
                            std::uint32_t chunk = 4096) {
  std::string entries, content;
  for (const auto& [path, bytes] : streams) {
    ChmEncInt(entries, path.size());
    entries += path;
    ChmEncInt(entries, 0);  // section 0: uncompressed
    ChmEncInt(entries, content.size());
    ChmEncInt(entries, bytes.size());
    content += bytes;
  }
  std::string listing = "PMGL";
  ChmLe(listing, chunk - 0x14 - entries.size(), 4);  // free space after the entries
  ChmLe(listing, 0, 4);
  ChmLe(listing, 0xFFFFFFFF, 4);
  ChmLe(listing, 0xFFFFFFFF, 4);
  listing += entries;
  listing.resize(chunk, '\0');

  std::string directory = "ITSP";
  for (std::uint32_t word : {1u, 0x54u, 10u, chunk, 2u, 1u, 0xFFFFFFFFu, 0u, 0u, 1u, 0xFFFFFFFFu, 0x409u})
    ChmLe(directory, word, 4);
  directory.append(32, '\0');
  directory += listing;

  const std::uint64_t directoryAt = 0x60 + 0x18, contentAt = directoryAt + directory.size();
  std::string file = "ITSF";
  for (std::uint32_t word : {3u, 0x60u, 1u, 0u, 0x409u}) ChmLe(file, word, 4);
  file.append(32, '\0');
  ChmLe(file, 0x60, 8);
  ChmLe(file, 0x18, 8);
  ChmLe(file, directoryAt, 8);
  ChmLe(file, directory.size(), 8);
  ChmLe(file, contentAt, 8);
  ChmLe(file, 0x1FE, 4);
  ChmLe(file, 0, 4);
  ChmLe(file, contentAt + content.size(), 8);
  ChmLe(file, 0, 8);
  return file + directory + content;
}

inline std::string Ivb(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
  std::string ivb;
  ChmLe(ivb, 0, 4);
  for (const auto& [id, offset] : entries) {
    ChmLe(ivb, id, 4);
    ChmLe(ivb, offset, 4);
  }
  return ivb;
}

}  // namespace testing_support
