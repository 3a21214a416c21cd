// Operations on single files named by path: attributes, existence, size, copying byte ranges,
// moving, renaming, deleting, probing whether a file can be opened with a given sharing, and
// opening a document with the desktop's program for it.
//
// Functions that answer a question return false or 0 on any failure; functions that change
// files throw `Xmsg` with a text naming the paths. Paths may use either separator and may differ
// in letter case from the file on disk (see native_path.h). None of them locks.
//
// Attributes are the Windows attribute word: read-only (1) is the absence of every write
// permission; folder (16) is the file type; hidden (2), system (4), archive (32) and temporary
// (256) are kept in an extended attribute of the file. A file without a stored word counts as
// archive (as a new file on Windows), a folder as nothing; a word with no bit reads as normal
// (128). Compressed (2048) is never set.
#pragma once

#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/widths.h"

// Attribute bits.
enum FileAttribute : DWORD {
  kAttributeReadOnly = 1,
  kAttributeHidden = 2,
  kAttributeSystem = 4,
  kAttributeDirectory = 16,
  kAttributeArchive = 32,
  kAttributeNormal = 128,
  kAttributeTemporary = 256,
  kAttributeCompressed = 2048,
};

// The attribute word of a path (one trailing separator ignored); false when it cannot be read.
bool GetFileAttributeWord(const LString& path, DWORD& attributes);
// Writes the attribute word; false when it cannot be written.
bool SetFileAttributeWord(const LString& path, DWORD attributes);

bool IsFileReadOnly(const LString& path);
bool SetFileToReadOnly(const LString& path);
bool SetFileToNotReadOnly(const LString& path);
bool IsFileHidden(const LString& path);
bool SetFileToHidden(const LString& path);
bool SetFileToNotHidden(const LString& path);
bool IsFileSystem(const LString& path);
bool SetFileToSystem(const LString& path);
bool SetFileToNotSystem(const LString& path);
bool IsFileDirectory(const LString& path);
bool IsFileChanged(const LString& path);
bool SetFileToChanged(const LString& path);
bool SetFileToNotChanged(const LString& path);
bool IsFileTemporary(const LString& path);
bool SetFileToTemporary(const LString& path);
bool SetFileToNotTemporary(const LString& path);
bool IsFileCompressed(const LString& path);

// Whether a file or folder of that name exists.
bool Exists(const LString& path);
// The last-write time, local, at the two-second resolution of packed DOS times; the unset
// (null) value for a pattern and for a missing path.
DateTime GetFileDateTime(const LString& path);
// The low 32 bits of the size; 0 for a pattern ("*" or "?") and for a missing path.
DWORD GetFileSize(const LString& path);
// The size; 0 when the path is missing.
DWORD FileLength(const LString& path);

// A byte range runs from `first` to `last` inclusive; 0xFFFFFFFF as first means 0 and as last
// the end of the source.
//
// Appends the source's range to the destination (created when missing).
void FileAppend(const LString& source, const LString& destination, const DWORD& first,
                const DWORD& last);
// Replaces the destination by the source's range, keeping the source's last-write time when
// asked, and gives it the source's attribute word; returns whether that attribute write
// succeeded. On failure the destination is deleted when it had been opened.
bool FileCopy(const LString& source, const LString& destination, const bool& keepTime,
              const DWORD& first, const DWORD& last);
// `FileCopy` keeping the time, the destination's attributes set to normal, then the source
// deleted.
void FileMove(const LString& source, const LString& destination, const DWORD& first,
              const DWORD& last);
// Renames (replacing an existing file of the new name); 0 on success.
int FileRename(const LString& oldPath, const LString& newPath);
// Deletes a file (read-only, hidden and system files too); 0 on success.
int FileDelete(const LString& path);
// Commits the entries of the folder that holds the path (files created, renamed or deleted
// there) to the disk; false when the system refuses.
bool SyncFolderOf(const LString& path);

// Whether the file can be opened now with the given sharing (and closes it again).
bool CanGetReadLock(const LString& path, const bool& exclusive);
bool CanGetWriteLock(const LString& path);
bool CanGetReadWriteLock(const LString& path);

// Opens the document with the desktop's program for it; false with a text on failure.
bool LaunchFile(const LString& path, LString& error);
