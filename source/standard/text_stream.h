// Reading and writing text through the buffered file.
//
// `ReadTextStream` reads a text file (opened in text mode: CR LF arrives as LF) or a block of
// text in memory, line by line or in pieces, inside a *logical file*: the window
// [start mark, end mark) of the file outside which nothing is read. Positions are relative to
// the start mark; `length()` is one less than the window's size. Both marks are -1 while closed.
// `WriteTextStream` writes text to a file in text mode.
//
// Misuse and malformed requests raise Xmsg with the texts below ("file not open", "trying to
// set position beyond end of file", ...). Used by one thread at a time.
#pragma once

#include "standard/binary_stream.h"

class ReadTextStream : public BinaryStream {
 public:
  ReadTextStream() = default;
  // Over the caller's open file: the window is the whole file.
  explicit ReadTextStream(FileBase& file);
  // Over bytes in memory.
  ReadTextStream(const char* bytes, const unsigned int& length);
  ReadTextStream(const LString& name, const bool& exclusive, const char* sourceFile, int sourceLine);

  // Opens an existing file read-only in text mode, exclusively when asked.
  void open(const LString& name, const bool& exclusive, const char* sourceFile, int sourceLine);
  void open(const char* bytes, const unsigned int& length);
  void close();
  bool is_open() const { return IsOpen(); }

  LONG position() const;
  void position(const LONG& position);
  LONG length() const;

  // Up to `count` bytes (no further than the end mark); the rest of `destination` up to
  // `count` is zero-filled. Answers the bytes read.
  unsigned int read(char* destination, const unsigned int& count);
  LString read(const int& count);
  // One character.
  char read();
  char peek() { return _peek(true); }
  char _peek(const bool& failAtEnd);
  // The text up to the delimiter (which is consumed, not returned) or the end.
  LString read_to_delim(const char& delimiter);
  // The next line without its line end.
  LString readline();
  // Everything from the position to the end mark.
  LString ReadAll();

  bool sof() const;
  bool eof() const;
  void goto_sof();
  void goto_eof();
  void set_sof(const LONG& position);
  void set_eof(const LONG& position);
  LONG get_sof() const { return startMark; }
  LONG get_eof() const { return endMark; }
  void reset_file_limits();
  bool IsLogicalFile() const { return logical; }

 private:
  void RequireOpen() const;

  LONG startMark = -1;
  LONG endMark = -1;
  bool logical = false;
};

class WriteTextStream : public BinaryStream {
 public:
  WriteTextStream() = default;
  explicit WriteTextStream(FileBase& file);
  WriteTextStream(const LString& name, const bool& append, const char* sourceFile, int sourceLine);

  // Opens write-only in text mode, creating the file; truncated unless appending.
  void open(const LString& name, const bool& append, const char* sourceFile, int sourceLine);
  void close();
  bool is_open() const { return IsOpen(); }
  LONG position() const { return Position(); }
  LONG length() const { return Length(); }

  void write(const LString& text);
  void write_line(const LString& text);
  void write(char c);
  // Copies the rest of a text stream in pieces of 65536 bytes.
  void write(ReadTextStream& text);
};

WriteTextStream& operator<<(WriteTextStream& stream, const LString& text);
WriteTextStream& operator<<(WriteTextStream& stream, const char& c);
WriteTextStream& operator<<(WriteTextStream& stream, ReadTextStream& text);
