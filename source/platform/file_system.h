// Files and folders, from the operating system.
//
// Paths given here are native: "/" separates folders and names are taken exactly as written
// (the path tools of the system turn stored Windows forms into these and find names that
// differ only in letter case). Functions never throw; failures are results, with the system
// error number where a caller needs it.
//
// Share modes. Windows lets an open deny reading and/or writing to every other open of the
// same file. Here each open marks what it does and what it denies with shared
// open-file-description locks on four bytes far past any real data; a new open first marks
// its own bytes and then tests the opposing ones, so of two racing opens at least one sees the
// other. The marks hold across processes and between two opens in one process, and they go
// when the descriptor is closed. They bind only code that opens files through this layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// How a file is opened.
struct OpenRequest {
  bool read = true;
  bool write = false;
  bool append = false;
  bool create = false;      // create when missing
  bool truncate = false;    // cut to length 0 (after the share test passed)
  bool createNew = false;   // fail when the file exists
  bool denyRead = false;    // others may not read while this open lasts
  bool denyWrite = false;   // others may not write while this open lasts
  bool readOnlyWhenCreated = false;  // a file this open creates gets no write permission
};

// The system error number of a sharing conflict (as the Windows runtime reports it: EACCES).
int SharingViolationError();

// Opens a file; the descriptor, or -1 with the system error number in `error`. A file without
// any write permission is refused for writing (EACCES) even to a privileged user, as the
// read-only attribute is on Windows.
int OpenFile(const std::string& path, const OpenRequest& request, int& error);
// Descriptor-relative forms, for reaching names below a folder without ever following a
// symbolic link: each name is one component (no "/"), looked up in the open folder `folder`.
// A symbolic link in the name's place gives the error `LinkError()`.
int LinkError();
// Opens a folder by its path (links followed: the caller chose it) for lookups below it; the
// descriptor, or -1 with `error` set.
int OpenFolder(const std::string& path, int& error);
// The folder `name` inside `folder`, opened for lookups; -1 with `error` set (ENOTDIR for
// anything that is no folder).
int OpenFolderAt(int folder, const std::string& name, int& error);
// Creates the folder `name` inside `folder`; 0 or the system error number.
int MakeFolderAt(int folder, const std::string& name);
// The names in an open folder, without "." and ".."; false when it cannot be read.
bool ListFolderAt(int folder, std::vector<std::string>& names);
// Opens the file `name` inside `folder` as `OpenFile` does, but only a regular file (or a new
// one): a link gives `LinkError()`, anything else EINVAL, and nothing waits for a reader.
int OpenFileAt(int folder, const std::string& name, const OpenRequest& request, int& error);

// Closes a descriptor; 0 or -1 (error number in `error`).
int CloseFile(int descriptor, int& error);
// A second descriptor of the same open file (sharing its position and marks); -1 on failure.
int DuplicateFile(int descriptor);

enum class SeekFrom { start, current, end };
// The new offset, or -1 with `error` set.
std::int64_t SeekFile(int descriptor, std::int64_t offset, SeekFrom from, int& error);
// Bytes read (0 at the end) or -1 with `error` set; retries interrupted calls.
std::int64_t ReadFile(int descriptor, void* buffer, std::size_t count, int& error);
// Bytes written or -1 with `error` set; writes everything unless the system refuses.
std::int64_t WriteFile(int descriptor, const void* data, std::size_t count, int& error);
// The same at an offset, leaving the descriptor's position where it was.
std::int64_t ReadFileAt(int descriptor, void* buffer, std::size_t count, std::int64_t offset, int& error);
std::int64_t WriteFileAt(int descriptor, const void* data, std::size_t count, std::int64_t offset, int& error);
// Sets the size of an open file; 0 or -1.
int ResizeFile(int descriptor, std::int64_t size, int& error);
// Commits what was written to the file to the disk; true on success.
bool SyncFile(int descriptor);
// Commits the folder's entries (files created, renamed or removed in it) to the disk; true on
// success.
bool SyncFolder(const std::string& path);
// Sets the last-write time of an open file (seconds since 1970 UTC); true on success.
bool SetFileWriteTime(int descriptor, std::int64_t unixSeconds);

// What the file system holds under a path.
struct FileStatus {
  bool isDirectory = false;
  bool isRegular = false;
  bool isLink = false;          // the path itself is a symbolic link
  bool writable = false;        // some write permission bit is set
  std::uint64_t size = 0;
  std::int64_t writeTime = 0;   // seconds since 1970 UTC
  std::uint64_t device = 0;
};
// Follows a final symbolic link except for `isLink`; false when nothing is there.
bool GetFileStatus(const std::string& path, FileStatus& status);
bool GetFileStatus(int descriptor, FileStatus& status);
bool PathExists(const std::string& path);

// Gives or takes the write permission (all write bits, or the owner's write bit back).
bool SetWritable(const std::string& path, bool writable);
// The attribute word the system keeps for a file beyond its permissions (hidden, system,
// archive, temporary), stored as an extended attribute; false when none is stored.
bool GetStoredAttributes(const std::string& path, std::uint32_t& attributes);
// Stores the word; false when the file system cannot keep it.
bool SetStoredAttributes(const std::string& path, std::uint32_t attributes);
// Forgets the word; true when none is stored afterwards.
bool ClearStoredAttributes(const std::string& path);

// 0 on success, else the system error number.
int MakeDirectory(const std::string& path);
int RemoveDirectory(const std::string& path);
int RemoveFile(const std::string& path);
int RenamePath(const std::string& from, const std::string& to);
// The system error number of a folder that is busy (retried by folder removal).
int BusyError();
// The error numbers of a missing path, of a path that exists, and of an unsupported request.
int NotFoundError();
int ExistsError();

// The names in a folder, "." and ".." included, in the file system's order; false when the
// folder cannot be read.
bool ListDirectory(const std::string& path, std::vector<std::string>& names);

// The process's current folder (empty when unknown), and changing it (0 or error number).
std::string CurrentDirectory();
int ChangeDirectory(const std::string& path);

// Bytes available to the caller on the volume holding the path; false when unknown.
bool FreeSpace(const std::string& path, std::uint64_t& bytes);
// What is known of the volume holding the path.
struct VolumeFacts {
  std::string label;         // empty when the volume has none
  std::uint32_t serial = 0;  // from the file system's id
  std::string fileSystem;    // the mount's file-system type, e.g. "ext4"
  std::uint32_t maxComponentLength = 0;
  bool removable = false;
  bool remote = false;
};
bool GetVolumeFacts(const std::string& path, VolumeFacts& facts);

// Hands a document to the desktop's opener (xdg-open) without a shell and without waiting
// for it; 0 when started, else the system error number.
int OpenWithDesktop(const std::string& absolutePath);

// Sleeps the calling thread.
void SleepMilliseconds(unsigned int milliseconds);

// Change notification for one folder (inotify). The descriptor becomes readable when a
// change of the chosen kinds happens (wait on it with platform/wait_handles.h); `DrainDirectoryWatch` takes the pending events so that
// the next wait waits for a new change.
enum DirectoryChangeKind : unsigned {
  kChangeNames = 1,        // files created, deleted or renamed
  kChangeFolderNames = 2,  // folders created, deleted or renamed
  kChangeAttributes = 4,
  kChangeSize = 8,
  kChangeWriteTime = 16,
  kChangeSecurity = 32,
};
// The watching descriptor, or -1. With subfolders, each folder present at the start is
// watched too.
int StartDirectoryWatch(const std::string& folder, unsigned kinds, bool subfolders);
void StopDirectoryWatch(int descriptor);
// Takes every pending event; true when at least one was pending.
bool DrainDirectoryWatch(int descriptor);

}  // namespace platform
