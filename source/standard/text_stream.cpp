#include "standard/text_stream.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"

#define kSourcePath "source\\standard\\txtstrm"

// ---- reading ------------------------------------------------------------------------------

ReadTextStream::ReadTextStream(FileBase& file) : BinaryStream(file, true) { reset_file_limits(); }

ReadTextStream::ReadTextStream(const char* bytes, const unsigned int& length) { open(bytes, length); }

ReadTextStream::ReadTextStream(const LString& name, const bool& exclusive, const char* sourceFile,
                               int sourceLine) {
  open(name, exclusive, sourceFile, sourceLine);
}

void ReadTextStream::open(const LString& name, const bool& exclusive, const char* sourceFile, int sourceLine) {
  if (!Exists(name)) ThrowXmsg(name + " does not exist");
  if (!OpenReadOnly(name, fm_Text, exclusive, sourceFile, sourceLine)) {
    startMark = endMark = -1;
    ThrowXmsg(name + (exclusive ? " would not open - could not get exclusively ?" : " would not open"));
  }
  reset_file_limits();
}

void ReadTextStream::open(const char* bytes, const unsigned int& length) {
  if (!bytes || length == 0 || !Open(bytes, length)) ThrowXmsg("buffer would not open");
  reset_file_limits();
}

void ReadTextStream::close() {
  if (!IsOpen()) ThrowXmsg("file not open");
  const bool closed = Close();
  startMark = endMark = -1;
  logical = false;
  if (!closed) ThrowXmsg("failed to close file");
}

void ReadTextStream::RequireOpen() const {
  if (!IsOpen()) ThrowXmsg("file not open");
}

LONG ReadTextStream::position() const {
  RequireOpen();
  return Position() - startMark;
}

void ReadTextStream::position(const LONG& relative) {
  RequireOpen();
  if (relative < 0) ThrowXmsg("trying to set position beyond beginning of file");
  if (startMark + relative > endMark) ThrowXmsg("trying to set position beyond end of file");
  Position(startMark + relative);
}

LONG ReadTextStream::length() const {
  RequireOpen();
  return endMark - startMark - 1;
}

bool ReadTextStream::sof() const { return IsOpen() && Position() == startMark; }

bool ReadTextStream::eof() const {
  if (!IsOpen()) return true;
  const LONG filePos = Position();
  const LONG end = endMark;
  KS_REQUIRE(filePos <= end);
  return filePos == end;
}

void ReadTextStream::goto_sof() {
  RequireOpen();
  Position(startMark);
}

void ReadTextStream::goto_eof() {
  RequireOpen();
  Position(endMark);
}

void ReadTextStream::set_sof(const LONG& start) {
  KS_REQUIRE(IsOpen());
  if (start < 0 || start >= Length()) ThrowXmsg("trying to set start position beyond end of file");
  logical = true;
  startMark = start;
  if (endMark < start) endMark = start + 1;
  DropBuffer();
  Position(start);
}

void ReadTextStream::set_eof(const LONG& position) {
  KS_REQUIRE(IsOpen());
  const LONG end = position == 0 ? 1 : position;
  if (end < startMark + 1) ThrowXmsg("trying to set end position before start");
  if (end > Length()) ThrowXmsg("trying to set end position beyond end of file");
  logical = true;
  endMark = end;
  DropBuffer();
}

void ReadTextStream::reset_file_limits() {
  logical = false;
  if (!IsOpen()) {
    startMark = endMark = -1;
    return;
  }
  startMark = 0;
  endMark = Length();
  Position(0);
}

char ReadTextStream::_peek(const bool& failAtEnd) {
  KS_REQUIRE(IsOpen());
  if (IsMemoryMode()) {
    KS_REQUIRE(!IsLogicalFile());
    return Buffered() > 0 ? *Ahead() : 0;
  }
  if (failAtEnd && eof()) ThrowXmsg("Error - peek called on eof");
  const LONG pos = Position(), len = Length();
  KS_REQUIRE(pos <= len);
  if (Buffered() == 0 && !Rebuffer()) ThrowXmsg("failed rebuffer");
  return *Ahead();
}

char ReadTextStream::read() {
  const char c = peek();
  if (Buffered() > 0) Skip(1);
  return c;
}

LString ReadTextStream::read_to_delim(const char& delimiter) {
  LString text;
  if (IsMemoryMode()) {
    KS_REQUIRE(!IsLogicalFile());
    const char* start = Ahead();
    const LONG ahead = Buffered();
    const void* found = std::memchr(start, delimiter, ahead);
    const LONG count = found ? static_cast<LONG>(static_cast<const char*>(found) - start) : ahead;
    text = LString(start, 0, static_cast<unsigned int>(count));
    Skip(found ? count + 1 : count);
    return text;
  }
  // File: whole runs of the buffer at a time, never past the end mark.
  while (!eof()) {
    if (Buffered() == 0 && !Rebuffer()) break;
    const LONG run = std::min<LONG>(Buffered(), endMark - Position());
    const char* start = Ahead();
    const void* found = std::memchr(start, delimiter, run);
    const LONG count = found ? static_cast<LONG>(static_cast<const char*>(found) - start) : run;
    text.append(start, 0, static_cast<unsigned int>(count));
    Skip(count);
    if (found) {
      Skip(1);
      break;
    }
  }
  return text;
}

LString ReadTextStream::readline() {
  LString line = read_to_delim('\n');
  if (IsMemoryMode() && !line.empty() && line[line.length() - 1] == '\r') line.truncate(line.length() - 1);
  return line;
}

unsigned int ReadTextStream::read(char* destination, const unsigned int& count) {
  KS_REQUIRE(IsOpen());
  if (count == 0) return 0;
  const LONG filepos = Position(), end = endMark;
  KS_REQUIRE(filepos < end);
  const unsigned int wanted = std::min<unsigned int>(count, static_cast<unsigned int>(end - filepos));
  const int got = Read(destination, static_cast<int>(wanted));
  const unsigned int bytesRead = got > 0 ? static_cast<unsigned int>(got) : 0;
  if (bytesRead < count) std::memset(destination + bytesRead, 0, count - bytesRead);
  return bytesRead;
}

LString ReadTextStream::read(const int& count) {
  if (count <= 0) return LString();
  std::unique_ptr<char[]> bytes(new char[count]);
  const unsigned int got = read(bytes.get(), static_cast<unsigned int>(count));
  return LString(bytes.get(), 0, got);
}

LString ReadTextStream::ReadAll() {
  RequireOpen();
  LString text;
  char piece[4096];
  while (!eof()) {
    const unsigned int got = read(piece, sizeof piece);
    if (got == 0) break;
    text.append(piece, 0, got);
  }
  return text;
}

// ---- writing ------------------------------------------------------------------------------

WriteTextStream::WriteTextStream(FileBase& file) : BinaryStream(file, false) {}

WriteTextStream::WriteTextStream(const LString& name, const bool& append, const char* sourceFile,
                                 int sourceLine) {
  open(name, append, sourceFile, sourceLine);
}

void WriteTextStream::open(const LString& name, const bool& append, const char* sourceFile, int sourceLine) {
  if (!OpenWriteOnly(name, fm_Text, append, append ? fc_Create : fc_CreateOrTruncate, sourceFile, sourceLine))
    ThrowXmsg(name + " would not open");
}

void WriteTextStream::close() {
  if (!IsOpen()) ThrowXmsg("file not open");
  if (!Close()) ThrowXmsg("failed to close file");
}

void WriteTextStream::write(const LString& text) {
  if (!text.empty()) Write(text.c_str(), static_cast<int>(text.length()));
}

void WriteTextStream::write_line(const LString& text) {
  write(text);
  write('\n');
}

void WriteTextStream::write(char c) { Write(&c, 1); }

void WriteTextStream::write(ReadTextStream& text) {
  std::unique_ptr<char[]> piece(new char[65536]);
  while (!text.eof()) {
    const unsigned int got = text.read(piece.get(), 65536);
    if (got == 0) break;
    Write(piece.get(), static_cast<int>(got));
  }
}

WriteTextStream& operator<<(WriteTextStream& stream, const LString& text) {
  stream.write(text);
  return stream;
}

WriteTextStream& operator<<(WriteTextStream& stream, const char& c) {
  stream.write(c);
  return stream;
}

WriteTextStream& operator<<(WriteTextStream& stream, ReadTextStream& text) {
  stream.write(text);
  return stream;
}
