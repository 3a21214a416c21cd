// The failures of the file and folder functions, as exceptions.
//
// `FileException` is an `Xmsg` with the text "File Exception"; each kind carries its own text.
// The file and folder functions turn them into `Xmsg` texts that name the paths before they
// leave; only `TmpDirName` lets one through (when no fresh folder name is left).
#pragma once

#include "standard/exceptions.h"
#include "standard/widths.h"

// The system's text for an error number.
LString SystemErrorText(int error);

class FileException : public Xmsg {
 public:
  FileException() : Xmsg("File Exception") {}

  class FailedOpen;
  class FailedCreate;
  class FailedBuffer;
  class FailedSeek;
  class FailedRead;
  class FailedWrite;
  class FailedClose;
  class FailedDriveAccess;

 protected:
  explicit FileException(const LString& text) : Xmsg(text) {}
};

class FileException::FailedOpen : public FileException {
 public:
  FailedOpen() : FileException("Failed File Open") {}
};
class FileException::FailedCreate : public FileException {
 public:
  FailedCreate() : FileException("Failed File Create") {}
};
class FileException::FailedBuffer : public FileException {
 public:
  FailedBuffer() : FileException("Failed File Transfer Buffer") {}
};
class FileException::FailedSeek : public FileException {
 public:
  FailedSeek() : FileException("Failed File Seek") {}
};
class FileException::FailedRead : public FileException {
 public:
  FailedRead() : FileException("Failed File Read") {}
};
class FileException::FailedWrite : public FileException {
 public:
  FailedWrite() : FileException("Failed File Write") {}
};
class FileException::FailedClose : public FileException {
 public:
  FailedClose() : FileException("Failed File Close") {}
};
// "Failed Drive Access" followed directly by the drive number (1 for A).
class FileException::FailedDriveAccess : public FileException {
 public:
  explicit FailedDriveAccess(DWORD drive);
};
