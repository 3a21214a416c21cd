// `SettingsReader`: the text of one settings stream (a file, a field of a field library or a
// text in memory), read line by line by the settings preprocessor and the field libraries.
//
// A line ends at a line feed; a carriage return before it is dropped, so texts with CR LF and
// LF line ends read alike. The position can be remembered and set back, so that a reader can
// leave a line for its caller. `Name()` is the stream's file path, empty for a text in memory.
// One object is used by one thread at a time; nothing throws.
#pragma once

#include "standard/lstring.h"

class SettingsReader {
 public:
  SettingsReader(const LString& name, const LString& text) : name_(name), text_(text) {}

  const LString& Name() const { return name_; }
  // True when every line has been read.
  bool Eof() const { return position_ >= text_.length(); }
  // The next line without its line end; empty at the end.
  LString ReadLine();
  unsigned int Position() const { return position_; }
  void Position(unsigned int position) { position_ = position; }

 private:
  LString name_;
  LString text_;
  unsigned int position_ = 0;
};
