// Small whole-file stores: read a file at once, replace it atomically, serialise writers.
//
// A store written with `ReplaceFileAtomically` is always either its previous or its new
// contents, also after a crash or a full disk in the middle of a write: the new bytes go to a
// fresh temporary file beside it, are flushed to disk, and the temporary file is renamed over
// the store (then the folder is flushed). Writers that read, change and replace a store hold an
// `ExclusiveFileLock` on a lock file beside it for the whole cycle; readers need no lock, since
// they always see one whole version.
//
// Every function is thread-safe; none throws (failures come back as false with a reason).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class ReadFileResult { ok, missing, failed };

// What tells one version of a file from the next: a replaced file has a new inode.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t changeNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// Reads the whole file into `bytes` and gives the stamp of the version read. `missing` when
// there is no such file; `failed` with the reason in `error` for any other failure (also for a
// file larger than `maxBytes`).
ReadFileResult ReadWholeFile(const std::string& path, std::string& bytes, FileStamp& stamp,
                             std::string& error, std::size_t maxBytes);

// False when the file does not exist or cannot be examined.
bool StampOf(const std::string& path, FileStamp& stamp);

// Creates the folder and any missing parents (new folders readable by the user only).
bool MakeFolders(const std::string& path, std::string& error);

// Writes `bytes` to a new temporary file beside `path` (named path + ".tmp-" + ...), flushes
// it, renames it over `path` and flushes the folder. On failure the temporary file is removed
// and `path` keeps its previous contents.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Removes the temporaries that interrupted replacements of `path` left behind. Call it only
// while holding the store's lock, when no replacement of `path` can be under way.
void RemoveStaleTemporaries(const std::string& path);

// An exclusive lock on a lock file (created when missing), held from construction until
// destruction. Each object has its own open file, so it excludes other threads of this process
// as well as other processes. Construction waits for the lock.
class ExclusiveFileLock {
 public:
  explicit ExclusiveFileLock(const std::string& lockPath);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

  bool Held() const { return descriptor_ >= 0; }
  // Why the lock is not held.
  const std::string& Error() const { return error_; }

 private:
  int descriptor_ = -1;
  std::string error_;
};

namespace testing {
// Makes the next `ReplaceFileAtomically` of this process end the process with `_exit(exitCode)`
// after writing `bytes` bytes of its temporary file: a crash in the middle of a write.
void InterruptNextReplaceAfter(std::size_t bytes, int exitCode);
}  // namespace testing

}  // namespace platform
