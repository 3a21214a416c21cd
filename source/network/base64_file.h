// Base64 file converters: a file's bytes to Base64 text (with or without mail line breaks)
// and Base64 text back to a file's bytes, in chunks of 360,000 bytes so that memory stays
// bounded whatever the file's size.
//
// Each converter reads a part of its input file: from a start offset, a length of bytes (a
// length below 1 means to the end of the file). The input is opened read-only for the
// converter's run. A missing input throws `Xmsg`; file errors pass on. With line breaks each
// chunk is broken on its own into lines of 990 characters (a full chunk is 480,000
// characters: 484 lines of 990 and one of 840).
#pragma once

#include "standard/file_base.h"
#include "standard/lstring.h"
#include "standard/widths.h"

// A file opened read-only in binary mode for the object's lifetime.
class SimpleReadBinaryStream {
 public:
  // Throws Xmsg "Error - SimpleReadBinaryStream could not open file " + path.
  explicit SimpleReadBinaryStream(const LString& path);
  virtual ~SimpleReadBinaryStream();
  SimpleReadBinaryStream(const SimpleReadBinaryStream&) = delete;
  SimpleReadBinaryStream& operator=(const SimpleReadBinaryStream&) = delete;

  bool IsOpen() const { return file_.IsOpen(); }
  DWORD Length() const;
  DWORD Position() const;
  bool Eof() const;
  void Seek(const DWORD& position);
  // Reads up to `length` bytes; the number read.
  DWORD Read(void* buffer, const DWORD& length);
  // Closes the file; a failed close is logged.
  void Close();

 private:
  LString path_;
  PhysicalFile file_;
};

class BinaryToB64Stream {
 public:
  static constexpr DWORD kChunk = 360000;  // a multiple of three: padding only at the end

  BinaryToB64Stream(const LString& path, const LONG startOffset, const LONG length);
  virtual ~BinaryToB64Stream() = default;

  // Writes the Base64 form of the input's bytes to an open file.
  void WriteB64ToStream(FileBase& file, const bool& lineBreaks);
  // Creates (or empties) the named file and writes the Base64 form without line breaks.
  void WriteB64File(const LString& path);

 private:
  LString path_;
  LONG startOffset_;
  LONG length_;
};

class B64ToBinaryStream {
 public:
  static constexpr DWORD kChunk = 360000;  // a multiple of four: chunks fall on whole groups

  B64ToBinaryStream(const LString& path, const LONG startOffset, const LONG length);
  virtual ~B64ToBinaryStream() = default;

  // Creates (or empties) the named file and writes the bytes decoded from the input's Base64
  // text, which must be one unbroken run (as `WriteB64File` writes it). A malformed chunk
  // writes the bytes decoded before its first bad group.
  void WriteBinaryFile(const LString& path);

 private:
  LString path_;
  LONG startOffset_;
  LONG length_;
};
