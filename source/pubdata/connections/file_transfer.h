// File-transfer jobs and their progress.
//
// A mover of files derives from `FileTransNotifier`: it starts sending or receiving one file at
// a time and reports through the base's operations (state, progress, the end of a file, errors),
// which pass each event on to the `TransferLink` attached to it. `FileTransferClip` is a job of
// several files: it starts them one after the other through its notifier and learns through its
// own link when each one is finished; after a transfer error it starts no further file.
// `DirBlock` names a folder on one side of a transfer. Every state change is written to the
// debug log.
//
// Threads: notifier ids come from one process-wide counter (thread-safe). A job, its link and
// its notifier belong to the thread that runs the job: the notifier delivers its events there.
// A synchronous run (`DoSyncFileTransfer`) waits on that thread, keeping its message loop
// running, until the job ends or quits, or its time-out (24 hours unless set) passes.
//
// Starting a job without a notifier, or a second synchronous run while one waits, is a failed
// fatal check (`Xfatal`).
#pragma once

#include <memory>

#include "collect/containers/string_list.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class SyncEvent;
class FileTransferClip;

// The error code of a transfer; 0 is no error.
using FileTransferError = DWORD;

// The message of an error code ("No error", "Failed to start transfer", ..., "Timed Out");
// "Unknown error (<code>)" for a code without one.
LString FileTransferErrorString(const FileTransferError& error);

// The receiver of a notifier's events; every operation does nothing here.
class TransferLink {
 public:
  virtual ~TransferLink();
  virtual void Quit();
  virtual void Progress(const DWORD& done, const DWORD& total);
  virtual void Finished();
  virtual void RemoteFileName(const LString& name);
  virtual void LocalFileName(const LString& name);
};

class FileTransNotifier {
 public:
  FileTransNotifier();
  FileTransNotifier(const FileTransNotifier&) = delete;
  FileTransNotifier& operator=(const FileTransNotifier&) = delete;
  virtual ~FileTransNotifier();

  // Start moving one file; the option bits belong to the mover.
  virtual bool StartSending(const LString& localFile, const LString& remoteFile, const DWORD& options) = 0;
  virtual bool StartReceiving(const LString& localFile, const LString& remoteFile, const DWORD& options) = 0;
  virtual bool StartSendingToDir(const LString& localFile, const LString& remoteFile, const DWORD& options) = 0;
  virtual bool StartReceivingToDir(const LString& localFile, const LString& remoteFile, const DWORD& options) = 0;
  virtual void Stop() = 0;

  // The link that receives the events (not owned; null for none).
  void SetLink(TransferLink* link);
  // Sets the error; any code but 0 also quits.
  void Error(const FileTransferError& error);
  FileTransferError Error() const { return error; }
  bool Ok() const { return error == 0; }
  void Started(const bool& value);
  bool Started() const { return started; }
  // Stops a started transfer, then tells the link.
  void Quit();
  void Progress(const DWORD& done, const DWORD& total);
  // The end of one file: no longer started, then `Finished`.
  void TransferFinished();
  void Finished();
  void RemoteFileName(const LString& name);
  void LocalFileName(const LString& name);
  // Unique in the process; the first notifier has 1.
  DWORD Id() const { return id; }

 private:
  bool started = false;
  FileTransferError error = 0;
  TransferLink* link = nullptr;
  DWORD id;
};

// The link of a job: passes quitting, progress and the end of a file to its job.
class FileTransLink : public TransferLink {
 public:
  explicit FileTransLink(FileTransferClip& clip) : clip(clip) {}
  void Quit() override;
  void Progress(const DWORD& done, const DWORD& total) override;
  void Finished() override;

 private:
  FileTransferClip& clip;
};

class FileTransferClip {
 public:
  static constexpr unsigned int kDefaultSyncTimeout = 86400000;  // 24 hours

  FileTransferClip();
  FileTransferClip(const FileTransferClip&) = delete;
  FileTransferClip& operator=(const FileTransferClip&) = delete;
  virtual ~FileTransferClip();

  // Detaches the current notifier (deleting it when owned), then attaches the new one.
  void SetNotifier(FileTransNotifier* newNotifier, bool owns);
  // The folder prefixes of the local and the remote files (joined to the names as they stand).
  void SetPathString(const LString& local, const LString& remote);
  void SetFileNameList(const StringList& names) { fileNames = names; }
  void SetLocalToRemote(bool value) { localToRemote = value; }
  void SetOptions(const unsigned int& value) { options = value; }
  // How long a synchronous run waits at most, in milliseconds.
  void SetSyncTimeout(unsigned int milliseconds) { syncTimeout = milliseconds; }
  FileTransNotifier* GetNotifier() const { return notifier; }
  const StringList& GetFileNameList() const { return fileNames; }
  DWORD GetCount() const { return count; }

  // The notifier's error code (0 without a notifier) and its message.
  FileTransferError Error() const;
  LString TransferErrorString() const;
  bool FileTransferCompleted() const { return completed; }

  // Starts the first file (or completes an empty job at once).
  void StartFileTransfer();
  // Runs the job and waits for its end; whether it completed.
  bool DoSyncFileTransfer();

  virtual void FtpProgress(unsigned int done, unsigned int total);
  // One file done: the next one starts.
  virtual void FtpFinished();
  // The transfer quit: no further file starts; a synchronous run ends.
  virtual void FtpQuit();
  virtual void Completed(const bool& value);

 private:
  // Starts the file at `count`, or ends the job when none is left.
  void DoFileTransfer();
  void SignalSyncWait();

  LString localPath;
  LString remotePath;
  StringList fileNames;
  bool localToRemote = true;
  DWORD count = 0;
  DWORD options = 0;
  FileTransNotifier* notifier = nullptr;
  std::unique_ptr<FileTransLink> link;
  bool completed = false;
  bool ownsNotifier = false;
  std::unique_ptr<SyncEvent> syncEvent;
  bool syncSignalled = false;
  unsigned int syncTimeout = kDefaultSyncTimeout;
};

// A folder on one side of a transfer.
class DirBlock {
 public:
  enum Location : DWORD { local = 0, remote = 1 };

  DirBlock(const Location& locale, const LString& path) : path(path), locale(locale) {}
  virtual ~DirBlock();

  const LString& Path() const { return path; }
  Location Locale() const { return locale; }

 private:
  LString path;
  Location locale;
};
