#include "pubdata/connections/file_transfer.h"

#include <atomic>
#include <typeinfo>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "standard/type_name.h"
#include "system/sync_event.h"

#define kSourcePath "source\\pubdata\\filetran"

namespace {

// The last notifier id given out; thread-safe without a lock of its own.
constinit std::atomic<DWORD> lastNotifierId{0};

void LogFileTransfer(const LString& text, int line) { DebugString(text, kSourcePath, line); }

struct ErrorText {
  FileTransferError code;
  const char* text;
};
const ErrorText kErrorTexts[] = {
    {0, "No error"},
    {1, "Failed to start transfer"},
    {2, "Unknown error"},
    {3, "Unknown error on remote"},
    {4, "Error opening file"},
    {5, "Error opening remote file"},
    {6, "Error reading file"},
    {7, "Error reading remote file"},
    {8, "Error writing to file"},
    {9, "Error writing to remote file"},
    {10, "File already exists"},
    {11, "Remote file already exists"},
    {12, "File not found"},
    {13, "Remote file not found"},
    {14, "Transfer aborted"},
    {15, "Remote host aborted transfer"},
    {16, "Local path invalid"},
    {17, "Remote path invalid"},
    {254, "User aborted transfer"},
    {255, "Failed execution"},
    {256, "Timed Out"},
};

}  // namespace

LString FileTransferErrorString(const FileTransferError& error) {
  for (const ErrorText& entry : kErrorTexts)
    if (entry.code == error) return entry.text;
  return "Unknown error (" + DWord2Str(error) + ")";
}

// ---------------------------------------------------------------------------------------------
// TransferLink

TransferLink::~TransferLink() = default;
void TransferLink::Quit() {}
void TransferLink::Progress(const DWORD&, const DWORD&) {}
void TransferLink::Finished() {}
void TransferLink::RemoteFileName(const LString&) {}
void TransferLink::LocalFileName(const LString&) {}

// ---------------------------------------------------------------------------------------------
// FileTransNotifier

FileTransNotifier::FileTransNotifier() : id(lastNotifierId.fetch_add(1) + 1) {}

FileTransNotifier::~FileTransNotifier() { link = nullptr; }

void FileTransNotifier::SetLink(TransferLink* newLink) {
  link = newLink;
  LogFileTransfer(link != nullptr ? "FileTransNotifier::SetLink: set to " + ReadableTypeName(typeid(*link))
                      : LString("FileTransNotifier::SetLink: set to NULL"),
      __LINE__);
}

void FileTransNotifier::Error(const FileTransferError& code) {
  error = code;
  LogFileTransfer("FileTransNotifier::Error: set to " + FileTransferErrorString(code), __LINE__);
  if (code != 0) Quit();
}

void FileTransNotifier::Started(const bool& value) {
  started = value;
  LogFileTransfer(LString("FileTransNotifier::Started: set to ") + (value ? "true" : "false"), __LINE__);
}

void FileTransNotifier::Quit() {
  LogFileTransfer("FileTransNotifier::Quit: called", __LINE__);
  if (started) {
    LogFileTransfer("FileTransNotifier::Quit: calling Stop", __LINE__);
    Stop();
  }
  if (link != nullptr) link->Quit();
}

void FileTransNotifier::Progress(const DWORD& done, const DWORD& total) {
  LogFileTransfer("FileTransNotifier::Progress: " + DWord2Str(done) + "/" + DWord2Str(total), __LINE__);
  if (link != nullptr) link->Progress(done, total);
}

void FileTransNotifier::TransferFinished() {
  started = false;
  LogFileTransfer("FileTransNotifier::TransferFinished", __LINE__);
  Finished();
}

void FileTransNotifier::Finished() {
  LogFileTransfer("FileTransNotifier::Finished", __LINE__);
  if (link != nullptr) link->Finished();
}

void FileTransNotifier::RemoteFileName(const LString& name) {
  LogFileTransfer("FileTransNotifier::RemoteFileName: " + name, __LINE__);
  if (link != nullptr) link->RemoteFileName(name);
}

void FileTransNotifier::LocalFileName(const LString& name) {
  LogFileTransfer("FileTransNotifier::LocalFileName: " + name, __LINE__);
  if (link != nullptr) link->LocalFileName(name);
}

// ---------------------------------------------------------------------------------------------
// FileTransLink

void FileTransLink::Quit() {
  LogFileTransfer("FileTransLink::Quit", __LINE__);
  clip.FtpQuit();
}

void FileTransLink::Progress(const DWORD& done, const DWORD& total) {
  LogFileTransfer("FileTransLink::Progress", __LINE__);
  clip.FtpProgress(done, total);
}

void FileTransLink::Finished() {
  LogFileTransfer("FileTransLink::Finished", __LINE__);
  clip.FtpFinished();
}

// ---------------------------------------------------------------------------------------------
// FileTransferClip

FileTransferClip::FileTransferClip() : link(std::make_unique<FileTransLink>(*this)) {}

FileTransferClip::~FileTransferClip() {
  syncEvent.reset();
  SetNotifier(nullptr, false);
}

void FileTransferClip::SetNotifier(FileTransNotifier* newNotifier, bool owns) {
  if (notifier != nullptr) {
    notifier->SetLink(nullptr);
    if (ownsNotifier) delete notifier;
  }
  notifier = newNotifier;
  ownsNotifier = owns;
  if (notifier != nullptr) notifier->SetLink(link.get());
}

void FileTransferClip::SetPathString(const LString& local, const LString& remote) {
  localPath = local;
  remotePath = remote;
}

FileTransferError FileTransferClip::Error() const {
  LogFileTransfer("FileTransferClip::Error", __LINE__);
  return notifier != nullptr ? notifier->Error() : 0;
}

LString FileTransferClip::TransferErrorString() const { return FileTransferErrorString(Error()); }

void FileTransferClip::Completed(const bool& value) {
  LogFileTransfer(LString("FileTransferClip::Completed(") + (value ? "true)" : "false)"), __LINE__);
  completed = value;
}

void FileTransferClip::StartFileTransfer() {
  Completed(false);
  count = 0;
  DoFileTransfer();
}

void FileTransferClip::DoFileTransfer() {
  KS_REQUIRE(notifier != NULL);
  if (count < fileNames.Count()) {
    const LString& name = fileNames[count];
    const LString localFile = localPath + name;
    const LString remoteFile = remotePath + name;
    // A start that fails reports through the notifier's Error and Quit.
    if (localToRemote)
      notifier->StartSending(localFile, remoteFile, options);
    else
      notifier->StartReceiving(localFile, remoteFile, options);
    return;
  }
  Completed(true);
  LogFileTransfer("FileTransferClip::DoFileTransfer - telling notifier to Stop", __LINE__);
  notifier->Stop();
  SignalSyncWait();
}

bool FileTransferClip::DoSyncFileTransfer() {
  KS_REQUIRE(syncEvent == NULL);
  syncEvent = std::make_unique<SyncEvent>();
  syncSignalled = false;
  try {
    StartFileTransfer();
    if (!syncSignalled) {
      syncEvent->Run(syncTimeout);
      if (syncEvent->SyncEventTimedOut())
        LogFileTransfer("FileTransferClip::SyncFileTransfer: Error: syncEvent timed out", __LINE__);
    }
  } catch (...) {
    syncEvent.reset();
    throw;
  }
  KS_REQUIRE(syncEvent != NULL);
  syncEvent.reset();
  return completed;
}

void FileTransferClip::SignalSyncWait() {
  if (!syncEvent) return;
  syncSignalled = true;
  syncEvent->Complete();
}

void FileTransferClip::FtpProgress(unsigned int, unsigned int) {}

void FileTransferClip::FtpFinished() {
  ++count;
  LogFileTransfer("FileTransferClip::FtpFinished - count = " + DWord2Str(count) + "/" + DWord2Str(fileNames.Count()), __LINE__);
  DoFileTransfer();
}

void FileTransferClip::FtpQuit() {
  LogFileTransfer("FileTransferClip::FtpQuit", __LINE__);
  SignalSyncWait();
}

DirBlock::~DirBlock() = default;
