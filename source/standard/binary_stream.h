// The buffered file: a 64 KiB buffer in front of a file, or a read window over bytes in memory.
//
// A `BinaryStream` is open for reading (a file, or the caller's bytes in memory mode) or for
// writing (a file). It either opens its own `PhysicalFile` (and closes and deletes it) or works
// on the caller's open `FileBase` (which the caller keeps). Reads larger than the buffer bypass
// it; seeks inside the buffered bytes move only the cursor. Values written with the operators
// below are in the machine's own byte order (little-endian here), not XDR.
//
// Opens answer false (and log) on failure; write failures raise Xmsg; reads answer the bytes
// they delivered (fewer only at the end of the data). The value operators raise Xmsg when the
// data ends inside a value, and a stored string length longer than the data left is refused
// before anything is allocated. Used by one thread at a time.
#pragma once

#include <memory>

#include "standard/file_base.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class BinaryStream {
 public:
  static constexpr LONG kBufferSize = 0x10000;

  BinaryStream();
  // Memory mode over the caller's bytes ("Unable to open buffer" when they are missing).
  BinaryStream(const char* buffer, const unsigned int& length);
  // On the caller's open file, reading when `read` is set.
  BinaryStream(FileBase& file, const bool& read);
  virtual ~BinaryStream();
  BinaryStream(const BinaryStream&) = delete;
  BinaryStream& operator=(const BinaryStream&) = delete;

  // Memory mode ("_buffer != NULL && _len != 0"); closes first.
  bool Open(const char* buffer, const unsigned int& length);
  bool OpenReadOnly(const LString& name, const FileMode& mode, const bool& exclusive, const char* sourceFile,
                    int sourceLine);
  bool OpenWriteOnly(const LString& name, const FileMode& mode, const bool& append,
                     const FileCreateMode& createMode, const char* sourceFile, int sourceLine);
  // Writes out pending bytes (writing), closes and deletes an owned file; answers true.
  bool Close();
  bool IsOpen() const;

  // The byte position in the file (memory: in the bytes).
  LONG Position() const;
  // Moves the read position (reading only); answers the new position.
  LONG Position(const LONG& position);
  LONG Length() const;
  // Writing: writes the pending bytes and commits them. Reading: with `discard` drops the
  // buffered bytes, else moves the unread ones to the start of the buffer.
  void Flush(const bool& discard);
  // Reloads the buffer from the current position (file reading only).
  bool Rebuffer();

  // Copies up to `length` bytes; answers the count delivered.
  int Read(void* data, int length);
  // Buffered write (writing only); answers the count.
  virtual int Write(const void* data, int length);
  int _write(const void* data, int length) { return BinaryStream::Write(data, length); }

  // The file name, "Buffer" in memory mode, "(empty)" when closed.
  LString Name() const;

  // Reads exactly `length` bytes or raises Xmsg naming the stream.
  void ReadExactly(void* data, DWORD length);

 protected:
  bool IsMemoryMode() const { return f == nullptr && buffer != nullptr; }
  // Drops the buffered bytes, keeping the position (the file moves to it).
  void DropBuffer();
  // The buffered bytes ahead of the cursor (reading), the first of them, and a step past them.
  LONG Buffered() const { return filled - cursor; }
  const char* Ahead() const { return buffer + cursor; }
  void Skip(LONG count) { cursor += count; }

 private:
  // Writes the pending bytes out ("write failure on <name>" when short).
  void WritePending();
  void Reset();
  // File mode over an open file, with a fresh buffer.
  void UseFile(FileBase& file, bool reading);

  bool read = true;
  FileBase* f = nullptr;                 // null in memory mode or when closed
  std::unique_ptr<PhysicalFile> owned;   // the file, when the stream opened it
  std::unique_ptr<char[]> ownBuffer;     // the buffer in file mode
  const char* buffer = nullptr;          // the buffer in use
  LONG cursor = 0;
  LONG capacity = 0;
  LONG filled = 0;
};

class ReadTextStream;

// Values in the machine's byte order: 4, 2 or 1 bytes.
BinaryStream& operator<<(BinaryStream& stream, const LONG& value);
BinaryStream& operator<<(BinaryStream& stream, const DWORD& value);
BinaryStream& operator<<(BinaryStream& stream, const short& value);
BinaryStream& operator<<(BinaryStream& stream, const unsigned short& value);
BinaryStream& operator<<(BinaryStream& stream, const signed char& value);
BinaryStream& operator<<(BinaryStream& stream, const unsigned char& value);
BinaryStream& operator<<(BinaryStream& stream, const char& value);
// A string: its length (4 bytes) and its characters.
BinaryStream& operator<<(BinaryStream& stream, const LString& value);
// Copies the rest of a text stream in pieces of 4096 bytes.
BinaryStream& operator<<(BinaryStream& stream, ReadTextStream& text);

BinaryStream& operator>>(BinaryStream& stream, LONG& value);
BinaryStream& operator>>(BinaryStream& stream, DWORD& value);
BinaryStream& operator>>(BinaryStream& stream, short& value);
BinaryStream& operator>>(BinaryStream& stream, unsigned short& value);
BinaryStream& operator>>(BinaryStream& stream, signed char& value);
BinaryStream& operator>>(BinaryStream& stream, unsigned char& value);
BinaryStream& operator>>(BinaryStream& stream, char& value);
// A string: a zero length gives the empty string; otherwise the characters up to the first
// zero byte.
BinaryStream& operator>>(BinaryStream& stream, LString& value);
