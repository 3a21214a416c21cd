#include "standard/settings_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

LString ReadSettingsFile(const LString& path, bool exclusive) {
  if (!SettingsFileExists(path)) ThrowXmsg(path + " does not exist");
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) ThrowXmsg(path + (exclusive ? " would not open - could not get exclusively ?" : " would not open"));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LString text;
  text.append(bytes.data(), 0, static_cast<unsigned int>(bytes.size()));
  return text;
}

void WriteSettingsFile(const LString& path, const LString& text) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  if (!out) ThrowXmsg(path + " would not open");
  for (unsigned int i = 0; i < text.length(); ++i) {
    if (text[i] == '\n') out.put('\r');
    out.put(text[i]);
  }
}

bool SettingsFileExists(const LString& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path.c_str(), ignored);
}
