// XDR streams over files, and whole files embedded in them.
//
// `FileInStream` writes the XDR encoding into a file, `FileOutStream` reads it back; each owns
// a buffered file (`FSHandle`) while open. Besides records they carry whole files:
//
//   item        type            value
//   total       unsigned int    the file's length in bytes
//   piece size  unsigned int    1024
//   pieces      counted blocks  the bytes in order, 1024 a block, the last holding the rest
//                               (none for an empty file)
//
// Opens answer false (logged) on failure. Reading past the end of the file raises
// `XDRStreamError` 1, and `TestDWord` there answers false. `GetFile` raises
// `FileStreamException` 4 when the target file does not take a whole piece. Used by one
// thread at a time.
#pragma once

#include <memory>

#include "standard/binary_stream.h"
#include "standard/xdr_stream.h"

class FileStreamException : public Xmsg {
 public:
  FileStreamException(DWORD code, const LString& text) : Xmsg(text), code_(code) {}
  DWORD Code() const { return code_; }

 private:
  DWORD code_;
};

// The buffered file a file stream owns.
class FSHandle : public BinaryStream {
 public:
  FSHandle() = default;
  FSHandle(FileBase& file, const bool& read) : BinaryStream(file, read) {}
};

class FileInStream : public BaseXDRInStream {
 public:
  FileInStream();
  ~FileInStream() override;

  // Opens the named file for writing, created or emptied, binary or text by the flag; on
  // success any previous file is closed.
  bool Open(const LString& name, const bool& binary, const char* sourceFile, int sourceLine);
  // Writes into the caller's open file.
  bool Open(FileBase& file);
  void Close();
  bool Valid() const;

  void Put(const void* data, const unsigned int& length) override;

  // Embeds a file: opened read-only, exclusively, in binary mode ("Could not open file for
  // FileInStream::PutFile" when it cannot be), or the caller's open binary file, which is
  // closed afterwards.
  void PutFile(const LString& name);
  void PutFile(FileBase& file);

 private:
  std::unique_ptr<FSHandle> handle;
};

class FileOutStream : public BaseXDROutStream {
 public:
  FileOutStream();
  ~FileOutStream() override;

  // Opens the named file for reading, exclusively, binary or text by the flag.
  bool Open(const LString& name, const bool& binary, const char* sourceFile, int sourceLine);
  bool Open(FileBase& file);
  void Close();
  bool Valid() const;
  // True when not valid or at the end of the file.
  bool EndOfFile() const;

  void Get(void* data, const unsigned int& length) const override;
  bool TestDWord(const unsigned int& value) const override;
  QWord Available() const override;

  // Writes an embedded file back: to the named file (created or emptied; "Could not open file
  // for FileOutStream::GetFile" when it cannot be), or to the caller's open binary file, which
  // is closed afterwards.
  void GetFile(const LString& name);
  void GetFile(FileBase& file);

 private:
  std::unique_ptr<FSHandle> handle;
};
