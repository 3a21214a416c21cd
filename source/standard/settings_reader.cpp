#include "standard/settings_reader.h"

LString SettingsReader::ReadLine() {
  const LString& text = text_;  // read only: a writable index would unshare the text
  const unsigned int length = text.length();
  if (position_ >= length) return LString();
  unsigned int end = text.find("\n", position_);
  if (end == LString::npos) end = length;
  unsigned int stop = end;
  if (stop > position_ && text[stop - 1] == '\r') --stop;
  LString line = text.substr(position_, stop - position_);
  position_ = end < length ? end + 1 : length;
  return line;
}
