// Path and file-name tools: free functions that take a path and give a new string (or a
// position, a flag or a list).
//
// The system writes "/" between folders and ends folder paths with it (`AddBackSlash`). Paths
// that come from stored data may be Windows forms: "\" counts as a separator everywhere, and a
// letter and a colon at the very start count as a drive ("C:\a\b.txt", "C:b.txt"); a colon
// anywhere else is an ordinary character. Positions are zero-based, -1 meaning none.
//
// Only `isDir` and `FullPathName` look at the file system; nothing here throws except the
// fatal pre-condition of `NextPath`.
#pragma once

#include <vector>

#include "collect/containers/string_list.h"
#include "standard/lstring.h"

// The separator the system writes.
inline constexpr char kPathSeparator = '/';
// Whether a character separates folders ("/" or "\").
inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// The path with a separator at its end: "/" for an empty path; unchanged when it already ends
// in "/" or "\".
LString AddBackSlash(const LString& path);
// Every "/" turned into "\" (for Windows forms), and every "\" turned into "/".
LString ForceBackSlash(const LString& path);
LString ForceForwardSlash(const LString& path);

// The position of the extension dot: the last "." when it lies after the last separator;
// -1 otherwise.
int HasExtension(const LString& path);
// The characters after the extension dot; empty without one.
LString JustExtension(const LString& path);
// The text after the last separator (after the drive when there is none); the whole path
// without either; empty for a folder path ending in a separator.
LString JustFileName(const LString& path);
// The file name without its extension ("a.b.c" gives "a.b").
LString JustName(const LString& path);
// The path up to and including its last separator; the drive alone ("C:") when only a drive
// is there; empty without either.
LString JustPathName(const LString& path);
// The drive ("C:") at the start of a Windows form; empty otherwise.
LString JustDriveName(const LString& path);
// `JustPathName` without the drive.
LString JustPath(const LString& path);
// The path with the extension appended (with a "." unless it begins with one) when it has no
// extension, is not empty and does not end in a separator or ":"; otherwise unchanged.
LString DefaultExtension(const LString& path, const LString& extension);
// The path with its extension replaced, or added as `DefaultExtension` does.
LString ForceExtension(const LString& path, const LString& extension);
// The path itself when it has a drive or folder part; else the folder, a separator and it.
LString DefaultPath(const LString& path, const LString& folder);

// Flags of the parts `FileNameSplit` found.
enum FileNamePart : int {
  kSplitWildcards = 1,
  kSplitExtension = 2,
  kSplitFileName = 4,
  kSplitDirectory = 8,
  kSplitDrive = 16,
};
// Splits a path into drive, folder (with its leading and trailing separators), name and
// extension (with its dot); returns the flags of the parts found.
int FileNameSplit(const LString& path, LString& drive, LString& folder, LString& name,
                  LString& extension);
// Joins the four parts, adding ":" after a drive, "/" after a folder and "." before an
// extension where they are missing; empty parts are left out.
LString FileNameMerge(const LString& drive, const LString& folder, const LString& name,
                      const LString& extension);

// The components between separators: none for a separator at the start, an empty one for two
// adjacent separators elsewhere, nothing for one at the end; an empty path gives one empty
// component.
std::vector<LString> SplitPathComponents(const LString& path);
// The same as a string list.
StringList SplitPath(const LString& path);
// Whether a relative path stays below the folder it is taken from: no separator at the start
// and no ".." component (a drive is the caller's to refuse).
bool StaysBelow(const LString& relative);
// Removes and returns the text before the first `delimiter`; without one the whole list.
// Fatal pre-condition: the delimiter and the list are not empty.
LString NextPath(LString& list, LString delimiter);

// Whether the path holds "*" or "?".
bool isWildCard(const LString& path);
// Whether the path names an existing folder (one trailing separator ignored).
bool isDir(const LString& path);
// The absolute form of the path against the current folder, with "/" separators and without
// "." and ".." components or repeated separators (a leading pair of separators, the network
// form, is kept). Does not follow links. The path converted but unresolved when the current
// folder cannot be read.
LString FullPathName(const LString& path);
// The folder of the running program, with a trailing separator.
LString GetExecutablePath();
