// Folders and volumes: creating (also under fresh random names), copying, moving and deleting
// folders, creating empty files with fresh names, the current folder, free space and what is
// known of volumes.
//
// Linux has no drive letters: the current drive is empty, `DiskType` of any letter reports
// "no root folder" and `MatchDriveTypes` finds no drives; `DiskTypeOfPath` gives the kind of
// the volume that holds a path. Network paths (two separators, server, share) are checked for
// their share point as on Windows and are not created.
//
// `CreatePath` and `CreateEmptyFile` hold the process-wide file lock (FileBase::GetCritical)
// for their whole run, so that two threads cannot take one fresh name. Folder operations report
// failure by their result; only the file copies inside `DirCopy` and `DirMove` throw `Xmsg`.
#pragma once

#include <cstdint>

#include "standard/lstring.h"
#include "standard/widths.h"

// Creates every missing folder of the path's folder part (a last component without a trailing
// separator names a file and is not created). Components "%random%" (any case) become fresh
// names of two letters and four digits. The folder made, with its trailing separator, goes to
// `created`.
bool CreatePath(const LString& path, LString& created);
// The same without "%random%": false for a path holding it.
bool CreatePath(const LString& path);
// Creates the folder itself too.
bool DirMake(const LString& path);
// Removes an empty folder, retrying a busy one for about a second; 0 or -1 (logged).
int DirRemove(const LString& path);
// Deletes the files of a folder and, when recursive, its subfolders and the folder itself
// (without recursion the folder goes only when it had no subfolders). A link is removed, never
// followed. False when the path is not a folder.
bool DirNuke(const LString& path, const bool& recursive);
// Copies the files of a folder, and when recursive its subfolders first (not those whose names
// begin with "." and not links). False when the source is not a folder, the destination is not
// a folder, or (recursive) the destination lies inside the source.
bool DirCopy(const LString& source, const LString& destination, const bool& recursive);
// As `DirCopy`, moving each file; the source folders stay, emptied of their files.
bool DirMove(const LString& source, const LString& destination, const bool& recursive);
// Creates a new empty file below `base` at the relative name (whose folder part may hold
// "%random%"; an empty or "%random%" name part becomes a fresh name); `created` receives the
// file's path relative to `base`. Relative names with a drive, a leading separator or a ".."
// component are refused.
bool CreateEmptyFile(const LString& base, const LString& relative, LString& created);

// A fresh name: two lower-case letters and four digits.
LString FreshName();

// The current folder; empty when it cannot be read.
LString DirCWD();
// The current drive: always empty here.
LString GetDefaultDisk();
// The current folder with a trailing separator for an empty drive; a drive letter throws
// `FileException::FailedDriveAccess`.
LString GetDefaultDir(LString drive);
// Makes the folder of the program path the current folder. Fatal pre-condition: it exists.
void SetCurrentDirFromExePath(const LString& programPath);

// Bytes available to the caller on the volume holding the path; 0 when unknown.
std::uint64_t DiskFree(const LString& root);

// Drive kinds.
enum DiskKind : DWORD {
  kDiskUnknown = 0,
  kDiskNoRoot = 1,
  kDiskRemovable = 2,
  kDiskFixed = 4,
  kDiskRemote = 8,
  kDiskCdRom = 16,
  kDiskRam = 32,
};
DWORD DiskType(char driveLetter);
DWORD DiskTypeOfPath(const LString& path);
// Bit n (A = 0) for each present drive whose kind shares a bit with the mask.
DWORD MatchDriveTypes(DWORD mask);

// The volume's label, serial number and file-system name; empty or 0 when unknown.
LString VolumeName(const LString& root);
LString VolumeName(char driveLetter);
DWORD VolumeSerial(const LString& root);
DWORD VolumeSerial(char driveLetter);
LString VolumeFileSystem(const LString& root);
LString VolumeFileSystem(char driveLetter);
