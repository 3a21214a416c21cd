// A file in memory whose contents are read back as one string.
//
// Usable from construction: the first write makes its buffer, which grows 32000 bytes at a
// time and always keeps a zero byte after the data last written (so `Length` counts that zero
// byte). `Open` starts it over with an empty buffer and a name; `Close` frees the buffer and
// forgets the name; `IsOpen` is whether it has a name. Nothing here locks; one object belongs
// to one thread at a time. Copying into other files (`CloneFile`) is refused: a fatal check.
#pragma once

#include <memory>

#include "standard/file_base.h"

class StringFile : public FileBase {
 public:
  StringFile();
  ~StringFile() override;

  bool Open(const LString& name, const char* sourceFile, int sourceLine) override;
  bool Close() override;
  bool IsOpen() const override;
  DWORD Length() const override;
  // Positions past the contents stop at the last byte (`Length() - 1`).
  DWORD Position(const DWORD& position) const override;
  DWORD Position() const override;
  // Moves just past the contents (`Length()`).
  DWORD End() const override;
  bool Eof() const override;
  DWORD Write(const void* data, const DWORD& length) override;
  DWORD Read(void* buffer, const DWORD& length) const override;
  // Keeps the contents up to and including the byte at the position.
  void Truncate() override;
  void Clear() override;
  void ForceFlush() override {}
  void Flush() override {}
  void CloneFile(FileBase& destination) override;
  void CloneFile(const int& descriptor) override;

  // The contents up to the first zero byte.
  LString GetString() const;
  // A new zero-filled buffer of 32000 bytes.
  void ResetBuffer();
  void KillBuffer();
  // Adds 32000 bytes to the buffer, keeping the contents; on failure (logged, passed on) the
  // old buffer stays.
  void GrowBuffer();

 private:
  std::unique_ptr<char[]> buffer;
  DWORD bufferSize = 0;
  DWORD fileLength = 0;
  mutable DWORD filePosition = 0;

  void GrowBy(std::uint64_t steps);
};
