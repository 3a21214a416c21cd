// Temporary files and folders.
//
// `TempDir` is the system's temporary folder: "temp" in the working folder when it can be
// written, else $TMP, $TEMP, $TMPDIR, else "/tmp". `TmpDirName` makes a fresh, uniquely named
// folder for one job; `PhysicalFile::CreateTempFile` (file_base.h) a fresh file. Fresh names
// are taken under the process-wide file lock once the folder is settled, so that two threads
// never take one name; the working-folder search (which may run inside `TempDir`) is never
// entered while that lock is held.
#pragma once

#include "standard/lstring.h"

// The temporary folder with a trailing separator. Throws `Xmsg` when none can be found (and
// lets the working-folder search's failure through).
LString TempDir();
// Creates a new folder of a fresh name under the folder (under `TempDir` when it is empty or a
// lone separator) and returns it with a trailing separator.
LString TmpDirName(const LString& folder);
// Whether a new file can be created in the folder (created when missing): creates, closes and
// deletes a temporary file. A failing deletion throws `Xmsg`.
bool IsWritableDisk(const LString& folder);
// Moves the source into a new temporary file of the prefix in the folder; `name` receives the
// temporary file's path (empty when none was made). True when the copy and the removal of the
// source both worked; a failed copy leaves both files.
bool FileMoveToTempName(const LString& source, const LString& folder, const LString& prefix,
                        LString& name);
