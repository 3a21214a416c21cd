// Buffered forms of the file object: `ReadBufferedFile` reads a file through a `BinaryStream`
// with its 64 KiB buffer; `WriteBufferedFile` writes a new file through one.
//
// Each supports only what makes sense for it: reading opens exclusively (denying reading and
// writing to others) and can read, position and measure; writing creates a new file (an
// existing one makes the open fail) and can only write. Every other operation is a fatal
// assertion "false". An open that fails throws `Xmsg` "Error - PhysicalFile::OpenReadOnly
// returned false" (or "...OpenWriteOnly..."). The stream's bytes reach the disk when its buffer
// fills and when the file is closed or destroyed. Open retries (`OpenAttempts`) do not apply.
// Nothing here locks beyond the file lock inside the stream's own file object.
#pragma once

#include <memory>

#include "standard/file_base.h"

class BinaryStream;

// The parts both buffered forms share: the stream, opening and closing.
class BufferedFileBase : public FileBase {
 public:
  ~BufferedFileBase() override;
  bool Close() override;
  bool IsOpen() const override;

  DWORD End() const override;
  bool Eof() const override;
  void Truncate() override;
  void Clear() override;
  void ForceFlush() override;
  void Flush() override;
  void CloneFile(FileBase& destination) override;
  void CloneFile(const int& descriptor) override;

 protected:
  BufferedFileBase();
  // Closes; the base stores the name; then makes the stream and lets `openStream` open it.
  // False when the close failed.
  template <class OpenStream>
  bool OpenWith(const LString& name, const char* sourceFile, int sourceLine, OpenStream openStream);
  // The stream, after the fatal pre-condition that the file is open.
  BinaryStream& Stream() const;

  std::unique_ptr<BinaryStream> stream;

 private:
  static bool ShutDown(std::unique_ptr<BinaryStream>& stream);
};

class ReadBufferedFile : public BufferedFileBase {
 public:
  // Opens read-only, binary, exclusively.
  bool Open(const LString& name, const char* sourceFile, int sourceLine) override;
  DWORD Length() const override;
  DWORD Position(const DWORD& position) const override;
  DWORD Position() const override;
  // Short at the end of the file; 0 there.
  DWORD Read(void* buffer, const DWORD& length) const override;
  DWORD Write(const void* data, const DWORD& length) override;
};

class WriteBufferedFile : public BufferedFileBase {
 public:
  // Creates a new file, write-only, binary.
  bool Open(const LString& name, const char* sourceFile, int sourceLine) override;
  DWORD Length() const override;
  DWORD Position(const DWORD& position) const override;
  DWORD Position() const override;
  DWORD Read(void* buffer, const DWORD& length) const override;
  DWORD Write(const void* data, const DWORD& length) override;
};
