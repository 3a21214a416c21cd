#include "standard/settings_files.h"

#include <memory>

#include "standard/file_base.h"
#include "standard/file_operations.h"

namespace {

LString ReadRest(PhysicalFile& file) {
  const DWORD length = file.Length();
  LString text;
  if (length == 0) return text;
  auto bytes = std::make_unique<char[]>(length);
  const DWORD count = file.Read(bytes.get(), length);
  text.append(bytes.get(), 0, count);
  return text;
}

}  // namespace

LString ReadSettingsFile(const LString& path, bool exclusive) {
  if (!Exists(path)) ThrowXmsg(path + " does not exist");
  PhysicalFile file;
  if (!file.OpenReadOnly(path, fm_Text, exclusive, __FILE__, __LINE__))
    ThrowXmsg(path + (exclusive ? " would not open - could not get exclusively ?" : " would not open"));
  return ReadRest(file);
}

LString ReadSettingsFile(PhysicalFile& file) {
  file.Position(0);
  return ReadRest(file);
}

void WriteSettingsFile(const LString& path, const LString& text) {
  PhysicalFile file;
  if (!file.OpenWriteOnly(path, fm_Text, false, fc_CreateOrTruncate, __FILE__, __LINE__))
    ThrowXmsg(path + " would not open");
  if (text.length() > 0) file.Write(text.c_str(), text.length());
  file.Close();
}

void WriteSettingsFile(PhysicalFile& file, const LString& text) {
  file.Clear();
  if (text.length() > 0) file.Write(text.c_str(), text.length());
  file.Flush();
}
