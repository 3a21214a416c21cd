// The file objects of the system.
//
// `FileBase` is the abstract file every stream, settings file, log and table file reads and
// writes through; `PhysicalFile` is a file on disk. Lengths, positions and counts are unsigned
// 32-bit byte values: files of 2 GiB or more are outside what a file object handles.
//
// Opens choose access, sharing (deny nothing, reading, writing or both; honoured between all
// opens of this system, in one process or several) and creation explicitly, and may be retried:
// `OpenAttempts` sets a number of attempts and a delay, and a failed open waits and tries
// again. Opens report failure by logging and returning false, never by throwing. Reads, writes
// and seeks throw `Xmsg`; a broken pre-condition and a failed commit to disk throw `Xfatal`.
//
// Text mode turns each line feed written into carriage return and line feed, and each carriage
// return and line feed read into a line feed; binary mode leaves the bytes alone.
//
// One process-wide recursive lock (`GetCritical`) serialises every descriptor operation of
// every `PhysicalFile`, the waits between open attempts included. One file object belongs to
// one thread at a time. Destroying a file object closes it.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"
#include "system/critical_section.h"

// The mode of an open (the values are the open flags of the original runtime).
enum FileMode : int { fm_Text = 0x4000, fm_Binary = 0x8000 };

// What an open does when the file is missing or present.
enum FileCreateMode : int {
  fc_OpenExisting = 0,         // open an existing file only
  fc_Create = 0x100,           // create the file when it is missing
  fc_CreateOrTruncate = 0x300, // create when missing, else cut it to length 0
  fc_CreateNew = 0x500,        // create a new file; fail when it exists
};

class FileBase {
 public:
  FileBase();
  virtual ~FileBase();
  FileBase(const FileBase&) = delete;
  FileBase& operator=(const FileBase&) = delete;

  // Stores the name; the caller's source file and line serve diagnostics only.
  virtual bool Open(const LString& name, const char* sourceFile, int sourceLine);
  virtual bool Close();
  virtual bool IsOpen() const = 0;
  virtual DWORD Length() const = 0;
  // Moves the position; returns the new position.
  virtual DWORD Position(const DWORD& position) const = 0;
  virtual DWORD Position() const = 0;
  // Moves to the end; returns the new position.
  virtual DWORD End() const = 0;
  virtual bool Eof() const = 0;
  virtual DWORD Write(const void* data, const DWORD& length) = 0;
  virtual DWORD Read(void* buffer, const DWORD& length) const = 0;
  // `Write` / `Read` at a position. Here: `Position`, then `Write` / `Read`, leaving the
  // position after the bytes; a file may do it in one step and leave its position unspecified.
  virtual DWORD WriteAt(DWORD position, const void* data, DWORD length);
  virtual DWORD ReadAt(DWORD position, void* buffer, DWORD length) const;
  virtual void Truncate() = 0;
  virtual void Clear() = 0;
  // Requests a commit to disk, carried out by the next `Flush`.
  virtual void ForceFlush() = 0;
  virtual void Flush() = 0;
  // Copies the whole file into another open, empty file object.
  virtual void CloneFile(FileBase& destination) = 0;
  // Copies the whole file into a descriptor the caller opened.
  virtual void CloneFile(const int& descriptor) = 0;

  // Sets the attempts and the delay in milliseconds of the next opens; retries happen only
  // when both are non-zero (either zero sets both to zero).
  void OpenAttempts(const unsigned int& attempts, const unsigned int& delay);
  // The name given to the last open.
  const LString& FileName() const { return name; }
  // The mode of the last open. Fatal pre-condition: the file is open.
  const FileMode& GetFileMode() const;
  // The next line without its line end; empty at the end of the file (test `Eof`) and when
  // the file is not open.
  LString ReadLine() const;

  // The process-wide file lock.
  static _SysCriticalSection& GetCritical();

  // The wait between two open attempts, in milliseconds. The default sleeps; a message loop
  // installs a wait that keeps the thread's messages flowing. Returns the previous wait.
  using RetryWait = void (*)(unsigned int milliseconds);
  static RetryWait SetRetryWait(RetryWait wait);

 protected:
  LString name;
  mutable bool flushPending = false;
  FileMode mode = fm_Binary;
  DWORD maxAttempts = 0;
  DWORD retryDelay = 0;

  static void RetryWaitFor(unsigned int milliseconds);
};

// A file on disk, over a system descriptor.
class PhysicalFile : public FileBase {
 public:
  PhysicalFile();
  ~PhysicalFile() override;

  // Opens read-write, created when missing, binary, denying reading and writing to others;
  // short reads are refused.
  bool Open(const LString& name, const char* sourceFile, int sourceLine) override;
  // The low-level open: raw flags (access 0 read, 1 write, 2 both; 0x8 append; 0x100 create;
  // 0x200 truncate; 0x400 fail when present; 0x4000 text; 0x8000 binary), sharing (0x10 deny
  // both, 0x20 deny writing, 0x30 deny reading, 0x40 deny nothing) and permission (0x80 write,
  // 0x100 read) for a file it creates; runs the retry loop.
  bool Open(const LString& name, const int& flags, const int& sharing, const int& permission,
            const char* sourceFile, const int& sourceLine);
  // Read-only; exclusive denies reading and writing, else writing.
  bool OpenReadOnly(const LString& name, const FileMode& mode, const bool& exclusive,
                    const char* sourceFile, int sourceLine);
  bool OpenReadOnlyEx(const LString& name, const FileMode& mode, const bool& denyRead,
                      const bool& denyWrite, const char* sourceFile, int sourceLine);
  // Write-only, denying reading and writing.
  bool OpenWriteOnly(const LString& name, const FileMode& mode, const bool& append,
                     const FileCreateMode& createMode, const char* sourceFile, int sourceLine);
  bool OpenWriteOnlyEx(const LString& name, const FileMode& mode, const bool& append,
                       const FileCreateMode& createMode, const bool& denyRead,
                       const bool& denyWrite, const char* sourceFile, int sourceLine);
  // Read-write, denying reading and writing.
  bool OpenReadWrite(const LString& name, const FileMode& mode, const bool& append,
                     const FileCreateMode& createMode, const char* sourceFile, int sourceLine);
  // Creates a new, empty, uniquely named file whose name begins with (up to three characters
  // of) the prefix in the folder (the system's temporary folder when empty; created when
  // missing) and opens it read-write. The file stays after `Close`.
  bool CreateTempFile(const FileMode& mode, const LString& prefix, const LString& folder,
                      const char* sourceFile, int sourceLine);

  bool Close() override;
  bool IsOpen() const override;
  DWORD Length() const override;
  DWORD Position(const DWORD& position) const override;
  DWORD Position() const override;
  DWORD End() const override;
  bool Eof() const override;
  DWORD Write(const void* data, const DWORD& length) override;
  DWORD Read(void* buffer, const DWORD& length) const override;
  // A binary file writes and reads at the position in one call and keeps its position.
  DWORD WriteAt(DWORD position, const void* data, DWORD length) override;
  DWORD ReadAt(DWORD position, void* buffer, DWORD length) const override;
  void Truncate() override;
  void Clear() override;
  void ForceFlush() override;
  void Flush() override;
  void CloneFile(FileBase& destination) override;
  void CloneFile(const int& descriptor) override;
  // Commits the data written so far to the disk now (not the file's times); false when the
  // system refuses. Throws nothing but the fatal pre-condition that the file is open.
  virtual bool SyncData();

  // Whether a read may return fewer bytes than asked (set by every open form but the
  // three-argument `Open`).
  void AllowShortRead(const bool& allow) { allowShortRead = allow; }

 private:
  // Null when closed or never opened; else points at `descriptor`, which is -1 after an open
  // that failed.
  int* handle = nullptr;
  int descriptor = -1;
  bool allowShortRead = false;

  static bool ShutDown(int*& holder);
  // A fresh file name in the folder; false (logged) when none can be made.
  static bool TmpFileName(const LString& prefix, const LString& folder, LString& result);

  void RequireOpen(int line) const;
  DWORD ReadText(char* buffer, DWORD length) const;
  DWORD WriteText(const char* data, DWORD length);
};
