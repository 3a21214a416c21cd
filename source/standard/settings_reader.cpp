#include "standard/settings_reader.h"

LString SettingsReader::ReadLine() {
  const unsigned int length = text_.length();
  if (position_ >= length) return LString();
  unsigned int end = text_.find("\n", position_);
  if (end == LString::npos) end = length;
  unsigned int stop = end;
  if (stop > position_ && text_[stop - 1] == '\r') --stop;
  LString line = text_.substr(position_, stop - position_);
  position_ = end < length ? end + 1 : length;
  return line;
}
